/*
 * Moves the physics time step along a speed curve while the element is active. Enter saves the
 * simulation's time step, Update scales it by the curve's value for the elapsed time and reports
 * phases, and Exit puts it back. Update scales the saved step and not the current one, so the
 * factors do not build up from frame to frame.
 */
#include "game/race/SlowDownRaceElement.h"

#include <algorithm>
#include <cmath>

#include "game/components/PhysicsSimulation.h"
#include "game/race/RaceStepController.h"
#include "game/race/RaceSteppingHost.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/genericlib/MetadataRegistration.h"

// The lower-case "race" of the name is what the race configurations write.
ZUN_METADATA_DEFINE(SlowDownRaceElement::Config, "SlowDownraceElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("SlowDownRaceElementConfig"));
    c.Member("FirstDuration", &SlowDownRaceElement::Config::FirstDuration);
    c.Member("StillDuration", &SlowDownRaceElement::Config::StillDuration);
    c.Member("SecondDuration", &SlowDownRaceElement::Config::SecondDuration);
    c.Member("FirstExponent", &SlowDownRaceElement::Config::FirstExponent);
    c.Member("SecondExponent", &SlowDownRaceElement::Config::SecondExponent);
    c.Member("MinRaceSpeed", &SlowDownRaceElement::Config::MinRaceSpeed);
}

uint64_t SlowDownRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("SlowDownRaceElementConfig");
    return s_id;
}

RaceElement* SlowDownRaceElement::Config::CreateElement() const { return CreateRaceElement<SlowDownRaceElement>(); }

namespace {

// A ramp shorter than this counts as none.
constexpr float kNoDuration = 0.000000001f;

} // namespace

SlowDownRaceElement::CurvePoint SlowDownRaceElement::SpeedCurve(float first, float still, float second,
                                                                float firstExponent, float secondExponent, float t)
{
    // The second test keeps the division below away from a zero duration. With first 1 and
    // exponent 2, t 0.5 gives (1 - 0.5) squared, 0.25.
    if (first > t && first > kNoDuration) {
        float s = std::max(0.0f, 1.0f - t / first);
        if (firstExponent != 1.0f) s = std::pow(s, firstExponent);
        return {s, 1};
    }
    // The bound is exclusive: with the default durations 1 and 2, t 3 already belongs to the ramp
    // up, at speed 0.
    if (t < first + still) return {0.0f, 2};
    if (t < first + still + second && second > kNoDuration) {
        float s = std::max(0.0f, (t - first - still) / second);
        if (secondExponent != 1.0f) s = std::pow(s, secondExponent);
        return {s, 3};
    }
    return {1.0f, 4};
}

const SlowDownRaceElement::Config& SlowDownRaceElement::Settings() const
{
    // These defaults apply when there is no configuration or it has another class.
    static const Config s_defaults;
    const auto* config = dynamic_cast<const Config*>(m_pConfig);
    return config ? *config : s_defaults;
}

void SlowDownRaceElement::Enter(const RaceTransitionContext&)
{
    m_fElapsed = 0.0f;
    m_iPhase = 0;
    const RaceSteppingHost* controller = RaceSteppingHost::GetRunning();
    if (const RaceStepController* stepper = controller ? controller->GetStepController() : nullptr) {
        stepper->GetRace()->SetFrozenDisplay(true);
        stepper->GetRace()->SyncVehicleGraphics();
    }
    // The simulation is reached through m_pRace and not through the stepper, so either can be
    // missing while the other is still used.
    const CXR_BaseVehicleManager* vehicles = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    m_pSimulation = vehicles ? vehicles->GetPhysicsSimulation() : nullptr;
    if (m_pSimulation) m_fSavedTimeStep = m_pSimulation->GetTimeStep();
}

void SlowDownRaceElement::Update(float dt)
{
    const RaceSteppingHost* controller = RaceSteppingHost::GetRunning();
    // Without a stepper the curve stands still, because m_fElapsed does not advance.
    if (!controller || !controller->GetStepController()) return;
    const Config& c = Settings();
    m_fElapsed += dt;
    const CurvePoint p =
        SpeedCurve(c.FirstDuration, c.StillDuration, c.SecondDuration, c.FirstExponent, c.SecondExponent, m_fElapsed);
    if (p.step <= 3 && p.step != m_iPhase) {
        // Only a phase that directly follows the last one is reported. If a long frame leads from
        // 1 straight to 3, m_iPhase becomes 3 and no notice is sent for 2 or 3.
        const bool next = p.step == m_iPhase + 1;
        m_iPhase = p.step;
        if (next) Notify(p.step, 0);
    }
    // Maps the curve onto the range from MinRaceSpeed to 1: with MinRaceSpeed 0.2 and s 0.25, the
    // step is 0.8 * 0.25 + 0.2 = 0.4 of the saved one.
    if (m_pSimulation) m_pSimulation->SetTimeStep(m_fSavedTimeStep * ((1.0f - c.MinRaceSpeed) * p.s + c.MinRaceSpeed));
}

void SlowDownRaceElement::Exit(const RaceTransitionContext&)
{
    Notify(4, 0);
    // Needed even after a full curve, and above all when the element is left midway with a scaled
    // step.
    if (m_pSimulation) m_pSimulation->SetTimeStep(m_fSavedTimeStep);
    const RaceSteppingHost* controller = RaceSteppingHost::GetRunning();
    if (RaceStepController* stepper = controller ? controller->GetStepController() : nullptr)
        stepper->SetTimeFactorUnclamped(1.0f);
}
