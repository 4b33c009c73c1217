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
    const std::string& path() const { return m_path; }  // ends in '/'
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

// The game form of a host path ('/' to '\').
std::string GamePath(const std::string& hostPath);
// The folder of the default data set that the build made.
std::string DatasetDir();
