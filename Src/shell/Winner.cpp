// The between-turns screen, the score screen and the revealed map's button; the count
// of held victory hexes; the campaign's new-equipment step.
#include "shell/Winner.h"

#include <cstdio>
#include <cstring>

#include "data/CampaignProgress.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "rules/Airpower.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/CampaignProgress.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Chat.h"
#include "shell/Session.h"
#include "shell/Settings.h"

uint8_t gWinnerContinues = 1;
int16_t gTipIndex = -1;

namespace {

// Screen elements of the between-turns screen.
constexpr int ELEMENT_NAME = 172;
constexpr int ELEMENT_TURN = 173;
constexpr int ELEMENT_DATE = 174;
constexpr int ELEMENT_WEATHER = 175;
constexpr int ELEMENT_RESULT_FIRST = 176; // 176..178 the results, 179..181 their turns
constexpr int ELEMENT_AIR = 182;

// The score screen's flags: the large flags of flags1.s16 (country + 19), their tops on
// this row, centred on these columns.
constexpr int SCORE_FLAG_IMAGE_BASE = 19;
constexpr int SCORE_FLAG_TOP = 238;
constexpr int SCORE_FLAG_LEFT_X = 230, SCORE_FLAG_RIGHT_X = 570;
// The score's gold rules, above its result line and below its last line, between the
// flags.
constexpr int SCORE_RULE_LEFT = 296, SCORE_RULE_RIGHT = 503, SCORE_RULE_CENTRE = 399;
constexpr int SCORE_RULE_TOP_Y = 220, SCORE_RULE_BOTTOM_Y = 294;
// The result line and the winner's line between the rules; under each flag its side's
// name and count, in a column this wide either side of the flag's centre.
constexpr int SCORE_RESULT_Y = 236, SCORE_WINNER_Y = 260;
constexpr int SCORE_SIDE_NAME_Y = 288, SCORE_SIDE_COUNT_Y = 303;
constexpr int SCORE_SIDE_HALF_WIDTH = 70;
// The score screen's continue hint: centred between the flags, under the lower rule.
constexpr int SCORE_HINT_LEFT = 300, SCORE_HINT_RIGHT = 499, SCORE_HINT_TOP = 318;
// The continue hint: at the right end of the air supremacy's line, the last of the
// panel, where no other line reaches.
constexpr int CONTINUE_HINT_LEFT = 400, CONTINUE_HINT_RIGHT = 643, CONTINUE_HINT_TOP = 319;
constexpr int BACKDROP_X = 134;
constexpr int BACKDROP_Y = 193;
// A scenario's name table holds at most this many lines.
constexpr int SCENARIO_TEXT_LINES = 1000;
constexpr uint32_t DELAYED_PRESS_MS = 1000;
constexpr int SPOTTED_IDENTIFIED = 4;

// What the score screen keeps of its own between messages; each opening starts afresh.
struct ScoreScreenState {
    // Set by OpenScoreScreen: the victory test belongs to that entry alone, so that a
    // redraw of the screen keeps the result it showed.
    uint8_t testDue = 0;
};
ScoreScreenState gScoreScreen;

// Set while the between-turns screen waits only for its delayed press.
bool gWinnerGoesOnByItself = false;

void PrintText(int element, const char* text)
{
    PrintInElement(element, "%s", text);
}

// The day or the night name as the status line writes it, without its trailing comma.
void DayName(char* out, size_t size)
{
    std::snprintf(out, size, "%s", GuiText(TEXT_DAY_FIRST + (gNightTurn ? 1 : 0)));
    size_t n = std::strlen(out);
    while (n > 0 && (out[n - 1] == ',' || out[n - 1] == ' '))
        out[--n] = 0;
}

void PrintCampaignLines()
{
    const CampaignResultLines lines = FormatCampaignResultLines();
    for (int i = 0; i < CAMPAIGN_RESULT_ELEMENTS; ++i)
        if (!lines[size_t(i)].empty())
            PrintText(ELEMENT_RESULT_FIRST + i, lines[size_t(i)].c_str());
}

// The person on turn plays at this machine.
bool PersonOnTurnHere()
{
    const int p = gCurrentPlayer;
    return IsValidPlayer(p) && !gPlayerTable[p].computer &&
           (gMyPlayerSlot == p || gMyPlayerSlot == 255);
}

} // namespace

HotspotRecord gWinnerButtons[2] = {
    MakeHotspot(HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
                {.click = FullScreenButton, .rightClick = FullScreenButton}),
    HOTSPOT_TABLE_END,
};

HotspotRecord gScoreButtons[3] = {
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
                HotspotEdges(613, 318, 639, 344), 80, TEXT_REVEAL,
                {.preDraw = RestoreMainHotspotBackground,
                 .click = RevealMapClick,
                 .hover = ShowHotspotHelp}),
    MakeHotspot(
        HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
        {.click = FullScreenButton, .rightClick = FullScreenButton, .hover = ShowHotspotHelp}),
    HOTSPOT_TABLE_END,
};

void OpenWinnerScreen(int autoContinue)
{
    gWinnerContinues = 1;
    // Opened to go on by itself a second later, the screen does not ask for a click.
    gWinnerGoesOnByItself = autoContinue || (gNetworkGame && gCurrentPlayer != gMyPlayerSlot);
    if (gGameMode == MODE_WINNER) {
        // A turn passed while the screen showed: it is entered afresh for the new player.
        EnterWinnerScreen();
        InvalidateScreen(1);
    } else {
        SetGameMode(MODE_WINNER, 1);
    }
    if (autoContinue || (gNetworkGame && gCurrentPlayer != gMyPlayerSlot)) DoDelayedPress();
}

bool PressContinueKey()
{
    if (gGameMode == MODE_WINNER) {
        FullScreenButton();
        return true;
    }
    if (CampaignBriefingShown()) {
        ContinueFromCampaignBriefing();
        return true;
    }
    return false;
}

void OpenScenarioStatus()
{
    gWinnerContinues = 0;
    gWinnerGoesOnByItself = false;
    SetGameMode(MODE_WINNER, 1);
}

void OpenScoreScreen(int)
{
    CancelTextEntry();
    gScoreScreen.testDue = 1;
    if (gGameMode == MODE_SCORE) {
        EnterScoreScreen();
        InvalidateScreen(1);
        return;
    }
    SetGameMode(MODE_SCORE, 1);
}

// Two or more people take turns at this machine (e-mail turns count: each is opened
// where the one before may still be looking).
static bool PeopleShareTheScreen()
{
    if (gNetworkGame) return false;
    int people = 0;
    for (const PlayerRecord& p : gPlayerTable)
        people += p.active && !p.computer;
    return people >= 2;
}

void DrawWinnerBackdrop()
{
    if (!gBackSurface) return;
    // The map behind the panel is already the next player's view. When people share the
    // screen it shows no units at all: the player who just ended his turn must not see
    // the other side's, nor the next player his before he takes over. The units go back
    // onto the map once the backdrop is kept.
    const bool hideUnits = PeopleShareTheScreen();
    if (hideUnits) RestoreObjectBackBuffers();
    // Behind the score the map is drawn afresh: the back buffer still holds the screen
    // just left, with the main bar's buttons over the map's right edge, which would stand
    // beside the result looking live while none of them answers.
    RefreshMapView(gRedrawAll || hideUnits || gGameMode == MODE_SCORE, 1);
    if (!hideUnits) DrawAnimationLayer();
    ClearScreenBars();
    DrawShapeBlended(&gBackView, &gShapesBrief, 0, BACKDROP_X, BACKDROP_Y);
    static constexpr PanelWellRect kWells[] = {{148, 205, 669, 344}};
    DrawPanelWells(&gBackView, kWells);
    SaveScreenBackground();
    if (hideUnits) DrawMapObjects(1, 0);
}

void EnterWinnerScreen()
{
    SetHotspotList(gWinnerButtons);
    DrawWinnerBackdrop();
    gTipIndex = gTipCount > 0 ? int16_t(ROLL_DICE(1, gTipCount) - 1) : int16_t(-1);
}

void DrawWinnerScreen()
{
    if (!gBackSurface) return;
    gRedrawBackground = 0;
    SetTextColour(TEXT_COLOUR_GREEN);
    ClearScreenBars();
    RestoreScreenBackground();

    const ScenarioHeader& h = gScenarioHeader;
    // A scenario without a name, or with a line past the name table, shows none.
    const char* name = h.nameText >= 0 && h.nameText < SCENARIO_TEXT_LINES
                           ? GetText(TEXT_SCENARIO, h.nameText)
                           : nullptr;
    PrintText(ELEMENT_NAME, name ? name : "");

    char line[TEXT_BUFFER_SIZE];
    const int player = gCurrentPlayer;
    const int nation = IsValidPlayer(player) ? gScenarioPlayers[player].nations[0] : 0;
    const char* nationName = nation > 0 ? GuiText(nation - 1) : "";
    FormatTextLine(line, sizeof line, GuiText(TEXT_TURN_OF), "sdd", "%s %d/%d", nationName,
                   int(gTurnNumber), int(h.totalTurns));
    PrintText(ELEMENT_TURN, line);

    FormatLongDate(h.day, h.month, h.year, gLanguage, line, sizeof line);
    PrintText(ELEMENT_DATE, line);

    char day[64];
    DayName(day, sizeof day);
    const int weather = gWeather <= 3 ? gWeather : 0;
    FormatTextLine(line, sizeof line, GuiText(TEXT_WEATHER_LINE), "ss", "%s %s",
                   GuiText(TEXT_WEATHER_FIRST + weather), day);
    SetTextColour(gWeather > 1 ? TEXT_COLOUR_BONUS : TEXT_COLOUR_GREEN);
    PrintText(ELEMENT_WEATHER, line);
    SetTextColour(TEXT_COLOUR_GREEN);

    const int side = IsValidPlayer(player) ? gPlayerTable[player].side : 2;
    FormatTextLine(line, sizeof line, GuiText(TEXT_AIR_SUPREMACY), "d", "%d %%",
                   int(GetAirSupremacy(side)));
    PrintText(ELEMENT_AIR, line);

    if (gCampaignGame) PrintCampaignLines();

    // A screen that waits says how it goes on.
    if (!gWinnerGoesOnByItself) {
        SetTextColour(TEXT_COLOUR_DEFAULT);
        PrintInBoxRight(CONTINUE_HINT_LEFT, CONTINUE_HINT_TOP, CONTINUE_HINT_RIGHT,
                        CONTINUE_HINT_TOP + 13, &gBackView, "%s", GuiText(TEXT_CONTINUE_HINT));
        SetTextColour(TEXT_COLOUR_GREEN);
    }

    if (gShowTips && gTipIndex >= 0) {
        const char* tip = GetText(TEXT_TIPS, gTipIndex);
        if (tip && *tip) ShowMessageAt(tip);
    }
}

void EnterScoreScreen()
{
    SetHotspotList(gScoreButtons);
    DrawWinnerBackdrop();
    const bool testDue = gScoreScreen.testDue != 0;
    gScoreScreen = {};
    if (testDue) CheckVictory();
}

namespace {

uint16_t ScreenColour(uint8_t r, uint8_t g, uint8_t b)
{
    const uint16_t p = Rgb565(r, g, b);
    return gRgb555 ? Rgb565To555(p) : p;
}

// A gold line with its shadow under it and a small diamond at its middle.
void DrawScoreRule(int y)
{
    const uint16_t gold = ScreenColour(0xD8, 0xB0, 0x48);
    const uint16_t shade = ScreenColour(0x0C, 0x0E, 0x0A);
    FillRectPixel(SCORE_RULE_LEFT + 1, y + 1, SCORE_RULE_RIGHT + 1, y + 2, shade);
    FillRectPixel(SCORE_RULE_LEFT, y, SCORE_RULE_RIGHT, y + 1, gold);
    for (int d = 0; d <= 3; ++d) {
        const int half = 3 - d;
        FillRectPixel(SCORE_RULE_CENTRE - half, y - d, SCORE_RULE_CENTRE + half + 1, y - d + 1,
                      gold);
        FillRectPixel(SCORE_RULE_CENTRE - half, y + d, SCORE_RULE_CENTRE + half + 1, y + d + 1,
                      gold);
    }
}

// A flag's mount: a gold rim one pixel out from the flag, lit on its top and left.
void DrawFlagMount(int x, int y, int w, int h)
{
    const uint16_t lit = ScreenColour(0xE8, 0xC8, 0x68), dark = ScreenColour(0x8A, 0x6C, 0x26);
    FillRectPixel(x - 2, y - 2, x + w + 2, y - 1, lit);
    FillRectPixel(x - 2, y - 2, x - 1, y + h + 2, lit);
    FillRectPixel(x - 1, y + h + 1, x + w + 2, y + h + 2, dark);
    FillRectPixel(x + w + 1, y - 1, x + w + 2, y + h + 2, dark);
}

} // namespace

// The large flag of a side's first nation (the first active slot of the side), centred
// on x, in its mount; nothing for a side without one.
void DrawSideFlag(int side, int centreX)
{
    for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
        if (!gPlayerTable[slot].active || gPlayerTable[slot].side != side) continue;
        const int country = gScenarioPlayers[slot].nations[0];
        int32_t w = 0, h = 0;
        if (country <= 0 ||
            !GetShapeImageSize(&gShapesFlags1, country + SCORE_FLAG_IMAGE_BASE, &w, &h))
            return;
        DrawShape(&gBackView, &gShapesFlags1, country + SCORE_FLAG_IMAGE_BASE, centreX - w / 2,
                  SCORE_FLAG_TOP);
        DrawFlagMount(centreX - w / 2, SCORE_FLAG_TOP, int(w), int(h));
        return;
    }
}

ScoreOutcome ScoreScreenOutcome()
{
    ScoreOutcome o;
    if (gWinningSide > 1 || gScenarioResult > RESULT_LOSS) return o;
    o.side = gWinningSide;
    o.result = gScenarioResult;
    // A campaign books the battle for slot 0's side, and books anything told of the
    // other side as slot 0's loss; the screen says what the campaign goes on with.
    const int first = GetPlayerSide(0);
    if (gCampaignGame && first < 2 && o.side != first) {
        o.side = first;
        o.result = RESULT_LOSS;
    }
    o.winner = o.result == RESULT_LOSS ? 1 - o.side : o.side;
    return o;
}

int32_t SideCaptures(int side)
{
    int32_t n = 0;
    for (int slot = 0; slot < MAX_PLAYERS; ++slot)
        if (gPlayerTable[slot].active && gPlayerTable[slot].side == side)
            n += GetDossierCaptures(slot);
    return n;
}

namespace {

// Under a side's flag: its name and the hexes its players captured.
void PrintSideScore(int side, int centreX)
{
    const int left = centreX - SCORE_SIDE_HALF_WIDTH, right = centreX + SCORE_SIDE_HALF_WIDTH;
    SetTextColour(TEXT_COLOUR_BRIGHT_YELLOW);
    PrintInBoxCentered(left, SCORE_SIDE_NAME_Y, right, SCORE_SIDE_NAME_Y + TEXT_LINE_HEIGHT,
                       &gBackView, "%s", GuiText(TEXT_SIDE_FIRST + side));
    SetTextColour(TEXT_COLOUR_GREEN);
    char line[128];
    FormatTextLine(line, sizeof line, GuiText(TEXT_SIDE_CAPTURES), "d", "%d hexes captured",
                   int(SideCaptures(side)));
    PrintInBoxCentered(left, SCORE_SIDE_COUNT_Y, right, SCORE_SIDE_COUNT_Y + TEXT_LINE_HEIGHT,
                       &gBackView, "%s", line);
}

} // namespace

void DrawScoreScreen()
{
    if (!gBackSurface) return;
    gRedrawBackground = 0;
    SetTextColour(TEXT_COLOUR_GREEN);
    ClearScreenBars();
    RestoreScreenBackground();

    // The result as the side it befell reads it, and who won: the winner's flag stands
    // on the left, and each side's own count under its own flag.
    const ScoreOutcome o = ScoreScreenOutcome();
    if (o.side >= 0) {
        SetTextColour(TEXT_COLOUR_BRIGHT_YELLOW);
        PrintInBoxCentered(0, SCORE_RESULT_Y, 799, SCORE_RESULT_Y + TEXT_LINE_HEIGHT, &gBackView,
                           "%s %s", GuiText(TEXT_SIDE_FIRST + o.side),
                           GuiText(TEXT_RESULT_FIRST + o.result));
        SetTextColour(TEXT_COLOUR_GREEN);
        char line[128];
        FormatTextLine(line, sizeof line, GuiText(TEXT_SIDE_WINS), "s", "%s wins the battle",
                       GuiText(TEXT_SIDE_FIRST + o.winner));
        PrintInBoxCentered(0, SCORE_WINNER_Y, 799, SCORE_WINNER_Y + TEXT_LINE_HEIGHT, &gBackView,
                           "%s", line);
    } else {
        PrintInBoxCentered(0, SCORE_RESULT_Y, 799, SCORE_RESULT_Y + TEXT_LINE_HEIGHT, &gBackView,
                           "%s", GuiText(TEXT_NO_WINNER));
    }
    // The lines framed as a plaque, so that the panel does not read as an empty well.
    DrawScoreRule(SCORE_RULE_TOP_Y);
    DrawScoreRule(SCORE_RULE_BOTTOM_Y);
    const int left = o.winner >= 0 ? o.winner : 0;
    DrawSideFlag(left, SCORE_FLAG_LEFT_X);
    DrawSideFlag(1 - left, SCORE_FLAG_RIGHT_X);
    PrintSideScore(left, SCORE_FLAG_LEFT_X);
    PrintSideScore(1 - left, SCORE_FLAG_RIGHT_X);
    SetTextColour(TEXT_COLOUR_DEFAULT);
    PrintInBoxCentered(SCORE_HINT_LEFT, SCORE_HINT_TOP, SCORE_HINT_RIGHT + 1,
                       SCORE_HINT_TOP + TEXT_LINE_HEIGHT, &gBackView, "%s",
                       GuiText(TEXT_SCORE_CONTINUE_HINT));
    DrawMainBar();
}

void FullScreenButton()
{
    if (gGameMode == MODE_WINNER) {
        if (PersonOnTurnHere() && gWinnerContinues) {
            BuildPlaceTable(gCurrentPlayer);
            if (gPlaceCount > 0) {
                // The first deployment of a scenario places under the relaxed rules.
                gEditorDeploy = gTurnNumber == 1 ? 1 : 0;
                SetGameMode(MODE_DEPLOY, 1);
                return;
            }
        }
        SetGameMode(MODE_MAIN_MAP, 1);
        return;
    }
    if (gCampaignGame) {
        const int16_t result =
            gWinningSide == GetPlayerSide(0) ? int16_t(gScenarioResult) : int16_t(RESULT_LOSS);
        AdvanceCampaign(gCampaignScenarioIndex, result);
    } else if (gNetworkGame && !gSessionLost) {
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 1);
    } else {
        SetGameMode(MODE_START_MENU, 1);
    }
}

void DoDelayedPress()
{
    // The press belongs to the screen that asked for it: when that screen is gone before
    // or during the wait (left by other means), nothing is pressed, since the press on
    // any other screen would be taken as the score screen's and end the game.
    const int32_t mode = gGameMode;
    if (gPlatform.clock && gPlatform.window) {
        const uint32_t deadline = timeGetTime() + DELAYED_PRESS_MS;
        while (!ClockReached(timeGetTime(), deadline)) {
            WindowMessage m;
            while (gPlatform.window->PeekMessage(m, true)) {
                if (m.type == WM_QUIT) {
                    // Put back for the main loop, which ends the program.
                    gPlatform.window->PostQuit(m.code);
                    return;
                }
                // The window is kept served; clicks and keys during the second are
                // not presses of this screen, which goes on by itself.
                if (m.type == WM_MOUSE_MOVE || m.type == WM_ACTIVATE || m.type == WM_DESTROY)
                    MainWndProc(m);
            }
            ModalIdleFrame();
        }
    }
    if (gGameMode != mode || (mode != MODE_WINNER && mode != MODE_SCORE)) return;
    FullScreenButton();
}

void RevealMapClick()
{
    SetGameMode(MODE_REVEALED_MAP, 0);
    for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
        if (!gPlayerTable[slot].active) continue;
        for (UnitRecord& u : gUnits[slot])
            if (u.status != UNIT_STATUS_FREE) SetUnitSightLevel(u, SPOTTED_IDENTIFIED);
    }
    DrawMapObjects(0, 1);
    InvalidateScreen(1);
}

bool FormatLongDate(int day, int month, int year, int language, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    static constexpr const char* kEnglish[12] = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
    static constexpr const char* kGerman[12] = {"Januar",    "Februar", "M\344rz",  "April",
                                                "Mai",       "Juni",    "Juli",     "August",
                                                "September", "Oktober", "November", "Dezember"};
    // Month names in Windows-1252; octal escapes, since a hex escape would run on into
    // the letters after it.
    static constexpr const char* kFrench[12] = {
        "janvier", "f\351vrier", "mars",      "avril",   "mai",      "juin",
        "juillet", "ao\373t",    "septembre", "octobre", "novembre", "d\351cembre"};
    if (month < 1 || month > 12 || day < 1 || year < 0) return false;
    // The calendar that moves the turns on decides which days exist, so every date
    // the game can reach has its text.
    if (day > DaysInMonth(month, year)) return false;
    const int fullYear = year + 2000;
    if (language == LANGUAGE_GERMAN)
        std::snprintf(out, size, "%d. %s %d", day, kGerman[month - 1], fullYear);
    else if (language == LANGUAGE_FRENCH)
        std::snprintf(out, size, "%d %s %d", day, kFrench[month - 1], fullYear);
    else
        std::snprintf(out, size, "%d %s %d", day, kEnglish[month - 1], fullYear);
    return true;
}

void ShowNewEquipment(uint8_t, int16_t, int16_t, int16_t, int16_t)
{
    ContinueFromNewEquipment();
}

// The new-equipment step shows nothing and hands the scenario to play at once, so its
// game mode is never entered; its table row keeps these for the mode's slot.
void EnterNewEquipmentScreen() {}
void DrawNewEquipmentScreen() {}

void ContinueFromNewEquipment()
{
    // A campaign is played against the computer, which takes the second slot.
    if (!gNetworkGame) gPlayerTable[1].computer = 1;
    gRedrawAll = 1;
    StartScenarioPlay(true, 0);
}

CampaignResultLines FormatCampaignResultLines()
{
    CampaignResultLines out;
    const ScenarioHeader& h = gScenarioHeader;
    char line[TEXT_BUFFER_SIZE];
    if (h.victoryHexes[0] != 0) {
        const uint8_t held = CountVictoryHexes(GetPlayerSide(0));
        if (held == 255) return out;
        for (int i = 0; i < 3; ++i) {
            const char* result = GuiText(TEXT_RESULT_FIRST + i);
            if (held >= h.victoryHexes[i]) {
                FormatTextLine(line, sizeof line, GuiText(TEXT_RESULT_REACHED), "s", "%s", result);
                out[size_t(i)] = line;
                return out;
            }
            FormatTextLine(line, sizeof line, GuiText(TEXT_HEXES_SHORT), "ds", "%d short of %s",
                           int(h.victoryHexes[i] - held), result);
            out[size_t(i)] = line;
        }
        return out;
    }
    for (int i = 0; i < 3; ++i) {
        out[size_t(i)] = GuiText(TEXT_RESULT_FIRST + i);
        const int limit = h.turnLimit[i];
        std::string& turns = out[size_t(3 + i)];
        if (limit <= 0) continue;
        if (gTurnNumber > limit) {
            turns.assign(1, '-');
        } else if (gTurnNumber == limit) {
            turns = GuiText(TEXT_LAST_TURN);
        } else {
            std::snprintf(line, sizeof line, "%d %s", limit - gTurnNumber + 1,
                          GuiText(TEXT_TURNS_LEFT));
            turns = line;
        }
    }
    return out;
}
