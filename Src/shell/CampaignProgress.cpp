// Campaign progression: the step between two campaign scenarios (book the result, show
// the result text, refit the army, follow the branch table, load the next scenario
// with its briefing, reward and new-equipment step, or end the campaign).
#include "shell/CampaignProgress.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "gamefile/Scenario.h"
#include "engine/Cursor.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/Scrollbar.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Platform.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "shell/Highscore.h"
#include "shell/Mainmenu.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"

namespace {

constexpr int16_t RESULT_BRILLIANT = 0;
constexpr int16_t FULL_BONUS_CHANCE = 100;
constexpr int BATTLE_TITLE_CHARS = 49;
constexpr int TITLE_BYTES = sizeof gCampaignState.scenarioTitles[0];

// The result and briefing boxes: 400 wide from x 190, centred on y 300.
constexpr int TEXT_BOX_LEFT = 190;
constexpr int TEXT_BOX_RIGHT = 590;
constexpr int TEXT_BOX_MIDDLE = 300;
constexpr int TEXT_BOX_WIDTH = 400;
constexpr int TEXT_BOX_HEIGHT = 280;
constexpr int RESULT_LINE_HEIGHT = 15;
constexpr int BRIEFING_LINE_HEIGHT = 17;

void BriefingClick()
{
    ContinueFromCampaignBriefing();
}

// The briefing takes the whole screen: any click goes on to the scenario.
HotspotRecord gCampaignBriefingButtons[2] = {
    {HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, nullptr, nullptr, BriefingClick, BriefingClick,
     nullptr},
    HOTSPOT_TABLE_END,
};

bool IsBlock(int index)
{
    return index >= 0 && index < CAMPAIGN_MAX_SCENARIOS && index < int(gCampaign.scenarioCount);
}

// The block of the current scenario and one of its outcomes; null for an index that
// names no block (a won or lost campaign, or a damaged image).
const CampaignScenario* Block(int index)
{
    return IsBlock(index) ? &gCampaign.scenarios[index] : nullptr;
}
const CampaignOutcome* Outcome(int index, int result)
{
    const CampaignScenario* b = Block(index);
    if (!b || result < 0 || result >= CAMPAIGN_OUTCOMES) return nullptr;
    return &b->outcomes[result];
}

// A file name field of the image: usable only when it ends inside its field and names
// a file of the scenario folder itself.
bool UsableName(const char* field)
{
    return field[0] && std::memchr(field, 0, CAMPAIGN_NAME_BYTES) && IsBareFileName(field);
}

void PlayNamedMovie(const char* field)
{
    if (UsableName(field)) PlayMovie(field);
}

// The text file of the scenario folder in the language's form, read into
// gLocalizedText; null when there is none.
const char* LoadCampaignTextFile(const char* field)
{
    if (!UsableName(field)) return nullptr;
    // Where the compiler looks for it before it saves the campaign.
    char path[MAX_PATH_CHARS];
    if (!MakeCampaignTextPath(field, path)[0] || !LoadLocalizedTextFile(path)) return nullptr;
    return gLocalizedText;
}

void FreeCampaignTextFile()
{
    std::free(gLocalizedText);
    gLocalizedText = nullptr;
}

// The result and briefing texts open over the map where player 0's first unit stands.
void ScrollToArmy()
{
    const UnitRecord& first = gUnits[0][0];
    if (first.status != UNIT_STATUS_FREE && first.mapObject >= 0) {
        ScrollToObject(first.mapObject, true);
    } else {
        gScrollX = 0;
        gScrollY = 0;
    }
}

// Opens a campaign text in the message box, its height from its wrapped lines.
void OpenCampaignTextBox(const char* text, int lineHeight)
{
    SurfaceView measure{};
    SetBackSurfaceView(&measure, 0, 0, TEXT_BOX_WIDTH - 1, TEXT_BOX_HEIGHT - 1);
    const int lines = CountWrappedLines(text, &measure);
    SetGameMode(MODE_MAP_BACKDROP, 0);
    const int h = lineHeight * lines;
    OpenMessageBox(text, TEXT_BOX_LEFT, TEXT_BOX_MIDDLE - h / 2, TEXT_BOX_RIGHT,
                   TEXT_BOX_MIDDLE + h - h / 2);
    DrawMessageText();
}

// The candidate one branch gives: its target, or with a condition the target or the
// other block by whether the condition's block was played. A condition outside the
// blocks counts as not played.
int16_t BranchCandidate(const CampaignBranch& b)
{
    if (b.ifPlayed == 0) return b.target;
    const bool played = b.ifPlayed >= 1 && b.ifPlayed < CAMPAIGN_MAX_SCENARIOS &&
                        gCampaignState.played[b.ifPlayed] == 1;
    return played ? b.target : b.elseTarget;
}

bool IsNextScenario(int16_t candidate)
{
    return candidate == CAMPAIGN_WON || candidate == CAMPAIGN_LOST ||
           (candidate > 0 && IsBlock(candidate));
}

// The next scenario after result `result` of block `index`. The branches are walked in
// order up to the first empty one; a candidate that is neither the end of the campaign
// nor a block of this campaign is passed over. With several candidates the first is
// taken: staying on the index would only replay the scenario just finished.
void PickNextScenario(int index, int result)
{
    const CampaignScenario* block = Block(index);
    int16_t chosen = -1;
    if (block && result >= 0 && result < CAMPAIGN_OUTCOMES) {
        for (const CampaignBranch& b : block->branches[result]) {
            const int16_t candidate = BranchCandidate(b);
            if (candidate == 0) break;
            if (!IsNextScenario(candidate)) continue;
            if (chosen < 0) chosen = candidate;
        }
    }
    gCampaignScenarioIndex = chosen < 0 ? 0 : chosen;
}

// Between two battles the player's own army is repaired and refitted; units a scenario
// lent him stay as they are.
void RefitArmy()
{
    for (UnitRecord& u : gUnits[0]) {
        if (u.status == UNIT_STATUS_FREE || (u.flags & UNIT_FLAG_SCENARIO)) continue;
        uint8_t amount = 0;
        if (ComputeResupply(&u, 0, amount, true) && amount > 0) {
            const int ammo = u.ammo + 2 * amount;
            u.ammo = uint8_t(ammo > 255 ? 255 : ammo);
        }
        const int cap = GetMaxStrength(&u) + u.level;
        if (u.maxStrength > cap) u.maxStrength = uint8_t(cap);
        u.strength = u.maxStrength;
        u.replacements = 0;
        u.entrenchPoints = 0;
        u.entrenchLevel = 0;
    }
}

// The result goes into the player's dossier and into the first empty battle record of
// the twenty; a campaign of more battles books no more of them.
void BookResult(int index, int result)
{
    DossierRecord& d = gDossiers[0];
    if (result >= 0 && result < DOSSIER_RESULTS) ++d.resultCounts[result];
    d.campaignCaptures += d.captures;
    d.captures = 0;

    if (index >= 0 && index < CAMPAIGN_MAX_SCENARIOS) {
        gCampaignState.played[index] = 1;
        gCampaignState.result[index] = uint8_t(result);
    }
    for (int i = 0; i < DOSSIER_MEDALS; ++i) {
        if (d.medalStates[i] < MEDAL_EMPTY) continue;
        d.medalStates[i] = uint8_t(result);
        std::memset(d.medalNames[i], 0, sizeof d.medalNames[i]);
        if (index >= 0 && index < CAMPAIGN_MAX_SCENARIOS)
            std::snprintf(d.medalNames[i], sizeof d.medalNames[i], "%.*s", BATTLE_TITLE_CHARS,
                          gCampaignState.scenarioTitles[index]);
        break;
    }
}

void StartNewCampaignRecords()
{
    gCampaignScenarioIndex = 0;
    gCampaignFromYear = NO_PREVIOUS_YEAR;
    std::memset(gPrestige, 0, sizeof gPrestige);
    ClearDossiers();
    std::memset(gDossiers[0].medalStates, MEDAL_EMPTY, sizeof gDossiers[0].medalStates);
    gPrestige[0] = uint16_t(gCampaign.startPrestige < 0 ? 0 : gCampaign.startPrestige);
    gCampaignState.bonusChance = FULL_BONUS_CHANCE;
}

} // namespace

void StartCampaign()
{
    gMyPlayerSlot = 0;
    // Set while the first scenario is prepared, so that a scenario handed straight to
    // play (no briefing text) already plays as a campaign.
    gCampaignGame = 1;
    gCampaignGame = AdvanceCampaign(0, NEW_CAMPAIGN);
}

uint8_t AdvanceCampaign(int16_t scenarioIndex, int16_t result)
{
    SetGameMode(MODE_MAP_BACKDROP, 0);
    const int a = scenarioIndex;
    const bool newCampaign = result == NEW_CAMPAIGN;
    // A scenario that ended without an outcome for the player counts as lost.
    if (!newCampaign && (result < 0 || result > RESULT_LOST)) result = RESULT_LOST;
    gLastCampaignResult = result;

    if (newCampaign) {
        StartNewCampaignRecords();
    } else {
        gCampaignFromYear = gScenarioHeader.year;
        gCampaignFromMonth = gScenarioHeader.month;
        StartPlayerTurnUnits(0);
        RefitArmy();
        BookResult(a, result);

        PauseMusic();
        if (const CampaignOutcome* o = Outcome(a, result)) PlayNamedMovie(o->victoryCine);
        ShowCampaignResultText(result);
        if (result == RESULT_BRILLIANT) PlayBrilliantVictoryMovie(result);

        PickNextScenario(a, result);
        if (const CampaignOutcome* o = Outcome(a, result)) gPrestige[0] = o->reward;
    }

    if (gCampaignScenarioIndex == CAMPAIGN_WON || gCampaignScenarioIndex == CAMPAIGN_LOST) {
        PauseMusic();
        if (const CampaignOutcome* o = Outcome(a, result)) PlayNamedMovie(o->gameOverCine);
        if (gCampaignScenarioIndex == CAMPAIGN_WON) {
            AddHighScore();
            SetGameMode(MODE_HIGH_SCORES, 1);
        } else {
            SetGameMode(MODE_START_MENU, 1);
        }
        return 0;
    }

    const int next = gCampaignScenarioIndex;
    const CampaignScenario* block = Block(next);
    char path[MAX_PATH_CHARS] = {};
    if (block && UsableName(block->scenario)) MakeCampaignScenarioPath(block->scenario, path);
    if (!path[0] || !LoadScenarioFile(path, true, true)) {
        const char* name =
            block && std::memchr(block->scenario, 0, CAMPAIGN_NAME_BYTES) ? block->scenario : "";
        DebugOutput("failed to load campaign scenario %s\n", name);
        char text[PROMPT_TEXT_CHARS + 1];
        if (path[0]) {
            char why[PROMPT_TEXT_CHARS + 1];
            LoadErrorForPlayer(why, sizeof why);
            // The loader's reason names the file; the prompt holds no more than it needs.
            FormatTextLine(text, sizeof text, GuiText(TEXT_NEXT_SCENARIO_NOT_LOADED), "s",
                           "The campaign stops here, its next battle does not load: %s", why);
        } else {
            std::snprintf(text, sizeof text, "%s",
                          GuiText(TEXT_NO_NEXT_SCENARIO)[0]
                              ? GuiText(TEXT_NO_NEXT_SCENARIO)
                              : "The campaign stops here: it names no scenario for the next "
                                "battle");
        }
        SetCursorShape(0);
        // The map backdrop takes no clicks: left there the player could only quit. What
        // was booked stays; the start menu lets him load a save or begin again, and
        // tells him first why the campaign stopped.
        SetGameMode(MODE_START_MENU, 1);
        ShowRefusal(text);
        return 0;
    }

    if (gScenarioHeader.nameText >= 0) {
        if (const char* title = GetText(TEXT_SCENARIO, gScenarioHeader.nameText)) {
            // The record's field keeps its terminator, so a title of the full field
            // width loses its last character.
            std::memset(gCampaignState.scenarioTitles[next], 0, TITLE_BYTES);
            std::snprintf(gCampaignState.scenarioTitles[next], TITLE_BYTES, "%s", title);
        }
    }

    if (newCampaign) {
        SetDossierLeaderName(0, GetLeaderName(gScenarioPlayers[0].nations[0]));
    } else {
        gCampaignToYear = gScenarioHeader.year;
        gCampaignToMonth = gScenarioHeader.month;
    }

    SetCursorShape(0);
    PauseMusic();
    PlayNamedMovie(block->openCine);
    ShowCampaignIntroText();
    return 1;
}

void ShowCampaignResultText(int16_t result)
{
    ScrollToArmy();
    // The index still names the scenario just finished.
    const CampaignOutcome* o = Outcome(gCampaignScenarioIndex, result);
    const char* text = o ? LoadCampaignTextFile(o->victoryText) : nullptr;
    if (text) {
        PlayMusicFile(o->victoryVoice);
        OpenCampaignTextBox(text, RESULT_LINE_HEIGHT);
        // The box stays until the player clicks it away; without a window to read
        // clicks from there is nobody to wait for.
        while (gGameMode == MODE_MESSAGE_BOX && gPlatform.window) {
            if (PumpPendingMessages()) break;
        }
        if (gGameMode == MODE_MESSAGE_BOX) CloseMessageBox();
    }
    FreeCampaignTextFile();
    InvalidateScreen(1);
}

void ShowCampaignIntroText()
{
    ScrollToArmy();
    const CampaignScenario* block = Block(gCampaignScenarioIndex);
    const char* text = block ? LoadCampaignTextFile(block->openText) : nullptr;
    if (!text) {
        FadeInPalette();
        NormalPalette();
        ContinueFromCampaignBriefing();
        return;
    }
    // The box says under its text how it goes on: a click, or one of the keys.
    std::string shown = text;
    shown += "\n\n";
    shown += GuiText(TEXT_CONTINUE_HINT);
    OpenCampaignTextBox(shown.c_str(), BRIEFING_LINE_HEIGHT);
    FreeCampaignTextFile();
    SetHotspotList(gCampaignBriefingButtons);
    PlayMusicFile(block->openVoice);
}

bool CampaignBriefingShown()
{
    return gGameMode == MODE_MESSAGE_BOX && gHotspotTable == gCampaignBriefingButtons;
}

void ContinueFromCampaignBriefing()
{
    ShowCampaignRewards();
    PlayScenarioMusic();
}

void ShowCampaignRewards()
{
    const bool tryReward =
        gLastCampaignResult == RESULT_BRILLIANT ||
        (gCampaignState.bonusChance >= FULL_BONUS_CHANCE && gCampaignScenarioIndex != 0);
    if (tryReward) {
        const int16_t equipment = RandomUnitEvent();
        if (equipment > 0 && gCampaignScenarioIndex != 0) {
            UnitSpawnSpec spec{};
            spec.equipment = equipment;
            spec.player = 0;
            spec.scenario = 0;
            spec.grade = 0;
            spec.listRow = -1;
            const int16_t ix = CreateUnit(spec);
            if (UnitRecord* unit = ix >= 0 ? GetUnit(0, ix) : nullptr) {
                unit->country = gScenarioPlayers[0].nations[0];
                unit->flags |= UNIT_FLAG_REWARD;
                gRewardUnitShown = 1;
                OpenUnitScreen(unit);
                return;
            }
        }
    }
    ShowNewEquipment(gScenarioPlayers[0].nations[0], gCampaignFromYear, gCampaignFromMonth,
                     gCampaignToYear, gCampaignToMonth);
}

void PlayBrilliantVictoryMovie(int16_t result)
{
    if (result > 2) return;
    switch (GetNationSide(gScenarioPlayers[0].nations[0])) {
    case 0:
        PlayMovie("chinawin.mov");
        break;
    case 1:
        PlayMovie("uswin.mov");
        break;
    default:
        break;
    }
}
