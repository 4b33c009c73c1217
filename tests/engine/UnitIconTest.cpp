// Covers content/ (the unit icons) through Src/engine/Shape.cpp.
// The data set's unit icons, read from the archive as the map drawing reads them:
// nine frames that turn the way the sprites are turned, and variants of a class that
// a player can tell apart.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t KEY = 0xF81F;

class UnitIcons : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        user = new TempDir;
        KernelSetFolders(DatasetDir(), user->path());
        InitShapeLibrary(0, KEY);
        ready = InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10) == 1 &&
                LoadEquipmentFile(GamePath(DatasetDir() + "equip97.eqp").c_str()) == 1;
    }
    static void TearDownTestSuite()
    {
        CloseFastFile();
        KernelSetFolders("", "");
        delete user;
    }
    void SetUp() override { ASSERT_TRUE(ready); }

    // The unit symbol sits in the frame's top left corner, clear of the silhouette.
    static bool InSymbol(int x, int y) { return x < 17 && y < 13; }
    // The opaque pixel of the silhouette farthest from the point it turns about.
    static void FarthestPixel(const ShapeImage& f, int& outX, int& outY)
    {
        float best = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                if (f.surface->row(y)[x] == KEY || InSymbol(x, y)) continue;
                const float dx = float(x) - 27, dy = float(y) - 25;
                if (dx * dx + dy * dy > best) best = dx * dx + dy * dy, outX = x, outY = y;
            }
    }
    static int Opaque(const ShapeImage& f)
    {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                n += f.surface->row(y)[x] != KEY && !InSymbol(x, y);
        return n;
    }

    static TempDir* user;
    static bool ready;
};
TempDir* UnitIcons::user = nullptr;
bool UnitIcons::ready = false;

// Frames 0..8 face down, then round by the right to up (frame 4 right, 8 up); the
// gun's muzzle is the part of a tank or a gun that reaches farthest out.
TEST_F(UnitIcons, FramesFaceDownRightAndUpAsTheSpritesTurn)
{
    for (const char* member : {"m1a2abus.s16", "t90aru.s16", "m198hous.s16"}) {
        SCOPED_TRACE(member);
        ShapeSet set{};
        ASSERT_EQ(LoadShapeFile(member, &set), 1);
        ASSERT_EQ(set.count, 9u);
        struct Case {
            int frame;
            int dx, dy; // the way the frame faces on the screen
        };
        for (const Case c : {Case{0, 0, 1}, Case{4, 1, 0}, Case{8, 0, -1}, Case{2, 1, 1}}) {
            int x = 0, y = 0;
            FarthestPixel(set.images[c.frame], x, y);
            const float fx = float(x) - 27, fy = float(y) - 25;
            const float along =
                (fx * float(c.dx) + fy * float(c.dy)) / std::sqrt(float(c.dx * c.dx + c.dy * c.dy));
            EXPECT_GT(along, 12.0f) << "frame " << c.frame;
        }
        FreeShapeSet(&set);
    }
}

// A heavy tank is visibly bigger than a light one, and a fighter is not drawn like a
// transport.
TEST_F(UnitIcons, VariantsOfAClassDiffer)
{
    auto frame4 = [](const char* member, int& opaque) {
        ShapeSet set{};
        ASSERT_EQ(LoadShapeFile(member, &set), 1);
        opaque = Opaque(set.images[4]);
        FreeShapeSet(&set);
    };
    int heavy = 0, light = 0, fighter = 0, transport = 0;
    frame4("m1a2seus.s16", heavy);
    frame4("scorpiuk.s16", light);
    frame4("f16cfius.s16", fighter);
    frame4("c130hhus.s16", transport);
    EXPECT_GT(heavy, light * 5 / 4);
    EXPECT_GT(transport, fighter * 5 / 4);
}

// Every catalogue entry can be told from the others of its nation and class on the
// map: its facing-right frame differs from each sibling's in a fair share of the
// silhouette, not in a stray pixel. A truck is no wheeled armoured carrier either.
TEST_F(UnitIcons, EachEntryDiffersFromItsSiblings)
{
    struct Icon {
        std::string stem;
        std::vector<uint16_t> pixels; // frame 4 laid into the 48 x 46 box
    };
    auto frame4 = [](const std::string& stem, std::vector<uint16_t>& out) {
        ShapeSet set{};
        ASSERT_EQ(LoadShapeFile((stem + ".s16").c_str(), &set), 1) << stem;
        const ShapeImage& f = set.images[4];
        out.assign(48 * 46, KEY);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const int bx = x + f.xOffset, by = y + f.yOffset;
                if (bx >= 0 && bx < 48 && by >= 0 && by < 46 && !InSymbol(bx, by))
                    out[size_t(by * 48 + bx)] = f.surface->row(y)[x];
            }
        FreeShapeSet(&set);
    };
    std::map<std::pair<int, int>, std::vector<Icon>> groups;
    std::vector<Icon> trucks, carriers;
    // Sheets of every icon facing right on meadow green, one a nation, a class to a row,
    // kept to look at.
    std::map<int, Surface> sheets;
    std::map<int, int> sheetRows;
    int lastClass = -1, column = 0;
    for (int i = 1; i < gEquipmentCount; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (!(e.flags & EQUIP_DEFINED)) continue;
        Icon icon{std::string(e.iconName, strnlen(e.iconName, sizeof e.iconName)), {}};
        frame4(icon.stem, icon.pixels);
        Surface& sheet = sheets[e.country];
        int& rows = sheetRows[e.country];
        if (sheet.width == 0) {
            sheet.Allocate(8 * 48, 24 * 46);
            std::fill(sheet.pixels.begin(), sheet.pixels.end(), uint16_t(0x9CEA));
            lastClass = -1;
        }
        if (e.equipClass != lastClass || column == 8) {
            ++rows;
            column = 0;
            lastClass = e.equipClass;
        }
        for (int y = 0; y < 46 && rows <= 24; ++y)
            for (int x = 0; x < 48; ++x) {
                const uint16_t p = icon.pixels[size_t(y * 48 + x)];
                if (p != KEY) sheet.row((rows - 1) * 46 + y)[column * 48 + x] = p;
            }
        ++column;
        // Soft-skinned trucks against the armoured carriers that run on wheels.
        if (e.equipClass == CLASS_TRUCK && e.groundDefense <= 3) trucks.push_back(icon);
        if (e.equipClass == CLASS_TRUCK && e.groundDefense > 3 && e.moveMode != 0)
            carriers.push_back(icon);
        groups[{e.country, e.equipClass}].push_back(std::move(icon));
    }
    for (auto& [country, sheet] : sheets) {
        sheet.height = std::min(sheet.height, sheetRows[country] * 46);
        WriteSurfacePng(&sheet,
                        ArtefactFolder("UnitIcons") + "nation-" + std::to_string(country) + ".png");
    }
    auto differing = [](const Icon& a, const Icon& b) {
        int n = 0;
        for (size_t k = 0; k < a.pixels.size(); ++k)
            n += a.pixels[k] != b.pixels[k];
        return n;
    };
    // About 4 % of the frame: a turret, a rotor dome or a wing shape, not a speck.
    constexpr int VISIBLE = 80;
    int pairs = 0;
    for (const auto& [key, icons] : groups)
        for (size_t a = 0; a < icons.size(); ++a)
            for (size_t b = a + 1; b < icons.size(); ++b) {
                ++pairs;
                EXPECT_GE(differing(icons[a], icons[b]), VISIBLE)
                    << icons[a].stem << " and " << icons[b].stem << " look alike";
            }
    EXPECT_GT(pairs, 100);
    ASSERT_FALSE(trucks.empty());
    for (const Icon& t : trucks)
        for (const Icon& c : carriers)
            if (t.pixels.size() == c.pixels.size()) {
                EXPECT_GE(differing(t, c), VISIBLE) << t.stem << " looks like " << c.stem;
            }
}

// Firing runs by class: guns from 0 and artillery from 90, ten frames for each of nine
// facings; infantry from 180, eight a facing; rockets from 252, ten a facing, so the
// last image is 252 + 9 × 10 - 1 = 341. An explosion plays thirteen frames. Each
// effect is placed by its box, so the box must hold the frame drawn in it.
TEST_F(UnitIcons, EffectFilesHoldEveryFrameTheMapPlays)
{
    struct Case {
        const char* member;
        uint32_t images;
    };
    for (const Case c : {Case{"fire.s16", 342}, Case{"explode.s16", 13}}) {
        SCOPED_TRACE(c.member);
        ShapeSet set{};
        ASSERT_EQ(LoadShapeFile(c.member, &set), 1);
        EXPECT_EQ(set.count, c.images);
        for (uint32_t i = 0; i < set.count; ++i) {
            const ShapeImage& f = set.images[i];
            EXPECT_GE(f.boxWidth, f.width + f.xOffset) << "frame " << i;
            EXPECT_GE(f.boxHeight, f.height + f.yOffset) << "frame " << i;
        }
        FreeShapeSet(&set);
    }
}

} // namespace
