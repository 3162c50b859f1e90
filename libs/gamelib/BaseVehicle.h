// One participant's vehicle: a holder of the components that drive, judge, show and voice
// it, and the flags that decide who drives it.
#pragma once
#include <cstdint>

#include "game/components/ComponentsManager.h"
#include "game/components/GameObjectComponent.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/gamelib/GameObjectComponentWrapper.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

struct CAbsVehicleResults;
class CVehicleCfg;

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

    // Loads the vehicle's own component catalogue (none when the file is missing).
    explicit CXR_BaseVehicle(const char* componentsFile = kComponentsConfigurationFile);
    CXR_BaseVehicle(const CXR_BaseVehicle&) = delete;
    CXR_BaseVehicle& operator=(const CXR_BaseVehicle&) = delete;
    // Frees the wrappers and the catalogue (with every component in it).
    virtual ~CXR_BaseVehicle();
    virtual uint64_t GetClassId() const { return ZUN::Hash64("CXR_BaseVehicle"); }

    // Takes the participant: flags, keys and results; then looks its components up and
    // makes its physics component (for the participant's car; wet tyres for the computer's
    // drivers in a wet race).
    void Setup(CAbsVehicleResults* results, const CVehicleCfg& cfg, bool wet = false);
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
    GameObjectComponent* GetDamageComponent() const
    {
        return static_cast<GameObjectComponent*>(GetComponent(kSlotDamage));
    }
    void SetDamageComponent(GameObjectComponent* damage)
    {
        m_poDamageComponent = damage;
        PutComponent<GameObjectComponent*, 1>(kSlotDamage, damage);
    }
    CXR_PlayComponent* GetPlayComponent() const { return m_poPlayComponent; }
    // Installs a play component made elsewhere (not owned); its owner becomes this vehicle.
    void SetPlayComponent(CXR_PlayComponent* play)
    {
        m_poPlayComponent = play;
        if (play) play->Owner = this;
    }
    GameObjectComponent* GetMotionFeedbackComponent() const { return m_poMotionFeedback; }
    CAbsVehicleResults* GetResults() const { return m_pResults; }
    const ComponentsManager* GetComponentsConfiguration() const { return m_pComponents; }

    // Shown or hidden; an inactive vehicle keeps what it had.
    void SetVisible(bool visible)
    {
        if (ActiveFlag) Visible = visible;
    }

    bool ComponentsCreated = false;
    bool Visible = true;
    bool CockpitView = false;
    bool ActiveFlag = true;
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

private:
    void FreeSlot(int slot);
    void CreateComponents(bool wet);

    CXR_PlayComponent* m_poPlayComponent = nullptr;
    CXR_PhysicsComponent* m_poPhysicsComponent = nullptr;
    CXR_PhysicsComponent* m_poOwnedPhysics = nullptr; // made by Setup
    GameObjectComponent* m_poDamageComponent = nullptr;
    GameObjectComponent* m_poMotionFeedback = nullptr;
    CAbsVehicleResults* m_pResults = nullptr;
    ComponentsManager* m_pComponents = nullptr;
};
