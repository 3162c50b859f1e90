// Fuzz entry for the race messages a peer sends: the first byte picks the record (0 a
// sector, 1 a lap, 2 a race result, 3 the host's table of up to 16 results, 4 a car's
// driving aids as a stored object image), the rest is read as it arrives. An accepted
// record is within its ranges and writes back to the bytes it was read from; an accepted
// image writes again and reads back to the same aids.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/gamelib/NetRaceResults.h"
#include "libs/onlinelib/ObjectBlock.h"
#include "libs/physics/RealismSettings.h"

namespace {

void Check(bool ok) { if (!ok) std::abort(); }

// The record written again equals the bits it was read from.
void SameBits(const NET::SerializableInterface& r, const uint8_t* data, uint32_t bits)
{
    NET::BitStream out;
    r.Write(out);
    Check(out.GetBitLength() == bits);
    const uint32_t whole = bits / 8;
    Check(std::memcmp(out.GetData(), data, whole) == 0);
    if (bits % 8) {
        const uint8_t mask = uint8_t(0xFF00u >> (bits % 8));
        Check((out.GetData()[whole] & mask) == (data[whole] & mask));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const uint8_t kind = data[0] % 5;
    NET::BitStream in(data + 1, uint32_t(size - 1));
    if (kind == 4) {
        const ZUN::Metadata::Class* cls = Physics::RealismSettings::GetMetaClass();
        Physics::RealismSettings aids;
        if (!ONLINE::ReadObjectBlock(&aids, cls, in)) return 0;
        NET::BitStream out;
        Check(ONLINE::WriteObjectBlock(out, cls, &aids));
        Physics::RealismSettings again;
        NET::BitStream back(out.GetData(), out.GetByteLength());
        Check(ONLINE::ReadObjectBlock(&again, cls, back));
        NET::BitStream a, b;
        aids.Write(a);
        again.Write(b);
        Check(a.GetBitLength() == b.GetBitLength() && std::memcmp(a.GetData(), b.GetData(), a.GetByteLength()) == 0);
        return 0;
    }
    if (kind == 0 || kind == 1) {
        SNetSectorResult sector;
        SNetLapResult lap;
        SNetSplitRecord& r = kind == 0 ? static_cast<SNetSplitRecord&>(sector) : lap;
        if (!(kind == 0 ? sector.Read(in) : lap.Read(in))) return 0;
        Check(std::isfinite(r.first) && std::isfinite(r.second));
        Check(kind == 0 ? r.index >= 0 && r.index < 4 : r.index >= -1 && r.index < 16);
        SameBits(r, data + 1, in.GetCursor());
        return 0;
    }
    const int count = kind == 2 ? 1 : 16;
    for (int i = 0; i < count; ++i) {
        const uint32_t start = in.GetCursor();
        SNetRaceResult r;
        if (!r.Read(in)) return 0;
        Check(in.GetCursor() - start == SNetRaceResult::kBits);
        Check(std::isfinite(r.raceTime) && std::isfinite(r.distanceRun) && r.lap >= 0 && r.lap < 256);
        if (start % 8 == 0) SameBits(r, data + 1 + start / 8, SNetRaceResult::kBits);
    }
    return 0;
}
