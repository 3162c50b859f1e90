// One vehicle's particle effects and tyre marks: the engine emitters it borrows from the
// race's particle table (skid smoke and water splashes per wheel, exhaust backfire, a damaged engine's
// smoke), the frame's strongest collision, and the skid-mark and furrow strips its wheels
// lay on the track (the local player's car only).
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/SlotPool.h"
#include "game3d/graphic_component/vehicle/EmitterGroupSetup.h"
#include "game3d/graphic_component/vehicle/FurrowDefinitions.h"
#include "libs/gamelib/ParticleParameters.h"
#include "platform/engine/Math.h"

class ParticleCompanionRenderer;
class ParticleEmitterSource;
namespace ZUN {
class CPointEmitter;
}

class VehicleParticleSet {
public:
    static constexpr int kMaxWheels = 4;
    static constexpr int kMaxExhausts = 4;
    static constexpr uint32_t kAllOff = 0xFFFFFFFFu;
    // Effects-off mask bits.
    static constexpr uint32_t kSkidSmokeNotUpdated = 0x1;
    static constexpr uint32_t kSandOff = 0x2;
    static constexpr uint32_t kGrassOff = 0x4;
    static constexpr uint32_t kDirtOff = 0x10;
    static constexpr uint32_t kFallOff = 0x200;
    static constexpr uint32_t kFallRiderOff = 0x400;
    static constexpr uint32_t kSmokeOff = 0x2000;
    static constexpr uint32_t kEngineSmokeOff = 0x20;
    static constexpr uint32_t kBackfireOff = 0x40;
    static constexpr uint32_t kSkidOff = 0x800;
    static constexpr uint32_t kFurrowOff = 0x1000;
    static constexpr uint32_t kTerrainOff = 0x4000;
    static constexpr uint32_t kWaterFordBits = 0x0F000000u;
    // Particle kinds used here.
    static constexpr int kKindSmoke = 0;
    static constexpr int kKindEngineSmoke = 1;
    static constexpr int kKindSkidSmoke = 3;
    static constexpr int kKindSand = 4;
    static constexpr int kKindDirt = 5;
    static constexpr int kKindGrass = 6;
    static constexpr int kKindExhaust = 9;
    static constexpr int kKindFall = 11;
    static constexpr int kKindFallRider = 12;
    // Effects thrown up from the ground under a wheel, and those a collision throws.
    static constexpr int kFirstTerrainKind = 13;
    static constexpr int kLastTerrainKind = 31;
    static constexpr int kFirstContactKind = 32;
    static constexpr int kLastContactKind = 41;
    static constexpr int kKindWaterFordFL = 52;
    // Backfire frames left after the one an exhaust event lights.
    static constexpr int kBurstFrames = 4;

    // One wheel in one frame, as the physics gives it.
    struct WheelState {
        bool onGround = false;
        ZUN::GVector3 pos, up{0.0f, 1.0f, 0.0f}, dir{0.0f, 0.0f, 1.0f}, side{1.0f, 0.0f, 0.0f};
        float radius = 0.3f;
        float width = 0.2f;
        float spin = 0.0f; // negative when turning backwards
        float slip = 0.0f;
        float waterHeight = 0.0f;
        float wetPercentage = 0.0f;
        ZUN::GVector3 contactNoBump;
        ZUN::GVector3 contactDirection{0.0f, 0.0f, 1.0f};
        float contactWidth = 0.1f;
        uint64_t materialId = 0;   // the contact's collision material
        uint64_t materialBits = 0; // the groups it belongs to
    };
    // The vehicle in one frame.
    struct Frame {
        float speed = 0.0f;
        int wheelCount = 0;
        WheelState wheels[kMaxWheels];
        bool paused = false;
        bool replayStep = false;
        float damageLevel = 0.0f; // the "Cracked Radiator" effect's level
        uint64_t trackTerrains = 0; // the "TrackTerrains" group's members
        ZUN::GVector3 cameraPosition;
        ZUN::GMatrix root = ZUN::GMatrix::IDENTITY; // the model's "ROOT" object
    };

    struct EmitterSlot {
        int kind = 0;
        ZUN::CPointEmitter* emitter = nullptr;
        ParticleCompanionRenderer* companion = nullptr; // the kind's, when it has one
        float maxRate = 10.0f;
        float currentRate = 0.0f;
        float referenceSpeed = 0.0f;
        ZUN::GVector3 direction{0.0f, 1.0f, 0.0f};
        float linger = 0.0f;
        ZUN::GMatrix local = ZUN::GMatrix::IDENTITY;
        ZUN_SLegacyPType type;
        ZUN_SLegacyPSystem system;
    };

    // The strongest collision of the frame.
    struct Collision {
        float impulse = 0.0f;
        ZUN::GVector3 position, velocity, orientation;
        uint64_t materialId = 0;
        uint64_t materialBit = 0; // the other body's material's catalogue bit
        int group = 64;           // its index in the catalogue; 64: none
        // The other body's box dimensions, when the collision was with a body.
        ZUN::GVector3 otherExtent;
        bool hasOther = false;
    };

    // One terrain or contact effect of the vehicle: its set-up and one slot per emitter.
    struct EmitterGroup {
        EmitterGroupSetup setup;
        std::vector<EmitterSlot> slots;
    };

    // Per wheel and kind of mark.
    struct MarkState {
        ZUN::GVector3 lastLeft, lastRight, lastDirection;
        float lastVLeft = 0.0f, lastVRight = 0.0f;
        uint8_t state = 0; // 0 idle, 1 laying, 2 started, 3 ending
        uint32_t colour = 0x00FFFFFFu;
        uint64_t lastMaterial = 0;
        float length = 0.0f, endTime = 0.0f, startTime = 0.0f, clock = 0.0f, grey = 1.0f;
    };
    enum MarkState_ : uint8_t { kIdle = 0, kLaying = 1, kStarted = 2, kEnding = 3 };

    VehicleParticleSet(int wheelCount, bool localHuman);

    // Borrows the emitters of every slot from the source (they stay taken for the race): first
    // the terrain and contact groups (for each kind from 13 to 41 the first set-up of that
    // kind), then per wheel the reserved smoke, sand, dirt and grass slots, skid smoke and
    // the water splash, then the exhausts, the reserved fall slots and the engine smoke.
    void BindEmitters(ParticleEmitterSource* source, const std::vector<EmitterGroupSetup>& setups = {});
    // Exhaust objects by their matrices relative to the model's root (four at most).
    void SetExhausts(const std::vector<ZUN::GMatrix>& relative);
    // The engine smoke's dummy object: its world matrix each frame, or none (the smoke then
    // stands at the model's root).
    void SetEngineSmokeDummy(const ZUN::GMatrix* dummyWorld) { m_pSmokeDummy = dummyWorld; }
    void SetTrackSurfaceMode(int mode) { m_iTrackSurfaceMode = mode; }
    void SetFurrowEntries(std::vector<FurrowEntry> entries) { m_furrows = std::move(entries); }

    void Update(uint32_t mask, float dt, bool inView, const Frame& frame);
    void StartBackfire();
    void OnCollision(const Collision& collision);
    void SwitchOff(uint32_t mask);
    void StopAll() { SwitchOff(kAllOff); }
    void ClearMarks();
    // Ends a burst, clears marks and switches every emitter off.
    void Reset();
    // Gives the effect slot back.
    void Shutdown();

    static float WaterFordKey(const WheelState& wheel, float speed);
    const EmitterSlot& GetSkidSlot(int wheel) const { return m_skid[size_t(wheel)]; }
    const EmitterSlot& GetFordSlot(int wheel) const { return m_ford[size_t(wheel)]; }
    const EmitterSlot& GetEngineSmokeSlot() const { return m_engineSmoke; }
    // The reserved slots the set holds but never runs: per wheel, by kind 0, 4, 5 or 6.
    const EmitterSlot* GetReservedSlot(int kind, int wheel) const;
    const EmitterSlot& GetFallSlot(int i) const { return m_fall[size_t(i)]; }
    const EmitterSlot& GetFallRiderSlot() const { return m_fallRider; }
    size_t GetGroupCount() const { return m_groups.size(); }
    const EmitterGroup& GetGroup(size_t i) const { return m_groups[i]; }
    // The groups run as terrain effects and as contact effects, in group order.
    const std::vector<size_t>& GetTerrainGroups() const { return m_terrainGroups; }
    const std::vector<size_t>& GetContactGroups() const { return m_contactGroups; }
    ZUN::CPointEmitter* GetExhaustEmitter(int i) const { return m_exhaustEmitters[size_t(i)]; }
    ParticleCompanionRenderer* GetExhaustCompanion() const { return m_pExhaustCompanion; }
    int GetBurstFramesLeft() const { return m_bBurst ? m_iBurstFrames : -1; }
    const Collision* GetStoredCollision() const { return m_bNewCollision ? &m_collision : nullptr; }
    const SlotPool::Slot* GetEffectSlot() const { return m_pEffectSlot; }
    std::vector<FurrowEntry>& GetFurrowEntries() { return m_furrows; }
    int GetWheelCount() const { return m_iWheelCount; }
    const MarkState& GetSkidMark(int wheel) const { return m_skidMarks[size_t(wheel)]; }
    const MarkState& GetFurrowMark(int wheel) const { return m_furrowMarks[size_t(wheel)]; }

private:
    void BindSlot(EmitterSlot& slot, int kind);
    void RefreshSlotCache(EmitterSlot& slot);
    void ApplyParameterKey(EmitterSlot& slot, float key);
    void UpdateEmitters(uint32_t mask, float dt, const Frame& frame);
    void UpdateWheelSlots(std::vector<EmitterSlot>& slots, float threshold, float dt, const Frame& frame);
    void Emit(EmitterSlot& slot, float rate, bool condition, float speed, float spin, float dt);
    void UpdateTerrainGroup(EmitterGroup& group, float dt, const Frame& frame);
    void UpdateContactGroup(EmitterGroup& group, float dt, const Frame& frame);
    // A world-space system's emitter is handed with its place to an active companion.
    void PlaceWithCompanion(EmitterSlot& slot);
    void UpdateBackfire(const Frame& frame, bool on);
    void UpdateEngineSmoke(const Frame& frame);
    void UpdateMarks(bool furrow, bool stop, float dt, bool inView, const Frame& frame);
    void EdgePoints(int wheel, const WheelState& w, ZUN::GVector3* left, ZUN::GVector3* right) const;
    void Restart(EmitterSlot& slot);

    int m_iWheelCount;
    bool m_bLocalHuman;
    ParticleEmitterSource* m_pSource = nullptr;
    std::vector<EmitterSlot> m_skid;
    std::vector<EmitterSlot> m_ford;
    EmitterSlot m_engineSmoke;
    std::vector<EmitterSlot> m_smoke, m_sand, m_dirt, m_grass;
    EmitterSlot m_fall[2];
    EmitterSlot m_fallRider;
    std::vector<EmitterGroup> m_groups;
    std::vector<size_t> m_terrainGroups;
    std::vector<size_t> m_contactGroups;
    ZUN::CPointEmitter* m_exhaustEmitters[kMaxExhausts] = {};
    ParticleCompanionRenderer* m_pExhaustCompanion = nullptr;
    ZUN::GMatrix m_exhaustRelative[kMaxExhausts];
    int m_iExhausts = 0;
    bool m_bBurst = false;
    int m_iBurstFrames = 0;
    const ZUN::GMatrix* m_pSmokeDummy = nullptr;
    bool m_bPausedLastFrame = false;
    bool m_bJustResumed = false;
    bool m_bNewCollision = false;
    Collision m_collision;
    int m_iTrackSurfaceMode = 1;
    SlotPool::Slot* m_pEffectSlot = nullptr;
    std::vector<FurrowEntry> m_furrows;
    MarkState m_skidMarks[kMaxWheels];
    MarkState m_furrowMarks[kMaxWheels];
};
