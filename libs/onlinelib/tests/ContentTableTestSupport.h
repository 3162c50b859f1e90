// The downloadable-content table file as the service publishes it: two little-endian sizes
// (the table's text, then its texts block), the table, the texts, all packed with zlib.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libs/iolib/RawInflater.h"

namespace ContentTableTest {

inline std::vector<uint8_t> TableFile(const std::string& xml, const std::vector<uint8_t>& texts = {})
{
    std::vector<uint8_t> raw;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) raw.push_back(uint8_t(v >> (8 * i)));
    };
    put(uint32_t(xml.size()));
    put(uint32_t(texts.size()));
    raw.insert(raw.end(), xml.begin(), xml.end());
    raw.insert(raw.end(), texts.begin(), texts.end());
    std::vector<uint8_t> packed;
    EXPECT_TRUE(DeflateZlibBlock(raw.data(), raw.size(), packed));
    return packed;
}

} // namespace ContentTableTest
