// The high-score table: the five best won campaigns, each with a copy of player 0's
// dossier and a score 0..300, kept in "high.scr" in the program folder, and the
// high-score screen (MODE_HIGH_SCORES) that lists them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "rules/Dossier.h"

constexpr int HIGH_SCORE_COUNT = 5;
constexpr int16_t HIGH_SCORE_MAX = 300;

// A dossier as stored byte for byte (the dossier module's record), and the places in
// it that the table reads.
constexpr size_t DOSSIER_RECORD_BYTES = sizeof(DossierRecord);
constexpr size_t DOSSIER_LEADER_NAME = offsetof(DossierRecord, leaderName);
// The third reserved byte: the nation of scenario player 0 when the entry was made.
constexpr size_t DOSSIER_NATION = offsetof(DossierRecord, reserved) + 2;
constexpr size_t DOSSIER_RESULT_COUNTS = offsetof(DossierRecord, resultCounts);
constexpr size_t DOSSIER_MEDAL_NAMES = offsetof(DossierRecord, medalNames);
static_assert(DOSSIER_RECORD_BYTES == 1184 && DOSSIER_NATION == 52 &&
              DOSSIER_RESULT_COUNTS == 156 && DOSSIER_MEDAL_NAMES == 184);

#pragma pack(push, 1)
struct HighScoreEntry {
    uint8_t used;                          // 0    1 holds a score, 0 empty
    uint8_t dossier[DOSSIER_RECORD_BYTES]; // 1    player 0's dossier when it was made
    int16_t score;                         // 1185 0..300
};
#pragma pack(pop)
static_assert(sizeof(HighScoreEntry) == 1187);
static_assert(offsetof(HighScoreEntry, dossier) == 1);
static_assert(offsetof(HighScoreEntry, score) == 1185);

constexpr const char* HIGH_SCORE_FILE_NAME = "high.scr";
constexpr size_t HIGH_SCORE_FILE_BYTES = sizeof(HighScoreEntry) * HIGH_SCORE_COUNT;
static_assert(HIGH_SCORE_FILE_BYTES == 5935);

// Entry 0 is the best.
extern HighScoreEntry gHighScores[HIGH_SCORE_COUNT];
// The dossier kept in a used entry 0..4, or null.
DossierRecord* HighScoreDossier(int entry);

enum HighScoreButton : int16_t {
    HS_DOSSIER_0 = 0, // 0..4 open an entry's dossier
    HS_ROW_0 = 5,     // 5..9 the rows
    HS_DONE = 10,
    HS_SCREEN = 11,
    HIGH_SCORE_ENTRIES = 12,
};
extern HotspotRecord gHighScoreButtons[HIGH_SCORE_ENTRIES + 1];

int HighScoreTitleText(int score);

// The table from "high.scr": 1 when a file was read and taken. A missing file leaves
// the table empty; a file that fails the checks is refused (gLastLoadError says why)
// and the table stays as it was.
uint8_t LoadHighScores();
// Why "high.scr" was refused at start-up, or what a damaged one lost, as the table tells
// the player; empty when it was read whole or there was none. NoteHighScoreRefusal
// keeps gLastLoadError's reason; tableKept says the file was read with entries left out.
extern char gHighScoreRefusal[160];
void NoteHighScoreRefusal(bool tableKept);
// Writes the table through a temporary file; 1 when it reached "high.scr".
uint8_t SaveHighScores();
// Checks a file's bytes and puts the table they hold in out (nation repair done): a
// damaged entry is left out, named in the diagnostics and counted in gLastLoadError
// (the result stays 1), and the good ones close up in their order. 0 and out untouched
// only for a file longer than a table, with the reason in gLastLoadError.
uint8_t ReadHighScoreBytes(const uint8_t* data, size_t size, HighScoreEntry* out);

// The score of a dossier's scenario results: the mean of 300, 200, 100 and 0 over the
// brilliant victories, victories, minor victories and losses; 0 with none.
int16_t DossierScore(const uint8_t* dossier);
// The score of the campaign just finished, from player 0's dossier.
int16_t ComputeCampaignScore();
// Enters a dossier with its score where it ranks and saves the table; the place it
// took, -1 (nothing changed, nothing written) when it ranks below all five.
int AddHighScoreEntry(const uint8_t* dossier, uint8_t nation);

void InitHighScoreScreen();
void DrawHighScoreScreen();
void DrawHighScoreRefusal();
void DrawHighScoreBackdrop();
void DrawHighScoreEntry(int16_t index);
void ShowHighScoreDossier();
void HighScoreHover();
void LeaveHighScoreScreen();

// --- What a won campaign adds.
// A won campaign: player 0's dossier and nation go in when they rank.
void AddHighScore();
