#include "libs/gamelib/BikeAIComponent.h"

#include <cmath>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/BikeAIStates.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

QEL_COMPONENT_CLASS_ID(CXR_BikeAIComponent, "BikeAIComponent")

ZUN_METADATA_DEFINE(CXR_BikeAIComponent, "BikeAIComponent")
{
    c.Parent<CXR_AIComponent>().StructId(ZUN::Hash64("BikeAIComponent"));
    c.Member("m_bCouldFall", &CXR_BikeAIComponent::m_bCouldFall);
}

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
    // Races without a pit box (no box nodes on the track) start on the grid.
    m_oFSM.ChangeStateByName("OnStartGrid");
}

void CXR_BikeAIComponent::Reset()
{
    AimOffset = 0.0f;
    m_bCouldFall = false;
    UseAlternativeLines = GetLineCount() >= 4;
    CXR_AIComponent::Reset();
}

void CXR_BikeAIComponent::Update(uint32_t* seed, float step)
{
    CXR_AIComponent::Update(seed, step);
    LastLean = GetInput(kLean);
}

int CXR_BikeAIComponent::ComputeSteer(const CXR_SplineInfo* sample, float gain, float offset)
{
    return SteerLaw(sample, gain, offset, false, 0.1f, 15.0f);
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
