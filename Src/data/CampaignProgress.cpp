// The campaign state that campaign saves carry, and what the rules keep in it.
#include "data/CampaignProgress.h"

#include <cstring>

#include "data/Files.h"

// Keeps the campaign's state and the rules that guard it. During play the last result and the two
// dates live in globals; StoreCampaignRunState packs them into the copy being saved, and
// RestoreCampaignRunState unpacks them from gCampaignState, so it has to run after a load has
// filled that state. The other functions check or limit what goes into the file name and the
// trigger prestige, or pass the bonus chance through.
CampaignState gCampaignState{};
int16_t gLastCampaignResult = -1;
int16_t gCampaignFromYear = 0;
int16_t gCampaignFromMonth = 0;
int16_t gCampaignToYear = 0;
int16_t gCampaignToMonth = 0;

namespace {

// Where the run-time values sit in the state's reserved bytes: a mark, then the result
// and the four date fields.
#pragma pack(push, 1)
struct CampaignRunRecord {
    uint8_t kept; // 1 when the fields hold values
    int16_t lastResult;
    int16_t fromYear, fromMonth, toYear, toMonth;
};
#pragma pack(pop)
// Packed, the record takes 11 bytes: one for the mark and ten for five 16-bit fields.
static_assert(sizeof(CampaignRunRecord) <= sizeof gCampaignState.reserved);

} // namespace

uint8_t SetCampaignFileName(const char* name)
{
    // The bounded length test comes before IsBareFileName, which scans for a terminator.
    if (!name ||
        strnlen(name, sizeof gCampaignState.campaignFile) >= sizeof gCampaignState.campaignFile ||
        !IsBareFileName(name))
        return 0;
    std::memset(gCampaignState.campaignFile, 0, sizeof gCampaignState.campaignFile);
    std::memcpy(gCampaignState.campaignFile, name, std::strlen(name));
    return 1;
}

void StoreCampaignRunState(CampaignState& saved)
{
    const CampaignRunRecord r{1,
                              gLastCampaignResult,
                              gCampaignFromYear,
                              gCampaignFromMonth,
                              gCampaignToYear,
                              gCampaignToMonth};
    std::memcpy(saved.reserved, &r, sizeof r);
}

void RestoreCampaignRunState()
{
    CampaignRunRecord r{};
    std::memcpy(&r, gCampaignState.reserved, sizeof r);
    // Cleared only after the copy into r, which is all that still holds the values.
    std::memset(gCampaignState.reserved, 0, sizeof r);
    if (r.kept != 1) {
        gLastCampaignResult = NEW_CAMPAIGN;
        gCampaignFromYear = NO_PREVIOUS_YEAR;
        gCampaignFromMonth = gCampaignToYear = gCampaignToMonth = 0;
        return;
    }
    // A result outside -1..3, say 7, becomes NEW_CAMPAIGN; the dates are taken unchecked.
    gLastCampaignResult =
        r.lastResult < NEW_CAMPAIGN || r.lastResult > RESULT_LOST ? NEW_CAMPAIGN : r.lastResult;
    gCampaignFromYear = r.fromYear;
    gCampaignFromMonth = r.fromMonth;
    gCampaignToYear = r.toYear;
    gCampaignToMonth = r.toMonth;
}

int16_t GetCampaignBonusChance()
{
    return gCampaignState.bonusChance;
}

void SetCampaignBonusChance(int16_t chance)
{
    gCampaignState.bonusChance = chance;
}

void AddCampaignTriggerPrestige(int amount)
{
    // Summed as int so it cannot wrap at 16 bits: 65000 + 1000 stops at 65535, 100 - 300 at 0.
    const int total = int(gCampaignState.triggerPrestige) + amount;
    gCampaignState.triggerPrestige = uint16_t(total < 0 ? 0 : total > 65535 ? 65535 : total);
}

uint16_t GetCampaignTriggerPrestige()
{
    return gCampaignState.triggerPrestige;
}
