/*
 * Each Update compares the distances to the track's edges with the race's allowance and looks at a
 * flag that the collision callback raises between updates. Either one leads to a respawn, through
 * the AI component for a human's vehicle and directly on the physics for the others. With neither,
 * only the forbidden zone is checked. The collision subscription follows the physics body, so Init
 * and Reset both renew it.
 */
#include "libs/gamelib/AutoRespawn.h"

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(AutoRespawn::Params, "AutoRespawnParams")
{
    // The same string is hashed in GetClassId; the two must stay equal for the type to be
    // recognised by its id.
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("AutoRespawnParams"));
    c.Member("RespawnForbiddenZone", &AutoRespawn::Params::RespawnForbiddenZone);
    c.Member("RespawnDamageMultiplier", &AutoRespawn::Params::RespawnDamageMultiplier);
}

ZUN_METADATA_DEFINE(AutoRespawn, "AutoRespawn")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("AutoRespawn"));
    c.Member("m_bRespawnCollision", &AutoRespawn::m_bRespawnCollision);
}

AutoRespawn::Params::Params() { Id = ZUN::CObjectId("AutoRespawn"); }

uint64_t AutoRespawn::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("AutoRespawnParams");
    return s_id;
}

PlayElement* AutoRespawn::Params::CreateElement() const { return MemNew<AutoRespawn>(); }

AutoRespawn::~AutoRespawn() { m_collisions.Detach(); }

uint64_t AutoRespawn::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("AutoRespawn");
    return s_id;
}

void AutoRespawn::Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                       const Settings* settings, const PlayElement::Params* params)
{
    PlayElement::Init(play, physics, ai, settings, params);
    // Subscribe works from m_pPhysics, so it comes after the base has been given the physics
    // component.
    Subscribe();
}

void AutoRespawn::Reset()
{
    m_bRespawnCollision = false;
    // A rebuild of the vehicle since may have given it another body.
    Subscribe();
}

void AutoRespawn::Subscribe()
{
    m_collisions.Detach();
    if (m_pPhysics) m_pPhysics->SubscribeBodyCollisions(m_collisions);
}

void AutoRespawn::OnCollision(const Physics::CollisionReport& report)
{
    // The group is tested as a bit mask: 0x06 passes, 0x02 does not. The touch is only remembered
    // here, and Update acts on it.
    if (report.otherObject && (report.otherObject->GetCollisionGroupType() & kRespawnObject)) m_bRespawnCollision = true;
}

void AutoRespawn::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    (void)vehicles;
    (void)count;
    if (!m_pPlay || !m_pPhysics) return;
    const auto* p = static_cast<const Params*>(m_pParams);
    CXR_AIComponent* ai = AI();
    CAbsRace* race = m_pPlay->GetRace();
    const float allowed = race ? race->GetRespawnDistance() : 0.0f;
    float left = 0.0f, right = 0.0f;
    m_pPlay->GetEdgeDistances(left, right);
    // Distances are negative beyond an edge. With 2 allowed, -2.5 asks for a respawn and -1.5 does
    // not; without a race, any negative distance does.
    const bool offTrack = left < -allowed || right < -allowed;
    if (!offTrack && !m_bRespawnCollision) {
        // Standing in the zone after the main line's first sample: moved out of it.
        const float zone = p ? p->RespawnForbiddenZone : 0.0f;
        const CXR_SplineInfo* sample = m_pPlay->GetCurrentSample();
        const CXR_SampledSpline* main = m_pPlay->GetMainSpline();
        if (ai && sample && main && m_pPlay->GetSpline() == main && sample->m_fDistanceToEnd > main->GetLength() - zone)
            ai->EnterWaitToRespawn(kForbiddenZoneAdvance);
        return;
    }
    // The respawn reports one impact, as strong as the speed times the multiplier.
    m_pPhysics->ImpactPending = true;
    m_pPhysics->ImpactScale = p ? p->RespawnDamageMultiplier : 0.0f;
    const CVehicleCfg* config = m_pPhysics->GetConfig();
    // A vehicle without a configuration takes the immediate branch, like a computer driver.
    if (config && config->IsHuman()) {
        if (ai) ai->EnterWaitToRespawn(0);
    } else {
        m_pPhysics->Respawn(true, 0, nullptr);
    }
    // One touch leads to one respawn; left raised, the flag would start another at the next
    // update.
    m_bRespawnCollision = false;
}
