/*
 * Times how long the respawn control is held and, once that passes the limit while the vehicle is
 * slow enough, notifies the race and has the vehicle's AI component wait for the respawn. In the
 * testers' mode the physics component is told to respawn directly instead, for as long as the hold
 * lasts. Update relies on state kept between calls, which Reset returns to no press.
 */
#include "libs/gamelib/ManualRespawn.h"

#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace {
bool s_testersMode = false;
// Held this long in the testers' mode, the vehicle skips this many samples a step.
constexpr float kFastForwardAfter = 2.0f;
constexpr int kFastForwardSamples = 5;
} // namespace

ZUN_METADATA_DEFINE(ManualRespawn::Params, "ManualRespawnParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("ManualRespawnParams"));
    c.Member("PressingTime", &ManualRespawn::Params::PressingTime);
    c.Member("SpeedMax", &ManualRespawn::Params::SpeedMax);
}

ZUN_METADATA_DEFINE(ManualRespawn, "ManualRespawn")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("ManualRespawn"));
    c.Member("RespawnPressed_PrevFrame", &ManualRespawn::RespawnPressed_PrevFrame);
    c.Member("RespawnPressedTime", &ManualRespawn::RespawnPressedTime);
}

ManualRespawn::Params::Params() { Id = ZUN::CObjectId("ManualRespawn"); }

uint64_t ManualRespawn::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("ManualRespawnParams");
    return s_id;
}

PlayElement* ManualRespawn::Params::CreateElement() const { return MemNew<ManualRespawn>(); }

uint64_t ManualRespawn::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("ManualRespawn");
    return s_id;
}

void ManualRespawn::SetTestersMode(bool on) { s_testersMode = on; }

bool ManualRespawn::IsTestersMode() { return s_testersMode; }

void ManualRespawn::Reset()
{
    RespawnPressed_PrevFrame = false;
    m_bRespawningNow = false;
    m_bFastForwardUsed = false;
    RespawnPressedTime = -1.0f;
    m_bFirstStep = true;
    // The mode is copied here, so a call to SetTestersMode takes effect only at the next Reset.
    m_bTesters = s_testersMode;
}

void ManualRespawn::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    (void)vehicles;
    (void)count;
    if (!m_pPhysics || !m_pPlay) return;
    const auto* p = static_cast<const Params*>(m_pParams);
    CAbsRace* race = m_pPlay->GetRace();
    CXR_PhysicsComponent::DriverInput& input = m_pPhysics->GetDriverInput();
    // No respawn while the race holds the vehicles on the grid.
    if (race && race->IsHoldingVehicles()) input.bRespawn = 0;
    const float now = m_pPlay->GetRaceClock();
    const bool held = input.bRespawn != 0;
    const bool remote = m_pPhysics->GetState() & CXR_PhysicsComponent::kStateRemote;
    // A negative time means no press is being timed. The clock is noted only on the step the
    // control goes down, and a press on a remote vehicle stays untimed.
    if (!held) RespawnPressedTime = -1.0f;
    else if (!RespawnPressed_PrevFrame) RespawnPressedTime = remote ? -1.0f : now;
    RespawnPressed_PrevFrame = held;
    m_bRespawningNow = false;

    const float pressing = p ? p->PressingTime : 0.0f;
    const float speedMax = p ? p->SpeedMax : 0.0f;
    const float h = now - RespawnPressedTime;
    // With PressingTime 1 and SpeedMax 5, a press at clock 10 fires on the first step past 11 with
    // the speed under 5.
    if (RespawnPressedTime > 0.0f && h > pressing && (m_pPhysics->GetSpeed() < speedMax || m_bTesters)) {
        if (m_bTesters) {
            m_bRespawningNow = true;
            const int advance = h > kFastForwardAfter ? kFastForwardSamples : 0;
            if (advance > 0) m_bFastForwardUsed = true;
            // The first step respawns without advance; after that nothing happens until the hold
            // passes 2 seconds, then each step advances 5 samples.
            if (m_bFirstStep || advance > 0) m_pPhysics->Respawn(true, advance, nullptr);
            m_bFirstStep = false;
            return;
        }
        // The time is dropped while the held flag stays set, so one press makes one request until
        // the control is released.
        RespawnPressedTime = -1.0f;
        if (!remote && race) race->Notify(kEventRespawnRequest, 0);
        // The car waits a moment and is put back on the road at its sample.
        if (CXR_AIComponent* ai = AI()) ai->EnterWaitToRespawn(0);
        return;
    }
    m_bFirstStep = true;
}
