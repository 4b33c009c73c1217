// The interface shape files that start-up loads: one ".s16" member per file, with
// every image the screens draw, at the sizes the screens place them.
//
// The start menu, the e-mail menu and the text page have their finished pictures
// (InterfaceScreens.cpp). Every other file is drawn plainly here from the size table:
// a bevelled panel of the right size for each image, so that the game starts and the
// screens that are still to come have something of the right shape to draw. A file
// that an earlier step already made (the cursor, effects or flags drawn elsewhere) is
// left as that step made it.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "InterfaceArt.h"
#include "Mkdata.h"
#include "engine/ShapeWriter.h"

namespace {

// A run of images first..last of a file, each width x height.
struct ImageRun {
    const char* file;
    int first;
    int last;
    int width;
    int height;
};

// The image count of every file, then its sizes: later runs of a file override earlier
// ones, so each file starts with its default size over all of its images.
struct FileCount {
    const char* file;
    int images;
};

constexpr FileCount kFiles[] = {
    {"button2.s16", 222}, {"start.s16", 6},     {"mouse.s16", 36},    {"fire.s16", 342},
    {"explode.s16", 13},  {"hex.s16", 1},       {"olduInfo.s16", 17}, {"purchase.s16", 25},
    {"flags1.s16", 120},  {"brief.s16", 10},    {"dossier.s16", 3},   {"oldneqp.s16", 1},
    {"career.s16", 1},    {"loadsave.s16", 21}, {"dialog.s16", 20},   {"oldescen.s16", 44},
    {"mg_scen.s16", 115}, {"infoicn2.s16", 80}, {"mainbar.s16", 3},   {"audio.s16", 2},
    {"airset.s16", 19},   {"gamefunc.s16", 4},  {"airslct.s16", 27},  {"inspunit.s16", 17},
    {"deploy.s16", 1},    {"vicflags.s16", 3},  {"leaders.s16", 6},   {"strngm.s16", 264},
    {"edplshdn.s16", 6},  {"scendesc.s16", 2},  {"edbutton.s16", 72},
};

constexpr ImageRun kSizes[] = {
    // Picture buttons: normal 0..73, pressed 74..147, inactive 148..221.
    {"button2.s16", 0, 221, 25, 25},
    {"button2.s16", 45, 52, 26, 26},
    {"button2.s16", 119, 126, 26, 26},
    {"button2.s16", 193, 200, 26, 26},
    {"button2.s16", 53, 60, 20, 20},
    {"button2.s16", 127, 134, 20, 20},
    {"button2.s16", 201, 208, 20, 20},
    {"button2.s16", 66, 70, 26, 26},
    {"button2.s16", 140, 144, 26, 26},
    {"button2.s16", 214, 218, 26, 26},
    // The start backdrop and the game room's ground, full screen; the multiplayer
    // cards' grounds, each its card's size.
    {"start.s16", 0, 3, 800, 600},
    {"start.s16", 2, 2, 258, 253},
    {"start.s16", 3, 3, 290, 227},
    {"start.s16", 4, 5, 800, 600},
    // Cursors: at most 80 x 60; the attack cursor is a hex.
    {"mouse.s16", 0, 35, 32, 32},
    {"mouse.s16", 1, 1, 60, 50},
    // The marker of a spotted but unidentified unit, drawn in a unit frame's place.
    {"mouse.s16", 35, 35, 48, 40},
    // Firing frames, centred on the unit and reaching past its hex; explosions fill it.
    {"fire.s16", 0, 341, 96, 84},
    {"explode.s16", 0, 12, 60, 50},
    {"hex.s16", 0, 0, 60, 50},
    // Deployment markers and the can-fire marker.
    {"olduInfo.s16", 0, 16, 20, 20},
    // Purchase screen: full-screen picture, three backdrop pieces, class tabs in
    // three states.
    {"purchase.s16", 0, 0, 800, 600},
    {"purchase.s16", 1, 1, 84, 520},
    {"purchase.s16", 2, 2, 516, 520},
    {"purchase.s16", 3, 3, 162, 520},
    {"purchase.s16", 4, 24, 53, 50},
    // Small flags, large flags, two unused runs, strategic-view dots.
    {"flags1.s16", 0, 19, 20, 13},
    {"flags1.s16", 20, 79, 60, 40},
    {"flags1.s16", 80, 119, 4, 4},
    // Between-turns panel, the message box's frame corners and edges and its ground
    // tile (drawn by their own step).
    {"brief.s16", 0, 0, 550, 164},
    {"brief.s16", 1, 8, 12, 12},
    {"brief.s16", 2, 2, 12, 6},
    {"brief.s16", 4, 4, 6, 12},
    {"brief.s16", 6, 6, 12, 6},
    {"brief.s16", 8, 8, 6, 12},
    {"brief.s16", 9, 9, 64, 64},
    {"dossier.s16", 0, 2, 26, 52},
    {"oldneqp.s16", 0, 0, 578, 472},
    {"career.s16", 0, 0, 560, 300},
    // File screen panel, the hovered row's frame, and its button in three states.
    {"loadsave.s16", 0, 0, 412, 444},
    {"loadsave.s16", 1, 20, 25, 25},
    {"loadsave.s16", 1, 1, 328, 20},
    // Multiplayer: the entry field, the closed plate, the cards, the time-limit frame, the radio
    // button,
    // the players choices and the time-limit toggle (normal, selected 10 on, greyed 5
    // on; the field and the frames only show their normal image, which the others'
    // greyed and selected ones overlap).
    {"dialog.s16", 0, 19, 20, 20},
    {"dialog.s16", 0, 0, 209, 21},
    {"dialog.s16", 1, 1, 336, 66},
    {"dialog.s16", 2, 2, 258, 253},
    {"dialog.s16", 3, 3, 290, 227},
    {"dialog.s16", 4, 4, 328, 44},
    {"dialog.s16", 5, 5, 20, 28},
    {"dialog.s16", 10, 10, 20, 28},
    {"dialog.s16", 15, 15, 20, 28},
    {"dialog.s16", 6, 8, 46, 28},
    {"dialog.s16", 11, 13, 46, 28},
    {"dialog.s16", 16, 18, 46, 28},
    {"dialog.s16", 9, 9, 25, 25},
    {"dialog.s16", 14, 14, 25, 25},
    {"dialog.s16", 19, 19, 25, 25},
    // Prestige table and unit editor backdrops, hex editor flags and buttons.
    {"oldescen.s16", 0, 43, 26, 20},
    {"oldescen.s16", 0, 0, 800, 600},
    {"oldescen.s16", 4, 4, 800, 600},
    {"oldescen.s16", 1, 1, 200, 60},
    {"oldescen.s16", 6, 9, 16, 12},
    // Scenario and editor pictures: choice buttons and tabs in three states.
    {"mg_scen.s16", 0, 114, 26, 26},
    {"mg_scen.s16", 1, 1, 240, 18},
    {"mg_scen.s16", 13, 13, 240, 18},
    {"mg_scen.s16", 49, 49, 240, 18},
    {"mg_scen.s16", 85, 85, 240, 18},
    {"mg_scen.s16", 48, 48, 300, 20},
    {"mg_scen.s16", 84, 84, 300, 20},
    {"mg_scen.s16", 25, 25, 35, 28},
    // The settings screen's choice buttons and hover frames.
    {"mg_scen.s16", 2, 2, 35, 28},
    {"mg_scen.s16", 4, 4, 41, 27},
    {"mg_scen.s16", 6, 6, 60, 28},
    {"mg_scen.s16", 14, 23, 33, 26},
    {"mg_scen.s16", 50, 59, 33, 26},
    {"mg_scen.s16", 86, 95, 33, 26},
    {"mg_scen.s16", 41, 41, 33, 26},
    {"mg_scen.s16", 77, 77, 33, 26},
    {"mg_scen.s16", 113, 113, 33, 26},
    // The sides screen's side buttons and budget boxes.
    {"mg_scen.s16", 39, 40, 27, 28},
    {"mg_scen.s16", 75, 76, 27, 28},
    {"mg_scen.s16", 111, 112, 27, 28},
    {"mg_scen.s16", 42, 42, 60, 28},
    {"mg_scen.s16", 78, 78, 60, 28},
    {"mg_scen.s16", 114, 114, 60, 28},
    {"mg_scen.s16", 61, 61, 35, 28},
    {"mg_scen.s16", 97, 97, 35, 28},
    // Unit boxes and badges: normal 0..22, pressed 23..45.
    {"infoicn2.s16", 0, 79, 20, 20},
    {"infoicn2.s16", 32, 33, 118, 56},
    {"infoicn2.s16", 56, 56, 118, 56},
    {"infoicn2.s16", 79, 79, 118, 56},
    {"infoicn2.s16", 34, 55, 44, 53},
    {"infoicn2.s16", 57, 78, 44, 53},
    // Main bar frame: the long piece at the top and the bottom, the two right ends.
    {"mainbar.s16", 0, 0, 796, 30},
    {"mainbar.s16", 1, 2, 4, 30},
    // Audio panel: slider track and panel.
    {"audio.s16", 0, 0, 12, 240},
    {"audio.s16", 1, 1, 49, 550},
    // Air panels: the panel, the supremacy bar fills, the slider scale, the picture,
    // mission icons.
    {"airset.s16", 0, 0, 340, 500},
    {"airset.s16", 1, 2, 65, 10},
    {"airset.s16", 3, 3, 20, 279},
    {"airset.s16", 4, 4, 208, 40},
    {"airset.s16", 5, 18, 40, 40},
    // Prompt and e-mail panel, the row highlight, the row in two states.
    {"gamefunc.s16", 0, 0, 400, 144},
    {"gamefunc.s16", 1, 3, 152, 20},
    // Air mission and roster strength buttons: normal, pressed (+8), inactive (+16).
    {"airslct.s16", 0, 26, 60, 40},
    {"airslct.s16", 3, 7, 65, 41},
    {"airslct.s16", 11, 15, 65, 41},
    {"airslct.s16", 19, 23, 65, 41},
    {"airslct.s16", 8, 8, 25, 25},
    {"airslct.s16", 16, 16, 25, 25},
    {"airslct.s16", 24, 24, 25, 25},
    {"airslct.s16", 9, 10, 25, 25},
    {"airslct.s16", 17, 18, 25, 25},
    {"airslct.s16", 25, 26, 25, 25},
    // History marker, kill category icons with and without kills.
    {"inspunit.s16", 0, 0, 12, 12},
    {"inspunit.s16", 1, 16, 28, 28},
    {"deploy.s16", 0, 0, 180, 550},
    {"vicflags.s16", 0, 2, 20, 20},
    {"leaders.s16", 0, 5, 16, 16},
    // Strength badges: 66 per player, 22 each for may act, may not, campaign unit.
    {"strngm.s16", 0, 263, 18, 12},
    // Sides screen column headings.
    {"edplshdn.s16", 0, 5, 64, 18},
    {"scendesc.s16", 0, 1, 403, 142},
    // The editor columns' faces, 23 x 23 to fit the narrowest column.
    {"edbutton.s16", 0, 71, 23, 23},
};

// Which images of a plainly drawn file are the pressed or the greyed picture of a
// button, so that a press or a greyed button shows even before the file's art is made.
struct StateRun {
    const char* file;
    int first;
    int last;
    PlainState state;
};

constexpr StateRun kStates[] = {
    {"purchase.s16", 11, 17, PlainState::PRESSED},  {"purchase.s16", 18, 24, PlainState::INACTIVE},
    {"loadsave.s16", 10, 19, PlainState::PRESSED},  {"loadsave.s16", 20, 20, PlainState::INACTIVE},
    {"mg_scen.s16", 36, 71, PlainState::PRESSED},   {"mg_scen.s16", 72, 114, PlainState::INACTIVE},
    {"infoicn2.s16", 23, 45, PlainState::PRESSED},  {"infoicn2.s16", 79, 79, PlainState::PRESSED},
    {"airslct.s16", 0, 10, PlainState::INACTIVE},   {"airslct.s16", 19, 26, PlainState::PRESSED},
    {"inspunit.s16", 9, 16, PlainState::INACTIVE},  {"dialog.s16", 5, 9, PlainState::INACTIVE},
    {"dialog.s16", 10, 14, PlainState::PRESSED},    {"scendesc.s16", 1, 1, PlainState::PRESSED},
    {"airset.s16", 5, 11, PlainState::INACTIVE},    {"oldescen.s16", 24, 24, PlainState::PRESSED},
    {"oldescen.s16", 43, 43, PlainState::INACTIVE},
};

PlainState StateOf(const char* file, int image)
{
    for (const StateRun& run : kStates)
        if (std::string(run.file) == file && image >= run.first && image <= run.last)
            return run.state;
    return PlainState::NORMAL;
}

// Full-screen pictures are the bare map table; large panels are framed like the
// e-mail panel; everything else is a plain button face in its state.
ShapeWriterImage PlainImage(const char* file, int image, int w, int h)
{
    if (std::string(file) == "oldescen.s16" && image == 0) return PrestigeTableBackdrop();
    if (std::string(file) == "oldescen.s16" && image == 4) return UnitEditorBackdrop();
    if (std::string(file) == "oldescen.s16" && image >= 6 && image <= 9)
        return PlayerPennant(image - 6);
    if (w == 800 && h == 600) return TableBackdrop();
    if (w >= 120 && h >= 80) return FramedPanel(w, h, uint32_t(image) + 90);
    return PlainInterfaceImage(w, h, StateOf(file, image));
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool InterfaceImageSize(const char* file, int image, int* width, int* height)
{
    bool found = false;
    for (const ImageRun& run : kSizes) {
        if (std::string(run.file) != file || image < run.first || image > run.last) continue;
        *width = run.width;
        *height = run.height;
        found = true;
    }
    return found;
}

namespace {

bool MakeInterfaceShapes(MkdataContext& ctx)
{
    std::set<std::string> made;
    for (const auto& [name, bytes] : ctx.archiveMembers)
        made.insert(Lower(name));

    for (const FileCount& f : kFiles) {
        if (made.count(Lower(f.file))) continue;
        std::vector<ShapeWriterImage> images;
        if (!DrawFinishedInterfaceFile(f.file, images)) {
            for (int i = 0; i < f.images; ++i) {
                int w = 0, h = 0;
                if (!InterfaceImageSize(f.file, i, &w, &h))
                    return MkdataFail("%s: no size for image %d", f.file, i);
                images.push_back(PlainImage(f.file, i, w, h));
            }
        }
        if (int(images.size()) != f.images)
            return MkdataFail("%s: %zu images drawn, %d wanted", f.file, images.size(), f.images);
        std::vector<uint8_t> bytes = BuildShapeFile(images);
        if (bytes.empty()) return MkdataFail("%s: the shape writer refused the images", f.file);
        ctx.AddArchiveMember(f.file, std::move(bytes));
    }
    return true;
}

// After every step that may draw one of these files itself, before the archive.
MkdataStep s("interface shapes", 85, MakeInterfaceShapes);

} // namespace
