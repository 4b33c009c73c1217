// What the purchase screen calls in modules that are not built yet, declared by the
// names and forms those modules will give them. The bodies in PurchasePlaceholders.cpp
// are weak, so each module's own definition replaces its stand-in as soon as it is
// linked; when a module's header exists, it replaces the matching block here.
#pragma once
#include <cstdint>

// --- Network senders ---------------------------------------------------------------
// A unit of the player was disbanded from the purchase screen for refund prestige.
void MessageSellUnit(int player, int unitIx, int refund);
