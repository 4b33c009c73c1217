// The interface text files: each stem's fragments under content/text/<stem>/ are
// merged by line number into <stem>.txt, Windows-1252 with CR LF line ends.
//
// A fragment line is "N<TAB>text"; '#' at the start makes a comment line and blank
// lines are skipped. The game's reader drops empty lines, so every unused number below
// the highest one gets a filler line and each text keeps its number.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Mkdata.h"
#include "data/Text.h"
#include "platform/Kernel.h"

namespace {

constexpr const char* kStems[] = {"gui026", "misc026", "names", "tips97"};
constexpr char kFiller[] = "-";

struct SourceLine {
    std::string text;
    std::string where; // fragment and line, for the duplicate message
};

bool IsBlank(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Reads one fragment into lines; false (after a message) on any fault in it.
bool ReadFragment(const std::filesystem::path& file, std::map<int, SourceLine>& lines)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(file.string(), bytes))
        return MkdataFail("cannot read %s", file.string().c_str());
    const std::string name =
        file.parent_path().filename().string() + "/" + file.filename().string();
    size_t pos = 0;
    int number = 0;
    while (pos < bytes.size()) {
        size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n')
            ++end;
        std::string line(bytes.begin() + long(pos), bytes.begin() + long(end));
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || IsBlank(line)) continue;

        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            return MkdataFail("%s:%d: expected a line number, a TAB and the text", name.c_str(),
                              number);
        const std::string digits = line.substr(0, tab);
        if (digits.size() > 3 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return MkdataFail("%s:%d: \"%s\" is not a line number 0..%d", name.c_str(), number,
                              digits.c_str(), TEXT_TABLE_LINES - 1);
        const int lineNumber = std::stoi(digits);
        const std::string text = line.substr(tab + 1);
        if (text.empty()) return MkdataFail("%s:%d: empty text", name.c_str(), number);
        if (text.size() > size_t(TEXT_MAX_LINE))
            return MkdataFail("%s:%d: text longer than %d characters", name.c_str(), number,
                              TEXT_MAX_LINE);
        for (char c : text) {
            if (c == '\t') return MkdataFail("%s:%d: TAB inside the text", name.c_str(), number);
            const auto b = uint8_t(c);
            if (b < 0x20 || b > 0x7E)
                return MkdataFail("%s:%d: byte 0x%02X is not printable ASCII", name.c_str(), number,
                                  b);
        }
        const std::string where = name + ":" + std::to_string(number);
        auto [it, inserted] = lines.emplace(lineNumber, SourceLine{text, where});
        if (!inserted)
            return MkdataFail("%s: line %d is already given at %s", where.c_str(), lineNumber,
                              it->second.where.c_str());
    }
    return true;
}

bool BuildStem(MkdataContext& ctx, const char* stem)
{
    const std::filesystem::path folder = ctx.contentDir + "text/" + stem;
    std::error_code ec;
    std::vector<std::filesystem::path> fragments;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            fragments.push_back(entry.path());
    if (ec) return MkdataFail("cannot list %s", folder.string().c_str());
    std::sort(fragments.begin(), fragments.end());

    std::map<int, SourceLine> lines;
    for (const auto& file : fragments)
        if (!ReadFragment(file, lines)) return false;
    if (lines.empty()) return MkdataFail("no lines for %s", stem);

    std::string out;
    const int highest = lines.rbegin()->first;
    for (int n = 0; n <= highest; ++n) {
        auto it = lines.find(n);
        out += it == lines.end() ? kFiller : it->second.text;
        out += "\r\n";
    }
    const std::string path = ctx.outDir + stem + ".txt";
    if (!KernelWriteHostFile(path, out.data(), out.size()))
        return MkdataFail("cannot write %s", path.c_str());
    return true;
}

bool MakeTexts(MkdataContext& ctx)
{
    for (const char* stem : kStems)
        if (!BuildStem(ctx, stem)) return false;
    return true;
}

MkdataStep s("texts", 10, MakeTexts);

} // namespace
