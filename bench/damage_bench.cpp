// The damage model of one vehicle: 40 damageable parts, a collision every step; and the
// state record a replay or rewind writes and reads back.
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "game/components/DamageComponent.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {

// Stands in for the vehicle on both sides of the damage component: it answers the queries with
// constants and stores the factors, gear engagement and steering offset that the effects write, so
// later reads return the changed values.
class BenchVehicle : public DamageVehicleValues, public DamageEffectTarget {
public:
    float GetSteeringAngle() const override { return 0.2f; }
    float GetMaxSteeringAngle() const override { return 0.6f; }
    float GetEngineAngularSpeed() const override { return 800.0f; }
    float GetOverRevSpeed() const override { return 7000.0f; }
    float GetRevLimit() const override { return 8000.0f; }
    bool HasTurbo() const override { return true; }
    float GetMass() const override { return 1200.0f; }
    bool GetBoundingBox(float min[3], float max[3]) const override
    {
        for (int a = 0; a < 3; ++a) {
            min[a] = -2.0f;
            max[a] = 2.0f;
        }
        return true;
    }
    // There is no range check: f must be below 5 and w below 4, the dimensions of the table.
    float GetFactor(Factor f, int w) const override { return factors[f][w]; }
    void SetFactor(Factor f, int w, float v) override { factors[f][w] = v; }
    float GetGearEngage() const override { return engage; }
    void SetGearEngage(float v) override { engage = v; }
    float GetSteeringOffset() const override { return offset; }
    void SetSteeringOffset(float v) override { offset = v; }
    float GetMaxSteeringOffset() const override { return 0.1f; }
    float GetSteeringInput() const override { return 0.1f; }
    // A constant in place of a random number makes every run follow the same course.
    float RandomUnitFloat() override { return 0.5f; }
    int GetGearCount() const override { return 6; }
    int GetTransmissionGearCount() const override { return 6; }
    // The limit is dropped, so both gear counts stay at 6 whatever the damage does.
    void SetTopGearLimit(int) override {}
    float factors[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    float engage = 0.0f, offset = 0.0f;
};

// Writes the settings as text, turns them into an image and returns the path for Init. The
// returned .xml name is not itself written here: the text is in _src.xml and the image shares the
// returned name's stem with .bml.
std::string BuildSettings()
{
    // The settings are written and read anywhere on the disk.
    ZUN::SetInstallRoot("/");
    const std::string base = QelTest::TempFolder() + "damage_bench";
    std::ofstream xml(base + "_src.xml");
    xml << "<DamageComponentSettings ScratchMultiplier=\"1\" VehicleImpulseMultiplier=\"1\" "
           "MinImpulseThreshold=\"10\" MinRelSpeedThreshold=\"1\">\n<DamageZones>\n"
           "<Zone ID=\"Front\" Min=\"0;0;0.5\" Max=\"1;1;1\"/><Zone ID=\"Rear\" Min=\"0;0;0\" Max=\"1;1;0.5\"/>\n"
           "</DamageZones>\n<ScratchEffect ID=\"S1\" AffectedBy=\"Front\"/><ScratchEffect ID=\"S2\" AffectedBy=\"Rear\"/>\n"
           "<WreckControllerSettings DamageAmount=\"0.0001\" DamageThreshold=\"1\"/>\n<DamageablePartList>\n";
    static const char* const kKinds[] = {"Engine Power", "BrakingPower", "SpringStiffness", "GearsEngage", "Steering Angle"};
    // Parts 4, 8 and so on up to 36 need the part before them broken while steering; part 4 waits
    // for part 3. The other 31 react to a collision or over-revving, odd ones at the front and
    // even ones at the rear. Part 0 has no predecessor, so it joins the second group.
    for (int i = 0; i < 40; ++i) {
        xml << "<DamageablePart key=\"Part" << i << "\" area=\"Area" << i % 6 << "\">";
        if (i % 4 == 0) xml << "<FrameTimeCheck/>";
        xml << "<Effects><Performances key=\"" << kKinds[i % 5] << "\" Value=\"0.001\"/></Effects><DamageCause>";
        if (i % 4 == 0 && i > 0) xml << "<And><IsBroken key=\"Part" << i - 1 << "\"/><IsSteering/></And>";
        else xml << "<Or><IsColliding Zone=\"" << (i % 2 ? "Front" : "Rear") << "\" MinIntensity=\"0\" MaxIntensity=\"1e9\"/><TimedInOverRev TimeToLive=\"1e6\"/></Or>";
        xml << "</DamageCause></DamageablePart>\n";
    }
    xml << "</DamageablePartList>\n</DamageComponentSettings>\n";
    // Closing flushes the text to disk, which has to happen before WriteImage reads the file.
    xml.close();
    GetXmlManager()->WriteImage((base + "_src.xml").c_str(), (base + ".bml").c_str(), false);
    return base + ".xml";
}

// Creates one component on the first call and shares it between both benchmarks. It stays bound to
// the vehicle of that first call; a different argument later is ignored. The vehicle is attached
// before Init loads the settings.
DamageComponent& Component(BenchVehicle& vehicle)
{
    static DamageComponent* s_component = [&] {
        auto* c = new DamageComponent;
        c->SetVehicleValues(&vehicle);
        c->SetEffectTarget(&vehicle);
        c->Init(BuildSettings().c_str());
        return c;
    }();
    return *s_component;
}

// The shared component is given this object's address, so it has static lifetime and is not a
// local of either benchmark.
BenchVehicle s_vehicle;

void BM_DamageStepWithCollision(benchmark::State& state)
{
    DamageComponent& d = Component(s_vehicle);
    // Once an error is set the timed loop runs no iterations, so the function can carry on without
    // a return.
    if (d.GetParts().Count() != 40) {
        state.SkipWithError("settings not loaded");
    }
    // The closing speed of 3 and the impulse of 50 exceed the settings' thresholds of 1 and 10.
    DamageComponent::Collision hit;
    hit.Point[2] = 1.5f;
    hit.RelativeVelocity[2] = -3.0f;
    hit.Normal[2] = 1.0f;
    hit.Impulse = 50.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        d.OnCollision(hit);
        d.Update(0.01f);
        // Mirrors the point for the next step. Within the box from -2 to 2, z = 1.5 lies at 0.875
        // of the length and -1.5 at 0.125, on either side of the 0.5 where the two zones meet.
        hit.Point[2] = -hit.Point[2];
    }
    ReportAllocations(state, before);
    // The component outlives this run, so its damage is cleared before another run or the state
    // benchmark uses it.
    d.ResetDamages();
}
BENCHMARK(BM_DamageStepWithCollision);

void BM_DamageStateWriteRead(benchmark::State& state)
{
    DamageComponent& d = Component(s_vehicle);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // Both streams are made anew in each iteration, so whatever they allocate counts towards
        // the reported figure.
        NET::BitStream out;
        d.WriteState(out);
        NET::BitStream in(out.GetWriteData(), out.GetByteLength());
        if (!d.ReadState(in)) {
            state.SkipWithError("the component refused the state it wrote");
            // SkipWithError does not leave the loop body by itself, hence the break.
            break;
        }
        benchmark::DoNotOptimize(out.GetBitLength());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_DamageStateWriteRead);

} // namespace

BENCHMARK_MAIN();
