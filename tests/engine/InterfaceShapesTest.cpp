// Covers content/ (the interface shape files) through Src/engine/Shape.cpp.
// The data set's interface shape files, read back from the archive the way start-up
// reads them, and the texts of the start menu, the e-mail menu and the text page.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "engine/DirectDraw.h"
#include "engine/Shape.h"
#include "platform/Blit.h"
#include "platform/Font.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

class InterfaceData : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        user = new TempDir;
        KernelSetFolders(DatasetDir(), user->path());
        opened =
            InitDataPaths() && InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10) == 1;
        texts = opened && InitGlobalText() == 1;
    }
    static void TearDownTestSuite()
    {
        CloseFastFile();
        KernelSetFolders("", "");
        delete user;
    }
    void SetUp() override { ASSERT_TRUE(opened) << gLastLoadError; }
    void TearDown() override { FreeShapeSet(&set); }

    // Loads a member as start-up does; false with the loader's reason.
    ::testing::AssertionResult Load(const char* file)
    {
        FreeShapeSet(&set);
        if (LoadShapeFile(file, &set) != 1)
            return ::testing::AssertionFailure() << file << ": " << gLastLoadError;
        return ::testing::AssertionSuccess();
    }

    static inline TempDir* user = nullptr;
    static inline bool opened = false;
    static inline bool texts = false;
    ShapeSet set{};
};

// Start-up loads these files in this order and stops at the first that fails; the
// counts are the highest image any screen draws, plus one.
TEST_F(InterfaceData, EveryFileStartUpLoadsHoldsEveryImageTheScreensDraw)
{
    const struct {
        const char* file;
        uint32_t images;
    } files[] = {
        {"button2.s16", 222}, {"start.s16", 6},     {"mouse.s16", 36},    {"fire.s16", 342},
        {"explode.s16", 13},  {"hex.s16", 1},       {"olduInfo.s16", 17}, {"purchase.s16", 25},
        {"flags1.s16", 120},  {"brief.s16", 10},    {"dossier.s16", 3},   {"oldneqp.s16", 1},
        {"career.s16", 1},    {"loadsave.s16", 21}, {"dialog.s16", 20},   {"oldescen.s16", 44},
        {"mg_scen.s16", 115}, {"infoicn2.s16", 80}, {"mainbar.s16", 3},   {"audio.s16", 2},
        {"airset.s16", 19},   {"gamefunc.s16", 4},  {"airslct.s16", 27},  {"inspunit.s16", 17},
        {"deploy.s16", 1},    {"vicflags.s16", 3},  {"leaders.s16", 6},   {"strngm.s16", 264},
        {"edplshdn.s16", 6},  {"scendesc.s16", 2},  {"edbutton.s16", 72},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(Load(f.file));
        EXPECT_GE(set.count, f.images) << f.file;
        for (uint32_t i = 0; i < set.count; ++i)
            EXPECT_NE(set.images[i].surface, nullptr) << f.file << " image " << i;
    }
}

// Sizes that follow from where the screens place the pictures: full-screen backdrops,
// the start menu's 25 x 25 buttons in all three states, the e-mail menu's rows, the
// panels that must cover what is printed over them.
TEST_F(InterfaceData, PicturesHaveTheSizesTheirScreensPlaceThemAt)
{
    enum Fit { EXACT, AT_LEAST, AT_MOST };
    const struct {
        const char* file;
        int image;
        int width, height;
        Fit fit;
    } cases[] = {
        {"start.s16", 0, 800, 600, EXACT},
        {"start.s16", 4, 800, 600, EXACT},
        {"start.s16", 5, 800, 600, EXACT},
        {"oldescen.s16", 0, 800, 600, EXACT},
        {"oldescen.s16", 4, 800, 600, EXACT},
        // Start menu buttons (shapes 96, 97, 99, 86, 100, 101, 68, 103, 104, 88 less
        // 68), pressed 74 and inactive 148 images on.
        {"button2.s16", 28, 25, 25, EXACT},
        {"button2.s16", 29, 25, 25, EXACT},
        {"button2.s16", 31, 25, 25, EXACT},
        {"button2.s16", 18, 25, 25, EXACT},
        {"button2.s16", 32, 25, 25, EXACT},
        {"button2.s16", 33, 25, 25, EXACT},
        {"button2.s16", 0, 25, 25, EXACT},
        {"button2.s16", 35, 25, 25, EXACT},
        {"button2.s16", 36, 25, 25, EXACT},
        {"button2.s16", 20, 25, 25, EXACT},
        {"button2.s16", 28 + 74, 25, 25, EXACT},
        {"button2.s16", 20 + 74, 25, 25, EXACT},
        {"button2.s16", 28 + 148, 25, 25, EXACT},
        {"button2.s16", 20 + 148, 25, 25, EXACT},
        // The highlight frame lies over a 25 x 25 button.
        {"button2.s16", 62, 25, 25, EXACT},
        // OK on the text page: its rectangle is (750, 550)-(776, 576).
        {"button2.s16", 30, 27, 27, AT_MOST},
        // E-mail rows (215..366 x 20) and their highlight; the panel at (194, 184) under
        // the name prompt, the name box to x 581 and OK and Cancel down to y 322.
        {"gamefunc.s16", 1, 152, 20, EXACT},
        {"gamefunc.s16", 2, 152, 20, EXACT},
        {"gamefunc.s16", 3, 152, 20, EXACT},
        {"gamefunc.s16", 0, 581 - 194 + 1, 322 - 184 + 1, AT_LEAST},
        // The between-turns panel at (134, 193) covers its texts (x 176..642, y
        // 214..332) and stays on the screen; the message box frame's corners, its
        // edges (thinner than the 10 px between the box and its text) and the
        // ground tile.
        {"brief.s16", 0, 642 - 134 + 1, 332 - 193 + 1, AT_LEAST},
        {"brief.s16", 0, 800 - 134, 600 - 193, AT_MOST},
        {"brief.s16", 1, 12, 12, EXACT},
        {"brief.s16", 3, 12, 12, EXACT},
        {"brief.s16", 5, 12, 12, EXACT},
        {"brief.s16", 7, 12, 12, EXACT},
        {"brief.s16", 2, 12, 6, EXACT},
        {"brief.s16", 6, 12, 6, EXACT},
        {"brief.s16", 4, 6, 12, EXACT},
        {"brief.s16", 8, 6, 12, EXACT},
        {"brief.s16", 9, 64, 64, EXACT},
        {"hex.s16", 0, 60, 50, EXACT},
        {"deploy.s16", 0, 180, 550, EXACT},
        {"airset.s16", 1, 65, 10, AT_LEAST},
        {"airset.s16", 2, 65, 10, AT_LEAST},
        {"infoicn2.s16", 32, 118, 56, EXACT},
        {"mouse.s16", 0, 80, 60, AT_MOST},
        {"mouse.s16", 1, 60, 50, AT_MOST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " image " + std::to_string(c.image));
        ASSERT_TRUE(Load(c.file));
        int32_t w = 0, h = 0;
        ASSERT_EQ(GetShapeImageSize(&set, c.image, &w, &h), 1);
        switch (c.fit) {
        case EXACT:
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            break;
        case AT_LEAST:
            EXPECT_GE(w, c.width);
            EXPECT_GE(h, c.height);
            break;
        case AT_MOST:
            EXPECT_LE(w, c.width);
            EXPECT_LE(h, c.height);
            break;
        }
    }
}

// A picture button's three states must differ, or a press or a greyed button would
// not show.
TEST_F(InterfaceData, StartMenuButtonsShowTheirThreeStatesApart)
{
    ASSERT_TRUE(Load("button2.s16"));
    auto same = [&](int a, int b) {
        const Surface* x = set.images[a].surface;
        const Surface* y = set.images[b].surface;
        return x->width == y->width && x->height == y->height && x->pixels == y->pixels;
    };
    for (int image : {28, 29, 31, 18, 32, 33, 0, 35, 36, 20, 30}) {
        SCOPED_TRACE(image);
        EXPECT_FALSE(same(image, image + 74));
        EXPECT_FALSE(same(image, image + 148));
        EXPECT_FALSE(same(image + 74, image + 148));
    }
    // And the buttons of the row tell apart from one another.
    const int row[] = {28, 29, 31, 18, 32, 33, 0, 35, 36, 20};
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_FALSE(same(row[a], row[b])) << row[a] << " and " << row[b];
}

// The message box lays its ground tile side by side: the tile's opposite borders must
// meet as smoothly as its neighbouring columns and rows do inside, or the box shows a
// grid of seams. Green carries 6 bits, so it shows a seam first.
TEST_F(InterfaceData, TheMessageBoxGroundTileMeetsItselfWithoutASeam)
{
    ASSERT_TRUE(Load("brief.s16"));
    const Surface* t = set.images[9].surface;
    ASSERT_NE(t, nullptr);
    auto green = [&](int x, int y) { return int((t->row(y)[x] >> 5) & 63); };
    const int w = t->width, h = t->height;
    double inside = 0, seamX = 0, seamY = 0;
    for (int i = 0; i < h; ++i) {
        seamX += std::abs(green(w - 1, i) - green(0, i));
        for (int x = 1; x < w; ++x)
            inside += std::abs(green(x, i) - green(x - 1, i));
    }
    for (int x = 0; x < w; ++x)
        seamY += std::abs(green(x, h - 1) - green(x, 0));
    inside /= double(h) * double(w - 1);
    EXPECT_LE(seamX / h, inside * 1.5 + 0.5);
    EXPECT_LE(seamY / w, inside * 1.5 + 0.5);
}

// Every text these screens print exists, and each line of the text page fits the
// element it is printed into (x1..x2 inclusive).
TEST_F(InterfaceData, TheScreensTextsExistAndTheTextPageLinesFitTheirElements)
{
    ASSERT_TRUE(texts);
    for (int line :
         {57, 110, 161, 162, 163, 164, 165, 166, 168, 169, 236, 239, 321, 322, 444, 447, 462}) {
        const char* t = GetText(TEXT_GUI, line);
        ASSERT_NE(t, nullptr) << line;
        EXPECT_GT(std::strlen(t), 1u) << line;
    }
    ASSERT_TRUE(FontIsOpen() || FontOpen(FONT_SYSTEM_PATH)) << FontLastError();
    auto width = [](int element) {
        if (element == 203) return 712 - 86 + 1;
        if (element == 225) return 307 - 71 + 1;
        return element < 231 ? 307 - 54 + 1 : 712 - 434 + 1;
    };
    for (int element = 203; element <= 244; ++element) {
        if (element == 236) continue; // stays empty
        const int line = element == 244 ? 447 : element + 178;
        const char* t = GetText(TEXT_GUI, line);
        ASSERT_NE(t, nullptr) << line;
        EXPECT_LE(FontTextWidth(t, std::strlen(t)), width(element))
            << "text " << line << " \"" << t << "\" passes element " << element;
    }
}

// Writes the three screens as they are put together from these pictures and texts,
// and a sheet of the picture buttons in their three states at four times their size,
// as PNG files under the artefacts folder, to be looked at.
void WritePng(const std::string& path, const Surface& s)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(s.width) * size_t(s.height) * 3);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint16_t p = s.row(y)[x];
            const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            rgb.push_back(uint8_t((r << 3) | (r >> 2)));
            rgb.push_back(uint8_t((g << 2) | (g >> 4)));
            rgb.push_back(uint8_t((b << 3) | (b >> 2)));
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(s.width);
    image.height = uint32_t(s.height);
    image.format = PNG_FORMAT_RGB;
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0) << path;
}

// Each pixel as a k x k block, to look at small pictures.
Surface Enlarged(const Surface& s, int k)
{
    Surface big;
    big.Allocate(s.width * k, s.height * k);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.row(y)[x] = s.row(y / k)[x / k];
    return big;
}

constexpr uint16_t GREEN = Rgb565(125, 255, 100), YELLOW = Rgb565(255, 255, 0),
                   WHITE = Rgb565(255, 255, 255);

// The pictures of the screens drawn as the screens draw them, for a reader to look at:
// an 800x600 screen, the start, button and game-function pictures, and the folder the
// PNG files go to.
class ScreenPreviews {
  public:
    ScreenPreviews() { screen.Allocate(800, 600); }
    ~ScreenPreviews()
    {
        FreeShapeSet(&start);
        FreeShapeSet(&buttons);
        FreeShapeSet(&gamefunc);
    }
    ScreenPreviews(const ScreenPreviews&) = delete;
    ScreenPreviews& operator=(const ScreenPreviews&) = delete;

    void LoadThePictures();
    void DrawTheStartMenu();
    void DrawTheEmailMenu();
    void DrawTheNameEntry();
    void DrawTheBetweenTurnsPanel();
    void DrawTheTextPage();
    void DrawTheButtonSheet();
    void DrawTheMapMarks();

  private:
    void Draw(const ShapeSet& set, int n, int x, int y)
    {
        DrawShapeImage(&view, &set, n, x, y, BLT_WAIT | BLT_KEYSRC, nullptr);
    }
    // Text as the screen elements print it: a black shadow one pixel down-right.
    void Write(const char* t, int x1, int x2, int y, uint16_t colour, uint32_t align)
    {
        const FontClip clip{0, 0, 799, 599};
        FontDrawText(screen, {x1 + 1, y + 1, x2 + 2, y + 15}, clip, t, std::strlen(t), align,
                     Rgb565(0, 0, 0));
        FontDrawText(screen, {x1, y, x2 + 1, y + 14}, clip, t, std::strlen(t), align, colour);
    }
    // An interface text line, as Write prints it; nothing when the line is missing.
    void Print(int line, int x1, int x2, int y, uint16_t colour, uint32_t align)
    {
        const char* t = GetText(TEXT_GUI, line);
        if (!t) return;
        Write(t, x1, x2, y, colour, align);
    }

    Surface screen;
    SurfaceView view{0, 0, 799, 599, &screen};
    ShapeSet start{}, buttons{}, gamefunc{};
    const std::string folder = std::string(VARNHOLT_ARTEFACTS) + "/interface/";
};

TEST_F(InterfaceData, PreviewsOfTheScreensAreWritten)
{
    ASSERT_TRUE(texts);
    ASSERT_TRUE(FontIsOpen() || FontOpen(FONT_SYSTEM_PATH)) << FontLastError();
    ScreenPreviews previews;
    ASSERT_NO_FATAL_FAILURE(previews.LoadThePictures());
    previews.DrawTheStartMenu();
    previews.DrawTheEmailMenu();
    previews.DrawTheNameEntry();
    ASSERT_NO_FATAL_FAILURE(previews.DrawTheBetweenTurnsPanel());
    previews.DrawTheTextPage();
    previews.DrawTheButtonSheet();
    previews.DrawTheMapMarks();
}

void ScreenPreviews::LoadThePictures()
{
    ASSERT_EQ(LoadShapeFile("start.s16", &start), 1);
    ASSERT_EQ(LoadShapeFile("button2.s16", &buttons), 1);
    ASSERT_EQ(LoadShapeFile("gamefunc.s16", &gamefunc), 1);
    std::filesystem::create_directories(folder);
}

// The start menu, button 1 pressed, button 3 under the mouse.
void ScreenPreviews::DrawTheStartMenu()
{
    const int row[] = {28, 29, 31, 18, 32, 33, 0, 35, 36, 20};
    Draw(start, 0, 0, 0);
    Print(462, 5, 400, 5, GREEN, FONT_ALIGN_LEFT);
    for (int i = 0; i < 10; ++i)
        Draw(buttons, row[i] + (i == 1 ? 74 : 0), 370 + 38 * i, 543);
    Draw(buttons, 62, 370 + 38 * 3, 543);
    Print(57, 370 + 38 * 3 - 60, 500, 543 - 18, GREEN, FONT_ALIGN_LEFT);
    WritePng(folder + "start-menu.png", screen);
}

// The e-mail menu, "new game" chosen and under the mouse, OK active.
void ScreenPreviews::DrawTheEmailMenu()
{
    Draw(start, 0, 0, 0);
    DrawShapeImageBlended(&view, &gamefunc, 0, 194, 184, 60);
    Draw(gamefunc, 3, 215, 242);
    Draw(gamefunc, 1, 215, 242);
    Print(239, 215 + 19, 366, 242 + 2, YELLOW, FONT_ALIGN_LEFT);
    Draw(gamefunc, 2, 215, 207);
    Print(236, 215 + 19, 366, 207 + 2, GREEN, FONT_ALIGN_LEFT);
    Draw(buttons, 30, 501, 287);
    Draw(buttons, 20, 540, 287);
    WritePng(folder + "email-menu.png", screen);
}

// The same panel asking for a name, OK greyed.
void ScreenPreviews::DrawTheNameEntry()
{
    Draw(start, 0, 0, 0);
    DrawShapeImageBlended(&view, &gamefunc, 0, 194, 184, 60);
    Print(322, 204, 581, 194, GREEN, FONT_ALIGN_CENTRE);
    Print(462, 234, 581, 234, YELLOW, FONT_ALIGN_LEFT);
    WritePng(folder + "name-entry.png", screen);
}

// The between-turns panel blended over a map-table ground, its lines printed as
// elements 172..182 print them (light grey 13, green 9).
void ScreenPreviews::DrawTheBetweenTurnsPanel()
{
    ShapeSet brief{}, table{};
    ASSERT_EQ(LoadShapeFile("brief.s16", &brief), 1);
    ASSERT_EQ(LoadShapeFile("oldescen.s16", &table), 1);
    Draw(table, 0, 0, 0);
    DrawShapeImageBlended(&view, &brief, 0, 134, 193, 60);
    const uint16_t grey = Rgb565(200, 200, 200);
    Write("The Crossing at Holm", 176, 642, 214, grey, FONT_ALIGN_CENTRE);
    const char* left[] = {"Northern Alliance: turn 3 of 12", "14 April 2026", "Fair weather, day"};
    const char* mid[] = {"Brilliant victory", "Victory", "Minor victory"};
    const char* right[] = {"4 turns", "7 turns", "9 turns"};
    for (int i = 0; i < 3; ++i) {
        Write(left[i], 176, 398, 238 + 27 * i, grey, FONT_ALIGN_LEFT);
        Write(mid[i], 405, 552, 238 + 27 * i, grey, FONT_ALIGN_LEFT);
        Write(right[i], 562, 642, 238 + 27 * i, grey, FONT_ALIGN_RIGHT);
    }
    Write("Air supremacy: 62 %", 176, 642, 319, GREEN, FONT_ALIGN_LEFT);
    WritePng(folder + "between-turns.png", screen);
    FreeShapeSet(&brief);
    FreeShapeSet(&table);
}

// The text page.
void ScreenPreviews::DrawTheTextPage()
{
    Draw(start, 0, 0, 0);
    Print(381, 86, 712, 4, GREEN, FONT_ALIGN_CENTRE);
    for (int e = 204; e <= 244; ++e) {
        if (e == 236) continue;
        int x1 = e < 231 ? 54 : 434, x2 = e < 231 ? 307 : 712, y = 0;
        if (e <= 209)
            y = 61 + (e - 204) * 14;
        else if (e <= 211)
            y = 143 + (e - 210) * 30;
        else if (e <= 224)
            y = 187 + (e - 212) * 14;
        else if (e == 225)
            y = 367, x1 = 71;
        else if (e <= 230)
            y = 381 + (e - 226) * 14;
        else if (e <= 239)
            y = 61 + (e - 231) * 14;
        else if (e <= 242)
            y = 201 + (e - 240) * 14;
        else
            y = 244 + (e - 243) * 15;
        const bool heading = e == 204 || e == 211 || e == 231 || e == 240;
        Print(e == 244 ? 447 : e + 178, x1, x2, y, heading ? WHITE : GREEN, FONT_ALIGN_LEFT);
    }
    Draw(buttons, 30, 750, 550);
    WritePng(folder + "text-page.png", screen);
}

// The buttons: normal, pressed and inactive rows, four times their size.
void ScreenPreviews::DrawTheButtonSheet()
{
    const int sheet[] = {28, 29, 31, 18, 32, 33, 0, 35, 36, 20, 30, 62, 1};
    Surface small;
    small.Allocate(13 * 30 + 5, 3 * 30 + 5);
    std::fill(small.pixels.begin(), small.pixels.end(), Rgb565(40, 46, 36));
    SurfaceView sv{0, 0, small.width - 1, small.height - 1, &small};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 13; ++i)
            DrawShapeImage(&sv, &buttons, sheet[i] + 74 * s, 5 + 30 * i, 5 + 30 * s,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
    WritePng(folder + "buttons.png", Enlarged(small, 4));
}

// The map marks, the flags and the effects, twice their size.
void ScreenPreviews::DrawTheMapMarks()
{
    const char* files[] = {"flags1.s16", "strngm.s16", "leaders.s16", "vicflags.s16",
                           "hex.s16",    "mouse.s16",  "explode.s16", "fire.s16"};
    Surface marks;
    marks.Allocate(700, 520);
    std::fill(marks.pixels.begin(), marks.pixels.end(), Rgb565(96, 120, 72));
    SurfaceView mv{0, 0, marks.width - 1, marks.height - 1, &marks};
    ShapeSet set2{};
    int y = 2;
    for (const char* f : files) {
        ASSERT_EQ(LoadShapeFile(f, &set2), 1) << f;
        int x = 2, rowH = 0;
        for (uint32_t i = 0; i < set2.count && i < 264; ++i) {
            if (std::string(f) == "flags1.s16" && i >= 40 && i < 80) continue;
            if (std::string(f) == "strngm.s16" && i % 22 > 12) continue;
            if (std::string(f) == "mouse.s16" && i > 1 && i != 35) continue;
            // Of the firing frames, facing 4 (to the right) of each run.
            if (std::string(f) == "fire.s16" && !((i >= 40 && i < 50) || (i >= 130 && i < 140) ||
                                                  (i >= 212 && i < 220) || (i >= 292 && i < 302)))
                continue;
            const int w = set2.images[i].width, h = set2.images[i].height;
            if (x + w > marks.width) x = 2, y += rowH + 2, rowH = 0;
            DrawShapeImage(&mv, &set2, int(i), x, y, BLT_WAIT | BLT_KEYSRC, nullptr);
            x += w + 2;
            rowH = std::max(rowH, h);
        }
        y += rowH + 4;
        FreeShapeSet(&set2);
    }
    WritePng(folder + "marks.png", Enlarged(marks, 2));
}

} // namespace
