#include "editors/Editpres.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Vocabulary.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "shell/Init.h"

int16_t gPrestigeCommonValue = 0;

namespace {

enum : int {
    SLOT_FIRST = 0,
    COMMON_BOX = 30,
    UP_FIRST = 31,
    ALL_UP = 61,
    DOWN_FIRST = 62,
    ALL_DOWN = 92,
    OK_BUTTON = 93,
};
constexpr int TURNS = PRESTIGE_TURNS;
constexpr int TITLE_ELEMENT = 154;
constexpr int COMMON_LABEL_ELEMENT = 155;

constexpr uint16_t BOX = HOTSPOT_BUTTON | HOTSPOT_POST_DRAW;
constexpr uint16_t REPEAT = HOTSPOT_BUTTON | HOTSPOT_REPEAT;

// Turn i's column and row: five columns of six turns.
constexpr int ColumnX(int i)
{
    return 120 * (i / 6);
}
constexpr int RowY(int i)
{
    return 27 * (i % 6);
}

constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int16_t shape,
                              HotspotFn click)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, -1,
                       {.preDraw = PrestigeBucketsButtonBack,
                        .postDraw = flags & HOTSPOT_POST_DRAW ? DrawPrestigeBucketSlot : nullptr,
                        .click = click});
}

// Rectangles are inclusive: a w x h box at (x, y) ends at x + w - 1, y + h - 1.
constexpr HotspotRecord Sized(uint16_t flags, int x, int y, int w, int h, HotspotFn click)
{
    return Entry(flags, x, y, x + w - 1, y + h - 1, -1, click);
}

constexpr auto kTable = [] {
    std::array<HotspotRecord, PRESTIGE_ENTRIES + 1> t{};
    for (int i = 0; i < TURNS; ++i) {
        t[size_t(SLOT_FIRST + i)] =
            Sized(BOX, 80 + ColumnX(i), 245 + RowY(i), 33, 9, PrestigeBucketSlotClick);
        t[size_t(UP_FIRST + i)] =
            Sized(REPEAT, 54 + ColumnX(i), 241 + RowY(i), 25, 11, PrestigeBucketUpButton);
        t[size_t(DOWN_FIRST + i)] =
            Sized(REPEAT, 118 + ColumnX(i), 241 + RowY(i), 25, 11, PrestigeBucketDownButton);
    }
    t[COMMON_BOX] = Entry(BOX, 440, 423, 472, 431, -1, PrestigeBucketsCommonClick);
    t[ALL_UP] = Entry(REPEAT, 414, 419, 438, 429, -1, AllPrestigeBucketsUp);
    t[ALL_DOWN] = Entry(REPEAT, 478, 419, 502, 429, -1, AllPrestigeBucketsDown);
    t[OK_BUTTON] = Entry(HOTSPOT_BUTTON, 596, 412, 620, 436, 98, PrestigeBucketsExit);
    t[PRESTIGE_ENTRIES] = HOTSPOT_TABLE_END;
    return t;
}();

// The player whose table is edited; none when the current player is no slot.
ScenarioPlayer* Player()
{
    if (gCurrentPlayer < 0 || gCurrentPlayer >= SCENARIO_PLAYERS) return nullptr;
    return &gScenarioPlayers[gCurrentPlayer];
}

// The backdrop under (left, top)-(right, bottom), inclusive.
void RestoreBackdrop(int left, int top, int right, int bottom)
{
    SurfaceView view{left, top, right, bottom, gBackView.surface};
    DrawShape(&view, &gShapesOldescen, 0, -left, -top);
    AddDirtyRect(left, top, right + 1, bottom + 1);
}

void SetAll(int16_t value)
{
    gPrestigeCommonValue = value;
    if (ScenarioPlayer* p = Player())
        std::fill(p->prestigePerTurn, p->prestigePerTurn + TURNS, value);
    InvalidateScreen(1);
}

// The arrow pressed (of the run that starts at first) steps its turn's value.
void StepTurn(int first, int16_t (*step)(int16_t))
{
    const int i = gActiveButton - first;
    ScenarioPlayer* p = Player();
    if (i < 0 || i >= TURNS || !p) return;
    p->prestigePerTurn[i] = step(p->prestigePerTurn[i]);
    RedrawHotspot(int16_t(SLOT_FIRST + i));
}

} // namespace

HotspotRecord gPrestigeBucketsButtons[PRESTIGE_ENTRIES + 1];

int16_t PrestigeStepUp(int16_t value)
{
    return int16_t(std::clamp(value + PRESTIGE_PER_TURN_STEP, 0, MAX_PRESTIGE_PER_TURN));
}

int16_t PrestigeStepDown(int16_t value)
{
    return int16_t(std::clamp(value - PRESTIGE_PER_TURN_STEP, 0, MAX_PRESTIGE_PER_TURN));
}

void InitPrestigeBucketsScreen()
{
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    std::copy(kTable.begin(), kTable.end(), gPrestigeBucketsButtons);
    SetHotspotList(gPrestigeBucketsButtons);
    gPrestigeCommonValue = 0;
}

void PrestigeTableTitle(char* out, size_t size)
{
    // The heading names whose table it is: the player and his first nation.
    const ScenarioPlayer* p = Player();
    const int nation = p ? p->nations[0] : 0;
    if (!p)
        std::snprintf(out, size, "%s", GuiText(TEXT_PRESTIGE_TABLE_TITLE));
    else if (nation > 0 && nation < COUNTRY_NAME_COUNT)
        std::snprintf(out, size, "Player %d, %s: %s", gCurrentPlayer + 1, gCountryNames[nation],
                      GuiText(TEXT_PRESTIGE_TABLE_TITLE));
    else
        std::snprintf(out, size, "Player %d: %s", gCurrentPlayer + 1,
                      GuiText(TEXT_PRESTIGE_TABLE_TITLE));
}

void DrawPrestigeBucketsScreen()
{
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesOldescen, 0, 0, 0);
    DrawHotspotTable(gPrestigeBucketsButtons);
    // The heading and the label of the common arrows stand half on the backdrop's map:
    // each gets a dark well, and both are printed before the background is done so
    // their elements leave the wells alone.
    char title[128];
    PrestigeTableTitle(title, sizeof title);
    const PanelWellRect wells[] = {
        ElementLabelWell(TITLE_ELEMENT, title),
        ElementLabelWell(COMMON_LABEL_ELEMENT, GuiText(TEXT_ALL_TURNS_AT_ONCE))};
    DrawPanelWells(&gBackView, wells);
    SetTextColour(TEXT_COLOUR_DEFAULT);
    PrintInElement(TITLE_ELEMENT, "%s", title);
    PrintInElement(COMMON_LABEL_ELEMENT, "%s", GuiText(TEXT_ALL_TURNS_AT_ONCE));
    gRedrawBackground = 0;
    for (int i = 0; i < TURNS; ++i)
        PrintXY(28 + ColumnX(i), 245 + RowY(i), &gBackView, "%d", i + 1);
}

void PrestigeBucketsButtonBack(int16_t entry)
{
    if (entry < 0 || entry >= PRESTIGE_ENTRIES) return;
    const HotspotRect& r = gPrestigeBucketsButtons[entry].rect;
    RestoreBackdrop(r.left, r.top, r.right, r.bottom);
}

void DrawPrestigeBucketSlot(int16_t entry)
{
    if (entry < SLOT_FIRST || entry > COMMON_BOX) return;
    const HotspotRect& r = gPrestigeBucketsButtons[entry].rect;
    // The digits hang below the box: the backdrop under the whole line goes back
    // first, or a shorter number would leave the old one's lower half standing.
    RestoreBackdrop(r.left, r.top, r.right, r.top + TEXT_LINE_HEIGHT - 1);
    SetTextColour(TEXT_COLOUR_DEFAULT);
    const int middle = (r.left + r.right + 1) / 2;
    if (entry == COMMON_BOX) {
        PrintInBoxCentered(r.left, r.top, r.right + 1, r.top + TEXT_LINE_HEIGHT, &gBackView, "%d",
                           int(gPrestigeCommonValue));
        return;
    }
    const ScenarioPlayer* p = Player();
    if (p) PrintXY(middle - 10, r.top, &gBackView, "%d", int(p->prestigePerTurn[entry]));
}

void PrestigeBucketSlotClick() {}

void PrestigeBucketsCommonClick() {}

void PrestigeBucketUpButton()
{
    StepTurn(UP_FIRST, PrestigeStepUp);
}

void PrestigeBucketDownButton()
{
    StepTurn(DOWN_FIRST, PrestigeStepDown);
}

void AllPrestigeBucketsUp()
{
    SetAll(PrestigeStepUp(gPrestigeCommonValue));
}

void AllPrestigeBucketsDown()
{
    SetAll(PrestigeStepDown(gPrestigeCommonValue));
}

void PrestigeBucketsExit()
{
    SetGameMode(MODE_EDIT_HEX, 1);
}
