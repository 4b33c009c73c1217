// Links the units the rules make for the Create Army list to the list's rows.
#include "editors/RulesEditors.h"

#include "editors/Createarmy.h"
#include "rules/Events.h"
#include "rules/Unit.h"

namespace {

class RulesEditors final : public ScreenEvents {
  public:
    void UnitCreated(const UnitRecord* unit, int listRow) override
    {
        if (listRow == -1 || !IsValidPlayer(unit->player)) return;
        for (CreateArmyListEntry& e : gCreateArmyListMap[unit->player]) {
            if (e.unit != -1) continue;
            e.row = int16_t(listRow);
            e.unit = unit->unitIx;
            break;
        }
    }
};

} // namespace

ScreenEvents& EditorsRulesListener()
{
    static RulesEditors editors;
    return editors;
}
