// The editors' part of what the rules' fixtures put back to rest (support/AboveRules.h),
// in every program that links the editors.
#pragma once

#include "editors/Createarmy.h"
#include "support/AboveRules.h"

// The editors keep the army list's rows of the units the rules make.
inline void FillEditorsRest()
{
    gAboveRules.emptyArmyList = [] {
        for (auto& player : gCreateArmyListMap)
            for (auto& e : player)
                e = {-1, -1};
    };
}
