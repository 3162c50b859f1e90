#include "libs/gamelib/BikeAIComponent.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/BikeAIStates.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/gamelib/RaceType.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/BikeInputHandler.h"
#include "libs/physics/HandlebarBikeInputHandler.h"

QEL_COMPONENT_CLASS_ID(CXR_BikeAIComponent, "BikeAIComponent")

ZUN_METADATA_DEFINE(CXR_BikeAIComponent, "BikeAIComponent")
{
    c.Parent<CXR_AIComponent>().StructId(ZUN::Hash64("BikeAIComponent"));
    c.Member("m_bCouldFall", &CXR_BikeAIComponent::m_bCouldFall);
}

CXR_BikeAIComponent::CXR_BikeAIComponent() { SetGrip({std::tan(kRideLean), kBrakingGrip}); }

void CXR_BikeAIComponent::BuildStates()
{
    using namespace BikeAIFSM;
    m_oFSM.Clear();
    GameFSMState* states[] = {MemNew<StateFollowRacingLine>(), MemNew<StateRaceFinished>(), MemNew<StateHumanControlled>(),
                              MemNew<StateRemoteGhost>(),      MemNew<StateOnStartGrid>(),  MemNew<StateRecover>(),
                              MemNew<StateOvertake>(),         MemNew<StateAvoid>(),        MemNew<StateOutOfTrack>(),
                              MemNew<StateFallen>(),           MemNew<StateBlueFlag>(),     MemNew<StateFlying>(),
                              MemNew<StateStarting>(),         MemNew<StateWaitToRespawn>(), MemNew<StateInBox>()};
    for (GameFSMState* s : states) {
        if (!s) continue;
        s->Init(this, GetPhysics(), GetPlayComponent());
        m_oFSM.Add(s);
    }
    EnterHumanControlled();
}

void CXR_BikeAIComponent::EnterHumanControlled() { m_oFSM.ChangeStateByName("HumanControlled"); }

void CXR_BikeAIComponent::EnterStart()
{
    // Riders of a session with pit boxes start in their box; the others on the grid.
    m_oFSM.ChangeStateByName(HasPitBoxes() ? "InBox" : "OnStartGrid");
}

bool CXR_BikeAIComponent::HasPitBoxes() const
{
    const CAbsRaceSettings* settings = GetRace() ? GetRace()->GetSettings() : nullptr;
    return settings && (int(settings->RaceType) & EQualifications);
}

bool CXR_BikeAIComponent::ShouldEnterBox() const
{
    if (!HasPitBoxes()) return false;
    const CXR_PlayComponent* play = GetPlayComponent();
    const CXR_BaseVehicleManager* vehicles = GetRace()->GetVehicleManager();
    const CXR_PlayManager* manager = vehicles ? vehicles->GetPlayManager() : nullptr;
    if (!play || !manager || play->BoxDone) return false;
    if (!manager->IsLinkNode(play->GetSpline(), play->GetFollower().GetCurrentSampleIndex())) return false;
    return play->GetLapCount() + 2 < GetRace()->GetSettings()->NumLaps;
}

bool CXR_BikeAIComponent::InGateSelection() const
{
    const RaceFlow* flow = GetRace() ? GetRace()->GetRaceFlow() : nullptr;
    return flow && flow->GetCurrentStateId() == ZUN::CObjectId("GateSelection").Get64();
}

void CXR_BikeAIComponent::Reset()
{
    AimOffset = 0.0f;
    m_bCouldFall = false;
    UseAlternativeLines = GetLineCount() >= 4;
    CXR_AIComponent::Reset();
}

const Physics::BikeInputHandler* CXR_BikeAIComponent::FindHandler() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? dynamic_cast<const Physics::BikeInputHandler*>(p->FindElement(ZUN::CObjectId("InputHandler"))) : nullptr;
}

float CXR_BikeAIComponent::LeanLimitOfBars(const Physics::BikeInputHandler* handler)
{
    const auto* bars = dynamic_cast<const Physics::HandlebarBikeInputHandler*>(handler);
    const float limit = bars && bars->GetBikeProperties() ? bars->GetBikeProperties()->LeanLimit : 0.0f;
    return std::isfinite(limit) && limit > 0.0f ? limit : 0.0f;
}

void CXR_BikeAIComponent::ChooseGrip()
{
    const float lean = LeanLimitOfBars(FindHandler()) > 0.0f ? kBarsRideLean : kRideLean;
    SetGrip({std::tan(lean), kBrakingGrip});
}

void CXR_BikeAIComponent::Update(uint32_t* seed, float step)
{
    const Physics::BikeInputHandler* handler = FindHandler();
    Lean = handler && std::isfinite(handler->CurrentLean) ? std::fabs(handler->CurrentLean) : 0.0f;
    // A handlebar bike's steering asks for a lean its handler then holds: the rider's lean to
    // watch is how far the bike is off the lean asked, not off upright (let go past 0.2 rad
    // in a bend, the lean asked came back to upright and the bike stood up and ran wide).
    m_fLeanLimit = LeanLimitOfBars(handler);
    if (m_fLeanLimit > 0.0f && std::isfinite(handler->RiderLean))
        Lean = std::fabs(handler->CurrentLean - handler->RiderLean);
    CXR_AIComponent::Update(seed, step);
    LastLean = GetInput(kLean);
}

int CXR_BikeAIComponent::BarsSteer(float angle, float reach, float speed, float yaw, float leanLimit, float gravity)
{
    if (!(leanLimit > 0.0f) || !(gravity > 0.0f) || !std::isfinite(angle) || !std::isfinite(speed)) return 0;
    const float turn = 2.0f * speed * std::sin(angle) / std::max(reach, 1.0f);
    const float lean = std::atan(speed * turn / gravity);
    const float steer = 127.0f * lean / leanLimit + kBarsYawDamping * 127.0f * (std::isfinite(yaw) ? yaw : 0.0f);
    return int(std::clamp(steer, -127.0f, 127.0f));
}

int CXR_BikeAIComponent::ComputeSteer(const CXR_SplineInfo* sample, float gain, float offset)
{
    const CXR_PhysicsComponent* p = GetPhysics();
    const float yaw = p && std::isfinite(p->m_oReference.m_vOmega.y) ? p->m_oReference.m_vOmega.y : 0.0f;
    if (m_fLeanLimit > 0.0f) {
        // The side of the aim point from the plain law's sign, its angle off the heading from
        // the angle the law measured.
        const int side = SteerLaw(sample, 1.0f, offset, false, 0.1f, 15.0f);
        if (!sample || side == 0) return 0;
        const ZUN::GVector3 at = GetPosition();
        const ZUN::GVector3 aim = sample->m_vPosition + sample->m_vSide * AimOffset;
        const float reach = std::sqrt((aim.x - at.x) * (aim.x - at.x) + (aim.z - at.z) * (aim.z - at.z));
        const float g = p && p->GetWorld() ? p->GetWorld()->GetGravity() : Physics::World::kGravity;
        return BarsSteer(side > 0 ? LastSteerAngle : -LastSteerAngle, reach, GetSpeed(), yaw, m_fLeanLimit, g);
    }
    // A bike turns by the lean its steering asks for, which comes a moment later: at a car's
    // gain each correction overshoots the last and the bike weaves until it falls.
    const int aim = SteerLaw(sample, gain > 0.0f ? gain : kSteerGain, offset, false, 0.1f, 15.0f);
    // Less of it while the bike already turns that way: a lean to the right turns it with a
    // negative yaw, so the turn's own rate is the correction's damping.
    const float steer = float(aim) + kYawDamping * 127.0f * yaw;
    return int(std::clamp(steer, -127.0f, 127.0f));
}

void CXR_BikeAIComponent::UpdateFallChance(const CXR_SplineInfo* sample)
{
    const CXR_SampledSpline* line = GetLine(GetCurrentLine());
    const float k = sample && line ? GetCurvature(GetCurrentLine(), line->GetSampleIndex(sample)) : 0.0f;
    if (std::fabs(k) < 0.01f) {
        m_bCouldFall = false;
        StraightArmed = true;
        return;
    }
    if (StraightArmed && RaceTime > 30.0f && Random() < 0.0001f) m_bCouldFall = true;
    StraightArmed = false;
}

void CXR_BikeAIComponent::LevelInAir()
{
    const CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    // The pitch error: how far the forward axis points up or down.
    const float e = PoseMath::Row(p->m_oReference.m_mRotation, 2).y;
    if (std::fabs(e) > 0.01f) SetInput(kLean, e >= 0.0f ? 127 : uint8_t(int8_t(-127)));
}

