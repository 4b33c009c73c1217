// The computer against the baseline players, from both sides of every two-player
// scenario, five seeds each: the table of wins by seed and the mean and longest computer
// turn, then the greedy baseline against itself, ten seeds a scenario, to see that the
// scenario is fair between two persons. Run from a release build; the sanitizer build
// would take many minutes.
//
// Usage: AiMatchTable [--seeds N] [--fair N] [--baseline passive|random|greedy]
//                     [--scenario NAME.scn] [--campaign] [--campaign-only]
// --campaign plays the campaign's battles as single scenarios in place of the four, and
// then each campaign whole, five seeds, with the greedy and the random player as the
// person against the computer; --campaign-only plays the whole campaigns alone.
// VARNHOLT_MATCH_TRACE=1 in the environment writes each campaign battle's forces and
// the holder of every victory hex after each turn to the error stream.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/GameState.h"
#include "rules/Victory.h"
#include "shell/Winner.h"
#include "support/AiMatch.h"

namespace {

struct Row {
    std::string scenario;
    int computerSlot = 0;
    MatchPlayer baseline = MATCH_PASSIVE;
    std::string perSeed; // W won, L lost, - not decided
    int wins = 0, games = 0;
    double turnSeconds = 0, longest = 0;
    int computerTurns = 0;
    int baselineActions = 0, turns = 0;
};

uint32_t SeedOf(int k)
{
    return 1000003u * uint32_t(k + 1) + 17u;
}

// The hexes slot 1's side still had to take at the end, with the distance of its
// nearest ground unit and that unit's order and target.
void ReportUntakenHexes()
{
    const int side = gPlayerTable[1].side;
    for (int i = 0; i < gVictoryHexCount[side] && i < MAX_VICTORY_HEXES; ++i) {
        const VictoryHexEntry& v = gVictoryHexes[side][i];
        const uint32_t f = GetHexState(v.column, v.row);
        if (HexOwner(f) >= 0 && HexSide(f) == side) continue;
        const UnitRecord* near = nullptr;
        int best = 1 << 30;
        for (const UnitRecord& u : gUnits[1])
            if (u.status == UNIT_STATUS_ON_MAP && UnitEquip(&u) &&
                UnitEquip(&u)->equipClass < CLASS_FIGHTER &&
                HexDistance(u.x, u.y, v.column, v.row) < best) {
                best = HexDistance(u.x, u.y, v.column, v.row);
                near = &u;
            }
        const UnitMapCell& c = gUnitMap[v.row][v.column];
        std::fprintf(stderr,
                     "  untaken (%d,%d) held by ground %d: nearest unit %d at %d, order %d "
                     "target (%d,%d) class %d strength %d\n",
                     v.column, v.row, c.groundPlayer, near ? near->unitIx : -1, best,
                     near ? near->aiOrder : -1, near ? near->aiTargetX : -1,
                     near ? near->aiTargetY : -1, near ? UnitEquip(near)->equipClass : -1,
                     near ? near->strength : -1);
    }
}

// One game to its end; true when the slot won. Each computer turn is timed.
bool PlayGame(const char* scenario, uint32_t seed, MatchPlayer slot0, MatchPlayer slot1, int slot,
              Row* row)
{
    std::string why;
    if (!StartMatch(scenario, seed, slot0, slot1, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::exit(2);
    }
    const int passes = 2 * (gScenarioHeader.totalTurns + 1);
    for (int i = 0; i < passes && !MatchDecided(); ++i) {
        const bool computer = gPlayerTable[gCurrentPlayer].computer != 0;
        const auto t0 = std::chrono::steady_clock::now();
        PlayMatchTurn();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (computer && row) {
            row->turnSeconds += s;
            ++row->computerTurns;
            if (s > row->longest) row->longest = s;
        }
        if (row) row->turns = gTurnNumber;
        const std::string bad = CheckMatchState();
        if (!bad.empty()) {
            std::fprintf(stderr, "%s seed %u: %s\n", scenario, seed, bad.c_str());
            std::exit(1);
        }
    }
    if (row) row->baselineActions += BaselineActions();
    if (std::getenv("VARNHOLT_MATCH_GAMES"))
        std::fprintf(
            stderr,
            "%s seed %u: turn %d, result %d for side %d, slot %d %s, slot 1 holds %d of %d\n",
            scenario, seed, int(gTurnNumber), int(gScenarioResult), int(gWinningSide), slot,
            SlotWon(slot) ? "won" : "lost", int(int8_t(CountVictoryHexes(gPlayerTable[1].side))),
            int(gVictoryHexCount[gPlayerTable[1].side]));
    if (std::getenv("VARNHOLT_MATCH_GAMES")) ReportUntakenHexes();
    return SlotWon(slot);
}

} // namespace

int main(int argc, char** argv)
{
    int seeds = 5, fair = 10;
    std::vector<MatchPlayer> baselines = {MATCH_GREEDY, MATCH_RANDOM, MATCH_PASSIVE};
    std::vector<std::string> only;
    bool campaign = false, campaignOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--seeds") {
            seeds = std::atoi(next), ++i;
        } else if (a == "--fair") {
            fair = std::atoi(next), ++i;
        } else if (a == "--scenario") {
            only.emplace_back(next), ++i;
        } else if (a == "--campaign") {
            campaign = true;
        } else if (a == "--campaign-only") {
            campaign = campaignOnly = true;
        } else if (a == "--baseline") {
            const std::string b = next;
            ++i;
            baselines = {b == "passive"  ? MATCH_PASSIVE
                         : b == "random" ? MATCH_RANDOM
                                         : MATCH_GREEDY};
        } else {
            std::fprintf(stderr,
                         "usage: %s [--seeds N] [--fair N] [--baseline NAME] "
                         "[--scenario FILE] [--campaign] [--campaign-only]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!LoadMatchData()) {
        std::fprintf(stderr, "the data set does not load\n");
        return 2;
    }
    int count = 0;
    const char* const* files = campaign ? CampaignMatchScenarios(&count) : MatchScenarios(&count);
    std::vector<std::string> scenarios;
    for (int s = 0; s < count; ++s)
        if (!campaignOnly &&
            (only.empty() || std::find(only.begin(), only.end(), files[s]) != only.end()))
            scenarios.emplace_back(files[s]);

    std::printf("%-15s %-4s %-8s %-*s %-5s %-9s %-12s %s\n", "scenario", "side", "baseline",
                seeds < 4 ? 4 : seeds, "seeds", "wins", "mean turn", "longest turn",
                "baseline actions a game");
    for (const std::string& sc : scenarios)
        for (int slot = 0; slot < 2; ++slot)
            for (MatchPlayer b : baselines) {
                Row row;
                row.scenario = sc;
                row.computerSlot = slot;
                row.baseline = b;
                for (int k = 0; k < seeds; ++k) {
                    const bool won = PlayGame(sc.c_str(), SeedOf(k), slot == 0 ? MATCH_COMPUTER : b,
                                              slot == 1 ? MATCH_COMPUTER : b, slot, &row);
                    row.perSeed += !MatchDecided() ? '-' : won ? 'W' : 'L';
                    row.wins += won;
                    ++row.games;
                }
                std::printf("%-15s %-4d %-8s %-*s %d/%-3d %6.1f ms %9.1f ms    %d\n", sc.c_str(),
                            slot, MatchPlayerName(b), seeds < 4 ? 4 : seeds, row.perSeed.c_str(),
                            row.wins, row.games,
                            row.computerTurns ? 1000 * row.turnSeconds / row.computerTurns : 0.0,
                            1000 * row.longest, row.baselineActions / row.games);
                std::fflush(stdout);
            }

    if (campaign) {
        std::printf("\n%-14s %-8s %-6s %s\n", "campaign", "person", "seed",
                    "won battles rewards path");
        for (const char* file : {"vanguard.cam", "westward.cam"})
            for (MatchPlayer b : {MATCH_GREEDY, MATCH_RANDOM})
                for (int k = 0; k < seeds; ++k) {
                    CampaignMatch m;
                    std::string why;
                    if (!PlayMatchCampaign(file, SeedOf(k), b, &m, &why)) {
                        std::fprintf(stderr, "%s: %s\n", file, why.c_str());
                        return 1;
                    }
                    std::printf("%-14s %-8s %-6d %-3s %-7d %-7d %s\n", file, MatchPlayerName(b), k,
                                m.won ? "yes" : "no", m.battles, m.rewards, m.path.c_str());
                    std::fflush(stdout);
                }
        fair = 0;
    }

    if (fair > 0) {
        std::printf("\n%-15s %-*s %s\n", "greedy v greedy", fair < 6 ? 6 : fair, "slot 0",
                    "slot 0 wins");
        for (const std::string& sc : scenarios) {
            std::string per;
            int wins = 0;
            for (int k = 0; k < fair; ++k) {
                const bool won =
                    PlayGame(sc.c_str(), SeedOf(k), MATCH_GREEDY, MATCH_GREEDY, 0, nullptr);
                per += !MatchDecided() ? '-' : won ? 'W' : 'L';
                wins += won;
            }
            std::printf("%-15s %-*s %d/%d\n", sc.c_str(), fair < 6 ? 6 : fair, per.c_str(), wins,
                        fair);
            std::fflush(stdout);
        }
    }
    return 0;
}
