// Programs the network tests start in processes of their own (the test peer, the hostile
// peer, whole copies of the game): started with their own user folder and an output
// file, waited for within a bound, and killed when the test is done with them, so that
// nothing is left running.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

// A UDP port nobody holds right now on loopback.
inline uint16_t FreePort()
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// The lines of a text file that start with prefix.
inline std::vector<std::string> Starting(const std::vector<std::string>& lines,
                                         const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

struct ChildProcess {
    using Environment = std::vector<std::pair<std::string, std::string>>;

    pid_t pid = -1;
    int exitCode = -1; // once collected by Running
    TempDir user;
    std::string out = user.file("child.out");
    // Standard error, when the start asked to keep it.
    std::string err = user.file("child.err");

    // args[0] is the program; env is added to the test's own environment.
    void Run(std::vector<const char*> args, const Environment& env = {}, bool keepErr = false)
    {
        args.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            if (keepErr) {
                const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) dup2(fd, 2);
            }
            execv(args[0], const_cast<char* const*>(args.data()));
            _exit(127);
        }
    }
    // The exit code, or -1 when it had to be killed after the bound.
    int Wait(int seconds)
    {
        if (pid <= 0) return exitCode;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill();
        return -1;
    }
    // False once the program has ended (its exit is then collected).
    bool Running()
    {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return true;
        pid = -1;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    void Kill()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    bool Has(const std::string& prefix) const { return !Starting(Lines(), prefix).empty(); }
    std::string ErrText() const
    {
        std::ifstream in(err);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }
};
