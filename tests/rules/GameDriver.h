// A small fixture for whole-game tests: it loads the default data set's first
// scenario the way the game does and offers the player's actions as single calls, each
// doing what the game's own entry point does around the rules (the map click of a move,
// the attack click, the end-turn button), without a display.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/GameState.h"
#include "rules/Unit.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"

class TempDir;

class GameDriver : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Loads "dunmere.scn" afresh; true when it loaded.
    static bool LoadDefaultScenario();
    // The local options of a fresh game on this machine, and a fixed generator state.
    static void ResetLocalState(uint32_t seed);

    // The first unit of the player whose own equipment is that catalogue number.
    static UnitRecord* FindUnit(int player, int equipment, int status = UNIT_STATUS_ON_MAP);
    // The unit standing on a hex in its layer (ground 0, air 1), or null.
    static UnitRecord* UnitAt(int x, int y, int layer = 0);

    // The map click of a move: selects the unit, moves it along the path the movement map
    // gives and ends its action as the move entry point does. False when the unit could
    // not be made active or the hex is no legal target. fromMessage plays the move as a
    // receiving machine does: nothing is sent, and no ambush or reaction fire starts here
    // (the acting machine sends those attacks as their own messages).
    static bool Move(UnitRecord* unit, int x, int y, bool fromMessage = false);
    // The attack click: checks CanAttack at the hexes' distance and performs the attack
    // with recorded dice, or, from a message, with the dice in gDiceTable. False when the
    // attack is not allowed or was refused.
    static bool Attack(UnitRecord* attacker, UnitRecord* defender, bool fromMessage = false);
    // The end-turn button of the player on turn (from a message: its playback).
    static void EndTurn(bool fromMessage = false);
    // Ends turns until player `slot` is on turn again (at most one full round).
    static void EndTurnsUntil(int slot);

    // Of the hexes the last movement map reaches, the one nearest to (tx, ty) that
    // satisfies `ok`; false when none does.
    template <typename Ok>
    static bool NearestReachable(int tx, int ty, int& outX, int& outY, Ok ok);

    static TempDir* sUser;
    static bool sCatalogueLoaded;
};

#include "rules/Hex.h"
#include "rules/Unitmove.h"

template <typename Ok>
bool GameDriver::NearestReachable(int tx, int ty, int& outX, int& outY, Ok ok)
{
    int best = 1 << 30;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            if (GetHexMoveValue(x, y) == 255 || !ok(x, y)) continue;
            const int d = HexDistance(x, y, tx, ty);
            if (d < best) {
                best = d;
                outX = x;
                outY = y;
            }
        }
    return best != (1 << 30);
}
