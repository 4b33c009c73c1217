// Covers Src/shell/Forces.cpp.
// The forces roster as a player uses it: opened from the main bar of a running
// scenario (browse, scroll, the detail panel, rename, show on the map, disband, back),
// and as the start-of-scenario review (buy strength above the maximum and give it
// back, disband for the unit's worth, start the first turn).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Spotting.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "engine/Shape.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Airsup.h"
#include "shell/Forces.h"
#include "shell/Init.h"
#include "shell/Mainscrn.h"
#include "shell/UnitPanel.h"
#include "engine/TextDraw.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"

namespace {

constexpr int FORCES_BAR_X = 774, FORCES_BAR_Y = 233;
constexpr int PROMPT_OK_X = 513, PROMPT_CANCEL_X = 552, PROMPT_Y = 300;
constexpr int US = 0;

// The middle of a roster row and of a command button.
void RowPoint(int row, int& x, int& y)
{
    x = (row % 2 ? 463 : 320) + 58;
    y = 65 + 88 * (row / 2) + 27;
}
void EntryPoint(int entry, int& x, int& y)
{
    const HotspotRect& r = gForcesButtons[size_t(entry)].rect;
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
}

bool Active(int entry)
{
    return gForcesButtons[size_t(entry)].flags & HOTSPOT_ACTIVE;
}
bool Visible(int entry)
{
    return gForcesButtons[size_t(entry)].flags & HOTSPOT_VISIBLE;
}

// The first catalogue entry of the class, -1 none.
int FirstEquipmentOfClass(int equipClass)
{
    for (int i = 1; i < MAX_EQUIPMENT; ++i)
        if (gEquipment[i].equipClass == equipClass && GetText(TEXT_EQUIP, gEquipment[i].index))
            return i;
    return -1;
}

int NewUnitOf(int equipClass)
{
    const int equipment = FirstEquipmentOfClass(equipClass);
    if (equipment < 0) return -1;
    UnitSpawnSpec spec{};
    spec.equipment = int16_t(equipment);
    spec.player = US;
    spec.listRow = -1;
    return CreateUnit(spec);
}

// The list entry of a unit, -1 when it is not listed.
int EntryOf(int unitIx)
{
    for (int i = 0; i < gForcesListCount; ++i)
        if (gForcesList[i].unitIx == unitIx) return i;
    return -1;
}

// Clicks the row of a unit, or the down arrow while the unit is below the rows shown.
bool ClickUnitRow(int unitIx, int& x, int& y)
{
    const int entry = EntryOf(unitIx);
    if (entry < 0) return false;
    const int row = entry - gForcesListTop;
    if (row >= 0 && row < FORCES_ROWS) {
        RowPoint(row, x, y);
    } else {
        EntryPoint(row < 0 ? FE_SCROLL_UP : FE_SCROLL_DOWN, x, y);
    }
    return true;
}

// Answers the game's prompts from the frames they show: a one-button prompt is read and
// closed, a question gets the answer the test holds ready.
void AnswerPrompts(HeadlessPlayer& player, const bool& yes)
{
    player.OnPresent([&player, &yes] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        if (gPromptTwoButtons)
            w.PushClick(yes ? PROMPT_OK_X : PROMPT_CANCEL_X, PROMPT_Y);
        else
            w.PushClick(400, PROMPT_Y);
    });
}

} // namespace

// The walk's player, started on a hot-seat scenario with its prompts answered, and what
// one stretch of the walk finds for a later one to check. The steps only queue the
// script: it is played, and its checks run, when the test runs the player at the end.
class ForcesScreenWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        AnswerPrompts(player, yes);
        player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    }

    void ClickEntry(int entry)
    {
        player.ClickWhere([entry](int& x, int& y) {
            EntryPoint(entry, x, y);
            return true;
        });
        player.Wait(3);
    }

    void MoveTo(int entry)
    {
        player.ClickWhere([this, entry](int& x, int& y) {
            EntryPoint(entry, x, y);
            player.platform().window.PushMouseMove(x, y);
            return false;
        });
        player.Wait(8);
    }

    static std::string Floating()
    {
        return std::string(gFloatingTexts[0].active ? gFloatingTexts[0].text : "");
    }

    // A fighter and a truck are never listed; tanks fill the roster up to 23. The main
    // bar's button opens it sorted, with the unit in hand chosen and the commands of
    // play.
    void FillTheRosterAndOpenIt()
    {
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            ASSERT_EQ(int(gCurrentPlayer), US);
            fighter = NewUnitOf(CLASS_FIGHTER);
            truck = NewUnitOf(CLASS_TRUCK);
            SortForcesRoster();
            while (gForcesListCount < 23) {
                const int ix = NewUnitOf(CLASS_TANK);
                ASSERT_GE(ix, 0);
                added.push_back(ix);
                SortForcesRoster();
            }
            chosenOnOpen = gActiveUnit;
        });
        player.Click(FORCES_BAR_X, FORCES_BAR_Y).Wait(10).Capture("1-opened");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_FORCES)
                << "the main bar's forces button does not open the roster";
            EXPECT_EQ(gForcesListCount, 23);
            EXPECT_EQ(EntryOf(fighter), -1);
            EXPECT_EQ(EntryOf(truck), -1);
            // Tanks come first: a key is the class's place times ten and the nation's.
            for (int i = 0; i + 1 < gForcesListCount; ++i)
                EXPECT_LE(int(gForcesList[i].sortKey), int(gForcesList[i + 1].sortKey))
                    << "entry " << i;
            EXPECT_LT(int(gForcesList[0].sortKey), 10);
            // The unit in hand on the map is the chosen one, and in view.
            if (chosenOnOpen >= 0 && EntryOf(chosenOnOpen) >= 0) {
                EXPECT_EQ(gSelectedUnitIx, chosenOnOpen);
                EXPECT_TRUE(gUnitWorkCopyValid);
                const int entry = EntryOf(chosenOnOpen);
                EXPECT_LE(gForcesListTop, entry);
                EXPECT_LT(entry, gForcesListTop + FORCES_ROWS);
            }
            // During play: no strength buttons, no air supremacy, no upgrade; show on map.
            for (int e : {FE_STRENGTH_UP, FE_STRENGTH_DOWN, FE_AIR_SUPREMACY, FE_UPGRADE})
                EXPECT_FALSE(Visible(e)) << "entry " << e;
            EXPECT_TRUE(Visible(FE_SHOW_ON_MAP));
            EXPECT_TRUE(Visible(FE_DOSSIER));
            EXPECT_TRUE(Active(FE_DOSSIER));
            EXPECT_TRUE(Active(FE_OPTIONS));
            EXPECT_EQ(gForcesButtons[FE_SCREEN].textId, TEXT_FORCES_HELP);
        });
    }

    // Scrolling ten at a time: from the top down to 10..19, then 13..22, up to 3..12.
    void ScrollTenAtATime()
    {
        ClickEntry(FE_SCROLL_UP);
        ClickEntry(FE_SCROLL_UP);
        ClickEntry(FE_SCROLL_UP);
        player.Do([] { EXPECT_EQ(gForcesListTop, 0); });
        struct Step {
            int entry, top;
        };
        for (Step s : {Step{FE_SCROLL_DOWN, 10}, Step{FE_SCROLL_DOWN, 13}, Step{FE_SCROLL_DOWN, 13},
                       Step{FE_SCROLL_UP, 3}}) {
            ClickEntry(s.entry);
            player.Do([s] { EXPECT_EQ(gForcesListTop, s.top); });
        }
        player.Capture("2-scrolled-3-to-12");
    }

    // A click on the fourth row chooses entry 3 + 3 for the detail panel.
    void ChooseTheFourthRow()
    {
        player.ClickWhere([](int& x, int& y) {
            RowPoint(3, x, y);
            return true;
        });
        player.Wait(5).Capture("3-row-chosen");
        player.Do([this] {
            ASSERT_EQ(gForcesListTop, 3);
            chosen = gForcesList[6].unitIx;
            EXPECT_EQ(gSelectedUnitIx, chosen);
            ASSERT_TRUE(gUnitWorkCopyValid);
            EXPECT_EQ(int(gUnitWorkCopy.unitIx), chosen);
            EXPECT_TRUE(gForcesButtons[FE_ROW_FIRST + 3].flags & HOTSPOT_SELECTED);
            EXPECT_FALSE(gForcesButtons[FE_ROW_FIRST + 2].flags & HOTSPOT_SELECTED);
            EXPECT_TRUE(Active(FE_RENAME));
            EXPECT_TRUE(Active(FE_DISBAND));
            EXPECT_EQ(gForcesButtons[FE_DISBAND].textId, TEXT_DISBAND_HELP);
            // The panel's badges follow the unit's equipment: a tank is a hard target.
            EXPECT_EQ(gForcesButtons[FE_TARGET_TYPE].textId, 71);
            const UnitRecord* u = GetUnit(US, chosen);
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(gForcesButtons[FE_COUNTRY].textId, u->country - 1);
        });
    }

    // Hover: a command shows its help in the top bar, a detail badge flashes pressed
    // while the pointer rests on it, a badge beside a row names what it shows.
    void HoverACommandAndTheBadges()
    {
        MoveTo(FE_DOSSIER);
        player.Do([] { EXPECT_EQ(Floating(), GetText(TEXT_GUI, 54)); });
        MoveTo(FE_DETAIL_FIRST + 2);
        player.Capture("1b-hover-badge");
        player.Do([] {
            EXPECT_TRUE(gForcesButtons[FE_DETAIL_FIRST + 2].flags & HOTSPOT_PRESSED);
            EXPECT_EQ(Floating(), GetText(TEXT_GUI, 75));
        });
        MoveTo(FE_GRADE_BADGES + 1);
        player.Do([] {
            EXPECT_FALSE(gForcesButtons[FE_DETAIL_FIRST + 2].flags & HOTSPOT_PRESSED);
            char grade[128];
            const UnitRecord* u = GetUnit(US, gForcesList[gForcesListTop].unitIx);
            if (FormatGradeText(u, grade, sizeof grade)) {
                EXPECT_EQ(Floating(), grade);
            }
        });
    }

    // The dossier, opened from the roster and left by Esc, gives the roster back as it
    // was: the same unit chosen, in view, and its details in the panel.
    void VisitTheDossierAndComeBack()
    {
        player.ClickWhere([](int& x, int& y) {
            const HotspotRect& r = gForcesButtons[FE_DOSSIER].rect;
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
            return true;
        });
        player.Wait(8).Do([] { ASSERT_EQ(gGameMode, MODE_DOSSIER); });
        player.Key(KEY_ESCAPE).Wait(8).Capture("3c-back-from-dossier");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_FORCES);
            EXPECT_EQ(gSelectedUnitIx, chosen);
            EXPECT_EQ(gForcesListTop, 3);
            EXPECT_TRUE(gUnitWorkCopyValid);
            EXPECT_EQ(int(gUnitWorkCopy.unitIx), chosen);
            EXPECT_TRUE(gForcesButtons[FE_ROW_FIRST + 3].flags & HOTSPOT_SELECTED);
            EXPECT_EQ(gForcesButtons[FE_TARGET_TYPE].textId, 71) << "the detail panel is blank";
        });
    }

    // Rename: the entry starts from the present name; the typed name is kept.
    void RenameTheChosenUnit()
    {
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode == MODE_PROMPT && w.queue.empty())
                w.PushClick(yes ? PROMPT_OK_X : PROMPT_CANCEL_X, PROMPT_Y);
            if (gGameMode == MODE_TEXT_ENTRY && !typed) {
                typed = true;
                for (int i = 0; i < 40; ++i)
                    w.PushKey(KEY_BACKSPACE);
                w.PushText("Iron Wolves");
            }
            if (gGameMode == MODE_TEXT_ENTRY && typed && w.queue.empty() &&
                std::strcmp(gTextEntryBuffer, "Iron Wolves") == 0) {
                WriteScreenPng(player.artefacts() + "4-renaming.png");
                w.PushKey(KEY_RETURN);
            }
        });
        ClickEntry(FE_RENAME);
        player.Wait(5).Capture("5-renamed");
        player.Do([this] {
            EXPECT_TRUE(typed) << "no text entry opened";
            const UnitRecord* u = GetUnit(US, chosen);
            ASSERT_NE(u, nullptr);
            EXPECT_TRUE(u->flags & UNIT_FLAG_USER_NAME);
            ASSERT_NE(GetUnitName(u), nullptr);
            EXPECT_STREQ(GetUnitName(u), "Iron Wolves");
            EXPECT_STREQ(GetUnitName(&gUnitWorkCopy), "Iron Wolves");
            EXPECT_EQ(gGameMode, MODE_FORCES);
            EXPECT_EQ(gForcesListTop, 3) << "the rename lost the roster's place";
        });
    }

    // Disband during play: asked first, then gone, and the purse is as it was.
    void DisbandWithoutRefund()
    {
        player.Do([this] { prestige = gPrestige[US]; });
        player.Do([this] { yes = false; });
        ClickEntry(FE_DISBAND);
        player.Wait(5).Do([this] {
            EXPECT_NE(GetUnit(US, chosen)->status, UNIT_STATUS_FREE) << "No still disbanded";
            EXPECT_EQ(gSelectedUnitIx, chosen) << "No lost the chosen unit";
            yes = true;
        });
        ClickEntry(FE_DISBAND);
        player.Wait(5).Capture("6-disbanded");
        player.Do([this] {
            EXPECT_EQ(GetUnit(US, chosen)->status, UNIT_STATUS_FREE);
            EXPECT_EQ(gPrestige[US], prestige) << "disbanding during play refunded prestige";
            EXPECT_EQ(gForcesListCount, 22);
            EXPECT_EQ(EntryOf(chosen), -1);
            EXPECT_EQ(gSelectedUnitIx, -1);
            EXPECT_FALSE(gUnitWorkCopyValid);
            EXPECT_EQ(gForcesListTop, 3) << "the roster's place was not kept";
            EXPECT_EQ(gGameMode, MODE_FORCES);
        });
    }

    // Show on map: a unit on the map becomes the unit in hand on the main map.
    void ShowAUnitOnTheMap()
    {
        player.ClickWhere([this](int& x, int& y) {
            for (int i = 0; i < gForcesListCount && onMap < 0; ++i)
                if (GetUnit(US, gForcesList[i].unitIx)->status == UNIT_STATUS_ON_MAP)
                    onMap = gForcesList[i].unitIx;
            return onMap >= 0 && ClickUnitRow(onMap, x, y);
        });
        player.Wait(3);
        player.ClickWhere([this](int& x, int& y) { return ClickUnitRow(onMap, x, y); });
        player.Wait(3);
        player.ClickWhere([this](int& x, int& y) { return ClickUnitRow(onMap, x, y); });
        player.Wait(3).Do([this] {
            ASSERT_GE(onMap, 0);
            EXPECT_EQ(gSelectedUnitIx, onMap);
            EXPECT_TRUE(Active(FE_SHOW_ON_MAP));
        });
        ClickEntry(FE_SHOW_ON_MAP);
        player.Wait(10).Capture("7-shown-on-map");
        player.Do([this] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(int(gActiveUnit), onMap);
        });
    }

    // Back in the roster, Done returns to the map; so does a right click.
    void LeaveByDoneAndByARightClick()
    {
        player.Click(FORCES_BAR_X, FORCES_BAR_Y).Wait(10);
        player.Do([] { ASSERT_EQ(gGameMode, MODE_FORCES); });
        ClickEntry(FE_DONE);
        player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
        player.Click(FORCES_BAR_X, FORCES_BAR_Y).Wait(10);
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_FORCES);
            player.platform().window.PushRightClick(700, 560);
        });
        player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    }

    HeadlessPlayer player{"ForcesScreenPlay"};
    bool yes = true;
    std::vector<int> added;
    int fighter = -1, truck = -1, chosenOnOpen = -1;
    int chosen = -1;
    bool typed = false;
    uint16_t prestige = 0;
    int onMap = -1;
};

TEST_F(ForcesScreenWalk, DuringPlayThePlayerBrowsesRenamesShowsAndDisbandsWithoutRefund)
{
    FillTheRosterAndOpenIt();
    ScrollTenAtATime();
    ChooseTheFourthRow();
    HoverACommandAndTheBadges();
    VisitTheDossierAndComeBack();
    RenameTheChosenUnit();
    DisbandWithoutRefund();
    ShowAUnitOnTheMap();
    LeaveByDoneAndByARightClick();
    EXPECT_EQ(player.Run(), 0);
}

namespace {

// A fresh tank for the review, as a campaign brings one over: of the player's own side,
// strength 10 of 10 with two levels of experience, and its equipment worth 8 a point.
int ReviewTank(int level)
{
    const int ix = NewUnitOf(CLASS_TANK);
    if (ix < 0) return -1;
    UnitRecord* u = GetUnit(US, ix);
    gEquipment[u->equipIds[0]].value = 8;
    u->level = uint8_t(level);
    u->experience = uint16_t(level * 100);
    u->strength = u->maxStrength = 10;
    u->flags &= ~(UNIT_FLAG_SCENARIO | UNIT_FLAG_REWARD | UNIT_FLAG_GRADE_1 | UNIT_FLAG_GRADE_2);
    return ix;
}

} // namespace

TEST(ForcesScreen, TheReviewBuysStrengthAboveTheMaximumRefundsDisbandsAndStartsTurnOne)
{
    HeadlessPlayer player("ForcesScreenReview");
    bool yes = true;
    AnswerPrompts(player, yes);
    int tank = -1, reward = -1, scenarioUnit = -1;
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        tank = ReviewTank(2);
        reward = ReviewTank(2);
        ASSERT_GE(tank, 0);
        ASSERT_GE(reward, 0);
        GetUnit(US, reward)->flags |= UNIT_FLAG_REWARD;
        // A unit the scenario itself placed is not the player's to review.
        scenarioUnit = NewUnitOf(CLASS_INFANTRY);
        ASSERT_GE(scenarioUnit, 0);
        GetUnit(US, scenarioUnit)->flags |= UNIT_FLAG_SCENARIO;
        gPrestige[US] = 1000;
        gTurnNumber = 4;
        gScenarioStartReview = 1;
        SetGameMode(MODE_FORCES, 1);
    });
    player.Wait(5).Capture("1-review");
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_FORCES);
        EXPECT_EQ(gForcesButtons[FE_SCREEN].textId, TEXT_REVIEW_HELP);
        EXPECT_GE(EntryOf(tank), 0);
        EXPECT_EQ(EntryOf(scenarioUnit), -1) << "the review lists a unit of the scenario";
        for (int e : {FE_STRENGTH_UP, FE_STRENGTH_DOWN, FE_AIR_SUPREMACY, FE_UPGRADE})
            EXPECT_TRUE(Visible(e)) << "entry " << e;
        EXPECT_FALSE(Visible(FE_SHOW_ON_MAP));
        EXPECT_TRUE(Active(FE_AIR_SUPREMACY));
    });
    for (int i = 0; i < 3; ++i)
        player.ClickWhere([&](int& x, int& y) { return ClickUnitRow(tank, x, y); }).Wait(3);

    auto clickEntry = [&](int entry) {
        player.ClickWhere([entry](int& x, int& y) {
            EntryPoint(entry, x, y);
            return true;
        });
        player.Wait(3);
    };
    // Strength 10 with two levels: up to 12 at 2 x 8 = 16 a point, then no further.
    struct Expect {
        int entry, strength, prestige;
        bool upActive, downActive;
    };
    const Expect steps[] = {
        {FE_STRENGTH_UP, 11, 984, true, true},     {FE_STRENGTH_UP, 12, 968, false, true},
        {FE_STRENGTH_UP, 12, 968, false, true},    {FE_STRENGTH_DOWN, 11, 984, true, true},
        {FE_STRENGTH_DOWN, 10, 1000, true, false}, {FE_STRENGTH_DOWN, 10, 1000, true, false},
        {FE_STRENGTH_UP, 11, 984, true, true},     {FE_STRENGTH_UP, 12, 968, false, true},
    };
    player.Do([&] {
        ASSERT_EQ(gSelectedUnitIx, tank);
        EXPECT_TRUE(Active(FE_STRENGTH_UP));
        EXPECT_FALSE(Active(FE_STRENGTH_DOWN)) << "strength can go below the normal maximum";
        EXPECT_EQ(gForcesButtons[FE_DISBAND].textId, TEXT_DISBAND_REFUND_HELP);
    });
    int n = 0;
    for (const Expect& s : steps) {
        clickEntry(s.entry);
        player.Do([&, s, n] {
            SCOPED_TRACE("step " + std::to_string(n));
            const UnitRecord* u = GetUnit(US, tank);
            EXPECT_EQ(u->strength, s.strength);
            EXPECT_EQ(u->maxStrength, s.strength);
            EXPECT_EQ(gPrestige[US], s.prestige);
            EXPECT_EQ(gUnitWorkCopy.strength, s.strength);
            EXPECT_EQ(Active(FE_STRENGTH_UP), s.upActive);
            EXPECT_EQ(Active(FE_STRENGTH_DOWN), s.downActive);
        });
        ++n;
    }
    player.Capture("2-strength-12");

    // A purse short of one point's price greys the button; the last point is bought with
    // exactly its price.
    clickEntry(FE_STRENGTH_DOWN);
    player.Do([&] {
        gPrestige[US] = 15;
        UpdateForcesStrengthButtons(GetUnit(US, tank));
        EXPECT_FALSE(Active(FE_STRENGTH_UP));
    });
    clickEntry(FE_STRENGTH_UP);
    player.Do([&] {
        EXPECT_EQ(GetUnit(US, tank)->strength, 11) << "a point was bought below its price";
        gPrestige[US] = 16;
        UpdateForcesStrengthButtons(GetUnit(US, tank));
        EXPECT_TRUE(Active(FE_STRENGTH_UP));
    });
    clickEntry(FE_STRENGTH_UP);
    player.Do([&] {
        EXPECT_EQ(GetUnit(US, tank)->strength, 12);
        EXPECT_EQ(gPrestige[US], 0);
    });

    // Disband in the review gives back the worth: factor (12 - 10) x 2 + 10 = 14 at
    // value 8, grade 0: 112.
    clickEntry(FE_DISBAND);
    player.Wait(5).Capture("3-disbanded");
    player.Do([&] {
        EXPECT_EQ(GetUnit(US, tank)->status, UNIT_STATUS_FREE);
        EXPECT_EQ(gPrestige[US], 112);
        EXPECT_EQ(EntryOf(tank), -1);
    });

    // The campaign's reward unit: no strength to buy, and no refund.
    for (int i = 0; i < 3; ++i)
        player.ClickWhere([&](int& x, int& y) { return ClickUnitRow(reward, x, y); }).Wait(3);
    player.Do([&] {
        ASSERT_EQ(gSelectedUnitIx, reward);
        EXPECT_FALSE(Active(FE_STRENGTH_UP));
        EXPECT_FALSE(Active(FE_STRENGTH_DOWN));
        EXPECT_EQ(gForcesButtons[FE_DISBAND].textId, TEXT_DISBAND_HELP);
    });
    clickEntry(FE_DISBAND);
    player.Wait(5).Do([&] {
        EXPECT_EQ(GetUnit(US, reward)->status, UNIT_STATUS_FREE);
        EXPECT_EQ(gPrestige[US], 112) << "a reward unit was refunded";
    });

    // Done ends the review and starts the first turn.
    clickEntry(FE_DONE);
    // The first turn opens with the between-turns screen; a click goes on to the first
    // deployment while units wait to be placed, else to the map.
    bool waiting = false;
    player.Wait(20).Do([&] {
        EXPECT_EQ(gGameMode, MODE_WINNER);
        for (const UnitRecord& u : gUnits[US])
            waiting = waiting || (u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 0);
    });
    player.Click(400, 300).Wait(5).Capture("4-first-turn");
    player.Do([&] {
        EXPECT_EQ(gScenarioStartReview, 0);
        EXPECT_EQ(gTurnNumber, 1);
        EXPECT_EQ(gGameMode, waiting ? MODE_DEPLOY : MODE_MAIN_MAP);
    });
    EXPECT_EQ(player.Run(), 0);
}

TEST(ForcesScreen, UnitWorth)
{
    // Worked by hand from the worth rule; the catalogue entry is one of the tests' own.
    struct Case {
        int maxStrength, value, grade, attachments, side, worth;
        const char* why;
    };
    constexpr Case kCases[] = {
        {12, 8, 0, 0, 0, 112, "two points above the maximum: factor 14"},
        {10, 8, 0, 0, 0, 80, "at the maximum: factor 10"},
        {5, 8, 0, 0, 0, 40, "half strength: factor 5"},
        {10, 8, 1, 0, 0, 104, "grade 1 costs 13 tenths"},
        {10, 8, 0, 2, 0, 180, "two attachments of side 0 at 50"},
        {10, 8, 0, 1, 1, 110, "one attachment of side 1 at 30"},
    };
    const int equipment = 1;
    const EquipRecord keep = gEquipment[equipment];
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gEquipment[equipment] = EquipRecord{};
        gEquipment[equipment].equipClass = CLASS_TANK;
        gEquipment[equipment].value = uint8_t(c.value);
        UnitRecord u{};
        u.equipIds[0] = u.currentEquip = equipment;
        u.equip = equipment;
        u.maxStrength = u.strength = uint8_t(c.maxStrength);
        u.side = uint8_t(c.side);
        if (c.grade == 1) u.flags |= UNIT_FLAG_GRADE_1;
        for (int a = 0; a < c.attachments; ++a)
            u.attachments[a] = 1;
        EXPECT_EQ(ComputeUnitWorth(&u), c.worth);
        EXPECT_EQ(StrengthPointCost(&u), c.grade == 1 ? 20 : 16);
    }
    gEquipment[equipment] = keep;
}

TEST(ForcesScreen, EveryPictureAndTextOfTheTwoScreensIsInTheDataSet)
{
    HeadlessPlayer player("ForcesScreenData");
    player.Wait(5).Do([] {
        struct Table {
            const char* name;
            const HotspotRecord* entries;
            int count;
        };
        const Table tables[] = {
            {"roster", gForcesButtons.data(), FORCES_ENTRIES},
            {"supremacy", gAirSupremacyButtons.data(), AIR_SUPREMACY_ENTRIES},
        };
        for (const Table& t : tables) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(CountHotspots(t.entries), t.count);
            for (int i = 0; i < t.count; ++i) {
                SCOPED_TRACE("entry " + std::to_string(i));
                const HotspotRecord& h = t.entries[i];
                EXPECT_TRUE(h.click || h.rightClick || h.hover) << "an entry that does nothing";
                if (h.buttonShape >= 0) {
                    int16_t base = h.buttonShape;
                    const ShapeSet* set = GetButtonShape(&base);
                    ASSERT_NE(set, nullptr);
                    for (int offset :
                         {gButtonNormalOffset, gButtonPressedOffset, gButtonInactiveOffset}) {
                        int32_t w = 0, ht = 0;
                        EXPECT_TRUE(GetShapeImageSize(set, base + offset, &w, &ht));
                    }
                }
                if (h.textId >= 0) {
                    EXPECT_NE(GetText(TEXT_GUI, h.textId), nullptr);
                }
            }
        }
        // Texts the screens print or ask.
        for (int id : {TEXT_REVIEW_HELP, TEXT_DISBAND_REFUND_HELP, TEXT_DISBAND_QUESTION,
                       TEXT_PRESTIGE, TEXT_STRENGTH_FORMAT, 473, 474, 475, 477, 478, 479, 480})
            EXPECT_NE(GetText(TEXT_GUI, id), nullptr) << "text " << id;
        // The air pictures: the panel, two bar fills, the scale, the info box, seven
        // mission icons dark and lit.
        int32_t w = 0, h = 0;
        EXPECT_EQ(gShapesAirset.count, 19u);
        ASSERT_TRUE(GetShapeImageSize(&gShapesAirset, 0, &w, &h));
        // The panel holds the supremacy screen from (218, 44) to its exit at (516, 516).
        EXPECT_GE(218 + w, 517);
        EXPECT_GE(44 + h, 517);
        ASSERT_TRUE(GetShapeImageSize(&gShapesAirset, 3, &w, &h));
        EXPECT_EQ(153 + h - 1, 431) << "the scale ends where the track does";
    });
    EXPECT_EQ(player.Run(), 0);
}

TEST(ForcesScreen, DisplayOrderSortsByClassThenNationAndKeepsTies)
{
    // Five catalogue entries of the tests' own: tanks of two nations, an infantry, a
    // fighter (no place in the order) and one whose class byte lies past the class table.
    constexpr int TANK_A = 1, TANK_B = 2, INFANTRY = 3, FIGHTER = 4, BAD_CLASS = 5;
    constexpr int NATION_A = 7, NATION_B = 9;
    const std::vector<EquipRecord> keep(gEquipment + 1, gEquipment + 6);
    const ScenarioPlayer keepPlayer = gScenarioPlayers[US];
    auto setEquip = [](int n, int equipClass, int country) {
        gEquipment[n] = EquipRecord{};
        gEquipment[n].equipClass = uint8_t(equipClass);
        gEquipment[n].country = uint8_t(country);
    };
    setEquip(TANK_A, CLASS_TANK, NATION_A);
    setEquip(TANK_B, CLASS_TANK, NATION_B);
    setEquip(INFANTRY, CLASS_INFANTRY, NATION_A);
    setEquip(FIGHTER, CLASS_FIGHTER, NATION_A);
    setEquip(BAD_CLASS, 40, NATION_A);
    gScenarioPlayers[US] = ScenarioPlayer{};
    gScenarioPlayers[US].nations[0] = NATION_A;
    gScenarioPlayers[US].nations[1] = NATION_B;
    gCurrentPlayer = US;
    // Unit index and equipment, in list order before the sort.
    const int kUnits[][2] = {{0, INFANTRY}, {1, TANK_B}, {2, TANK_A},
                             {3, FIGHTER},  {4, TANK_A}, {5, BAD_CLASS}};
    PlaceEntry list[6];
    for (int i = 0; i < 6; ++i) {
        UnitRecord& u = gUnits[US][kUnits[i][0]];
        u = UnitRecord{};
        u.unitIx = int16_t(kUnits[i][0]);
        u.player = US;
        u.status = UNIT_STATUS_WAITING;
        u.equipIds[0] = u.currentEquip = uint16_t(kUnits[i][1]);
        u.equip = uint32_t(kUnits[i][1]);
        u.country = gEquipment[kUnits[i][1]].country;
        list[i] = PlaceEntry{u.unitIx, 0};
    }
    SortUnitsForDisplay(list, 6);
    // Keys: infantry 6 x 10 + 0 = 60; tank B 0 + 1 = 1; tank A 0; the fighter and the
    // bad class -10 (no order, first, in their own order); equal keys keep theirs.
    const int16_t expected[6] = {3, 5, 2, 4, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(list[i].unitIx), expected[i]) << "place " << i;
    EXPECT_EQ(int8_t(list[0].sortKey), -10);
    EXPECT_EQ(int(list[4].sortKey), 1);
    EXPECT_EQ(int(list[5].sortKey), 60);
    EXPECT_EQ(gClassFirstRow[CLASS_FIGHTER], 0);
    EXPECT_EQ(gClassFirstRow[CLASS_TANK], 2);
    EXPECT_EQ(gClassFirstRow[CLASS_INFANTRY], 5);
    EXPECT_EQ(gClassFirstRow[CLASS_RECON], -1);

    for (int i = 0; i < 6; ++i)
        gUnits[US][i] = UnitRecord{};
    for (int n = 0; n < 5; ++n)
        gEquipment[n + 1] = keep[size_t(n)];
    gScenarioPlayers[US] = keepPlayer;
}

// Disbanding during play: a waiting unit goes quietly, but the side's last unit on the map
// goes as a destroyed one would, and with it the side has lost the scenario.
TEST(ForcesScreen, DisbandingTheSidesLastUnitOnTheMapLosesTheScenario)
{
    HeadlessPlayer player("ForcesScreenLastUnit");
    bool yes = true;
    AnswerPrompts(player, yes);
    int last = -1, spare = -1;
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(int(gCurrentPlayer), US);
        // The side is down to one unit on the map, with one more waiting to deploy.
        for (UnitRecord& u : gUnits[US]) {
            if (u.status != UNIT_STATUS_ON_MAP) continue;
            if (last < 0 && u.strength > 0 && GetText(TEXT_EQUIP, u.currentEquip)) {
                last = u.unitIx;
                continue;
            }
            RemoveUnit(&u, NO_ANIMATION, FROM_MESSAGE);
        }
        ASSERT_GE(last, 0);
        spare = NewUnitOf(CLASS_INFANTRY);
        ASSERT_GE(spare, 0);
        ASSERT_EQ(GetUnit(US, spare)->status, UNIT_STATUS_WAITING);
    });
    player.Click(FORCES_BAR_X, FORCES_BAR_Y).Wait(10);
    auto disband = [&](const int& ix) {
        player.ClickWhere([&ix](int& x, int& y) { return ClickUnitRow(ix, x, y); }).Wait(5);
        player.Do([&ix] { ASSERT_EQ(gSelectedUnitIx, ix); });
        player.ClickWhere([](int& x, int& y) {
            EntryPoint(FE_DISBAND, x, y);
            return true;
        });
        player.Wait(30);
    };
    disband(spare);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_FORCES);
        EXPECT_EQ(GetUnit(US, spare)->status, UNIT_STATUS_FREE);
        EXPECT_EQ(gScenarioResult, RESULT_NONE) << "a waiting unit's side plays on";
    });
    disband(last);
    player.Do([&] {
        EXPECT_EQ(GetUnit(US, last)->status, UNIT_STATUS_FREE);
        EXPECT_NE(gScenarioResult, RESULT_NONE) << "the side with nothing on the map lost";
        EXPECT_NE(int(gWinningSide), int(gPlayerTable[US].side));
        EXPECT_NE(gGameMode, MODE_FORCES) << "the roster gives way to the end of the scenario";
    });
    bool finished = false;
    player.Capture("1-scenario-lost").Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}
