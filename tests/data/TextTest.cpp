#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

// Every test starts from empty tables in English and leaves them so.
class TextTables : public ::testing::Test {
  protected:
    void SetUp() override
    {
        FreeGlobalText();
        gLanguage = LANGUAGE_ENGLISH;
    }
    void TearDown() override
    {
        FreeGlobalText();
        std::free(gCampaignTitle);
        std::free(gCampaignBody);
        gCampaignTitle = gCampaignBody = nullptr;
        gLanguage = LANGUAGE_ENGLISH;
    }

    // Puts a string into an entry as a loader would.
    static void Put(int table, int line, const char* text)
    {
        std::free(gTextTables[table][line]);
        gTextTables[table][line] = strdup(text);
    }
    static std::vector<std::string> Entries(int table)
    {
        std::vector<std::string> out;
        for (int i = 0; i < TEXT_TABLE_LINES && gTextTables[table][i]; ++i)
            out.push_back(gTextTables[table][i]);
        return out;
    }
};

std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

struct SplitCase {
    std::string bytes;
    int language;
    std::vector<std::string> expected;
    const char* why;
};

TEST_F(TextTables, SplittingRule)
{
    const std::string e9 = "caf\xE9";
    const SplitCase cases[] = {
        {"a\r\n\r\nb", LANGUAGE_ENGLISH, {"a", "b"}, "CR LF pairs end lines, empty lines vanish"},
        {std::string(300, 'x'),
         LANGUAGE_ENGLISH,
         {std::string(255, 'x'), std::string(45, 'x')},
         "a long run continues as the next entry"},
        {"x\ty", LANGUAGE_ENGLISH, {"x", "y"}, "a TAB splits a line"},
        {e9 + "\r\n", LANGUAGE_ENGLISH, {"caf"}, "0xE9 is not printable in English"},
        {e9 + "\r\n", LANGUAGE_GERMAN, {e9}, "0xE9 is a letter in German"},
        {e9 + "\r\n", LANGUAGE_FRENCH, {e9}, "0xE9 is a letter in French"},
        {"a\x81"
         "b",
         LANGUAGE_GERMAN,
         {"a", "b"},
         "0x81 is undefined in Windows-1252"},
        {"a\x7F"
         "b",
         LANGUAGE_FRENCH,
         {"a", "b"},
         "DEL is a control byte"},
        {std::string("a\0b", 3), LANGUAGE_ENGLISH, {"a", "b"}, "a NUL inside the file ends a line"},
        {"\r\n\r\n", LANGUAGE_ENGLISH, {}, "no printable byte, no entry"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.why);
        FreeGlobalText();
        gLanguage = c.language;
        const int n = SplitTextLines(TEXT_MISC, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                     uint32_t(c.bytes.size()));
        EXPECT_EQ(n, int(c.expected.size()));
        EXPECT_EQ(Entries(TEXT_MISC), c.expected);
    }
}

// A name from a file is refused for a byte that no language's table prints; a letter
// of the Windows-1252 upper half stays a letter whatever language now runs, since a
// save or a score table outlives a change of language.
TEST_F(TextTables, ANameHoldsAControlCharacterByNoLanguagesTable)
{
    struct Case {
        std::string name;
        size_t size;
        bool control;
        const char* why;
    };
    const Case cases[] = {
        {"Dunmere Crossing", SIZE_MAX, false, "plain ASCII"},
        {"J\xF6rg", SIZE_MAX, false, "a German letter"},
        {"\x80 and \x9F", SIZE_MAX, false, "the euro sign and a letter of the upper half"},
        {"Turn\x01two", SIZE_MAX, true, "a byte below the space"},
        {"Al\x07ice", SIZE_MAX, true, "a bell"},
        {"Esc\x1b[2J", SIZE_MAX, true, "an escape"},
        {"Tab\tbed", SIZE_MAX, true, "a TAB"},
        {"Del\x7F", SIZE_MAX, true, "DEL"},
        {"a\x81", SIZE_MAX, true, "a byte Windows-1252 leaves undefined"},
        {"a\x9D", SIZE_MAX, true, "another"},
        {std::string("ok\0\x07", 4), 4, false, "what follows the end is no part of the name"},
        {"ok\x07", 2, false, "nor what lies past the field"},
    };
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.why << ", language " << language);
            gLanguage = language;
            EXPECT_EQ(HoldsControlCharacter(c.name.c_str(), c.size), c.control);
        }
    gLanguage = LANGUAGE_ENGLISH;
}

TEST_F(TextTables, SplitFillsFromTheFirstEntryAndStopsAtTheTableEnd)
{
    const std::string two = "p\nq\n";
    EXPECT_EQ(SplitTextLines(TEXT_GUI, reinterpret_cast<const uint8_t*>(two.data()), 4, 998), 2);
    EXPECT_STREQ(GetText(TEXT_GUI, 998), "p");
    EXPECT_STREQ(GetText(TEXT_GUI, 999), "q");
    EXPECT_EQ(GetText(TEXT_GUI, 997), nullptr);

    std::string many;
    for (int i = 0; i < 1005; ++i)
        many.append("L").append(std::to_string(i)).append("\r\n");
    EXPECT_EQ(SplitTextLines(TEXT_TIPS, reinterpret_cast<const uint8_t*>(many.data()),
                             uint32_t(many.size())),
              1000);
    EXPECT_STREQ(GetText(TEXT_TIPS, 999), "L999");
    EXPECT_EQ(GetText(TEXT_TIPS, 1000), nullptr);
    EXPECT_EQ(GetText(9, 0), nullptr);
    EXPECT_EQ(GetText(TEXT_TIPS, -1), nullptr);
}

TEST_F(TextTables, LanguageExtension)
{
    const struct {
        int language;
        const char* expected;
    } cases[] = {{LANGUAGE_GERMAN, "gui026.deu"},
                 {LANGUAGE_FRENCH, "gui026.fra"},
                 {LANGUAGE_ENGLISH, "gui026.txt"},
                 {3, "gui026.txt"}};
    for (const auto& c : cases) {
        gLanguage = c.language;
        char name[MAX_PATH_CHARS] = "gui026";
        AddLanguageExtension(name);
        EXPECT_STREQ(name, c.expected);
    }
    // A name that cannot take four more characters is left alone.
    char full[MAX_PATH_CHARS];
    std::memset(full, 'a', sizeof full - 4);
    full[sizeof full - 4] = 0;
    AddLanguageExtension(full);
    EXPECT_EQ(std::strlen(full), sizeof full - 4);
}

TEST_F(TextTables, GermanScenarioLoadsItsDeuFiles)
{
    TempDir dir;
    dir.write("scenario/rivers_m.deu", "Flussufer\r\nFurt\r\n");
    dir.write("scenario/rivers_u.deu", "dummy\r\nPionier\r\n");
    dir.write("scenario/rivers_m.txt", "English title\r\n");
    const std::string scn = GamePath(dir.file("scenario/rivers.scn"));

    gLanguage = LANGUAGE_GERMAN;
    ASSERT_EQ(LoadScenarioText(scn.c_str()), 1);
    EXPECT_EQ(Entries(TEXT_SCENARIO), (std::vector<std::string>{"Flussufer", "Furt"}));
    EXPECT_EQ(Entries(TEXT_SCENARIO_UNITS), (std::vector<std::string>{"dummy", "Pionier"}));
    char title[TEXT_MAX_LINE + 1] = "";
    ASSERT_EQ(ReadScenarioTitle(scn.c_str(), title), 1);
    EXPECT_STREQ(title, "Flussufer");

    // In English the "_u" file is missing: the load fails after reading "_m".
    gLanguage = LANGUAGE_ENGLISH;
    EXPECT_EQ(LoadScenarioText(scn.c_str()), 0);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "English title");
    EXPECT_EQ(GetText(TEXT_SCENARIO_UNITS, 0), nullptr);
    // A tag already on the name is replaced, not doubled.
    const std::string tagged = GamePath(dir.file("scenario/rivers_m.scn"));
    EXPECT_EQ(ReadScenarioTitle(tagged.c_str(), title), 1);
    EXPECT_STREQ(title, "English title");
}

TEST_F(TextTables, ScenarioTitle)
{
    TempDir dir;
    dir.write("a_m.txt", "\r\n\r\nDesert Storm\r\nOasis\r\n");
    dir.write("b_m.txt", "\r\n\t\r\n");
    char title[TEXT_MAX_LINE + 1] = "unchanged";
    EXPECT_EQ(ReadScenarioTitle(GamePath(dir.file("a.scn")).c_str(), title), 1);
    EXPECT_STREQ(title, "Desert Storm");
    std::strcpy(title, "unchanged");
    EXPECT_EQ(ReadScenarioTitle(GamePath(dir.file("b.scn")).c_str(), title), 1);
    EXPECT_STREQ(title, "unchanged");
    EXPECT_EQ(ReadScenarioTitle(GamePath(dir.file("c.scn")).c_str(), title), 0);
    EXPECT_EQ(ReadScenarioTitle(GamePath(dir.file("a.scn")).c_str(), nullptr), 0);
}

TEST_F(TextTables, FreedSlotIsTakenBeforeAnEarlierNoneEntry)
{
    Put(TEXT_SCENARIO, 0, "Title");
    Put(TEXT_SCENARIO, 2, "Ford");
    Put(TEXT_SCENARIO, 3, "Bridge");
    FreeTextSlot(TEXT_SCENARIO, 3);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 3), "FREE");
    FreeTextSlot(TEXT_SCENARIO, 1); // none stays none
    EXPECT_EQ(GetText(TEXT_SCENARIO, 1), nullptr);

    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 21), 3);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 3), ""); // a zeroed buffer, the marker is gone
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 21), 1);
    Put(TEXT_UNIT_NAMES, 4, "free"); // the marker is found without regard to case
    EXPECT_EQ(AllocTextSlot(TEXT_UNIT_NAMES, 21), 4);
    EXPECT_EQ(AllocTextSlot(TEXT_UNIT_NAMES, 21), 0);
    // The scenario's name keeps line 0 when a caller starts at 1.
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO_UNITS, 10, 1), 1);
    EXPECT_EQ(GetText(TEXT_SCENARIO_UNITS, 0), nullptr);
}

TEST_F(TextTables, SlotRequestsThatCannotBeMet)
{
    for (int i = 0; i < TEXT_TABLE_LINES; ++i)
        Put(TEXT_SCENARIO_UNITS, i, "taken");
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO_UNITS, 21), -1);
    EXPECT_EQ(StoreTextLine(TEXT_SCENARIO_UNITS, -1, "Lancer", 21), -1);
    EXPECT_EQ(AllocTextSlot(TEXT_TABLE_COUNT, 21), -1);
    EXPECT_EQ(AllocTextSlot(-1, 21), -1);
    EXPECT_EQ(AllocTextSlot(TEXT_UNIT_NAMES, 0), -1);
    FreeTextSlot(TEXT_TABLE_COUNT, 0);
    FreeTextSlot(TEXT_UNIT_NAMES, TEXT_TABLE_LINES);
}

TEST_F(TextTables, WrittenTableKeepsFreeInItsLine)
{
    TempDir dir;
    Put(TEXT_SCENARIO, 0, "Title");
    Put(TEXT_SCENARIO, 1, "Ford");
    Put(TEXT_SCENARIO, 2, "Bridge");
    Put(TEXT_SCENARIO, 3, "Ridge");
    FreeTextSlot(TEXT_SCENARIO, 2);
    Put(TEXT_SCENARIO_UNITS, 0, "dummy");
    char path[MAX_PATH_CHARS];
    std::snprintf(path, sizeof path, "%s", GamePath(dir.file("ford.txt")).c_str());
    ASSERT_EQ(SaveScenarioText(path), 1);
    EXPECT_EQ(Bytes(dir.read("ford_m.txt")), "Title\r\nFord\r\nFREE\r\nRidge\r\n");
    EXPECT_EQ(Bytes(dir.read("ford_u.txt")), "dummy\r\n");
    EXPECT_EQ(GamePath(dir.file("ford_u.txt")), path);
}

// Names given through the rename and hex-name paths, beside none entries at lines 0
// and 3, come back on the same lines after a save and a reload.
TEST_F(TextTables, StoredNamesKeepTheirLinesThroughSaveAndReload)
{
    struct NameCase {
        int table, line, size;
        std::string given;
        int16_t result;
        std::string stored;
    };
    const std::string longText(300, 'a');
    const NameCase cases[] = {
        {TEXT_SCENARIO, 1, 9, "Hill 112", 1, "Hill 112"},
        {TEXT_SCENARIO, 2, 1, "", -1, "FREE"},
        {TEXT_SCENARIO, 4, 301, longText, 4, std::string(255, 'a')},
        {TEXT_SCENARIO, 5, 13, "North\tBridge", 5, "NorthBridge"},
        {TEXT_SCENARIO, 6, 11, "Caf\xE9 Ridge", 6, "Caf Ridge"},
        {TEXT_SCENARIO_UNITS, 1, 21, "Lancer", 1, "Lancer"},
        {TEXT_SCENARIO_UNITS, 2, 21, "\t\r\n", -1, "FREE"},
        {TEXT_SCENARIO_UNITS, 4, 21, std::string(300, 'b'), 4, std::string(20, 'b')},
        {TEXT_SCENARIO_UNITS, 5, 21, "x\ty", 5, "xy"},
        {TEXT_SCENARIO_UNITS, 6, 21, "\xE9lan", 6, "lan"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(StoreTextLine(c.table, c.line, c.given.c_str(), c.size), c.result);
    }

    TempDir dir;
    char path[MAX_PATH_CHARS];
    std::snprintf(path, sizeof path, "%s", GamePath(dir.file("hills.txt")).c_str());
    ASSERT_EQ(SaveScenarioText(path), 1);
    FreeScenarioText();
    const std::string scn = GamePath(dir.file("hills.scn"));
    ASSERT_EQ(LoadScenarioText(scn.c_str()), 1);

    for (int table : {int(TEXT_SCENARIO), int(TEXT_SCENARIO_UNITS)}) {
        EXPECT_STREQ(GetText(table, 3), "FREE");
        EXPECT_EQ(GetText(table, 7), nullptr);
    }
    // Line 0 of table 5 is the title the scenario list shows: an unnamed scenario is
    // titled by its file's name, not by the free-slot marker.
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "hills");
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 0), "FREE");
    char title[TEXT_MAX_LINE + 1] = "";
    ASSERT_EQ(ReadScenarioTitle(scn.c_str(), title), 1);
    EXPECT_STREQ(title, "hills");
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_NE(GetText(c.table, c.line), nullptr);
        EXPECT_EQ(std::string(GetText(c.table, c.line)), c.stored);
    }
}

TEST_F(TextTables, StoringIntoAnExistingLine)
{
    Put(TEXT_UNIT_NAMES, 2, "Old Guard");
    // An empty rename changes nothing.
    EXPECT_EQ(StoreTextLine(TEXT_UNIT_NAMES, 2, "", 21), -1);
    EXPECT_STREQ(GetText(TEXT_UNIT_NAMES, 2), "Old Guard");
    EXPECT_EQ(StoreTextLine(TEXT_UNIT_NAMES, 2, "Iron Wolves", 21), 2);
    EXPECT_STREQ(GetText(TEXT_UNIT_NAMES, 2), "Iron Wolves");
    // The Create Army slot of 20 bytes holds 19 characters.
    EXPECT_EQ(StoreTextLine(TEXT_SCENARIO_UNITS, -1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20), 0);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 0), "ABCDEFGHIJKLMNOPQRS");
    // In German an accented letter is kept.
    gLanguage = LANGUAGE_GERMAN;
    EXPECT_EQ(StoreTextLine(TEXT_SCENARIO, 1, "M\xFChle", 6), 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "M\xFChle");
}

TEST_F(TextTables, UnwritableScenarioTextIsReported)
{
    // A plain file where the folder should be: nothing can be created below it.
    TempDir dir;
    dir.write("blocker", "");
    Put(TEXT_SCENARIO, 0, "Title");
    char path[MAX_PATH_CHARS];
    std::snprintf(path, sizeof path, "%s", GamePath(dir.file("blocker/ford.txt")).c_str());
    EXPECT_EQ(SaveScenarioText(path), 0);
    EXPECT_EQ(path, GamePath(dir.file("blocker/ford_u.txt")));
}

TEST_F(TextTables, EmptyUnitNamesFileLoads)
{
    TempDir dir;
    Put(TEXT_SCENARIO, 0, "Lonely Hill");
    char path[MAX_PATH_CHARS];
    std::snprintf(path, sizeof path, "%s", GamePath(dir.file("lone.txt")).c_str());
    ASSERT_EQ(SaveScenarioText(path), 1);
    EXPECT_TRUE(dir.read("lone_u.txt").empty());
    FreeScenarioText();
    EXPECT_EQ(LoadScenarioText(GamePath(dir.file("lone.scn")).c_str()), 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Lonely Hill");
}

TEST_F(TextTables, CampaignTitleAndBody)
{
    TempDir dir;
    const struct {
        const char* file;
        std::string bytes;
        const char* title;
        std::string body;
    } cases[] = {
        {"sea", "Sea Wall\r\nDay one.\r\n\tDay two.", "Sea Wall", "\r\nDay one.\r\n\tDay two."},
        {"blank", "\r\nNo title here", nullptr, "\r\nNo title here"},
        {"only", "Just a title", "Just a title", ""},
        {"long", std::string(260, 'T') + "\n", "", std::string(5, 'T') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(std::string(c.file) + ".txt", c.bytes);
        const std::string cam = GamePath(dir.file(std::string(c.file) + ".cam"));
        ASSERT_EQ(LoadCampaignText(cam.c_str()), 1);
        if (c.title && !*c.title)
            EXPECT_EQ(std::string(gCampaignTitle), std::string(255, 'T'));
        else if (c.title)
            EXPECT_STREQ(gCampaignTitle, c.title);
        else
            EXPECT_EQ(gCampaignTitle, nullptr);
        ASSERT_NE(gCampaignBody, nullptr);
        EXPECT_EQ(std::string(gCampaignBody), c.body);
        std::free(gCampaignTitle);
        std::free(gCampaignBody);
    }
    // The previous strings belong to the caller; a missing file leaves both none.
    char keep[] = "kept by the screen";
    gCampaignTitle = keep;
    EXPECT_EQ(LoadCampaignText(GamePath(dir.file("none.cam")).c_str()), 0);
    EXPECT_EQ(gCampaignTitle, nullptr);
    EXPECT_EQ(gCampaignBody, nullptr);
}

TEST_F(TextTables, EquipNamesWriteNullForMissingNames)
{
    TempDir dir;
    Put(TEXT_EQUIP, 1, "Rifles");
    Put(TEXT_EQUIP, 3, "Light Tank");
    Put(TEXT_EQUIP, 4, "not counted");
    gEquipTextCount = 4;
    const std::string path = GamePath(dir.file("equip97.txt"));
    ASSERT_EQ(WriteEquipNames(path.c_str()), 1);
    EXPECT_EQ(Bytes(dir.read("equip97.txt")), "(null)\r\nRifles\r\n(null)\r\nLight Tank\r\n");

    ASSERT_EQ(LoadEquipText(path.c_str()), 1);
    EXPECT_EQ(gEquipTextCount, 4);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 3), "Light Tank");
    EXPECT_EQ(GetText(TEXT_EQUIP, 4), nullptr);

    // A missing names file empties the table.
    EXPECT_EQ(LoadEquipText(GamePath(dir.file("gone.txt")).c_str()), 0);
    EXPECT_EQ(gEquipTextCount, 0);
    EXPECT_EQ(GetText(TEXT_EQUIP, 1), nullptr);
}

TEST_F(TextTables, InitGlobalTextStopsAtTheFirstMissingFile)
{
    TestFolders folders;
    folders.program.write("equip97.txt", "(null)\r\nRifles\r\n");
    folders.program.write("gui026.txt", "United States\r\n");
    folders.program.write("misc026.txt", "Clear\r\n");
    folders.program.write("tips97.txt", "Dig in.\r\n");
    ASSERT_EQ(InitDataPaths(), 1);
    EXPECT_EQ(InitGlobalText(), 0);
    EXPECT_EQ(gEquipTextCount, 2);
    EXPECT_STREQ(GetText(TEXT_GUI, 0), "United States");
    EXPECT_EQ(GetText(TEXT_MISC, 0), nullptr);
    EXPECT_EQ(gTipCount, 0);
    EXPECT_NE(std::strstr(gLastLoadError, "names.txt"), nullptr);

    folders.program.write("names.txt", "Chen Wenhao\r\n");
    ASSERT_EQ(InitGlobalText(), 1);
    EXPECT_STREQ(GetText(TEXT_MISC, 0), "Clear");
    EXPECT_EQ(gTipCount, 1);
}

// A file that is no text (a damaged copy laid in the user folder) is refused like a
// damaged catalogue, and the messages name each file where it lies on this machine:
// the user folder's copy, else the program folder's.
TEST_F(TextTables, AnInterfaceFileThatIsNoTextIsRefusedNamingTheFileRead)
{
    TestFolders folders;
    folders.program.write("equip97.txt", "(null)\r\nRifles\r\n");
    folders.program.write("gui026.txt", "United States\r\n");
    folders.program.write("names.txt", "Chen Wenhao\r\n");
    folders.program.write("misc026.txt", "Clear\r\n");
    folders.program.write("tips97.txt", "Dig in.\r\n");
    folders.user.write("gui026.txt", std::string("Uni\x01\x00ted\x1b[2J", 12));
    ASSERT_EQ(InitDataPaths(), 1);
    EXPECT_EQ(InitGlobalText(), 0);
    const std::string why = gLastLoadError;
    EXPECT_NE(why.find(folders.user.path() + "gui026.txt"), std::string::npos) << why;
    EXPECT_NE(why.find("not a text file"), std::string::npos) << why;
    EXPECT_EQ(why.find('\\'), std::string::npos) << why;

    // A file missing from both folders is named where it was looked for.
    std::filesystem::remove(folders.user.path() + "gui026.txt");
    std::filesystem::remove(folders.program.path() + "misc026.txt");
    EXPECT_EQ(InitGlobalText(), 0);
    EXPECT_EQ(std::string(gLastLoadError).find('\\'), std::string::npos) << gLastLoadError;
    EXPECT_NE(std::strstr(gLastLoadError, "misc026.txt"), nullptr) << gLastLoadError;

    // Tabs and line ends are text: the same words with them load.
    folders.program.write("misc026.txt", "Clear\tRain\n");
    EXPECT_EQ(InitGlobalText(), 1) << gLastLoadError;

    // The catalogue's refusal names the user folder's damaged copy too.
    folders.user.write("broken.eqp", std::string("\x05", 1));
    char path[MAX_PATH_CHARS];
    MakeProgramPath("broken.eqp", path);
    EXPECT_EQ(LoadEquipmentFile(path), 0);
    EXPECT_NE(std::string(gLastLoadError).find(folders.user.path() + "broken.eqp"),
              std::string::npos)
        << gLastLoadError;
}

// --- The default data set ------------------------------------------------------------

// Loads one of the data set's interface files into its table.
bool LoadDatasetStem(const char* stem, int table)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(DatasetDir() + stem + ".txt", bytes)) return false;
    SplitTextLines(table, bytes.data(), uint32_t(bytes.size()));
    return true;
}

// The printf conversions of a line, in order ("%%" is no conversion).
std::string Conversions(const std::string& text)
{
    static const std::regex conversion("%%|%[-+ #0]*[0-9]*(?:\\.[0-9]+)?([a-zA-Z])");
    std::string out;
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        if ((*it)[1].matched) out += (*it)[1].str();
    return out;
}

// A used line must be there and must not be the filler of an unused number.
void ExpectLines(int table, int first, int last, size_t maxChars)
{
    for (int line = first; line <= last; ++line) {
        SCOPED_TRACE(line);
        const char* text = GetText(table, line);
        ASSERT_NE(text, nullptr);
        EXPECT_STRNE(text, "-");
        EXPECT_LE(std::strlen(text), maxChars);
    }
}

// An interface file is judged by its size before it is read: a full table of the
// longest lines loads, one byte more is refused, naming the file and its size.
TEST_F(TextTables, AnInterfaceFileLargerThanAFullTableIsRefusedUnread)
{
    TestFolders folders;
    folders.program.write("equip97.txt", "(null)\r\nRifles\r\n");
    folders.program.write("names.txt", "Chen Wenhao\r\n");
    folders.program.write("misc026.txt", "Clear\r\n");
    folders.program.write("tips97.txt", "Dig in.\r\n");
    // 1000 lines of 255 characters, each with CR LF: 257000 bytes.
    std::string full;
    for (int i = 0; i < 1000; ++i)
        full += std::string(255, char('A' + i % 26)) + "\r\n";
    ASSERT_EQ(full.size(), 257000u);
    folders.user.write("gui026.txt", full);
    ASSERT_EQ(InitDataPaths(), 1);
    ASSERT_EQ(InitGlobalText(), 1) << gLastLoadError;
    EXPECT_EQ(std::strlen(GetText(TEXT_GUI, 999)), 255u);

    folders.user.write("gui026.txt", full + "\n");
    EXPECT_EQ(InitGlobalText(), 0);
    const std::string why = gLastLoadError;
    EXPECT_NE(why.find(folders.user.path() + "gui026.txt"), std::string::npos) << why;
    EXPECT_NE(why.find("257001 bytes"), std::string::npos) << why;
}

TEST_F(TextTables, DatasetHoldsTheLinesTheGameUses)
{
    ASSERT_TRUE(LoadDatasetStem("gui026", TEXT_GUI));
    ASSERT_TRUE(LoadDatasetStem("names", TEXT_NAMES));
    ASSERT_TRUE(LoadDatasetStem("misc026", TEXT_MISC));
    ASSERT_TRUE(LoadDatasetStem("tips97", TEXT_TIPS));

    // About 6 pixels a character in the 13-pixel font: the country names fit the
    // 143-pixel bar element, the class names the 139-pixel roster element, the
    // leader names the dossier's 49 characters, the terrain names the 143-pixel one.
    ExpectLines(TEXT_GUI, 0, 19, 23);
    ExpectLines(TEXT_GUI, 139, 160, 23);
    ExpectLines(TEXT_NAMES, 0, 528, 49);
    ExpectLines(TEXT_MISC, 0, 19, 23);
    ExpectLines(TEXT_TIPS, 0, 0, TEXT_MAX_LINE);
    EXPECT_STREQ(GetText(TEXT_GUI, 0), "United States");
    EXPECT_STREQ(GetText(TEXT_GUI, 19), "United Nations");
    EXPECT_STREQ(GetText(TEXT_GUI, 141), "Tank");
    EXPECT_STREQ(GetText(TEXT_MISC, 19), "Lake Region");
    // The map keys' notices and refusals: the view keys, the reinforcement's reasons,
    // the network game's keys and the air attack's results.
    ExpectLines(TEXT_GUI, 723, 738, TEXT_MAX_LINE);

    // Lines that callers use as formats hold exactly the conversions they pass; a line
    // still missing or holding the filler is checked when its screen brings it.
    const struct {
        int line;
        const char* conversions;
    } formats[] = {{218, "s"},   {219, "ds"},   {220, "sdd"}, {316, "ss"}, {509, "d"},  {575, "dd"},
                   {580, "d"},   {581, "d"},    {582, "d"},   {600, "dd"}, {610, "ss"}, {614, "d"},
                   {616, "s"},   {617, "s"},    {627, "sd"},  {714, "s"},  {727, "d"},  {728, "d"},
                   {729, "d"},   {735, "ssdd"}, {736, "ss"},  {737, "ss"}, {738, "s"},  {746, "s"},
                   {760, "dd"},  {900, "ss"},   {901, "s"},   {903, "s"},  {918, "ds"}, {949, "d"},
                   {953, "sdd"}, {961, "s"},    {998, "s"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.line);
        const char* text = GetText(TEXT_GUI, f.line);
        if (!text || std::strcmp(text, "-") == 0) continue;
        EXPECT_EQ(Conversions(text), f.conversions);
    }
    // No other interface line may carry a conversion: it is printed as a "%s" argument
    // or as a plain format with nothing to fill it.
    for (int line = 0; line < TEXT_TABLE_LINES; ++line) {
        const char* text = GetText(TEXT_GUI, line);
        if (!text) continue;
        bool isFormat = false;
        for (const auto& f : formats)
            isFormat = isFormat || f.line == line;
        if (!isFormat) {
            EXPECT_EQ(Conversions(text), "") << "interface text " << line;
        }
    }
}

TEST_F(TextTables, DatasetLoadsAtStartUp)
{
    // The build makes the data set before the tests run; a names file missing from
    // it is a fault of the data set, not a reason to pass.
    ASSERT_TRUE(KernelFileExists(GamePath(DatasetDir() + "equip97.txt").c_str()))
        << "the data set has no equipment names file";
    TempDir user;
    KernelSetFolders(DatasetDir(), user.path());
    ASSERT_EQ(InitDataPaths(), 1);
    const uint8_t result = InitGlobalText();
    KernelSetFolders("", "");
    ASSERT_EQ(result, 1) << gLastLoadError;
    EXPECT_GE(gTipCount, 1);
    EXPECT_GT(gEquipTextCount, 0);
    EXPECT_STREQ(GetText(TEXT_GUI, 2), "China");
}

} // namespace
