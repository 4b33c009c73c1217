// The tokenizer and the equipment text import.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Parse.h"
#include "editors/editmenu.h"
#include "data/Text.h"
#include "platform/Window.h"
#include "support/DialogScript.h"
#include "support/EquipLines.h"
#include "support/TestSupport.h"

namespace {

// --- Tokenizer ------------------------------------------------------------------------

class Tokenizer {
  public:
    // The parser is given a pointer into the text, so the object owns a copy that lives for as
    // long as tokens are read from it.
    explicit Tokenizer(std::string text) : m_text(std::move(text))
    {
        SetParseText(reinterpret_cast<const uint8_t*>(m_text.data()), uint32_t(m_text.size()));
    }
    // Runs before m_text is destroyed, so the parser never keeps a pointer to freed text.
    ~Tokenizer() { SetParseText(nullptr, 0); }

  private:
    std::string m_text;
};

// One text and the tokens it must yield. The tokens and endsLine lists run in parallel and need
// the same length.
struct TokenCase {
    const char* why;
    std::string text;
    char separator;
    bool lowerCase;
    std::vector<std::string> tokens; // then no further token
    std::vector<int> endsLine;       // per token: it stopped at CR or LF
};

TEST(Tokenizer, ReadToken)
{
    // In the first case "abc" stops at a tab and gives 0, while "def" stops at CR and gives 1. A
    // token stopped by the end of the text, such as the last "c", does not count as ending a line.
    // Empty fields yield no token, so a reader that counts tokens sees later columns move up.
    const TokenCase cases[] = {
        {"blanks and punctuation before a token are passed",
         "  --abc\tdef\r\n",
         '\t',
         false,
         {"abc", "def"},
         {0, 1}},
        {"a token keeps inner blanks and signs",
         "M1A2 SEP-v2\t",
         '\t',
         false,
         {"M1A2 SEP-v2"},
         {0}},
        {"lower case on request", "Ab Cd\tXY", '\t', true, {"ab cd", "xy"}, {0, 0}},
        {"the separator ends a token", "7/95\t", '/', false, {"7", "95"}, {0, 0}},
        {"a lone LF ends a line too", "a\nb\r\nc", '\t', false, {"a", "b", "c"}, {1, 1, 0}},
        {"empty fields are passed over", "a\t\t\tb", '\t', false, {"a", "b"}, {0, 0}},
        {"nothing but blanks", " \t\r\n-- ", '\t', false, {}, {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.why);
        Tokenizer t(c.text);
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            // The flag for the line end describes the latest token only, so it is checked before
            // the next read.
            const char* token = ReadToken(c.lowerCase, c.separator);
            ASSERT_NE(token, nullptr) << "token " << i;
            EXPECT_EQ(std::string(token), c.tokens[i]);
            EXPECT_EQ(gParseTokenEndedLine, c.endsLine[i]) << "token " << i;
        }
        // Once the tokens are used up, a further read returns null and leaves the position exactly
        // at the end, even where blanks or line ends were still to be passed.
        EXPECT_EQ(ReadToken(false, c.separator), nullptr);
        EXPECT_EQ(gParsePos, gParseEnd);
    }
}

TEST(Tokenizer, AnOverlongTokenIsCutAndPassedOver)
{
    Tokenizer t(std::string(1600, 'x') + "\tnext");
    const char* token = ReadToken(false, '\t');
    ASSERT_NE(token, nullptr);
    // The buffer keeps PARSE_TOKEN_SIZE - 1 characters, the last byte being the terminator. The
    // rest of the 1600 is dropped rather than returned as a second token.
    EXPECT_EQ(std::strlen(token), size_t(PARSE_TOKEN_SIZE - 1));
    token = ReadToken(false, '\t');
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, "next");
}

TEST(Tokenizer, ReadNumber)
{
    struct Case {
        const char* text;
        uint8_t ok;
        int32_t value;
    };
    // Success means that a token was found, not that it held digits: "x5" returns 1 with the value
    // 0, and "95th" stops at the first letter. 4294967297 is 2^32 + 1 and wraps to 1.
    const Case cases[] = {
        {"95", 1, 95},     {"-12", 1, 12}, // the sign is passed over as a blank
        {"95th", 1, 95},   {"x5", 1, 0},   {"007", 1, 7},
        {"\t\r\n", 0, -1}, {"", 0, -1},    {"4294967297", 1, 1}, // kept modulo 2^32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tokenizer t(c.text);
        // None of the texts reads as -1, so finding it afterwards shows that a failed read left
        // the caller's variable alone.
        int32_t value = -1;
        EXPECT_EQ(ReadNumber(&value, '\t'), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(Tokenizer, SkipLine)
{
    struct Case {
        const char* why;
        std::string text;
        uint32_t after;
    };
    // The expected position is the offset just after the line end: "abc\r\nxyz" has three letters
    // and two end bytes, so 5. Only an LF directly after a CR is taken along with it.
    const Case cases[] = {
        {"CR LF", "abc\r\nxyz", 5},
        {"a lone LF", "abc\nxyz", 4},
        {"a lone CR keeps the next byte", "abc\rxyz", 4},
        {"no line end: the end of the text", "abc", 3},
        {"a CR as the last byte", "abc\r", 4},
        {"CR CR LF: only the first CR", "abc\r\r\nx", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Tokenizer t(c.text);
        SkipLine();
        EXPECT_EQ(gParsePos, c.after);
        // A second skip starts in the last line or already at the end of the text, and must not
        // run past it.
        SkipLine();
        EXPECT_LE(gParsePos, gParseEnd);
    }
}

// --- Import ---------------------------------------------------------------------------

// The texts the message box was given.
std::vector<std::string>& Shown()
{
    // A static reached through a function, because the message box hook is a lambda without
    // captures and cannot hold a list of its own.
    static std::vector<std::string> shown;
    return shown;
}

// Each import works on the global catalogue and names. Tests that run several imports call SetUp
// themselves between them, as gtest calls it only once per test.
class ImportTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::memset(gEquipment, 0, sizeof gEquipment);
        gEquipmentCount = 0;
        // The names live in a text table apart from the records, so clearing gEquipment alone
        // would leave old names behind.
        FreeGlobalText();
        gEquipTextCount = 0;
    }
    void TearDown() override { FreeGlobalText(); }

    uint8_t Import(const std::string& text)
    {
        // The importer reads from disk, so the text is first written to a file, the same one each
        // time; a second call replaces the first text.
        folders.user.write("import.txt", text);
        return ImportEquipmentText(GamePath(folders.user.file("import.txt")).c_str());
    }

    TestFolders folders;
};

TEST_F(ImportTest, AFullLineFillsItsRecord)
{
    ASSERT_EQ(Import(Line()), 1);
    // The count is one past the highest index, not the number of lines read: index 12 alone gives
    // 13, with records 0 to 11 left undefined.
    EXPECT_EQ(gEquipmentCount, 13);
    EXPECT_EQ(gEquipTextCount, 13);
    EXPECT_EQ(gImportFailedLines, 0);
    const EquipRecord& e = gEquipment[12];
    EXPECT_EQ(+e.index, 12);
    // Codes become numbers: the line's country "us" is stored as 1.
    EXPECT_EQ(e.country, 1);
    EXPECT_STREQ(e.iconName, "m1a2us");
    EXPECT_STREQ(GetText(TEXT_EQUIP, 12), "M1A2 Abrams");
    EXPECT_EQ(e.equipClass, CLASS_TANK);
    EXPECT_EQ(e.startMonth, 3);
    EXPECT_EQ(e.startYear, 1);
    EXPECT_EQ(e.value, 46);
    EXPECT_EQ(e.move, 6);
    EXPECT_EQ(e.spotting, 2);
    EXPECT_EQ(e.maxAmmo, 7);
    EXPECT_EQ(e.closeCombat, 5);
    EXPECT_EQ(e.range, 3);
    EXPECT_EQ(e.softAttack, 9);
    EXPECT_EQ(e.hardAttack, 17);
    EXPECT_EQ(e.airAttack, 11);
    EXPECT_EQ(e.airMissions, 24);
    EXPECT_EQ(e.heliAttack, 4);
    EXPECT_EQ(e.groundDefense, 16);
    EXPECT_EQ(e.airDefense, 12);
    EXPECT_EQ(e.indirectDefense, 14);
    EXPECT_EQ(e.targetType, 1);
    EXPECT_EQ(e.profile, 8);
    EXPECT_EQ(e.moveMode, 10);
    EXPECT_EQ(e.medium, 22);
    EXPECT_EQ(e.transportType, 23);
    // An exact match: the flag fields of the unchanged line are 0, so nothing but the mark of a
    // defined record may be set.
    EXPECT_EQ(+e.flags, EQUIP_DEFINED);
    EXPECT_EQ(+e.fireSound, 3);
    EXPECT_EQ(+e.moveSound, 2);
    EXPECT_EQ(+e.deathSound, 2);
    EXPECT_EQ(e.experience, 21);
    EXPECT_STREQ(e.moveIconName, "m1a2mv");
    EXPECT_EQ(+e.reserved, 0u);
    EXPECT_EQ(+e.spareSound, 0);
    EXPECT_EQ(+gEquipment[11].flags, 0u) << "no other record is touched";
}

// Each case is one line with a few fields changed; `check` looks at record 12.
struct LineCase {
    const char* why;
    // Keyed by field number counted from 1, so 1 is the index, 2 the country and 5 the class.
    // Fields not named keep the values of the standard line.
    std::map<int, std::string> changes;
    // False also for a line that failed halfway and left part of its record filled.
    bool imported;
    // The expected gEquipmentCount after a line for record 3 and the case's line. It is 4 if the
    // index was refused, and 13 once index 12 was accepted, even if the line failed later.
    int16_t count;
    void (*check)(const EquipRecord&);
};

// A line is read field by field and stops at the first bad one, with no undoing. A bad country
// leaves the record undefined, though the index has already raised the count; a bad class comes
// after the record was marked as defined.
const LineCase kLineCases[] = {
    {"codes ignore case",
     {{2, "US"}, {5, "INF"}},
     true,
     13,
     [](const EquipRecord& e) {
         EXPECT_EQ(e.country, 1);
         EXPECT_EQ(e.equipClass, CLASS_INFANTRY);
     }},
    {"index 0 fails the line",
     {{1, "0"}},
     false,
     4,
     [](const EquipRecord& e) { EXPECT_EQ(+e.flags, 0u); }},
    {"index 1000 fails the line",
     {{1, "1000"}},
     false,
     4,
     [](const EquipRecord& e) { EXPECT_EQ(+e.flags, 0u); }},
    {"a start date of 7/95",
     {{6, "7/95"}},
     true,
     13,
     [](const EquipRecord& e) {
         // The date is read in two parts, the month up to the '/' and the year after it, which is
         // stored as written, without a century.
         EXPECT_EQ(e.startMonth, 7);
         EXPECT_EQ(e.startYear, 95);
     }},
    {"a year keeps its low 8 bits",
     {{6, "1/2005"}},
     true,
     13,
     [](const EquipRecord& e) { EXPECT_EQ(e.startYear, 2005 - 7 * 256); }},
    {"sounds of 256 or more lose their bias",
     {{40, "2005"}, {41, "1003"}, {42, "3004"}},
     true,
     13,
     [](const EquipRecord& e) {
         // Each sound has its own bias: 2005 - 2000 = 5 for fire, 1003 - 1000 = 3 for movement and
         // 3004 - 3000 = 4 for death.
         EXPECT_EQ(+e.fireSound, 5);
         EXPECT_EQ(+e.moveSound, 3);
         EXPECT_EQ(+e.deathSound, 4);
     }},
    {"sounds below 256 stay",
     {{40, "120"}, {41, "0"}, {42, "255"}},
     true,
     13,
     [](const EquipRecord& e) {
         // 255 is the highest number taken as it stands; the bias comes off from 256 on.
         EXPECT_EQ(+e.fireSound, 120);
         EXPECT_EQ(+e.moveSound, 0);
         EXPECT_EQ(+e.deathSound, 255);
     }},
    // 300 - 2000 = -1700, whose low byte is 2048 - 1700 - 256 = 92.
    {"a fire sound of 300 keeps the low byte of 300 - 2000",
     {{40, "300"}},
     true,
     13,
     [](const EquipRecord& e) { EXPECT_EQ(+e.fireSound, 92); }},
    {"byte fields keep their low 8 bits",
     {{7, "300"}},
     true,
     13,
     [](const EquipRecord& e) { EXPECT_EQ(e.value, 300 - 256); }},
    {"engineer capacity 31 sets all five bits",
     {{27, "31"}},
     true,
     13,
     [](const EquipRecord& e) {
         // The capacity is read as a bit mask, 31 = 1 + 2 + 4 + 8 + 16, with one flag for each
         // bit.
         EXPECT_EQ(+e.flags, EQUIP_DEFINED | EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2 |
                                 EQUIP_ENGINEER_4 | EQUIP_ENGINEER_8 | EQUIP_ENGINEER_16);
     }},
    {"engineer capacity 5 sets bits 0 and 2",
     {{27, "5"}},
     true,
     13,
     [](const EquipRecord& e) {
         EXPECT_EQ(+e.flags, EQUIP_DEFINED | EQUIP_ENGINEER_1 | EQUIP_ENGINEER_4);
     }},
    {"an icon name is lower-cased and cut to 10",
     {{3, "ABCDEFGHIJKLM"}, {44, "MoveIconLong"}},
     true,
     13,
     [](const EquipRecord& e) {
         // Thirteen and twelve letters are both cut to ten, and the comparison as strings shows
         // that the terminator still fits.
         EXPECT_STREQ(e.iconName, "abcdefghij");
         EXPECT_STREQ(e.moveIconName, "moveiconlo");
     }},
    {"a country code that is not known fails the line, after the index",
     {{2, "xx"}},
     false,
     13,
     [](const EquipRecord& e) { EXPECT_EQ(+e.flags, 0u); }},
    {"a class code that is not known fails; what was read stays",
     {{5, "tank"}},
     false,
     13,
     [](const EquipRecord& e) {
         // The failure at field 5 keeps the index, country and icon name already stored. The value
         // is field 7, which was never reached, so it is still 0.
         EXPECT_EQ(+e.flags, EQUIP_DEFINED);
         EXPECT_EQ(e.country, 1);
         EXPECT_STREQ(e.iconName, "m1a2us");
         EXPECT_EQ(e.equipClass, CLASS_NONE);
         EXPECT_EQ(e.value, 0);
     }},
    {"the range of 0 is raised to 1",
     {{13, "0"}},
     true,
     13,
     [](const EquipRecord& e) { EXPECT_EQ(e.range, 1); }},
};

TEST_F(ImportTest, OneLineAtATime)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.why);
        // Empties the catalogue by hand; otherwise record 12 would still hold what the case before
        // had put there.
        SetUp();
        // A good line for record 3 first, so that every import defines an entry.
        ASSERT_EQ(Import(Line({{1, "3"}}) + Line(c.changes)), 1);
        // The line for record 3 is good, so any failure counted belongs to the case's own line.
        EXPECT_EQ(gImportFailedLines, c.imported ? 0 : 1);
        EXPECT_EQ(gEquipmentCount, c.count);
        c.check(gEquipment[12]);
    }
}

TEST_F(ImportTest, EachFlagFieldSetsItsOwnBit)
{
    // Pairs of field number and flag. Field 27 is not among them, since it is a mask that can set
    // several bits at once.
    const std::pair<int, uint32_t> flags[] = {
        {12, EQUIP_NO_CLOSE_ATTACK},
        {28, EQUIP_PARATROOP},
        {29, EQUIP_LIGHT_INFANTRY},
        {30, EQUIP_HELI_TRANSPORT},
        {31, EQUIP_NO_RETURN_FIRE},
        {32, EQUIP_CSB},
        {33, EQUIP_MLRS},
        {34, EQUIP_DEF_SOFT_ATTACK},
        {35, EQUIP_DEF_HARD_ATTACK},
        {36, EQUIP_DEF_AIR_ATTACK},
        {37, EQUIP_DEF_HELI_ATTACK},
        {38, EQUIP_NO_BUY},
        {39, EQUIP_NO_AI_BUY},
    };
    for (const auto& [field, bit] : flags) {
        SCOPED_TRACE(field);
        SetUp();
        // The value 7 has three bits set, yet only one flag may follow: these fields count as set
        // or not set, unlike the engineer capacity.
        ASSERT_EQ(Import(Line({{field, "7"}})), 1);
        EXPECT_EQ(+gEquipment[12].flags, EQUIP_DEFINED | bit);
    }
}

TEST_F(ImportTest, ALineEndingAfterFieldTenFailsAndTheNextLineStands)
{
    // The second argument cuts the line after that many fields. Field 10 is the ammunition, so
    // record 5 has its 7 but no close combat value, which is field 11.
    ASSERT_EQ(Import(Line({{1, "5"}}, 10) + Line({{1, "13"}})), 1);
    EXPECT_EQ(gImportFailedLines, 1);
    EXPECT_EQ(gEquipmentCount, 14);
    EXPECT_EQ(+gEquipment[5].flags, EQUIP_DEFINED) << "a failed line keeps what it read";
    EXPECT_EQ(gEquipment[5].maxAmmo, 7);
    EXPECT_EQ(gEquipment[5].closeCombat, 0);
    // The next line was read from its own first field; had the cut line run on into it, index 13
    // would have been used up as a value.
    EXPECT_EQ(gEquipment[13].hardAttack, 17);
    EXPECT_STREQ(gEquipment[13].moveIconName, "m1a2mv");
}

TEST_F(ImportTest, ADateWithoutItsYearAtTheLineEndLeavesTheNextLineAlone)
{
    // Line 5 stops after "7", its start date, with no '/' and no year.
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        // Clears what the CR LF pass stored, so the LF pass cannot succeed on old records.
        std::memset(gEquipment, 0, sizeof gEquipment);
        // The month is read up to a '/', which never comes. If the year were then read regardless,
        // it would take the next line's index, 13, and shift all the fields after it.
        ASSERT_EQ(Import(Line({{1, "5"}, {6, "7"}}, 6, end) + Line({{1, "13"}})), 1);
        EXPECT_EQ(gImportFailedLines, 1);
        EXPECT_EQ(gEquipment[5].startYear, 0) << "no year was read from the next line";
        EXPECT_EQ(gEquipmentCount, 14);
        EXPECT_EQ(gEquipment[13].country, 1);
        EXPECT_EQ(gEquipment[13].hardAttack, 17);
        EXPECT_STREQ(gEquipment[13].moveIconName, "m1a2mv");
    }
}

TEST_F(ImportTest, AnImportThatDefinesNothingKeepsTheCatalogue)
{
    ASSERT_EQ(Import(Line({{4, "Old tank"}})), 1);
    // A full copy of the records, since a refused import may not change even one byte, used or
    // unused.
    const auto before = std::make_unique<EquipRecord[]>(MAX_EQUIPMENT);
    std::memcpy(before.get(), gEquipment, sizeof gEquipment);

    // These are different ways to end with no record defined. In the third the index is valid but
    // the country is not, so the line stops before the record is marked as defined.
    const std::string nothing[] = {
        "equip index\tcountry\ticon file name\r\n", // a header alone
        Line({{1, "0"}}) + Line({{1, "1000"}}),     // indexes outside 1..999
        Line({{1, "7"}, {2, "xx"}}),                // fails before its icon name
        std::string("\r\n\r\n"),                    // blank lines
    };
    for (const std::string& text : nothing) {
        SCOPED_TRACE(text);
        ClearLoadError();
        EXPECT_EQ(Import(text), 0);
        EXPECT_NE(gLastLoadError[0], 0);
        // Count, names and records are all checked, as an import that cleared any of them before
        // reading would lose the old catalogue. No SetUp runs in this loop, so the same catalogue
        // must outlast each refusal in turn.
        EXPECT_EQ(gEquipmentCount, 13);
        EXPECT_EQ(gEquipTextCount, 13);
        EXPECT_EQ(std::memcmp(before.get(), gEquipment, sizeof gEquipment), 0);
        EXPECT_STREQ(GetText(TEXT_EQUIP, 12), "Old tank");
    }
}

TEST_F(ImportTest, ALineEndingAfterFieldThirtyTakesTheRestFromTheNextLine)
{
    // A line cut after field 10 fails, but one cut after field 30 does not: the missing 14 fields
    // are taken from the line that follows.
    ASSERT_EQ(Import(Line({{1, "5"}}, 30) + Line({{1, "13"}})), 1);
    EXPECT_EQ(gImportFailedLines, 0);
    EXPECT_EQ(gEquipmentCount, 6) << "the next line's index was read as a flag";
    // Text without leading digits reads as 0, so "us", "m1a2us", "M1A2 Abrams" and "tk" leave flag
    // fields 32 to 35 unset. Field 31 gets 13, field 36 gets the 3 of "3/1", and fields 37 to 39
    // get 46, 6 and 2, all of which set their flags.
    const EquipRecord& e = gEquipment[5];
    // Fields 31..44 of record 5 are the next line's fields 1..14:
    // 13, us, m1a2us, M1A2 Abrams, tk, 3/1, 46, 6, 2, 7, 5, 0, 3, 9.
    EXPECT_EQ(+e.flags, EQUIP_DEFINED | EQUIP_NO_RETURN_FIRE | EQUIP_DEF_AIR_ATTACK |
                            EQUIP_DEF_HELI_ATTACK | EQUIP_NO_BUY | EQUIP_NO_AI_BUY);
    // Fields 40 to 42 receive 7, 5 and 0, which are below 256 and therefore stored without taking
    // off a bias.
    EXPECT_EQ(+e.fireSound, 7);
    EXPECT_EQ(+e.moveSound, 5);
    EXPECT_EQ(+e.deathSound, 0);
    EXPECT_EQ(e.experience, 3);
    EXPECT_STREQ(e.moveIconName, "9");
    EXPECT_EQ(+gEquipment[13].flags, 0u) << "the rest of the next line is passed over";
}

TEST_F(ImportTest, LinesEndedByLfAloneImportToo)
{
    // The line with index 0 comes first, so passing over a failed line must also stop at a lone
    // LF; otherwise records 3 and 4 would be lost with it.
    const std::string text = Line({{1, "0"}}, 44, "\n") + Line({{1, "3"}}, 44, "\n") +
                             Line({{1, "4"}, {4, "Second"}}, 44, "\n");
    ASSERT_EQ(Import(text), 1);
    EXPECT_EQ(gImportFailedLines, 1);
    EXPECT_EQ(gEquipmentCount, 5);
    EXPECT_EQ(gEquipment[3].hardAttack, 17);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 4), "Second");
}

TEST_F(ImportTest, AHeaderAndBlankLinesArePassedOver)
{
    std::string header = "equip index";
    // The first heading and 43 more make 44 fields, as many as a full line has, so the header is
    // not refused for being short.
    for (int i = 1; i < 44; ++i)
        header += "\tfield";
    ASSERT_EQ(Import(header + "\r\n\r\n" + Line({{1, "2"}}) + "\r\n" + Line()), 1);
    // The one failure is the header: "equip index" has no leading digits and reads as index 0.
    // Blank lines hold no token and are not counted.
    EXPECT_EQ(gImportFailedLines, 1);
    EXPECT_EQ(gEquipmentCount, 13);
    EXPECT_EQ(gEquipment[2].hardAttack, 17);
    EXPECT_EQ(gEquipment[12].hardAttack, 17);
}

TEST_F(ImportTest, NamesAreKeptAsLinesOfTheNamesFile)
{
    const std::string longName(300, 'N');
    ASSERT_EQ(Import(Line({{4, longName}})), 1);
    ASSERT_NE(GetText(TEXT_EQUIP, 12), nullptr);
    // A name longer than TEXT_MAX_LINE is cut to that length; the line as a whole still imports.
    EXPECT_EQ(std::string(GetText(TEXT_EQUIP, 12)), std::string(TEXT_MAX_LINE, 'N'));

    SetUp();
    ASSERT_EQ(Import(Line({{4, std::string("Panzer\x01") + "haubitze"}})), 1);
    // The control byte is dropped without a blank in its place, so the two halves join.
    EXPECT_STREQ(GetText(TEXT_EQUIP, 12), "Panzerhaubitze") << "a control byte would split it";
}

TEST_F(ImportTest, NamesOfNumbersNotImportedStay)
{
    // Eight letters and the terminator need nine bytes. The table holds the pointer itself, so
    // nothing in this test frees it.
    gTextTables[TEXT_EQUIP][5] = static_cast<char*>(std::calloc(9, 1));
    std::strcpy(gTextTables[TEXT_EQUIP][5], "Old name");
    ASSERT_EQ(Import(Line({{1, "3"}}) + Line({{1, "7"}})), 1);
    // The count follows the highest index, 7 + 1 = 8. Number 5 lies below it but was not imported,
    // so its earlier name has to stay.
    EXPECT_EQ(gEquipTextCount, 8);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 5), "Old name");
    EXPECT_STREQ(GetText(TEXT_EQUIP, 7), "M1A2 Abrams");
}

TEST_F(ImportTest, AFileThatCannotBeReadLeavesTheCatalogue)
{
    // A good import first, so there is a catalogue that the two failures could damage.
    ASSERT_EQ(Import(Line()), 1);
    folders.user.write("empty.txt", std::string());
    EXPECT_EQ(ImportEquipmentText(GamePath(folders.user.file("empty.txt")).c_str()), 0);
    EXPECT_EQ(ImportEquipmentText(GamePath(folders.user.file("missing.txt")).c_str()), 0);
    EXPECT_EQ(gEquipmentCount, 13);
    EXPECT_EQ(gEquipment[12].hardAttack, 17);
}

TEST_F(ImportTest, TheEditorCommandWritesTheProgramCatalogue)
{
    // The command finds the catalogue by the program folder, so that is pointed at the test's own
    // folder. Saved files are then read back from the user folder laid over it.
    std::strcpy(gExeDir, GamePath(folders.program.path()).c_str());
    folders.user.write("mine.txt", Line() + Line({{1, "20"}, {2, "ru"}}));
    folders.user.write("header.txt", std::string("equip index\tcountry\r\n"));
    // The file box's answers, one for each command below.
    DialogScript boxes;
    // The answers are used in order: a cancel, the good file, the header alone, and the good file
    // again for the save that fails.
    boxes.Key(KEY_ESCAPE)
        .AnswerFileBox(GamePath(folders.user.file("mine.txt")))
        .AnswerFileBox(GamePath(folders.user.file("header.txt")))
        .AnswerFileBox(GamePath(folders.user.file("mine.txt")));
    EXPECT_EQ(ImportEquipmentFile(), 0) << "a cancelled box changes nothing";
    EXPECT_EQ(gEquipmentCount, 0);

    EXPECT_EQ(ImportEquipmentFile(), 1);
    ASSERT_EQ(gEquipmentCount, 21);

    // Record 0 is written empty: no equipment, not even a range.
    const std::vector<uint8_t> written = folders.user.read("equip97.eqp");
    // The records begin after two leading bytes, so record 0 takes up the sizeof(EquipRecord)
    // bytes from offset 2.
    ASSERT_GE(written.size(), 2 + 2 * sizeof(EquipRecord));
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 2, written.begin() + 2 + sizeof(EquipRecord)),
              std::vector<uint8_t>(sizeof(EquipRecord), 0));

    // With the records zeroed, the country checked for record 20 can only come from the file just
    // saved.
    std::memset(gEquipment, 0, sizeof gEquipment);
    char path[MAX_PATH_CHARS];
    ASSERT_EQ(LoadEquipmentFile(MakeProgramPath("equip97.eqp", path)), 1);
    EXPECT_EQ(gEquipmentCount, 21);
    EXPECT_EQ(gEquipment[20].country, 2);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 20), "M1A2 Abrams");

    // A file that defines nothing neither replaces the catalogue nor the saved one.
    const std::vector<uint8_t> saved = folders.user.read("equip97.eqp");
    // Collects the texts instead of opening a box, so the test can count what the user would be
    // told.
    gDebugMessageBox = [](const char*, const char* text) { Shown().push_back(text); };
    // The list is static and is emptied before each command whose messages are checked.
    Shown().clear();
    EXPECT_EQ(ImportEquipmentFile(), 0);
    EXPECT_EQ(gEquipmentCount, 21);
    EXPECT_EQ(folders.user.read("equip97.eqp"), saved);
    EXPECT_EQ(Shown().size(), 1u) << "the refusal is shown";

    // A save that fails is reported, not taken for success.
    std::remove(folders.user.file("equip97.txt").c_str());
    // A folder with the name of the names file keeps that file from being written, which makes the
    // save fail halfway through the pair.
    std::filesystem::create_directories(folders.user.path() + "equip97.txt");
    Shown().clear();
    EXPECT_EQ(ImportEquipmentFile(), 0);
    EXPECT_FALSE(Shown().empty());
    EXPECT_EQ(folders.user.read("equip97.eqp"), saved) << "the pair stays as it was";
    EXPECT_TRUE(boxes.finished());
    EXPECT_EQ(boxes.unanswered(), 0);
    // Both globals outlast the test, so the hook and the program folder are put back for the tests
    // that follow.
    gDebugMessageBox = nullptr;
    gExeDir[0] = 0;
}

} // namespace
