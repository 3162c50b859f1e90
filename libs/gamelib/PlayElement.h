// A play rule attached to one vehicle (a respawn rule, a flag, stamina, highlight
// detection): made by its parameter record, which the race configuration shares among all
// vehicles, owned by the vehicle's play component and stepped by it while enabled. The
// parameter and settings records are chosen by class in the data files.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class CXR_AIComponent;
class CXR_BaseVehicle;
class CXR_PhysicsComponent;
class CXR_PlayComponent;
class GameObjectComponent;

class PlayElement {
public:
    // A rule's parameters, shared by every vehicle of the race; "Id" names the rule (the
    // hash of its element's name unless the data gives another).
    struct Params {
        virtual ~Params() = default;
        virtual uint64_t GetClassId() const;
        // A new element of the rule, enabled; null for the base and when out of memory.
        virtual PlayElement* CreateElement() const { return nullptr; }
        ZUN::CObjectId Id;
        ZUN_METADATA_DECLARE(Params);
    };
    // A participant's own settings of the rule whose parameters carry the same "Id".
    struct Settings {
        virtual ~Settings() = default;
        virtual uint64_t GetClassId() const;
        ZUN::CObjectId Id;
        ZUN_METADATA_DECLARE(Settings);
    };

    PlayElement() = default;
    PlayElement(const PlayElement&) = delete;
    PlayElement& operator=(const PlayElement&) = delete;
    virtual ~PlayElement() = default;
    virtual uint64_t GetClassId() const;

    // The vehicle's components (not owned; the AI's may be null) and the rule's records.
    virtual void Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                      const Settings* settings, const Params* params);
    // Before each race start and restart.
    virtual void Reset() {}
    // Once per race step while enabled.
    virtual void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) = 0;

    const Params* GetParams() const { return m_pParams; }
    const Settings* GetSettings() const { return m_pSettings; }

    bool Enabled = true;

    ZUN_METADATA_DECLARE(PlayElement);

protected:
    // The vehicle's computer driver, which puts it back on the road; null without one.
    CXR_AIComponent* AI() const;

    CXR_PlayComponent* m_pPlay = nullptr;
    CXR_PhysicsComponent* m_pPhysics = nullptr;
    GameObjectComponent* m_pAI = nullptr;
    const Params* m_pParams = nullptr;
    const Settings* m_pSettings = nullptr;
};
