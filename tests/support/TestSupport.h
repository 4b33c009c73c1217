// Shared helpers of the test programs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; } // ends in '/'
    std::string file(const std::string& name) const { return m_path + name; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& name, const std::string& text) const;
    std::vector<uint8_t> read(const std::string& name) const;

  private:
    std::string m_path;
};

// Points the program folder and the user folder at two fresh temporary folders for
// the life of the object, then restores the defaults.
class TestFolders {
  public:
    TestFolders();
    ~TestFolders();
    TempDir program;
    TempDir user;
};

// The scratch folder a fuzz target writes into, made once per run: in memory-backed
// /dev/shm where it can be, since the kernel layer syncs every file it writes and that
// costs nothing there, else in /tmp. Removed with everything in it when the object
// goes; a folder that cannot be made ends the run.
class FuzzScratchDir {
  public:
    FuzzScratchDir();
    ~FuzzScratchDir();
    FuzzScratchDir(const FuzzScratchDir&) = delete;
    FuzzScratchDir& operator=(const FuzzScratchDir&) = delete;
    const std::string& path() const { return m_path; } // ends in '/'
    std::string file(const std::string& name) const { return m_path + name; }
    // Makes the folder the program and user folder, with a "scenario" folder inside,
    // and sets the data paths from it.
    void useAsGameFolders() const;

  private:
    std::string m_path;
};

// The game form of a host path ('/' to '\').
std::string GamePath(const std::string& hostPath);
// The folder of the default data set that the build made.
std::string DatasetDir();

// Puts this machine's own state (game kind, rule options, dice recording, turn and
// selection, the generator's seed) to what a fresh machine starting a local game holds.
void ResetLocalGameState(uint32_t seed);
