// A vehicle's slots and the components it finds in its catalogue.
#include "libs/gamelib/BaseVehicle.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "game/race/animators/GrassManager.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Log.h"

ZUN_METADATA_DEFINE(CXR_BaseVehicle, "CXR_BaseVehicle")
{
    c.NoInstancer();
    c.Member("m_poPlayComponent", &CXR_BaseVehicle::m_poPlayComponent);
    c.Member("m_poDamageComponent", &CXR_BaseVehicle::m_poDamageComponent);
}

ZUN_METADATA_DEFINE(CXR_BaseVehicle::ReplayData, "CXR_BaseVehicle::ReplayData")
{
    c.Member("PhysicsData", &CXR_BaseVehicle::ReplayData::PhysicsData);
}

CXR_BaseVehicle::CXR_BaseVehicle(const char* componentsFile, const char* zonesFile)
{
    // The slot array gets its full size before anything else, so a return below still leaves a
    // vehicle with valid empty slots.
    ResetComponentSlots();
    if (componentsFile) m_pComponents = ComponentsManager::Load(componentsFile);
    if (!zonesFile) return;
    std::string reason;
    m_poControlZones = ControlZonesSettings::Load(zonesFile, &reason);
    if (!m_poControlZones) {
        static const ZUN::LogContext s_zonesLog("/Game/Vehicle");
        s_zonesLog.Log(1, "%s; the car's body is one sector", reason.c_str());
        return;
    }
    // The graphics and the tools reach the zones by name: the latest vehicle's.
    GetGlobalMetadataRegistry()->InsertObject(ControlZonesSettings::kRegistryName, m_poControlZones);
}

CXR_BaseVehicle::~CXR_BaseVehicle()
{
    SetCameraTarget(nullptr);
    // Only the holders are freed here; the components they point to belong to the catalogue or to
    // the owned pointers released below.
    for (size_t i = 0; i < Slots.Count(); ++i) FreeSlot(int(i));
    Slots.Destroy();
    if (m_poControlZones) {
        // A name re-bound since by another vehicle stays theirs.
        ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
        const ZUN::RegistryBinding* b = registry->Find(ControlZonesSettings::kRegistryName);
        // The registry holds one binding per name, so the pointer is compared before the name is
        // removed. If vehicle B was made after A, destroying A leaves B's zones published.
        if (b && b->pObject == m_poControlZones) registry->Unregister(ControlZonesSettings::kRegistryName);
        MemDeleteObject(m_poControlZones);
    }
    // The catalogue's damage component goes first: until then it may read through the link.
    MemDeleteObject(m_pComponents);
    m_oDamageLink.UnsubscribeCollisions();
    // It hears the physics' collisions: gone before the physics.
    MemDeleteObject(m_poGrassManager);
    // Its parts read the physics' wheels.
    MemDeleteObject(m_poOwnedDirt);
    MemDeleteObject(m_poOwnedPhysics);
}

void CXR_BaseVehicle::SetCameraTarget(cameralib::CXR_BaseTarget* target)
{
    // Setting the current target again must do nothing, since the delete below would otherwise
    // free the object about to be kept.
    if (target == m_poCameraTarget) return;
    MemDeleteObject(m_poCameraTarget);
    m_poCameraTarget = target;
}

void CXR_BaseVehicle::SetDamageComponent(DamageComponent* damage)
{
    m_poDamageComponent = damage;
    // Stored as a GameObjectComponent pointer because the slot hands it back as void* and the
    // getter casts it to that type before the dynamic_cast. Storing the derived pointer type could
    // give a wrong address on reading.
    PutComponent<GameObjectComponent*, 1>(kSlotDamage, damage);
    if (!damage) {
        m_oDamageLink.UnsubscribeCollisions();
        return;
    }
    // Before the settings are read: the parts and effects they build reach the vehicle
    // through the link.
    damage->SetVehicleValues(&m_oDamageLink);
    damage->SetEffectTarget(&m_oDamageLink);
}

void CXR_BaseVehicle::SetDirtComponent(DirtComponent* dirt)
{
    PutComponent<GameObjectComponent*, 1>(kSlotDirt, dirt);
}

DirtComponent* CXR_BaseVehicle::GetDirtComponent() const
{
    // The slot's void* is first taken back to the type it was stored as; the dynamic_cast then
    // gives null for an empty slot or for another kind of component.
    return dynamic_cast<DirtComponent*>(static_cast<GameObjectComponent*>(GetComponent(kSlotDirt)));
}

void CXR_BaseVehicle::BindComponents()
{
    GCLib::GraphicComponentInterface* graphics = GetGraphicComponent();
    if (!m_poControlZones || !graphics) return;
    // A car's items sit on its body component when its graphics are a set of components.
    static const ZUN::CObjectId s_tag(kVehicleItemTag);
    GCLib::GraphicComponentInterface* body = graphics->FindChildComponent(s_tag);
    std::vector<GCLib::GraphicItem*> items;
    (body ? body : graphics)->CollectItemsWithTag(s_tag, &items);
    const ZUN::CObject3d* object = nullptr;
    // Stops at the first item whose first entry has an object. The assignment inside the condition
    // leaves null when the last item tried has none, and the zones then stay unattached.
    for (const GCLib::GraphicItem* item : items)
        if (item && item->GetObjectCount() && (object = item->GetEntry(0).object)) break;
    if (!object) return;
    m_poControlZones->SetOwner(object);
    m_poControlZones->Update();
}

void CXR_BaseVehicle::ResetForRaceStart()
{
    if (m_poControlZones) m_poControlZones->Update();
    if (m_poGrassManager) {
        // The physics component may have been replaced since loading, so the grass manager is
        // given the current one before its reset.
        m_poGrassManager->SetVehicle(m_poPhysicsComponent);
        m_poGrassManager->Reset();
    }
    if (DirtComponent* dirt = GetDirtComponent()) dirt->ClearLevels();
    // The controller's feedback hears this vehicle's collisions.
    if (m_poPlayComponent) m_poPlayComponent->GetFeedback().Attach(m_poPhysicsComponent);
    DamageComponent* damage = GetDamageComponent();
    if (!damage) return;
    // The rest of the damage start-up follows a fixed order: the collisions are heard, the
    // skeleton is handed over, the settings are read, and the names are published last, once Init
    // has run.
    m_oDamageLink.SubscribeCollisions();
    damage->SetSkeleton(m_poPhysicsComponent ? m_poPhysicsComponent->GetDeformableSkeleton() : nullptr);
    damage->Init(kDamageComponentSettingsFile);
    // A 64-bit id has at most 20 digits and the suffix has 17 characters, so with the terminator
    // the name needs 38 of the 40 bytes.
    char name[40];
    std::snprintf(name, sizeof(name), "%llu.DamageComponents", static_cast<unsigned long long>(m_oDriver.Get64()));
    damage->PublishNames(name);
}

void CXR_BaseVehicle::UpdateFrame(float frameTime)
{
    if (m_poGrassManager) m_poGrassManager->Update(frameTime);
}

void CXR_BaseVehicle::PostPhysicsUpdate(float dt)
{
    if (DirtComponent* dirt = GetDirtComponent()) dirt->Update(dt);
    if (DamageComponent* damage = GetDamageComponent()) {
        // A rebuild of the physics may have replaced its skeleton element.
        damage->SetSkeleton(m_poPhysicsComponent ? m_poPhysicsComponent->GetDeformableSkeleton() : nullptr);
        damage->Update(dt);
    }
    if (VehicleCodriver* codriver = GetCodriver()) codriver->Step();
}

void CXR_BaseVehicle::SetPhysicsComponent(CXR_PhysicsComponent* physics)
{
    // Passing the vehicle's own component keeps it, which CreateComponents relies on: it stores
    // the new object as owned first and then installs it here. Any other pointer, null included,
    // frees the owned one.
    if (physics != m_poOwnedPhysics) {
        MemDeleteObject(m_poOwnedPhysics);
        m_poOwnedPhysics = nullptr;
    }
    m_poPhysicsComponent = physics;
    if (physics) physics->Owner = this;
}

void CXR_BaseVehicle::FreeSlot(int slot)
{
    // A negative slot becomes a huge unsigned value, so this single test rejects both ends of the
    // range.
    if (size_t(slot) >= Slots.Count()) return;
    MemDeleteObject(Slots[size_t(slot)]);
    Slots[size_t(slot)] = nullptr;
}

void CXR_BaseVehicle::ResetComponentSlots()
{
    // The old holders are freed before the resize, while the array still reaches them. Afterwards
    // every entry is written as null, because FreeSlot and the getters tell an empty slot by null.
    for (size_t i = 0; i < Slots.Count(); ++i) FreeSlot(int(i));
    Slots.Resize(kSlotCount);
    for (size_t i = 0; i < Slots.Count(); ++i) Slots[i] = nullptr;
}

void CXR_BaseVehicle::Setup(CAbsVehicleResults* results, const CVehicleCfg& cfg, bool wet, bool dirt)
{
    m_pResults = results;
    const uint8_t f = cfg.Flags;
    const bool human = f & CVehicleCfg::kFlagHuman;
    // Special wins over local, and remote also excludes local. A human flag alone gives
    // LocalHuman, human with special gives SpecialHuman, human with remote gives Remote only, and
    // all three give SpecialHuman and Remote.
    SpecialHuman = human && (f & CVehicleCfg::kFlagSpecial);
    Remote = f & CVehicleCfg::kFlagRemote;
    LocalHuman = human && !Remote && !SpecialHuman;
    m_oParticipantId = cfg.ParticipantHash;
    m_oDriver = cfg.Pilot;
    m_oVehicle = cfg.Vehicle;
    m_oTeam = cfg.Team;
    // The components are looked up once, with the first participant's keys. A later Setup changes
    // the flags, ids and results but keeps the components already found.
    if (!ComponentsCreated) CreateComponents(wet, dirt);
}

void CXR_BaseVehicle::CreateComponents(bool wet, bool dirt)
{
    ComponentsCreated = true;
    // A physics component installed before Setup is kept. This step comes first because the grass
    // manager and the dirt component below are both given the physics pointer.
    if (!m_poPhysicsComponent) {
        m_poOwnedPhysics = MemNew<CXR_PhysicsComponent>(m_oVehicle, wet);
        SetPhysicsComponent(m_poOwnedPhysics);
    }
    // The bushes and grass this car bends; none without the file.
    if (!m_poGrassManager) {
        m_poGrassManager = static_cast<PhysicsAnimators::GrassManager*>(
            XmlMetadataSerializer().LoadObject(kGrassManagerFile, PhysicsAnimators::GrassManager::GetMetaClass()));
        if (m_poGrassManager) {
            m_poGrassManager->SetVehicle(m_poPhysicsComponent);
            PutComponent<PhysicsAnimators::GrassManager*, 0>(kSlotGrass, m_poGrassManager);
        }
    }
    // The wheels' dirt, on this car's physics; empty until the track's dirt gives it parts.
    if (dirt && !m_poOwnedDirt) {
        m_poOwnedDirt = MemNew<DirtComponent>(m_poPhysicsComponent);
        if (m_poOwnedDirt) m_poOwnedDirt->Owner = this;
        SetDirtComponent(m_poOwnedDirt);
    }
    // Without a catalogue the vehicle still has its physics and, where made, its grass and dirt;
    // the slots and pointers below keep what they had.
    if (!m_pComponents) return;
    auto find = [&](const char* name) {
        // The lookup takes the vehicle, driver and team together with the hashed component name,
        // so the three ids must be set before this function runs.
        return m_pComponents->FindComponent(m_oVehicle, m_oDriver, m_oTeam, ZUN::Hash64(name));
    };
    auto adopt = [&](GameObjectComponent* c) {
        // A component that was not found passes through as null, and the PutComponent calls below
        // then leave their slot empty.
        if (c) c->Owner = this;
        return c;
    };
    PutComponent<GameObjectComponent*, 1>(kSlotAI, adopt(find("AIComponent")));
    // Only a play component of the race's own kind can judge the vehicle.
    m_poPlayComponent = dynamic_cast<CXR_PlayComponent*>(find("PlayComponent"));
    adopt(m_poPlayComponent);
    SetDamageComponent(dynamic_cast<DamageComponent*>(adopt(find("Damage"))));
    PutComponent<GameObjectComponent*, 1>(kSlotCodriver, adopt(find("Codriver")));
    m_poMotionFeedback = adopt(find("MotionFeedbackComponent"));
}

void CXR_BaseVehicle::WriteReplay(NET::BitStream& stream) const
{
    if (m_poPhysicsComponent) {
        // The qualified name calls the physics vehicle's own version, bypassing any override in
        // the component. ReadReplay does the same, so both sides use one format.
        m_poPhysicsComponent->Physics::Vehicle::WriteState(stream);
        const Physics::Vehicle::Input& in = m_poPhysicsComponent->m_sInput;
        // These ten bytes have no tags, so their order is the format: ReadReplay assigns b[0] to
        // b[9] in this same order, and a change here needs the same change there.
        for (uint8_t b : {in.cThrottle, in.bShiftUp, in.cFrontBrake, in.bShiftDown, in.cRearBrake, in.bReverse,
                          in.cSteer, in.cDriver, in.bRespawn, in.cClutch})
            stream.WriteByte(b);
    }
    if (m_poPlayComponent) m_poPlayComponent->WriteState(stream);
    // Nothing is written for an absent component or an empty slot, and no marker says so. The
    // vehicle that reads the record must therefore have the same components in the same slots.
    for (const GameObjectComponentWrapperInterface* slot : Slots)
        if (slot) slot->WriteState(stream);
}

bool CXR_BaseVehicle::ReadReplay(NET::BitStream& stream)
{
    if (m_poPhysicsComponent) {
        if (!m_poPhysicsComponent->Physics::Vehicle::ReadState(stream)) return false;
        // The input goes through a local buffer, so a stream that ends within these ten bytes
        // leaves the previous input record whole.
        uint8_t b[10];
        for (uint8_t& x : b) x = stream.ReadByte();
        if (stream.ReadFailed()) return false;
        Physics::Vehicle::Input& in = m_poPhysicsComponent->m_sInput;
        in.cThrottle = b[0];
        in.bShiftUp = b[1];
        in.cFrontBrake = b[2];
        in.bShiftDown = b[3];
        in.cRearBrake = b[4];
        in.bReverse = b[5];
        in.cSteer = b[6];
        in.cDriver = b[7];
        in.bRespawn = b[8];
        in.cClutch = b[9];
    }
    // The physics state and the input are already applied by now. A false from here on leaves the
    // vehicle partly updated, with the earlier parts new and the later ones old.
    if (m_poPlayComponent && !m_poPlayComponent->ReadState(stream)) return false;
    for (GameObjectComponentWrapperInterface* slot : Slots)
        if (slot && !slot->ReadState(stream)) return false;
    // Catches a stream that ran out inside a part which did not report it itself.
    return !stream.ReadFailed();
}
