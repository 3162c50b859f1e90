// One participant's vehicle: a holder of the components that drive, judge, show and voice
// it, and the flags that decide who drives it.
#pragma once
#include <cstdint>

#include "game/components/ComponentsManager.h"
#include "game/components/ControlZonesSettings.h"
#include "game/components/DamageComponent.h"
#include "game/components/DirtComponent.h"
#include "game/components/GameObjectComponent.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/gamelib/GameObjectComponentWrapper.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/VehicleCodriver.h"
#include "libs/gamelib/VehicleDamageLink.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

struct CAbsVehicleResults;
class CVehicleCfg;
class SfxReverbController;
namespace NET {
class BitStream;
}
namespace GCLib {
class GraphicComponentInterface;
}
namespace PhysicsAnimators {
class GrassManager;
}
namespace cameralib {
class CXR_BaseTarget;
}

// The damage model every race vehicle reads at its first race start.
inline constexpr const char* kDamageComponentSettingsFile = "data\\DamageComponentSettings.xml";

class CXR_BaseVehicle {
public:
    // Component slots.
    enum Slot {
        kSlotGraphic = 0,
        kSlotCockpitGraphic = 1,
        kSlotExtraGraphic = 2,
        kSlotAI = 3,
        kSlotDirt = 4,
        kSlotInput = 5,
        kSlotCodriver = 6,
        kSlotGrass = 7,
        kSlotSoundInput = 8,
        kSlotSound = 9,
        kSlotDamage = 10,
        kSlotCount = 11,
    };

    // Loads the vehicle's own component catalogue (none when the file is missing) and its
    // graphics control zones, published under ControlZonesSettings::kRegistryName (the last
    // vehicle made is the one published; none when the file does not load).
    explicit CXR_BaseVehicle(const char* componentsFile = kComponentsConfigurationFile,
                             const char* zonesFile = ControlZonesSettings::kFileName);
    CXR_BaseVehicle(const CXR_BaseVehicle&) = delete;
    CXR_BaseVehicle& operator=(const CXR_BaseVehicle&) = delete;
    // Frees the wrappers, the control zones (taking their name back) and the catalogue (with
    // every component in it).
    virtual ~CXR_BaseVehicle();
    virtual uint64_t GetClassId() const { return ZUN::Hash64("CXR_BaseVehicle"); }

    // Takes the participant: flags, keys and results; then looks its components up and
    // makes its physics component (for the participant's car; wet tyres for the computer's
    // drivers in a wet race) and, with `dirt`, its own dirt component in slot 4 (its parts
    // made later, from the track's dirt).
    void Setup(CAbsVehicleResults* results, const CVehicleCfg& cfg, bool wet = false, bool dirt = false);
    // Installs a physics component made elsewhere (not owned; the vehicle's own is freed);
    // its owner becomes this vehicle.
    void SetPhysicsComponent(CXR_PhysicsComponent* physics);
    CXR_PhysicsComponent* GetPhysicsComponent() const { return m_poPhysicsComponent; }

    // Exactly 11 empty slots.
    void ResetComponentSlots();
    // Puts a holder of the component into the slot, freeing the holder it replaces (the
    // component itself is not owned). Null component: an empty slot.
    template <typename P, int StateCarrying>
    void PutComponent(int slot, P component)
    {
        if (slot < 0 || slot >= kSlotCount) return;
        FreeSlot(slot);
        if (component) Slots[size_t(slot)] = MemNew<GameObjectComponentWrapper<P, StateCarrying>>(component);
    }
    void* GetComponent(int slot) const
    {
        if (slot < 0 || size_t(slot) >= Slots.Count() || !Slots[size_t(slot)]) return nullptr;
        return Slots[size_t(slot)]->GetHeld();
    }
    GameObjectComponent* GetAIComponent() const { return static_cast<GameObjectComponent*>(GetComponent(kSlotAI)); }
    GameObjectComponent* GetCodriverComponent() const
    {
        return static_cast<GameObjectComponent*>(GetComponent(kSlotCodriver));
    }
    // Null while slot 6 holds no co-driver (or something else).
    VehicleCodriver* GetCodriver() const { return dynamic_cast<VehicleCodriver*>(GetCodriverComponent()); }
    // Slot 4: the wheels' dirt, stepped after each physics step, cleared at the race start and
    // carried in the vehicle's state; not owned. Null while the slot holds none.
    void SetDirtComponent(DirtComponent* dirt);
    DirtComponent* GetDirtComponent() const;
    // Null while slot 10 holds no damage component (or something else).
    DamageComponent* GetDamageComponent() const
    {
        return dynamic_cast<DamageComponent*>(static_cast<GameObjectComponent*>(GetComponent(kSlotDamage)));
    }
    // Slot 10; the component reads and moves this vehicle's physics through the vehicle's
    // damage link from now on (its settings are read at the race start). Not owned.
    void SetDamageComponent(DamageComponent* damage);
    VehicleDamageLink& GetDamageLink() { return m_oDamageLink; }
    // The exterior graphics (slot 0); not owned. Null for a vehicle nobody draws.
    void SetGraphicComponent(GCLib::GraphicComponentInterface* graphics)
    {
        PutComponent<GCLib::GraphicComponentInterface*, 0>(kSlotGraphic, graphics);
    }
    GCLib::GraphicComponentInterface* GetGraphicComponent() const
    {
        return static_cast<GCLib::GraphicComponentInterface*>(GetComponent(kSlotGraphic));
    }
    // The cockpit graphics (slot 1), drawn from the cockpit view; not owned.
    void SetCockpitGraphicComponent(GCLib::GraphicComponentInterface* cockpit)
    {
        PutComponent<GCLib::GraphicComponentInterface*, 0>(kSlotCockpitGraphic, cockpit);
    }
    GCLib::GraphicComponentInterface* GetCockpitGraphicComponent() const
    {
        return static_cast<GCLib::GraphicComponentInterface*>(GetComponent(kSlotCockpitGraphic));
    }
    CXR_PlayComponent* GetPlayComponent() const { return m_poPlayComponent; }
    // Installs a play component made elsewhere (not owned); its owner becomes this vehicle.
    void SetPlayComponent(CXR_PlayComponent* play)
    {
        m_poPlayComponent = play;
        if (play) play->Owner = this;
    }
    GameObjectComponent* GetMotionFeedbackComponent() const { return m_poMotionFeedback; }
    // The race's reverb presets, handed to the local players' cars at the race start; not
    // owned. Null for the others.
    void SetReverbController(SfxReverbController* reverb) { m_pReverbController = reverb; }
    SfxReverbController* GetReverbController() const { return m_pReverbController; }
    // What the race cameras aim at when they follow this vehicle; owned, and freed before
    // the vehicle's physics (it listens to the physics' collisions). Null until the race's
    // cameras give the vehicle one.
    void SetCameraTarget(cameralib::CXR_BaseTarget* target);
    cameralib::CXR_BaseTarget* GetCameraTarget() const { return m_poCameraTarget; }
    CAbsVehicleResults* GetResults() const { return m_pResults; }
    // The points and planes on the body the paint's sectors and the damage read (owned); null
    // without them, the body then one sector.
    ControlZonesSettings* GetControlZones() const { return m_poControlZones; }
    // The item of the exterior graphics (slot 0, or its body component) that carries this tag:
    // the control zones are fitted to its object's box.
    static constexpr const char* kVehicleItemTag = "Vehicle";
    // Once the race's graphics exist: the control zones are attached to the exterior graphics'
    // item tagged kVehicleItemTag and fitted to it (none without the graphics or the item).
    void BindComponents();
    const ComponentsManager* GetComponentsConfiguration() const { return m_pComponents; }

    // Every component back to its start state for a race start or restart (after the
    // physics' own reset): the damage component hears the vehicle's collisions, takes the
    // vehicle's skeleton, reads the damage settings at its first start, is published as
    // "<pilot id>.DamageComponents" and starts intact; the control zones fit their item's
    // box again.
    void ResetForRaceStart();
    // Once a frame: the bushes the car bent rise again (the grass manager).
    void UpdateFrame(float frameTime);
    // Slot 7: the bushes and grass this car bends, loaded by Setup from kGrassManagerFile
    // (owned; null when the file does not load).
    static constexpr const char* kGrassManagerFile = "Data/Physics/Animators/GrassManager.xml";
    PhysicsAnimators::GrassManager* GetGrassManager() const { return m_poGrassManager; }
    // The work of each fixed step after the physics step: the dirt's and the damage
    // component's updates, then the co-driver's step.
    void PostPhysicsUpdate(float dt);

    // The vehicle in a replay frame: its physics vehicle's whole state, the driver's input
    // record of the step, its play component's state, then the state of every component
    // slot whose holder carries one, in slot order.
    void WriteReplay(NET::BitStream& stream) const;
    // Reads what WriteReplay wrote. The physics vehicle refuses a record it cannot take as
    // a whole (nothing of the vehicle changes then); false at the first part that refuses.
    bool ReadReplay(NET::BitStream& stream);

    // Shown or hidden; an inactive vehicle keeps what it had.
    void SetVisible(bool visible)
    {
        if (ActiveFlag) Visible = visible;
    }

    bool ComponentsCreated = false;
    bool Visible = true;
    bool CockpitView = false;
    bool ActiveFlag = true;
    // Placed by the game rather than by its physics (a showroom or a synchronised remote
    // car): the graphics take the vehicle input's stored matrix as its world matrix.
    bool FixedPlacement = false;
    bool ControlsEnabled = true;
    bool LocalHuman = false;
    bool SpecialHuman = false;
    bool Remote = false;
    ParticipantId m_oParticipantId;
    ZUN::CObjectId m_oDriver;
    ZUN::CObjectId m_oVehicle;
    ZUN::CObjectId m_oTeam;
    int32_t GraphicsIndex = -1;
    ZUN::CGrowableArray<GameObjectComponentWrapperInterface*> Slots;

    ZUN_METADATA_DECLARE(CXR_BaseVehicle);

    // A car's replay record as the replay settings and tools see it.
    struct ReplayData {
        CXR_PhysicsComponent::ReplayData PhysicsData;
        ZUN_METADATA_DECLARE(ReplayData);
    };

private:
    void FreeSlot(int slot);
    void CreateComponents(bool wet, bool dirt);

    CXR_PlayComponent* m_poPlayComponent = nullptr;
    cameralib::CXR_BaseTarget* m_poCameraTarget = nullptr;
    CXR_PhysicsComponent* m_poPhysicsComponent = nullptr;
    CXR_PhysicsComponent* m_poOwnedPhysics = nullptr; // made by Setup
    PhysicsAnimators::GrassManager* m_poGrassManager = nullptr; // loaded by Setup
    DirtComponent* m_poOwnedDirt = nullptr; // made by Setup
    DamageComponent* m_poDamageComponent = nullptr;
    GameObjectComponent* m_poMotionFeedback = nullptr;
    SfxReverbController* m_pReverbController = nullptr;
    CAbsVehicleResults* m_pResults = nullptr;
    ComponentsManager* m_pComponents = nullptr;
    ControlZonesSettings* m_poControlZones = nullptr;
    VehicleDamageLink m_oDamageLink{*this};
};
