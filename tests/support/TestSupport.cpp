/*
 * Gives tests and fuzz targets folders that live as long as an object, and turns host paths into
 * the game's form. A constructor makes the folder and stores its path with a closing '/', so names
 * can be appended directly.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/Kernel.h"

TempDir::TempDir()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char templ[] = "/tmp/varnholt-test-XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    m_path = std::string(templ) + "/";
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::filesystem::path p(m_path + name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void TempDir::write(const std::string& name, const std::string& text) const
{
    write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> TempDir::read(const std::string& name) const
{
    std::ifstream in(m_path + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TestFolders::TestFolders()
{
    // The members are built before this body runs, so both folders exist by now.
    KernelSetFolders(program.path(), user.path());
}
TestFolders::~TestFolders()
{
    // Runs before the members' destructors, so the kernel layer lets go of the folders before they
    // are deleted.
    KernelSetFolders("", "");
}

FuzzScratchDir::FuzzScratchDir()
{
    char templ[] = "/dev/shm/varnholt-fuzz-XXXXXX";
    char fallback[] = "/tmp/varnholt-fuzz-XXXXXX";
    const char* made = mkdtemp(templ);
    if (!made) made = mkdtemp(fallback);
    if (!made) std::abort();
    m_path = std::string(made) + "/";
}

FuzzScratchDir::~FuzzScratchDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string GamePath(const std::string& hostPath)
{
    std::string s = hostPath;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

#ifndef VARNHOLT_DATASET
#define VARNHOLT_DATASET "."
#endif
std::string DatasetDir()
{
    return std::string(VARNHOLT_DATASET) + "/";
}
