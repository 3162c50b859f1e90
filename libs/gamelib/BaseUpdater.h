// The work the race's fixed step runs on a schedule: the physics step, the pre-physics
// and the post-physics work, each at its own frequency. Data files name them by "ClassID".
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

class CAbsRace;

class BaseUpdater {
public:
    BaseUpdater() = default;
    BaseUpdater(const BaseUpdater&) = delete;
    BaseUpdater& operator=(const BaseUpdater&) = delete;
    virtual ~BaseUpdater() = default;

    virtual uint64_t GetClassId() const = 0;
    virtual void Update(CAbsRace& race) = 0;

    // Runs per second.
    int32_t Frequency = 60;
    // Which step of its period the updater runs in.
    int32_t Phase = 0;

    ZUN_METADATA_DECLARE(BaseUpdater);
};

// Steps the vehicles' physics.
class PhysicsUpdater : public BaseUpdater {
public:
    uint64_t GetClassId() const override;
    void Update(CAbsRace& race) override;
    uint8_t m_dummy = 0;
    ZUN_METADATA_DECLARE(PhysicsUpdater);
};

// The race's and the vehicles' work before the physics step.
class PrePhysicsUpdater : public BaseUpdater {
public:
    uint64_t GetClassId() const override;
    void Update(CAbsRace& race) override;
    ZUN_METADATA_DECLARE(PrePhysicsUpdater);
};

// The vehicles' work after physics, then the race's clock, lap limit and end checks.
class PostPhysicsUpdater : public BaseUpdater {
public:
    uint64_t GetClassId() const override;
    void Update(CAbsRace& race) override;
    ZUN_METADATA_DECLARE(PostPhysicsUpdater);
};
