// Covers Src/shell/Mainscrn.cpp.
// The main map screen as a player meets it: the first scenario opens on the main map with
// both sides at this machine, the panels open and close, the audio sliders keep
// their levels, the revealed map takes only its three buttons, the status line names
// the hex, and a resting screen sends only its dirty rectangles.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/Mapview.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "shell/Init.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "shell/Deploy.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"
#include "shell/Settings.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/LabelChecks.h"
#include "support/StatusLine.h"
#include "support/TestName.h"

namespace {

// The middle of each button of the right column.
constexpr int COLUMN_X = 774;
int ButtonY(int top)
{
    return top + 12;
}
// Main bar tops: next unit 77, options 365, full map 401, end of turn 437.
// Options panel: audio 203, hide units 257, close 527. Audio panel: back 527.
// Full-map panel: strategic view 420, close 450.

HeadlessPlayer& StartScenario(HeadlessPlayer& player)
{
    return player.Wait(2)
        .Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); })
        .Do([] { StartHotSeatScenario(); })
        .Wait(4)
        .Move(400, 300)
        .Wait(8);
}

bool Active(const HotspotRecord* table, int i)
{
    return table[i].flags & HOTSPOT_ACTIVE;
}

// A hover is served at most every 100 ms, so each move waits 8 frames.

// Screen point of a hex's centre in the normal view.
void HexOnScreen(int column, int row, int& sx, int& sy)
{
    int px, py;
    HexToPixel(column, row, px, py);
    sx = px - gScrollX + gViewLeft;
    sy = py - gScrollY + gViewTop;
}

} // namespace

TEST(MainScreen, DunmereOpensOnTheMainMapAndEachPanelOpensAndCloses)
{
    HeadlessPlayer player(TestName());
    StartScenario(player)
        .Do([] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_STREQ(gScenarioMapName, "dunmere.map");
            EXPECT_EQ(gCurrentPlayer, 0);
            EXPECT_EQ(gTurnNumber, 1);
            // Hot-seat: both sides are played at this machine.
            EXPECT_EQ(gPlayerTable[0].computer, 0);
            EXPECT_EQ(gPlayerTable[1].computer, 0);
            EXPECT_EQ(gHotspotTable, gMainBarButtons);
            EXPECT_TRUE(Active(gMainBarButtons, 11)) << "end of turn on the player's turn";
            EXPECT_TRUE(Active(gMainBarButtons, 15)) << "the map";
            EXPECT_FALSE(Active(gMainBarButtons, 8)) << "chat outside a network game";
        })
        .Capture("main-map")
        // Hovering a button: its highlight and its help beside it.
        .Move(COLUMN_X, ButtonY(77))
        .Wait(8)
        .Do([] {
            EXPECT_EQ(gLastActiveButton, 1);
            EXPECT_TRUE(gFloatingTexts[0].active);
            EXPECT_STREQ(gFloatingTexts[0].text, GetText(TEXT_GUI, 39));
            // On a plate of its own, beside the button and clear of it.
            EXPECT_TRUE(LabelOnPlate()) << "the help text shows the map between its letters";
            EXPECT_LT(gFloatingTexts[0].x + gFloatingTexts[0].width, gMainBarButtons[1].rect.left);
        })
        .Capture("hover-help")
        // Off the button onto the top bar, where no button is: the help goes and the
        // status line's remembered hex is given up.
        .Do([] { gStatusLineHexX = 7; })
        .Move(400, 10)
        .Wait(8)
        .Do([] {
            EXPECT_EQ(gLastActiveButton, -1);
            EXPECT_FALSE(gFloatingTexts[0].active);
            EXPECT_EQ(gStatusLineHexX, 1);
        })
        .Click(COLUMN_X, ButtonY(365))
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gPanelFlags, PANEL_OPTIONS);
            EXPECT_EQ(gHotspotTable, gOptionsPanelButtons);
        })
        .Move(400, 300)
        .Wait(8)
        .Capture("options-panel")
        // The panel's help texts stand on their plates too, clear of the buttons.
        .Move(COLUMN_X, ButtonY(gOptionsPanelButtons[5].rect.top))
        .Wait(8)
        .Do([] {
            EXPECT_EQ(gLastActiveButton, 5);
            EXPECT_TRUE(LabelOnPlate());
            EXPECT_LT(gFloatingTexts[0].x + gFloatingTexts[0].width,
                      gOptionsPanelButtons[5].rect.left);
        })
        .Capture("options-panel-help")
        .Move(400, 300)
        .Wait(8)
        .Click(COLUMN_X, ButtonY(527))
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gPanelFlags, 0);
            EXPECT_EQ(gHotspotTable, gMainBarButtons);
        })
        .Click(COLUMN_X, ButtonY(365))
        .Wait(2)
        .Click(COLUMN_X, ButtonY(203))
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gPanelFlags, PANEL_AUDIO);
            EXPECT_EQ(gHotspotTable, gAudioPanelButtons);
        })
        .Move(400, 300)
        .Wait(8)
        .Capture("audio-panel")
        // Music and sound switched off: their buttons raised and struck through.
        .Click(COLUMN_X, ButtonY(41))
        .Wait(3)
        .Click(COLUMN_X, ButtonY(293))
        .Wait(3)
        .Move(400, 300)
        .Wait(8)
        .Capture("audio-panel-off")
        .Do([] {
            EXPECT_EQ(gSettings.musicOn, 0);
            EXPECT_EQ(gSettings.soundOn, 0);
            EXPECT_FALSE(gAudioPanelButtons[0].flags & HOTSPOT_SELECTED);
        })
        .Click(COLUMN_X, ButtonY(41))
        .Wait(3)
        .Click(COLUMN_X, ButtonY(293))
        .Wait(3)
        .Do([] { EXPECT_EQ(gSettings.musicOn, 1); })
        .Click(COLUMN_X, ButtonY(527))
        .Wait(3)
        .Do([] { EXPECT_EQ(gPanelFlags, PANEL_OPTIONS); })
        .Click(COLUMN_X, ButtonY(527))
        .Wait(2)
        .Click(COLUMN_X, ButtonY(401))
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gPanelFlags, PANEL_FULL_MAP);
            EXPECT_EQ(gHotspotTable, gFullMapButtons);
        })
        .Move(400, 300)
        .Wait(8)
        .Capture("full-map-panel")
        .Click(COLUMN_X, ButtonY(420))
        .Wait(3)
        .Do([] { EXPECT_EQ(gStrategicView, 1); })
        .Move(400, 300)
        .Wait(8)
        .Capture("strategic-view")
        .Click(COLUMN_X, ButtonY(420))
        .Wait(2)
        .Click(COLUMN_X, ButtonY(450))
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gStrategicView, 0);
            EXPECT_EQ(gPanelFlags, 0);
            EXPECT_EQ(gHotspotTable, gMainBarButtons);
        });
    EXPECT_EQ(player.Run(), 0);
    EXPECT_EQ(player.captures().size(), 8u);
}

TEST(MainScreen, AudioSlidersKeepTheirLevelsAndTheMapRestsUnderThePanel)
{
    HeadlessPlayer player(TestName());
    int16_t scrollX = 0, scrollY = 0;
    NullWindowSystem* window = &player.platform().window;
    auto leftDown = [window](bool down) {
        WindowMessage m;
        m.type = down ? WM_LEFT_DOWN : WM_LEFT_UP;
        window->Push(m);
    };
    StartScenario(player)
        .Click(COLUMN_X, ButtonY(365))
        .Wait(2)
        .Click(COLUMN_X, ButtonY(203))
        .Wait(3)
        .Do([] { ASSERT_EQ(gHotspotTable, gAudioPanelButtons); })
        // A click low on the music track: the knob stops at the bottom, level 0.
        .Click(780, 250)
        .Wait(2)
        .Do([] {
            EXPECT_EQ(gAudioPanelButtons[1].rect.top, 244);
            EXPECT_EQ(gAudioPanelButtons[1].rect.bottom, 260);
            EXPECT_EQ(gVolumeLevelMusic, 0);
            EXPECT_EQ(gSettings.musicVolume, 0);
        })
        // At the top of the track: the top, level 15, which is 90 percent.
        .Click(780, 85)
        .Wait(2)
        .Do([] {
            EXPECT_EQ(gAudioPanelButtons[1].rect.top, 77);
            EXPECT_EQ(gVolumeLevelMusic, 15);
            EXPECT_EQ(gSettings.musicVolume, 90);
        })
        // The sound knob dragged up past the top of its track stops there.
        .Move(765, 420)
        .Wait(8)
        .Do([=] { leftDown(true); })
        .Wait(2)
        .Move(765, 360)
        .Wait(8)
        .Move(765, 340)
        .Wait(8)
        .Move(765, 333)
        .Wait(8)
        .Move(765, 330)
        .Wait(8)
        .Do([=] {
            EXPECT_EQ(gAudioPanelButtons[4].rect.top, 329);
            EXPECT_EQ(gVolumeLevelSound, 15);
            EXPECT_EQ(gSettings.soundVolume, 90);
            leftDown(false);
        })
        .Wait(2)
        // A settings volume of 100 is past the sliders' reach: the top, read as 15.
        .Do([] {
            gSettings.musicVolume = 100;
            PlaceAudioSliderKnobs();
            EXPECT_EQ(gAudioPanelButtons[1].rect.top, 77);
            EXPECT_EQ(gVolumeLevelMusic, 15);
        })
        // Under the audio panel the map takes no clicks and no edge scrolling.
        .Do([&] {
            EXPECT_EQ(scanbuttons(SCAN_LEFT_UP, 300, 300), 0);
            EXPECT_EQ(scanbuttons(SCAN_RIGHT_DOWN, 300, 300), 0);
            gScrollX = 200;
            gScrollY = 100;
            gRedrawAll = 1;
            scrollX = gScrollX;
            scrollY = gScrollY;
        })
        .Move(0, 300)
        .Wait(8)
        .Move(400, 0)
        .Wait(8)
        .Do([&] {
            EXPECT_EQ(gScrollX, scrollX);
            EXPECT_EQ(gScrollY, scrollY);
        })
        // The end of turn (its key) closes the panel and passes the turn to the other side.
        .Move(400, 300)
        .Wait(8)
        .Key('e', KEYMOD_SHIFT)
        .Wait(4)
        .Do([] {
            EXPECT_EQ(gGameMode, MODE_WINNER);
            EXPECT_EQ(gCurrentPlayer, 1);
        })
        // A click on the between-turns screen goes on to the map.
        .Click(400, 300)
        .Wait(4)
        .Do([] {
            EXPECT_EQ(gPanelFlags, 0);
            EXPECT_EQ(gHotspotTable, gMainBarButtons);
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(gCurrentPlayer, 1);
        });
    EXPECT_EQ(player.Run(), 0);
}

TEST(MainScreen, TheRevealedMapTakesOnlyTheLayerTheStrategicViewAndTheExit)
{
    HeadlessPlayer player(TestName());
    StartScenario(player)
        .Do([] {
            SetGameMode(MODE_REVEALED_MAP, 1);
            ASSERT_EQ(gHotspotTable, gMainBarButtons);
            for (int i = 0; i <= 12; ++i)
                EXPECT_EQ(Active(gMainBarButtons, i), i == 6 || i == 7 || i == 11)
                    << "button " << i;
            EXPECT_EQ(gMainBarButtons[11].buttonShape, 98) << "the exit picture";
            EXPECT_EQ(gMainBarButtons[11].textId, 440);
        })
        .Click(COLUMN_X, ButtonY(365)) // options: nothing happens
        .Wait(2)
        .Do([] { EXPECT_EQ(gPanelFlags, 0); })
        .Click(COLUMN_X, ButtonY(257)) // air / ground layer
        .Wait(2)
        .Do([] { EXPECT_EQ(gAirLayer, 1); })
        .Click(COLUMN_X, ButtonY(437)) // exit the finished scenario
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            // The next scenario shows the end of turn again.
            gAirLayer = 0;
        });
    EXPECT_EQ(player.Run(), 0);
}

TEST(MainScreen, TheStatusLineNamesTheHexAndItsTerrainWhileUnitsAreHidden)
{
    HeadlessPlayer player(TestName());
    StartScenario(player)
        .Do([] {
            // Hallowmere, a town at column 9, row 4; a damaged name number counts as none.
            EXPECT_STREQ(StatusLineHexName(9, 4), "Hallowmere");
            EXPECT_STREQ(StatusLineHexName(5, 5), "Clear");
            const uint16_t kept = gHexMap[4][9].nameNumber;
            gHexMap[4][9].nameNumber = 1001;
            EXPECT_STREQ(StatusLineHexName(9, 4), "City");
            gHexMap[4][9].nameNumber = kept;
        })
        .Click(COLUMN_X, ButtonY(365))
        .Wait(2)
        .Click(COLUMN_X, ButtonY(257)) // hide the units
        .Wait(3)
        .Do([] {
            EXPECT_EQ(gHideUnits, 1);
            EXPECT_TRUE(gOptionsPanelButtons[3].flags & HOTSPOT_SELECTED);
            EXPECT_STREQ(StatusLineHexName(9, 4), "City");
        })
        .Click(COLUMN_X, ButtonY(257)) // and show them again
        .Wait(2)
        .Click(COLUMN_X, ButtonY(527))
        .Wait(3)
        .Do([&] {
            EXPECT_EQ(gHideUnits, 0);
            EXPECT_STREQ(StatusLineHexName(9, 4), "Hallowmere");
            // The pointer over the first infantry at the ford.
            CenterViewOnHex(14, 13);
            InvalidateScreen(0);
        })
        .Wait(2)
        .Do([&] {
            int sx, sy;
            HexOnScreen(14, 13, sx, sy);
            player.platform().window.PushMouseMove(sx, sy);
        })
        .Wait(4)
        .Do([] {
            EXPECT_EQ(gStatusLineHexX, 14);
            EXPECT_EQ(gStatusLineHexY, 13);
            EXPECT_EQ(gStatusLineDirty, 1) << "a unit stands there";
        })
        .Capture("status-line-over-unit");
    EXPECT_EQ(player.Run(), 0);
}

// W and L switch a rule of play; each switch says on the status line which rule it
// was and what it is now, and the next hex the pointer reaches takes the line back.
TEST(MainScreen, TheRuleKeysSayWhatTheySwitchedAndToWhat)
{
    HeadlessPlayer player(TestName());
    uint8_t weather = 0, ammo = 0;
    StartScenario(player).Do([&] {
        weather = gWeatherEffects;
        ammo = gLimitedAmmo;
    });
    struct KeyCase {
        int32_t key;
        const char* shot;
    };
    for (KeyCase k : {KeyCase{'w', "1-weather-off"}, KeyCase{'w', "2-weather-on"},
                      KeyCase{'l', "3-ammo-off"}, KeyCase{'l', "4-ammo-on"}}) {
        player.Key(k.key).Wait(3).Capture(k.shot).Do([&, k] {
            if (k.key == 'w') {
                weather = weather ? 0 : 1;
                EXPECT_EQ(gWeatherEffects, weather);
                EXPECT_TRUE(StatusMiddleShows(
                    GuiText(weather ? TEXT_WEATHER_EFFECTS_ON : TEXT_WEATHER_EFFECTS_OFF)));
            } else {
                ammo = ammo ? 0 : 1;
                EXPECT_EQ(gLimitedAmmo, ammo);
                EXPECT_TRUE(StatusMiddleShows(
                    GuiText(ammo ? TEXT_LIMITED_AMMO_ON : TEXT_LIMITED_AMMO_OFF)));
            }
        });
    }
    player.Move(300, 250).Wait(4).Do([] {
        EXPECT_FALSE(StatusMiddleShows(GuiText(TEXT_LIMITED_AMMO_ON))) << "the hex name is back";
    });
    EXPECT_EQ(player.Run(), 0);
}

// T, A and the keypad's + and - switch how the map is shown; each says what it shows
// now, and a scroll step at its end says so rather than nothing.
TEST(MainScreen, TheViewKeysSayWhatTheyShowNow)
{
    HeadlessPlayer player(TestName());
    uint8_t labels = 0, layer = 0, step = 0;
    StartScenario(player).Do([&] {
        labels = gUnitLabelStyle;
        layer = gAirLayer;
        step = gScrollStep;
        ASSERT_EQ(labels, 0);
        ASSERT_EQ(layer, 0);
        gScrollStep = 16;
    });
    struct KeyCase {
        int32_t key;
        const char* shot;
        const char* said;
    } const cases[] = {
        {'t', "1-labels-in-bar", "Unit labels now stand in the bottom bar"},
        {'t', "2-labels-float", "Unit labels now float beside the units"},
        {'a', "3-air-layer", "The air layer is now shown"},
        {'a', "4-ground-layer", "The ground layer is now shown"},
        {KEY_KP_MINUS, "5-step-8", "The arrow keys now scroll 8 pixels a step"},
        {KEY_KP_MINUS, "6-step-least", "The arrow keys scroll 8 pixels a step, the least already"},
        {KEY_KP_PLUS, "7-step-16", "The arrow keys now scroll 16 pixels a step"},
    };
    for (const KeyCase& k : cases)
        player.Key(k.key).Wait(3).Capture(k.shot).Do([&k] {
            SCOPED_TRACE(k.shot);
            EXPECT_TRUE(StatusMiddleShows(k.said));
        });
    player.Do([] { gScrollStep = 80; }).Key(KEY_KP_PLUS).Wait(3).Capture("8-step-most").Do([] {
        EXPECT_EQ(gScrollStep, 80);
        EXPECT_TRUE(StatusMiddleShows("The arrow keys scroll 80 pixels a step, the most already"));
    });
    player.Do([&] {
        EXPECT_EQ(gUnitLabelStyle, labels);
        EXPECT_EQ(gAirLayer, layer);
        gScrollStep = step;
    });
    EXPECT_EQ(player.Run(), 0);
}

// In a network game the save, load and quick-save keys and the rule keys W and L do
// nothing: each says why, and nothing changes.
TEST(MainScreen, InANetworkGameTheSaveLoadAndRuleKeysSayWhy)
{
    HeadlessPlayer player(TestName());
    uint8_t weather = 0, ammo = 0;
    StartScenario(player).Do([&] {
        weather = gWeatherEffects;
        ammo = gLimitedAmmo;
        gNetworkGame = 1;
        gMyPlayerSlot = uint8_t(gCurrentPlayer);
        ASSERT_TRUE(IsLocalPlayersTurn());
    });
    struct KeyCase {
        int32_t key;
        uint16_t mods;
        const char* shot;
        const char* said;
    } const cases[] = {
        {'s', KEYMOD_CTRL, "1-save", "A network game cannot be saved"},
        {'l', KEYMOD_CTRL, "2-load", "A network game cannot load a saved game"},
        {'a', KEYMOD_CTRL, "3-quick-save", "A network game cannot be saved"},
        {'w', 0, "4-weather",
         "In a network game the rules stay as the game began, the same for all"},
        {'l', 0, "5-ammo", "In a network game the rules stay as the game began, the same for all"},
    };
    for (const KeyCase& k : cases)
        player.Key(k.key, k.mods).Wait(3).Capture(k.shot).Do([&, k] {
            SCOPED_TRACE(k.shot);
            EXPECT_TRUE(StatusMiddleShows(k.said));
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(gWeatherEffects, weather);
            EXPECT_EQ(gLimitedAmmo, ammo);
        });
    player.Do([] {
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
    });
    EXPECT_EQ(player.Run(), 0);
}

// The keys that act on the selected unit or on a waiting list say what they did, or why
// they cannot act, on the status line: sound and music, the hold of a unit, and the
// deployment, chat and unit-action keys when there is nothing for them to do.
TEST(MainScreen, TheKeysSayWhatTheyDidOrWhyTheyCannotAct)
{
    constexpr int US = 0, TANK = 4, TANK_X = 11, TANK_Y = 13;
    HeadlessPlayer player(TestName());
    uint8_t sound = 0, music = 0;
    StartScenario(player).ClickWhere([](int& sx, int& sy) {
        HexOnScreen(TANK_X, TANK_Y, sx, sy);
        return true;
    });
    player.Wait(8).Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(int(gActiveUnit), TANK) << "the click did not select the tank";
        sound = gSettings.soundOn;
        music = gSettings.musicOn;
        // Enough air points that an air transport is refused for where the tank stands,
        // and prestige enough that only its strength keeps a reinforcement back.
        gScenarioPlayers[US].airPoints = 900;
        gPrestige[US] = 1600;
        ASSERT_FALSE(HasUnitsToDeploy());
        ASSERT_EQ(gNetworkGame, 0);
    });
    struct KeyCase {
        int32_t key;
        uint16_t mods;
        const char* shot;
        std::function<void()> before;
        std::function<std::string()> said;
    };
    auto onOff = [](const char* what, const uint8_t& flag) {
        return [what, &flag] { return std::string(what) + (flag ? "on" : "off"); };
    };
    UnitRecord* tank = nullptr;
    uint32_t tankFlags = 0;
    uint8_t tankStrength = 0, tankReplacements = 0, tankTransport = 0;
    const KeyCase cases[] = {
        {'3', 0, "01-sound", [&] { sound = !sound; }, onOff("Sound effects are now ", sound)},
        {'3', 0, "02-sound-again", [&] { sound = !sound; }, onOff("Sound effects are now ", sound)},
        {'4', 0, "03-music", [&] { music = !music; }, onOff("Music is now ", music)},
        {'4', 0, "04-music-again", [&] { music = !music; }, onOff("Music is now ", music)},
        {'o', 0, "05-hold", [] {}, [] { return "Held: N and P pass over this unit this turn"; }},
        {'o', 0, "06-release", [] {}, [] { return "Released: N and P select this unit again"; }},
        {'d', 0, "07-nothing-to-deploy", [] {},
         [] { return "No units are waiting to be deployed"; }},
        {'c', 0, "08-chat", [] {},
         [] { return "Chat is for network games: no one else to talk to"; }},
        {'r', KEYMOD_ALT, "09-reinforce-full", [] {},
         [] { return "Reinforce not possible: it is at full strength"; }},
        // One point short of full after one earlier reinforcement: that one point is what
        // the earlier reinforcement takes off what it may be brought back to.
        {'r', KEYMOD_ALT, "09b-reinforce-earlier",
         [&] {
             tank = GetUnit(US, TANK);
             tankStrength = tank->strength;
             tankReplacements = tank->replacements;
             ASSERT_EQ(tank->strength, GetMaxStrength(tank));
             ASSERT_EQ(tank->replacements, 0);
             tank->strength = uint8_t(tank->strength - 1);
             tank->replacements = 1;
         },
         [] {
             return "Reinforce not possible: its earlier reinforcements keep it below full "
                    "strength";
         }},
        // The tank is carried by air transport, from an airfield of its side only.
        {'e', KEYMOD_ALT, "10-air-transport-off-airfield", [] {},
         [] { return "Air transport not possible: it boards on an airfield of its side"; }},
        // Equipment of the catalogue's airborne type, which the air missions do not carry:
        // the line names no kind of unit that it is itself.
        {'e', KEYMOD_ALT, "10b-air-transport-not-carried",
         [&] {
             tank = GetUnit(US, TANK);
             tankTransport = gEquipment[tank->currentEquip].transportType;
             gEquipment[tank->currentEquip].transportType = 3;
         },
         [] { return "Air transport not possible: aircraft do not carry this kind of unit"; }},
        {'s', KEYMOD_ALT, "11-resupply-done",
         [&] {
             gEquipment[tank->currentEquip].transportType = tankTransport;
             tank->strength = tankStrength;
             tank->replacements = tankReplacements;
             tankFlags = tank->flags;
             tank->flags |= UNIT_FLAG_DONE;
         },
         [] { return "Resupply not possible: its action is over for this turn"; }},
        {'e', KEYMOD_ALT, "12-air-transport-nobody",
         [&] {
             tank->flags = tankFlags;
             gActiveUnit = -1;
         },
         [] { return "No unit is selected: click one of yours first"; }},
        {'o', 0, "13-hold-nobody", [] {},
         [] { return "No unit is selected: click one of yours first"; }},
    };
    for (const KeyCase& k : cases) {
        player.Do(k.before).Key(k.key, k.mods).Wait(3).Capture(k.shot).Do([&k] {
            SCOPED_TRACE(k.shot);
            EXPECT_TRUE(StatusMiddleShows(k.said().c_str()));
        });
        if (std::string(k.shot) == "05-hold")
            player.Do([] {
                EXPECT_TRUE(GetUnit(US, TANK)->flags & UNIT_FLAG_HOLD);
                EXPECT_EQ(GetUnit(US, TANK)->status, UNIT_STATUS_ON_MAP);
            });
        if (std::string(k.shot) == "06-release")
            player.Do([] { EXPECT_FALSE(GetUnit(US, TANK)->flags & UNIT_FLAG_HOLD); });
    }
    player.Do([&] {
        EXPECT_EQ(gSettings.soundOn, sound);
        EXPECT_EQ(gSettings.musicOn, music);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "no refused key opened a screen";
        EXPECT_EQ(tank->flags, tankFlags);
    });
    EXPECT_EQ(player.Run(), 0);
}

TEST(MainScreen, ARestingScreenSendsDirtyRectanglesAndAScrollOneViewPerFrame)
{
    HeadlessPlayer player(TestName());
    uint64_t full = 0;
    int16_t scroll = 0;
    StartScenario(player)
        .Do([&] {
            gScrollX = 400;
            gRedrawAll = 1;
        })
        .Wait(3)
        .Do([&] { full = gMainLoopStats.fullFrames; })
        .Move(300, 200)
        .Wait(8)
        .Move(320, 260)
        .Wait(8)
        .Move(500, 400)
        .Wait(8)
        .Move(COLUMN_X, ButtonY(77))
        .Wait(8)
        .Move(420, 300)
        .Wait(8)
        .Do([&] {
            EXPECT_EQ(gMainLoopStats.fullFrames, full) << "no whole frame while resting";
            EXPECT_GT(gMainLoopStats.smallFrames, 0u);
            full = gMainLoopStats.fullFrames;
            scroll = gScrollX;
        })
        .Move(0, 300)
        .Wait(8)
        .Do([&] {
            const uint64_t frames = gMainLoopStats.fullFrames - full;
            EXPECT_GE(frames, 4u);
            // Each frame drew the view one step further.
            EXPECT_EQ(scroll - gScrollX, int(frames) * gScrollStep);
        })
        .Move(400, 300)
        .Wait(8);
    EXPECT_EQ(player.Run(), 0);
}

TEST(MainScreen, EveryPictureAndTextOfTheScreenIsInTheDataSet)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] {
        // The screen's button tables are checked with every screen's (ScreenTablesTest);
        // these are what it picks itself: the end-of-turn button's exit form, the status
        // line's words and the prompt.
        for (int line : {440, 172, 317, 318, 319, 320, 481, 482, 424, TEXT_CHAT_NETWORK_ONLY,
                         TEXT_WEATHER_EFFECTS_ON, TEXT_WEATHER_EFFECTS_OFF, TEXT_LIMITED_AMMO_ON,
                         TEXT_LIMITED_AMMO_OFF}) {
            const char* text = GetText(TEXT_GUI, line);
            ASSERT_TRUE(text) << line;
            EXPECT_STRNE(text, "-") << line;
        }
        const char* value = GetText(TEXT_MISC, 43);
        ASSERT_TRUE(value);
        EXPECT_STRNE(value, "-");
        EXPECT_GE(gShapesMainbar.count, 3u);
        EXPECT_GE(gShapesAudio.count, 2u);
    });
    EXPECT_EQ(player.Run(), 0);
}

// The keys' notices stand whole in the status line's middle, and the greyed undo
// button's reasons each on one line of its help label: a longer line would be cut, or
// wrapped with its last word alone.
TEST(MainScreen, TheKeysNoticesAndTheUndoReasonsFitWhereTheyAreShown)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] {
        const ScreenElement e = gScreenElements[STATUS_MIDDLE_ELEMENT];
        const int statusWidth = e.x2 - e.x1 + 1;
        auto fitsStatus = [&](const std::string& text) {
            SCOPED_TRACE(text);
            EXPECT_LE(GetTextWidth((" " + text).c_str()), statusWidth);
        };
        for (int line :
             {700, 701, 702, 703, 704, 705, 712, 713, 723, 724, 725, 726, 732, 733, 734}) {
            const char* text = GetText(TEXT_GUI, line);
            ASSERT_TRUE(text && std::strcmp(text, "-") != 0) << line;
            fitsStatus(text);
        }
        // The unit actions' refusals: the heading with each of its reasons.
        const struct {
            int format;
            int first, last;
        } refusals[] = {{714, 715, 721}, {616, 618, 625}, {617, 618, 625}, {617, 730, 731}};
        for (const auto& r : refusals)
            for (int line = r.first; line <= r.last; ++line) {
                char out[TEXT_BUFFER_SIZE];
                FormatTextLine(out, sizeof out, GetText(TEXT_GUI, r.format), "s", "%s",
                               GetText(TEXT_GUI, line));
                fitsStatus(out);
            }
        // The scroll step's notices at the widest step.
        for (int line = 727; line <= 729; ++line) {
            const char* format = GetText(TEXT_GUI, line);
            ASSERT_TRUE(CheckTextFormat(format, "d")) << line;
            char out[TEXT_BUFFER_SIZE];
            FormatTextLine(out, sizeof out, format, "d", "%d", 80);
            fitsStatus(out);
        }
        for (int line = TEXT_UNDO_REFUSED_FIRST; line <= TEXT_UNDO_REFUSED_FIRST + 5; ++line) {
            const char* text = GetText(TEXT_GUI, line);
            ASSERT_TRUE(text && std::strcmp(text, "-") != 0) << line;
            fitsStatus(text);
            EXPECT_LE(GetTextWidth(text), LABEL_WIDTH - 2 * LABEL_BACKING_MARGIN - 2) << text;
        }
    });
    EXPECT_EQ(player.Run(), 0);
}

// Switching the grid on in play draws its lines over the map and leaves every other pixel
// of the map picture as it was: no stale patch of what lay under a unit comes back
// round it, darker or without lines.
TEST(MainScreen, TheHexGridSwitchedOnInPlayLeavesTheRestOfTheMapAsItWas)
{
    HeadlessPlayer player(TestName());
    std::vector<uint16_t> before;
    StartScenario(player)
        .Do([&] {
            ASSERT_EQ(gHexGridOn, 0);
            before = gMapSurface->pixels;
        })
        .Click(COLUMN_X, ButtonY(365))
        .Wait(2)
        .Click(COLUMN_X, ButtonY(311)) // the grid
        .Wait(3)
        .Move(400, 300)
        .Wait(8)
        .Capture("grid-on-in-play")
        .Do([&] {
            ASSERT_EQ(gHexGridOn, 1);
            ASSERT_EQ(before.size(), gMapSurface->pixels.size());
            size_t lines = 0, otherwise = 0;
            for (size_t i = 0; i < before.size(); ++i) {
                const uint16_t now = gMapSurface->pixels[i];
                if (now == before[i]) continue;
                if (now == 0)
                    ++lines;
                else
                    ++otherwise;
            }
            // Each hex draws three of its edges: some 60 pixels or more.
            EXPECT_GT(lines, size_t(MapColumnCount() * MapRowCount() * 60));
            EXPECT_EQ(otherwise, 0u);
        })
        .Click(COLUMN_X, ButtonY(311)) // and off again: the picture as it was
        .Wait(3)
        .Do([&] {
            ASSERT_EQ(gHexGridOn, 0);
            EXPECT_TRUE(gMapSurface->pixels == before);
        });
    EXPECT_EQ(player.Run(), 0);
    gHexGridOn = 0;
}

// On the strategic view each nation's units are dots of their own colour: no two nations
// share one, and the first two (the two sides of the first scenario) are far apart.
TEST(MainScreen, EachNationHasAStrategicDotColourOfItsOwn)
{
    HeadlessPlayer player(TestName());
    StartScenario(player)
        .Do([] {
            auto colour = [](int country, bool spent) {
                const ShapeImage& img = gShapesFlags1.images[country - 1 + (spent ? 100 : 80)];
                const uint16_t p = img.surface->row(1)[1];
                return std::array<int, 3>{(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
            };
            auto distance = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
                return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            };
            ASSERT_GE(gShapesFlags1.count, 120u);
            for (int a = 1; a <= 20; ++a)
                for (int b = a + 1; b <= 20; ++b)
                    EXPECT_GE(distance(colour(a, false), colour(b, false)), 40)
                        << "countries " << a << " and " << b;
            EXPECT_GE(distance(colour(1, false), colour(2, false)), 200);
            // A spent unit keeps enough of its nation's colour to tell the sides apart.
            EXPECT_GE(distance(colour(1, true), colour(2, true)), 60);
        })
        .Key('s')
        .Wait(5)
        .Capture("strategic-view")
        // Back to the normal view, which the next game in this process starts in.
        .Key('s')
        .Wait(3)
        .Do([] { EXPECT_EQ(gStrategicView, 0); });
    EXPECT_EQ(player.Run(), 0);
}

// The map at rest is presented once and then left alone: a frame that would show the
// same picture again is not made. The pointer's next move is shown at once.
TEST(MainScreen, TheRestingMapIsNotPresentedAgainUntilSomethingChanges)
{
    HeadlessPlayer player(TestName());
    uint32_t settled = 0, rested = 0, moved = 0;
    StartScenario(player)
        .Wait(30) // the hover label has come and the screen has settled
        .Do([&] { settled = player.presents(); })
        .Wait(60) // about a second at rest
        .Do([&] { rested = player.presents(); })
        .Move(420, 320)
        .Wait(2)
        .Do([&] { moved = player.presents(); });
    EXPECT_EQ(player.Run(), 0);
    EXPECT_LE(rested - settled, 1u) << "presents in a second of rest";
    EXPECT_GT(moved, rested) << "the pointer's move is shown";
}

// Outside a network game the chat button is greyed, and its help says why rather than
// offering a chat there is no one to have.
TEST(MainScreen, TheGreyedChatButtonSaysWhyOutsideANetworkGame)
{
    HeadlessPlayer player(TestName());
    StartScenario(player)
        .Move(COLUMN_X, ButtonY(329))
        .Wait(8)
        .Do([] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_FALSE(Active(gMainBarButtons, MB_CHAT));
            EXPECT_EQ(gLastActiveButton, MB_CHAT);
            EXPECT_TRUE(gFloatingTexts[0].active);
            EXPECT_STREQ(gFloatingTexts[0].text,
                         "Chat is for network games: no one else to talk to");
        })
        .Capture("chat-greyed-says-why");
    player.Run();
}

// The top bar names the hex under the pointer while the game menu is open (none over the
// menu itself, whose day, weather and turn stay), and after the arrow keys moved the map
// under a still pointer.
TEST(MainScreen, TheTopBarNamesTheHexUnderThePointerOverTheMenuAndAfterAScroll)
{
    HeadlessPlayer player(TestName());
    uint8_t step = 0;
    StartScenario(player).Move(300, 250).Wait(8).Do(
        [&] { ExpectStatusNamesHexAt(gMouseX, gMouseY, "before"); });
    player.Key(KEY_ESCAPE).Wait(6).Move(100, 450).Wait(8).Capture("1-menu-map-beside").Do([&] {
        ASSERT_EQ(gGameMode, MODE_OPTIONS_MENU);
        ExpectStatusNamesHexAt(gMouseX, gMouseY, "beside the menu");
    });
    player.Move(300, 300).Wait(8).Capture("2-menu-over-it").Do([] {
        EXPECT_EQ(gStatusLineHexX, -1) << "no hex named over the menu";
    });
    player.Key(KEY_ESCAPE).Wait(6).Move(300, 250).Wait(8).Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        step = gScrollStep;
        gScrollStep = 80;
    });
    int before = -1;
    player.Do([&] { before = gStatusLineHexX; })
        .Key(KEY_RIGHT)
        .Key(KEY_RIGHT)
        .Wait(6)
        .Capture("3-scrolled")
        .Do([&] {
            EXPECT_NE(gStatusLineHexX, before) << "the view moved two hexes' width and more";
            ExpectStatusNamesHexAt(gMouseX, gMouseY, "after the scroll");
            gScrollStep = step;
        });
    EXPECT_EQ(player.Run(), 0);
}
