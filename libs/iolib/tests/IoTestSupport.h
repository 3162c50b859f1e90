// Shared set-up of the file layer tests: a temporary installation folder made the
// installation root, the layer's process-wide state reset, and helpers to write files and
// archives into it.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixWriter.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/iolib/RamDrive.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/PCFileSystem.h"
#include "cmake/TestTempFolder.h"

namespace iotest {

// A static inside an inline function is one object for the whole program, so the callback and the
// tests share one list whichever source file they are in.
inline std::vector<std::string>& IoErrors()
{
    static std::vector<std::string> s;
    return s;
}
inline int RecordIoError(const char* message)
{
    IoErrors().push_back(message);
    return 0;
}
// Compares whole messages; a text that merely contains the wanted one is not counted.
inline size_t CountErrors(const std::string& text)
{
    size_t n = 0;
    for (const std::string& e : IoErrors()) n += e == text ? 1 : 0;
    return n;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Appends a little-endian 32-bit value (archive and package records written by hand).
inline void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// The same size and seed give the same bytes on each run, so a test can compare contents without a
// data file. The top byte is taken because the low bits of such a generator repeat after a short
// period.
inline std::vector<uint8_t> Pattern(size_t n, uint32_t seed)
{
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        v[i] = uint8_t(x >> 24);
    }
    return v;
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter keeps names apart when two tests of one run read the same clock value.
        m_root = std::filesystem::path(QelTest::TempFolder()) /
                 ("iolib_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" + std::to_string(s_counter++));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        ASSERT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));
        ZUN::IFileSystem::MountDefaultFileSystem();
        CMixerFileSystem::CreateInstance();
        ResetLayer();
    }
    void TearDown() override
    {
        // Asynchronous file work has to end before the layer is reset and the folder under it is
        // deleted.
        ZUN::WaitForAsyncFiles();
        ResetLayer();
        ZUN::SetInstallRoot("");
        std::filesystem::remove_all(m_root);
    }
    // Static and callable in the middle of a test, for one that runs several cases in the same
    // folder.
    static void ResetLayer()
    {
        CMixerRTLib::CloseAll();
        // Has to follow CloseAll, which moves archives still in use to the released list; this
        // frees those nobody uses any more.
        CMixerRTLib::FreeReleasedLibs();
        CMixerRTLib::ClearValidLibs();
        CMixerRTLib::ClearExpectedDigests();
        CMixerRTLib::SetIOErrorCallback(&RecordIoError);
        CMixerRTLib::SetDigestFailureCallback(nullptr);
        SetGlobalFileSource(kFileSourceDiskThenArchives);
        SetThreadFileSource(kFileSourceDefault);
        SetLanguageFolder("");
        CXR_RamDrive::GetInstance()->UnloadAll();
        ClearDataIntegrityMark();
        // Cleared last, so errors reported during the reset itself do not count for the next test.
        IoErrors().clear();
    }

    std::filesystem::path Native(const std::string& rel) const { return m_root / rel; }
    // Missing parent folders are made first, since opening a stream does not create them; an
    // existing file is replaced.
    void WriteFile(const std::string& rel, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::path p = Native(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteText(const std::string& rel, const std::string& text) const { WriteFile(rel, Bytes(text)); }
    std::vector<uint8_t> ReadNative(const std::string& rel) const
    {
        std::ifstream in(Native(rel), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reads a whole file through a buffered file; empty and a failure when it does not open.
    static std::vector<uint8_t> ReadThroughLayer(const char* name, int source = 0, bool* opened = nullptr)
    {
        CEnFile f;
        bool ok = f.Open(name, "rb", source, false);
        if (opened) *opened = ok;
        std::vector<uint8_t> out;
        if (!ok) return out;
        out.resize(size_t(f.GetSize()));
        // An empty file skips the read, as an empty vector may have no buffer to pass.
        int64_t got = out.empty() ? 0 : f.Read(out.data(), 1, int64_t(out.size()));
        // After a short read only the bytes that arrived are returned, so a comparison fails
        // instead of passing on zero padding.
        out.resize(size_t(got));
        return out;
    }

    std::filesystem::path m_root;
    // Shared by the fixtures derived from this class, so it counts tests across them.
    static inline int s_counter = 0;
};

} // namespace iotest
