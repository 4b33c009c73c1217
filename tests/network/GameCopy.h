// A whole copy of the game in a process of its own (tests/netcopy), played by a script
// the test writes; see NetCopy.cpp for the steps and what the copy reports.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "network/ChildProcess.h"

#ifndef VARNHOLT_NET_COPY
#define VARNHOLT_NET_COPY "net_copy"
#endif

struct GameCopy : ChildProcess {
    // Starts the copy at the port with its own user folder; its pictures go to the
    // artefact folder `pictures`.
    void Start(uint16_t port, const std::string& script, const std::string& pictures,
               const Environment& env = {})
    {
        user.write("script.txt", script);
        const std::string p = std::to_string(port), s = user.file("script.txt");
        Run({VARNHOLT_NET_COPY, p.c_str(), user.path().c_str(), out.c_str(), s.c_str(),
             pictures.c_str()},
            env, true);
    }
    // The value of the copy's first "report what", or "" when it made none.
    std::string Reported(const std::string& what) const
    {
        const std::vector<std::string> lines = Starting(Lines(), what + " ");
        return lines.empty() ? "" : lines[0].substr(what.size() + 1);
    }
    // Waits (at most the bound) for the copy's "report what" and gives its value; "" when
    // none came.
    std::string AwaitReport(const std::string& what, int seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Reported(what).empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Reported(what);
    }
    // The steady-clock time of the copy's first frame of a game mode, 0 when none came.
    long long FirstShown(int mode) const
    {
        for (const std::string& l : Starting(Lines(), "shown " + std::to_string(mode) + " "))
            return std::stoll(l.substr(l.rfind(' ') + 1));
        return 0;
    }
    // The copy showed that game mode after its first line starting with `after`.
    bool ShownAfter(const std::string& after, int mode) const
    {
        bool past = false;
        for (const std::string& l : Lines()) {
            past = past || l.rfind(after, 0) == 0;
            if (past && l.rfind("shown " + std::to_string(mode) + " ", 0) == 0) return true;
        }
        return false;
    }
    // What went wrong, for a failing expectation: the copy's timeouts and standard error.
    std::string Trouble() const
    {
        std::string s;
        for (const std::string& l : Starting(Lines(), "timeout"))
            s += l + "; ";
        // The copy's last lines say where it stood.
        const std::vector<std::string> lines = Lines();
        s += "last:";
        for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
            s += " [" + lines[i] + "]";
        return s + "; " + ErrText();
    }
};

// The multiplayer set-up screen's buttons, by their numbers in its table, for the
// scripts that walk a copy through it.
namespace setup_buttons {
constexpr int START_MENU_MULTIPLAYER = 2;
constexpr int RADIO_TCPIP = 3, CONNECTION_NEXT = 5;
constexpr int RADIO_JOIN = 21, RADIO_HOST = 22, HOST_JOIN_NEXT = 23;
constexpr int RADIO_TWO_PLAYERS = 14, CREATE = 17;
constexpr int SESSION_ROW_0 = 27, JOIN = 34;
constexpr int CHAT_FIELD = 51, TIME_LIMIT = 68, START = 69, TIME_PLUS = 73;
} // namespace setup_buttons

// The facts a lobby hands the program it starts.
inline ChildProcess::Environment LobbyFacts(const std::string& role, const std::string& session,
                                            const std::string& player, const std::string& players)
{
    return {{"VARNHOLT_LOBBY_ROLE", role},
            {"VARNHOLT_LOBBY_SESSION", session},
            {"VARNHOLT_LOBBY_PLAYER", player},
            {"VARNHOLT_LOBBY_PLAYERS", players}};
}

#ifdef VARNHOLT_CONTENT
// An interface text as the data set has it, for the notices the copies show: the line
// of that number in any of the interface text's fragments.
inline std::string InterfaceText(int line)
{
    const std::string key = std::to_string(line) + "\t";
    for (const auto& f : std::filesystem::directory_iterator(VARNHOLT_CONTENT "/text/gui026")) {
        std::ifstream in(f.path());
        for (std::string l; std::getline(in, l);)
            if (l.rfind(key, 0) == 0) return l.substr(key.size());
    }
    return "?";
}
#endif
