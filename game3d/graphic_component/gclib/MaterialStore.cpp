/*
 * Buffers material parameter values in records and copies the pending ones to the engine materials
 * when the synchroniser calls ApplyPending. Materials are registered first, then
 * FindOrAddParameter gives a handle, and SetParameterValue marks the handle's record pending and
 * the synchroniser dirty. Each record holds a stored value to return to and a pending value to
 * write. StartSync must come before SetParameterValue, which drops values without a synchroniser,
 * and PostSync hands the synchroniser to the thread manager. SetTexture bypasses the records and
 * writes to the material directly.
 */
#include "game3d/graphic_component/gclib/MaterialStore.h"

#include <cstring>

#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/graphic_component/gclib/MaterialStoreDataSynchronizer.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"

namespace GCLib {

namespace {

using ZUN::Graphics::ParamSemantic;

// The kind uses the numbers of MaterialStore::ValueKind.
struct KnownParameter {
    uint32_t id;
    int32_t kind;
};

// The material parameters the vehicle graphics drive, each with the kind of its value.
constexpr KnownParameter kKnownParameters[] = {
    // Texture slots.
    {0x060D0E7Du, 5}, {0x221B895Du, 5}, {0x264084FEu, 5}, {0x2FF03B2Bu, 5}, {0x35B01123u, 5},
    {0x36729823u, 5}, {0x3F9CFD5Du, 5}, {0x40815291u, 5}, {0x45276970u, 5}, {0x520A0A40u, 5},
    {0x680E4070u, 5}, {0x74D48C9Bu, 5},
    // One float.
    {0x25B0F35Cu, 1}, {0x26B958FCu, 1}, {0x2952626Fu, 1}, {0x2BB5EFB8u, 1}, {0x3544B58Du, 1},
    {0x3815BDB0u, 1}, {0x4A2EE511u, 1}, {0x51895D14u, 1}, {0x57BC44A6u, 1}, {0x593630C8u, 1},
    {0x5E78D7BEu, 1}, {0x65EA6A49u, 1}, {0x6B0FCF91u, 1}, {0x72DA0375u, 1},
    // Two floats.
    {0x1468CBBCu, 2}, {0x7C207E6Au, 2}, {0x7C227760u, 2},
    // Four floats (0x7B73FD5E: its fourth word is the component's opacity).
    {0x0A393C63u, 4}, {0x0FD6BE00u, 4}, {0x0FD6BE07u, 4}, {0x0FD6BE0Cu, 4}, {0x0FD6C400u, 4},
    {0x0FD6C407u, 4}, {0x0FD6C40Cu, 4}, {0x126142D9u, 4}, {0x14155FB2u, 4}, {0x16E440AFu, 4},
    {0x1FF43B69u, 4}, {0x24459728u, 4}, {0x25699B75u, 4}, {0x288FF52Fu, 4}, {0x2BDCB463u, 4},
    {0x2F024FE1u, 4}, {0x33C103F3u, 4}, {0x35313354u, 4}, {0x388CB21Bu, 4}, {0x3933C675u, 4},
    {0x3A653E34u, 4}, {0x3AA1DE63u, 4}, {0x48B77717u, 4}, {0x54B90097u, 4}, {0x56313354u, 4},
    {0x56379498u, 4}, {0x59852822u, 4}, {0x5CAAA983u, 4}, {0x61EAD83Eu, 4}, {0x6352236Bu, 4},
    {0x7419BA12u, 4}, {0x74910A36u, 4}, {0x75FE72E9u, 4}, {0x77313354u, 4}, {0x7B73FD5Eu, 4},
    {0x7F22A3BAu, 4},
    // The brake discs' glow: the heat in the first word.
    {0x1261C1D9u, 4},
};
// A row added or removed above must change this count too, or the build stops.
static_assert(sizeof(kKnownParameters) / sizeof(kKnownParameters[0]) == 66, "66 known parameters");

// Bytes a value of that kind carries.
uint32_t KindBytes(int32_t kind)
{
    // Ints and single floats share the 4-byte default.
    switch (kind) {
    case MaterialStore::kValueFloat2: return 8;
    case MaterialStore::kValueFloat3: return 12;
    case MaterialStore::kValueFloat4: return 16;
    default: return 4;
    }
}

// The named map of the same role as a vehicle texture slot; 0 for a slot without one.
ParamSemantic NamedMapOf(uint32_t slotId)
{
    switch (slotId) {
    case eLAYERTEXTURE0: return ZUN::Graphics::kSemanticDiffuseMap;
    case eNORMALMAP: return ZUN::Graphics::kSemanticNormalMap;
    case eSPECULARMAP: return ZUN::Graphics::kSemanticSpecularMap;
    case eENVCUBEMAP: return ZUN::Graphics::kSemanticEnvironmentMap;
    default: return ParamSemantic();
    }
}

} // namespace

// The float's bits are copied, not converted: 1.0f becomes the word 0x3F800000. The other three
// words stay 0.
MaterialStore::Value MaterialStore::Value::Float(float f)
{
    Value v;
    v.kind = kValueFloat;
    std::memcpy(&v.words[0], &f, 4);
    return v;
}

MaterialStore::Value MaterialStore::Value::Float4(float x, float y, float z, float w)
{
    Value v;
    v.kind = kValueFloat4;
    const float f[4] = {x, y, z, w};
    std::memcpy(v.words, f, 16);
    return v;
}

float MaterialStore::Value::GetFloat(int i) const
{
    float f = 0.0f;
    // The mask keeps the index within the four words: 5 reads word 1.
    std::memcpy(&f, &words[i & 3], 4);
    return f;
}

MaterialStore::MaterialStore() = default;

MaterialStore::~MaterialStore()
{
    // The synchroniser was given this store, so it is finished before the materials it writes to
    // are released.
    StopSync();
    ReleaseMaterials();
}

int32_t MaterialStore::GetParameterKind(uint32_t semanticId)
{
    for (const KnownParameter& p : kKnownParameters)
        if (p.id == semanticId) return p.kind;
    return -1;
}

// Entries are appended and stay in place until ReleaseMaterials, so an index holds until then.
// Registering the same pointer again returns its first index without taking a second reference.
int32_t MaterialStore::RegisterMaterial(ZUN::Material* material)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!material) return -1;
    for (size_t i = 0; i < m_materials.size(); ++i)
        if (m_materials[i].material == material) return static_cast<int32_t>(i);
    ZUN::ObjectRef::AddRef(material);
    Entry entry;
    entry.material = material;
    entry.records.reserve(8);
    m_materials.push_back(std::move(entry));
    return static_cast<int32_t>(m_materials.size() - 1);
}

// The lock is taken inside RegisterMaterial, once per material. Holding it here as well would
// deadlock, because std::mutex is not recursive.
void MaterialStore::RegisterObjectMaterials(const ZUN::CObject3d* object)
{
    if (!object || !object->GetMeshArray()) return;
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray())
        if (mesh) RegisterMaterial(mesh->GetMaterial());
}

// When two materials share a name, the one registered first is returned.
int32_t MaterialStore::FindMaterial(uint64_t nameHash) const
{
    for (size_t i = 0; i < m_materials.size(); ++i)
        if (m_materials[i].material->GetNameId() == nameHash) return static_cast<int32_t>(i);
    return -1;
}

// Appends one index per mesh, -1 for a mesh without a registered material, so the results line up
// with the mesh array: three meshes with the middle one unregistered may give 0, -1, 1.
void MaterialStore::CollectObjectMaterials(const ZUN::CObject3d* object, std::vector<int32_t>* indices) const
{
    if (!object || !indices || !object->GetMeshArray()) return;
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray()) {
        int32_t found = -1;
        const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        for (size_t i = 0; material && i < m_materials.size(); ++i)
            if (m_materials[i].material == material) found = static_cast<int32_t>(i);
        indices->push_back(found);
    }
}

// No reference is added for the caller; the pointer is borrowed from the store's own.
ZUN::Material* MaterialStore::GetMaterial(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_materials.size()) return nullptr;
    return m_materials[static_cast<size_t>(index)].material;
}

MaterialStore::Record* MaterialStore::FindRecord(int32_t material, uint32_t semanticId)
{
    if (material < 0 || static_cast<size_t>(material) >= m_materials.size()) return nullptr;
    for (Record& r : m_materials[static_cast<size_t>(material)].records)
        if (r.semantic == semanticId) return &r;
    return nullptr;
}

const MaterialStore::Record* MaterialStore::FindRecord(int32_t material, uint32_t semanticId) const
{
    return const_cast<MaterialStore*>(this)->FindRecord(material, semanticId);
}

// Bounds are checked at each use, so a handle kept past ReleaseMaterials gives null while the
// store is empty.
const MaterialStore::Record* MaterialStore::GetRecord(const Handle& handle) const
{
    if (!handle.IsValid() || static_cast<size_t>(handle.material) >= m_materials.size()) return nullptr;
    const std::vector<Record>& records = m_materials[static_cast<size_t>(handle.material)].records;
    if (static_cast<size_t>(handle.record) >= records.size()) return nullptr;
    return &records[static_cast<size_t>(handle.record)];
}

// Finds where the material keeps the parameter and caches that in the record. It runs before reads
// and writes, and false means the material has no such parameter.
bool MaterialStore::ResolveIndex(const ZUN::Material* material, Record& record)
{
    const ParamSemantic semantic = ParamSemantic::FromId(record.semantic);
    if (GetParameterKind(record.semantic) == kValueTexture) {
        // For textures this is just a found mark, 0 or -1, not a position.
        record.resourceIndex = material->HasResource(semantic) ? 0 : -1;
        return record.resourceIndex >= 0;
    }
    // The index found last time holds while the material still has that parameter there.
    if (record.declaredTable && record.paramIndex >= 0 &&
        static_cast<size_t>(record.paramIndex) < material->GetParamCount() &&
        static_cast<uint32_t>(material->GetParamEntry(static_cast<size_t>(record.paramIndex)).id) == record.semantic)
        return true;
    const uint32_t index = material->GetParamIndex(semantic);
    // An index at or past the count means the declared table does not have the parameter.
    if (index < material->GetParamCount()) {
        record.paramIndex = static_cast<int32_t>(index);
        record.declaredTable = true;
        return true;
    }
    // Parameters the effect declares but the engine does not know sit in the second table.
    if (material->HasUnknownParam(semantic)) {
        // Here 0 marks the parameter as found and is not a position. With declaredTable false the
        // shortcut above is not taken, so the lookup runs again next time.
        record.paramIndex = 0;
        record.declaredTable = false;
        return true;
    }
    record.paramIndex = -1;
    return false;
}

// Reads from the material itself, not from the buffered values. An id outside the known table is
// read as one 4-byte int. On failure `out` still receives a zeroed value with its kind, so callers
// must test the result.
bool MaterialStore::ReadParameter(const ZUN::Material* material, Record& record, Value* out)
{
    Value value;
    const int32_t kind = GetParameterKind(record.semantic);
    value.kind = kind < 0 ? kValueInt : kind;
    const ParamSemantic semantic = ParamSemantic::FromId(record.semantic);
    bool read = false;
    if (ResolveIndex(material, record)) {
        if (kind == kValueTexture) {
            value.texture = material->GetResource(semantic);
            read = true;
        } else if (record.declaredTable) {
            read = material->GetParamRaw(semantic, value.words, KindBytes(value.kind));
        } else {
            read = material->GetUnknownParamRaw(semantic, value.words, KindBytes(value.kind));
        }
    }
    if (out) *out = value;
    return read;
}

void MaterialStore::ApplyValue(ZUN::Material* material, Record& record)
{
    if (!ResolveIndex(material, record)) return;
    const ParamSemantic semantic = ParamSemantic::FromId(record.semantic);
    // The kind comes from the stored value because SetParameterValue copies the words and the
    // texture but not the kind.
    if (record.stored.kind == kValueTexture) {
        material->SetResource(semantic, record.pending.texture);
        return;
    }
    const uint32_t bytes = KindBytes(record.stored.kind);
    if (record.declaredTable) material->SetParamRaw(semantic, record.pending.words, bytes);
    else material->SetUnknownParamRaw(semantic, record.pending.words, bytes);
}

// A new record starts with pending equal to stored and no flag, so adding it writes nothing to the
// material. A known id that the material lacks still gets a record and a valid handle.
MaterialStore::Handle MaterialStore::FindOrAddParameter(int32_t material, uint32_t semanticId, const Value* value,
                                                        bool overwrite)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Handle handle;
    ZUN::Material* m = GetMaterial(material);
    if (!m || !IsKnownParameter(semanticId)) return handle;
    std::vector<Record>& records = m_materials[static_cast<size_t>(material)].records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].semantic != semanticId) continue;
        // On an existing record this changes just the value ResetMaterials returns to; the pending
        // value and its flag stay as they are.
        if (overwrite && value) records[i].stored = *value;
        handle.material = material;
        handle.record = static_cast<int32_t>(i);
        return handle;
    }
    Record record;
    record.semantic = semanticId;
    if (overwrite && value) {
        // The caller's kind is taken over and later decides how many bytes are written: a Float
        // value writes 4, a Float4 value 16.
        record.stored = *value;
        ResolveIndex(m, record);
    } else {
        ReadParameter(m, record, &record.stored);
    }
    record.pending = record.stored;
    records.push_back(record);
    handle.material = material;
    handle.record = static_cast<int32_t>(records.size() - 1);
    return handle;
}

// Later values replace earlier ones: 0.2 and then 0.7 before a synchronisation write 0.7 once.
void MaterialStore::SetParameterValue(const Handle& handle, const Value& value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pSync) return;
    Record* record = const_cast<Record*>(GetRecord(handle));
    if (!record) return;
    std::memcpy(record->pending.words, value.words, sizeof(value.words));
    record->pending.texture = value.texture;
    record->pendingFlag = true;
    // The flag marks the record, and the dirty mark makes the synchroniser look at the store; both
    // are needed for the value to arrive.
    m_pSync->SetDirty();
}

// A value still pending does not show here, since the material is read.
bool MaterialStore::GetParameterValue(int32_t material, uint32_t semanticId, Value* out)
{
    ZUN::Material* m = GetMaterial(material);
    if (!m) return false;
    if (Record* record = FindRecord(material, semanticId)) return ReadParameter(m, *record, out);
    // Without a record, a throwaway one carries the lookup, so reading does not grow the store.
    Record temporary;
    temporary.semantic = semanticId;
    return ReadParameter(m, temporary, out);
}

bool MaterialStore::GetParameterValueByHandle(const Handle& handle, Value* out)
{
    Record* record = const_cast<Record*>(GetRecord(handle));
    if (!record) return false;
    return ReadParameter(GetMaterial(handle.material), *record, out);
}

// The pointer leads into the record vector: adding a parameter to the same material may move it,
// and ReleaseMaterials ends it. Keep a handle for longer use.
const MaterialStore::Value* MaterialStore::FindParameterValue(int32_t material, uint32_t semanticId) const
{
    const Record* record = FindRecord(material, semanticId);
    return record ? &record->stored : nullptr;
}

const MaterialStore::Value* MaterialStore::FindParameterPendingValue(int32_t material, uint32_t semanticId) const
{
    const Record* record = FindRecord(material, semanticId);
    return record ? &record->pending : nullptr;
}

const MaterialStore::Value* MaterialStore::GetStoredValue(const Handle& handle) const
{
    const Record* record = GetRecord(handle);
    return record ? &record->stored : nullptr;
}

const MaterialStore::Value* MaterialStore::GetPendingValue(const Handle& handle) const
{
    const Record* record = GetRecord(handle);
    return record ? &record->pending : nullptr;
}

// Asks the material, so a parameter counts even when the store has no record of it.
bool MaterialStore::HasParameter(int32_t material, uint32_t semanticId) const
{
    const ZUN::Material* m = GetMaterial(material);
    return m && m->HasParam(ParamSemantic::FromId(semanticId));
}

bool MaterialStore::HasResource(int32_t material, uint32_t semanticId) const
{
    const ZUN::Material* m = GetMaterial(material);
    return m && m->HasResource(ParamSemantic::FromId(semanticId));
}

void MaterialStore::ResetMaterials()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (Entry& entry : m_materials) {
        for (Record& record : entry.records) {
            record.pending = record.stored;
            // Flagged even when pending already equalled stored, because a texture may have been
            // set past the records by SetTexture.
            record.pendingFlag = true;
        }
    }
    // The synchroniser only looks at a dirty store.
    if (m_pSync) m_pSync->SetDirty();
}

// The slot itself is tried first and the map of the same role second, for example eNORMALMAP and
// then the normal map. False means neither took the texture.
bool MaterialStore::SetTexture(int32_t material, uint32_t slotId, ZUN::Object* texture)
{
    ZUN::Material* m = GetMaterial(material);
    if (!m) return false;
    if (m->SetResource(ParamSemantic::FromId(slotId), texture)) return true;
    // A material whose effect samples its maps by their own names ("DiffuseMap", ...) takes
    // the vehicle's layer textures in the map of the same role.
    const ParamSemantic named = NamedMapOf(slotId);
    return named.GetId() != 0 && m->SetResource(named, texture);
}

// Looks in the given slot alone, without SetTexture's second step. On false, `out` is left
// untouched.
bool MaterialStore::GetTexture(int32_t material, uint32_t slotId, ZUN::Object** out)
{
    Value value;
    if (!GetParameterValue(material, slotId, &value) || value.kind != kValueTexture) return false;
    if (out) *out = value.texture;
    return true;
}

// A second call before StopSync does nothing. The synchroniser made here belongs to the store
// until PostSync hands it over.
void MaterialStore::StartSync(ZUN::CThreadManager* threads)
{
    if (m_pThreads || m_pSync || !threads) return;
    m_pThreads = threads;
    m_pSync = MemNew<MaterialStoreDataSynchronizer>(this);
    m_bSyncAdded = false;
}

void MaterialStore::PostSync()
{
    if (!m_pSync || !m_pThreads || m_bSyncAdded) return;
    m_pSync->CopyIdentityFrom(*m_pThreads);
    // When Add refuses, the flag stays false: a later PostSync tries again, and StopSync still
    // frees the synchroniser.
    m_bSyncAdded = m_pThreads->Add(m_pSync);
}

void MaterialStore::StopSync()
{
    if (m_pSync) {
        // Finish comes before Free, and once the synchroniser has been added its freeing is left
        // to the thread manager. Clearing the members afterwards makes a second call harmless and
        // lets StartSync begin anew.
        m_pSync->Finish();
        // Never handed to the thread manager: nobody else would free it.
        if (!m_bSyncAdded) m_pSync->Free();
    }
    m_pSync = nullptr;
    m_pThreads = nullptr;
    m_bSyncAdded = false;
}

void MaterialStore::ReleaseMaterials()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Gives back the one reference RegisterMaterial took for the entry.
    for (Entry& entry : m_materials) ZUN::ObjectRef::Release(entry.material);
    m_materials.clear();
}

// The lock is held for the whole pass, so SetParameterValue on another thread cannot change a
// value while it is being copied; it waits, and its value goes out at a later pass.
void MaterialStore::ApplyPending()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (Entry& entry : m_materials) {
        for (Record& record : entry.records) {
            if (!record.pendingFlag) continue;
            ApplyValue(entry.material, record);
            // Cleared even when the material lacks the parameter, so such a value is dropped
            // rather than tried again.
            record.pendingFlag = false;
        }
    }
}

} // namespace GCLib
