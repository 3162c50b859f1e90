// The race's particle table.
#include "libs/gamelib/graphics/ParticleManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/Hash.h"

namespace {

// The position in this list is the slot number, so the order matters: SmokeType is 0 and
// WaterFrontType is 7.
constexpr const char* kTypeSlotNames[kParticleTypeSlotCount] = {
    "SmokeType", "EngineSmokeType", "EngineSmokeHighSpeedType", "skidSmokeType", "SandType", "DirtType",
    "GrassType", "WaterFrontType", "WaterRearType", "ExhaustType", "SparksType", "FallType", "FallRiderType",
    "Grass_LightType", "Grass_HeavyType", "Dust_LightType", "Dust_MediumType", "Dust_HeavyType", "StonesType",
    "WetType", "Mud_LightType", "Mud_HeavyType", "Snow_SolidType", "Snow_FreshType", "IceType", "PiecesType",
    "Generic_Surface_01Type", "Generic_Surface_02Type", "Generic_Surface_03Type", "Generic_Surface_04Type",
    "Generic_Surface_05Type", "Generic_Surface_06Type", "C_StonesType", "C_ConesType", "C_TyresType",
    "C_GrassType", "C_MetalType", "C_WoodType", "C_HayType", "C_TreeWoodType", "C_PlasticType", "C_CementType",
    "S_TrackEmitter_01Type", "S_TrackEmitter_02Type", "S_TrackEmitter_03Type", "S_TrackEmitter_04Type",
    "S_TrackEmitter_05Type", "S_TrackEmitter_06Type", "S_TrackEmitter_07Type", "S_TrackEmitter_08Type",
    "S_TrackEmitter_09Type", "S_TrackEmitter_10Type", "WaterFordFLType", "WaterFordFRType", "WaterFordRLType",
    "WaterFordRRType"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

uint64_t SystemCapacity(uint32_t particlesPerEmitter, uint32_t emitterCount)
{
    // 15 particles for 30 emitters keep all 450; 100 for 10 give 1000 / 3 = 333; 100 for 24 give
    // 2400 / 5 = 480.
    const uint64_t all = uint64_t(particlesPerEmitter) * emitterCount;
    if (particlesPerEmitter < 16 || emitterCount < 4) return all;
    return emitterCount > 23 ? all / 5 : all / 3;
}

bool SplitFirstItem(std::string& list, std::string& item)
{
    if (list.empty()) return false;
    const size_t comma = list.find(',');
    // Without a comma, find returns npos and substr takes the whole list. An item of nothing but
    // blanks comes out empty yet still returns true, so " a , ,b" yields "a", "" and "b" in three
    // calls.
    item = list.substr(0, comma);
    size_t b = 0, e = item.size();
    while (b < e && IsSpace(item[b])) ++b;
    while (e > b && IsSpace(item[e - 1])) --e;
    item = item.substr(b, e - b);
    if (comma == std::string::npos) list.clear();
    else list.erase(0, comma + 1);
    return true;
}

// Only the effect slots are ready after construction. The system table has no entries until
// PrepareSlots, and before that SetSystem returns false and CreateEmitters does nothing.
ParticleManager::ParticleManager() { SetEffectSlotCount(8, 1.0f); }

// The systems are raw counted pointers, so destroying the vector alone would not release them.
ParticleManager::~ParticleManager() { Clear(); }

int ParticleManager::TypeSlot(const char* name)
{
    // Names are matched by hash alone. An unknown name gives kNoSlot, one past the last slot,
    // which the range checks of the other methods reject.
    const uint64_t h = ZUN::Hash64(name ? name : "");
    for (int i = 0; i < kSlotCount; ++i)
        if (ZUN::Hash64(kTypeSlotNames[i]) == h) return i;
    return kNoSlot;
}

const char* ParticleManager::SlotName(int slot)
{
    return slot >= 0 && slot < kSlotCount ? kTypeSlotNames[slot] : nullptr;
}

ZUN::ITexture* ParticleManager::LoadParticleTexture(const char* name, const char* folder, int kind) const
{
    if (!name || !folder || !m_pEngine) return nullptr;
    if (kind != 0 && kind != 1) return nullptr;
    // Nothing is put between the parts, so the folder must bring its own separator: "fx/" and
    // "dust" give "fx/dust.tga".
    const std::string path = std::string(folder) + name + ".tga";
    // Calling an empty std::function would throw.
    if (!m_loadTexture) return nullptr;
    return m_loadTexture(path, 4, kind == 0 ? 4 : 3);
}

void ParticleManager::PrepareSlots()
{
    Clear();
    // Systems and pools get the same length here and are emptied together in Clear.
    // CountFreeEmitters and GetEmitterKeys rely on this when they index a pool after checking only
    // the system.
    m_systems.assign(kSlotCount, nullptr);
    m_pools.assign(kSlotCount, {});
}

ZUN::CParticleSystem* ParticleManager::CreateParticleSystem(const char* systemName, const char* effectFile,
                                                            ZUN::ITexture* texture, uint32_t particlesPerEmitter,
                                                            uint32_t emitterCount, int flag, float uvSize,
                                                            float frameRate, std::string* reason) const
{
    const uint64_t capacity = SystemCapacity(particlesPerEmitter, emitterCount);
    // Checked before anything is allocated. It also guarantees that the capacity fits the 32-bit
    // argument of Initialize below.
    if (capacity > kMaxSystemCapacity) {
        if (reason) {
            char text[160];
            std::snprintf(text, sizeof text, "particle system \"%s\": %u emitters of %u particles make %llu, over %llu",
                          systemName ? systemName : "", emitterCount, particlesPerEmitter,
                          static_cast<unsigned long long>(capacity),
                          static_cast<unsigned long long>(kMaxSystemCapacity));
            *reason = text;
        }
        return nullptr;
    }
    auto* system = new ZUN::CParticleSystem();
    // This reference is the one the caller receives, and SetSystem later takes it over without
    // adding another. On a failed Initialize the Release gives it back.
    ZUN::ObjectRef::AddRef(system);
    if (system->Initialize(emitterCount, uint32_t(capacity), m_bSecondInitMode ? 2 : 1, effectFile, texture, 1, flag,
                           uvSize, frameRate) != 0) {
        if (reason) *reason = std::string("particle system \"") + (systemName ? systemName : "") + "\": no memory";
        ZUN::ObjectRef::Release(system);
        return nullptr;
    }
    system->SetDiffuseLevelRange(0.6f, 1.2f);
    system->SetNormalSmoothingStrength(0.4f);
    system->SetInternalSegmentNormalizedLength(0.95f);
    system->SetLocalBoundingSphere(ZUN::GVector3{}, 1000000.0f);
    system->SetName(systemName);
    return system;
}

bool ParticleManager::SetSystem(int slot, ZUN::CParticleSystem* system)
{
    // On false the reference still belongs to the caller, who has to release it.
    if (slot < 0 || size_t(slot) >= m_systems.size()) return false;
    if (m_systems[size_t(slot)]) ZUN::ObjectRef::Release(m_systems[size_t(slot)]);
    m_systems[size_t(slot)] = system;
    return true;
}

ZUN::CParticleSystem* ParticleManager::GetSystem(int slot) const
{
    return slot >= 0 && size_t(slot) < m_systems.size() ? m_systems[size_t(slot)] : nullptr;
}

void ParticleManager::CreateEmitters(const char* name, uint32_t count, float rate, float rateSpread,
                                     uint32_t particlesPerEmitter, ZUN::CParticleSystem* system,
                                     const ZUN::SPointEmissionParams& params, int slot)
{
    if (!system || count == 0) return;
    if (slot < 0 || size_t(slot) >= m_pools.size()) return;
    // A rate of 20 gives a period of 0.05. Rates close to zero would divide into huge or infinite
    // periods, so they become 0.
    const float period = std::fabs(rate) < 0.001f ? 0.0f : 1.0f / rate;
    for (uint32_t i = 0; i < count; ++i) {
        auto* emitter = new ZUN::CPointEmitter();
        emitter->Initialize(particlesPerEmitter, period);
        emitter->SetName(name);
        emitter->SwitchOff();
        emitter->SetEmissionInterval(period);
        emitter->SetRateBias(rateSpread);
        emitter->SetEmissionParams(params);
        // Byte i of the pool stands for emitter i of the system, and AcquireEmitter and
        // GetEmitterKeys look emitters up by that index. Both must therefore grow together, and
        // the system passed in should be the one set for this slot.
        m_pools[size_t(slot)].push_back(0);
        system->AddEmitter(emitter);
    }
}

ZUN::CPointEmitter* ParticleManager::AcquireEmitter(int slot)
{
    ZUN::CParticleSystem* system = GetSystem(slot);
    if (!system || size_t(slot) >= m_pools.size()) return nullptr;
    std::vector<uint8_t>& pool = m_pools[size_t(slot)];
    for (size_t i = 0; i < pool.size(); ++i) {
        if (pool[i] != 0) continue;
        ZUN::CPointEmitter* emitter = system->GetEmitter(i);
        if (!emitter) return nullptr;
        // Marked only once the emitter is known to exist, so a failed lookup uses up nothing. The
        // mark is not cleared again until the pools themselves are dropped.
        pool[i] = 1;
        return emitter;
    }
    return nullptr;
}

size_t ParticleManager::GetPoolSize(int slot) const
{
    return slot >= 0 && size_t(slot) < m_pools.size() ? m_pools[size_t(slot)].size() : 0;
}

size_t ParticleManager::CountFreeEmitters(int slot) const
{
    // This also rejects a slot outside the table, so the pool index below is in range.
    if (!GetSystem(slot)) return 0;
    size_t n = 0;
    for (uint8_t taken : m_pools[size_t(slot)]) n += taken == 0;
    return n;
}

ZUN::ZUN_SmokeAffector* ParticleManager::AddAffector(std::unique_ptr<ZUN::ZUN_SmokeAffector> affector)
{
    if (!affector) return nullptr;
    // Growing the vector moves the owning pointers, not the affectors, so the pointer returned
    // here stays valid until Clear.
    m_affectors.push_back(std::move(affector));
    return m_affectors.back().get();
}

// The test is written as a negation so that a NaN step is turned away along with zero and negative
// ones.
void ParticleManager::UpdateAll(float dt)
{
    // A paused race's particles stay where they are.
    if (!(dt > 0.0f)) return;
    for (ZUN::CParticleSystem* s : m_systems)
        if (s) s->Update(dt);
}

void ParticleManager::ResetAll()
{
    for (ZUN::CParticleSystem* s : m_systems)
        if (s) s->ResetParticles();
}

void ParticleManager::RegisterEntry(int slot, const ZUN_SLegacyPSystem* system, const ZUN_SLegacyPType* type)
{
    // The entry keeps the bare pointers, and FindEmitters reads names through them, so the records
    // must outlive the registration. An entry lacking either record is still listed but adds no
    // key.
    m_registry.emplace(slot, Entry{system, type});
    if (system && type) m_keys[slot].emplace_back(*type, *system);
}

const std::vector<ParticleManager::Key>* ParticleManager::GetEmitterKeys(const ZUN::CPointEmitter* emitter) const
{
    if (!emitter) return nullptr;
    // Searches every pool in turn, so the cost grows with the total number of emitters. The first
    // slot holding the emitter decides the answer, even when that slot has no keys.
    for (size_t slot = 0; slot < m_systems.size(); ++slot) {
        const ZUN::CParticleSystem* system = m_systems[slot];
        if (!system) continue;
        for (size_t i = 0; i < m_pools[slot].size(); ++i) {
            if (system->GetEmitter(i) != emitter) continue;
            const auto found = m_keys.find(int(slot));
            return found == m_keys.end() || found->second.empty() ? nullptr : &found->second;
        }
    }
    return nullptr;
}

void ParticleManager::SetEffectSlotCount(int count, float releaseAge)
{
    m_effectSlots.Init(1, releaseAge);
    m_effectSlots.SetLevelCapacity(0, count);
}

void ParticleManager::FindEmitters(int slot, uint64_t key, int mode, std::vector<Entry>& out) const
{
    out.clear();
    // A multimap keeps equal keys in insertion order, which gives the registry order of the
    // results.
    auto [from, to] = m_registry.equal_range(slot);
    for (auto it = from; it != to; ++it) {
        const Entry& e = it->second;
        const char* name = nullptr;
        if (mode == 0 && e.system) name = e.system->m_szSystemName;
        else if (mode == 1 && e.type) name = e.type->m_szPTypeName;
        // Skips entries without the record asked for; a mode other than 0 or 1 leaves every name
        // null and so finds nothing.
        if (!name) continue;
        // The length is capped at 32, so a name that fills its field without a terminator is not
        // read past that.
        if (ZUN::Hash64(std::string_view(name, strnlen(name, 32))) == key) out.push_back(e);
    }
}

void ParticleManager::FindEmittersBySystemName(int slot, const char* name, std::vector<Entry>& out) const
{
    FindEmitters(slot, ZUN::Hash64(name ? name : ""), 0, out);
}

void ParticleManager::FindEmittersByEmitter(int slot, const ZUN::CPointEmitter* emitter, std::vector<Entry>& out) const
{
    if (!emitter) {
        out.clear();
        return;
    }
    // Compares the emitter's own name with the type names, so it finds records only if
    // CreateEmitters was given the type name as the emitters' name.
    FindEmitters(slot, ZUN::Hash64(emitter->GetName()), 1, out);
}

const ParticleManager::Pair* ParticleManager::InsertPair(int slot, const ZUN_SLegacyPSystem& system,
                                                          const ZUN_SLegacyPType& type)
{
    // Indexing creates an empty pointer for a new slot, filled just below. For a slot already
    // loaded the arguments are ignored, so callers should go on with the returned pair, not with
    // their own records.
    std::unique_ptr<Pair>& at = m_pairs[slot];
    if (!at) {
        at = std::make_unique<Pair>();
        at->system = system;
        at->type = type;
    }
    return at.get();
}

const ParticleManager::Pair* ParticleManager::FindPair(int slot) const
{
    // Uses find because indexing would leave an empty pair behind for each slot asked about, and
    // GetPairCount would count it.
    auto it = m_pairs.find(slot);
    return it == m_pairs.end() ? nullptr : it->second.get();
}

// Effect slots, companions, engine, owner and texture loader are kept, so the manager can be
// filled again after PrepareSlots. Pointers obtained from GetEmitterKeys, FindPair or AddAffector
// are dead after this.
void ParticleManager::Clear()
{
    // Systems let go of the affectors they call before the affectors go.
    for (ZUN::CParticleSystem*& s : m_systems) {
        if (s) ZUN::ObjectRef::Release(s);
        s = nullptr;
    }
    m_systems.clear();
    m_pools.clear();
    m_affectors.clear();
    m_registry.clear();
    m_keys.clear();
    m_pairs.clear();
}
