// A component's material parameters: behaviours write new values here on the main thread,
// and the component's synchroniser hands them to the engine materials at the synchronisation
// point. Textures are the exception: they are set at once. The race binds its cars' behaviours
// on its set-up thread, whose first values (the body's sector planes) may be written while the
// main thread's synchronisation point applies the store's pending ones: the records and the
// materials they reach are touched under the store's lock.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Object3d.h"

namespace ZUN {
class CThreadManager;
}

namespace GCLib {

class MaterialStoreDataSynchronizer;

class MaterialStore {
public:
    enum ValueKind : int32_t {
        kValueInt = 0,
        kValueFloat = 1,
        kValueFloat2 = 2,
        kValueFloat3 = 3,
        kValueFloat4 = 4,
        kValueTexture = 5,
    };
    // A parameter value: its kind and four words (ints or floats); a texture value holds
    // its texture beside the words.
    struct Value {
        int32_t kind = kValueInt;
        uint32_t words[4] = {};
        ZUN::Object* texture = nullptr;

        static Value Float(float f);
        static Value Float4(float x, float y, float z, float w);
        float GetFloat(int i) const;
    };
    // (material index, record index); (-1, -1) is the invalid handle.
    struct Handle {
        int32_t material = -1;
        int32_t record = -1;
        bool IsValid() const { return material >= 0 && record >= 0; }
    };

    MaterialStore();
    ~MaterialStore();
    MaterialStore(const MaterialStore&) = delete;
    MaterialStore& operator=(const MaterialStore&) = delete;

    // The kind of a known semantic id, or -1: the store buffers only known ids.
    static int32_t GetParameterKind(uint32_t semanticId);
    static bool IsKnownParameter(uint32_t semanticId) { return GetParameterKind(semanticId) >= 0; }

    // Index of the material's entry (one per material); -1 for null.
    int32_t RegisterMaterial(ZUN::Material* material);
    void RegisterObjectMaterials(const ZUN::CObject3d* object);
    int32_t FindMaterial(uint64_t nameHash) const;
    void CollectObjectMaterials(const ZUN::CObject3d* object, std::vector<int32_t>* indices) const;
    size_t GetMaterialCount() const { return m_materials.size(); }
    ZUN::Material* GetMaterial(int32_t index) const;

    // The record of the parameter, made when missing: with overwrite, holding `value`; without,
    // holding the material's current value. Invalid for an unknown id or material.
    Handle FindOrAddParameter(int32_t material, uint32_t semanticId, const Value* value, bool overwrite);
    // Buffers the value for the next synchronisation point; nothing without a synchroniser.
    void SetParameterValue(const Handle& handle, const Value& value);
    // The material's current value.
    bool GetParameterValue(int32_t material, uint32_t semanticId, Value* out);
    bool GetParameterValueByHandle(const Handle& handle, Value* out);
    const Value* FindParameterValue(int32_t material, uint32_t semanticId) const;
    const Value* FindParameterPendingValue(int32_t material, uint32_t semanticId) const;
    const Value* GetStoredValue(const Handle& handle) const;
    const Value* GetPendingValue(const Handle& handle) const;
    bool HasParameter(int32_t material, uint32_t semanticId) const;
    bool HasResource(int32_t material, uint32_t semanticId) const;

    // Every record returns to the value it was registered with, at the next sync.
    void ResetMaterials();
    // Puts the texture in the material's slot; a vehicle texture slot the material lacks
    // (its effect names its maps, "DiffuseMap" ...) goes to its map of the same role.
    bool SetTexture(int32_t material, uint32_t slotId, ZUN::Object* texture);
    bool GetTexture(int32_t material, uint32_t slotId, ZUN::Object** out);

    // Preparation: the synchroniser is made for the thread manager, posted once, and
    // finished at release.
    void StartSync(ZUN::CThreadManager* threads);
    void PostSync();
    void StopSync();
    void ReleaseMaterials();
    bool HasSynchronizer() const { return m_pSync != nullptr; }

    // Run by the synchroniser at the synchronisation point: every pending value reaches
    // its material.
    void ApplyPending();

private:
    friend class MaterialStoreDataSynchronizer;
    struct Record {
        uint32_t semantic = 0;
        int32_t paramIndex = -1;
        // True: the material's declared parameters; false: those the engine does not know.
        bool declaredTable = true;
        int32_t resourceIndex = -1;
        Value stored;
        Value pending;
        bool pendingFlag = false;
    };
    struct Entry {
        ZUN::Material* material = nullptr;
        std::vector<Record> records;
    };
    Record* FindRecord(int32_t material, uint32_t semanticId);
    const Record* FindRecord(int32_t material, uint32_t semanticId) const;
    const Record* GetRecord(const Handle& handle) const;
    static bool ResolveIndex(const ZUN::Material* material, Record& record);
    static bool ReadParameter(const ZUN::Material* material, Record& record, Value* out);
    static void ApplyValue(ZUN::Material* material, Record& record);

    // Held while materials are registered or released, records added or made pending, and
    // pending values applied.
    std::mutex m_lock;
    std::vector<Entry> m_materials;
    ZUN::CThreadManager* m_pThreads = nullptr;
    MaterialStoreDataSynchronizer* m_pSync = nullptr;
    bool m_bSyncAdded = false;
};

} // namespace GCLib
