// A race element: a small behaviour object of a race's flow, made from a reflected
// configuration record. States of the race state machine are elements too. The owner
// initialises an element once, enters and leaves it any number of times, steps it while it
// is entered and finally shuts it down and destroys it.
#pragma once
#include <cstdint>

#include "libs/gamelib/RaceFlow.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class CAbsRace;

// Passed on entering and leaving; carries nothing.
struct RaceTransitionContext {};

class RaceElement {
public:
    // Base of every record that makes an element. "ClassID" picks the concrete record when
    // it is read from data; the set that holds the records outlives every race.
    struct Config {
        virtual uint64_t GetClassId() const;
        virtual ~Config() = default;
        // A new element of the record's class, not initialised; null when allocation fails.
        virtual RaceElement* CreateElement() const = 0;

        ZUN::CObjectId Name;
        ZUN_METADATA_DECLARE(Config);
    };

    RaceElement() = default;
    RaceElement(const RaceElement&) = delete;
    RaceElement& operator=(const RaceElement&) = delete;
    virtual ~RaceElement() = default;

    virtual void Init(const Config* config, CAbsRace* race);
    virtual void SetConfig(const Config* config) { m_pConfig = config; }
    virtual void Shutdown(CAbsRace* race);
    virtual void Enter(const RaceTransitionContext&) {}
    virtual void PrePhysicsUpdate(const RaceStepContext&) {}
    virtual void Update(float) {}
    virtual void Exit(const RaceTransitionContext&) {}

    // The configuration's "Name", the null id without a configuration.
    ZUN::CObjectId GetId() const;
    // The configuration's class id, 0 without a configuration.
    uint64_t GetConfigClassId() const;

    const Config* GetConfig() const { return m_pConfig; }
    CAbsRace* GetRace() const { return m_pRace; }

protected:
    const Config* m_pConfig = nullptr;
    CAbsRace* m_pRace = nullptr;
};

// Makes the element class E for a configuration record (the records' CreateElement).
template <typename E>
RaceElement* CreateRaceElement()
{
    return MemNew<E>();
}
