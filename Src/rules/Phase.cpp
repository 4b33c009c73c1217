// The turn sequence, the active unit, the viewing side and the weather.
#include "rules/Phase.h"

#include <cstring>

#include "rules/Airpower.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/RulesHooks.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

uint8_t gScenarioStartReview = 0;

uint8_t gViewerSide = 2;
int16_t gViewerPlayer = 0;

// fair length, bad length, snow %, precipitation % for each climate, January to December.
// clang-format off
const WeatherEntry gWeatherTable[WEATHER_TABLE_SIZE] = {
    {0, 0, 0, 0},
    // desert
    {20, 2, 0, 10}, {30, 2, 0, 0}, {30, 2, 0, 0}, {20, 2, 0, 10}, {25, 2, 0, 10}, {30, 2, 0, 0},
    {25, 2, 0, 10}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {20, 2, 0, 0},
    // subtropical
    {3, 5, 0, 70}, {7, 5, 0, 50}, {5, 5, 0, 60}, {4, 5, 0, 80}, {3, 5, 0, 70}, {5, 5, 0, 60},
    {3, 5, 0, 80}, {5, 5, 0, 60}, {5, 5, 0, 50}, {4, 5, 0, 85}, {5, 5, 0, 50}, {10, 5, 0, 40},
    // temperate warm
    {5, 5, 10, 60}, {5, 5, 1, 40}, {5, 5, 0, 50}, {5, 5, 0, 60}, {8, 5, 0, 50}, {10, 3, 0, 40},
    {12, 2, 0, 60}, {12, 2, 0, 50}, {10, 5, 0, 40}, {5, 5, 0, 60}, {5, 5, 5, 50}, {5, 7, 10, 45},
    // temperate cool
    {3, 7, 100, 60}, {4, 6, 100, 60}, {5, 5, 60, 50}, {5, 5, 20, 60}, {10, 5, 0, 50}, {12, 5, 0, 20},
    {12, 5, 0, 20}, {12, 5, 0, 20}, {10, 5, 0, 20}, {5, 5, 40, 60}, {4, 5, 80, 50}, {3, 7, 100, 40},
    // subarctic
    {3, 7, 100, 80}, {4, 6, 90, 70}, {5, 5, 85, 50}, {5, 5, 70, 50}, {10, 5, 20, 40}, {12, 5, 1, 20},
    {12, 5, 1, 20}, {12, 5, 1, 20}, {10, 5, 20, 40}, {5, 5, 90, 50}, {4, 6, 100, 70}, {3, 7, 100, 80},
};
// clang-format on

namespace {

constexpr int16_t NO_UNIT = -1;

// A unit of the slot on turn that the next/previous keys may select.
bool UnitCanAct(int unitIx)
{
    const UnitRecord* u = GetUnit(gCurrentPlayer, unitIx);
    return u && u->status == UNIT_STATUS_ON_MAP && (u->flags & UNIT_FLAG_MAY_ACT) &&
           !(u->flags & UNIT_FLAG_HOLD);
}

// The next active slot after `from` that has not played this turn: slot order, 3
// wrapping to 0, up to `from` itself; slot 0 looks only at 1..3. -1 none.
int16_t FindSlotAfter(int from)
{
    const int last = from == 0 ? MAX_PLAYERS : from + MAX_PLAYERS;
    for (int i = from + 1; i < last; ++i) {
        const int slot = i % MAX_PLAYERS;
        if (gPlayerTable[slot].active == 1 && !gPlayerTable[slot].done) return int16_t(slot);
    }
    return -1;
}

// The first active slot of a side, -1 when none plays it.
int FirstActiveSlotOfSide(int side)
{
    for (int slot = 0; slot < MAX_PLAYERS; ++slot)
        if (gPlayerTable[slot].active && gPlayerTable[slot].side == side) return slot;
    return -1;
}

const WeatherEntry& CurrentWeatherEntry()
{
    return GetWeatherEntry(gScenarioHeader.climate, gScenarioHeader.month);
}

// The precipitation of a bad spell when its kind is drawn.
int32_t RollBadWeatherKind()
{
    return ROLL_DICE(1, 100) <= CurrentWeatherEntry().snowPercent ? WEATHER_SNOW : WEATHER_RAIN;
}

} // namespace

const WeatherEntry& GetWeatherEntry(int climate, int month)
{
    if (climate < 0) climate = 0;
    if (climate >= CLIMATE_COUNT) climate = CLIMATE_COUNT - 1;
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    return gWeatherTable[12 * climate + month];
}

void ClearPlayerTable()
{
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
}

uint8_t SetPlayerSlot(int slot, int side, int stance)
{
    // The side indexes the two-sided spotting and cover tables, so only 0 and 1 are
    // accepted; a bad start message or editor value leaves the slot as it was.
    if (!IsValidPlayer(slot) || side < 0 || side > 1) return 0;
    PlayerRecord& p = gPlayerTable[slot];
    p.active = 1;
    p.done = 0;
    p.side = uint8_t(side);
    p.stance = uint8_t(stance);
    return 1;
}

void StartScenarioPlay(bool checkEnd, uint8_t screenArg)
{
    NoteScenarioStarted();
    gScenarioResult = RESULT_NONE;
    gWinningSide = 2; // no side yet: the last game's winner is not this one's
    // A result forced by a player who left an earlier game must not end this one.
    gForcedResult[0] = 255;
    gForcedResult[1] = 255;
    // A review left unfinished in an earlier game (the player quit from it) must not
    // open this one's roster in review.
    gScenarioStartReview = 0;
    for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
        const PlayerRecord& p = gPlayerTable[slot];
        if (p.active != 1 || p.done) continue;
        RefillAmmoPlayer(slot);
        ResetPlayerUnitFlags(slot);
        StartPlayerTurnUnits(slot);
        UpdateEnemySpotted(p.side);
    }
    if (gCampaignGame && gCampaignScenarioIndex != 0) {
        // The review is the army's of the slot that plays first, not of whoever was on
        // turn when the last battle ended.
        gCurrentPlayer = -1;
        for (int slot = 0; slot < MAX_PLAYERS && gCurrentPlayer < 0; ++slot)
            if (gPlayerTable[slot].active == 1) gCurrentPlayer = int16_t(slot);
    }
    if (gCampaignGame && gCampaignScenarioIndex != 0 && IsValidPlayer(gCurrentPlayer) &&
        !gPlayerTable[gCurrentPlayer].computer) {
        // The roster's Done command rolls the start weather and starts the first turn.
        gScenarioStartReview = 1;
        NotifyDisplay(&DisplayEvents::StartReviewBegins);
        return;
    }
    RollStartWeather();
    gTurnNumber = 1;
    gFirstTurnPending = 1;
    NewTurn(checkEnd, screenArg);
}

int16_t NewTurn(bool checkEnd, uint8_t screenArg)
{
    if (IsValidPlayer(gCurrentPlayer)) ResetPlayerUnitFlags(gCurrentPlayer);
    if (gFirstTurnPending)
        gFirstTurnPending = 0;
    else
        AdvanceTurnDate();

    gCurrentPlayer = -1;
    gActiveUnit = NO_UNIT;
    for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
        PlayerRecord& p = gPlayerTable[slot];
        if (!p.active) continue;
        p.done = 0;
        RefundAirMissionPoints(slot);
        ArriveReinforcements(slot);
        if (gCurrentPlayer != -1) continue;
        gCurrentPlayer = int16_t(slot);
        SetViewerSide(slot);
        StartPlayerTurnUnits(slot);
        // Both sides look afresh at a new turn, whoever watches on this machine: the
        // other side first, then the side on turn.
        RecomputeSpotting(FirstActiveSlotOfSide(1 - p.side));
        RecomputeSpotting(slot);
        UpdateEnemySpotted(p.side);
        NotifyScreens(&ScreenEvents::PlayerTurnStarted);
    }

    gActiveUnit = FindNextUnit();
    // Every machine plays the turn change and makes this same selection: nothing to send.
    SetUnitActive(gCurrentPlayer, gActiveUnit, SCROLL_TO_UNIT, ON_EVERY_MACHINE);

    if (checkEnd) {
        if (CheckEndOfScenario()) {
            NotifyScreens(&ScreenEvents::ScenarioEnded);
            return 0;
        }
        RollTurnWeather();
        NotifyScreens(&ScreenEvents::PlayerOnTurn, screenArg);
    }
    return 1;
}

int16_t NextPlayerTurn(uint8_t screenArg)
{
    if (!IsValidPlayer(gCurrentPlayer)) {
        gCurrentPlayer = 0;
    } else {
        AutoResupplyPlayer(gCurrentPlayer);
        EntrenchPlayerUnits(gCurrentPlayer);
    }
    gPlayerTable[gCurrentPlayer].done = 1;

    const int16_t next = FindSlotAfter(gCurrentPlayer);
    if (next < 0) return -1;

    SetViewerSide(next);
    ResetPlayerUnitFlags(gCurrentPlayer);
    StartPlayerTurnUnits(next);
    UpdateEnemySpotted(gPlayerTable[next].side);
    gCurrentPlayer = next;
    gActiveUnit = NO_UNIT;
    gActiveUnit = FindNextUnit();
    // Every machine plays the turn change and makes this same selection: nothing to send.
    SetUnitActive(next, gActiveUnit, SCROLL_TO_UNIT, ON_EVERY_MACHINE);
    // The turn's clock runs from here: the screen that tells the player he is on turn
    // may wait for him (a notice of arrivals), and that wait is part of his turn.
    NotifyScreens(&ScreenEvents::PlayerTurnStarted);
    NotifyScreens(&ScreenEvents::PlayerOnTurn, screenArg);
    return next;
}

void EndPlayerTurn(MessageOrigin fromMessage)
{
    if (fromMessage == MADE_HERE) {
        // The dice of the turn change (weather, arrivals) travel with the end-turn
        // message, so they are recorded from a clean table.
        gDiceRecord = 1;
        gDiceReplay = 0;
        ResetDiceTable();
    }
    if (NextPlayerTurn(uint8_t(fromMessage)) == -1) NewTurn(true, uint8_t(fromMessage));
    if (fromMessage == MADE_HERE) {
        NotifySenders(&SenderEvents::TurnEnded);
    } else if (gCurrentPlayer == gMyPlayerSlot) {
        NotifyDisplay(&DisplayEvents::TurnCameToThisMachine);
    }
    // The turn change's dice are sent (or have been played): left recording, the next
    // trigger or air-defence fire would write into this table and tell the peers that
    // no dice follow; left replaying, the next action here would replay stale dice.
    gDiceRecord = 0;
    gDiceReplay = 0;
}

int16_t FindNextUnit()
{
    if (!IsValidPlayer(gCurrentPlayer)) return NO_UNIT;
    const int start = (gActiveUnit >= 0 && gActiveUnit < MAX_UNITS_PER_PLAYER)
                          ? gActiveUnit
                          : MAX_UNITS_PER_PLAYER - 1;
    for (int step = 1; step < MAX_UNITS_PER_PLAYER; ++step) {
        const int ix = (start + step) % MAX_UNITS_PER_PLAYER;
        if (UnitCanAct(ix)) return int16_t(ix);
    }
    return UnitCanAct(start) ? int16_t(start) : NO_UNIT;
}

int16_t FindPrevUnit()
{
    if (IsValidPlayer(gCurrentPlayer)) {
        const bool selected = gActiveUnit >= 0 && gActiveUnit < MAX_UNITS_PER_PLAYER;
        // With nothing selected every unit is a candidate, unit 99 first.
        const int start = selected ? gActiveUnit : 0;
        for (int step = 1; step < MAX_UNITS_PER_PLAYER + (selected ? 0 : 1); ++step) {
            const int ix = (start - step + 2 * MAX_UNITS_PER_PLAYER) % MAX_UNITS_PER_PLAYER;
            if (UnitCanAct(ix)) return int16_t(ix);
        }
    }
    gActiveUnit = NO_UNIT;
    return NO_UNIT;
}

bool AnyOtherUnitCanAct()
{
    if (!IsValidPlayer(gCurrentPlayer)) return false;
    for (int ix = 0; ix < MAX_UNITS_PER_PLAYER; ++ix)
        if (ix != gActiveUnit && UnitCanAct(ix)) return true;
    return false;
}

UnitRecord* SelectedUnit()
{
    return GetUnit(gCurrentPlayer, gActiveUnit);
}

uint8_t SetUnitActive(int player, int unitIx, ViewScroll scroll, MessageOrigin fromMessage)
{
    if (player != gCurrentPlayer || unitIx == NO_UNIT) return 0;
    // The index may come from a peer: it must name a unit of that player in use.
    UnitRecord* unit = GetUnit(player, unitIx);
    if (!unit || unit->status == UNIT_STATUS_FREE) return 0;
    if (fromMessage == MADE_HERE)
        NotifySenders(&SenderEvents::UnitActivated, player, unitIx, scroll);
    gActiveUnit = int16_t(unitIx);
    SaveUndoState(unit);
    FillMoveMaps(unit, 255, 255);
    const PlayerRecord& p = gPlayerTable[player];
    NotifyDisplay(&DisplayEvents::UnitSelected, unit,
                  !p.computer && p.side == gViewerSide && scroll == SCROLL_TO_UNIT);
    CloseUndo(UNDO_NO_MOVE);
    return 1;
}

void SetViewerSide(int player)
{
    if (gNetworkGame && IsValidPlayer(gMyPlayerSlot)) {
        gViewerSide = gPlayerTable[gMyPlayerSlot].side;
        gViewerPlayer = gMyPlayerSlot;
        return;
    }
    if (!IsValidPlayer(player)) return;
    if (!gPlayerTable[player].computer) {
        gViewerSide = gPlayerTable[player].side;
        gViewerPlayer = int16_t(player);
        return;
    }
    // A computer slot is watched by a person of its own side, else by any person.
    for (int pass = 0; pass < 2; ++pass)
        for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
            const PlayerRecord& p = gPlayerTable[slot];
            if (!p.active || p.computer) continue;
            if (pass == 0 && p.side != gPlayerTable[player].side) continue;
            gViewerSide = p.side;
            gViewerPlayer = int16_t(slot);
            return;
        }
    // Nobody watches: the computer opponents play with the whole map shown.
    gFogOfWar = 0;
    gViewerPlayer = int16_t(player);
}

bool IsLocalPlayersTurn()
{
    if (!IsValidPlayer(gCurrentPlayer) || gPlayerTable[gCurrentPlayer].computer)
        return gRulesHooks.editingScreenShown();
    return gCurrentPlayer == gMyPlayerSlot || gMyPlayerSlot == 255;
}

int16_t FindNextActivePlayer()
{
    if (!IsValidPlayer(gCurrentPlayer)) gCurrentPlayer = 0;
    for (int slot = MAX_PLAYERS - 1; slot >= 0; --slot)
        if (gPlayerTable[slot].active && gPlayerTable[slot].done) {
            gCurrentPlayer = int16_t(slot);
            break;
        }
    const int16_t next = FindSlotAfter(gCurrentPlayer);
    return next < 0 ? 0 : next;
}

void RollTurnWeather()
{
    SetRandomSeed(gRandomSeed, __LINE__, __FILE__);
    gWeatherCounter -= 1;
    const WeatherEntry& e = CurrentWeatherEntry();
    if (gWeatherCounter <= 0) {
        if (gWeather == WEATHER_FAIR) {
            gWeather = WEATHER_OVERCAST;
            gBadWeatherKind = RollBadWeatherKind();
            RollWeatherDuration(e.badLength);
        } else {
            RollWeatherDuration(e.fairLength);
            gWeather = WEATHER_FAIR;
            gBadWeatherKind = 0;
        }
    }
    if (gWeather != WEATHER_FAIR)
        gWeather = ROLL_DICE(1, 100) <= e.precipitationPercent ? gBadWeatherKind : WEATHER_OVERCAST;
}

void RollWeatherDuration(int n)
{
    SetRandomSeed(gRandomSeed, __LINE__, __FILE__);
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += ROLL_DICE(1, int16_t(n));
    int d = (sum - 2) / 2;
    const int low = n / 2;
    const int high = 2 * n - n / 2;
    if (d < low) d = low;
    if (d > high) d = high;
    gWeatherCounter = int16_t(d);
}

void RollStartWeather()
{
    gWeather = gScenarioHeader.startWeather;
    SetRandomSeed(gRandomSeed, __LINE__, __FILE__);
    gBadWeatherKind = gWeather == WEATHER_OVERCAST ? RollBadWeatherKind() : gWeather;
    const WeatherEntry& e = CurrentWeatherEntry();
    RollWeatherDuration(gWeather == WEATHER_FAIR ? e.fairLength : e.badLength);
    // The first NewTurn counts the spell down once before anyone has seen it.
    if (gWeatherCounter < 2) gWeatherCounter = 2;
}

void AdvanceTurnDate()
{
    gTurnNumber += 1;
    if (IsSameDayTurn()) return;
    ScenarioHeader& h = gScenarioHeader;
    h.day += 1;
    if (h.day > DaysInMonth(h.month, h.year)) {
        h.day = 1;
        h.month += 1;
        if (h.month > 12 || h.month < 1) {
            h.month = 1;
            h.year += 1;
        }
    }
}

bool IsSameDayTurn()
{
    const bool even = gTurnNumber % 2 == 0;
    gNightTurn = uint8_t(gScenarioHeader.firstTurnDay == 1 ? even : !even);
    return gNightTurn != 0;
}

int16_t DaysInMonth(int month, int year)
{
    static constexpr int16_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    if (month == 2 && year % 4 == 0) return 29;
    return kDays[month - 1];
}
