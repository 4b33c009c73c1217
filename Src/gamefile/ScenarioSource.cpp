// The readable map and scenario sources of the data set, parsed into map and scenario records.
#include "gamefile/ScenarioSource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "data/Equip.h"
#include "data/Text.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Unit.h"

namespace {

// Maps one character of a terrain row to its Terrain value by an exact, case-sensitive search: 'f'
// is forest but 'F' a fortification, 'r' a river but 'R' an impassable one. An unlisted character
// gives -1, which the caller must test before it stores the value in a hex.
int TerrainOfChar(char c)
{
    static constexpr struct {
        char c;
        Terrain t;
    } kChars[] = {
        {'.', TERRAIN_CLEAR},       {'C', TERRAIN_CITY},
        {'A', TERRAIN_AIRFIELD},    {'f', TERRAIN_FOREST},
        {'j', TERRAIN_JUNGLE},      {'h', TERRAIN_HILL},
        {'M', TERRAIN_MOUNTAIN},    {'s', TERRAIN_SAND},
        {'w', TERRAIN_SWAMP},       {'~', TERRAIN_OCEAN},
        {'r', TERRAIN_RIVER},       {'F', TERRAIN_FORTIFICATION},
        {'P', TERRAIN_PORT},        {'t', TERRAIN_STREAM},
        {'e', TERRAIN_ESCARPMENT},  {'R', TERRAIN_IMPASSABLE_RIVER},
        {'o', TERRAIN_ROUGH},       {'l', TERRAIN_LAKE},
        {'i', TERRAIN_RICE_FIELDS}, {'L', TERRAIN_LAKE_REGION},
    };
    // A new terrain needs only a new row in the table, but '#' and blanks cannot serve as its
    // character: SplitLines cuts the line at the one and splits words at the other.
    for (const auto& e : kChars)
        if (e.c == c) return e.t;
    return -1;
}

// File stems: letters and digits only, short enough for the 20-byte name fields with
// ".map" and for the "_m" and "_u" tags, and never ending in a tag of their own.
bool IsBareStem(const std::string& stem)
{
    // Twelve letters and ".map" with the closing zero take 17 bytes of the 20. An empty stem is
    // refused too, so a source that never names itself fails the same test.
    if (stem.empty() || stem.size() > 12) return false;
    // The ranges are spelled out so that the answer does not depend on the locale. Dots, slashes
    // and underscores are all refused, so a stem can hold neither a path nor a tag.
    for (char c : stem)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// One source line cut into words, with its number counted from 1 for the messages. A line that is
// blank or all comment is kept with no words, so the index in the list stays the line number less
// one.
struct Line {
    int number;
    std::vector<std::string> words;
    std::string rest(size_t from) const // the words from `from` on, joined by blanks
    {
        std::string out;
        for (size_t i = from; i < words.size(); ++i) {
            // Words are joined by a single blank whatever stood between them, so runs of blanks or
            // tabs in a title or name do not survive the reading.
            if (!out.empty()) out += ' ';
            out += words[i];
        }
        return out;
    }
};

// Cuts the text into lines of words and drops everything from '#' on. No quoting exists, so a
// title or name cannot contain that character either. When raw is given, it receives each line as
// it stood, before the comment is cut off.
std::vector<Line> SplitLines(const std::string& text, std::vector<std::string>* raw = nullptr)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string s;
    int number = 0;
    while (std::getline(in, s)) {
        ++number;
        // getline takes off only the '\n', so a source with Windows line ends still carries a '\r'
        // here.
        if (!s.empty() && s.back() == '\r') s.pop_back();
        if (raw) raw->push_back(s);
        const size_t hash = s.find('#');
        if (hash != std::string::npos) s.erase(hash);
        Line line{number, {}};
        std::istringstream words(s);
        std::string w;
        while (words >> w)
            line.words.push_back(w);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Reads the words of one line by index and reports trouble under that line's number. It holds
// references to the line and the error string, so both must outlive it. The line readers chain its
// calls with &&, so the first failure stops the rest of the line.
class Reader {
  public:
    Reader(const Line& line, std::string& error) : m_line(line), m_error(error) {}

    bool Fail(const char* what)
    {
        char buf[256];
        std::snprintf(buf, sizeof buf, "line %d: %s", m_line.number, what);
        // The first message wins. A reader can therefore fail with the exact reason, and
        // ParseScenarioSource can still call Fail("bad value") afterwards without covering it; the
        // general text shows only when nothing better was set.
        if (m_error.empty()) m_error = buf;
        // Being false each time, the result can be returned straight from the caller as its own
        // refusal.
        return false;
    }
    // Word i as a whole number within lo..hi.
    bool Int(size_t i, long lo, long hi, long& out)
    {
        // Callers may pass an index past the last word, as happens when "prestige" ends a player
        // line, and get a refusal instead of a read out of bounds.
        if (i >= m_line.words.size()) return Fail("a number is missing");
        const std::string& w = m_line.words[i];
        char* end = nullptr;
        const long v = std::strtol(w.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "12x" leaves end at 'x' and is
        // refused whole, not read as 12.
        if (w.empty() || *end) return Fail("a word that should be a number is not one");
        // A number too long for a long comes back from strtol as the largest or smallest long, so
        // this range test refuses it as well, given limits that lie inside those extremes.
        if (v < lo || v > hi) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%ld is outside %ld..%ld", v, lo, hi);
            return Fail(buf);
        }
        out = v;
        return true;
    }
    bool Int(size_t i, long lo, long hi, int& out)
    {
        // Goes through a long so that the range is tested before the value is narrowed; on failure
        // out keeps what it held.
        long v = 0;
        if (!Int(i, lo, hi, v)) return false;
        out = int(v);
        return true;
    }
    bool Count(size_t n)
    {
        // n counts the keyword too: "size 40 30" has three words. Extra words are refused as much
        // as missing ones.
        if (m_line.words.size() != n) return Fail("wrong number of values");
        return true;
    }

  private:
    const Line& m_line;
    std::string& m_error;
};

// Reads word i into a field within lo..hi. Fields of the packed file records are
// assigned, never bound to a reference, since they may sit at any address.
#define SOURCE_FIELD(reader, i, lo, hi, field)                                                     \
    [&] {                                                                                          \
        long value_ = 0;                                                                           \
        if (!(reader).Int((i), (lo), (hi), value_)) return false;                                  \
        (field) = static_cast<std::remove_reference_t<decltype(field)>>(value_);                   \
        return true;                                                                               \
    }()

// Splits "x,y" into two numbers. The %c is there to catch a tail: "3,4" fills two fields and
// passes, "3,4x" fills three and is refused, "3" fills one. Signs are accepted, so the caller
// still has to test the hex against the map.
bool Coordinates(const std::string& word, int& x, int& y)
{
    char tail = 0;
    return std::sscanf(word.c_str(), "%d,%d%c", &x, &y, &tail) == 2;
}

// The neighbour direction from hex a to hex b, -1 when they are not neighbours.
int NeighbourDirection(int ax, int ay, int bx, int by)
{
    if (HexDistance(ax, ay, bx, by) != 1) return -1;
    const int d = HexDirection(ax, ay, bx, by);
    return IsHexNeighbourDirection(d) ? d : -1;
}

// Reads four words from first on as a rectangle with both corners included; equal corners give a
// single hex. The limits are the largest map allowed, since a scenario source does not know its
// map's size: ApplyScenarioSource tests that later. It can test the far corner alone because the
// order of corners is settled here.
bool ReadRect(Reader& r, size_t first, int& x1, int& y1, int& x2, int& y2)
{
    if (!r.Int(first, 0, MAX_MAP_COLUMNS - 1, x1) || !r.Int(first + 1, 0, MAX_MAP_ROWS - 1, y1) ||
        !r.Int(first + 2, 0, MAX_MAP_COLUMNS - 1, x2) || !r.Int(first + 3, 0, MAX_MAP_ROWS - 1, y2))
        return false;
    if (x2 < x1 || y2 < y1) return r.Fail("the rectangle's corners are the wrong way round");
    return true;
}

} // namespace

// Reads the lines by keyword into a staged map and copies it to out only when everything has
// passed, so a refused source leaves out untouched and error set. "size" must come before
// "terrain" and "road", which need the bounds; the other lines may stand in any order.
bool ParseMapSource(const std::string& text, MapSource& out, std::string& error)
{
    error.clear();
    std::vector<std::string> raw;
    const std::vector<Line> lines = SplitLines(text, &raw);
    MapSource staged;
    bool sized = false, haveTerrain = false, havePicture = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.words.empty()) continue;
        Reader r(line, error);
        const std::string& key = line.words[0];
        if (key == "map") {
            if (!r.Count(2)) return false;
            staged.stem = line.words[1];
        } else if (key == "picture") {
            if (!r.Count(2) || !SOURCE_FIELD(r, 1, 0, 999, staged.map.mapPicture)) return false;
            havePicture = true;
        } else if (key == "size") {
            if (!r.Count(3) || !SOURCE_FIELD(r, 1, 1, MAX_MAP_COLUMNS, staged.map.columns) ||
                !SOURCE_FIELD(r, 2, 1, MAX_MAP_ROWS, staged.map.rows))
                return false;
            sized = true;
        } else if (key == "terrain") {
            if (!sized) return r.Fail("terrain comes before size");
            for (int y = 0; y < staged.map.rows; ++y) {
                // The loop's own index moves on over the rows, so the outer loop continues after
                // them. line and r still belong to the "terrain" line, and rows that run out are
                // reported there, while a bad row is reported under its own number by rowReader.
                if (++i >= lines.size()) return r.Fail("the terrain rows end early");
                Reader rowReader(lines[i], error);
                // A row must be one unbroken word. A blank line among the rows becomes an empty
                // string and fails the length test, so rows cannot be spaced apart, though a
                // comment after a row is allowed.
                const std::string row = lines[i].words.size() == 1 ? lines[i].words[0] : "";
                if (int(row.size()) != staged.map.columns)
                    return rowReader.Fail("a terrain row must hold one character per column");
                for (int x = 0; x < staged.map.columns; ++x) {
                    const int t = TerrainOfChar(row[size_t(x)]);
                    if (t < 0) return rowReader.Fail("unknown terrain character");
                    staged.map.hexes[y][x].terrain = int16_t(t);
                }
            }
            // The closing "end" catches a surplus row: with "size 3 2", a third row stands where
            // "end" is expected, and the map is refused.
            if (++i >= lines.size() || lines[i].words.size() != 1 || lines[i].words[0] != "end")
                return r.Fail("the terrain rows must end with \"end\"");
            haveTerrain = true;
        } else if (key == "road") {
            if (!sized) return r.Fail("road comes before size");
            if (line.words.size() < 3) return r.Fail("a road joins at least two hexes");
            // The previous hex on the road; it means nothing until the first word has been read,
            // which is why joining starts at the second.
            int px = -1, py = -1;
            for (size_t w = 1; w < line.words.size(); ++w) {
                int x = 0, y = 0;
                if (!Coordinates(line.words[w], x, y)) return r.Fail("a hex is written x,y");
                if (x < 0 || y < 0 || x >= staged.map.columns || y >= staged.map.rows)
                    return r.Fail("a road hex lies off the map");
                if (w > 1) {
                    const int d = NeighbourDirection(px, py, x, y);
                    if (d < 0) return r.Fail("two road hexes in a row are not neighbours");
                    // Each step marks both hexes, the earlier one on the side towards the later
                    // and the later one on the opposite side, so the road is seen from either hex.
                    // The bits are added to those already there, which lets several road lines
                    // meet or cross in one hex.
                    staged.map.hexes[py][px].roads |= HexSideBit(d);
                    staged.map.hexes[y][x].roads |= HexSideBit(OppositeHexDirection(d));
                }
                px = x;
                py = y;
            }
        } else {
            return r.Fail("unknown keyword");
        }
    }
    // Tested after the loop because "map" may stand on any line or be absent; for the same reason
    // the message carries no line number.
    if (staged.stem.empty() || !IsBareStem(staged.stem)) {
        error = "the map has no usable \"map\" name";
        return false;
    }
    if (!havePicture || !sized || !haveTerrain) {
        error = "a map needs picture, size and terrain";
        return false;
    }
    out = staged;
    return true;
}

namespace {

// The reader of one kind of scenario line; false when the line is refused (the
// message is set by then, or the caller gives the general one).
using ScenarioLineReader = bool (*)(const Line& line, Reader& r, ScenarioSource& s);

// scenario <stem>, map <stem>
bool ReadScenarioStems(const Line& line, Reader& r, ScenarioSource& s)
{
    const size_t n = line.words.size();
    // With the value missing, n is 1 and 1 % n is 0, so the next line copies the keyword instead
    // of reading past the end; with two words the index is 1. The false result makes the parser
    // drop the whole source, so the wrong stem goes nowhere.
    const bool ok = r.Count(2);
    (line.words[0] == "scenario" ? s.stem : s.mapStem) = line.words[1 % n];
    return ok;
}

bool ReadScenarioTitle(const Line& line, Reader& r, ScenarioSource& s)
{
    if (line.words.size() < 2) return r.Fail("the title is empty");
    s.title = line.rest(1);
    return true;
}

// The source's lines run on as one paragraph, which the screens wrap to their boxes;
// a "description" line with nothing after it starts a new one.
bool ReadScenarioDescription(const Line& line, Reader&, ScenarioSource& s)
{
    const std::string text = line.words.size() < 2 ? std::string() : line.rest(1);
    if (text.empty()) {
        s.description += "\r\n";
    } else {
        // A blank joins two source lines except after a paragraph break: "A", "B", an empty line
        // and "C" give "A B\r\nC". The length is not tested here but in CheckScenarioSource, once
        // all lines are in.
        if (!s.description.empty() && s.description.back() != '\n') s.description += ' ';
        s.description += text;
    }
    return true;
}

// These two macros expect the reader to be called r and to be in scope. Count comes first, so a
// line with too many values is refused before any field is set.
#define SOURCE_PAIR(field, lo, hi)                                                                 \
    (r.Count(3) && SOURCE_FIELD(r, 1, lo, hi, field[0]) && SOURCE_FIELD(r, 2, lo, hi, field[1]))
#define SOURCE_TRIPLE(field)                                                                       \
    (r.Count(4) && SOURCE_FIELD(r, 1, 0, 255, field[0]) && SOURCE_FIELD(r, 2, 0, 255, field[1]) && \
     SOURCE_FIELD(r, 3, 0, 255, field[2]))

// The header's single settings: turns, date, weather, limits, costs and the like.
bool ReadScenarioSetting(const Line& line, Reader& r, ScenarioSource& s)
{
    // Each keyword handled below must also have a row in ScenarioLineReaderFor, or its lines never
    // get here. The upper limits must fit the type of the field, because SOURCE_FIELD casts the
    // value after the range test.
    ScenarioHeader& h = s.header;
    const std::string& key = line.words[0];
    if (key == "turns") return r.Count(2) && SOURCE_FIELD(r, 1, 1, 255, h.totalTurns);
    if (key == "date")
        return r.Count(4) && SOURCE_FIELD(r, 1, 1, 31, h.day) &&
               SOURCE_FIELD(r, 2, 1, 12, h.month) && SOURCE_FIELD(r, 3, 1, 127, h.year);
    if (key == "weather") return r.Count(2) && SOURCE_FIELD(r, 1, 0, 3, h.startWeather);
    if (key == "climate") return r.Count(2) && SOURCE_FIELD(r, 1, 0, CLIMATE_COUNT - 1, h.climate);
    if (key == "ground") return r.Count(2) && SOURCE_FIELD(r, 1, 0, 1, h.groundCondition);
    if (key == "firstday") return r.Count(2) && SOURCE_FIELD(r, 1, 0, 1, h.firstTurnDay);
    if (key == "hidden") return r.Count(2) && SOURCE_FIELD(r, 1, 0, 1, h.hidden);
    if (key == "location")
        return r.Count(3) && SOURCE_FIELD(r, 1, 0, 799, h.players[0].locationX) &&
               SOURCE_FIELD(r, 2, 0, 599, h.players[0].locationY);
    if (key == "turnlimits") return SOURCE_TRIPLE(h.turnLimit);
    if (key == "victoryhexes") return SOURCE_TRIPLE(h.victoryHexes);
    if (key == "airsupremacy") {
        const bool ok = r.Count(2) && SOURCE_FIELD(r, 1, 0, 100, h.startAirSupremacy);
        // The current value starts out equal to the starting one; the source has no way to set
        // them apart.
        h.airSupremacy = h.startAirSupremacy;
        return ok;
    }
    if (key == "aircost") return SOURCE_PAIR(h.airCost, 0, 255);
    if (key == "triggerend") return SOURCE_PAIR(h.triggerEndTurn, 0, 255);
    if (key == "triggerprestige") return SOURCE_PAIR(h.triggerPrestige, 0, 9990);
    if (key == "offense") return SOURCE_PAIR(h.offense, 0, 1);
    return r.Fail("unknown keyword");
}

#undef SOURCE_PAIR
#undef SOURCE_TRIPLE

// player <slot> side <s> stance <n> nations <n>... prestige <n> airpoints <n> ...
bool ReadScenarioPlayer(const Line& line, Reader& r, ScenarioSource& s)
{
    const size_t n = line.words.size();
    int slot = 0;
    if (!r.Int(1, 0, SCENARIO_PLAYERS - 1, slot)) return false;
    ScenarioPlayer& p = s.header.players[slot];
    bool ok = true;
    // From here on the line is pairs of field name and value, in any order. i stands on the next
    // unread word, and each value read moves it on by one even when the reading fails.
    size_t i = 2;
    while (ok && i < n) {
        const std::string& field = line.words[i++];
        if (field == "side") {
            ok = SOURCE_FIELD(r, i++, 0, 1, p.side);
        } else if (field == "stance") {
            ok = SOURCE_FIELD(r, i++, 0, 1, p.stance);
        } else if (field == "prestige") {
            ok = SOURCE_FIELD(r, i++, 0, 60000, p.startPrestige);
        } else if (field == "airpoints") {
            ok = SOURCE_FIELD(r, i++, 0, 999, p.baseAirPoints);
            p.airPoints = p.baseAirPoints;
        } else if (field == "airtransports") {
            ok = SOURCE_FIELD(r, i++, 0, 255, p.airTransports);
        } else if (field == "seatransports") {
            ok = SOURCE_FIELD(r, i++, 0, 255, p.seaTransports);
        } else if (field == "nations") {
            int k = 0;
            // The list has no count: it runs until a word that is not all digits. "nations 3 7
            // prestige 200" takes 3 and 7 and leaves "prestige" to the outer loop. Once
            // SCENARIO_NATIONS are read, a further number is taken for a field name and refused,
            // so the array cannot be overrun.
            while (ok && i < n && k < SCENARIO_NATIONS &&
                   line.words[i].find_first_not_of("0123456789") == std::string::npos)
                ok = SOURCE_FIELD(r, i++, 1, MAX_COUNTRY, p.nations[k++]);
            if (ok && k == 0) return r.Fail("a player needs at least one nation");
        } else {
            return r.Fail("unknown player field");
        }
    }
    // Nation numbers start at 1, so a zero first nation marks a slot out of play, the test
    // ApplyScenarioSource makes for players, owners and units. A second line for the same slot may
    // leave the nations out, since the first has set them.
    if (ok && !p.nations[0]) return r.Fail("a player needs at least one nation");
    return ok;
}

// income <slot> <turn 0> <turn 1> ...
bool ReadScenarioIncome(const Line& line, Reader& r, ScenarioSource& s)
{
    const size_t n = line.words.size();
    int slot = 0;
    if (!r.Int(1, 0, SCENARIO_PLAYERS - 1, slot)) return false;
    // This bound keeps the index i - 2 below inside prestigePerTurn: word 2 is entry 0, and turns
    // not listed keep the value they had.
    if (n < 3 || n - 2 > size_t(PRESTIGE_TURNS)) return r.Fail("1 to 30 turns of income");
    bool ok = true;
    for (size_t i = 2; ok && i < n; ++i)
        ok = SOURCE_FIELD(r, i, 0, 9990, s.header.players[slot].prestigePerTurn[i - 2]);
    return ok;
}

// owner, deploy, reaction, trigger: a player or side and a rectangle of hexes.
bool ReadScenarioHexArea(const Line& line, Reader& r, ScenarioSource& s)
{
    const std::string& key = line.words[0];
    ScenarioSource::HexEdit e{line.number, ScenarioSource::HexEdit::OWNER, 0, 0, 0, 0, 0};
    e.kind = key == "owner"      ? ScenarioSource::HexEdit::OWNER
             : key == "deploy"   ? ScenarioSource::HexEdit::DEPLOY
             : key == "reaction" ? ScenarioSource::HexEdit::REACTION
                                 : ScenarioSource::HexEdit::TRIGGER;
    // "owner" and "deploy" name a player slot, "reaction" and "trigger" a side, 0 or 1; the same
    // value field holds either, and kind tells which.
    const long top = (key == "owner" || key == "deploy") ? SCENARIO_PLAYERS - 1 : 1;
    const bool ok =
        r.Count(6) && r.Int(1, 0, top, e.value) && ReadRect(r, 2, e.x1, e.y1, e.x2, e.y2);
    // Only recorded here: the hexes are changed by ApplyScenarioSource, which has the map. A
    // failed entry may be pushed as well, but the false result discards the list with the source.
    s.hexEdits.push_back(e);
    return ok;
}

// victory <x> <y>, supply <x> <y>
bool ReadScenarioHexMark(const Line& line, Reader& r, ScenarioSource& s)
{
    ScenarioSource::HexEdit e{line.number,
                              line.words[0] == "victory" ? ScenarioSource::HexEdit::VICTORY
                                                         : ScenarioSource::HexEdit::SUPPLY,
                              0,
                              0,
                              0,
                              0,
                              0};
    const bool ok =
        r.Count(3) && r.Int(1, 0, MAX_MAP_COLUMNS - 1, e.x1) && r.Int(2, 0, MAX_MAP_ROWS - 1, e.y1);
    // The single hex is stored as a rectangle of one by one, so that marks and areas go through
    // the same loop when they are applied.
    e.x2 = e.x1;
    e.y2 = e.y1;
    s.hexEdits.push_back(e);
    return ok;
}

// name <x> <y> <text>
bool ReadScenarioHexName(const Line& line, Reader& r, ScenarioSource& s)
{
    const size_t n = line.words.size();
    ScenarioSourceName name{0, 0, line.rest(3)};
    const bool ok =
        n >= 4 && r.Int(1, 0, MAX_MAP_COLUMNS - 1, name.x) && r.Int(2, 0, MAX_MAP_ROWS - 1, name.y);
    // With fewer than four words the && chain above stops before it sets a message, so the reason
    // is given here; rest(3) is merely empty in that case.
    if (n < 4) return r.Fail("a hex name is missing");
    s.hexNames.push_back(name);
    return ok;
}

// unit <player> <equipment> <x> <y> [transport <n>] [grade <g>] [arrive <turn>]
//      [waiting] [name <text>]
bool ReadScenarioUnit(const Line& line, Reader& r, ScenarioSource& s)
{
    const size_t n = line.words.size();
    ScenarioSourceUnit u;
    u.line = line.number;
    // The n >= 5 test leads the chain and leaves the message to the next line. Equipment 0 is
    // refused, as is a transport of 0 further down: a unit without a transport leaves the field
    // out.
    bool ok = n >= 5 && r.Int(1, 0, SCENARIO_PLAYERS - 1, u.player) &&
              r.Int(2, 1, MAX_EQUIPMENT - 1, u.equipment) &&
              r.Int(3, 0, MAX_MAP_COLUMNS - 1, u.x) && r.Int(4, 0, MAX_MAP_ROWS - 1, u.y);
    if (n < 5) return r.Fail("a unit needs player, equipment, column and row");
    for (size_t i = 5; ok && i < n;) {
        const std::string& field = line.words[i++];
        if (field == "transport") {
            ok = r.Int(i++, 1, MAX_EQUIPMENT - 1, u.transport);
        } else if (field == "grade") {
            ok = r.Int(i++, 0, 6, u.grade);
        } else if (field == "arrive") {
            ok = r.Int(i++, 1, 255, u.arrivalTurn);
            // An arrival turn implies waiting, so "arrive 4" needs no "waiting" beside it;
            // "waiting" alone marks the unit without giving a turn.
            u.waiting = true;
        } else if (field == "waiting") {
            u.waiting = true;
        } else if (field == "name") {
            // The name takes all the words left, so it must be the last field: in "name Red Guard
            // grade 2" the grade becomes part of the name.
            u.name = line.rest(i);
            if (u.name.empty()) return r.Fail("a unit name is empty");
            break;
        } else {
            return r.Fail("unknown unit field");
        }
    }
    s.units.push_back(u);
    return ok;
}

// Finds the reader for a line's first word by exact match, or null for an unknown keyword. Readers
// shared by several keywords look at word 0 again to tell which they were called for.
ScenarioLineReader ScenarioLineReaderFor(const std::string& key)
{
    static const struct {
        const char* key;
        ScenarioLineReader read;
    } kReaders[] = {
        // clang-format off
        {"scenario", ReadScenarioStems},       {"map", ReadScenarioStems},
        {"title", ReadScenarioTitle},          {"description", ReadScenarioDescription},
        {"turns", ReadScenarioSetting},        {"date", ReadScenarioSetting},
        {"weather", ReadScenarioSetting},      {"climate", ReadScenarioSetting},
        {"ground", ReadScenarioSetting},       {"firstday", ReadScenarioSetting},
        {"hidden", ReadScenarioSetting},       {"location", ReadScenarioSetting},
        {"turnlimits", ReadScenarioSetting},   {"victoryhexes", ReadScenarioSetting},
        {"airsupremacy", ReadScenarioSetting}, {"aircost", ReadScenarioSetting},
        {"triggerend", ReadScenarioSetting},   {"triggerprestige", ReadScenarioSetting},
        {"offense", ReadScenarioSetting},      {"player", ReadScenarioPlayer},
        {"income", ReadScenarioIncome},        {"owner", ReadScenarioHexArea},
        {"deploy", ReadScenarioHexArea},       {"reaction", ReadScenarioHexArea},
        {"trigger", ReadScenarioHexArea},      {"victory", ReadScenarioHexMark},
        {"supply", ReadScenarioHexMark},       {"name", ReadScenarioHexName},
        {"unit", ReadScenarioUnit},
        // clang-format on
    };
    for (const auto& e : kReaders)
        if (key == e.key) return e.read;
    return nullptr;
}

// What a scenario needs whatever its lines: names, a title, a description that fits,
// and turns to play.
bool CheckScenarioSource(const ScenarioSource& s, std::string& error)
{
    if (!IsBareStem(s.stem)) {
        error = "the scenario has no usable \"scenario\" name (letters and digits, at most 12)";
        return false;
    }
    if (!IsBareStem(s.mapStem)) {
        error = "the scenario names no usable map";
        return false;
    }
    if (s.title.empty()) {
        error = "the scenario has no title";
        return false;
    }
    if (s.description.size() >= size_t(SCENARIO_DESCRIPTION_SIZE)) {
        error = "the description is longer than 500 characters";
        return false;
    }
    // The "turns" line accepts 1 to 255 only, so zero here means that the line was absent.
    if (!s.header.totalTurns) {
        error = "the scenario has no turns";
        return false;
    }
    return true;
}

} // namespace

// Parses into a local source and moves it to out only after the final check, so out is unchanged
// on failure. Nothing of the game state is touched; that is left to ApplyScenarioSource.
bool ParseScenarioSource(const std::string& text, ScenarioSource& out, std::string& error)
{
    error.clear();
    const std::vector<Line> lines = SplitLines(text);
    ScenarioSource s;
    ScenarioHeader& h = s.header;
    // What a source leaves unsaid: the first of January, and a first turn by day.
    h.nameText = 0;
    // Set before the lines are read, so that a "date" or "firstday" line overrides them.
    h.month = 1;
    h.day = 1;
    h.firstTurnDay = 1;
    for (const Line& line : lines) {
        if (line.words.empty()) continue;
        Reader r(line, error);
        const ScenarioLineReader read = ScenarioLineReaderFor(line.words[0]);
        if (!read) return r.Fail("unknown keyword");
        if (!read(line, r, s)) return r.Fail("bad value");
    }
    if (!CheckScenarioSource(s, error)) return false;
    // The names are built only after CheckScenarioSource has held both stems to 12 characters, so
    // neither is cut short.
    std::snprintf(h.mapName, sizeof h.mapName, "%s.map", s.mapStem.c_str());
    std::snprintf(h.descName, sizeof h.descName, "%s", s.stem.c_str());
    out = std::move(s);
    return true;
}

// Puts a parsed source into the game state in a fixed order: players, hex flags, texts, units,
// description. It writes to the live state as it goes, so a false return leaves whatever was set
// up to that point. The source must have passed ParseScenarioSource, whose ranges are relied on
// for array indices, and map must be the map the scenario is played on.
bool ApplyScenarioSource(const ScenarioSource& source, const MapRecord& map, std::string& error)
{
    auto fail = [&](int line, const char* what) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "line %d: %s", line, what);
        error = buf;
        return false;
    };
    RemoveAllUnits(false);
    FreeScenarioText();
    gScenarioHeader = source.header;
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
    // Slots without a nation are passed over and keep the zeros just written to the player table.
    for (int p = 0; p < SCENARIO_PLAYERS; ++p)
        if (gScenarioPlayers[p].nations[0])
            SetPlayerSlot(p, gScenarioPlayers[p].side, gScenarioPlayers[p].stance);

    // Only the upper bounds need testing, since the parser admits no negative coordinate.
    auto onMap = [&](int x, int y) { return x < map.columns && y < map.rows; };
    // An owner rectangle gives its side the holdings in it: towns, airfields, ports,
    // fortifications and every victory or supply hex. Open ground belongs to no one, so a
    // capture means a place taken, and the map shows flags where they matter. Owners go
    // last, once every victory and supply mark is set, whatever the order of the lines.
    auto isHolding = [&](int x, int y) {
        const int t = map.hexes[y][x].terrain;
        return t == TERRAIN_CITY || t == TERRAIN_AIRFIELD || t == TERRAIN_PORT ||
               t == TERRAIN_FORTIFICATION ||
               (gHexMap[y][x].hexFlags & (HEX_VICTORY | HEX_SUPPLY)) != 0;
    };
    std::vector<ScenarioSource::HexEdit> edits;
    // Two passes over the list move the owner edits to the end and keep the file's order within
    // each group, so where owner rectangles overlap, the later line is applied last.
    for (const ScenarioSource::HexEdit& e : source.hexEdits)
        if (e.kind != ScenarioSource::HexEdit::OWNER) edits.push_back(e);
    for (const ScenarioSource::HexEdit& e : source.hexEdits)
        if (e.kind == ScenarioSource::HexEdit::OWNER) edits.push_back(e);
    for (const ScenarioSource::HexEdit& e : edits) {
        if (!onMap(e.x2, e.y2)) return fail(e.line, "the hexes lie off the map");
        if (e.kind == ScenarioSource::HexEdit::OWNER && !gScenarioPlayers[e.value].nations[0])
            return fail(e.line, "the owner is not a player of the scenario");
        for (int y = e.y1; y <= e.y2; ++y)
            for (int x = e.x1; x <= e.x2; ++x) {
                // Starts from the flags the hex already has, so marks from several lines add up,
                // and whatever gHexMap holds on entry stays. An owner edit on open ground leaves
                // the switch early and writes the same flags back.
                uint32_t f = gHexMap[y][x].hexFlags;
                switch (e.kind) {
                case ScenarioSource::HexEdit::OWNER:
                    if (!isHolding(x, y)) break;
                    f = SetHexOwner(f, e.value);
                    f = SetHexNation(f, gScenarioPlayers[e.value].nations[0]);
                    // The side holding the hex and the side it starts with.
                    f &= ~(HEX_SIDE | HEX_START_SIDE);
                    if (gScenarioPlayers[e.value].side) f |= HEX_SIDE | HEX_START_SIDE;
                    break;
                case ScenarioSource::HexEdit::VICTORY:
                    f |= HEX_VICTORY;
                    break;
                case ScenarioSource::HexEdit::SUPPLY:
                    f |= HEX_SUPPLY;
                    break;
                case ScenarioSource::HexEdit::DEPLOY:
                    f = SetHexDeployPlayer(f, e.value);
                    break;
                case ScenarioSource::HexEdit::REACTION:
                    f |= HexReactionZone(e.value);
                    break;
                case ScenarioSource::HexEdit::TRIGGER:
                    f |= HexTriggerZone(e.value);
                    break;
                }
                gHexMap[y][x].hexFlags = f;
            }
    }
    // Runs over the whole array once all owners are set; a victory mark outside every owner
    // rectangle is caught here. The source's edits carry line numbers but the hexes do not, so the
    // message names no line.
    for (auto& row : gHexMap)
        for (HexRecord& hex : row)
            if ((hex.hexFlags & HEX_VICTORY) && HexOwner(hex.hexFlags) < 0) {
                error = "a victory hex has no owner, so no side has to take it";
                return false;
            }

    if (StoreTextLine(TEXT_SCENARIO, 0, source.title.c_str(), TEXT_MAX_LINE + 1) != 0) {
        error = "the title cannot be stored";
        return false;
    }
    gScenarioHeader.nameText = 0;
    for (const ScenarioSourceName& name : source.hexNames) {
        if (!onMap(name.x, name.y)) {
            error = "a named hex lies off the map: " + name.text;
            return false;
        }
        const int16_t line =
            StoreTextLine(TEXT_SCENARIO, -1, name.text.c_str(), TEXT_MAX_LINE + 1, 1);
        if (line < 1) {
            error = "a hex name cannot be stored: " + name.text;
            return false;
        }
        gHexMap[name.y][name.x].nameNumber = uint16_t(line + 1);
    }

    for (const ScenarioSourceUnit& su : source.units) {
        // All tests that need only the source come before CreateUnit, so a unit refused by them
        // has not taken a slot.
        if (!gScenarioPlayers[su.player].nations[0])
            return fail(su.line, "the unit's player takes no part in the scenario");
        if (!(gEquipment[su.equipment].flags & EQUIP_DEFINED))
            return fail(su.line, "the equipment is not in the catalogue");
        if (su.transport && !(gEquipment[su.transport].flags & EQUIP_DEFINED))
            return fail(su.line, "the transport is not in the catalogue");
        if (!onMap(su.x, su.y)) return fail(su.line, "the unit stands off the map");
        UnitSpawnSpec spec{};
        spec.equipment = int16_t(su.equipment);
        spec.player = int16_t(su.player);
        spec.scenario = 1;
        spec.grade = int16_t(su.grade);
        spec.listRow = -1;
        const int16_t ix = CreateUnit(spec);
        if (ix < 0) return fail(su.line, "no unit slot is free");
        // CreateUnit returns the index within the player's own list, so the record is found by
        // player and index together. Place, transport and arrival are not part of the spec and are
        // filled in here.
        UnitRecord& u = gUnits[su.player][ix];
        u.x = uint16_t(su.x);
        u.y = uint16_t(su.y);
        u.equipIds[1] = uint16_t(su.transport);
        u.arrivalTurn = uint8_t(su.arrivalTurn);
        u.status = su.waiting ? UNIT_STATUS_WAITING : UNIT_STATUS_ON_MAP;
        if (!su.name.empty()) {
            const int16_t line = StoreTextLine(TEXT_SCENARIO_UNITS, -1, su.name.c_str(), 21);
            if (line < 0) return fail(su.line, "the unit name cannot be stored");
            // The flag and the index belong together: the flag marks nameIndex as a line of the
            // scenario's unit names, so neither should be set without the other.
            u.flags |= UNIT_FLAG_SCENARIO_NAME;
            u.nameIndex = line;
        }
    }
    std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s",
                  source.description.c_str());
    return true;
}
