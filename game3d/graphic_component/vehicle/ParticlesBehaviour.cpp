// The car body's particle effects and tyre marks behaviour.
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"

#include <cstring>
#include <string_view>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/ParticleEmitterSource.h"
#include "game/components/DamageComponent.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/collisionlib/CollisionReport.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "platform/render/Camera.h"
#include "platform/render/Object3d.h"

namespace GCLib {

namespace {

GraphicBehaviourInterface* MakeParticles() { return MemNew<ParticlesBehaviour>(); }

bool RegisterParticles()
{
    auto* registry = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance();
    if (!registry) return false;
    registry->RegisterCreator(ParticlesBehaviour::kClassId, &MakeParticles);
    return true;
}

// Initialising this constant is what runs the registration, while the program's static objects are
// being set up.
const bool s_registerParticles = RegisterParticles();

// The car's frame from its physics, with the material under each tyre as the wheel's contact
// last met it (the marks and the skid smoke key on it).
void ReadPhysicsFrame(const CXR_BaseVehicle& vehicle, VehicleParticleSet::Frame* frame)
{
    *frame = VehicleParticleSet::Frame{};
    // The frame was reset just before, so a vehicle without physics yields the default frame, not
    // values left from an earlier one.
    CXR_PhysicsComponent* physics = vehicle.GetPhysicsComponent();
    if (!physics) return;
    frame->speed = physics->GetSpeed();
    // Keeps the loop's index inside the frame's wheel array, whatever number the physics reports.
    frame->wheelCount = std::min(physics->GetWheelCount(), VehicleParticleSet::kMaxWheels);
    for (int i = 0; i < frame->wheelCount; ++i) {
        Physics::Wheel* wheel = physics->GetWheel(i);
        // A missing wheel leaves its entry at the defaults, so the later wheels keep their own
        // indices.
        if (!wheel) continue;
        VehicleParticleSet::WheelState& w = frame->wheels[i];
        const Physics::ContactPatch& contact = wheel->GetContactPatch();
        w.onGround = wheel->IsOnGround();
        w.pos = wheel->m_vPos;
        w.up = wheel->m_vUp;
        w.dir = wheel->m_vDir;
        w.side = wheel->m_vSide;
        w.radius = wheel->m_fWheelRadius;
        w.width = wheel->m_width;
        w.spin = wheel->GetRotationSpeed();
        w.slip = wheel->m_fSlip;
        w.waterHeight = contact.GetWaterHeight();
        w.wetPercentage = contact.GetWetPercentage();
        w.contactNoBump = contact.GetPositionNoBump();
        w.contactDirection = contact.GetDirection();
        w.contactWidth = contact.GetWidth();
        w.materialId = contact.GetMaterialId();
        w.materialBits = contact.GetMaterialBit();
    }
}

} // namespace

// The set must exist before the steps that fill it, and the smoke object comes last because it is
// found through the emitter in the set's engine smoke slot. A null source is allowed: no emitters
// are bound and no smoke object is looked for.
bool ParticlesBehaviour::Setup(CXR_BaseVehicle* vehicle, int trackSurfaceMode, ParticleEmitterSource* source,
                               std::vector<FurrowEntry> furrows, const std::vector<EmitterGroupSetup>& groups)
{
    if (!vehicle || vehicle->SpecialHuman) return false;
    m_pVehicle = vehicle;
    // Forgetting the damage model makes ReadEngineDamage look its effect up again for the new
    // vehicle.
    m_pDamage = nullptr;
    // The materials skid smoke rises from, as the catalogue groups them for this race.
    const CollisionLib::MaterialGroup* track =
        CollisionLib::MaterialsCatalog::GetInstance()->FindGroup(ZUN::CObjectId(kTrackTerrainsGroup));
    m_trackTerrains = track ? track->members : 0;
    VehicleParticleSet::Frame frame;
    (m_reader ? m_reader : &ReadPhysicsFrame)(*vehicle, &frame);
    // A reader that reports no wheels still gets a set for four; a count of 6 is passed on as 6.
    m_pSet = std::make_unique<VehicleParticleSet>(frame.wheelCount > 0 ? frame.wheelCount : 4, vehicle->LocalHuman);
    m_pSet->SetTrackSurfaceMode(trackSurfaceMode);
    SetUpExhausts();
    if (vehicle->LocalHuman) m_pSet->SetFurrowEntries(std::move(furrows));
    if (source) m_pSet->BindEmitters(source, groups);
    SetUpEngineSmokeDummy(source);
    return true;
}

void ParticlesBehaviour::SetUpEngineSmokeDummy(ParticleEmitterSource* source)
{
    // Both are cleared first, so each early return below leaves the set without an object from an
    // earlier set-up.
    m_smokeDummy = nullptr;
    m_pSet->SetEngineSmokeDummy(nullptr);
    const VehicleParticleSet::EmitterSlot& slot = m_pSet->GetEngineSmokeSlot();
    const auto* keys = source && slot.emitter ? source->GetEmitterKeys(slot.emitter) : nullptr;
    if (!keys || keys->empty() || !GetOwner()) return;
    // The engine smoke's own system names the object it rises from.
    const ZUN_SLegacyPSystem& first = keys->front().second;
    // The length is bounded by the array's size, so a name that fills it without a terminator is
    // not read past its end.
    const std::string_view system(first.m_szSystemName, strnlen(first.m_szSystemName, sizeof first.m_szSystemName));
    if (system != kEngineSmokeSystem) return;
    const std::string_view dummy(first.m_szFirstDummyObjectName,
                                 strnlen(first.m_szFirstDummyObjectName, sizeof first.m_szFirstDummyObjectName));
    if (dummy.empty()) return;
    m_smokeDummy = GetOwner()->FindObject3d(ZUN::CObjectId(dummy));
    if (!m_smokeDummy) return;
    m_smokeDummyWorld = m_smokeDummy->GetWorldMatrix();
    // The set receives the address of this member, whose matrix Update refreshes each frame.
    m_pSet->SetEngineSmokeDummy(&m_smokeDummyWorld);
}

void ParticlesBehaviour::ReadEngineDamage(const CXR_BaseVehicle& vehicle, VehicleParticleSet::Frame* frame)
{
    const DamageComponent* damage = vehicle.GetDamageComponent();
    if (!damage) return;
    // An effect index belongs to one damage model, so another model makes the stored one void.
    if (damage != m_pDamage) {
        m_pDamage = damage;
        m_iSmokeEffect = -1;
        m_bSmokeEffectLookedUp = false;
    }
    // Before its settings are read a damage model has no effects to find.
    if (!m_bSmokeEffectLookedUp && damage->Initialised) {
        static constexpr uint64_t kEffect = ZUN::Hash64(kEngineSmokeEffect);
        m_iSmokeEffect = damage->FindEffectIndex(kEffect);
        // Kept apart from the index so that a search that found nothing is not repeated every
        // frame.
        m_bSmokeEffectLookedUp = true;
    }
    // Without the effect the frame keeps its default damage level.
    if (m_iSmokeEffect >= 0) frame->damageLevel = damage->GetLevelByIndex(size_t(m_iSmokeEffect));
}

void ParticlesBehaviour::SetUpExhausts()
{
    const GraphicItem* exhausts = FindItem(ZUN::Hash64("EXHAUSTS"));
    if (!m_pSet || !exhausts) return;
    // Each pipe's place on the model, relative to the model's root.
    const GraphicItem* rootItem = FindItem(ZUN::Hash64("ROOT"));
    const ZUN::CObject3d* root = rootItem && rootItem->GetObjectCount() > 0 ? rootItem->GetEntry(0).object : nullptr;
    ZUN::GMatrix inverse = ZUN::GMatrix::IDENTITY;
    // The inverse fails for a matrix that cannot be inverted, such as one with zero scale; the
    // pipes' world matrices are then used unchanged.
    if (root && !D3DXMatrixInverse(&inverse, nullptr, &root->GetWorldMatrix())) inverse = ZUN::GMatrix::IDENTITY;
    std::vector<ZUN::GMatrix> relative;
    for (size_t i = 0; i < exhausts->GetObjectCount(); ++i)
        if (const ZUN::CObject3d* pipe = exhausts->GetEntry(i).object) relative.push_back(pipe->GetWorldMatrix() * inverse);
    // With an unrotated, unscaled root at x = 10, a pipe at x = 12 is passed on at x = 2. Entries
    // without an object are left out, so positions in this list can differ from those in the item.
    m_pSet->SetExhausts(relative);
}

void ParticlesBehaviour::SubscribeVehicleEvents(Physics::Vehicle* physics)
{
    // Held without ownership and read again by OnBackfire, so call this with null before the
    // physics vehicle is destroyed.
    m_pPhysics = physics;
    if (!physics) {
        m_exhaust.Detach();
        m_collisions.Detach();
        return;
    }
    physics->SubscribeExhaust(m_exhaust);
    physics->SubscribeCollisions(m_collisions);
}

void ParticlesBehaviour::OnBackfire()
{
    // Without a vehicle the status is 0, which has no suppressing bit set.
    OnExhaustEvent(m_pPhysics ? m_pPhysics->m_uiFlags : 0u);
}

void ParticlesBehaviour::OnCollision(const Physics::CollisionReport& report)
{
    // Translates the physics report into the set's own form, then hands it to the other overload,
    // which drops it when there is no set.
    VehicleParticleSet::Collision c;
    c.impulse = report.impulse;
    c.position = report.worldPoint;
    c.velocity = report.velocity;
    c.orientation = report.normal;
    c.materialId = report.material.id.Get64();
    c.materialBit = report.material.bit;
    c.group = report.material.index;
    if (report.otherObject) {
        ZUN::GVector3 lo, hi;
        report.otherObject->GetLocalBounds(lo, hi);
        // The full size along each axis: bounds from -1 to 1 give 2.
        c.otherExtent = hi - lo;
        c.hasOther = true;
    }
    OnCollision(c);
}

void ParticlesBehaviour::DestroyParticleSet()
{
    if (!m_pSet) return;
    // Shut down while the set still exists, then released; the null pointer makes a second call do
    // nothing and stops the event handlers.
    m_pSet->Shutdown();
    m_pSet.reset();
}

void ParticlesBehaviour::OnExhaustEvent(uint32_t status)
{
    // The mask holds bits 6 and 13, so a status of 64 or 8192 suppresses the flame, while 128 lets
    // it through if the vehicle is visible.
    if (!m_pSet || (status & kNoBackfireStatus) || !m_pVehicle || !m_pVehicle->Visible) return;
    m_pSet->StartBackfire();
}

void ParticlesBehaviour::OnCollision(const VehicleParticleSet::Collision& collision)
{
    if (m_pSet) m_pSet->OnCollision(collision);
}

void ParticlesBehaviour::Reset()
{
    if (m_pSet) m_pSet->Reset();
}

// The out-of-view time carries over between calls and returns to zero only when the car is both
// presentable and in the frustum. Time spent not presentable counts too, so a car that becomes
// presentable again outside the frustum may already be past the limit.
uint32_t ParticlesBehaviour::ComputeMask(bool presentable, bool inFrustum, float dt, bool localHuman, int32_t lodLevel,
                                         uint32_t effectsOff, bool* inView)
{
    *inView = false;
    if (!presentable) {
        m_fOutOfView += dt;
        return VehicleParticleSet::kAllOff;
    }
    if (inFrustum) {
        m_fOutOfView = 0.0f;
        *inView = true;
    } else {
        m_fOutOfView += dt;
    }
    // The limit itself still passes: with steps of 0.25, four frames out of view reach 1.0 and
    // keep the effects, and the fifth, at 1.25, turns them off.
    if (m_fOutOfView > kOutOfViewLimit) return VehicleParticleSet::kAllOff;
    // Returns before the level test, so the local player's car keeps its effects at any level of
    // detail; for others level 3 passes and 4 does not.
    if (localHuman) return effectsOff;
    // -1 (no model) allows effects.
    return lodLevel <= kCoarsestLevel ? effectsOff : VehicleParticleSet::kAllOff;
}

void ParticlesBehaviour::Update(BehaviourInput* input)
{
    if (!m_pSet || !input || !m_pVehicle) return;
    const CXR_BaseVehicle& v = *m_pVehicle;
    const bool presentable = v.ActiveFlag && !v.SpecialHuman && (v.Visible || v.CockpitView || m_bShowAll);
    // Stays false without a camera, so the out-of-view time then grows and the effects stop after
    // the limit.
    bool inFrustum = false;
    if (ZUN::CCamera* camera = input->GetCamera()) {
        const ZUN::GVector3 p{input->m_mWorld.m[3][0], input->m_mWorld.m[3][1], input->m_mWorld.m[3][2]};
        const ZUN::GVector3 r{m_fRadius, m_fRadius, m_fRadius};
        // A cube aligned with the world axes: at x = 10 with radius 3 it spans 7 to 13, however
        // the car is turned.
        inFrustum = camera->GetFrustum().IntersectsBox(ZUN::GBox{p - r, p + r});
    }
    const uint32_t effectsOff =
        input->GetClassId() == BehaviourInputVehicle::kClassId ? static_cast<BehaviourInputVehicle*>(input)->EffectsOffMask : 0u;
    bool inView = false;
    const uint32_t mask = ComputeMask(presentable, inFrustum, input->m_fTime2, v.LocalHuman, input->m_iLodLevel, effectsOff,
                                      &inView);
    VehicleParticleSet::Frame frame;
    (m_reader ? m_reader : &ReadPhysicsFrame)(v, &frame);
    // Terrains supplied by the frame reader win; the catalogue's members fill in only for 0.
    if (!frame.trackTerrains) frame.trackTerrains = m_trackTerrains;
    // The damage model is not queried while the engine smoke is masked off.
    if (!(mask & VehicleParticleSet::kEngineSmokeOff)) ReadEngineDamage(v, &frame);
    // Must come before the set's update, which would otherwise work with the object's place from
    // the previous frame.
    if (m_smokeDummy) m_smokeDummyWorld = m_smokeDummy->GetWorldMatrix();
    frame.root = input->m_mWorld;
    if (ZUN::CCamera* camera = input->GetCamera()) {
        const ZUN::GMatrix& eye = camera->GetWorldMatrix();
        frame.cameraPosition = ZUN::GVector3{eye.m[3][0], eye.m[3][1], eye.m[3][2]};
    }
    // Called even when the mask turns everything off, so the set learns of it and still receives
    // the elapsed time.
    m_pSet->Update(mask, input->m_fTime2, inView, frame);
}

} // namespace GCLib
