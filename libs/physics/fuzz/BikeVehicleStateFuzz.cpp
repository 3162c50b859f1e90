// Fuzz entry for the vehicle's whole-state readers on the sample bike, as a replay, a rewind
// or a peer feeds them: the walk reaches the bike's input handler and its rider. The first
// byte picks the form (bit 0: compact); the rest is the record. A record is either refused,
// leaving the bike's state exactly as it was, or taken; the bike then rides a few steps on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/physics/fuzz/SampleBike.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    static PhysicsSample::SampleBike* sample = new PhysicsSample::SampleBike();
    Require(*sample->fault == '\0');
    Physics::Vehicle& bike = sample->bike;
    // Every input starts from the same state.
    static const std::vector<uint8_t> start = sample->State(false);
    {
        NET::BitStream s(start.data(), uint32_t(start.size()));
        Require(bike.ReadState(s));
    }
    const bool compact = data[0] & 1;
    NET::BitStream stream(data + 1, uint32_t(size - 1));
    const bool taken = compact ? bike.ReadCompactState(stream) : bike.ReadState(stream);
    if (!taken) {
        Require(sample->State(false) == start);
        return 0;
    }
    sample->Run(0.04f, 60, 0, 20, 10);
    return 0;
}
