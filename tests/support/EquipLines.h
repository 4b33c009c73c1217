// Lines of the equipment text import: one catalogue entry's fields, changed as a test
// needs them.
#pragma once
#include <map>
#include <string>
#include <vector>

// The 44 fields of one well-formed line for record 12. Numbers differ from field to
// field where they can, so a field read into the wrong place shows.
inline const std::vector<std::string> kBaseFields = {
    "12", "us", "m1a2us", "M1A2 Abrams", "tk", "3/1", "46",   "6",    "2",    "7",  "5",
    "0",  "3",  "9",      "17",          "11", "24",  "4",    "16",   "12",   "14", "1",
    "8",  "10", "22",     "23",          "0",  "0",   "0",    "0",    "0",    "0",  "0",
    "0",  "0",  "0",      "0",           "0",  "0",   "2003", "1002", "3002", "21", "m1a2mv"};

// A line from the base fields, with fields (numbered from 1) replaced, cut after
// `fields` fields, ended by `end`.
inline std::string Line(const std::map<int, std::string>& changes = {}, size_t fields = 44,
                        const char* end = "\r\n")
{
    std::string line;
    for (size_t i = 0; i < fields; ++i) {
        auto it = changes.find(int(i + 1));
        if (i) line += '\t';
        line += it != changes.end() ? it->second : kBaseFields[i];
    }
    return line + end;
}
