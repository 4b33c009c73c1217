// The data set's interface shape files, read back from the archive the way start-up
// reads them, and the texts of the start menu, the e-mail menu and the text page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "engine/Shape.h"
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
        {"button2.s16", 222}, {"start.s16", 4},     {"mouse.s16", 36},    {"fire.s16", 342},
        {"explode.s16", 13},  {"hex.s16", 1},       {"olduInfo.s16", 17}, {"purchase.s16", 25},
        {"flags1.s16", 120},  {"brief.s16", 10},    {"dossier.s16", 3},   {"oldneqp.s16", 1},
        {"career.s16", 1},    {"loadsave.s16", 21}, {"dialog.s16", 20},   {"oldescen.s16", 44},
        {"mg_scen.s16", 115}, {"infoicn2.s16", 80}, {"mainbar.s16", 3},   {"audio.s16", 2},
        {"airset.s16", 19},   {"gamefunc.s16", 4},  {"airslct.s16", 27},  {"inspunit.s16", 17},
        {"deploy.s16", 1},    {"vicflags.s16", 3},  {"leaders.s16", 6},   {"strngm.s16", 264},
        {"edplshdn.s16", 6},  {"scendesc.s16", 2},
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

} // namespace
