// The damage model of one race vehicle: collisions dent body zones and scratch the paint,
// zone damage, timers and driving wear damage the parts, the parts degrade the vehicle
// through their effects, and heavy hits wreck it. Observers hear of every change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/components/DamageComponentSettings.h"
#include "game/components/DamageDataManagement.h"
#include "game/components/DamageEffects.h"
#include "game/components/DamageSkeleton.h"
#include "game/components/DamageStateValues.h"
#include "game/components/DamageablePartList.h"
#include "game/components/GameObjectComponent.h"
#include "game/components/WreckController.h"
#include "libs/genericlib/Publisher.h"

class DamageComponent : public GameObjectComponent,
                        public DamageConditionHost,
                        public DamageEffectLoader,
                        public DamageBreakTarget {
public:
    static constexpr size_t kGlassCount = 6;
    static constexpr size_t kLightCount = 5;

    // What a vehicle collision reports, in the frame of the body's bounding box.
    struct Collision {
        float Point[3] = {0, 0, 0};
        float RelativeVelocity[3] = {0, 0, 0};
        float Normal[3] = {0, 0, 0};
        float Impulse = 0.0f;
    };

    DamageComponent();
    ~DamageComponent() override;
    const uint64_t* GetClassId() const override;

    // Reads the settings and the part lists once (a missing file leaves a component with
    // no settings and no parts, which takes no damage); then resets every damage.
    void Init(const char* settingsPath);
    void Release();
    // The vehicle values the damage reads and moves; null for none.
    void SetVehicleValues(const DamageVehicleValues* vehicle) { m_pVehicle = vehicle; }
    // What the performance effects move; effects loaded without one do nothing.
    void SetEffectTarget(DamageEffectTarget* target) { m_pEffectTarget = target; }
    // The vehicle's deformable skeleton; null for none.
    void SetSkeleton(DamageSkeleton* skeleton) { Skeleton = skeleton; }
    DamageSkeleton* GetSkeleton() const { return Skeleton; }
    // Publishes the settings as "<name>.Settings" and the component as "<name>.Damages" in
    // the named-object registry, each only when nothing holds that name yet; Release takes
    // away those it published.
    void PublishNames(const char* name);
    const std::string& GetName() const { return Name; }
    // Another source of effects than the component's own reading (tests).
    void SetEffectLoader(DamageEffectLoader* loader) { m_pEffectLoader = loader; }
    // Builds the effect an "Effects" child names: "Performances" by its "key", "BreakLight"
    // and "BreakGlass" by their names (an unknown name is dropped with a message),
    // "DetachPart" and "EnableDetachablePart" by the "id" of the vehicle's panel. Null for
    // anything else.
    std::unique_ptr<DamageEffect> LoadEffect(const CXR_XmlElement* element) override;
    void BreakLight(int index, bool changed) override;
    void BreakGlass(int index, float level, bool changed) override;

    void Update(float dt);
    void OnCollision(const Collision& collision);
    void WriteState(NET::BitStream& stream) const override;
    // Decoded whole before anything changes: a short stream, a non-finite value or one
    // outside its bounds (a level outside 0 to 1, a scratch above the settings' largest
    // level, a health above 1) leaves the component as it was. True when applied.
    bool ReadState(NET::BitStream& stream) override;
    // The state record's values: every part (every-step parts first), each scratch level
    // / 100, the health.
    void SaveState(DamageStateValues& state) const;
    // Values already read whole and found sound; levels and scratches held to their bounds.
    void LoadState(DamageStateValues& state);

    void ResetDamages();
    void SetDamages(const std::vector<std::pair<uint64_t, float>>& levels);
    float GetDamageLevel(uint64_t id) const;
    float GetAreaDamageLevel(uint64_t area) const;
    float GetLevelByIndex(size_t index) const;
    size_t GetIndexOfId(uint64_t id) const;
    // The effect (part or scratch effect) of that id as an index for GetLevelByIndex: -1 when
    // the component has no such effect (none before Init).
    int32_t FindEffectIndex(uint64_t id) const;
    float GetScratchLevel(uint64_t id) const;
    bool HasDamage() const;
    void SkipNextUpdate() { m_skipNextUpdate = true; }
    void SetPerformanceDamagesMultiplier(float x);
    void SetGraphicsMultiplier(float x) { GraphicsMultiplier = Clamp01(x); }
    void SetImpulseMultiplier(float x) { ImpulseMultiplier = Clamp01(x); }
    void SetWreckMultiplier(float x) { Wreck.Multiplier = Clamp01(x); }
    void SetRespawning(bool respawning) { Respawning = respawning; }
    void UpdateZoneBoxes();

    Publisher<DamageObserver>& GetObservers() { return Observers; }
    const DamageComponentSettings* GetSettings() const { return Settings; }
    const DamagePartLists& GetParts() const { return m_parts; }
    const DamageDataManagement& GetDamageData() const { return DamageData; }
    // The settings members the file left out (they are 0), in the order of the record.
    const std::vector<std::string>& GetMissingSettings() const { return m_missingSettings; }

    // What the conditions and parts read.
    float GetZoneDamage(size_t zone) const override { return DamageData.GetZoneDamage(zone); }
    bool IsRespawning() const override { return Respawning; }
    size_t FindZone(uint64_t zoneId) const override;
    size_t GetZoneCount() const override { return DamageData.GetZoneCount(); }
    const DamageablePart* FindPart(const char* key) const override { return m_parts.Find(key); }
    const DamageVehicleValues* GetVehicleValues() const override { return m_pVehicle; }
    float GetImpulseMultiplier() const override { return ImpulseMultiplier; }

    bool Initialised = false;
    bool GlassChanged[kGlassCount] = {};
    bool LightChanged[kLightCount] = {};
    bool CollisionDamaged = false;
    bool Scratched = false;
    bool Wrecked = false;
    bool Respawning = false;
    float GlassesBroken[kGlassCount] = {};
    bool LightsBroken[kLightCount] = {};
    bool CollisionPending = false;
    float PerformanceDamagesMultiplier = 1.0f;
    float ImpulseMultiplier = 1.0f;
    float GraphicsMultiplier = 1.0f;
    WreckController Wreck;

    ZUN_METADATA_DECLARE(DamageComponent);

private:
    static float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : (x == x ? x : 0.0f)); }
    const DamageablePart* FindPartById(uint64_t id) const;
    // Index of the settings' scratch effect with that id; kNoScratch when none has it.
    static constexpr size_t kNoScratch = ~size_t(0);
    size_t FindScratch(uint64_t id) const;
    void PublishNotifications();
    void RefreshStateLayout();

    void UnpublishNames();

    DamageComponentSettings* Settings = nullptr; // owned
    DamageSkeleton* Skeleton = nullptr;          // not owned
    std::string Name;
    bool m_publishedSettings = false;
    bool m_publishedDamages = false;
    DamageDataManagement DamageData;
    PublisherHelper<DamageObserver> Observers{8};
    DamagePartLists m_parts;
    const DamageVehicleValues* m_pVehicle = nullptr;
    DamageEffectLoader* m_pEffectLoader = nullptr;
    DamageEffectTarget* m_pEffectTarget = nullptr;
    bool m_skipNextUpdate = false;
    std::vector<std::string> m_missingSettings;
    // The kinds of the state record's values, fixed once the parts are loaded.
    DamageStateValues m_stateLayout;
    // Room of the state writes and reads, sized at Init.
    mutable DamageStateValues m_stateValues;
};
