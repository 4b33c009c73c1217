// The archive packer: lays named members out as the archive reader expects them.
#include "data/ArchiveWriter.h"

#include <algorithm>
#include <cstring>

#include "data/ByteIO.h"
#include "data/Files.h"

namespace {

// Sorts after every name the writer accepts, all of whose bytes lie below '~', so the
// whole directory, end entry included, stays in order.
constexpr const char* END_ENTRY_NAME = "~";

// The reason is stored only when the caller passed a string. The constant false lets every check
// refuse in a single return statement.
bool Refuse(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > MEMBER_NAME_CHARS) return false;
    for (char c : name) {
        auto b = (unsigned char)c;
        if (b < '!' || b > '}' || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

} // namespace

bool BuildArchiveImage(const std::map<std::string, std::vector<uint8_t>>& members,
                       std::vector<uint8_t>& image, std::string* error)
{
    // The map orders names by their raw bytes, so "B" comes before "a", but the reader's binary
    // search follows CompareMemberNames. Pointers to the pairs are therefore sorted again, which
    // leaves the member data uncopied.
    std::vector<const std::pair<const std::string, std::vector<uint8_t>>*> order;
    for (const auto& m : members) {
        if (!ValidName(m.first)) return Refuse(error, "bad member name \"" + m.first + "\"");
        order.push_back(&m);
    }
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return CompareMemberNames(a->first.c_str(), b->first.c_str()) < 0;
    });
    // After the sort, names that differ only in case stand side by side, so comparing neighbours
    // finds every clash.
    for (size_t i = 1; i < order.size(); ++i) {
        if (CompareMemberNames(order[i - 1]->first.c_str(), order[i]->first.c_str()) == 0)
            return Refuse(error, "members \"" + order[i - 1]->first + "\" and \"" +
                                     order[i]->first + "\" differ only in case");
    }

    uint64_t entries = order.size() + 1;
    // Two members of 10 and 20 bytes need 3 entries of 17 bytes: data starts at 4 + 51 = 55, the
    // offsets are 55 and 65, and the end entry holds 85.
    uint64_t offset = 4 + entries * sizeof(FastFileEntry);
    uint64_t total = offset;
    for (const auto* m : order)
        total += m->second.size();
    // Directory offsets are 32 bits wide; the sum is kept in 64 bits so that it cannot wrap before
    // this test.
    if (total > 0xFFFFFFFFull) return Refuse(error, "the archive would pass 4 GB");

    ByteWriter out;
    out.data().reserve(size_t(total));
    out.u32(uint32_t(entries));
    for (const auto* m : order) {
        const FastFileEntry e = MakeFastFileEntry(uint32_t(offset), m->first.c_str());
        out.bytes(&e, sizeof e);
        offset += m->second.size();
    }
    // The offset has now reached the total. The reader takes a member's size from the next entry's
    // offset, so the last member needs this entry.
    const FastFileEntry end = MakeFastFileEntry(uint32_t(offset), END_ENTRY_NAME);
    out.bytes(&end, sizeof end);
    for (const auto* m : order)
        out.bytes(m->second.data(), m->second.size());
    // The caller's image is replaced only here, so a refusal leaves it as it was.
    image = std::move(out.data());
    return true;
}

bool WriteArchiveFile(const char* path, const std::map<std::string, std::vector<uint8_t>>& members,
                      std::string* error)
{
    std::vector<uint8_t> image;
    if (!BuildArchiveImage(members, image, error)) return false;
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE) return Refuse(error, std::string("cannot create ") + path);
    if (!WriteGameFile(f, image.data(), image.size())) {
        AbandonGameFile(f);
        return Refuse(error, std::string("cannot write ") + path);
    }
    // Closing is what commits the file and can itself fail, whereas a failed write abandons it.
    if (!CloseGameFile(f)) return Refuse(error, std::string("cannot commit ") + path);
    return true;
}
