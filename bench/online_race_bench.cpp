// The online race's network work per step. A phantom packet of five records written, read
// back and merged into a remote car's slot, which is then replayed one step: goal at least
// 200,000 a second (4,000 phantoms of a race sending six packets a second, many times
// over), no allocation. The local car's five samples taken and written: goal far within the
// 9,000 us a prediction may take, never abandoned, no allocation. A frame of whole-vehicle
// synchronisation in a race of 16: the local car's entry written and the fifteen other
// cars' entries read, applied and smoothed: goal at least 20,000 frames a second, no
// allocation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/NetPhantomSlot.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/tests/PlainTestCar.h"

namespace {

class Car : public IPhantomSource {
public:
    void CaptureState(NetPhantomState& out) const override
    {
        out.Reset();
        out.position = {12.0f, 3.0f, z};
        out.velocity = {0.5f, 0.0f, 25.0f};
        out.rotation = {0.0f, 0.0998f, 0.0f, 0.995f};
        out.distance = 1500.0f - z;
    }
    float z = 0.0f;
};

void BM_PhantomPacketWriteReadMerge(benchmark::State& state)
{
    NetPackedState records[5];
    CAbsVehicleResults results;
    PhantomObject phantom;
    NetPhantomSlot slot;
    slot.Setup({}, &phantom, &results, 1500.0f);
    uint32_t tick = 100;
    NET::BitStream out;
    NetPhantomState states[5];
    int merged = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int k = 0; k < 5; ++k) {
            NetPhantomState s;
            s.position = {12.0f, 3.0f, 0.1f * float(tick + 4 * uint32_t(k))};
            s.rotation = {0.0f, 0.0998f, 0.0f, 0.995f};
            s.tick = tick + 4 * uint32_t(k);
            s.distance = 1500.0f - s.position.z;
            PackNetPhantomState(s, records[k]);
        }
        out.Rewind();
        NetPhantomPacket::Write(out, tick, records, 5);
        NET::BitStream in(out.GetData(), out.GetByteLength());
        uint32_t sent = 0;
        const int n = NetPhantomPacket::Read(in, sent, states);
        slot.MergeStates(states, n, tick);
        slot.Update(tick, 0.04f);
        merged += n;
        ++tick;
    }
    ReportAllocations(state, before);
    state.counters["packets/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (merged != 5 * int(state.iterations())) state.SkipWithError("a packet did not read whole");
}
BENCHMARK(BM_PhantomPacketWriteReadMerge);

void BM_LocalCarFiveSamplesWritten(benchmark::State& state)
{
    Car car;
    SyncPhantom local({0x5000, 0, 0}, &car, 0.04f);
    NET::BitStream out;
    uint32_t tick = 1;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        out.Rewind();
        car.z += 1.0f;
        if (!local.WriteState(out, tick++)) state.SkipWithError("nothing written");
        benchmark::DoNotOptimize(out.GetBitLength());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_LocalCarFiveSamplesWritten)->Unit(benchmark::kMicrosecond);

// A four-wheeled car of 1200 kg with an input handler.
struct PhysicsCar {
    PhysicsCar()
    {
        PhysicsTest::SetUpPlainCar(vehicle);
    }
    Physics::Vehicle vehicle{4};
};

void BM_VehicleSyncFrameOfSixteen(benchmark::State& state)
{
    constexpr int kRemote = 15;
    PhysicsCar own;
    PhysicsCar copies[kRemote];
    SyncVehicle local({0x5000, 0, 0}, &own.vehicle, true, 1.0f / 60.0f);
    std::vector<std::unique_ptr<SyncVehicle>> replicas;
    for (int i = 0; i < kRemote; ++i)
        replicas.push_back(
            std::make_unique<SyncVehicle>(NetParticipantKey{0x5001 + uint64_t(i), 0, 0}, &copies[i].vehicle, false, 1.0f / 60.0f));
    NET::BitStream out;
    uint32_t tick = 1000;
    float z = 0.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        z += 0.5f;
        own.vehicle.SetPose({10.0f, 1.0f, z}, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, 30.0f});
        out.Rewind();
        if (!local.WriteState(out, tick)) state.SkipWithError("nothing written");
        for (const auto& r : replicas) {
            out.SetCursor(0);
            if (!r->ReadState(out, tick + 2)) state.SkipWithError("an entry was refused");
            r->PreUpdate(tick + 2, 1.0f / 60.0f);
            r->PostUpdate(tick + 2, 1.0f / 60.0f);
        }
        ++tick;
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    for (const auto& r : replicas)
        if (r->GetAppliedCount() != uint32_t(state.iterations())) state.SkipWithError("an entry was not applied");
}
BENCHMARK(BM_VehicleSyncFrameOfSixteen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
