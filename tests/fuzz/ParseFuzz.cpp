// The equipment text import and the tokenizer over arbitrary text: every read stays
// inside the text, every line ends the tokenizer further on, and what the import
// fills holds numbers 1..999, terminated stems and names that fit a names-file line.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/Equip.h"
#include "data/Parse.h"
#include "data/Text.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The tokenizer alone, with the date separator.
    SetParseText(data, uint32_t(size));
    while (gParsePos < gParseEnd) {
        const uint32_t at = gParsePos;
        const char* token = ReadToken((at & 1) != 0, '/');
        Check(!token || std::strlen(token) < size_t(PARSE_TOKEN_SIZE));
        Check(gParsePos <= gParseEnd);
        if (gParsePos == at) SkipLine();
        Check(gParsePos > at || gParsePos == gParseEnd);
    }

    // The import, as ReadParseFile leaves it once the text is read.
    std::memset(gEquipment, 0, sizeof gEquipment);
    gEquipmentCount = 0;
    gImportHighestEquipIx = 0;
    SetParseText(data, uint32_t(size));
    ParseAllEquipLines();
    Check(gParsePos == gParseEnd);
    Check(gImportHighestEquipIx >= 0 && gImportHighestEquipIx < MAX_EQUIPMENT);
    Check((gEquipment[0].flags & EQUIP_DEFINED) == 0);
    for (int i = 0; i < MAX_EQUIPMENT; ++i) {
        Check(gEquipment[i].iconName[10] == 0 && gEquipment[i].moveIconName[10] == 0);
        if (gEquipment[i].flags & EQUIP_DEFINED) Check(i >= 1 && i <= gImportHighestEquipIx);
        const char* name = gTextTables[TEXT_EQUIP][i];
        if (name) Check(std::strlen(name) >= 1 && std::strlen(name) <= size_t(TEXT_MAX_LINE));
    }
    SetParseText(nullptr, 0);
    return 0;
}
