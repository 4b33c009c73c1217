// The equipment catalogue file: loading, the checks on outside input, and saving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/ByteIO.h"
#include "data/Equip.h"
#include "support/FileSizeLimit.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "data/Files.h"
#include "support/TestSupport.h"

namespace {

// Writes small catalogue files to a test folder and checks what loading and saving make of them.
// MakeRecord and SmallCatalogue supply records, EqpBytes turns them into a file image, and Load
// runs the loader on it. The results land in tables shared by the whole process: the records and
// their count, the transports by country, the texts and the last load error. SetUp clears these
// except the texts, so the tests that save names put the text tables in order themselves.
EquipRecord MakeRecord(int number, uint8_t equipClass, uint8_t country, const char* icon)
{
    // Zeroed first, so that unset fields and the bytes after a short stem are 0 and whole records
    // can be compared with memcmp.
    EquipRecord r{};
    r.index = int16_t(number);
    r.equipClass = equipClass;
    r.country = country;
    // The loader would turn 0 into 1, so a record made here comes back from a load unchanged.
    r.range = 1;
    r.flags = EQUIP_DEFINED;
    // Copies ten characters at most; the eleventh byte stays 0 from the zeroing above.
    std::strncpy(r.iconName, icon, sizeof r.iconName - 1);
    std::strncpy(r.moveIconName, icon, sizeof r.moveIconName - 1);
    return r;
}

// A ".eqp" image: the count as it stands in the file, then the records given.
std::vector<uint8_t> EqpBytes(uint16_t count, const std::vector<EquipRecord>& records)
{
    ByteWriter w;
    // The count is not held against the number of records, so a test can promise three and deliver
    // two.
    w.u16(count);
    for (const EquipRecord& r : records)
        w.record(r);
    return w.data();
}

// The place in the vector is the equipment number, so an empty record 0 has to come first.
std::vector<EquipRecord> SmallCatalogue()
{
    return {EquipRecord{}, MakeRecord(1, CLASS_INFANTRY, 1, "infus"),
            MakeRecord(2, CLASS_TANK, 2, "t90ru")};
}

class EquipFileTest : public ::testing::Test {
  protected:
    // The tables outlive a test. Without this, the checks for 0 and for an unchanged count could
    // see what an earlier test had loaded.
    void SetUp() override
    {
        std::memset(gEquipment, 0, sizeof gEquipment);
        gEquipmentCount = 0;
        std::memset(gAirTransportByCountry, 0, sizeof gAirTransportByCountry);
        std::memset(gSeaTransportByCountry, 0, sizeof gSeaTransportByCountry);
        ClearLoadError();
    }
    // The loader and the saver take a game path, while the folder's own read and write take the
    // bare name.
    std::string Path(const std::string& name) const { return GamePath(folders.user.file(name)); }
    uint8_t Load(const std::string& name) { return LoadEquipmentFile(Path(name).c_str()); }

    TestFolders folders;
};

TEST_F(EquipFileTest, RecordsAreFixedUpOnLoad)
{
    std::vector<EquipRecord> records = SmallCatalogue();
    records[1].range = 0;
    // All eleven bytes of both stems filled, with no terminator in the file.
    std::memset(records[2].iconName, 'a', sizeof records[2].iconName);
    // Filled with memset because the strncpy in MakeRecord leaves the last byte 0.
    std::memset(records[2].moveIconName, 'b', sizeof records[2].moveIconName);
    folders.user.write("cat.eqp", EqpBytes(3, records));

    ASSERT_EQ(Load("cat.eqp"), 1);
    EXPECT_EQ(gEquipmentCount, 3);
    EXPECT_EQ(gEquipment[1].range, 1) << "a range of 0 becomes 1";
    EXPECT_EQ(gEquipment[0].range, 0) << "record 0 is no equipment and stays empty";
    EXPECT_STREQ(gEquipment[2].iconName, "aaaaaaaaaa") << "cut to 10 characters";
    EXPECT_STREQ(gEquipment[2].moveIconName, "bbbbbbbbbb") << "cut to 10 characters";
    EXPECT_EQ(gEquipment[2].hardAttack, records[2].hardAttack);
}

TEST_F(EquipFileTest, TheLastTransportOfACountryWins)
{
    // Country 3 has air transports in records 1 and 3, so 3 must win. Country 20 is the last that
    // the table holds, and 21 is one too many.
    std::vector<EquipRecord> records = {EquipRecord{},
                                        MakeRecord(1, CLASS_AIR_TRANSPORT, 3, "c130"),
                                        MakeRecord(2, CLASS_SEA_TRANSPORT, 3, "lst"),
                                        MakeRecord(3, CLASS_AIR_TRANSPORT, 3, "y8"),
                                        MakeRecord(4, CLASS_AIR_TRANSPORT, 21, "bad"),
                                        MakeRecord(5, CLASS_SEA_TRANSPORT, 20, "un")};
    folders.user.write("cat.eqp", EqpBytes(6, records));

    // The bad country does not refuse the file; its record is only kept out of the transport
    // table.
    ASSERT_EQ(Load("cat.eqp"), 1);
    EXPECT_EQ(gAirTransportByCountry[3], 3);
    EXPECT_EQ(gSeaTransportByCountry[3], 2);
    EXPECT_EQ(gSeaTransportByCountry[20], 5);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        // Country 3 has its transport. A 0 everywhere else shows that record 4 was not entered
        // under another country.
        if (c == 3) continue;
        EXPECT_EQ(gAirTransportByCountry[c], 0) << "country " << c;
    }
}

TEST_F(EquipFileTest, ANewCatalogueForgetsTheOldTransports)
{
    folders.user.write("a.eqp",
                       EqpBytes(2, {EquipRecord{}, MakeRecord(1, CLASS_AIR_TRANSPORT, 4, "c130")}));
    folders.user.write("b.eqp", EqpBytes(3, SmallCatalogue()));
    ASSERT_EQ(Load("a.eqp"), 1);
    // Makes sure there is an old entry to forget; otherwise the last check would pass without a
    // reload clearing anything.
    ASSERT_EQ(gAirTransportByCountry[4], 1);
    ASSERT_EQ(Load("b.eqp"), 1);
    EXPECT_EQ(gAirTransportByCountry[4], 0) << "record 1 of the new catalogue is infantry";
}

// The first text labels the case in the test output, the last must appear in gLastLoadError.
struct RefusedFile {
    const char* why;
    std::vector<uint8_t> bytes;
    const char* reason; // what the refusal says
};

TEST_F(EquipFileTest, ARefusedFileLeavesTheCatalogueInUse)
{
    std::vector<EquipRecord> three = SmallCatalogue();
    std::vector<uint8_t> cut = EqpBytes(3, three);
    // One byte off the whole 224 leaves 223.
    cut.pop_back();
    // 1001 whole records: the file is long enough for its count, so only the count
    // limit can refuse it (a table of 1000 has no room for record 1000).
    std::vector<EquipRecord> full(1001, three[1]);
    std::vector<uint8_t> long10 = EqpBytes(3, three);
    long10.insert(long10.end(), 10, 0xEE);
    // Where the count is over the limit and the file is short as well, the message names the
    // count, so the limit is tested before the length. A file that is too long is refused just
    // like one too short: the size must match exactly.
    const RefusedFile cases[] = {
        {"empty file", {}, "cut short before its count"},
        {"one byte, no whole count", {1}, "cut short before its count"},
        {"count above 1000, the records all there", EqpBytes(1001, full), "1001 equipment records"},
        {"count above 1000, the file short of them", EqpBytes(1001, three),
         "1001 equipment records"},
        {"count 65535", EqpBytes(65535, three), "65535 equipment records"},
        // 2 + 3 x 74 = 224 bytes are wanted.
        {"three records promised, two held", EqpBytes(3, {three[0], three[1]}),
         "150 bytes, but 3 records take 224"},
        {"the last record one byte short", cut, "223 bytes, but 3 records take 224"},
        // A catalogue needs record 0 and one record of equipment at least.
        {"count 0, nothing after it", EqpBytes(0, {}), "holds no equipment"},
        {"count 0, two zero bytes", {0, 0}, "holds no equipment"},
        {"count 1: record 0 alone", EqpBytes(1, {three[0]}), "holds no equipment"},
        {"count 0 before three whole records", EqpBytes(0, three), "holds no equipment"},
        {"ten bytes after the last record", long10, "234 bytes, but 3 records take 224"},
        {"one whole record more than its count", EqpBytes(2, three),
         "224 bytes, but 2 records take 150"},
    };
    folders.user.write("good.eqp", EqpBytes(3, three));
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.why);
        // Loaded again in each round, so that damage done by one case cannot pass into the next.
        ASSERT_EQ(Load("good.eqp"), 1);
        folders.user.write("bad.eqp", c.bytes);
        // An old message could otherwise satisfy the two searches below.
        ClearLoadError();
        EXPECT_EQ(Load("bad.eqp"), 0);
        EXPECT_NE(std::string(gLastLoadError).find("bad.eqp"), std::string::npos)
            << "a refused file is named: " << gLastLoadError;
        EXPECT_NE(std::string(gLastLoadError).find(c.reason), std::string::npos)
            << "and says why: " << gLastLoadError;
        // The count and a stem from the good file show that the refused one did not touch the
        // table.
        EXPECT_EQ(gEquipmentCount, 3);
        EXPECT_STREQ(gEquipment[2].iconName, "t90ru");
    }
    EXPECT_EQ(Load("missing.eqp"), 0);
    EXPECT_EQ(gEquipmentCount, 3);
}

// A file of 3 GB, sparse on disk: its size alone refuses it, whatever its count says,
// so nothing of it is read into memory.
TEST_F(EquipFileTest, AHugeFileIsRefusedByItsSize)
{
    folders.user.write("good.eqp", EqpBytes(3, SmallCatalogue()));
    ASSERT_EQ(Load("good.eqp"), 1);
    // 3 * 2^30 = 3221225472 bytes, more than a signed 32-bit size can hold (2147483647).
    const long long huge = 3LL << 30;
    // A count of 0 is refused in a small file too, but 1000 is within the limit and wants only 2 +
    // 1000 * 74 = 74002 bytes.
    for (uint16_t count : {uint16_t(0), uint16_t(1000)}) {
        SCOPED_TRACE(count);
        folders.user.write("huge.eqp", EqpBytes(count, {}));
        // Only the two bytes of the count were written; truncate stretches the file to its full
        // length with a hole.
        ASSERT_EQ(truncate(folders.user.file("huge.eqp").c_str(), huge), 0);
        ClearLoadError();
        EXPECT_EQ(Load("huge.eqp"), 0);
        EXPECT_NE(std::string(gLastLoadError).find("huge.eqp"), std::string::npos)
            << gLastLoadError;
        EXPECT_EQ(gEquipmentCount, 3);
    }
    std::remove(folders.user.file("huge.eqp").c_str());
}

TEST_F(EquipFileTest, TheLargestAndTheSmallestCataloguesLoad)
{
    // The largest catalogue: every one of the 1000 records.
    std::vector<EquipRecord> full(MAX_EQUIPMENT, SmallCatalogue()[2]);
    // Marks the last record, so that a load stopping one short would show.
    full[999].hardAttack = 99;
    folders.user.write("full.eqp", EqpBytes(MAX_EQUIPMENT, full));
    EXPECT_EQ(Load("full.eqp"), 1);
    EXPECT_EQ(gEquipmentCount, MAX_EQUIPMENT);
    EXPECT_EQ(gEquipment[999].hardAttack, 99);

    // The smallest: record 0 and one piece of equipment.
    folders.user.write("one.eqp", EqpBytes(2, {EquipRecord{}, SmallCatalogue()[1]}));
    EXPECT_EQ(Load("one.eqp"), 1);
    EXPECT_EQ(gEquipmentCount, 2);
    // The load before this one filled 1000 records; a catalogue of two must clear the rest of
    // them.
    EXPECT_EQ(gEquipment[2].equipClass, CLASS_NONE) << "the old records are gone";
}

TEST_F(EquipFileTest, NamesComeFromTheTxtFileBesideTheCatalogue)
{
    folders.user.write("cat.eqp", EqpBytes(3, SmallCatalogue()));
    // Line n of the file names equipment n, counted from 0, so the first line belongs to the empty
    // record 0.
    folders.user.write("cat.txt", std::string("(null)\r\nInfantry\r\nT-90\r\n"));
    ASSERT_EQ(Load("cat.eqp"), 1);
    EXPECT_EQ(gEquipTextCount, 3);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 1), "Infantry");
    EXPECT_STREQ(GetText(TEXT_EQUIP, 2), "T-90");

    folders.user.write("bare.eqp", EqpBytes(3, SmallCatalogue()));
    EXPECT_EQ(Load("bare.eqp"), 1) << "a missing names file does not fail the load";
    // The names of the catalogue before must go as well, or the new records would carry them.
    EXPECT_EQ(GetText(TEXT_EQUIP, 1), nullptr);
}

TEST_F(EquipFileTest, SaveAndLoadGiveTheSameRecordsAndNames)
{
    // The canonical form the loader makes: every range at least 1, record 0 empty.
    std::vector<EquipRecord> records = SmallCatalogue();
    // Values unlike each other, so that a field lost or swapped on the way would show.
    records[2].softAttack = 9;
    records[2].hardAttack = 17;
    records[2].startMonth = 7;
    records[2].startYear = 4;
    // Added with OR, because MakeRecord has already set EQUIP_DEFINED.
    records[2].flags |= EQUIP_NO_BUY | EQUIP_MLRS;
    records[2].fireSound = 3;
    for (size_t i = 0; i < records.size(); ++i)
        gEquipment[i] = records[i];
    // The slots are overwritten below, so the lines they held must be freed first.
    FreeGlobalText();
    // Number 0 has no name and comes out as "(null)" in the names file.
    const char* names[] = {nullptr, "Infantry", "T-90A"};
    for (int i = 1; i < 3; ++i) {
        // One byte more than the length, for the terminator.
        gTextTables[TEXT_EQUIP][i] = static_cast<char*>(std::calloc(strlen(names[i]) + 1, 1));
        std::strcpy(gTextTables[TEXT_EQUIP][i], names[i]);
    }
    gEquipTextCount = 3;

    ASSERT_EQ(SaveEquipmentFile(3, Path("first.eqp").c_str()), 1);
    EXPECT_EQ(folders.user.read("first.eqp"), EqpBytes(3, records));
    EXPECT_EQ(
        folders.user.read("first.txt"),
        std::vector<uint8_t>({'(', 'n', 'u', 'l',  'l',  ')', '\r', '\n', 'I', 'n', 'f',  'a', 'n',
                              't', 'r', 'y', '\r', '\n', 'T', '-',  '9',  '0', 'A', '\r', '\n'}));

    // Emptied so that the records compared below must come from the file.
    std::memset(gEquipment, 0, sizeof gEquipment);
    ASSERT_EQ(Load("first.eqp"), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&gEquipment[i], &records[i], sizeof(EquipRecord)), 0) << i;
    EXPECT_STREQ(GetText(TEXT_EQUIP, 2), "T-90A");

    // Saving what was just loaded must give the same bytes, in the catalogue and in the names.
    ASSERT_EQ(SaveEquipmentFile(gEquipmentCount, Path("second.eqp").c_str()), 1);
    EXPECT_EQ(folders.user.read("second.eqp"), folders.user.read("first.eqp"));
    EXPECT_EQ(folders.user.read("second.txt"), folders.user.read("first.txt"));
}

// The names file holds a line per equipment number: when it cannot be written the
// old catalogue must stay with the old names, not the new catalogue over them.
TEST_F(EquipFileTest, ASaveWhoseNamesFailKeepsTheOldCatalogueAndNames)
{
    const std::vector<EquipRecord> records = SmallCatalogue();
    for (size_t i = 0; i < records.size(); ++i)
        gEquipment[i] = records[i];
    // Without names, the first save writes an old names file quite unlike the long one tried
    // later.
    FreeGlobalText();
    gEquipTextCount = 3;
    ASSERT_EQ(SaveEquipmentFile(3, Path("cat.eqp").c_str()), 1);
    const std::vector<uint8_t> oldCatalogue = folders.user.read("cat.eqp");
    const std::vector<uint8_t> oldNames = folders.user.read("cat.txt");

    // 1000 names of 255 characters make the names file (some 256 KB) far larger than
    // the catalogue (74 002 bytes).
    const std::string longName(255, 'x');
    for (int i = 0; i < MAX_EQUIPMENT; ++i) {
        gEquipment[i] = MakeRecord(i, CLASS_TANK, 1, "tank");
        StoreTextLine(TEXT_EQUIP, i, longName.c_str(), TEXT_MAX_LINE + 1);
    }
    gEquipTextCount = MAX_EQUIPMENT;
    {
        // 128 * 1024 = 131072 bytes lie between the two sizes: the catalogue fits and the names do
        // not. So the save fails at the names, when the new catalogue may already have been
        // written.
        FileSizeLimit limit(128 * 1024);
        ASSERT_TRUE(limit.set());
        EXPECT_EQ(SaveEquipmentFile(MAX_EQUIPMENT, Path("cat.eqp").c_str()), 0);
    }
    // Both files must still hold the bytes of the first save, as a pair.
    EXPECT_EQ(folders.user.read("cat.eqp"), oldCatalogue);
    EXPECT_EQ(folders.user.read("cat.txt"), oldNames);
    // SetUp does not clear the texts, so the thousand long names are released here.
    FreeGlobalText();
}

TEST(NamesFileExtension, TheGivenExtensionReplacesTheFileNamesOwn)
{
    struct Case {
        const char* path;
        const char* extension;
        int capacity;
        const char* expected; // null: refused, the path unchanged
    };
    // The dot in "game.v2" belongs to a folder and is no extension; in "equip.old.eqp" only the
    // last one counts. At a capacity of 16, "abcdefghij.txt" needs 14 + 1 = 15 bytes and fits,
    // while "abcdefghijkl" with ".txt" needs 12 + 4 + 1 = 17 and is refused.
    const Case cases[] = {
        {"C:\\game\\equip97.eqp", ".txt", 64, "C:\\game\\equip97.txt"},
        {"C:\\game\\equip97.eqp", ".deu", 64, "C:\\game\\equip97.deu"},
        {"C:\\game.v2\\equip97", ".fra", 64, "C:\\game.v2\\equip97.fra"},
        {"equip.old.eqp", ".txt", 64, "equip.old.txt"},
        // A path that fills its buffer: replacing fits, appending would not.
        {"abcdefghij.e", ".txt", 16, "abcdefghij.txt"},
        {"abcdefghijkl", ".txt", 16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.extension);
        // A copy, since the path is changed in place. The buffer is at least as large as any
        // capacity in the table, whatever smaller one a case claims.
        char path[64];
        std::snprintf(path, sizeof path, "%s", c.path);
        const char* result = SetTxtExtension(path, c.extension, c.capacity);
        if (c.expected) {
            EXPECT_STREQ(result, c.expected);
        } else {
            EXPECT_EQ(result, nullptr);
            // A refusal must come before the first change, leaving the caller's path whole.
            EXPECT_STREQ(path, c.path);
        }
    }
}

TEST_F(EquipFileTest, SaveRefusesACountTheTableCannotHold)
{
    // One past the 1000 records of the table, then a negative count.
    EXPECT_EQ(SaveEquipmentFile(1001, Path("big.eqp").c_str()), 0);
    EXPECT_EQ(SaveEquipmentFile(-1, Path("neg.eqp").c_str()), 0);
    EXPECT_TRUE(folders.user.read("big.eqp").empty());
}

TEST_F(EquipFileTest, ASaveThatCannotCreateItsFileFails)
{
    // A plain file stands where the path needs a folder, so nothing can be created below it.
    folders.user.write("plain", std::string("not a folder"));
    EXPECT_EQ(SaveEquipmentFile(1, Path("plain/cat.eqp").c_str()), 0);
}

} // namespace
