// Compiled campaigns: the ".cam" image that the campaign screen lists and the
// progression follows, the compiler that makes it from a campaign script, and its
// loader and writer.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int CAMPAIGN_MAX_SCENARIOS = 50;
constexpr int CAMPAIGN_OUTCOMES = 4; // brilliant victory, victory, minor victory, loss
constexpr int CAMPAIGN_BRANCHES = 5;
constexpr int CAMPAIGN_NAME_BYTES = 20; // every file name field, NUL included
constexpr int16_t CAMPAIGN_WON = 254;
constexpr int16_t CAMPAIGN_LOST = 255;

#pragma pack(push, 1)
struct CampaignOutcome {
    uint16_t reward;                        // 0 player 0's prestige after this result
    char victoryCine[CAMPAIGN_NAME_BYTES];  // 2
    char victoryVoice[CAMPAIGN_NAME_BYTES]; // 22
    char victoryText[CAMPAIGN_NAME_BYTES];  // 42
    char gameOverCine[CAMPAIGN_NAME_BYTES]; // 62
};

// target: label index of the next block, CAMPAIGN_WON or CAMPAIGN_LOST; 0 ends the
// outcome's list. ifPlayed: a label index whose block must have been played for
// target to be taken (0: none), else elseTarget (-1 when the script named no block).
struct CampaignBranch {
    int16_t target;     // 0
    int16_t ifPlayed;   // 2
    int16_t elseTarget; // 4
};

struct CampaignScenario {
    int32_t prestigeCap;                                           // 0 stored, not read by the game
    int32_t prestigeMod;                                           // 4 stored, not read by the game
    char scenario[CAMPAIGN_NAME_BYTES];                            // 8 the ".scn" file
    char openCine[CAMPAIGN_NAME_BYTES];                            // 28
    char openVoice[CAMPAIGN_NAME_BYTES];                           // 48
    char openText[CAMPAIGN_NAME_BYTES];                            // 68 the briefing text
    CampaignOutcome outcomes[CAMPAIGN_OUTCOMES];                   // 88
    CampaignBranch branches[CAMPAIGN_OUTCOMES][CAMPAIGN_BRANCHES]; // 416
    uint8_t reserved[100];                                         // 536
};

struct CampaignImage {
    uint16_t scenarioCount;                             // 0 the blocks the script declares
    int16_t startPrestige;                              // 2
    char genericWinCine[CAMPAIGN_NAME_BYTES];           // 4 stored, not played
    char genericLossCine[CAMPAIGN_NAME_BYTES];          // 24 stored, not played
    CampaignScenario scenarios[CAMPAIGN_MAX_SCENARIOS]; // 44 by label index
    char campaignDescFName[CAMPAIGN_NAME_BYTES];        // 31844 the description text
    uint8_t playerNation;                               // 31864 Country 1..20, 0 none given
    uint8_t reserved[79];                               // 31865
};
#pragma pack(pop)
static_assert(sizeof(CampaignOutcome) == 82);
static_assert(offsetof(CampaignOutcome, victoryCine) == 2);
static_assert(offsetof(CampaignOutcome, victoryVoice) == 22);
static_assert(offsetof(CampaignOutcome, victoryText) == 42);
static_assert(offsetof(CampaignOutcome, gameOverCine) == 62);
static_assert(sizeof(CampaignBranch) == 6);
static_assert(offsetof(CampaignBranch, elseTarget) == 4);
static_assert(sizeof(CampaignScenario) == 636);
static_assert(offsetof(CampaignScenario, scenario) == 8);
static_assert(offsetof(CampaignScenario, openCine) == 28);
static_assert(offsetof(CampaignScenario, openVoice) == 48);
static_assert(offsetof(CampaignScenario, openText) == 68);
static_assert(offsetof(CampaignScenario, outcomes) == 88);
static_assert(offsetof(CampaignScenario, branches) == 416);
static_assert(offsetof(CampaignScenario, reserved) == 536);
static_assert(sizeof(CampaignImage) == 31944);
static_assert(offsetof(CampaignImage, startPrestige) == 2);
static_assert(offsetof(CampaignImage, genericWinCine) == 4);
static_assert(offsetof(CampaignImage, genericLossCine) == 24);
static_assert(offsetof(CampaignImage, scenarios) == 44);
static_assert(offsetof(CampaignImage, campaignDescFName) == 31844);
static_assert(offsetof(CampaignImage, playerNation) == 31864);
static_assert(offsetof(CampaignImage, reserved) == 31865);

extern CampaignImage gCampaign;

// --- Compiler -------------------------------------------------------------------------

// The 27 script keywords, by number.
enum CampaignKeyword : int {
    CK_START_PRESTIGE,
    CK_GENERIC_WIN_CINE,
    CK_GENERIC_LOSS_CINE,
    CK_DESCRIPTION,
    CK_BEGIN_CAMPAIGN,
    CK_END_CAMPAIGN,
    CK_SCENARIO,
    CK_BRILLIANT_VICTORY,
    CK_VICTORY,
    CK_MINOR_VICTORY,
    CK_LOST,
    CK_END,
    CK_BRANCH,
    CK_REWARD,
    CK_IF,
    CK_ELSE,
    CK_GAME_OVER_WON,
    CK_GAME_OVER_LOST,
    CK_OPEN_CINE,
    CK_OPEN_TEXT,
    CK_OPEN_VOICE,
    CK_VICTORY_CINE,
    CK_VICTORY_TEXT,
    CK_VICTORY_VOICE,
    CK_PRESTIGE_MOD,
    CK_PRESTIGE_CAP,
    CK_PLAYER_NATION,
    CAMPAIGN_KEYWORD_COUNT
};
extern const char* const gCampaignKeywords[CAMPAIGN_KEYWORD_COUNT];

// What a compile met that a script's author must hear of. Only the first two stop the
// compile; after the others the image holds what was understood.
enum CampaignDiagnosticKind : uint8_t {
    CD_DUPLICATE_LABEL,    // two blocks of one label
    CD_MISSING_LABEL,      // "begin_campaign" with nothing after it
    CD_TOO_MANY_BLOCKS,    // a 51st block: not compiled
    CD_NO_BLOCKS,          // the script declares no block
    CD_UNKNOWN_WORD,       // a word that is no keyword: skipped
    CD_MISPLACED_KEYWORD,  // a keyword where it does nothing: skipped
    CD_UNDECLARED_LABEL,   // a label no "begin_campaign" declares: nothing stored
    CD_MISSING_END,        // an outcome opened while one is open, or "end" with none
    CD_UNCLOSED_BLOCK,     // another "begin_campaign" or the end of the script in a block
    CD_TOO_MANY_BRANCHES,  // a sixth branch of one outcome: not stored
    CD_LONG_NAME,          // a file name over 19 characters: not stored
    CD_BAD_NAME,           // a file name with a folder in it: not stored
    CD_BAD_NUMBER,         // a number that is not one, or does not fit its field
    CD_UNKNOWN_NATION,     // a "player_nation" code that is no nation: not stored
    CD_MISSING_ARGUMENT,   // the script ends where an argument should stand
    CD_NO_SCENARIO,        // a block that names no scenario file
    CD_FIRST_BLOCK_IF,     // "if" naming the first block, which reads as no condition
    CD_SCENARIO_NOT_FOUND, // a block's scenario file is in neither scenario folder
    CD_NO_DESCRIPTION,     // no description text the campaign list can show
    CD_TEXT_NOT_FOUND,     // a briefing or result text the game will not find
};

// Whether a diagnostic of this kind leaves a campaign that stops when played, that the
// campaign list would not show, or that does not compile at all: such a campaign is not
// saved.
bool CampaignDiagnosticStopsPlay(CampaignDiagnosticKind kind);

struct CampaignDiagnostic {
    int line; // 1-based line of the script
    CampaignDiagnosticKind kind;
    char text[400]; // room for two folders as the machine names them
};

constexpr int MAX_CAMPAIGN_DIAGNOSTICS = 200;
extern CampaignDiagnostic gCampaignDiagnostics[MAX_CAMPAIGN_DIAGNOSTICS];
extern int gCampaignDiagnosticCount; // all of them; only the first 200 are kept

// The labels of the compile under way (owned texts), and the line of each.
extern char* gCampaignLabels[CAMPAIGN_MAX_SCENARIOS];
extern int gCampaignLabelLines[CAMPAIGN_MAX_SCENARIOS];
extern int gCampaignLabelCount;
// The line of each block's "scenario" keyword, 0 where the block has none; and of the
// "description" keyword, 0 when the script has none. Kept after the compile for the
// checks that follow it.
extern int gCampaignScenarioLines[CAMPAIGN_MAX_SCENARIOS];
extern int gCampaignDescriptionLine;
// The line of each block's "open_text" and of each result's "victory_text", 0 where
// there is none.
extern int gCampaignOpenTextLines[CAMPAIGN_MAX_SCENARIOS];
extern int gCampaignResultTextLines[CAMPAIGN_MAX_SCENARIOS][CAMPAIGN_OUTCOMES];

// Reads one token and gives its keyword number, -1 for no token or another word.
int MatchCampaignKeyword();
// Reads one token and gives the index of the equal label, -1 when none.
int ReadCampaignLabel();
// The first pass: declares the labels. 0 for a "begin_campaign" without a label or
// a label declared twice.
uint8_t CollectCampaignLabels();
// One block, after its "begin_campaign".
void ParseCampaignBlock();
// Both passes over the text the tokenizer points at, into gCampaign (which the caller
// cleared). 1 when the labels were sound, whatever the second pass met.
uint8_t ParseCampaignScript();
// Reads a whole script file and points the tokenizer at it; 0 on an empty or
// unreadable file.
uint8_t ReadCampaignScriptFile(const char* path);
// Forgets the script that ReadCampaignScriptFile read.
void FreeCampaignScript();

// Clears gCampaign and the diagnostics and compiles a script held in memory.
uint8_t CompileCampaignText(const char* text, size_t size);
// The same for a script file; 0 as well when it cannot be read.
uint8_t CompileCampaignScriptFile(const char* path);

// --- Files ----------------------------------------------------------------------------

// The path of a campaign block's scenario file: the scenario folder's file when it is
// there, else the user-scenario folder's (where the scenario editor saves) when it is
// there, else the scenario folder's path, which then names no file. out holds
// MAX_PATH_CHARS bytes; returns out.
char* MakeCampaignScenarioPath(const char* name, char* out);
// Notes, as CD_SCENARIO_NOT_FOUND diagnostics, each block of gCampaign whose scenario
// file neither folder holds.
void CheckCampaignScenarioFiles();
// The path a campaign's text (a description, briefing or result text named in the
// script) is read from: the scenario folder's file with the language's extension. out
// holds MAX_PATH_CHARS bytes; returns out, empty when the name is none or too long.
char* MakeCampaignTextPath(const char* name, char* out);
// Notes, as CD_TEXT_NOT_FOUND diagnostics on their lines, each briefing and result text
// of gCampaign that the game would not find where it reads them.
void CheckCampaignTextFiles();

// Loads the image's description text, as the campaign list shows it: its title into
// gCampaignTitle and the rest into gCampaignBody, which the caller then owns. 0, with
// gLastLoadError saying why, when the image names none or it does not load: the list
// leaves such a campaign out.
uint8_t LoadCampaignDescription(const CampaignImage& image);
// Notes, as a CD_NO_DESCRIPTION diagnostic, a gCampaign whose description text the
// campaign list could not show. The text itself is not kept.
void CheckCampaignDescription();

// Checks an image as a loader must before use: every name terminated and a bare file
// name or empty, 1..50 blocks, every branch's indexes inside them, a nation 0..20.
// 0 with gLastLoadError saying why.
uint8_t CheckCampaignImage(const CampaignImage& image);
// Reads and checks a ".cam" file into out; nothing else changes.
uint8_t ReadCampaignImage(const char* path, CampaignImage& out);
// Reads a ".cam" file into gCampaign. 0, gCampaign unchanged and gLastLoadError
// saying why, when it cannot be read or is refused.
uint8_t LoadCampaignFile(const char* path);
// Writes gCampaign as a ".cam" file (a failed write keeps the old file).
uint8_t WriteCompiledCampaign(const char* path);
