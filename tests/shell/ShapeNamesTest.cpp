// The shape-name registry and the catalogue's shape numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ArchiveWriter.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "engine/Shape.h"
#include "engine/ShapeWriter.h"
#include "shell/Init.h"
#include "support/TestSupport.h"

namespace {

// Tests a sorted registry of shape names and the step that turns each equipment entry's icon names
// into positions in it. The same position indexes gUnitShapes, so the order matters: register the
// names, load the shapes, then resolve the entries. All of this state is global, so the tests
// share it and depend on the fixture to hand them an empty catalogue and registry. The earlier
// tests use the registry alone or fake a loaded shape; the last two read archives they build
// themselves.
std::vector<std::string> Registry()
{
    std::vector<std::string> out;
    for (int i = 0; i < gShapeNameCount; ++i)
        out.push_back(gShapeNames[i]);
    return out;
}

// Keeps the catalogue, the registry and the unit shapes as they were around a test.
class ShapeNames : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_equipment = std::make_unique<EquipRecord[]>(MAX_EQUIPMENT);
        std::memcpy(m_equipment.get(), gEquipment, sizeof gEquipment);
        m_equipmentCount = gEquipmentCount;
        std::memset(gEquipment, 0, sizeof gEquipment);
        gEquipmentCount = 0;
        ClearShapeNames();
    }
    void TearDown() override
    {
        std::memcpy(gEquipment, m_equipment.get(), sizeof gEquipment);
        gEquipmentCount = m_equipmentCount;
        // The sets are overwritten, not freed, because those made by Load point at m_image, which
        // belongs to the fixture. Left in place, they would point into a destroyed object once the
        // test ends.
        for (ShapeSet& s : gUnitShapes)
            s = ShapeSet{};
        ClearShapeNames();
    }
    // Gives the registered name a loaded shape set with one image.
    void Load(const char* name)
    {
        int16_t position;
        ASSERT_TRUE(FindShapeName(name, &position)) << name;
        // The set goes in at the name's position at this moment, so a name added later that sorts
        // before it would leave the images under the wrong name.
        gUnitShapes[position] = ShapeSet{1, &m_image};
    }
    int16_t Position(const char* name)
    {
        // FindShapeName writes a position even for a missing name, so the returned number means
        // something only when the expectation below holds.
        int16_t position = -7;
        EXPECT_TRUE(FindShapeName(name, &position)) << name;
        return position;
    }
    void Entry(int index, uint8_t equipClass, const char* icon, const char* moveIcon = "")
    {
        EquipRecord& e = gEquipment[index];
        e.index = int16_t(index);
        e.equipClass = equipClass;
        std::snprintf(e.iconName, sizeof e.iconName, "%s", icon);
        std::snprintf(e.moveIconName, sizeof e.moveIconName, "%s", moveIcon);
        // -5 marks a number nobody has written yet. It differs from any position and from the -1
        // used for a missing bridge, so a test can tell an untouched field from a resolved one.
        e.iconShape = -5;
        e.moveIconShape = -5;
        // The count only grows, to one past the highest index: Entry(3, ...) on an empty catalogue
        // makes it 4, with the skipped entries left zeroed.
        if (gEquipmentCount <= index) gEquipmentCount = int16_t(index + 1);
    }

  private:
    std::unique_ptr<EquipRecord[]> m_equipment;
    int16_t m_equipmentCount = 0;
    ShapeImage m_image{};
};

} // namespace

TEST_F(ShapeNames, AddKeepsTheRegistrySortedWithoutRegardToCase)
{
    // Nine inputs leave five names: "BRIDG" and "t90" repeat earlier ones in another case, and the
    // empty and null names are ignored. The spelling added first is the one kept.
    const char* names[] = {"m1a2", "T90", "bridg", "ac23us", "Leo2", "BRIDG", "t90", "", nullptr};
    for (const char* n : names)
        AddShapeName(n);
    EXPECT_EQ(Registry(), (std::vector<std::string>{"ac23us", "bridg", "Leo2", "m1a2", "T90"}));
    EXPECT_EQ(AddShapeName(""), 0);
    EXPECT_EQ(AddShapeName("elevenchars"), 0); // the slots hold ten
    EXPECT_EQ(AddShapeName("tenchars10"), 1);
    EXPECT_EQ(gShapeNameCount, 6);
}

TEST_F(ShapeNames, FindGivesTheSlotOrTheInsertionSlot)
{
    int16_t position = -7;
    EXPECT_FALSE(FindShapeName("tbd", &position));
    EXPECT_EQ(position, 0); // the empty registry

    for (const char* n : {"b", "d", "f", "h", "j"})
        AddShapeName(n);
    struct Case {
        const char* name;
        bool found;
        int16_t position;
    };
    // A missing name gives the slot that keeps the order: "c" belongs between "b" at 0 and "d" at
    // 1, so it gives 1. "k" sorts after all five and gives 5, the count, while the empty name
    // sorts first and gives 0.
    const Case cases[] = {
        {"a", false, 0}, {"B", true, 0}, {"c", false, 1}, {"d", true, 1},
        {"e", false, 2}, {"F", true, 2}, {"g", false, 3}, {"h", true, 3},
        {"i", false, 4}, {"j", true, 4}, {"k", false, 5}, {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that a position left over from the case before cannot pass for
        // an answer.
        position = -7;
        EXPECT_EQ(FindShapeName(c.name, &position), c.found);
        EXPECT_EQ(position, c.position);
    }
}

TEST_F(ShapeNames, AFullRegistryTakesNoMoreNames)
{
    char name[11];
    for (int i = 0; i < MAX_SHAPE_NAMES; ++i) {
        // Padding with zeros makes each name distinct and four characters long for numbers below
        // 1000. All of them sort before "zzz", which is why its insertion slot below equals the
        // count.
        std::snprintf(name, sizeof name, "s%03d", i);
        ASSERT_EQ(AddShapeName(name), 1);
    }
    EXPECT_EQ(gShapeNameCount, MAX_SHAPE_NAMES);
    EXPECT_EQ(AddShapeName("zzz"), 0);
    // A name already present counts as success even when the registry is full, and the different
    // case does not make it a new one.
    EXPECT_EQ(AddShapeName("S000"), 1); // there already
    EXPECT_EQ(gShapeNameCount, MAX_SHAPE_NAMES);
    int16_t position;
    EXPECT_FALSE(FindShapeName("zzz", &position));
    EXPECT_EQ(position, MAX_SHAPE_NAMES); // where it would go: never used as an index
}

TEST_F(ShapeNames, RegisterTakesBothIconsOfEveryEntryAndTheBridge)
{
    Entry(1, CLASS_INFANTRY, "inf", "inf");
    Entry(2, CLASS_TANK, "m1a2", "m1a2mv");
    Entry(3, CLASS_TANK, "M1A2", "");
    // A name field that fills its eleven bytes is read as its first ten characters.
    std::memset(gEquipment[4].iconName, 'x', sizeof gEquipment[4].iconName);
    // Entry always ends its strings with a null, so record 4 had to be filled by hand and the
    // count raised by hand as well.
    gEquipmentCount = 5;
    RegisterEquipmentShapes();
    // The class fallbacks are registered whether or not an entry names them.
    EXPECT_EQ(Registry(), (std::vector<std::string>{"ac23us", "bridg", "GEN20", "GP20", "I30",
                                                    "inf", "m1a2", "m1a2mv", "TBD", "xxxxxxxxxx"}));
}

TEST_F(ShapeNames, ResolveFallsBackByClass)
{
    // The whole registry first, then the shapes, since a name added later moves the
    // positions after it. "noimage" is registered, but its file held no images.
    for (const char* n : {"TBD", "GP20", "I30", "GEN20", "ac23us", "bridg", "m1a2", "noimage"})
        AddShapeName(n);
    // "noimage" is left out here, so its set stays empty and the light cruiser naming it must fall
    // back to GEN20.
    for (const char* n : {"TBD", "GP20", "I30", "GEN20", "ac23us", "bridg", "m1a2"})
        Load(n);

    struct Case {
        uint8_t equipClass;
        const char* icon;
        const char* expected;
    };
    // An entry's own icon wins whatever its class, as the helicopter with "m1a2" shows. Otherwise
    // the class picks the fallback, and classes without one of their own, even the out-of-range
    // 200, get TBD.
    const Case cases[] = {
        {CLASS_HELICOPTER, "apache", "ac23us"},
        {CLASS_INFANTRY, "rifles", "I30"},
        {CLASS_FIGHTER, "f16", "GP20"},
        {CLASS_TACTICAL_BOMBER, "a10", "GP20"},
        {CLASS_SUBMARINE, "kilo", "GEN20"},
        {CLASS_CARRIER, "nimitz", "GEN20"},
        {CLASS_LIGHT_CRUISER, "noimage", "GEN20"},
        {CLASS_SEA_TRANSPORT, "lst", "TBD"},
        {CLASS_AIR_TRANSPORT, "c130", "TBD"},
        {CLASS_NONE, "x", "TBD"},
        {CLASS_TANK, "m1a2", "m1a2"},
        {CLASS_TANK, "M1A2", "m1a2"},
        {CLASS_HELICOPTER, "m1a2", "m1a2"},
        {200, "x", "TBD"},
    };
    int i = 1;
    for (const Case& c : cases)
        Entry(i++, c.equipClass, c.icon, c.icon);
    ResolveEquipmentShapes();
    i = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.icon) + " class " + std::to_string(c.equipClass));
        EXPECT_EQ(gEquipment[i].iconShape, Position(c.expected));
        EXPECT_EQ(gEquipment[i].moveIconShape, Position(c.expected));
        ++i;
    }
    EXPECT_EQ(gBridgeShape, Position("bridg"));
}

TEST_F(ShapeNames, AnEntryKeepsItsNumberWhenNoShapeHasImages)
{
    AddShapeName("I30"); // registered but never loaded
    AddShapeName("m1a2");
    Load("m1a2");
    Entry(1, CLASS_INFANTRY, "rifles", "m1a2");
    ResolveEquipmentShapes();
    // Neither "rifles" nor the infantry fallback I30 has images, and TBD is not registered, so the
    // field keeps the value Entry gave it. The move icon is resolved separately and still finds
    // its shape.
    EXPECT_EQ(gEquipment[1].iconShape, -5);
    EXPECT_EQ(gEquipment[1].moveIconShape, Position("m1a2"));
    EXPECT_EQ(gBridgeShape, -1); // "bridg" is not registered
}

TEST_F(ShapeNames, LoadShapeFileReadsTheArchiveOnly)
{
    TestFolders folders;
    // A loose file of the right name in the program folder must not be picked up, since the
    // archive has no such member.
    folders.program.write("tbd.s16", std::string("a shape file beside the program"));
    std::vector<uint8_t> image;
    ASSERT_TRUE(BuildArchiveImage({{"game.pal", {1, 2, 3}}}, image));
    folders.program.write("corvex.dat", image);
    ASSERT_EQ(InitFastFile("corvex.dat", 10), 1);
    ShapeSet set{};
    EXPECT_EQ(LoadShapeFile("tbd.s16", &set), 0);
    EXPECT_EQ(set.count, 0u);
    EXPECT_EQ(LoadShapeFile("tbd.s16", nullptr), 0);
    // Three bytes are no shape file; the member's handle is given back either way.
    EXPECT_EQ(LoadShapeFile("game.pal", &set), 0);
    FreeShapeSet(&set);
    // The archive was opened with a limit of 10, so ten opens succeed only if the failed load
    // above kept no handle.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(OpenFastFileMember("game.pal"), nullptr);
    CloseFastFile();
}

// No catalogue entry names a fallback shape, yet an entry whose icon file is missing
// must be drawn with its class's fallback.
TEST_F(ShapeNames, AnEntryWhoseIconFileIsMissingGetsItsClassFallback)
{
    std::map<std::string, std::vector<uint8_t>> members;
    std::vector<ShapeWriterImage> images(2);
    for (ShapeWriterImage& image : images) {
        image.width = 8;
        image.height = 6;
        // 48 pixels are 8 x 6, one value for each pixel of the image.
        image.pixels.assign(48, 0x1234);
    }
    // The member names are in lower case while the fallbacks are registered as "TBD" or "I30", so
    // loading has to match them without regard to case.
    for (const char* stem : {"tbd", "gp20", "i30", "gen20", "ac23us", "bridg", "m1a2"})
        members[std::string(stem) + ".s16"] = BuildShapeFile(images);
    std::vector<uint8_t> archive;
    ASSERT_TRUE(BuildArchiveImage(members, archive));
    ASSERT_EQ(InitFastFileImage(archive.data(), archive.size(), 10), 1);

    Entry(1, CLASS_INFANTRY, "rifles", "rifles"); // no such file
    Entry(2, CLASS_HELICOPTER, "apache", "m1a2");
    Entry(3, CLASS_TANK, "m1a2", "gone");
    // The test adds no names itself, so this one call must register the icons and fallbacks, load
    // their files and resolve the entries, all while the archive is open.
    LoadUnitShapes();
    CloseFastFile();

    EXPECT_EQ(gEquipment[1].iconShape, Position("I30"));
    EXPECT_EQ(gEquipment[1].moveIconShape, Position("I30"));
    EXPECT_EQ(gEquipment[2].iconShape, Position("ac23us"));
    EXPECT_EQ(gEquipment[2].moveIconShape, Position("m1a2"));
    EXPECT_EQ(gEquipment[3].iconShape, Position("m1a2"));
    EXPECT_EQ(gEquipment[3].moveIconShape, Position("TBD"));
    EXPECT_EQ(gUnitShapes[Position("I30")].count, 2u) << "the fallback's own file is loaded";
    EXPECT_EQ(gBridgeShape, Position("bridg"));
    // These sets were really loaded, and TearDown would only overwrite them, so their images have
    // to be released here.
    for (ShapeSet& s : gUnitShapes)
        FreeShapeSet(&s);
}
