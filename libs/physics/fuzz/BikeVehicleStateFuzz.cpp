// Fuzz entry for the vehicle's whole-state readers on the sample bike, as a replay, a rewind
// or a peer feeds them: the walk reaches the bike's input handler and its rider.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/physics/fuzz/SampleBike.h"
#include "libs/physics/fuzz/WholeStateInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PhysicsSample::SampleBike* sample = new PhysicsSample::SampleBike();
    PhysicsSample::Require(*sample->fault == '\0');
    static const std::vector<uint8_t> start = sample->State(false);
    return PhysicsSample::FeedWholeState(
        sample->bike, start, data, size, [] { return sample->State(false); },
        [] { sample->Run(0.04f, 60, 0, 20, 10); });
}
