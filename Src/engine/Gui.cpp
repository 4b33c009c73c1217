// The game-mode switch and the draw hub.
#include "engine/Gui.h"

#include "engine/Accel.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/EngineHooks.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "engine/TextDraw.h"

int32_t gGameMode = 0;
int32_t gLastGameMode = 0;
int32_t gModalBaseMode = 0;
int16_t gRedrawBackground = 0;

namespace {

// MODE_MAP_BACKDROP shows the bare map and takes no clicks. The table stays installed but
// counts as empty, so reinstalling it (SetHotspotList recounts) brings it back.
void InitMapBackdrop()
{
    gHotspotCount = -1;
}

void DrawMapBackdrop()
{
    // This buffer now shows the map at the current position (see the per-buffer
    // memory of the frame code); the other buffer keeps its own.
    RefreshMapView(true, 0);
    DrawAnimationLayer();
    gEngineHooks.clearScreenBars();
}

} // namespace

// The engine's own modes; the layers above install the rest.
// clang-format off
GameModeEntry gGameModeTable[GAME_MODE_LAST + 1] = {
    {nullptr, nullptr, nullptr},
    /* 1 */ {InitMapBackdrop, DrawMapBackdrop, nullptr},
    /* 2..6 */ {}, {}, {}, {}, {},
    /* 7..11 */ {}, {}, {}, {}, {},
    /* 12..16 */ {}, {}, {}, {}, {},
    /* 17..21 */ {}, {}, {}, {}, {},
    /* 22..26 */ {}, {}, {}, {}, {},
    /* 27 */ {InitWaitMode, nullptr, nullptr},
    /* 28 */ {InitPromptMode, nullptr, DrawPromptScreen},
};
// clang-format on
GameModeEntry gGameModeFallback = {};

void InstallGameModes(std::span<const GameModeRow> rows)
{
    for (const GameModeRow& r : rows)
        if (r.mode >= GAME_MODE_FIRST && r.mode <= GAME_MODE_LAST) gGameModeTable[r.mode] = r.entry;
}

bool IsOverlayMode(int32_t mode)
{
    return mode == MODE_OPTIONS_MENU || mode == MODE_WAIT || mode == MODE_PROMPT ||
           mode == MODE_TEXT_ENTRY || mode == MODE_MESSAGE_BOX;
}

int32_t ShownScreenMode()
{
    return IsOverlayMode(gGameMode) ? gLastGameMode : gGameMode;
}

void (*GameModeInit(int32_t mode))()
{
    if (mode < GAME_MODE_FIRST || mode > GAME_MODE_LAST) return gGameModeFallback.init;
    return gGameModeTable[mode].init;
}

void (*GameModeDraw(int32_t mode))()
{
    if (mode < GAME_MODE_FIRST || mode > GAME_MODE_LAST_DRAWN) return gGameModeFallback.draw;
    return gGameModeTable[mode].draw;
}

namespace {

void DrawOverlayPart(int32_t mode)
{
    if (mode < GAME_MODE_FIRST || mode > GAME_MODE_LAST) return;
    if (auto overlay = gGameModeTable[mode].overlay) overlay();
}

// The screen under the current overlay. That screen can itself be an overlay: the
// options menu's exit prompt runs over MODE_OPTIONS_MENU, which draws over its own base. The
// prompt records that base in gModalBaseMode, so the stack is drawn bottom up. Only
// that one extra level exists, and a base that is itself an overlay (or the
// overlay's own number) is left out rather than followed.
void DrawBaseScreen(int32_t screen)
{
    if (!IsOverlayMode(screen)) {
        if (auto draw = GameModeDraw(screen)) draw();
        return;
    }
    if (!IsOverlayMode(gModalBaseMode)) {
        if (auto draw = GameModeDraw(gModalBaseMode)) draw();
    }
    DrawOverlayPart(screen);
}

} // namespace

void SetGameMode(int32_t mode, uint8_t redraw)
{
    if (mode == gGameMode) return;
    // However a deployment ends (its done button, the turn clock, the end of the
    // scenario), its panel goes with it.
    gEngineHooks.gameModeSwitching(mode);
    gDirtyOverflow = 1;
    SetCursorShape(0);
    HideFloatingText();
    gLastGameMode = gGameMode;
    gGameMode = mode;
    if (auto init = GameModeInit(mode)) init();
    if (redraw) InvalidateScreen(1);
}

void InitPopupMenuMode() {}

void RestoreLastGameMode()
{
    const int32_t overlay = gGameMode;
    gRedrawAll = 1;
    SetGameMode(gLastGameMode, 0);
    gLastGameMode = overlay;
}

uint8_t DrawScreen()
{
    if (!gAppActive) return 0;
    // The screen is drawn without the pointer and the label over it: what was saved from
    // under them would otherwise go back over the new picture when they are taken off.
    RestoreCursorOverlay();
    if (IsOverlayMode(gGameMode)) {
        DrawBaseScreen(gLastGameMode);
        DrawOverlayPart(gGameMode);
    } else {
        DrawBaseScreen(gGameMode);
    }
    FlipSurface();
    gRedrawAll = 0;
    return 1;
}

uint8_t InvalidateScreen(uint8_t redrawNow)
{
    gRedrawAll = 1;
    gRedrawBackground = 1;
    gDirtyOverflow = 1;
    if (redrawNow) return DrawScreen();
    return 1;
}
