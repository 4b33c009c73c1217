// Start-up and the release of everything it made.
#include "shell/Init.h"

#include "engine/Dialogs.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/InterfaceShapes.h"
#include "engine/MapLoad.h"
#include "engine/Mapobj.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Font.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "shell/Highscore.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/ShellHooks.h"

const InterfaceShapeFile gInterfaceShapeFiles[INTERFACE_SHAPE_FILES] = {
    {"button2.s16", &gShapesButton2},   {"start.s16", &gShapesStart},
    {"mouse.s16", &gShapesMouse},       {"fire.s16", &gShapesFire},
    {"explode.s16", &gShapesExplode},   {"hex.s16", &gShapesHex},
    {"olduInfo.s16", &gShapesOlduInfo}, {"purchase.s16", &gShapesPurchase},
    {"flags1.s16", &gShapesFlags1},     {"brief.s16", &gShapesBrief},
    {"dossier.s16", &gShapesDossier},   {"oldneqp.s16", &gShapesOldneqp},
    {"career.s16", &gShapesCareer},     {"loadsave.s16", &gShapesLoadsave},
    {"dialog.s16", &gShapesDialog},     {"oldescen.s16", &gShapesOldescen},
    {"mg_scen.s16", &gShapesMgScen},    {"infoicn2.s16", &gShapesInfoicn2},
    {"mainbar.s16", &gShapesMainbar},   {"audio.s16", &gShapesAudio},
    {"airset.s16", &gShapesAirset},     {"gamefunc.s16", &gShapesGamefunc},
    {"airslct.s16", &gShapesAirslct},   {"inspunit.s16", &gShapesInspunit},
    {"deploy.s16", &gShapesDeploy},     {"vicflags.s16", &gShapesVicflags},
    {"leaders.s16", &gShapesLeaders},   {"strngm.s16", &gShapesStrngm},
    {"edplshdn.s16", &gShapesEdplshdn}, {"scendesc.s16", &gShapesScendesc},
    {"edbutton.s16", &gShapesEdbutton},
};

uint8_t gDisplayMade = 0;

namespace {

// Where the unit shapes are loaded among the interface files: after "explode.s16".
constexpr int UNIT_SHAPES_AFTER = 4;

// Why the last load failed, for a message: the loader's own reason, or a plain one
// when the loader gave none.
const char* LoadReason(const char* fallback)
{
    return gLastLoadError[0] ? gLastLoadError : fallback;
}

constexpr const char* kTextFileCutShort =
    "The text file %s holds only %d of its %d lines; the texts past its end show as nothing.";
// The widest a word of a start-up notice may be: a long path goes on below in pieces.
constexpr int NOTICE_WORD_WIDTH = 560;

// The interface texts read from the user folder that hold fewer lines than the game's
// own copies, told on standard error now and kept for the start menu.
std::string NoteShortTextFiles()
{
    std::string notice;
    for (int i = 0; i < gShortTextFileCount && i < MAX_SHORT_TEXT_FILES; ++i) {
        const ShortTextFile& f = gShortTextFiles[i];
        ReportToUser("the text file %s holds only %d of its %d lines; the texts past its end "
                     "show as nothing",
                     f.path, int(f.lines), int(f.expected));
        char line[PROMPT_TEXT_CHARS + 1];
        FormatTextLine(line, sizeof line, GuiText(TEXT_TEXT_FILE_CUT_SHORT), "sdd",
                       kTextFileCutShort, f.path, int(f.lines), int(f.expected));
        if (!notice.empty()) notice += "\n";
        notice += line;
    }
    return BreakOverlongWords(notice.c_str(), NOTICE_WORD_WIDTH);
}

} // namespace

void InitFail(int code, const char* format, ...)
{
    char why[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, sizeof why, format, args);
    va_end(args);
    DebugOutput("ERROR : InitFail %d: %s\n", code, why);
    ReportToUser("start-up failed: %s", why);
    ShutdownSound();
    ReleaseDirectDrawObjects();
    if (gPlatform.window) gPlatform.window->Destroy();
    throw ProgramExit{EXIT_STARTUP_FAILED};
}

uint8_t InitBlitTargets()
{
    if (!gBackSurface || !gChatSurface || !gMapSurface || !gLabelSurface) return 0;
    FillSurface(gChatSurface, gColourKey);
    return InitShapeLibrary(gRgb555, gColourKey);
}

uint8_t LoadUnitShapes()
{
    for (ShapeSet& set : gUnitShapes)
        FreeShapeSet(&set);
    ClearShapeNames();
    RegisterEquipmentShapes();
    for (int i = 0; i < gShapeNameCount && i < MAX_UNIT_SHAPES; ++i) {
        char member[32];
        std::snprintf(member, sizeof member, "%.*s.s16", int(sizeof gShapeNames[i] - 1),
                      gShapeNames[i]);
        // A unit shape file that is missing leaves its slot empty; the unit then
        // draws the fallback picture.
        LoadShapeFile(member, &gUnitShapes[i]);
    }
    ResolveEquipmentShapes();
    return 1;
}

uint8_t LoadInterfaceShapes()
{
    for (int i = 0; i < INTERFACE_SHAPE_FILES; ++i) {
        const InterfaceShapeFile& f = gInterfaceShapeFiles[i];
        ClearLoadError();
        if (!LoadShapeFile(f.file, f.set)) {
            if (!gLastLoadError[0]) LoadFail("%s is missing from the archive", f.file);
            return 0;
        }
        if (f.set == &gShapesMouse) {
            // A picture taken from a set loaded before this one is gone with it.
            ForgetCursorPicture();
            SetCursorShape(0);
        }
        if (i == UNIT_SHAPES_AFTER) LoadUnitShapes();
    }
    return 1;
}

void FreeAllShapes()
{
    // The cursor's picture is a surface of "mouse.s16".
    ForgetCursorPicture();
    for (ShapeSet& set : gUnitShapes)
        FreeShapeSet(&set);
    for (const InterfaceShapeFile& f : gInterfaceShapeFiles)
        FreeShapeSet(f.set);
    // The loaded map's object pictures: a set left pointing at released surfaces would
    // be released again by the next map load, whatever surface had taken their place.
    FreeShapeSet(&gMapObjectShapes);
}

void ReleaseDirectDrawObjects()
{
    FreeAllShapes();
    // The map objects' save-under surfaces go with the rest: a table left pointing at
    // released surfaces would be drawn through by the next run in the same process.
    ClearMapObjects();
    if (gDisplayMade) {
        ReleaseFrameSurfaces();
        gDisplayMade = 0;
    }
    FreeGlobalText();
    CloseFastFile();
    FreeScenarioList();
    DeleteTextFont();
}

uint8_t DoInit()
{
    WindowSystem* window = gPlatform.window;
    if (!window || !window->Create(WINDOW_TITLE, SCREEN_WIDTH, SCREEN_HEIGHT)) {
        ReportToUser("no display: the game window cannot be opened");
        return 0;
    }
    // Active only with the focus; activation messages follow its later changes.
    gAppActive = window->HasFocus() ? 1 : 0;

    char path[MAX_PATH_CHARS];
    if (!InitDataPaths()) {
        ReportToUser("start-up failed: the program folder cannot be found");
        window->Destroy();
        return 0;
    }
    // What a run killed while saving left in the user folder: a set of files half put
    // in place is finished, and the temporary files of unfinished saves go.
    KernelFinishPendingCommit();
    KernelRemoveStaleTemps();
    LoadLanguageConfigFile();
    FormatVersionText();

    ClearMapObjects();
    ClearUnitMap();

    MakeProgramPath(ARCHIVE_FILE_NAME, path);
    ClearLoadError();
    if (!InitFastFile(path, ARCHIVE_HANDLES)) {
        ReportToUser("start-up failed: the data archive %s cannot be opened: %s",
                     ShownPath(path).c_str(), LoadReason("the file is missing"));
        window->Destroy();
        return 0;
    }

    // The game draws its own cursor.
    window->ShowSystemCursor(false);

    gDisplayMade = 1;
    const DDResult dd = CreateFrameSurfaces();
    if (dd != DD_OK) {
        const char* name = DDResultName(dd);
        InitFail(int(dd), "the display cannot be set up (%s)", name ? name : "unknown error");
    }

    if (!InitSound()) InitFail(INITFAIL_SOUND, "sound cannot be started");

    MakeProgramPath(EQUIPMENT_FILE_NAME, path);
    ClearLoadError();
    if (!LoadEquipmentFile(path))
        InitFail(INITFAIL_EQUIPMENT, "the equipment catalogue %s cannot be loaded: %s",
                 ShownPath(path).c_str(), LoadReason("the file is missing or unreadable"));

    if (!InitBlitTargets()) InitFail(INITFAIL_BLIT_TARGETS, "the drawing surfaces are missing");

    if (!LoadInterfaceShapes())
        InitFail(INITFAIL_SHAPES, "an interface shape file of %s cannot be loaded: %s",
                 ARCHIVE_FILE_NAME, gLastLoadError);

    InitQuickTime();

    // The texts and the font are files of the data set like the others: without them
    // no screen could say anything, so their absence ends start-up too.
    ClearLoadError();
    if (!InitGlobalText())
        InitFail(INITFAIL_TEXTS, "the interface texts cannot be loaded: %s",
                 LoadReason("a text file is missing"));
    if (!CreateTextFont()) InitFail(INITFAIL_FONT, "the font %s cannot be opened", FONT_FILE_NAME);
    // After the font, which measures the notice's words.
    const std::string textNotice = NoteShortTextFiles();
    InstallDialogHost();
    ClearPlayerTable();
    std::memset(&gUnits, 0, sizeof gUnits);

    FillSurface(gBackSurface, 0);
    SetGameMode(MODE_START_MENU, 0);

    SeedRandomFromClock();
    ClearLoadError();
    const uint8_t scoresRead = LoadHighScores();
    if (gLastLoadError[0]) NoteHighScoreRefusal(scoresRead != 0);
    LoadInitFile();

    gForcedResult[0] = 255; // no forced result
    gForcedResult[1] = 255;

    int16_t refusalLine = 0;
    const uint8_t lobby = gShellHooks.connectUsingLobby(refusalLine);
    if (lobby == 0) {
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 0);
        gRedrawAll = 1;
    } else {
        gKeepNetSession = 0;
        PlayMovie("intro.mov");
        // A lobby's start that could not be used, and texts cut short, are told over
        // the start menu.
        std::string notice = lobby == 2 && refusalLine ? GuiText(refusalLine) : "";
        if (!textNotice.empty()) notice += (notice.empty() ? "" : "\n\n") + textNotice;
        if (!notice.empty()) {
            SetGameMode(MODE_START_MENU, 1);
            ShowMessage(notice.c_str());
        }
    }
    return 1;
}
