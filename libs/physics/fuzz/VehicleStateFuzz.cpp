// Fuzz entry for the vehicle's whole-state readers, as a replay, a rewind or a peer feeds
// them, on the sample car. The first byte picks the form (bit 0: compact); the rest is the
// record. A record is either refused, leaving the car's state exactly as it was, or taken;
// the car then drives a few steps on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/physics/fuzz/SampleCar.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    static PhysicsSample::SampleCar* sample = new PhysicsSample::SampleCar();
    Require(*sample->fault == '\0');
    Physics::Vehicle& car = sample->car;
    // Every input starts from the same state.
    static const std::vector<uint8_t> start = sample->FullState();
    {
        NET::BitStream s(start.data(), uint32_t(start.size()));
        Require(car.ReadState(s));
    }
    const bool compact = data[0] & 1;
    NET::BitStream stream(data + 1, uint32_t(size - 1));
    const bool taken = compact ? car.ReadCompactState(stream) : car.ReadState(stream);
    if (!taken) {
        Require(sample->FullState() == start);
        return 0;
    }
    for (int i = 0; i < 4; ++i) sample->Step(uint8_t(i * 40), uint8_t(i & 1 ? 60 : 0), int8_t(i * 20 - 30));
    return 0;
}
