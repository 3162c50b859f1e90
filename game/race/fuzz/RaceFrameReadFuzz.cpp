// Fuzz entry: any bytes as a recorded frame of the sample race (two sample cars in the
// Bullet world). The first byte chooses the kind that reads it (0 the vehicles whole, 1
// their positions, 2 the dynamics, 3 the player's aids); the rest is the frame. A frame taken
// must leave a race that steps on; a positions or aids frame refused leaves the race as it
// was.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/race/replay/BaseVehicleManagerReplay.h"
#include "game/race/replay/DynamicsReplay.h"
#include "game/race/replay/RealismSettingsReplay.h"
#include "game/race/tests/ReplayRaceSupport.h"

using namespace Replay;

namespace {

struct Race {
    Race()
    {
        std::string why;
        if (!setup.Open(2, why)) __builtin_trap();
        for (int i = 0; i < 20; ++i) setup.Step();
        whole.Bind(setup.race);
        positions.m_bPositionOnly = true;
        positions.Bind(setup.race);
        dynamics.Bind(setup.race);
        aids.Bind(setup.race);
        NET::BitStream s(1u << 18);
        whole.Write(s);
        start.assign(s.GetData(), s.GetData() + s.GetByteLength());
        NET::BitStream a(64);
        aids.Write(a);
        startAids.assign(a.GetData(), a.GetData() + a.GetByteLength());
    }
    ReplayRaceTest::SampleRaceSetup setup;
    BaseVehicleManagerReplay whole, positions;
    DynamicsReplay dynamics;
    RealismSettingsReplay aids;
    std::vector<uint8_t> start, startAids;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536) return 0;
    static Race race;
    RawDataReplay* kinds[] = {&race.whole, &race.positions, &race.dynamics, &race.aids};
    RawDataReplay& kind = *kinds[data[0] % 4];
    const uint64_t before = race.setup.Hash();
    NET::BitStream frame(data + 1, uint32_t(size - 1));
    const bool taken = kind.Read(frame, false);
    if (!taken && (&kind == &race.positions || &kind == &race.aids) && race.setup.Hash() != before) __builtin_trap();
    race.setup.Step();
    // Back to the frame the next input starts from.
    NET::BitStream back(race.start.data(), uint32_t(race.start.size()));
    NET::BitStream backAids(race.startAids.data(), uint32_t(race.startAids.size()));
    if (!race.whole.Read(back, false) || !race.aids.Read(backAids, false)) __builtin_trap();
    return 0;
}
