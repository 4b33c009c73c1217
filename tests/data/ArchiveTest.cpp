// The packed data archive: the reader against archives built by hand from the file
// layout, refused directories, and our writer's images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/ArchiveWriter.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "support/TestSupport.h"

namespace {

// Builds archive images byte by byte, writes them as corvex.dat and checks what the packed-file
// reader makes of them. HandArchive encodes a directory without the help of the writer, so the
// writer's image can be compared with one made by hand. In the fixture, Open writes an image and
// opens it, Member then loads from whichever archive is open, and TearDown closes it. The open
// archive and its handle table are shared by the whole process, so each member call depends on the
// last open or close.
struct DirEntry {
    uint32_t offset;
    std::string name; // up to 13 bytes are written, NUL-padded
};

// Lowest byte first: 55 goes out as 37 00 00 00 in hexadecimal.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// An archive image laid out byte by byte: the count, the entries, then the data.
std::vector<uint8_t> HandArchive(const std::vector<DirEntry>& dir, const std::string& data,
                                 uint32_t count)
{
    std::vector<uint8_t> out;
    // The count is written as given, not taken from dir, so a test can claim more entries than it
    // writes.
    PutU32(out, count);
    for (const DirEntry& e : dir) {
        PutU32(out, e.offset);
        // Shorter names are filled up with zeros and longer ones cut. A name of exactly 13
        // characters leaves no NUL in its field.
        for (size_t i = 0; i < 13; ++i)
            out.push_back(i < e.name.size() ? uint8_t(e.name[i]) : 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
std::vector<uint8_t> HandArchive(const std::vector<DirEntry>& dir, const std::string& data)
{
    // No end entry is added here: dir must bring its own.
    return HandArchive(dir, data, uint32_t(dir.size()));
}

// Three entries make a data start of 4 + 3 * 17 = 55: "game.pal" holds 55..58,
// "mouse.s16" 59..63, and the end entry marks 64, the file's size.
const std::vector<DirEntry> kGoodDir = {{55, "game.pal"}, {59, "mouse.s16"}, {64, "zzz"}};
// Nothing separates the members. A member's size is the next entry's offset less its own: 59 - 55
// = 4 and 64 - 59 = 5.
const std::string kGoodData = "PAL!MOUSE";

std::string Member(const char* name)
{
    uint32_t size = 0;
    uint8_t* p = LoadPackedFile(name, &size);
    if (!p) return "<none>";
    std::string s(reinterpret_cast<char*>(p), size);
    std::free(p);
    return s;
}

class Archive : public ::testing::Test {
  protected:
    // An ASSERT can leave a test half way, so the archive is closed here and not at the end of
    // each test.
    void TearDown() override { CloseFastFile(); }
    // Opens by bare file name, so the reader itself has to find the program folder. A second call
    // in one test replaces the archive that was open; handles is the number of members that may be
    // open at once.
    bool Open(const std::vector<uint8_t>& image, int handles = 10)
    {
        folders.program.write("corvex.dat", image);
        return InitFastFile("corvex.dat", handles) == 1;
    }
    TestFolders folders;
};

} // namespace

TEST_F(Archive, MembersAreFoundWithoutRegardToCase)
{
    ASSERT_TRUE(Open(HandArchive(kGoodDir, kGoodData)));
    EXPECT_EQ(Member("mouse.s16"), "MOUSE");
    EXPECT_EQ(Member("MOUSE.S16"), "MOUSE");
    EXPECT_EQ(Member("Game.Pal"), "PAL!");
    // The beginning of a stored name is no match.
    EXPECT_EQ(Member("game.pa"), "<none>");
    EXPECT_EQ(Member(""), "<none>");
    EXPECT_EQ(Member(nullptr), "<none>");
    // The end entry only marks the end of the data; it is no member.
    EXPECT_EQ(OpenFastFileMember("zzz"), nullptr);

    FastFileHandle* h = OpenFastFileMember("MOUSE.S16");
    ASSERT_NE(h, nullptr);
    // The size is 64 - 59 = 5. The position counts from the start of the archive, not of the
    // member, and the entry keeps the spelling of the directory.
    EXPECT_EQ(h->size, 5u);
    EXPECT_EQ(h->position, 59u);
    EXPECT_STREQ(h->entry->name, "mouse.s16");
}

TEST_F(Archive, NamesOverTwelveCharactersNameNoMember)
{
    // "abcdefgh.s16" has 12 characters, the most an entry holds.
    ASSERT_TRUE(Open(HandArchive({{38, "abcdefgh.s16"}, {41, ""}}, "abc")));
    // Two entries put the data at 4 + 2 * 17 = 38, and its three bytes end at 41.
    EXPECT_EQ(Member("ABCDEFGH.S16"), "abc");
    // Comparing only the first 12 characters would find the stored name here.
    EXPECT_EQ(Member("abcdefgh.s16x"), "<none>");
    EXPECT_EQ(Member("abcdefghijklmnopqrstuvwxyz.s16"), "<none>");
}

TEST_F(Archive, TheEleventhOpenMemberGetsNoHandle)
{
    ASSERT_TRUE(Open(HandArchive(kGoodDir, kGoodData), 10));
    FastFileHandle* open[10];
    // Opening the same member again takes another handle, so ten opens of one name fill the table.
    for (FastFileHandle*& h : open) {
        h = OpenFastFileMember("game.pal");
        ASSERT_NE(h, nullptr);
    }
    EXPECT_EQ(OpenFastFileMember("mouse.s16"), nullptr);
    // Loading a member needs a free handle as well, so it fails although the name exists.
    EXPECT_EQ(Member("mouse.s16"), "<none>");

    EXPECT_EQ(CloseFastFileMember(open[4]), 1);
    EXPECT_EQ(CloseFastFileMember(open[4]), 0); // already free
    FastFileHandle* again = OpenFastFileMember("mouse.s16");
    EXPECT_EQ(again, open[4]); // the first free handle in table order
    EXPECT_EQ(OpenFastFileMember("mouse.s16"), nullptr);
}

TEST_F(Archive, AReadMayEndExactlyAtTheMemberEnd)
{
    ASSERT_TRUE(Open(HandArchive(kGoodDir, kGoodData)));
    FastFileHandle* h = OpenFastFileMember("game.pal");
    ASSERT_NE(h, nullptr);
    char buf[8] = {};
    EXPECT_EQ(ReadFastFileMember(h, buf, 2), 1);
    // Position 57 plus 3 is 60, past the member's end at 59. The refused read leaves the position
    // at 57, so the next read still gets the last two bytes.
    EXPECT_EQ(ReadFastFileMember(h, buf, 3), 0); // one byte into the next member
    EXPECT_EQ(h->position, 57u);
    EXPECT_EQ(ReadFastFileMember(h, buf + 2, 2), 1);
    EXPECT_STREQ(buf, "PAL!");
    // At the end of the member a read of no bytes still succeeds.
    EXPECT_EQ(ReadFastFileMember(h, buf, 0), 1);
    EXPECT_EQ(ReadFastFileMember(h, buf, 1), 0);
    EXPECT_EQ(ReadFastFileMember(h, buf, -1), 0);

    // The last member ends at the end entry's offset, the end of the file.
    FastFileHandle* last = OpenFastFileMember("mouse.s16");
    // 59 + 6 = 65 lies past 64. The refusal uses nothing up, so the full five bytes can be read
    // next.
    EXPECT_EQ(ReadFastFileMember(last, buf, 6), 0);
    EXPECT_EQ(ReadFastFileMember(last, buf, 5), 1);

    EXPECT_EQ(ReadFastFileMember(nullptr, buf, 1), 0);
    CloseFastFileMember(h);
    EXPECT_EQ(ReadFastFileMember(h, buf, 1), 0); // closed
}

TEST_F(Archive, LoadPackedFileIntoABuffer)
{
    ASSERT_TRUE(Open(HandArchive(kGoodDir, kGoodData)));
    char buf[5] = {'#', '#', '#', '#', '#'};
    uint32_t size = 0;
    // With a caller's buffer the result is that buffer, so there is nothing to free. Five bytes
    // are enough: no terminator is needed.
    EXPECT_EQ(LoadPackedFile("mouse.s16", &size, buf, 5), reinterpret_cast<uint8_t*>(buf));
    EXPECT_EQ(std::string(buf, 5), "MOUSE");
    EXPECT_EQ(LoadPackedFile("mouse.s16", &size, buf, 4), nullptr);
    // Every handle came back.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(OpenFastFileMember("game.pal"), nullptr);
}

TEST_F(Archive, AnEmptyMemberLoadsAsNone)
{
    ASSERT_TRUE(Open(HandArchive({{38, "empty.txt"}, {38, "end"}}, "")));
    // Both offsets are 38, so the size is 0. Such a member opens, yet loading it gives null, just
    // as for a missing name.
    FastFileHandle* h = OpenFastFileMember("empty.txt");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->size, 0u);
    CloseFastFileMember(h);
    EXPECT_EQ(Member("empty.txt"), "<none>");
}

TEST_F(Archive, BrokenDirectoriesAreRefusedAndLeaveNothingOpen)
{
    std::string thirteen(13, 'q');
    struct Case {
        std::vector<uint8_t> image;
        const char* why;
    };
    // With a count of 4 the directory alone would take 4 + 4 * 17 = 72 bytes, but the file has 64.
    // Offset 54 is one byte before the data start at 55, and 65 is one byte past the file.
    const Case cases[] = {
        {{1, 0, 0}, "shorter than the count"},
        {HandArchive(kGoodDir, kGoodData, 0xFFFFFFFFu),
         "the count's directory is far past the file"},
        {HandArchive(kGoodDir, kGoodData, 4), "one entry more than the file holds"},
        {HandArchive({{54, "game.pal"}, {59, "mouse.s16"}, {64, "zzz"}}, kGoodData),
         "a member starts inside the directory"},
        {HandArchive({{55, "game.pal"}, {59, "mouse.s16"}, {65, "zzz"}}, kGoodData),
         "the end lies past the file"},
        {HandArchive({{55, "game.pal"}, {66, "mouse.s16"}, {64, "zzz"}}, kGoodData),
         "offsets go down"},
        {HandArchive({{55, thirteen}, {59, "mouse.s16"}, {64, "zzz"}}, kGoodData),
         "a name without its NUL"},
        {HandArchive({{55, "mouse.s16"}, {59, "game.pal"}, {64, "zzz"}}, kGoodData),
         "members out of order"},
        {HandArchive({{55, "GAME.PAL"}, {59, "game.pal"}, {64, "zzz"}}, kGoodData),
         "two names differing only in case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each round starts from a good archive with an open member, so that the refusal has
        // something to close.
        ASSERT_TRUE(Open(HandArchive(kGoodDir, kGoodData)));
        FastFileHandle* h = OpenFastFileMember("game.pal");
        ASSERT_NE(h, nullptr);
        // Cleared so that the message checked below can only come from the refused image.
        ClearLoadError();
        EXPECT_FALSE(Open(c.image));
        EXPECT_EQ(FastFileIsOpen(), 0);
        EXPECT_STRNE(gLastLoadError, "");
        EXPECT_EQ(OpenFastFileMember("game.pal"), nullptr);
        char buf[4];
        EXPECT_EQ(ReadFastFileMember(h, buf, 1), 0); // the old archive went with it
    }
}

TEST_F(Archive, SmallButSoundDirectoriesOpen)
{
    struct Case {
        std::vector<uint8_t> image;
        const char* why;
    };
    // One entry puts the data at 4 + 17 = 21, two at 38. The empty name sorts before "b.txt", so
    // the order rule must leave out the end entry.
    const Case cases[] = {
        {HandArchive({}, ""), "no entries at all"},
        {HandArchive({{21, "end"}}, ""), "only the end entry"},
        {HandArchive({{21, "end"}}, "trailing"), "bytes after the end of the data"},
        {HandArchive({{38, "b.txt"}, {39, ""}}, "B"), "an end entry named to sort first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Open(c.image));
        EXPECT_EQ(OpenFastFileMember("end"), nullptr);
    }
    // The loop leaves its last case open, and this reads from it.
    EXPECT_EQ(Member("b.txt"), "B");
}

TEST_F(Archive, OpeningFailsWithoutAFileOrHandles)
{
    EXPECT_EQ(InitFastFile("missing.dat", 10), 0);
    EXPECT_EQ(InitFastFile(nullptr, 10), 0);
    // This image is sound; the handle count of 0 alone refuses it.
    EXPECT_FALSE(Open(HandArchive(kGoodDir, kGoodData), 0));
    EXPECT_EQ(FastFileIsOpen(), 0);
    CloseFastFile();
    CloseFastFile();
    EXPECT_EQ(OpenFastFileMember("game.pal"), nullptr);
}

TEST_F(Archive, WriterLaysOutWhatTheReaderReads)
{
    // The map sorts by byte value, which puts "Game.pal" first. The writer must do its own
    // case-insensitive sort, or the reader would refuse the image.
    const std::map<std::string, std::vector<uint8_t>> members = {
        {"mouse.s16", {'M', 'O', 'U', 'S', 'E'}},
        {"Game.pal", {'P', 'A', 'L', '!'}},
        {"a.txt", {}},
        {"abcdefgh.s16", {'a', 'b', 'c'}},
    };
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildArchiveImage(members, image, &error)) << error;

    // Five entries (four members and the end) put the data at 4 + 5 * 17 = 89. In
    // case-insensitive order: a.txt (0 bytes), abcdefgh.s16 (3), Game.pal (4),
    // mouse.s16 (5), and the end at 89 + 12 = 101.
    const std::vector<DirEntry> expectedDir = {
        {89, "a.txt"}, {89, "abcdefgh.s16"}, {92, "Game.pal"}, {96, "mouse.s16"}, {101, "~"}};
    EXPECT_EQ(image, HandArchive(expectedDir, "abcPAL!MOUSE"));

    char path[MAX_PATH_CHARS];
    std::snprintf(path, sizeof path, "%scorvex.dat", GamePath(folders.program.path()).c_str());
    ASSERT_TRUE(WriteArchiveFile(path, members, &error)) << error;
    // The path written to names the program folder, yet the bytes are found in the user folder,
    // and opening the same path reaches them.
    EXPECT_EQ(folders.user.read("corvex.dat"), image);
    ASSERT_EQ(InitFastFile(path, 10), 1);
    EXPECT_EQ(Member("GAME.PAL"), "PAL!");
    EXPECT_EQ(Member("Mouse.s16"), "MOUSE");
    EXPECT_EQ(Member("abcdefgh.s16"), "abc");
    EXPECT_EQ(Member("a.txt"), "<none>");
    EXPECT_EQ(Member("~"), "<none>");
}

TEST(ArchiveWriter, RefusesNamesTheReaderCouldNotFind)
{
    struct Case {
        std::map<std::string, std::vector<uint8_t>> members;
        const char* why;
    };
    const Case cases[] = {
        {{{"abcdefghi.s16", {1}}}, "13 characters"},
        {{{"X.s16", {1}}, {"x.S16", {2}}}, "the same name in another case"},
        {{{"", {1}}}, "an empty name"},
        {{{"map\\a.s16", {1}}}, "a folder separator"},
        {{{"~end", {1}}}, "a byte the end entry's name relies on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The lone 9 shows that a refused build leaves the caller's image as it was.
        std::vector<uint8_t> image = {9};
        std::string error;
        EXPECT_FALSE(BuildArchiveImage(c.members, image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image, std::vector<uint8_t>{9});
    }
    std::vector<uint8_t> image;
    // No members still make an archive: one end entry at 4 + 17 = 21. The error argument may be
    // left out.
    ASSERT_TRUE(BuildArchiveImage({}, image));
    EXPECT_EQ(image, HandArchive({{21, "~"}}, ""));
}

TEST(DatasetArchive, TheBuiltArchiveOpensWithTheReader)
{
    TestFolders folders;
    // Opens the data set's own archive instead of a hand-made one; a refusal prints the reader's
    // reason.
    ASSERT_EQ(InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10), 1) << gLastLoadError;
    EXPECT_EQ(FastFileIsOpen(), 1);
    CloseFastFile();
}
