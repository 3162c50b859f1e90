// What the turbo of the player's car did in the run's races, read from the current race each
// frame and printed in the run's report: the highest boost (the intake pressure the turbine
// gave the engine, 1 is none) and the turbine's top speed as a share of its most, how many
// frames the anti-lag held the exhaust up, the anti-lag's flames (each a pop the car's exhaust
// publishes, heard on the exhaust's own events rather than sampled a frame at a time), and the
// turbine's sounds that played through the sound library, by their wave's name ("Qel2 turbo:
// race 1: turbo boost 1.08, turbine 91 % of 150000 rpm, anti-lag 212 frames, anti-lag pops 9,
// turbine heard Spool, Whine, Valve"). Nothing for a run whose player never drove a turbo car.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/audio/TurbineSound.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceSoundWatch.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/Publisher.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/physics/Engine.h"
#include "libs/physics/TurboCharger.h"
#include "libs/soundlib/Sound.h"
#include "platform/engine/Sound.h"

namespace {

// Counts the anti-lag's flames of the car it listens to. The physics may step on another
// thread than the frame's end reads the count on.
class FlameCounter : public Physics::ExhaustEventObserver {
public:
    void OnBackfire() override {}
    void OnAntiLagFlame() override { m_flames.fetch_add(1, std::memory_order_relaxed); }
    void Listen(Physics::Vehicle* car)
    {
        m_subscriber.Detach();
        if (car) car->SubscribeExhaust(m_subscriber);
    }
    int Take() { return m_flames.exchange(0, std::memory_order_relaxed); }

private:
    std::atomic<int> m_flames{0};
    SubscriberHelper<Physics::ExhaustEventObserver> m_subscriber{this};
};

// One race of the run whose player's car had a turbo.
struct TurboRace {
    float boost = 0.0f;
    float turbineShare = 0.0f;
    float maxRpm = 0.0f;
    int antiLagFrames = 0;
    int pops = 0;
    std::set<std::string> heard;
};

std::vector<TurboRace> s_turboRaces;
const CAbsRace* s_turboRace = nullptr;
const Physics::Vehicle* s_car = nullptr;
FlameCounter s_flames;

void ReadTurbo()
{
    const CAbsRace* race = CurrentRace.Get();
    const VData* player = race ? race->GetHumanVData(0) : nullptr;
    CXR_BaseVehicle* vehicle = player ? player->vehicle : nullptr;
    CXR_PhysicsComponent* car = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    const Physics::TurboCharger* turbo = car ? car->GetEngine().GetTurboCharger() : nullptr;
    if (race != s_turboRace || car != s_car) {
        s_turboRace = race;
        s_car = car;
        s_flames.Listen(turbo ? car : nullptr);
        s_flames.Take();
        if (turbo) s_turboRaces.emplace_back();
    }
    if (!turbo || s_turboRaces.empty()) return;
    TurboRace& now = s_turboRaces.back();
    const Physics::Engine& engine = car->GetEngine();
    now.boost = std::max(now.boost, engine.m_intakeManifoldPressure);
    now.maxRpm = turbo->GetProperties().m_maxRPM;
    if (now.maxRpm > 0.0f) now.turbineShare = std::max(now.turbineShare, turbo->GetTurbineRpm() / now.maxRpm);
    if (engine.m_antiLagIntervention > 0.0f) ++now.antiLagFrames;
    now.pops += s_flames.Take();
    // The turbine's whistles and dump valve as the sound library plays them for the focused
    // car, which is the player's.
    const CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance();
    const CXR_SoundComponent* focus = sounds ? sounds->GetFocus() : nullptr;
    const TurbineSound* turbine = focus ? focus->GetTurbine() : nullptr;
    if (!turbine) return;
    auto listen = [&](const CXR_Sound* sound) {
        const ZUN::ISound* voice = sound ? sound->GetEngineSound() : nullptr;
        if (!voice || !sound->IsPlaying() || voice->GetState() != ZUN::ISound::kStatePlaying) return;
        const std::string name = RaceSoundWatch::VoiceName(*voice);
        if (!name.empty()) now.heard.insert(name);
    };
    for (int i = 0; i < TurbineSound::kMaxWaveForms; ++i) listen(turbine->GetSound(i));
    listen(turbine->GetDumpValveSound());
}

void PrintTurbo(std::FILE* out)
{
    if (s_turboRaces.empty()) return;
    std::string line;
    for (size_t i = 0; i < s_turboRaces.size(); ++i) {
        const TurboRace& r = s_turboRaces[i];
        std::string heard;
        for (const std::string& name : r.heard) heard += (heard.empty() ? "" : ", ") + name;
        char text[200];
        std::snprintf(text, sizeof text,
                      "race %zu: turbo boost %.2f, turbine %.0f %% of %.0f rpm, anti-lag %d frames, anti-lag pops %d, "
                      "turbine heard %s",
                      i + 1, double(r.boost), double(r.turbineShare * 100.0f), double(r.maxRpm), r.antiLagFrames,
                      r.pops, heard.empty() ? "nothing" : heard.c_str());
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    std::fprintf(out, "Qel2 turbo: %s\n", line.c_str());
}

const bool s_turboReportAdded = ProgramReportLines::AddFrameReader(&ReadTurbo) && ProgramReportLines::Add(&PrintTurbo);

} // namespace
