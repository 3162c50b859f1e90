// The CRC-32 (IEEE 802.3, as zlib computes it) that stored files carry as their check value:
// save containers and replays.
#pragma once
#include <cstddef>
#include <cstdint>

namespace SaveSystem {

// The value of no bytes: the start of a running check value.
uint32_t Crc32Start();
// The running value `crc` continued over n bytes.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t n);

} // namespace SaveSystem
