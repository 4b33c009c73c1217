// Counting allocation wrappers: every buffer whose size is known only at run time
// (whole files, text-table strings, file lists) is taken through these.
#pragma once
#include <cstdint>

// Running total of every byte handed out. It only grows and nothing reads it; it is
// 64 bits wide so that a long run cannot overflow it.
extern uint64_t gAllocatedBytes;

// size uninitialised bytes, or null (also for size 0). Release with free().
void* GameMalloc(uint32_t size, int line, const char* file);
// count x size zeroed bytes, or null (also when either is 0). Release with free().
void* GameCalloc(uint32_t count, uint32_t size, int line, const char* file);

#define GAME_MALLOC(size) GameMalloc((size), __LINE__, __FILE__)
#define GAME_CALLOC(count, size) GameCalloc((count), (size), __LINE__, __FILE__)
