// The fuzz targets' seed files as the tests check them: read whole, and rewritten from the
// records the code now writes when QEL_WRITE_SEEDS is set (after a record changed on purpose).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace PhysicsTest {

inline void RewriteSeedFileIfAsked(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!std::getenv("QEL_WRITE_SEEDS")) return;
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// The file's bytes, at most `limit` of them; empty (and a failure) when it cannot be opened.
inline std::vector<uint8_t> ReadSeedFile(const std::string& path, size_t limit = 8192)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    if (!f) return bytes;
    bytes.resize(limit);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

} // namespace PhysicsTest
