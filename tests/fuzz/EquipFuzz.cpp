// The catalogue loader over arbitrary bytes: a refused file leaves the catalogue as
// it was; an accepted one holds at most 1000 records, terminated stems, ranges of at
// least 1 (record 0 aside) and transports that name records of their class and country.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/Equip.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void CheckTransports(const int16_t* table, uint8_t equipClass)
{
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const int i = table[c];
        if (i == 0) continue;
        Check(i > 0 && i < gEquipmentCount);
        Check(gEquipment[i].equipClass == equipClass && gEquipment[i].country == c);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory-backed scratch, since every input is written as a file first.
    static const FuzzScratchDir dir;
    static const bool folders = (KernelSetFolders(dir.path(), dir.path()), true);
    (void)folders;
    static const std::string path = dir.file("fuzz.eqp");
    static const std::string gamePath = GamePath(path);
    if (!KernelWriteHostFile(path, data, size)) return 0;

    static EquipRecord before[MAX_EQUIPMENT];
    std::memcpy(before, gEquipment, sizeof before);
    const int16_t countBefore = gEquipmentCount;

    if (!LoadEquipmentFile(gamePath.c_str())) {
        Check(gEquipmentCount == countBefore);
        Check(std::memcmp(before, gEquipment, sizeof before) == 0);
        return 0;
    }
    Check(gEquipmentCount >= 0 && gEquipmentCount <= MAX_EQUIPMENT);
    Check(size >= 2 + size_t(gEquipmentCount) * sizeof(EquipRecord));
    for (int i = 0; i < gEquipmentCount; ++i) {
        Check(gEquipment[i].iconName[10] == 0 && gEquipment[i].moveIconName[10] == 0);
        // Record 0 is no equipment and keeps what the file held.
        Check(i == 0 || gEquipment[i].range >= 1);
    }
    CheckTransports(gAirTransportByCountry, CLASS_AIR_TRANSPORT);
    CheckTransports(gSeaTransportByCountry, CLASS_SEA_TRANSPORT);
    return 0;
}
