// The high-score table and its screen (MODE_HIGH_SCORES).
#include "shell/Highscore.h"

#include <cstring>
#include <vector>

#include "data/Files.h"
#include "data/ByteIO.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "rules/GameState.h"
#include "shell/Dossier.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"

HighScoreEntry gHighScores[HIGH_SCORE_COUNT] = {};

namespace {

constexpr int PANEL_IMAGE = 0, PANEL_X = 120, PANEL_Y = 170, PANEL_PERCENT = 60;
constexpr int ELEMENT_NAME_0 = 183, ELEMENT_SCORE_0 = 188, ELEMENT_TITLE_0 = 193;
constexpr int TEXT_COLOUR = 9;
constexpr int HEADING_LEFT = 260, HEADING_TOP = 140, HEADING_RIGHT = 539, HEADING_BOTTOM = 163;

// The nations a stored entry may name; any other is worked out again from the name.
constexpr uint8_t kKnownNations[] = {1, 2, 8, 9};

int16_t ReadI16(const uint8_t* p)
{
    return ByteReader(p, 2).i16();
}

const char* LeaderName(const HighScoreEntry& e)
{
    return reinterpret_cast<const char*>(e.dossier + DOSSIER_LEADER_NAME);
}

bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = uint8_t(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = uint8_t(y - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

// Older tables kept no nation: the leader names table is laid out by nation in blocks
// of a hundred, so a known name tells it.
void RepairNation(HighScoreEntry& e)
{
    uint8_t& nation = e.dossier[DOSSIER_NATION];
    for (uint8_t known : kKnownNations)
        if (nation == known) return;
    for (int i = 0; i < TEXT_TABLE_LINES; ++i) {
        const char* name = GetText(TEXT_NAMES, i);
        if (!name || !SameNameIgnoringCase(name, LeaderName(e))) continue;
        nation = i < 100 ? 8 : i < 200 ? 2 : i < 300 ? 9 : 1;
        return;
    }
}

// Why a used entry of a file cannot stand in the table, or null when it can. The
// dossier passes the same check as a saved game's dossiers.
const char* CheckUsedEntry(const HighScoreEntry& e)
{
    if (e.score < 0 || e.score > HIGH_SCORE_MAX) return "its score is outside 0..300";
    DossierRecord dossier;
    std::memcpy(&dossier, e.dossier, sizeof dossier);
    return CheckDossierRecord(dossier);
}

bool EntryHasRoom(int16_t index)
{
    return index >= 0 && index < HIGH_SCORE_COUNT;
}

// The saved screen again under a button, so the highlight frame laid over it goes.
void RestoreHighScoreButtonBackground(int16_t index)
{
    if (index < 0 || index >= HIGH_SCORE_ENTRIES) return;
    const HotspotRect& r = gHighScoreButtons[index].rect;
    PixelRect source = {r.left, r.top, r.right + 1, r.bottom + 1};
    BltToBackClipped(r.left, r.top, gSavedScreenSurface, &source, nullptr, 0);
}

} // namespace

int HighScoreTitleText(int score)
{
    if (score < 151) return TEXT_SCORE_TITLE_LOW;
    if (score < 251) return TEXT_SCORE_TITLE_MID;
    return TEXT_SCORE_TITLE_HIGH;
}

uint8_t ReadHighScoreBytes(const uint8_t* data, size_t size, HighScoreEntry* out)
{
    // A shorter file (an older, cut or partly written one) is read as far as it goes;
    // the rest of the table is empty. A longer one is not a table of ours.
    if (size > HIGH_SCORE_FILE_BYTES)
        return uint8_t(LoadFail("\"%s\" holds %zu bytes, more than the %zu of a score table",
                                HIGH_SCORE_FILE_NAME, size, HIGH_SCORE_FILE_BYTES));
    std::vector<HighScoreEntry> file(HIGH_SCORE_COUNT);
    std::memset(file.data(), 0, HIGH_SCORE_FILE_BYTES);
    ByteReader in(data, size);
    for (HighScoreEntry& e : file) {
        // The entry the file ends in keeps the bytes it has; the rest of it stays zero.
        if (in.remaining() < sizeof e) {
            in.bytes(&e, in.remaining());
            break;
        }
        in.record(e);
    }
    // A damaged entry is left out and the good ones keep their order, closing up, so
    // that one bad entry never costs the others (the table is written back whole with
    // the next score). An empty entry's bytes mean nothing and are cleared.
    std::vector<HighScoreEntry> table(HIGH_SCORE_COUNT);
    std::memset(table.data(), 0, HIGH_SCORE_FILE_BYTES);
    size_t kept = 0;
    int lost = 0;
    const char* firstWhy = nullptr;
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        HighScoreEntry& e = file[size_t(i)];
        const char* why = e.used > 1 ? "it is marked neither used nor empty"
                          : e.used   ? CheckUsedEntry(e)
                                     : nullptr;
        if (why) {
            DebugOutput("\"%s\": entry %d is left out: %s \n", HIGH_SCORE_FILE_NAME, i, why);
            if (!lost++) firstWhy = why;
            continue;
        }
        if (!e.used) continue;
        RepairNation(e);
        table[kept++] = e;
    }
    std::memcpy(out, table.data(), HIGH_SCORE_FILE_BYTES);
    // The table is taken, but the player is told what it lost.
    if (lost) LoadFail("%d damaged entr%s left out: %s", lost, lost == 1 ? "y" : "ies", firstWhy);
    return 1;
}

uint8_t LoadHighScores()
{
    char path[MAX_PATH_CHARS];
    MakeProgramPath(HIGH_SCORE_FILE_NAME, path);
    if (!KernelFileExists(path)) return 0;
    const GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    const long long size = GameFileSize(f);
    // A longer file is no table of ours, and is not read at all.
    if (size > (long long)HIGH_SCORE_FILE_BYTES) {
        KernelCloseFile(f);
        return uint8_t(LoadFail("\"%s\" holds %lld bytes, more than the %zu of a score table",
                                HIGH_SCORE_FILE_NAME, size, HIGH_SCORE_FILE_BYTES));
    }
    std::vector<uint8_t> bytes(HIGH_SCORE_FILE_BYTES);
    const size_t want = size < 0 ? 0 : size_t(size);
    const bool read = size >= 0 && ReadGameFile(f, bytes.data(), want);
    KernelCloseFile(f);
    if (!read) return uint8_t(LoadFail("\"%s\" could not be read", HIGH_SCORE_FILE_NAME));
    return ReadHighScoreBytes(bytes.data(), want, gHighScores);
}

uint8_t SaveHighScores()
{
    char path[MAX_PATH_CHARS];
    MakeProgramPath(HIGH_SCORE_FILE_NAME, path);
    const GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    if (!WriteGameFile(f, gHighScores, HIGH_SCORE_FILE_BYTES)) {
        AbandonGameFile(f);
        return 0;
    }
    return CloseGameFile(f) ? 1 : 0;
}

int16_t DossierScore(const uint8_t* dossier)
{
    // Summed wide: counts from a long campaign or an old file must not wrap the sums.
    static constexpr int kWeight[4] = {300, 200, 100, 0};
    long long points = 0, played = 0;
    for (int r = 0; r < 4; ++r) {
        const int count = ReadI16(dossier + DOSSIER_RESULT_COUNTS + 2 * size_t(r));
        if (count <= 0) continue;
        points += (long long)kWeight[r] * count;
        played += count;
    }
    return played ? int16_t(points / played) : 0;
}

int16_t ComputeCampaignScore()
{
    uint8_t dossier[DOSSIER_RECORD_BYTES];
    CopyPlayerDossier(0, dossier);
    return DossierScore(dossier);
}

int AddHighScoreEntry(const uint8_t* dossier, uint8_t nation)
{
    const int16_t score = DossierScore(dossier);
    int place = 0;
    // An equal score keeps its place: the newer entry goes after it.
    while (place < HIGH_SCORE_COUNT && gHighScores[place].used && gHighScores[place].score >= score)
        ++place;
    if (place == HIGH_SCORE_COUNT) return -1;
    std::memmove(&gHighScores[place + 1], &gHighScores[place],
                 sizeof(HighScoreEntry) * size_t(HIGH_SCORE_COUNT - 1 - place));
    HighScoreEntry& e = gHighScores[place];
    std::memcpy(e.dossier, dossier, DOSSIER_RECORD_BYTES);
    // The name is printed and compared as a string: it ends within its field.
    e.dossier[DOSSIER_LEADER_NAME + DOSSIER_NAME_BYTES - 1] = 0;
    for (int m = 0; m < DOSSIER_MEDALS; ++m)
        e.dossier[DOSSIER_MEDAL_NAMES + DOSSIER_NAME_BYTES * size_t(m + 1) - 1] = 0;
    e.dossier[DOSSIER_NATION] = nation;
    e.score = score;
    e.used = 1;
    SaveHighScores();
    return place;
}

void AddHighScore()
{
    uint8_t dossier[DOSSIER_RECORD_BYTES];
    CopyPlayerDossier(0, dossier);
    AddHighScoreEntry(dossier, gScenarioPlayers[0].nations[0]);
}

// --- The screen --------------------------------------------------------------------

namespace {

// The dossier buttons and the score lines beside them, 37 pixels apart.
constexpr HotspotRow kDossierButtons{.first = HotspotEdges(133, 180, 158, 205),
                                     .stepY = 37,
                                     .flags = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
                                     .shape = 79,
                                     .text = 54,
                                     .calls = {.preDraw = RestoreHighScoreButtonBackground,
                                               .click = ShowHighScoreDossier,
                                               .hover = HighScoreHover}};
constexpr HotspotRow kRows{.first = HotspotEdges(169, 180, 653, 195),
                           .stepY = 37,
                           .flags = HOTSPOT_VISIBLE | HOTSPOT_POST_DRAW,
                           .calls = {.postDraw = DrawHighScoreEntry, .hover = HighScoreHover}};

} // namespace

HotspotRecord gHighScoreButtons[HIGH_SCORE_ENTRIES + 1] = {
    kDossierButtons[0],
    kDossierButtons[1],
    kDossierButtons[2],
    kDossierButtons[3],
    kDossierButtons[4],
    kRows[0],
    kRows[1],
    kRows[2],
    kRows[3],
    kRows[4],
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
                HotspotEdges(627, 370, 652, 395), 98, 110,
                {.preDraw = RestoreHighScoreButtonBackground,
                 .click = LeaveHighScoreScreen,
                 .hover = HighScoreHover}),
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = HighScoreHover}),
    HOTSPOT_TABLE_END,
};

void InitHighScoreScreen()
{
    SetHotspotList(gHighScoreButtons);
    gActiveButton = -1;
    DrawHighScoreBackdrop();
    // A stored dossier opens only where the dossier screen stands.
    for (int16_t i = 0; i < HIGH_SCORE_COUNT; ++i)
        SetListButtonActive(gHighScoreButtons, int16_t(HS_DOSSIER_0 + i),
                            gHighScores[i].used && ScreenBuilt(MODE_DOSSIER));
}

void DrawHighScoreBackdrop()
{
    DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
    SaveScreenBackground();
    DrawShapeImageBlended(&gSavedScreenView, &gShapesCareer, PANEL_IMAGE, PANEL_X, PANEL_Y,
                          PANEL_PERCENT);
    // The table's slots at full strength, so that neither the backdrop's title nor its
    // frame lines cross a row; its heading on a well of its own above it.
    static constexpr PanelWellRect kTable[] = {{126, 176, 673, 463}};
    DrawPanelPictureWells(&gSavedScreenView, &gShapesCareer, PANEL_IMAGE, PANEL_X, PANEL_Y, kTable);
    static constexpr PanelWellRect kHeading[] = {
        {HEADING_LEFT, HEADING_TOP, HEADING_RIGHT, HEADING_BOTTOM}};
    DrawPanelWells(&gSavedScreenView, kHeading);
}

void DrawHighScoreScreen()
{
    if (!gRedrawBackground) return;
    RestoreScreenBackground();
    SetTextColour(TEXT_COLOUR_BRIGHT_YELLOW);
    PrintInBoxCentered(HEADING_LEFT, HEADING_TOP + 5, HEADING_RIGHT, HEADING_BOTTOM - 4, &gBackView,
                       "%s", GuiText(TEXT_HEADING));
    bool empty = true;
    for (const HighScoreEntry& e : gHighScores)
        empty = empty && !e.used;
    SetTextColour(TEXT_COLOUR);
    if (empty) PrintInElement(ELEMENT_NAME_0, "%s", GuiText(TEXT_EMPTY));
    SetTextColour(0);
    DrawHotspotTable(gHighScoreButtons);
    DrawHighScoreRefusal();
    gRedrawBackground = 0;
}

void DrawHighScoreEntry(int16_t index)
{
    const int r = index - HS_ROW_0;
    if (r < 0 || r >= HIGH_SCORE_COUNT) return;
    const HighScoreEntry& e = gHighScores[r];
    if (!e.used) return;
    char name[DOSSIER_NAME_BYTES];
    std::memcpy(name, LeaderName(e), sizeof name);
    name[sizeof name - 1] = 0;
    SetTextColour(TEXT_COLOUR);
    PrintInElement(ELEMENT_NAME_0 + r, "%s", name);
    PrintInElement(ELEMENT_SCORE_0 + r, "%d", int(e.score));
    PrintInElement(ELEMENT_TITLE_0 + r, "%s", GuiText(HighScoreTitleText(e.score)));
    SetTextColour(0);
}

void ShowHighScoreDossier()
{
    const int16_t entry = gActiveButton;
    if (!EntryHasRoom(entry) || !gHighScores[entry].used) return;
    gShownHighScore = entry;
    // The dossier shows a campaign's medals.
    gCampaignGame = 1;
    SetGameMode(MODE_DOSSIER, 1);
}

void HighScoreHover()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    if (now == before) return;
    const auto framed = [](int16_t i) { return EntryHasRoom(i) || i == HS_DONE; };
    if (framed(before)) RedrawHotspot(before);
    if (framed(now)) DrawHotspotHighlight();
    ShowHotspotHelp();
    gLastActiveButton = now;
}

void LeaveHighScoreScreen()
{
    SetGameMode(MODE_START_MENU, 1);
}

DossierRecord* HighScoreDossier(int entry)
{
    if (entry < 0 || entry >= HIGH_SCORE_COUNT || !gHighScores[entry].used) return nullptr;
    return reinterpret_cast<DossierRecord*>(gHighScores[entry].dossier);
}

char gHighScoreRefusal[160] = "";

void NoteHighScoreRefusal(bool tableKept)
{
    char why[sizeof gHighScoreRefusal];
    LoadErrorForPlayer(why, sizeof why);
    if (tableKept)
        FormatTextLine(gHighScoreRefusal, sizeof gHighScoreRefusal, GuiText(TEXT_TABLE_CUT), "s",
                       "The score table was damaged: %s", why);
    else
        FormatTextLine(gHighScoreRefusal, sizeof gHighScoreRefusal, GuiText(TEXT_TABLE_REFUSED),
                       "s", "The score table could not be read (%s); new scores start a fresh one",
                       why);
}

// Under the rows and the stars: the reason an unreadable score file left the table as it
// is, so an empty table is not taken for a lost one without a word.
void DrawHighScoreRefusal()
{
    if (!gHighScoreRefusal[0]) return;
    SurfaceView shadow, box;
    SetBackSurfaceView(&shadow, 170, 415, 611, 457);
    SetBackSurfaceView(&box, 169, 414, 610, 456);
    SetTextColour(TEXT_COLOUR_BLACK);
    DrawTextInRect(0, 0, gHighScoreRefusal, &shadow, 0);
    SetTextColour(TEXT_COLOUR);
    DrawTextInRect(0, 0, gHighScoreRefusal, &box, 0);
    SetTextColour(0);
}
