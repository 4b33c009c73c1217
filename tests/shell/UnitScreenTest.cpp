// Covers Src/shell/Unitscrn.cpp.
// A player's look at units through the unit information screen: the real program on the
// main map of the default scenario, the screen opened by right clicks on units. It shows
// the unit's ratings as the rules compute them and the help over its grade and leader;
// resupply and reinforce act as the rules say and go back to the map; a rename twice
// (the second into the same text line) and an empty one that keeps the name; close by
// the button and by a right click; an enemy unit's screen and a reward unit's offer no
// action.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Unitscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"

namespace {

struct Hex {
    int x, y;
};

// Our side on turn first; the default scenario's tanks, and the other side's scout,
// brought over the river next to the second tank so that it is seen.
constexpr int US = 0, THEM = 1;
constexpr int TANK = 4, SECOND_TANK = 13, SCOUT = 7;
constexpr Hex TANK_HEX{11, 13}, SECOND_TANK_HEX{10, 15}, SCOUT_HEX{7, 14};

// The buttons' centres on the screen.
constexpr int BUTTON_Y = 508;
constexpr int AIR_TRANSPORT_X = 283, RESUPPLY_X = 367, REINFORCE_X = 325, RENAME_X = 409,
              CLOSE_X = 493;
// The grade and leader badges inside the unit box, and the soft-attack icon.
constexpr int GRADE_X = 346, GRADE_Y = 110, LEADER_X = 346, LEADER_Y = 135;
constexpr int SOFT_ICON_X = 474, SOFT_ICON_Y = 285;

UnitRecord* Unit(int player, int ix)
{
    return GetUnit(player, ix);
}

// A right click on the unit's hex, worked out when the step runs.
void RightClickHex(HeadlessPlayer& player, Hex h)
{
    player.Do([&player, h] {
        int sx = 0, sy = 0;
        EXPECT_TRUE(HexScreenPoint(h.x, h.y, sx, sy));
        player.platform().window.PushRightClick(sx, sy);
    });
    player.Wait(12);
}

bool Active(int entry)
{
    return (gUnitScreenButtons[entry].flags & HOTSPOT_ACTIVE) &&
           !(gUnitScreenButtons[entry].flags & HOTSPOT_INACTIVE);
}

// An interface text as a string, to build the expected help and lines from.
std::string GuiString(int line)
{
    return GuiText(line);
}

// Whether the screen shows `text` centred in the box (inclusive) in the colour: the
// text is printed as the screen prints its ratings onto a copy of the saved backdrop,
// and the box must match it pixel for pixel.
bool ScreenShowsInBox(const char* text, int colour, int l, int t, int r, int b)
{
    if (!gSavedScreenSurface || !gPrimarySurface) return false;
    Surface expected;
    expected.Allocate(gSavedScreenSurface->width, gSavedScreenSurface->height);
    expected.pixels = gSavedScreenSurface->pixels;
    const SurfaceView view{0, 0, expected.width - 1, expected.height - 1, &expected};
    SetTextColour(colour);
    PrintInBoxCentered(l, t, r + 1, b + 1, &view, "%s", text);
    SetTextColour(0);
    int inked = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            if (expected.row(y)[x] != gPrimarySurface->row(y)[x]) return false;
            inked += expected.row(y)[x] != gSavedScreenSurface->row(y)[x];
        }
    return inked > 0;
}

// The entry's help text as it floats over the panel now.
std::string FloatingHelp()
{
    return gFloatingTexts[0].active ? gFloatingTexts[0].text : "";
}

} // namespace

// The walk's player, started on a hot-seat scenario, with the text entries of its
// renames, and what one stretch of the walk finds for a later one to check. The steps
// only queue the script: it is played, and its checks run, when the test runs the player
// at the end.
class UnitScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const std::string shots = player.artefacts();
        // The text entries of the renames: each clears the line, types its name (none for
        // the empty rename), keeps a picture and ends with Enter.
        player.OnPresent([this, shots] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode != MODE_TEXT_ENTRY || !w.queue.empty() || entry >= names.size()) return;
            if (entryStage == 0) {
                for (int i = 0; i < 24; ++i)
                    w.PushKey(KEY_BACKSPACE);
                w.PushText(names[entry].c_str());
                entryStage = 1;
            } else if (entryStage == 1) {
                entryStage = 2; // one frame to show what was typed
            } else {
                WriteSurfacePng(gPrimarySurface,
                                shots + "4-rename-" + std::to_string(entry) + ".png");
                w.PushKey(KEY_RETURN);
                entryStage = 0;
                ++entry;
            }
        });
        player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    }

    // Our tank is worn down and short of rounds and has a leader with both a class power
    // and a drawn one; the second tank is worn down too, and the other side's scout
    // stands in sight of it.
    void WearDownTheTanksAndBringTheScout()
    {
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            ASSERT_EQ(int(gCurrentPlayer), US);
            UnitRecord* tank = Unit(US, TANK);
            UnitRecord* second = Unit(US, SECOND_TANK);
            UnitRecord* scout = Unit(THEM, SCOUT);
            ASSERT_TRUE(tank && second && scout);
            ASSERT_EQ(int(tank->x), TANK_HEX.x);
            ASSERT_EQ(int(tank->y), TANK_HEX.y);
            ASSERT_EQ(int(second->x), SECOND_TANK_HEX.x);
            ASSERT_EQ(int(second->y), SECOND_TANK_HEX.y);
            tank->ammo = 2;
            tank->strength = 6;
            second->strength = 5;
            PromoteLeader(tank, LEADER_POWER_FIRST, 0);
            const LeaderRecord* leader = GetUnitLeader(tank);
            ASSERT_NE(leader, nullptr);
            ASSERT_NE(leader->classPower, 0) << "a tank's leader has the tank class power";
            classPower = leader->classPower;
            drawnPower = leader->power;
            ASSERT_NE(classPower, drawnPower);
            // A leader given at the start of the turn: the tank has its whole move, which
            // the class power may have lengthened.
            ResetMovePoints(tank);

            ASSERT_EQ(gUnitMap[SCOUT_HEX.y][SCOUT_HEX.x].groundPlayer, 255);
            scout->x = SCOUT_HEX.x;
            scout->y = SCOUT_HEX.y;
            int px = 0, py = 0;
            HexToPixel(SCOUT_HEX.x, SCOUT_HEX.y, px, py);
            gMapObjects[scout->mapObject].x = int16_t(px);
            gMapObjects[scout->mapObject].y = int16_t(py);
            RebuildUnitMap();
            SetUnitSightLevel(*scout, 4);
            DrawMapObjects(0, 1);
            RequestScreenUpdate();
        });
        player.Wait(5);
    }

    // A right click on the tank opens its screen: every rating as the rules give it,
    // resupply and reinforce offered, and the pointer then rests off the panel.
    void ReadTheTanksRatings()
    {
        RightClickHex(player, TANK_HEX);
        player.Move(790, 300).Wait(10).Capture("1-tank");
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_UNIT_INFO) << "a right click on an own unit opens its screen";
            const UnitRecord* tank = Unit(US, TANK);
            EXPECT_EQ(gUnitScreenUnit, tank);
            EXPECT_TRUE(Active(US_RESUPPLY));
            EXPECT_TRUE(Active(US_REINFORCE));
            EXPECT_TRUE(Active(US_RENAME));
            EXPECT_TRUE(Active(US_CLOSE));
            // No aircraft can be sent; the unit may be inspected.
            EXPECT_FALSE(Active(US_AIR_TRANSPORT));
            EXPECT_TRUE(Active(US_INSPECT));

            const EquipRecord* e = GetEquip(tank->currentEquip);
            ASSERT_NE(e, nullptr);
            auto num = [](int v) { return std::to_string(v); };
            auto attack = [](int v, bool defensive) {
                return defensive ? std::string("[").append(std::to_string(v)).append("]")
                                 : std::to_string(v);
            };
            const struct {
                std::string text;
                int l, t, r, b;
            } ratings[] = {
                {num(tank->ammo / 2) + "/" + num(GetMaxAmmo(tank)), 397, 251, 440, 263},
                {num(e->spotting), 453, 251, 496, 263},
                {num(GetUnitProfile(tank)), 285, 310, 328, 322},
                {num(e->move), 341, 310, 384, 322},
                {num(e->range), 397, 310, 440, 322},
                {attack(GetSoftAttack(tank), e->flags & EQUIP_DEF_SOFT_ATTACK), 453, 310, 496, 324},
                {attack(GetCloseCombat(tank), e->flags & EQUIP_NO_CLOSE_ATTACK), 285, 370, 328,
                 384},
                {attack(GetHelicopterAttack(tank), e->flags & EQUIP_DEF_HELI_ATTACK), 341, 370, 384,
                 384},
                {attack(GetHardAttack(tank), e->flags & EQUIP_DEF_HARD_ATTACK), 397, 370, 440, 384},
                {attack(GetAirAttack(tank), e->flags & EQUIP_DEF_AIR_ATTACK), 453, 370, 496, 384},
                {num(GetCloseCombat(tank)), 285, 425, 328, 437},
                {num(e->groundDefense), 341, 425, 384, 437},
                {num(GetAirDefense(tank)), 397, 425, 440, 437},
                {num(e->indirectDefense), 453, 425, 496, 437},
            };
            for (const auto& r : ratings)
                EXPECT_TRUE(ScreenShowsInBox(r.text.c_str(), 9, r.l, r.t, r.r, r.b))
                    << "\"" << r.text << "\" is not shown at " << r.l << "," << r.t;
        });
    }

    // The help over the grade badge gives the experience; over the leader badge both of
    // the leader's powers, the class power first; over an icon its rating's name.
    void ReadTheHelpOverTheBadgesAndAnIcon()
    {
        player.Move(GRADE_X, GRADE_Y).Wait(10).Capture("2-grade-help");
        player.Do([] {
            const UnitRecord* tank = Unit(US, TANK);
            const std::string format = GuiString(580 + GetUnitGrade(tank));
            char expected[128];
            FormatTextLine(expected, sizeof expected, format.c_str(), "d", "%d",
                           int(tank->experience));
            EXPECT_EQ(FloatingHelp(), expected);
        });
        player.Move(LEADER_X, LEADER_Y).Wait(10).Capture("2-leader-help");
        player.Do([this] {
            EXPECT_EQ(FloatingHelp(),
                      GuiString(269 + classPower) + "/" + GuiString(269 + drawnPower));
        });
        player.Move(SOFT_ICON_X, SOFT_ICON_Y).Wait(10).Capture("2-soft-attack-help");
        player.Do([] { EXPECT_EQ(FloatingHelp(), GuiString(88)); });
    }

    // A first name takes a text line of its own, a second goes into the same line, and
    // an empty text keeps the name.
    void RenameTwiceAndThenWithNothing()
    {
        player.Click(RENAME_X, BUTTON_Y).Wait(10);
        player.Do([this] {
            const UnitRecord* tank = Unit(US, TANK);
            EXPECT_EQ(gGameMode, MODE_UNIT_INFO) << "the screen comes back after the entry";
            EXPECT_STREQ(GetUnitName(tank), "Iron Wolves");
            EXPECT_TRUE(tank->flags & UNIT_FLAG_USER_NAME);
            tankLine = tank->nameIndex;
            EXPECT_STREQ(GetText(TEXT_UNIT_NAMES, tankLine), "Iron Wolves");
            EXPECT_TRUE(Active(US_RESUPPLY)) << "the buttons stay after a rename";
            EXPECT_EQ(gRenamePending, 0);
        });
        player.Click(RENAME_X, BUTTON_Y).Wait(10);
        player.Do([this] {
            const UnitRecord* tank = Unit(US, TANK);
            EXPECT_STREQ(GetUnitName(tank), "Grey Lancers");
            EXPECT_EQ(int(tank->nameIndex), int(tankLine))
                << "a second rename reuses the unit's line";
        });
        player.Click(RENAME_X, BUTTON_Y).Wait(10).Move(790, 300).Wait(10).Capture("4-renamed");
        player.Do([this] {
            const UnitRecord* tank = Unit(US, TANK);
            EXPECT_STREQ(GetUnitName(tank), "Grey Lancers") << "an empty rename keeps the name";
            EXPECT_EQ(int(tank->nameIndex), int(tankLine));
            EXPECT_EQ(entry, names.size());
        });
    }

    // Resupply fills the rounds and takes the unit's turn; the map comes back.
    void ResupplyTheTank()
    {
        player.Do([this] { maxAmmo = GetMaxAmmo(Unit(US, TANK)); });
        player.Click(RESUPPLY_X, BUTTON_Y).Wait(10).Capture("5-after-resupply");
        player.Do([this] {
            const UnitRecord* tank = Unit(US, TANK);
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(int(tank->ammo), 2 * maxAmmo);
            EXPECT_EQ(int(tank->strength), 6);
            EXPECT_TRUE(tank->flags & UNIT_FLAG_DONE);
        });
    }

    // The tank's screen again: it has acted, so neither action is offered; the close
    // button leaves it.
    void SeeTheTankHasActedAndClose()
    {
        RightClickHex(player, TANK_HEX);
        player.Do([] {
            EXPECT_EQ(gGameMode, MODE_UNIT_INFO);
            EXPECT_FALSE(Active(US_RESUPPLY));
            EXPECT_FALSE(Active(US_REINFORCE));
            EXPECT_TRUE(Active(US_RENAME));
        });
        player.Move(790, 300).Wait(10).Capture("6-tank-after-acting");
        player.Click(CLOSE_X, BUTTON_Y).Wait(10);
        player.Do(
            [] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "the close button leaves the screen"; });
    }

    // Reinforce brings the second tank back to its full strength (replacements cost
    // nothing in this game) and refills it; the map comes back.
    void ReinforceTheSecondTank()
    {
        RightClickHex(player, SECOND_TANK_HEX);
        player.Move(790, 300).Wait(10).Capture("7-second-tank");
        player.Do([this] {
            EXPECT_EQ(gGameMode, MODE_UNIT_INFO);
            EXPECT_TRUE(Active(US_REINFORCE));
            fullStrength = GetMaxStrength(Unit(US, SECOND_TANK));
        });
        player.Click(REINFORCE_X, BUTTON_Y).Wait(10).Capture("7-after-reinforce");
        player.Do([this] {
            const UnitRecord* second = Unit(US, SECOND_TANK);
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(int(second->strength), fullStrength);
            EXPECT_EQ(int(second->replacements), 1);
            EXPECT_EQ(int(second->ammo), 2 * GetMaxAmmo(second));
            EXPECT_TRUE(second->flags & UNIT_FLAG_DONE);
        });
    }

    // The enemy scout's screen: no action at all, and a right click closes it.
    void LookAtTheEnemyScout()
    {
        RightClickHex(player, SCOUT_HEX);
        player.Move(790, 300).Wait(10).Capture("8-enemy");
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_UNIT_INFO);
            EXPECT_EQ(gUnitScreenUnit, Unit(THEM, SCOUT));
            for (int b : {US_AIR_TRANSPORT, US_RESUPPLY, US_REINFORCE, US_RENAME, US_INSPECT})
                EXPECT_FALSE(Active(b)) << "button " << b;
            EXPECT_TRUE(Active(US_CLOSE));
        });
        player.Do([this] { player.platform().window.PushRightClick(600, 150); });
        player.Wait(10).Capture("9-closed");
        player.Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "a right click closes the screen"; });
    }

    // A unit given as a campaign's reward: the reward line and no unit name, no action,
    // and closing goes on to the campaign's next step (here, back to the map).
    void ShowARewardUnit()
    {
        player.Do([] {
            gRewardUnitShown = 1;
            OpenUnitScreen(Unit(US, 0));
        });
        player.Move(790, 300).Wait(10).Capture("10-reward");
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_UNIT_INFO);
            for (int b : {US_AIR_TRANSPORT, US_RESUPPLY, US_REINFORCE, US_RENAME, US_INSPECT})
                EXPECT_FALSE(Active(b)) << "button " << b;
            // The name's line of the block stays bare.
            const HotspotRect& r = gUnitScreenButtons[US_NAME_BLOCK].rect;
            int drawn = 0;
            for (int y = r.top; y < r.top + 12; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    drawn += gPrimarySurface->row(y)[x] != gSavedScreenSurface->row(y)[x];
            EXPECT_EQ(drawn, 0);
        });
        player.Click(CLOSE_X, BUTTON_Y).Wait(10);
        player.Do([] {
            EXPECT_EQ(gRewardUnitShown, 0);
            EXPECT_NE(gGameMode, MODE_UNIT_INFO) << "the reward's screen leads on";
        });
        // Play begins with the between-turns screen; a click goes on to the map.
        player.ClickWhere([](int& sx, int& sy) {
            sx = 400;
            sy = 300;
            return gGameMode == MODE_WINNER;
        });
        player.Wait(5);
    }

    // Alt+S resupplies the selected unit, whichever unit the screen showed last.
    void ResupplyTheSelectedUnitByTheKey()
    {
        constexpr int THIRD = 1;
        player.Do([] {
            UnitRecord* u = Unit(US, THIRD);
            ASSERT_NE(u, nullptr);
            u->ammo = 0;
            Unit(US, 0)->ammo = 0;
            ASSERT_TRUE(SetUnitActive(US, THIRD, SCROLL_TO_UNIT, MADE_HERE));
            ASSERT_TRUE(UnitCanResupply(u));
            ASSERT_NE(gUnitScreenUnit, u);
        });
        player.Key('s', KEYMOD_ALT).Wait(10);
        player.Do([] {
            const UnitRecord* u = Unit(US, THIRD);
            EXPECT_EQ(int(u->ammo), 2 * GetMaxAmmo(u));
            EXPECT_EQ(int(Unit(US, 0)->ammo), 0) << "the unit the screen showed last is left alone";
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        });
    }

    HeadlessPlayer player{"UnitScreen"};
    std::vector<std::string> names = {"Iron Wolves", "Grey Lancers", ""};
    size_t entry = 0;
    int entryStage = 0;
    int16_t tankLine = -1;
    uint16_t classPower = 0, drawnPower = 0;
    int maxAmmo = 0;
    int fullStrength = 0;
};

TEST_F(UnitScreen, APlayerReadsActsOnRenamesAndClosesTheUnitInformationScreen)
{
    WearDownTheTanksAndBringTheScout();
    ReadTheTanksRatings();
    ReadTheHelpOverTheBadgesAndAnIcon();
    RenameTwiceAndThenWithNothing();
    ResupplyTheTank();
    SeeTheTankHasActedAndClose();
    ReinforceTheSecondTank();
    LookAtTheEnemyScout();
    ShowARewardUnit();
    ResupplyTheSelectedUnitByTheKey();
    player.Close();
    EXPECT_EQ(player.Run(), 0);
    EXPECT_FALSE(player.scriptRanOut());
}

// A greyed resupply, reinforcement or air transport says, over its button, why it cannot
// be had now: the first reason the rules find, for each state of the tank. The player has
// air points to spare, so the air transport is refused for the tank itself: it flies only
// from an airfield of its side, and not once it has moved.
TEST_F(UnitScreen, AGreyedSupplyButtonSaysWhy)
{
    struct Case {
        const char* why;
        std::function<void(UnitRecord&)> set;
        const char* resupply; // the reason words after "... not possible: "
        const char* reinforce;
        const char* airTransport;
    };
    const std::vector<Case> cases = {
        {"its action is over", [](UnitRecord& u) { u.flags |= UNIT_FLAG_DONE; },
         "its action is over for this turn", "its action is over for this turn",
         "it boards on an airfield of its side"},
        {"it has moved", [](UnitRecord& u) { u.flags |= UNIT_FLAG_MOVED; },
         "it moved, with no supply unit near", "it moved, with no supply unit near",
         "it has moved or fought this turn"},
        {"full of rounds and men",
         [](UnitRecord& u) {
             u.ammo = uint8_t(2 * GetMaxAmmo(&u) > 255 ? 255 : 2 * GetMaxAmmo(&u));
             u.strength = uint8_t(GetMaxStrength(&u));
         },
         "its ammunition is full", "it is at full strength",
         "it boards on an airfield of its side"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        player.Do([&c] {
            UnitRecord* tank = Unit(US, TANK);
            ASSERT_NE(tank, nullptr);
            c.set(*tank);
            gScenarioPlayers[US].airPoints = 900;
        });
        RightClickHex(player, TANK_HEX);
        for (const auto& [x, action, reason] :
             {std::tuple{RESUPPLY_X, "Resupply", c.resupply},
              std::tuple{REINFORCE_X, "Reinforce", c.reinforce},
              std::tuple{AIR_TRANSPORT_X, "Air transport", c.airTransport}}) {
            player.Move(x, BUTTON_Y).Wait(10).Capture(std::to_string(n) + "-" + action);
            player.Do([&c, action = std::string(action), reason = std::string(reason)] {
                SCOPED_TRACE(c.why);
                ASSERT_EQ(gGameMode, MODE_UNIT_INFO);
                EXPECT_EQ(FloatingHelp(), action + " not possible: " + reason);
            });
        }
        player.Click(CLOSE_X, BUTTON_Y).Wait(10).Do([] {
            // The next state starts from the tank as the scenario has it.
            UnitRecord* tank = Unit(US, TANK);
            tank->flags &= ~uint32_t(UNIT_FLAG_DONE | UNIT_FLAG_MOVED);
        });
    }
    player.Close();
    EXPECT_EQ(player.Run(), 0);
}
