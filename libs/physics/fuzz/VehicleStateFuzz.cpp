// Fuzz entry for the vehicle's whole-state readers, as a replay, a rewind or a peer feeds
// them, on the sample car.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/physics/fuzz/SampleCar.h"
#include "libs/physics/fuzz/WholeStateInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PhysicsSample::SampleCar* sample = new PhysicsSample::SampleCar();
    PhysicsSample::Require(*sample->fault == '\0');
    static const std::vector<uint8_t> start = sample->FullState();
    return PhysicsSample::FeedWholeState(sample->car, start, data, size, [] { return sample->FullState(); }, [] {
        for (int i = 0; i < 4; ++i) sample->Step(uint8_t(i * 40), uint8_t(i & 1 ? 60 : 0), int8_t(i * 20 - 30));
    });
}
