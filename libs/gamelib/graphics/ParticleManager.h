// The race's particle table: one engine particle system per effect type (56 slots), each
// with its pool of point emitters handed out by slot, the affectors made for them, and the
// registry of the set-up records behind each slot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game3d/graphic_component/vehicle/ParticleEmitterSource.h"
#include "libs/gamelib/ParticleParameters.h"
#include "libs/gamelib/graphics/SmokeAffector.h"
#include "platform/render/ParticleSystem.h"

namespace ZUN {
class CEngine;
class ITexture;
} // namespace ZUN

// The particle effect types, slot 0 first; a name not in the list has slot kNoSlot.
inline constexpr int kParticleTypeSlotCount = 56;

// Particles a system holds for n emitters of m particles: all of them for few or small
// emitters, a third or a fifth of them for many (not every emitter runs at once).
// Computed in 64 bits: the product of two 32-bit counts does not wrap.
uint64_t SystemCapacity(uint32_t particlesPerEmitter, uint32_t emitterCount);

// Cuts the first comma-separated item off `list` into `item` (trimmed); the list keeps what
// follows that comma, untouched. Without a comma the item is the whole list and the list
// becomes empty. False, with nothing changed, for an empty list.
bool SplitFirstItem(std::string& list, std::string& item);

class ParticleManager : public ParticleEmitterSource {
public:
    static constexpr int kSlotCount = kParticleTypeSlotCount;
    static constexpr int kNoSlot = kParticleTypeSlotCount;
    // Particles the engine is asked to hold in one system at most.
    static constexpr uint64_t kMaxSystemCapacity = 1u << 20;

    // What the set-up registered for a slot: the slot's legacy records.
    struct Entry {
        const ZUN_SLegacyPSystem* system = nullptr;
        const ZUN_SLegacyPType* type = nullptr;
    };
    // Loads a picture for the manager: (path, first load argument, second load argument).
    using TextureLoader = std::function<ZUN::ITexture*(const std::string&, int, int)>;

    ParticleManager();
    ~ParticleManager() override;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    static int TypeSlot(const char* name);
    static const char* SlotName(int slot);

    // The engine whose device loads the pictures (not owned), and whether it asks the
    // systems for its second initialisation mode.
    void SetEngine(ZUN::CEngine* engine, bool secondInitMode = false)
    {
        m_pEngine = engine;
        m_bSecondInitMode = secondInitMode;
    }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }
    void SetTextureLoader(TextureLoader loader) { m_loadTexture = std::move(loader); }
    void SetOwner(void* owner) { m_pOwner = owner; }
    void* GetOwner() const { return m_pOwner; }

    // Kind 0 and 1 load folder + name + ".tga" (arguments 4, 4 and 4, 3); other kinds, a
    // missing name or folder, or no engine give null.
    ZUN::ITexture* LoadParticleTexture(const char* name, const char* folder, int kind) const;

    // Sizes the table to the 56 slots, all empty (what was there is freed).
    void PrepareSlots();
    // A new engine system for n emitters of m particles; null, with the reason, when its
    // capacity cannot be held. The system belongs to the caller until SetSystem.
    ZUN::CParticleSystem* CreateParticleSystem(const char* systemName, const char* effectFile,
                                               ZUN::ITexture* texture, uint32_t particlesPerEmitter,
                                               uint32_t emitterCount, int flag, float uvSize, float frameRate,
                                               std::string* reason = nullptr) const;
    // The slot's system becomes `system` (owned from now on); false outside the table.
    bool SetSystem(int slot, ZUN::CParticleSystem* system);
    ZUN::CParticleSystem* GetSystem(int slot) const;
    size_t GetSystemCount() const { return m_systems.size(); }

    // `count` disabled emitters of the name into the system and the slot's pool; a period of
    // 1 / rate (0 for a rate below 0.001 in size). Nothing without a system or a count.
    void CreateEmitters(const char* name, uint32_t count, float rate, float rateSpread, uint32_t particlesPerEmitter,
                        ZUN::CParticleSystem* system, const ZUN::SPointEmissionParams& params, int slot);
    // The slot's first free emitter, now in use; null when none is free. There is no release:
    // the pool lives with the systems.
    ZUN::CPointEmitter* AcquireEmitter(int slot) override;
    // The records registered for the emitter's slot, as (type, system) keys in registry
    // order; null for an emitter of no slot or a slot without records.
    const std::vector<Key>* GetEmitterKeys(const ZUN::CPointEmitter* emitter) const override;
    // Vehicles running particle effects: one level of `count` slots, each released after
    // `releaseAge` seconds unrefreshed (eight slots of a second at first).
    SlotPool& GetEffectSlots() override { return m_effectSlots; }
    // The kind's companion renderer (not owned; null: none); a kind outside the table has none.
    ParticleCompanionRenderer* GetCompanion(int kind) const override
    {
        return kind >= 0 && kind < kSlotCount ? m_companions[kind] : nullptr;
    }
    void SetCompanion(int kind, ParticleCompanionRenderer* companion)
    {
        if (kind >= 0 && kind < kSlotCount) m_companions[kind] = companion;
    }
    void SetEffectSlotCount(int count, float releaseAge);
    size_t GetPoolSize(int slot) const;
    // The slot's emitters not yet acquired.
    size_t CountFreeEmitters(int slot) const;

    // Owns an affector made for a system.
    ZUN::ZUN_SmokeAffector* AddAffector(std::unique_ptr<ZUN::ZUN_SmokeAffector> affector);
    size_t GetAffectorCount() const { return m_affectors.size(); }

    // Every system stepped by `dt` seconds (its emitters and affectors run).
    void UpdateAll(float dt);
    // Every system's particles removed; systems, emitters and pools stay.
    void ResetAll();

    void RegisterEntry(int slot, const ZUN_SLegacyPSystem* system, const ZUN_SLegacyPType* type);
    // The slot's entries whose system name (mode 0) or type name (mode 1) hashes to `key`,
    // in registry order; `out` is emptied first.
    void FindEmitters(int slot, uint64_t key, int mode, std::vector<Entry>& out) const;
    void FindEmittersBySystemName(int slot, const char* name, std::vector<Entry>& out) const;
    void FindEmittersByEmitter(int slot, const ZUN::CPointEmitter* emitter, std::vector<Entry>& out) const;

    // The records loaded for a slot: the first pair loaded for a slot stays.
    struct Pair {
        ZUN_SLegacyPSystem system;
        ZUN_SLegacyPType type;
    };
    // The slot's pair; when it has none yet, a copy of these records becomes it.
    const Pair* InsertPair(int slot, const ZUN_SLegacyPSystem& system, const ZUN_SLegacyPType& type);
    const Pair* FindPair(int slot) const;
    size_t GetPairCount() const { return m_pairs.size(); }

    // Everything freed: systems, emitters, pools, affectors, the registry and the pairs.
    void Clear();

private:
    std::vector<ZUN::CParticleSystem*> m_systems;
    std::vector<std::vector<uint8_t>> m_pools;
    std::vector<std::unique_ptr<ZUN::ZUN_SmokeAffector>> m_affectors;
    std::multimap<int, Entry> m_registry;
    std::map<int, std::vector<Key>> m_keys;
    SlotPool m_effectSlots;
    ParticleCompanionRenderer* m_companions[kSlotCount] = {};
    std::map<int, std::unique_ptr<Pair>> m_pairs;
    ZUN::CEngine* m_pEngine = nullptr;
    bool m_bSecondInitMode = false;
    TextureLoader m_loadTexture;
    void* m_pOwner = nullptr;
};
