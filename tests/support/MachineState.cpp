/*
 * Copies the global game state out as raw bytes and back in, and tells where two copies part. A
 * test captures two snapshots, passes them to FirstDifference and, unless that gives -1, hands the
 * offset to GameStateMemberAt for a readable name. Tables derived from the state are not in the
 * snapshot, so a restore builds them again.
 */
#include "support/MachineState.h"

#include <cstddef>
#include <cstring>

#include "rules/Unitmove.h"
#include "rules/Victory.h"

MachineState CaptureMachine()
{
    MachineState s;
    std::memcpy(&s.game, &gGameState, sizeof(GameState));
    return s;
}

MachineState CaptureSharedMachine()
{
    MachineState s = CaptureMachine();
    // Only the copy is masked, gGameState keeps its bytes: a sight of 0x42 becomes 0x02 here.
    for (auto& player : s.game.units)
        for (UnitRecord& u : player)
            u.sight &= 0x0F;
    return s;
}

void RestoreMachine(const MachineState& s)
{
    std::memcpy(&gGameState, &s.game, sizeof(GameState));
    // The derived tables follow the restored state, as after loading a saved game.
    RebuildUnitMap();
    BuildVictoryHexLists();
    BuildAirfieldList();
}

long FirstDifference(const MachineState& a, const MachineState& b)
{
    // The game state has no filler (its own static_assert), so every byte is a member's.
    const auto* pa = reinterpret_cast<const unsigned char*>(&a.game);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b.game);
    for (size_t i = 0; i < sizeof(GameState); ++i)
        if (pa[i] != pb[i]) return long(i);
    return -1;
}

std::string GameStateMemberAt(long offset)
{
    static const struct {
        const char* name;
        size_t offset;
    } kMembers[] = {
        {"units", offsetof(GameState, units)},
        {"players", offsetof(GameState, players)},
        {"prestige", offsetof(GameState, prestige)},
        {"diceTable", offsetof(GameState, diceTable)},
        {"randomSeed", offsetof(GameState, randomSeed)},
        {"diceIndex", offsetof(GameState, diceIndex)},
        {"map", offsetof(GameState, map)},
        {"scenario", offsetof(GameState, scenario)},
        {"mapObjectState", offsetof(GameState, mapObjectState)},
        {"spottingMap", offsetof(GameState, spottingMap)},
        {"leaders", offsetof(GameState, leaders)},
        {"turn", offsetof(GameState, turn)},
        {"options", offsetof(GameState, options)},
    };
    std::string name = "?";
    size_t base = 0;
    // The last entry that starts at or before the offset wins, so the table must follow the
    // struct's order. With members starting at 0 and 100, offset 104 gives the second one "+ 4".
    for (const auto& m : kMembers)
        if (size_t(offset) >= m.offset) {
            name = m.name;
            base = m.offset;
        }
    return name + " + " + std::to_string(size_t(offset) - base);
}
