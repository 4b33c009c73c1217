// One whole copy of the game for the network tests, in a process of its own: the real
// program (start-up, main loop, shut-down) on the null window and display, the steady
// clock and the ENet network, played by a script of input as a player gives it.
//
//   net_copy PORT USERDIR OUTFILE SCRIPT [PICTURES]
//
// The program folder is the build's data set, USERDIR the copy's own user folder, and
// sessions are hosted and looked for at PORT on loopback. A lobby's facts, when the test
// sets them, come in the environment as for the game itself. SCRIPT holds one step a line:
//
//   click X Y | key N | key esc | key return | type TEXT | wait FRAMES | capture NAME
//   button N                        a click in the middle of entry N of the screen's
//                                   table, when that entry is active ("refused button N"
//                                   otherwise)
//   mark NAME                       "mark NAME NS" (the steady clock, as below)
//   answer TEXT | escape            what the next text entry that opens gets: TEXT and
//                                   Return, or Esc (entries run loops of their own, so
//                                   they are answered from the frames they present)
//   holdentry TEXT                  the next text entry gets TEXT typed and is left open;
//                                   once it shows TEXT the turn clock is wound (as wind)
//   play TURNS within MS            plays as a player would until turn TURNS is over and
//                                   the map is up (or the game ended under it): past the
//                                   between-turns screen, one chat line a turn ("turn T from NAME")
//                                   and the end of the turn
//   until WHAT [ARG] within MS      wait for mode N, slot N, joined N, chat TEXT,
//                                   message TEXT (a shown message holds it), open, closed,
//                                   active N (entry N of the screen's table acts),
//                                   sessions N (the session list holds N), playing (the
//                                   map or the between-turns screen is up), told TEXT
//                                   (the last message shown holds it, up or not),
//                                   current N (slot N is on turn)
//   entryshot NAME                  a picture, as capture takes, of the next text entry's
//                                   first frame, before it gets its answer
//   wind                            the turn clock at its last second, as when the turn's
//                                   minutes have gone by
//   clickuntil MODE within MS       clicks the middle of the screen every half second
//                                   until that game mode is up (past messages, the score
//                                   screen)
//   report WHAT [as NAME]           (written under NAME when given) mode, slot, host, players,
//   names, chat, open (also as
//                                   hosting), built,
//                                   message (the last one shown), turn, scenario,
//                                   timelimit, prestige, current (the slot on turn),
//                                   chatwindow (the map's chat window is open),
//                                   laterchat (the chat again, a second time)
//   close
//
// OUTFILE gets the reports as "WHAT value", "entry TEXT" with the text each text entry
// opens with, "shown MODE NS" whenever a frame of another
// game mode than the last one is presented (NS: the steady clock, the same in every
// process), "prompt TEXT" for every prompt (each is closed with a click, as the turn's
// notices are), "timeout WHAT" when an until ran out, and "exit CODE" at the end. A timed-out
// until ends the copy, so that no run waits for ever.
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Cursor.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "data/Scenario.h"
#include "engine/Mapobj.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "gamefile/Scenario.h"
#include "network/Mplay.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "platform/Network.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Chat.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/OutLines.h"
#include "support/ScreenPng.h"

namespace {

int64_t SteadyNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int UsedSlots()
{
    int n = 0;
    for (const MultiPlayerRecord& r : gMultiPlayerTable)
        n += r.used ? 1 : 0;
    return n;
}

bool ChatHas(const std::string& text)
{
    for (int i = 0; i < gChatIx && i < CHAT_LINE_COUNT; ++i)
        if (std::strstr(gChatLines[i].text, text.c_str())) return true;
    return false;
}

// Entry n of the table the screen has installed, when it is there and acts on clicks.
const HotspotRecord* ActiveEntry(int n)
{
    if (!gHotspotTable || n < 0 || n >= gHotspotCount) return nullptr;
    const HotspotRecord& h = gHotspotTable[n];
    if (!(h.flags & HOTSPOT_ACTIVE) || (h.flags & HOTSPOT_INACTIVE)) return nullptr;
    return &h;
}

// What the next open text entry gets: a text followed by Return, or Esc alone.
std::deque<std::string> gAnswers;
constexpr const char* ESCAPE_ANSWER = "\x1b";
// An answer that starts with this is typed and the entry left open ("holdentry").
constexpr char HOLD_MARK = '\x02';
// The text a held entry is to show before the turn clock is wound; empty none.
std::string gWindWhenShown;
// A held entry is open: it gets no other answer until it closes.
bool gHolding = false;

NullWindowSystem* gWindow = nullptr;
// The picture to take of the next text entry as it opens ("entryshot"), and where.
std::string gEntryShot;
std::string gPictureFolder;

void FeedTextEntry()
{
    if (!gWindow || !gWindow->queue.empty() || !gTextEntryOpen || gAnswers.empty() || gHolding)
        return;
    const std::string answer = gAnswers.front();
    gAnswers.pop_front();
    if (answer == ESCAPE_ANSWER) {
        gWindow->PushKey(KEY_ESCAPE);
        return;
    }
    if (!answer.empty() && answer[0] == HOLD_MARK) {
        gHolding = true;
        gWindWhenShown = answer.substr(1);
        gWindow->PushText(gWindWhenShown.c_str());
        return;
    }
    // An entry may open on the text it edits: that goes first, as a player erases it.
    for (int i = 0; i < gTextEntryMaxLength && i < TEXT_ENTRY_CHARS; ++i)
        gWindow->PushKey(KEY_BACKSPACE);
    gWindow->PushText(answer.c_str());
    gWindow->PushKey(KEY_RETURN);
}

bool ClickEntry(int n)
{
    const HotspotRecord* h = ActiveEntry(n);
    if (!h || !gWindow) return false;
    gWindow->PushClick((h->rect.left + h->rect.right) / 2, (h->rect.top + h->rect.bottom) / 2);
    return true;
}

// One step of a player taking turns; true once turn `turns` is over. Each input is given
// once and given again only after a while, when the screen has not taken it.
struct Autoplay {
    int turns = 0;
    int chattedTurn = 0;
    uint32_t lastInput = 0;

    bool operator()()
    {
        // Over on the map, or when the game ends under this copy (another player left).
        if (gTurnNumber > turns && (gGameMode == MODE_MAIN_MAP || gGameMode == MODE_MESSAGE_BOX ||
                                    gGameMode == MODE_SCORE))
            return true;
        if (!gWindow || !gWindow->queue.empty() || gAnimationBusy) return false;
        const uint32_t now = gPlatform.clock->NowMs();
        if (lastInput && ClockElapsed(lastInput, now) < 400) return false;
        const bool mine = gCurrentPlayer == gMyPlayerSlot;
        if (gGameMode == MODE_WINNER && mine && gWinnerContinues) {
            gWindow->PushClick(400, 300);
            lastInput = now;
        } else if (gGameMode == MODE_MAIN_MAP && IsLocalPlayersTurn() && gTurnNumber <= turns) {
            if (chattedTurn != gTurnNumber) {
                char line[64];
                std::snprintf(line, sizeof line, "turn %d from %s", int(gTurnNumber),
                              gMyPlayerSlot < NET_SLOTS ? gMultiPlayerTable[gMyPlayerSlot].name
                                                        : "?");
                gAnswers.push_back(line);
                gAnswers.push_back(ESCAPE_ANSWER);
                if (ClickEntry(MB_CHAT)) chattedTurn = gTurnNumber;
            } else {
                ClickEntry(MB_END_TURN);
            }
            lastInput = now;
        }
        return false;
    }
};

bool MessageShown()
{
    return gGameMode == MODE_MESSAGE_BOX;
}

// The answer to "report WHAT".
std::string Report(const std::string& what)
{
    if (what == "mode") return std::to_string(gGameMode);
    if (what == "slot") return std::to_string(gMyPlayerSlot);
    if (what == "host") return std::to_string(gIsHost);
    if (what == "players") return std::to_string(gNumPlayersInGame);
    if (what == "open" || what == "hosting") return NetworkOpen() ? "1" : "0";
    if (what == "built") return ScreenBuilt(MODE_MULTIPLAYER) ? "1" : "0";
    // The last message shown, whether or not it still stands.
    if (what == "message") return gMessageText;
    if (what == "turn") return std::to_string(gTurnNumber);
    if (what == "scenario") return gScenarioPath;
    if (what == "timelimit") return std::to_string(gTimeLimit);
    if (what == "current") return std::to_string(gCurrentPlayer);
    if (what == "prestige") {
        std::string s;
        for (int i = 0; i < NET_SLOTS; ++i)
            s.append(i ? "," : "").append(std::to_string(gPrestigeMod[i]));
        return s;
    }
    if (what == "names") {
        std::string s;
        for (int i = 0; i < NET_SLOTS; ++i) {
            const MultiPlayerRecord& r = gMultiPlayerTable[i];
            s.append(i ? "|" : "").append(r.used ? r.name : "-");
        }
        return s;
    }
    if (what == "chatwindow") return std::to_string(gChatWindowOpen);
    // The chat as it stands at a later point of the script than "chat".
    if (what == "chat" || what == "laterchat") {
        std::string s;
        for (int i = 0; i < gChatIx && i < CHAT_LINE_COUNT; ++i)
            s.append(i ? "|" : "")
                .append(std::to_string(gChatLines[i].sender))
                .append(":")
                .append(gChatLines[i].text);
        return s;
    }
    return "?";
}

// The condition of "until WHAT ARG": null for one this program does not know.
std::function<bool()> Condition(const std::string& what, const std::string& arg)
{
    const int n = std::atoi(arg.c_str());
    if (what == "mode") return [n] { return gGameMode == n; };
    if (what == "slot") return [n] { return gMyPlayerSlot == n; };
    if (what == "current") return [n] { return gCurrentPlayer == n; };
    if (what == "joined") return [n] { return UsedSlots() == n; };
    if (what == "chat") return [arg] { return ChatHas(arg); };
    if (what == "message")
        return [arg] { return MessageShown() && std::strstr(gMessageText, arg.c_str()); };
    if (what == "open") return [] { return NetworkOpen(); };
    if (what == "closed") return [] { return !NetworkOpen(); };
    if (what == "active") return [n] { return ActiveEntry(n) != nullptr; };
    if (what == "sessions") return [n] { return gNameCount >= n; };
    if (what == "told") return [arg] { return std::strstr(gMessageText, arg.c_str()) != nullptr; };
    if (what == "playing")
        return [] { return gGameMode == MODE_MAIN_MAP || gGameMode == MODE_WINNER; };
    return {};
}

int32_t KeyCode(const std::string& name)
{
    if (name == "esc") return KEY_ESCAPE;
    if (name == "return") return KEY_RETURN;
    return std::atoi(name.c_str());
}

// Reads the script into the player; false (with the line on standard error) on a step
// it does not know.
bool LoadScript(const char* path, HeadlessPlayer& player)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "net_copy: no script at %s\n", path);
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string step;
        if (!(words >> step) || step[0] == '#') continue;
        if (step == "click") {
            int x = 0, y = 0;
            words >> x >> y;
            player.Click(x, y);
        } else if (step == "button") {
            int n = -1;
            words >> n;
            player.ClickWhere([n](int& x, int& y) {
                const HotspotRecord* h = ActiveEntry(n);
                if (!h) {
                    Line("refused button %d", n);
                    return false;
                }
                x = (h->rect.left + h->rect.right) / 2;
                y = (h->rect.top + h->rect.bottom) / 2;
                return true;
            });
        } else if (step == "mark") {
            std::string name;
            words >> name;
            player.Do(
                [name] { Line("mark %s %lld", name.c_str(), static_cast<long long>(SteadyNs())); });
        } else if (step == "answer" || step == "escape") {
            std::string text = ESCAPE_ANSWER;
            if (step == "answer") std::getline(words >> std::ws, text);
            player.Do([text] { gAnswers.push_back(text); });
        } else if (step == "holdentry") {
            std::string text;
            std::getline(words >> std::ws, text);
            player.Do([text] { gAnswers.push_back(HOLD_MARK + text); });
        } else if (step == "entryshot") {
            std::string name;
            words >> name;
            player.Do([name] { gEntryShot = name; });
        } else if (step == "wind") {
            player.Do([] {
                gTurnClockMinutes = 0;
                gTurnClockSeconds = 1;
            });
        } else if (step == "clickuntil") {
            int mode = 0;
            std::string within;
            uint32_t ms = 10000;
            words >> mode >> within >> ms;
            uint32_t last = 0;
            player.Until(
                [mode, last]() mutable {
                    if (gGameMode == mode) return true;
                    const uint32_t now = gPlatform.clock->NowMs();
                    if (gWindow && gWindow->queue.empty() && ClockElapsed(last, now) >= 500) {
                        gWindow->PushClick(400, 300);
                        last = now;
                    }
                    return false;
                },
                ms, "clickuntil " + std::to_string(mode));
        } else if (step == "play") {
            Autoplay play;
            std::string within;
            uint32_t ms = 60000;
            words >> play.turns >> within >> ms;
            player.Until(play, ms, "play " + std::to_string(play.turns));
        } else if (step == "key") {
            std::string key;
            words >> key;
            player.Key(KeyCode(key));
        } else if (step == "type") {
            std::string text;
            std::getline(words >> std::ws, text);
            player.Type(text.c_str());
        } else if (step == "wait") {
            int frames = 0;
            words >> frames;
            player.Wait(frames);
        } else if (step == "capture") {
            std::string name;
            words >> name;
            player.Capture(name);
        } else if (step == "report") {
            std::string what, as, name;
            words >> what >> as >> name;
            if (as != "as" || name.empty()) name = what;
            player.Do([what, name] { Line("%s %s", name.c_str(), Report(what).c_str()); });
        } else if (step == "until") {
            // until WHAT [ARG ...] within MS; the argument may hold spaces (a chat line).
            std::string what, word, arg;
            words >> what;
            uint32_t ms = 10000;
            while (words >> word) {
                if (word == "within") {
                    words >> ms;
                    break;
                }
                arg += (arg.empty() ? "" : " ") + word;
            }
            std::function<bool()> done = Condition(what, arg);
            if (!done) {
                std::fprintf(stderr, "net_copy: no such condition: %s\n", line.c_str());
                return false;
            }
            player.Until(std::move(done), ms, what + (arg.empty() ? "" : " " + arg));
        } else if (step == "close") {
            player.Close();
        } else {
            std::fprintf(stderr, "net_copy: no such step: %s\n", line.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: net_copy PORT USERDIR OUTFILE SCRIPT [PICTURES]\n");
        return 2;
    }
    gOut = std::fopen(argv[3], "w");
    if (!gOut) return 2;
    HeadlessPlayer player(argc > 5 ? argv[5] : "net_copy");
    player.RealTime().InUserFolder(argv[2]);
    if (!LoadScript(argv[4], player)) return 2;

    gWindow = &player.platform().window;
    int lastShown = -1;
    gPictureFolder = ArtefactFolder(argc > 5 ? argv[5] : "net_copy");
    bool entryWasOpen = false;
    player.OnPresent([&lastShown, &entryWasOpen] {
        const bool entryOpen = gTextEntryOpen && gGameMode == MODE_TEXT_ENTRY;
        if (entryOpen && !entryWasOpen) Line("entry %s", gTextEntryBuffer);
        if (!entryOpen) gHolding = false;
        entryWasOpen = entryOpen;
        if (!gEntryShot.empty() && entryOpen) {
            WriteScreenPng(gPictureFolder + gEntryShot + ".png");
            gEntryShot.clear();
        }
        if (entryOpen && !gWindWhenShown.empty() && gWindWhenShown == gTextEntryBuffer) {
            gWindWhenShown.clear();
            WriteScreenPng(gPictureFolder + "held-entry.png");
            gTurnClockMinutes = 0;
            gTurnClockSeconds = 1;
        }
        FeedTextEntry();
        // The turn's notices (reinforcements, a scenario's messages) are read and closed.
        if (gGameMode == MODE_PROMPT && gWindow->queue.empty()) gWindow->PushClick(400, 300);
        if (gGameMode == lastShown) return;
        lastShown = gGameMode;
        Line("shown %d %lld", gGameMode, static_cast<long long>(SteadyNs()));
        if (gGameMode == MODE_PROMPT) Line("prompt %s", gPromptText);
    });

    std::unique_ptr<NetworkTransport> network = CreateEnetTransport();
    network->settings.port = uint16_t(std::atoi(argv[1]));
    SetNetworkTransport(network.get());
    const int code = player.Run();
    for (const std::string& what : player.timeouts())
        Line("timeout %s", what.c_str());
    Line("exit %d", code);
    SetNetworkTransport(nullptr);
    network.reset();
    std::fclose(gOut);
    return code;
}
