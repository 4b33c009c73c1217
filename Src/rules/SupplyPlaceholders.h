// What supply, resupply and reinforcement call in modules that are not built yet,
// declared by the names and forms those modules will give them. The bodies in
// SupplyPlaceholders.cpp are weak, so each module's own definition replaces its
// stand-in as soon as it is linked; when a module's header exists, it replaces the
// matching block here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Equip.h"

struct UnitRecord;

// --- Forces roster: built --------------------------------------------------------
#include "shell/Forces.h"

// --- Network senders ---------------------------------------------------------------
void MessageReplacements(const UnitRecord* unit, int strengthAdded, int cost);

// --- Purchase rules: built -------------------------------------------------------
#include "shell/Purchase.h"

// --- Campaign progress ------------------------------------------------------------
#include "data/CampaignProgress.h"
