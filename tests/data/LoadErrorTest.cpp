// Covers Src/data/LoadError.cpp.
// How a refusal names its files to the player: files by their names, folders whole, a
// subject and the file the message names itself dropped from the reason's start.
#include <gtest/gtest.h>

#include <string>

#include "data/LoadError.h"

namespace {

std::string ForPlayer(const char* text, const char* prefix, const char* named)
{
    char out[256];
    TextForPlayer(text, out, sizeof out, prefix, named);
    return out;
}

} // namespace

TEST(LoadErrorForPlayer, NamesFilesByNameAndFoldersWhole)
{
    struct Case {
        const char* why;
        const char* text;
        const char* prefix;
        const char* named;
        const char* shown;
    };
    const Case cases[] = {
        {"host and game paths of files lose their folders",
         "/home/ann/.local/share/varnholt/userscen/dmg.scn: its map \\opt\\v\\map\\m.map is gone",
         nullptr, nullptr, "dmg.scn: its map m.map is gone"},
        {"the file the message names itself is not named again",
         "/home/ann/.local/share/varnholt/userscen/dmg.scn: the header is cut short", nullptr,
         "\\opt\\v\\userscen\\dmg.scn", "the header is cut short"},
        {"only the named file's own name at the start is dropped", "/u/dmg.scn.bak: cut short",
         nullptr, "dmg.scn", "dmg.scn.bak: cut short"},
        {"the subject goes first, then the name", "scenario: /u/a.scn: cut short",
         "scenario: ", "a.scn", "cut short"},
        {"a folder keeps its path",
         "not found: it looks in /home/ann/scenario/ or /opt/v/scenario/", nullptr, nullptr,
         "not found: it looks in /home/ann/scenario/ or /opt/v/scenario/"},
        {"quoted names and a text that starts with a space", " \"/x/y.cam\" refused", nullptr,
         nullptr, " \"y.cam\" refused"},
        {"no text", nullptr, nullptr, "a.scn", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ForPlayer(c.text, c.prefix, c.named), c.shown);
    }
    // A short buffer is filled and terminated.
    char small[6];
    TextForPlayer("/a/abcdefgh", small, sizeof small);
    EXPECT_STREQ(small, "abcde");
}
