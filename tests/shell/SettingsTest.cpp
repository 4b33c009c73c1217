// The settings file, the language file and the version text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "support/FileSizeLimit.h"
#include "data/Files.h"
#include "data/Text.h"
#include "rules/Hex.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

namespace {

// Program and user folders of their own, the settings as at program start.
struct SettingsFolders : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(InitDataPaths());
        ResetSettings();
        gLanguage = LANGUAGE_ENGLISH;
    }
    void TearDown() override { gLanguage = LANGUAGE_ENGLISH; }
    TestFolders folders;
};

std::vector<uint8_t> Record(uint16_t music, uint16_t sound, uint8_t musicOn, uint8_t soundOn,
                            uint8_t grid, uint8_t tips)
{
    std::vector<uint8_t> r(40, 0);
    r[0] = uint8_t(music);
    r[1] = uint8_t(music >> 8);
    r[2] = uint8_t(sound);
    r[3] = uint8_t(sound >> 8);
    r[4] = 127;
    r[6] = 127;
    r[8] = musicOn;
    r[9] = soundOn;
    r[10] = grid;
    r[11] = tips;
    for (int i = 12; i < 40; ++i)
        r[size_t(i)] = uint8_t(0xA0 + i); // the reserved tail, which must come back as it was
    return r;
}

// What a run that read no usable file writes at the end: 100, 100, 127, 127, on, on,
// grid off, tips on, 28 zero bytes.
const std::vector<uint8_t> kDefaultFile = {100, 0, 100, 0, 127, 0, 127, 0, 1, 1, 0, 1, 0, 0,
                                           0,   0, 0,   0, 0,   0, 0,   0, 0, 0, 0, 0, 0, 0,
                                           0,   0, 0,   0, 0,   0, 0,   0, 0, 0, 0, 0};

} // namespace

TEST_F(SettingsFolders, NoFileKeepsTheDefaultsAndTheSaveWritesThem)
{
    EXPECT_EQ(LoadInitFile(), 0);
    EXPECT_EQ(gHexGridOn, 0);
    EXPECT_EQ(gShowTips, 1);
    ASSERT_EQ(SaveInitFile(), 1);
    EXPECT_EQ(folders.user.read(SETTINGS_FILE_NAME), kDefaultFile);
}

TEST_F(SettingsFolders, AWholeFileIsTakenAndItsReservedBytesSurvive)
{
    const std::vector<uint8_t> file = Record(40, 75, 0, 1, 1, 0);
    folders.user.write(SETTINGS_FILE_NAME, file);
    ASSERT_EQ(LoadInitFile(), 1);
    EXPECT_EQ(gSettings.musicVolume, 40);
    EXPECT_EQ(gSettings.soundVolume, 75);
    EXPECT_EQ(gSettings.musicOn, 0);
    EXPECT_EQ(gHexGridOn, 1);
    EXPECT_EQ(gShowTips, 0);
    ASSERT_EQ(SaveInitFile(), 1);
    EXPECT_EQ(folders.user.read(SETTINGS_FILE_NAME), file);
}

TEST_F(SettingsFolders, ABadFileIsRefusedAndTheDefaultsAreSavedInItsPlace)
{
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortFile = Record(40, 40, 1, 1, 1, 1);
    shortFile.resize(10);
    std::vector<uint8_t> longFile = Record(40, 40, 1, 1, 1, 1);
    longFile.push_back(0);
    const Case kCases[] = {
        {"cut short at 10 bytes", shortFile},
        {"a byte too long", longFile},
        {"music volume 101", Record(101, 40, 1, 1, 1, 1)},
        {"a switch of 2", Record(40, 40, 2, 1, 1, 1)},
        {"a tips flag of 255", Record(40, 40, 1, 1, 1, 255)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ResetSettings();
        folders.user.write(SETTINGS_FILE_NAME, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadInitFile(), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        // Named in the user folder that holds it.
        EXPECT_NE(err.find(folders.user.path() + SETTINGS_FILE_NAME), std::string::npos) << err;
        EXPECT_EQ(gSettings.musicVolume, 100);
        EXPECT_EQ(gHexGridOn, 0);
        EXPECT_EQ(gShowTips, 1);
        ASSERT_EQ(SaveInitFile(), 1);
        EXPECT_EQ(folders.user.read(SETTINGS_FILE_NAME), kDefaultFile);
    }
}

TEST_F(SettingsFolders, SavingLeavesNoTemporaryFileBehind)
{
    ASSERT_EQ(SaveInitFile(), 1);
    ASSERT_EQ(SaveInitFile(), 1);
    const auto entries = KernelFindFiles((GamePath(folders.user.path()) + "*.*").c_str());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, SETTINGS_FILE_NAME);
}

// The settings are written as the run ends, with no screen left: a file that cannot
// be written says so on standard error, naming the file and why.
TEST_F(SettingsFolders, ASettingsFileThatCannotBeWrittenSaysSoOnStandardError)
{
    const std::string file = folders.user.path() + SETTINGS_FILE_NAME;
    {
        SCOPED_TRACE("a folder in its place");
        std::filesystem::create_directories(file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveInitFile(), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find("folder"), std::string::npos) << err;
        EXPECT_TRUE(std::filesystem::is_directory(file));
        std::filesystem::remove(file);
    }
    {
        SCOPED_TRACE("a disk that fills");
        // Standard error into a pipe, which no file size limit cuts short.
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const int savedErr = dup(2);
        dup2(pipeEnds[1], 2);
        {
            FileSizeLimit limit(16);
            EXPECT_TRUE(limit.set());
            EXPECT_EQ(SaveInitFile(), 0);
        }
        dup2(savedErr, 2);
        close(savedErr);
        close(pipeEnds[1]);
        std::string err;
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            err.append(buffer, size_t(n));
        close(pipeEnds[0]);
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(SettingsFolders, TheLanguageFileChoosesByItsFirstSixCharacters)
{
    struct Case {
        const char* text;
        int language;
    };
    constexpr Case kCases[] = {
        {"german\r\n", LANGUAGE_GERMAN},  {"German\r\n", LANGUAGE_ENGLISH},
        {"frenchfries", LANGUAGE_FRENCH}, {"french", LANGUAGE_FRENCH},
        {"germa", LANGUAGE_ENGLISH},      {"english", LANGUAGE_ENGLISH},
        {"", LANGUAGE_ENGLISH},
    };
    // A data set that holds both languages' interface texts.
    folders.program.write("gui026.deu", std::string("0\tDeutsch\n"));
    folders.program.write("gui026.fra", std::string("0\tFrancais\n"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        gLanguage = LANGUAGE_ENGLISH;
        folders.user.write(LANGUAGE_FILE_NAME, std::string(c.text));
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadLanguageConfigFile(), 1);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gLanguage, c.language);
    }
}

// The data set holds English texts alone: a language file naming another language,
// or a word that names none, keeps English and says so in one line, naming the file
// where it lies (the user folder's, as the machine writes it).
TEST_F(SettingsFolders, ALanguageWithoutTextsFallsBackToEnglish)
{
    for (const char* word : {"german", "french", "klingon"}) {
        SCOPED_TRACE(word);
        gLanguage = LANGUAGE_ENGLISH;
        folders.user.write(LANGUAGE_FILE_NAME, std::string(word));
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadLanguageConfigFile(), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gLanguage, LANGUAGE_ENGLISH);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(folders.user.path() + LANGUAGE_FILE_NAME), std::string::npos) << err;
        EXPECT_EQ(err.find('\\'), std::string::npos) << err;
        EXPECT_NE(err.find("English"), std::string::npos) << err;
    }
}

// A FIFO named like the settings file would hold start-up in a blocking open; it is
// refused as what it is not, a regular file.
TEST_F(SettingsFolders, ASettingsNameThatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string fifo = folders.user.path() + SETTINGS_FILE_NAME;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadInitFile(), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSettings.musicVolume, 100);
    std::filesystem::remove(fifo);
}

TEST_F(SettingsFolders, NoLanguageFileKeepsEnglish)
{
    EXPECT_EQ(LoadLanguageConfigFile(), 0);
    EXPECT_EQ(gLanguage, LANGUAGE_ENGLISH);
}

TEST(VersionText, HeadsSavedGamesInItsFixedForm)
{
    FormatVersionText();
    const std::string expected = std::string(kBuildVersion) + "\n\n";
    EXPECT_EQ(std::string(gVersionText), expected);
    EXPECT_LE(std::strlen(kBuildVersion), size_t(VERSION_TEXT_MAX));
    for (size_t i = expected.size(); i < 50; ++i)
        EXPECT_EQ(gVersionText[i], 0) << i;
    EXPECT_EQ(gVersionText[50], 0);
    EXPECT_EQ(gVersionText[51], 1);
}
