// Why the last load or import was refused: a clear message for the player and the
// tests. Loaders set it through LoadFail and return their failure value.
#pragma once
#include <cstddef>

#include "ground/Debug.h"

extern char gLastLoadError[512];

// Formats the reason into gLastLoadError, passes it to the debug sink and returns 0,
// so a loader can end with `return LoadFail("...", ...);`.
int LoadFail(const char* format, ...) VARNHOLT_PRINTF(1, 2);
void ClearLoadError();

// A refusal's text as a player reads it on screen, the one way every message names a
// refused file: the folders cut from every file name it quotes (the player knows his
// files by name), a folder it names (a word ending in a separator) kept whole, the
// subject `prefix` (such as "saved game: ") dropped from its start, and, when the
// message names the file itself, `named` (a path or a name) with its colon dropped from
// the start too, so the file is not named twice. out always ends terminated.
void TextForPlayer(const char* text, char* out, size_t size, const char* prefix = nullptr,
                   const char* named = nullptr);
// The same for the reason of the last refusal.
void LoadErrorForPlayer(char* out, size_t size, const char* prefix = nullptr,
                        const char* named = nullptr);

// Damage a load took in its stride (units left out of a scenario, a map picture that
// cannot be shown): the game plays on without what was lost, and the player is told
// once the load is over. The first note of a load is kept; a load clears it first.
void NoteLoadDamage(const char* format, ...) VARNHOLT_PRINTF(1, 2);
void ClearLoadDamage();
// The pending note into out (always terminated) and cleared; false when there is none.
bool TakeLoadDamage(char* out, size_t size);
