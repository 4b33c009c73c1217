// The dossiers: one record per player slot of what its commander did in a game or a
// campaign (name, kills and losses by unit category, hexes captured, results, medals).
// The rules book kills, losses and captures here; saved games and the high-score file
// carry the records byte for byte, and the dossier screen (shell/Dossier.h) shows them.
#pragma once
#include <cstddef>
#include <cstdint>

struct UnitRecord;

constexpr int DOSSIER_COUNT = 4;
constexpr int DOSSIER_CATEGORIES = 8;
constexpr int DOSSIER_RESULTS = 4;
constexpr int DOSSIER_MEDALS = 20;
constexpr int DOSSIER_NAME_BYTES = 50;
// A medal slot's state: 0..2 a medal of that kind, 3 an empty slot.
constexpr uint8_t MEDAL_EMPTY = 3;

#pragma pack(push, 1)
struct DossierRecord {
    char leaderName[DOSSIER_NAME_BYTES];   // 0 zero-terminated
    uint8_t reserved[34];                  // 50 a high-score copy keeps its nation in [2]
    int32_t campaignCaptures;              // 84 captures of the earlier campaign scenarios
    int32_t captures;                      // 88 hexes captured in this scenario
    int32_t losses[DOSSIER_CATEGORIES];    // 92 own units lost
    int32_t kills[DOSSIER_CATEGORIES];     // 124 enemy units destroyed
    int16_t resultCounts[DOSSIER_RESULTS]; // 156 brilliant, victory, minor, loss
    uint8_t medalStates[DOSSIER_MEDALS];   // 164
    char medalNames[DOSSIER_MEDALS][DOSSIER_NAME_BYTES]; // 184 zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(DossierRecord) == 1184);
static_assert(offsetof(DossierRecord, reserved) == 50);
static_assert(offsetof(DossierRecord, campaignCaptures) == 84);
static_assert(offsetof(DossierRecord, captures) == 88);
static_assert(offsetof(DossierRecord, losses) == 92);
static_assert(offsetof(DossierRecord, kills) == 124);
static_assert(offsetof(DossierRecord, resultCounts) == 156);
static_assert(offsetof(DossierRecord, medalStates) == 164);
static_assert(offsetof(DossierRecord, medalNames) == 184);

extern DossierRecord gDossiers[DOSSIER_COUNT];
// A player slot's dossier as its stored bytes (an empty one for a slot outside 0..3),
// as the high-score table keeps it.
void CopyPlayerDossier(int player, uint8_t* out);

// The dossier category (0..7) of an equipment class, or -1 for a class that is not
// counted (flak, fort, truck, air transport, ships).
int DossierCategory(int equipClass);

// Books the victim's destruction by the killer in both players' dossiers and in the
// killer's own kill counters. An air transport shot down with a unit aboard books both.
void UpdateDossier(const UnitRecord* killer, const UnitRecord* victim);
// how 0: the player captured a hex; how 1: the player lost one it had captured.
void CountDossierCapture(int how, int player);
// Clears the four dossiers for a new game.
void ClearDossiers();
// The commander's name in the slot's dossier (at most 49 characters are kept).
void SetDossierLeaderName(int slot, const char* name);
// The hexes the player captured in the current scenario; 0 for no player slot.
int32_t GetDossierCaptures(int player);

// The most a dossier's kill, loss or capture count holds: far more than a campaign of
// this game books, and small enough that the sums the score screen makes of four
// dossiers stay whole. A larger count is a damaged file.
constexpr int32_t MAX_DOSSIER_COUNT = 65535;

// Checks a dossier read from a file: null when it can be used, else why not. Names must
// be terminated and hold no control character; counts run 0..MAX_DOSSIER_COUNT (results
// not below 0) and medal states 0..3.
const char* CheckDossierRecord(const DossierRecord& d);
