// The checksum every transport datagram ends with: two running sums of the bytes taken as
// signed values, modulo 65536 (b × 65536 + a). It catches damage, not forgery.
#pragma once
#include <cstddef>
#include <cstdint>

namespace NET {

uint32_t DatagramChecksum(const void* bytes, size_t n);

} // namespace NET
