// The campaign script compiler and the compiled campaign file.
//
// A script is read as a stream of tokens (the equipment import's tokenizer, blank as
// separator) in two passes: the first declares the block labels from the lines that
// start with "begin_campaign", the second fills gCampaign. Whatever the second pass
// cannot use is reported as a diagnostic with its line and skipped; only a label that
// is missing or declared twice stops the compile.
#include "data/Campaign.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/Files.h"
#include "data/ByteIO.h"
#include "data/LoadError.h"
#include "data/Parse.h"
#include "data/Text.h"
#include "ground/Debug.h"

// Turns a campaign script into one flat CampaignImage, checks it, and moves it to and from disk. A
// compile clears the image and the diagnostics, hands the text to the shared parser globals,
// gathers the labels, and then fills blocks whose index is the order in which their labels were
// declared. Source lines noted on the way serve the later checks for scenario and text files, so
// those checks belong after the compile and before the next one. Loading reads into a separate
// copy and replaces the target only once that copy passes. The state is global, so compiles cannot
// overlap.
CampaignImage gCampaign;

// The position of a word here is the number that the CK_ constants stand for, since a match
// returns the index and the parser switches on it. Reordering or inserting a word means changing
// those constants too. The four results must also stay adjacent, because their outcome index is
// found by subtraction.
const char* const gCampaignKeywords[CAMPAIGN_KEYWORD_COUNT] = {
    "start_prestige",
    "generic_win_cine",
    "generic_loss_cine",
    "description",
    "begin_campaign",
    "end_campaign",
    "scenario",
    "brilliant_victory",
    "victory",
    "minor_victory",
    "lost",
    "end",
    "branch",
    "reward",
    "if",
    "else",
    "game_over_won",
    "game_over_lost",
    "open_cine",
    "open_text",
    "open_voice",
    "victory_cine",
    "victory_text",
    "victory_voice",
    "prestige_mod",
    "prestige_cap",
    "player_nation",
};

// Holds the first MAX_CAMPAIGN_DIAGNOSTICS reports, while the counter below goes on rising past
// that, so a reader of the array must cap the count.
CampaignDiagnostic gCampaignDiagnostics[MAX_CAMPAIGN_DIAGNOSTICS];
int gCampaignDiagnosticCount = 0;

char* gCampaignLabels[CAMPAIGN_MAX_SCENARIOS];
// Unlike the label texts, these lines outlive the parse: FreeLabels resets only the texts and the
// count, and CheckCampaignScenarioFiles still falls back on the lines.
int gCampaignLabelLines[CAMPAIGN_MAX_SCENARIOS];
int gCampaignLabelCount = 0;
int gCampaignScenarioLines[CAMPAIGN_MAX_SCENARIOS];
int gCampaignDescriptionLine = 0;
int gCampaignOpenTextLines[CAMPAIGN_MAX_SCENARIOS];
int gCampaignResultTextLines[CAMPAIGN_MAX_SCENARIOS][CAMPAIGN_OUTCOMES];

namespace {

// The nation codes of the equipment file, by Country number (0 is "any", no nation).
constexpr const char* kNationCodes[21] = {
    "any", "us", "ru", "ch", "vi", "nk", "sk", "th", "ge", "uk", "fr",
    "ja",  "si", "id", "au", "mn", "ta", "kr", "kz", "ma", "un",
};

// Owned here and released with std::free; null when no script file is loaded. A text given to
// CompileCampaignText never comes here.
uint8_t* gScriptBuffer = nullptr;

// The line of the last token read, and a cursor that counts lines up to a position
// (tokens only move forward, except when a pass starts again at the top).
int gTokenLine = 1;
uint32_t gLineCursor = 0;
int gLineAtCursor = 1;

// Counts the line ends before pos, going on from where the previous call stopped and starting over
// only when pos lies behind the cursor. In "a\r\nb" the letter b is at position 3: the CR is
// passed over because an LF follows it, the LF counts, and the answer is 2. The cursor belongs to
// one text, so it must be reset when another is set.
int LineAt(uint32_t pos)
{
    if (pos < gLineCursor) {
        gLineCursor = 0;
        gLineAtCursor = 1;
    }
    for (; gLineCursor < pos && gLineCursor < gParseEnd; ++gLineCursor) {
        const uint8_t c = gParseText[gLineCursor];
        // CR LF, LF and a lone CR each end one line.
        if (c == '\n' ||
            (c == '\r' && !(gLineCursor + 1 < gParseEnd && gParseText[gLineCursor + 1] == '\n')))
            ++gLineAtCursor;
    }
    return gLineAtCursor;
}

// The next token, lower-cased; null at the end of the text. Notes its line.
const char* NextToken()
{
    // Blanks are skipped before the line is taken, because they may include line ends and a
    // diagnostic should name the line on which the token itself begins.
    SkipBlanks();
    gTokenLine = LineAt(gParsePos);
    return ReadToken(true, ' ');
}

void Diagnose(CampaignDiagnosticKind kind, int line, const char* format, ...) VARNHOLT_PRINTF(3, 4);
void Diagnose(CampaignDiagnosticKind kind, int line, const char* format, ...)
{
    char text[sizeof gCampaignDiagnostics[0].text];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugOutput("campaign script line %d: %s\n", line, text);
    if (gCampaignDiagnosticCount < MAX_CAMPAIGN_DIAGNOSTICS) {
        CampaignDiagnostic& d = gCampaignDiagnostics[gCampaignDiagnosticCount];
        d.line = line;
        d.kind = kind;
        std::memcpy(d.text, text, sizeof d.text);
    }
    ++gCampaignDiagnosticCount;
}

// A token shown in a diagnostic: long ones are cut, the rest of the text says enough.
const char* Shown(const char* token)
{
    // The buffer is shared by all calls, so a single Diagnose call can use Shown only once; a
    // second use would overwrite the first text. Tokens are cut at 47 characters, and a null token
    // shows as empty.
    static char shown[48];
    std::snprintf(shown, sizeof shown, "%.*s", int(sizeof shown - 1), token ? token : "");
    return shown;
}

void FreeLabels()
{
    for (int i = 0; i < gCampaignLabelCount; ++i) {
        std::free(gCampaignLabels[i]);
        gCampaignLabels[i] = nullptr;
    }
    gCampaignLabelCount = 0;
}

// The keyword the next token is: -1 for another word, -2 for no token; nothing is
// read. An argument left out must not take the keyword after it, which is then read
// as the keyword it is.
int PeekKeyword()
{
    // Only the position and the line are put back; gParseToken is not restored. The line cursor
    // needs no restoring: it stands at the start of the peeked token, and the next read skips the
    // same blanks to reach that same position.
    const uint32_t pos = gParsePos;
    const int line = gTokenLine;
    const char* token = NextToken();
    int found = token ? -1 : -2;
    for (int k = 0; token && k < CAMPAIGN_KEYWORD_COUNT && found < 0; ++k)
        if (std::strcmp(token, gCampaignKeywords[k]) == 0) found = k;
    gParsePos = pos;
    gTokenLine = line;
    return found;
}

// Reports a keyword whose argument is missing, on the keyword's line: the script ends
// there, or the next word is a keyword. True when it is missing.
bool ArgumentMissing(int keyword, int keywordLine, const char* what)
{
    // A result of -1 is an ordinary word, which is taken to be the argument. It follows that a
    // file name, label or nation code spelled like a keyword cannot be used as an argument: after
    // "scenario victory" the name is reported missing and "victory" is then read as a result.
    const int next = PeekKeyword();
    if (next == -1) return false;
    if (next >= 0)
        Diagnose(CD_MISSING_ARGUMENT, keywordLine, "\"%s\" has no %s after it (\"%s\" follows)",
                 gCampaignKeywords[keyword], what, gCampaignKeywords[next]);
    else
        Diagnose(CD_MISSING_ARGUMENT, keywordLine, "\"%s\" has no %s after it",
                 gCampaignKeywords[keyword], what);
    return true;
}

// A file argument into a name field; a name that does not fit, or that would reach
// into another folder, is not stored (a cut name would name another file).
void ReadFileArgument(int keyword, char* field)
{
    // A refused argument leaves the field as it was, so an earlier valid name for the same keyword
    // stays in force. A token that is too long or not a bare file name has been consumed by then
    // and is not reported again as an unknown word.
    if (ArgumentMissing(keyword, gTokenLine, "file name")) return;
    const char* token = NextToken();
    if (!token) return;
    if (std::strlen(token) > size_t(CAMPAIGN_NAME_BYTES - 1)) {
        Diagnose(CD_LONG_NAME, gTokenLine, "\"%s\": the file name %s... is over %d characters",
                 gCampaignKeywords[keyword], Shown(token), CAMPAIGN_NAME_BYTES - 1);
        return;
    }
    if (!IsBareFileName(token)) {
        Diagnose(CD_BAD_NAME, gTokenLine, "\"%s\": %s is not a plain file name",
                 gCampaignKeywords[keyword], token);
        return;
    }
    // The whole field is cleared first, so a shorter name given later leaves no tail of the
    // earlier one, and the field stays terminated because the length was checked above.
    std::memset(field, 0, CAMPAIGN_NAME_BYTES);
    std::memcpy(field, token, std::strlen(token));
}

// A number argument of at most `max`; 0 and no store when it is none or too large.
bool ReadNumberArgument(int keyword, int64_t max, int64_t* out)
{
    const int keywordLine = gTokenLine;
    if (ArgumentMissing(keyword, keywordLine, "number")) return false;
    // This path calls ReadNumber rather than NextToken, so it has to skip blanks and note the
    // token's line itself.
    SkipBlanks();
    gTokenLine = LineAt(gParsePos);
    int32_t ignored = 0;
    // ReadNumber serves to fetch the token; its 32-bit value is dropped and the digits are read
    // again below from gParseToken, where a trailing letter or a value over the limit can be
    // noticed.
    if (!ReadNumber(&ignored, ' ')) {
        Diagnose(CD_MISSING_ARGUMENT, keywordLine, "\"%s\" has no number after it",
                 gCampaignKeywords[keyword]);
        return false;
    }
    int64_t value = 0;
    const char* p = gParseToken;
    // The loop stops as soon as the value passes max, so it cannot overflow 64 bits with the
    // limits used here. With max 65535, "655360" stops at 65536 with a digit left over and "70000"
    // ends at 70000; both are refused. "-5" and "12a" fail because a character that is no digit
    // remains.
    for (; *p >= '0' && *p <= '9' && value <= max; ++p)
        value = value * 10 + (*p - '0');
    if (*p || value > max) {
        Diagnose(CD_BAD_NUMBER, gTokenLine, "\"%s\": %s is not a number from 0 to %lld",
                 gCampaignKeywords[keyword], Shown(gParseToken), (long long)max);
        return false;
    }
    *out = value;
    return true;
}

// A label argument: its index, or -1 (with a diagnostic) when none is declared.
int ReadLabelArgument(int keyword)
{
    const int keywordLine = gTokenLine;
    if (ArgumentMissing(keyword, keywordLine, "label")) return -1;
    const int label = ReadCampaignLabel();
    if (label >= 0) return label;
    // ReadCampaignLabel answers -1 both for the end of the text and for an unknown label; an empty
    // gParseToken tells the first from the second.
    if (!gParseToken[0])
        Diagnose(CD_MISSING_ARGUMENT, keywordLine, "\"%s\" has no label after it",
                 gCampaignKeywords[keyword]);
    else
        Diagnose(CD_UNDECLARED_LABEL, gTokenLine, "\"%s\": no block is labelled %s",
                 gCampaignKeywords[keyword], Shown(gParseToken));
    return -1;
}

// The search starts at 1, so "any" is refused as a player nation, while "ge" stores 8. An unknown
// code leaves playerNation unchanged, which is 0 if no earlier line set it.
void ReadNation()
{
    if (ArgumentMissing(CK_PLAYER_NATION, gTokenLine, "nation code")) return;
    const char* token = NextToken();
    if (!token) return;
    for (int c = 1; c < 21; ++c)
        if (std::strcmp(token, kNationCodes[c]) == 0) {
            gCampaign.playerNation = uint8_t(c);
            return;
        }
    Diagnose(CD_UNKNOWN_NATION, gTokenLine, "\"player_nation\": %s is no nation code",
             Shown(token));
}

// The next keyword; -1 for a word that is none (reported), -2 at the end of the text.
int NextKeyword()
{
    // MatchCampaignKeyword gives -1 for an unknown word and for the end of the text alike. The
    // empty token separates them, so that callers skip the one and stop at the other.
    const int k = MatchCampaignKeyword();
    if (k >= 0) return k;
    if (!gParseToken[0]) return -2;
    Diagnose(CD_UNKNOWN_WORD, gTokenLine, "%s is no keyword: skipped", Shown(gParseToken));
    return -1;
}

void Misplaced(int keyword, const char* where)
{
    Diagnose(CD_MISPLACED_KEYWORD, gTokenLine, "\"%s\" %s: skipped", gCampaignKeywords[keyword],
             where);
}

} // namespace

// The token is consumed whether or not it matches. On a mismatch it is still in gParseToken, where
// NextKeyword picks it up for its report.
int MatchCampaignKeyword()
{
    const char* token = NextToken();
    if (!token) return -1;
    for (int k = 0; k < CAMPAIGN_KEYWORD_COUNT; ++k)
        if (std::strcmp(token, gCampaignKeywords[k]) == 0) return k;
    return -1;
}

int ReadCampaignLabel()
{
    const char* token = NextToken();
    if (!token) return -1;
    // Tokens are lower-cased, so equal texts are labels equal without regard to case.
    for (int i = 0; i < gCampaignLabelCount; ++i)
        if (std::strcmp(token, gCampaignLabels[i]) == 0) return i;
    return -1;
}

// Gives every block its index before any block is parsed, so that a branch can name a block that
// stands further down. Only the first word of a line is tested. On failure the labels gathered so
// far stay allocated, and ParseCampaignScript frees them.
uint8_t CollectCampaignLabels()
{
    FreeLabels();
    gParsePos = 0;
    for (;;) {
        const char* token = NextToken();
        if (!token) break;
        // Remembers whether the token just read was the last on its line. In that case SkipLine
        // must not run, since it would swallow the following line and any block declared there.
        // The flag is taken again after the label has been read.
        bool endedLine = gParseTokenEndedLine;
        if (std::strcmp(token, gCampaignKeywords[CK_BEGIN_CAMPAIGN]) == 0) {
            const int line = gTokenLine;
            const char* label = NextToken();
            if (!label) {
                DebugOutput("ERROR : Did not get block \n");
                Diagnose(CD_MISSING_LABEL, line, "\"begin_campaign\" has no label after it");
                return 0;
            }
            endedLine = gParseTokenEndedLine;
            // Blocks beyond the limit get no index. In the second pass their label is therefore
            // undeclared, ParseCampaignBlock returns at once, and their contents are read as if
            // they stood outside a block.
            if (gCampaignLabelCount < CAMPAIGN_MAX_SCENARIOS) {
                const size_t n = std::strlen(label);
                char* copy = static_cast<char*>(std::calloc(n + 1, 1));
                if (!copy) return uint8_t(LoadFail("Error in malloc"));
                std::memcpy(copy, label, n);
                gCampaignLabelLines[gCampaignLabelCount] = line;
                gCampaignLabels[gCampaignLabelCount++] = copy;
            } else {
                Diagnose(CD_TOO_MANY_BLOCKS, line,
                         "block %s: a campaign holds %d blocks, this one is not compiled",
                         Shown(label), CAMPAIGN_MAX_SCENARIOS);
            }
        }
        if (!endedLine) SkipLine();
    }
    uint8_t ok = 1;
    // Every pair is compared, so all clashes are reported in one run rather than just the first. A
    // label declared three times gives three reports, for the pairs 0-1, 0-2 and 1-2.
    for (int i = 0; i < gCampaignLabelCount; ++i)
        for (int j = i + 1; j < gCampaignLabelCount; ++j) {
            if (std::strcmp(gCampaignLabels[i], gCampaignLabels[j]) != 0) continue;
            ShowDebugMessage("Fatal Error in Script token %s[%d] = token %s[%d] \n",
                             gCampaignLabels[i], i, gCampaignLabels[j], j);
            Diagnose(CD_DUPLICATE_LABEL, gCampaignLabelLines[j],
                     "block %s is declared again (first on line %d)", Shown(gCampaignLabels[j]),
                     gCampaignLabelLines[i]);
            ok = 0;
        }
    return ok;
}

// Reads one block up to "end_campaign", keeping a small state: the open result (-1 for none), the
// number of branches stored in it, and two marks that say whether an "if" or an "else" may follow.
// Faults in a single item are reported and reading goes on. A fault in the nesting of results ends
// the block early, and ParseCampaignScript then meets the remaining words as if they stood outside
// any block.
void ParseCampaignBlock()
{
    const int label = ReadLabelArgument(CK_BEGIN_CAMPAIGN);
    // With no index there is nowhere to store the block. Its words then reach the outer loop,
    // which reports the block keywords as misplaced.
    if (label < 0) return;
    CampaignScenario& block = gCampaign.scenarios[label];
    const char* name = gCampaignLabels[label];
    int outcome = -1; // the open outcome
    int branches = 0; // branches stored in it
    bool branchMark = false, ifMark = false;
    for (;;) {
        const int k = NextKeyword();
        if (k == -2) {
            Diagnose(CD_UNCLOSED_BLOCK, gCampaignLabelLines[label],
                     "the script ends inside block %s (\"end_campaign\" is missing)", Shown(name));
            return;
        }
        // An unknown word was already reported by NextKeyword; only that word is skipped, not the
        // rest of its line.
        if (k < 0) continue;
        switch (k) {
        case CK_END_CAMPAIGN:
            return;
        case CK_BEGIN_CAMPAIGN:
            // The keyword is used up: the block it would open is not read.
            Diagnose(CD_UNCLOSED_BLOCK, gTokenLine,
                     "\"begin_campaign\" inside block %s: \"end_campaign\" is missing, the next "
                     "block is not read",
                     Shown(name));
            return;
        case CK_BRILLIANT_VICTORY:
        case CK_VICTORY:
        case CK_MINOR_VICTORY:
        case CK_LOST:
            if (outcome >= 0) {
                Diagnose(CD_MISSING_END, gTokenLine,
                         "\"%s\" while \"%s\" is open: \"end\" is missing, block %s ends here",
                         gCampaignKeywords[k], gCampaignKeywords[CK_BRILLIANT_VICTORY + outcome],
                         Shown(name));
                return;
            }
            // The four result keywords are consecutive, so "brilliant_victory" gives 0 and "lost"
            // gives 3, the index used in both outcomes and branches.
            outcome = k - CK_BRILLIANT_VICTORY;
            branches = 0;
            branchMark = ifMark = false;
            break;
        case CK_END:
            if (outcome < 0) {
                Diagnose(CD_MISSING_END, gTokenLine,
                         "\"end\" with no result open: block %s ends here", Shown(name));
                return;
            }
            outcome = -1;
            branchMark = ifMark = false;
            break;
        case CK_BRANCH: {
            if (outcome < 0) {
                Misplaced(k, "outside a result");
                break;
            }
            const int target = ReadLabelArgument(k);
            // A branch that is not stored takes no "if" or "else" either: they would
            // land on the branch before it.
            branchMark = ifMark = false;
            if (target < 0) break;
            if (branches >= CAMPAIGN_BRANCHES) {
                Diagnose(CD_TOO_MANY_BRANCHES, gTokenLine,
                         "a result holds %d branches: the branch to %s is not stored",
                         CAMPAIGN_BRANCHES, Shown(gCampaignLabels[target]));
                break;
            }
            // The count moves on after the store, so the branch that a following "if" or "else"
            // modifies is at branches - 1.
            block.branches[outcome][branches++].target = int16_t(target);
            branchMark = true;
            break;
        }
        case CK_IF: {
            if (!branchMark) {
                Misplaced(k, "not after a branch");
                break;
            }
            const int played = ReadLabelArgument(k);
            if (played == 0)
                Diagnose(CD_FIRST_BLOCK_IF, gTokenLine,
                         "\"if %s\": the first block cannot be a condition (0 means none)",
                         Shown(gCampaignLabels[0]));
            else if (played > 0)
                block.branches[outcome][branches - 1].ifPlayed = int16_t(played);
            // Set even when the label of the condition was refused, so that an "else" after it
            // still has its label read and checked, and is not reported as misplaced on top of the
            // first fault.
            ifMark = true;
            break;
        }
        case CK_ELSE: {
            const bool afterIf = ifMark;
            const int line = gTokenLine;
            // The label is read even when the "else" is misplaced. Left in the text, it would come
            // up as an unknown word and give a second report for the same mistake.
            const int target = afterIf ? ReadLabelArgument(k) : ReadCampaignLabel();
            if (!afterIf) {
                Diagnose(CD_MISPLACED_KEYWORD, line, "\"else\" not after an \"if\": skipped");
                break;
            }
            // An undeclared label is stored as -1, a value that CheckCampaignImage accepts for
            // elseTarget though not for target.
            block.branches[outcome][branches - 1].elseTarget = int16_t(target);
            branchMark = ifMark = false;
            break;
        }
        case CK_REWARD:
        case CK_VICTORY_CINE:
        case CK_VICTORY_TEXT:
        case CK_VICTORY_VOICE:
        case CK_GAME_OVER_WON:
        case CK_GAME_OVER_LOST: {
            if (outcome < 0) {
                Misplaced(k, "outside a result");
                break;
            }
            CampaignOutcome& o = block.outcomes[outcome];
            int64_t value = 0;
            if (k == CK_REWARD) {
                if (ReadNumberArgument(k, 65535, &value)) o.reward = uint16_t(value);
            } else if (k == CK_VICTORY_CINE) {
                ReadFileArgument(k, o.victoryCine);
            } else if (k == CK_VICTORY_TEXT) {
                // Noted before the argument is read, because reading moves gTokenLine to the line
                // of the file name. The scenario, opening text and description lines are taken the
                // same way.
                gCampaignResultTextLines[label][outcome] = gTokenLine;
                ReadFileArgument(k, o.victoryText);
            } else if (k == CK_VICTORY_VOICE) {
                ReadFileArgument(k, o.victoryVoice);
            } else {
                // The end of the campaign is stored below even if the file name was missing or
                // refused, so a faulty cine name does not change where the result leads.
                ReadFileArgument(k, o.gameOverCine);
                block.branches[outcome][0].target =
                    k == CK_GAME_OVER_WON ? CAMPAIGN_WON : CAMPAIGN_LOST;
                // The end takes branch 0: a branch given after it goes behind it.
                if (branches == 0) branches = 1;
            }
            break;
        }
        case CK_SCENARIO:
            gCampaignScenarioLines[label] = gTokenLine;
            ReadFileArgument(k, block.scenario);
            break;
        case CK_OPEN_CINE:
            ReadFileArgument(k, block.openCine);
            break;
        case CK_OPEN_TEXT:
            gCampaignOpenTextLines[label] = gTokenLine;
            ReadFileArgument(k, block.openText);
            break;
        case CK_OPEN_VOICE:
            ReadFileArgument(k, block.openVoice);
            break;
        case CK_PRESTIGE_MOD:
        case CK_PRESTIGE_CAP: {
            int64_t value = 0;
            if (ReadNumberArgument(k, INT32_MAX, &value))
                (k == CK_PRESTIGE_MOD ? block.prestigeMod : block.prestigeCap) = int32_t(value);
            break;
        }
        default: // the campaign's own keywords have no place in a block
            Misplaced(k, "inside a block");
            break;
        }
    }
}

// Runs both passes over the text set with SetParseText and expects gCampaign and the diagnostics
// to have been cleared by StartCompile. A return of 1 means only that the labels were collected
// and are distinct; everything else is left in the diagnostics, which a caller has to look at
// before using the campaign.
uint8_t ParseCampaignScript()
{
    // The cursor may still stand somewhere in the previous text. Without the reset, LineAt would
    // carry on from that place and give wrong lines for this one.
    gLineCursor = 0;
    gLineAtCursor = 1;
    std::memset(gCampaignScenarioLines, 0, sizeof gCampaignScenarioLines);
    std::memset(gCampaignOpenTextLines, 0, sizeof gCampaignOpenTextLines);
    std::memset(gCampaignResultTextLines, 0, sizeof gCampaignResultTextLines);
    gCampaignDescriptionLine = 0;
    if (!CollectCampaignLabels()) {
        // Failure can come after some labels were copied, so they are released here.
        FreeLabels();
        return 0;
    }
    gCampaign.scenarioCount = uint16_t(gCampaignLabelCount);
    gParsePos = 0;
    for (;;) {
        const int k = NextKeyword();
        if (k == -2) break;
        if (k < 0) continue;
        int64_t value = 0;
        switch (k) {
        case CK_START_PRESTIGE:
            if (ReadNumberArgument(k, INT16_MAX, &value)) gCampaign.startPrestige = int16_t(value);
            break;
        case CK_GENERIC_WIN_CINE:
            ReadFileArgument(k, gCampaign.genericWinCine);
            break;
        case CK_GENERIC_LOSS_CINE:
            ReadFileArgument(k, gCampaign.genericLossCine);
            break;
        case CK_DESCRIPTION:
            gCampaignDescriptionLine = gTokenLine;
            ReadFileArgument(k, gCampaign.campaignDescFName);
            break;
        case CK_PLAYER_NATION:
            ReadNation();
            break;
        case CK_BEGIN_CAMPAIGN:
            ParseCampaignBlock();
            break;
        default:
            DebugOutput("Error we parsed token %s \n", gCampaignKeywords[k]);
            Misplaced(k, "outside a block");
            break;
        }
    }
    if (gCampaignLabelCount == 0)
        Diagnose(CD_NO_BLOCKS, 0, "the script declares no block (\"begin_campaign\")");
    // Checked after the whole script has been read, since "scenario" may stand anywhere in its
    // block. It also catches a name that was refused and blocks that were declared but never
    // filled. The labels must still be allocated here for the message.
    for (int i = 0; i < gCampaignLabelCount; ++i)
        if (!gCampaign.scenarios[i].scenario[0])
            Diagnose(CD_NO_SCENARIO, gCampaignLabelLines[i], "block %s names no scenario file",
                     Shown(gCampaignLabels[i]));
    FreeLabels();
    return 1;
}

uint8_t ReadCampaignScriptFile(const char* path)
{
    // Frees the previous script first, so calling this twice does not leak a buffer.
    FreeCampaignScript();
    uint32_t size = 0;
    // The script stays loaded while it is compiled; FreeCampaignScript frees it.
    gScriptBuffer =
        path ? LoadDataFileOwned(path, FOLDER_FULL_PATH, &size, PARSE_FILE_MAX_BYTES).release()
             : nullptr;
    if (!gScriptBuffer) {
        DebugOutput("ERROR : Failed to load campaign script \n");
        return uint8_t(LoadFail("cannot read the campaign script %s (%s)", path ? path : "(none)",
                                DataFileRefusal()));
    }
    SetParseText(gScriptBuffer, size);
    return 1;
}

void FreeCampaignScript()
{
    // The parser is detached only if it still points into this buffer. Once the buffer is freed
    // that pointer would dangle, while a text set by someone else must stay in place.
    if (gScriptBuffer && gParseText == gScriptBuffer) SetParseText(nullptr, 0);
    std::free(gScriptBuffer);
    gScriptBuffer = nullptr;
}

namespace {

void StartCompile()
{
    // The defaults come from this clearing: empty file names, prestige 0, no nation, and an
    // ifPlayed of 0, which means no condition. CheckCampaignImage accepts all of these. The image
    // is later written to disk as raw bytes, so nothing of an earlier campaign may remain in it.
    std::memset(&gCampaign, 0, sizeof gCampaign);
    gCampaignDiagnosticCount = 0;
}

} // namespace

uint8_t CompileCampaignText(const char* text, size_t size)
{
    StartCompile();
    // The parser's size is 32 bits wide, so a larger text is refused rather than cut by the cast
    // below.
    if (!text || size == 0 || size > UINT32_MAX) {
        DebugOutput("ERROR : Failed to load campaign script \n");
        return uint8_t(LoadFail("the campaign script is empty"));
    }
    SetParseText(reinterpret_cast<const uint8_t*>(text), uint32_t(size));
    const uint8_t ok = ParseCampaignScript();
    // The text belongs to the caller and may be gone after the return, so the parser must not keep
    // a pointer to it.
    SetParseText(nullptr, 0);
    return ok;
}

uint8_t CompileCampaignScriptFile(const char* path)
{
    // Cleared before the file is read, so a script that cannot be loaded leaves an empty campaign
    // and not the previous one.
    StartCompile();
    if (!ReadCampaignScriptFile(path)) return 0;
    const uint8_t ok = ParseCampaignScript();
    FreeCampaignScript();
    if (!ok) return uint8_t(LoadFail("%s: the campaign's block labels are not sound", path));
    return 1;
}

// --- Files ----------------------------------------------------------------------------

namespace {

bool NameIsSound(const char* name)
{
    // The terminator is looked for first, because the names come from a file and IsBareFileName
    // takes no length. An empty name passes, as optional fields are left empty.
    if (!std::memchr(name, 0, CAMPAIGN_NAME_BYTES)) return false;
    return !name[0] || IsBareFileName(name);
}

// With 3 blocks the accepted values are 0, 1, 2 and the two markers for a won or lost campaign.
bool IsBlockOrEnd(int value, int count)
{
    return (value >= 0 && value < count) || value == CAMPAIGN_WON || value == CAMPAIGN_LOST;
}

} // namespace

// Separates faults that leave the campaign unplayable from those where a word or an item was
// merely skipped. A kind added later counts as harmless until it is listed here.
bool CampaignDiagnosticStopsPlay(CampaignDiagnosticKind kind)
{
    switch (kind) {
    case CD_DUPLICATE_LABEL:
    case CD_MISSING_LABEL:
    case CD_NO_BLOCKS:
    case CD_NO_SCENARIO:
    case CD_SCENARIO_NOT_FOUND:
    case CD_NO_DESCRIPTION:
    case CD_TEXT_NOT_FOUND:
        return true;
    default:
        return false;
    }
}

// The scenario folder takes precedence over the user's folder. If neither holds the file, the path
// in the scenario folder is returned, so a caller must still test for existence. The out buffer
// needs MAX_PATH_CHARS bytes, since the second path is copied at full size.
char* MakeCampaignScenarioPath(const char* name, char* out)
{
    MakeScenarioPath(name, out);
    if (!name || !name[0] || !out[0] || KernelFileExists(out)) return out;
    char user[MAX_PATH_CHARS];
    MakeUserScenPath(name, user);
    if (user[0] && KernelFileExists(user)) std::memcpy(out, user, sizeof user);
    return out;
}

void CheckCampaignScenarioFiles()
{
    const int count = std::min<int>(gCampaign.scenarioCount, CAMPAIGN_MAX_SCENARIOS);
    for (int i = 0; i < count; ++i) {
        const char* name = gCampaign.scenarios[i].scenario;
        // A block without a name was already reported during the parse as CD_NO_SCENARIO, so it is
        // passed over here.
        if (!name[0] || !std::memchr(name, 0, CAMPAIGN_NAME_BYTES)) continue;
        char path[MAX_PATH_CHARS];
        if (KernelFileExists(MakeCampaignScenarioPath(name, path))) continue;
        // The fault stands on the block's "scenario" line.
        const int line =
            gCampaignScenarioLines[i] > 0 ? gCampaignScenarioLines[i] : gCampaignLabelLines[i];
        Diagnose(CD_SCENARIO_NOT_FOUND, line,
                 "the game will not find the scenario %s: it looks in %s, then in %s", name,
                 ShownFolders(gScenarioDir).c_str(), ShownFolders(gUserScenDir).c_str());
    }
}

char* MakeCampaignTextPath(const char* name, char* out)
{
    // Terminated before anything can fail, so callers recognise a refused name by an empty path.
    out[0] = 0;
    if (!name || !name[0] || std::strlen(name) + 5 >= size_t(MAX_PATH_CHARS)) return out;
    if (!MakeScenarioPath(name, out)[0]) return out;
    ReplaceWithLanguageExtension(out);
    return out;
}

namespace {

// A campaign text as the script's author wrote it, and the name it is read under when
// the language's extension makes another of it ("brief.txt, read as brief.deu,").
std::string ShownTextName(const char* name, const char* path)
{
    // Only the part after the last backslash is compared, without regard to case, so the "read as"
    // note appears only when the language's extension really changed the name.
    const char* read = std::strrchr(path, '\\');
    read = read ? read + 1 : path;
    std::string shown = name;
    if (CompareNamesNoCase(read, name) != 0) shown += std::string(", read as ") + read + ",";
    return shown;
}

void CheckTextFile(const char* what, const char* name, int line)
{
    if (!name[0] || !std::memchr(name, 0, CAMPAIGN_NAME_BYTES)) return;
    char path[MAX_PATH_CHARS];
    // An empty path, meaning a name that could not be turned into one, is reported in the same way
    // as a file that does not exist.
    if (MakeCampaignTextPath(name, path)[0] && KernelFileExists(path)) return;
    Diagnose(CD_TEXT_NOT_FOUND, line, "the game will not find the %s %s: it looks in %s", what,
             ShownTextName(name, path).c_str(), ShownFolders(gScenarioDir).c_str());
}

} // namespace

void CheckCampaignTextFiles()
{
    const int count = std::min<int>(gCampaign.scenarioCount, CAMPAIGN_MAX_SCENARIOS);
    for (int i = 0; i < count; ++i) {
        const CampaignScenario& b = gCampaign.scenarios[i];
        CheckTextFile("briefing text", b.openText, gCampaignOpenTextLines[i]);
        for (int o = 0; o < CAMPAIGN_OUTCOMES; ++o)
            CheckTextFile("result text", b.outcomes[o].victoryText, gCampaignResultTextLines[i][o]);
    }
}

// Tests the description step by step so that each cause of failure gets its own message. The two
// text pointers are reset without being freed, so texts still held there have to be released
// beforehand. After a success, what was loaded belongs to the caller, as CheckCampaignDescription
// shows by freeing both.
uint8_t LoadCampaignDescription(const CampaignImage& image)
{
    gCampaignTitle = nullptr;
    gCampaignBody = nullptr;
    const char* name = image.campaignDescFName;
    if (!std::memchr(name, 0, CAMPAIGN_NAME_BYTES) || !name[0])
        return uint8_t(LoadFail("the campaign names no description text (a \"description\" "
                                "line), and the campaign list shows only campaigns with one"));
    char path[MAX_PATH_CHARS];
    if (!IsBareFileName(name) || !MakeCampaignTextPath(name, path)[0])
        return uint8_t(LoadFail("the campaign's description %s is no file name", name));
    if (!KernelFileExists(path))
        return uint8_t(LoadFail("the campaign list will not find the description text %s: it "
                                "looks in %s",
                                ShownTextName(name, path).c_str(),
                                ShownFolders(gScenarioDir).c_str()));
    if (!LoadCampaignText(path)) {
        // The message is copied out first, because LoadFail is about to build a new one and must
        // not read from the buffer that holds the last.
        char why[sizeof gLastLoadError];
        TextForPlayer(gLastLoadError, why, sizeof why);
        return uint8_t(LoadFail("%s; the campaign list shows only campaigns whose description "
                                "text loads",
                                why[0] ? why : "the description text does not load"));
    }
    return 1;
}

void CheckCampaignDescription()
{
    if (LoadCampaignDescription(gCampaign)) {
        // This was only a trial load; the texts are dropped so that the check leaves nothing
        // behind.
        std::free(gCampaignTitle);
        std::free(gCampaignBody);
        gCampaignTitle = nullptr;
        gCampaignBody = nullptr;
        return;
    }
    Diagnose(CD_NO_DESCRIPTION, gCampaignDescriptionLine, "%s", gLastLoadError);
}

// Guards everything later used as an index or a string. The block count is tested first because
// the branch tests rely on it. The highest nation is 20, the last index of the 21 nation codes.
uint8_t CheckCampaignImage(const CampaignImage& image)
{
    const int count = image.scenarioCount;
    if (count < 1 || count > CAMPAIGN_MAX_SCENARIOS)
        return uint8_t(
            LoadFail("compiled campaign: %d blocks (1 to %d)", count, CAMPAIGN_MAX_SCENARIOS));
    if (image.playerNation > 20)
        return uint8_t(LoadFail("compiled campaign: nation %d", int(image.playerNation)));
    if (!NameIsSound(image.genericWinCine) || !NameIsSound(image.genericLossCine) ||
        !NameIsSound(image.campaignDescFName))
        return uint8_t(LoadFail("compiled campaign: a campaign file name is damaged"));
    // File names are checked in all slots, used or not, so no name anywhere in an accepted image
    // lacks its terminator.
    for (int s = 0; s < CAMPAIGN_MAX_SCENARIOS; ++s) {
        const CampaignScenario& b = image.scenarios[s];
        bool names = NameIsSound(b.scenario) && NameIsSound(b.openCine) &&
                     NameIsSound(b.openVoice) && NameIsSound(b.openText);
        for (const CampaignOutcome& o : b.outcomes)
            names = names && NameIsSound(o.victoryCine) && NameIsSound(o.victoryVoice) &&
                    NameIsSound(o.victoryText) && NameIsSound(o.gameOverCine);
        if (!names)
            return uint8_t(LoadFail("compiled campaign: a file name of block %d is damaged", s));
        // Blocks past the count are never followed, so only the used ones must lead
        // somewhere that exists.
        if (s >= count) continue;
        for (int o = 0; o < CAMPAIGN_OUTCOMES; ++o)
            for (int k = 0; k < CAMPAIGN_BRANCHES; ++k) {
                const CampaignBranch& br = b.branches[o][k];
                // With 3 blocks a target of 3 is refused, while an ifPlayed of 0 passes as "no
                // condition". Only elseTarget may be -1.
                if (!IsBlockOrEnd(br.target, count) || br.ifPlayed < 0 || br.ifPlayed >= count ||
                    !(br.elseTarget == -1 || IsBlockOrEnd(br.elseTarget, count)))
                    return uint8_t(LoadFail(
                        "compiled campaign: branch %d of result %d of block %d leads to %d/%d/%d, "
                        "outside its %d blocks",
                        k, o, s, int(br.target), int(br.ifPlayed), int(br.elseTarget), count));
            }
    }
    return 1;
}

// The file must be exactly one CampaignImage long. It is read into a separate copy and checked
// there, so out keeps its old contents whenever this returns 0.
uint8_t ReadCampaignImage(const char* path, CampaignImage& out)
{
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE)
        return uint8_t(LoadFail("compiled campaign: %s cannot be opened (%s)",
                                path ? path : "(none)", GameFileRefusal()));
    const long long size = GameFileSize(f);
    std::vector<uint8_t> bytes;
    // The size is compared before the buffer is allocated, so a large file of another kind costs
    // no memory.
    bool read = size == static_cast<long long>(sizeof(CampaignImage));
    if (read) {
        bytes.resize(sizeof(CampaignImage));
        read = ReadGameFile(f, bytes.data(), bytes.size());
    }
    CloseGameFile(f);
    auto staged = std::make_unique<CampaignImage>();
    ByteReader in(bytes);
    if (!read || !in.record(*staged) || !in.atEnd())
        return uint8_t(
            LoadFail("compiled campaign: %s is %lld bytes, not a compiled campaign (%zu)", path,
                     size, sizeof(CampaignImage)));
    if (!CheckCampaignImage(*staged)) {
        char why[sizeof gLastLoadError];
        std::snprintf(why, sizeof why, "%s", gLastLoadError);
        return uint8_t(LoadFail("%s: %s", path, why));
    }
    out = *staged;
    return 1;
}

uint8_t LoadCampaignFile(const char* path)
{
    if (!ReadCampaignImage(path, gCampaign)) return 0;
    // A message left from an earlier failure is removed, so that it cannot be taken for the result
    // of this load.
    ClearLoadError();
    return 1;
}

// Writes gCampaign as it lies in memory, so the layout of CampaignImage is the file format. A
// change to the struct makes existing files unreadable: another size is refused on loading, but a
// reordering of equal size would not be caught by the size test.
uint8_t WriteCompiledCampaign(const char* path)
{
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE)
        return uint8_t(LoadFail("compiled campaign: unable to create %s", path ? path : "(none)"));
    if (!WriteGameFile(f, &gCampaign, sizeof gCampaign)) {
        AbandonGameFile(f);
        return uint8_t(LoadFail("compiled campaign: %s could not be written", path));
    }
    // The file counts as written only once the close succeeds, so its result must be tested as
    // well.
    if (!CloseGameFile(f))
        return uint8_t(LoadFail("compiled campaign: %s could not be written", path));
    return 1;
}
