// Tables kept by message type (the sizes and validators here, the handlers above): every
// row names its type, and the table a program looks up is built from the rows by those
// names, so that no row's place in its list decides which type it serves. The build of
// a table that leaves a type out, names one twice, names none or holds an empty row
// does not compile.
#pragma once
#include <array>
#include <cstddef>

#include "protocol/comm.h"

// What is wrong with a list of rows, the first fault found; TABLE_SOUND for none.
enum class MessageTableFault {
    TABLE_SOUND = 0,
    ROW_TYPE_UNKNOWN, // a row names no type of the protocol
    TYPE_TWICE,       // two rows name the same type
    TYPE_MISSING,     // a type has no row
    ROW_EMPTY,        // a row has nothing to run (Row::Filled() is false)
};

// The first fault of a list of n rows; each Row has a `type` and a `Filled()`.
template <typename Row> constexpr MessageTableFault FindMessageTableFault(const Row* rows, size_t n)
{
    std::array<int, GAME_MESSAGE_TYPES> seen{};
    for (size_t i = 0; i < n; ++i) {
        const int type = int(rows[i].type);
        if (type < 0 || type >= GAME_MESSAGE_TYPES) return MessageTableFault::ROW_TYPE_UNKNOWN;
        if (++seen[size_t(type)] > 1) return MessageTableFault::TYPE_TWICE;
    }
    for (int count : seen)
        if (count == 0) return MessageTableFault::TYPE_MISSING;
    for (size_t i = 0; i < n; ++i)
        if (!rows[i].Filled()) return MessageTableFault::ROW_EMPTY;
    return MessageTableFault::TABLE_SOUND;
}

template <typename Row, size_t N>
constexpr MessageTableFault FindMessageTableFault(const Row (&rows)[N])
{
    return FindMessageTableFault(rows, N);
}

// The rows indexed by their types. Evaluated at compile time (a constexpr table), a
// list with a fault stops the build here.
template <typename Row, size_t N>
constexpr std::array<Row, GAME_MESSAGE_TYPES> IndexByMessageType(const Row (&rows)[N])
{
    if (FindMessageTableFault(rows) != MessageTableFault::TABLE_SOUND)
        throw "a message table needs exactly one filled row for each message type";
    std::array<Row, GAME_MESSAGE_TYPES> table{};
    for (const Row& row : rows)
        table[size_t(row.type)] = row;
    return table;
}
