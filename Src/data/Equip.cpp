// The equipment catalogue file: loading and saving ".eqp" catalogues.
#include "data/Equip.h"

#include <cstring>
#include <memory>
#include <vector>

#include "data/ByteIO.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"

EquipRecord gEquipment[MAX_EQUIPMENT];
int16_t gEquipmentCount = 0;
int16_t gAirTransportByCountry[COUNTRY_COUNT];
int16_t gSeaTransportByCountry[COUNTRY_COUNT];

namespace {

constexpr size_t COUNT_BYTES = 2;

// Room for a full path and the four characters a names-file extension may add.
constexpr size_t PATH_ROOM = MAX_PATH_CHARS + 8;

bool CopyPath(const char* path, char (&out)[PATH_ROOM])
{
    if (!path) return false;
    size_t n = strnlen(path, MAX_PATH_CHARS + 1);
    if (n == 0 || n > MAX_PATH_CHARS) return false;
    std::memcpy(out, path, n);
    out[n] = 0;
    return true;
}

} // namespace

void FinishEquipmentTable()
{
    // A previous catalogue's transports must not survive into this one: a country
    // without a transport here has none.
    std::memset(gAirTransportByCountry, 0, sizeof gAirTransportByCountry);
    std::memset(gSeaTransportByCountry, 0, sizeof gSeaTransportByCountry);
    for (int i = 0; i < gEquipmentCount && i < MAX_EQUIPMENT; ++i) {
        EquipRecord& e = gEquipment[i];
        // Both stems are copied into 11-byte registry slots as strings.
        e.iconName[sizeof e.iconName - 1] = 0;
        e.moveIconName[sizeof e.moveIconName - 1] = 0;
        // Record 0 is no equipment: it stays empty, so it is written back as read.
        if (e.range == 0 && i > 0) e.range = 1;
        if (e.country < COUNTRY_COUNT) {
            if (e.equipClass == CLASS_SEA_TRANSPORT) gSeaTransportByCountry[e.country] = int16_t(i);
            if (e.equipClass == CLASS_AIR_TRANSPORT) gAirTransportByCountry[e.country] = int16_t(i);
        }
    }
}

uint8_t LoadEquipmentFile(const char* path)
{
    char names[PATH_ROOM];
    if (!CopyPath(path, names)) return uint8_t(LoadFail("equipment file: no usable path"));

    // The messages name the file as it lies on this machine.
    const std::string shown = ShownPath(path);
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE)
        return uint8_t(
            LoadFail("%s: cannot open the equipment file (%s)", shown.c_str(), GameFileRefusal()));
    long long size = GameFileSize(f);
    uint8_t countBytes[COUNT_BYTES];
    if (size < static_cast<long long>(COUNT_BYTES) || !ReadGameFile(f, countBytes, COUNT_BYTES)) {
        CloseGameFile(f);
        return uint8_t(
            LoadFail("%s: the equipment file is cut short before its count", shown.c_str()));
    }
    ByteReader countReader(countBytes, COUNT_BYTES);
    const uint16_t count = countReader.u16();
    if (count > MAX_EQUIPMENT) {
        CloseGameFile(f);
        return uint8_t(LoadFail("%s: %u equipment records, at most %d", shown.c_str(),
                                unsigned(count), MAX_EQUIPMENT));
    }
    // Record 0 is no equipment: a catalogue needs it and at least one record beyond.
    if (count < 2) {
        CloseGameFile(f);
        return uint8_t(LoadFail("%s: the equipment file holds no equipment (its count is %u)",
                                shown.c_str(), unsigned(count)));
    }
    // The file is the count and its records, nothing more: a size that disagrees is a
    // damaged file, told before any of it is read.
    const size_t recordBytes = size_t(count) * sizeof(EquipRecord);
    if (size != static_cast<long long>(COUNT_BYTES + recordBytes)) {
        CloseGameFile(f);
        return uint8_t(LoadFail("%s: the equipment file is %lld bytes, but %u records take %zu",
                                shown.c_str(), size, unsigned(count), COUNT_BYTES + recordBytes));
    }
    std::vector<uint8_t> bytes(recordBytes);
    const bool read = ReadGameFile(f, bytes.data(), recordBytes);
    CloseGameFile(f);
    if (!read) return uint8_t(LoadFail("%s: the equipment records cannot be read", shown.c_str()));

    // Only a file that passed replaces the catalogue in use.
    std::memset(gEquipment, 0, sizeof gEquipment);
    ByteReader in(bytes);
    for (int i = 0; i < count; ++i)
        in.record(gEquipment[i]);
    gEquipmentCount = int16_t(count);
    FinishEquipmentTable();

    SetTxtExtension(names, ".txt", int(sizeof names));
    LoadEquipText(names);
    return 1;
}

uint8_t SaveEquipmentFile(int count, const char* path)
{
    char names[PATH_ROOM];
    if (count < 0 || count > MAX_EQUIPMENT || !CopyPath(path, names)) return 0;

    ByteWriter out;
    out.u16(uint16_t(count));
    for (int i = 0; i < count; ++i)
        out.record(gEquipment[i]);

    // The names file holds one line per equipment number: the catalogue and its names
    // replace the old pair together or not at all.
    GameFileSet files;
    WriteSetFile(files, path, out.data().data(), out.size());
    SetTxtExtension(names, ".txt", int(sizeof names));
    WriteEquipNames(names, &files);
    return CommitFileSet(files) ? 1 : 0;
}
