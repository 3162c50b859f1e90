// Materials: a class id, a table of shader parameters sorted by semantic id (compared as
// signed numbers), the parameters the effect has but the engine does not know, textures
// by semantic and the effect technique in use.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Effect.h"
#include "platform/render/ParamSemantic.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CRenderDevice;
class CRenderDeviceStateContext;

// Entries of the engine's description tables: the semantic of each internal parameter
// and of each texture slot. Internal entry 0 is the ambient colour, 1 the diffuse colour.
// A parameter an effect declares starts at its entry's initial value (zeros unless given).
struct MaterialParamDesc {
    Graphics::ParamSemantic semantic;
    const char* name;
    uint32_t byteSize;
    float initial[4];
};
struct MaterialResourceDesc {
    Graphics::ParamSemantic semantic;
    const char* name;
};
extern const MaterialParamDesc g_aInternalMaterialParamDesc[];
extern const uint32_t g_uiInternalMaterialParamCount;
extern const MaterialResourceDesc g_aMaterialResourceDesc[];
extern const uint32_t g_uiMaterialResourceCount;

class Material : public CRenderObject {
public:
    // The effect material class; the only class whose parameters are addressed by the
    // engine's description tables.
    static constexpr uint32_t kClassEffectMaterial = 0x6B56496Eu;

    struct ParamEntry {
        int32_t id;         // semantic id
        uint32_t byteSize;  // 4, 8, 12 or 16; an array of vectors up to kMaxArrayBytes
        void* value;        // the value's storage
    };

    // The largest array parameter (64 vectors: a skeleton's joints).
    static constexpr uint32_t kMaxArrayBytes = 1024;

    explicit Material(uint32_t classId = kClassEffectMaterial) : m_classId(classId) {}
    ~Material() override;
    uint32_t GetClassId() const override { return m_classId; }
    // A new material of the same class (no reference taken).
    Object* Instance() const override { return new Material(m_classId); }
    // Takes another material's name, parameters with their values, textures, effect,
    // technique and render flags; 0 for an object of another kind.
    int Copy(const Object& other) override;

    // Declares a parameter (what loading an effect does): the table stays sorted. False
    // for a size other than 4, 8, 12, 16 or a whole number of 16-byte vectors up to
    // kMaxArrayBytes, and for a semantic already declared.
    bool AddParam(Graphics::ParamSemantic semantic, uint32_t byteSize, const void* initial = nullptr);
    bool AddUnknownParam(Graphics::ParamSemantic semantic, uint32_t byteSize, const void* initial = nullptr);
    size_t GetParamCount() const { return m_params.size(); }
    const ParamEntry& GetParamEntry(size_t i) const { return m_params[i]; }

    // The table index of the parameter, or a value at or past the count when absent.
    uint32_t GetParamIndex(Graphics::ParamSemantic semantic) const;
    bool HasParam(Graphics::ParamSemantic semantic) const;
    // Copies at most the parameter's size; false when the parameter is absent.
    bool SetParamRaw(Graphics::ParamSemantic semantic, const void* data, uint32_t byteCount);
    bool GetParamRaw(Graphics::ParamSemantic semantic, void* data, uint32_t byteCount) const;
    bool HasUnknownParam(Graphics::ParamSemantic semantic) const;
    bool SetUnknownParamRaw(Graphics::ParamSemantic semantic, const void* data, uint32_t byteCount);
    bool GetUnknownParamRaw(Graphics::ParamSemantic semantic, void* data, uint32_t byteCount) const;
    // The unknown parameter's place in its table (-1 when absent); valid until the next
    // parameter is declared. Setting by index copies at most the parameter's size.
    int32_t GetUnknownParamIndex(Graphics::ParamSemantic semantic) const;
    bool SetUnknownParamRawByIndex(int32_t index, const void* data, uint32_t byteCount);

    // Typed access through the sorted table: Find searches it, Set goes through the
    // index. Both leave values alone for a semantic the material lacks.
    bool FindVector4Param(Graphics::ParamSemantic semantic, GVector4* out) const;
    bool FindVector3Param(Graphics::ParamSemantic semantic, GVector3* out) const;
    bool FindFloatParam(Graphics::ParamSemantic semantic, float* out) const;
    bool SetVector4Param(Graphics::ParamSemantic semantic, const GVector4* value);
    bool SetVector3Param(Graphics::ParamSemantic semantic, const GVector3* value);
    bool SetVector2Param(Graphics::ParamSemantic semantic, const GVector2* value);
    bool SetFloatParam(Graphics::ParamSemantic semantic, const float* value);

    // Texture slots by semantic (counted references). A slot is declared, then filled.
    bool AddResourceSlot(Graphics::ParamSemantic semantic);
    bool HasResource(Graphics::ParamSemantic semantic) const;
    bool SetResource(Graphics::ParamSemantic semantic, Object* resource);
    Object* GetResource(Graphics::ParamSemantic semantic) const;
    // Textures the effect names under semantics the engine does not know.
    bool SetUnknownResource(Graphics::ParamSemantic semantic, Object* resource);
    bool HasUnknownResource(Graphics::ParamSemantic semantic) const;
    Object* GetUnknownResource(Graphics::ParamSemantic semantic) const;
    // Asks of the resource tables (tests see that a lookup was or was not made).
    uint32_t GetResourceQueryCount() const { return m_resourceQueries; }

    // The effect (counted reference) and the technique selected by exact name. A new effect
    // declares what its passes read from the material: the parameters its uniforms name
    // (known semantics, and the effect's own values with their defaults) and the texture
    // slots of its samplers.
    void SetEffect(CEffect* effect);
    CEffect* GetEffect() const { return m_pEffect; }
    bool SetTechniqueByName(const char* name);
    const void* GetTechnique() const { return m_technique; }
    const void* GetActiveTechniqueHandle() const { return m_technique; }
    // False for a handle that is not one of the effect's techniques.
    bool SetTechniqueByHandle(const void* handle);

    // Drawing with the technique, recorded in the device's frame log: Begin opens the
    // technique on the context's device and gives its pass count (1 without a technique),
    // each pass is begun and ended around its draws, End closes the technique. A pass of an
    // effect file sets its render states (undone when it ends), binds its samplers' textures
    // and logs them with its program and its uniforms' values.
    uint32_t Begin(CRenderDeviceStateContext* context);
    void BeginPass(uint32_t pass);
    void EndPass();
    void End();
    bool IsBegun() const { return m_pBegunDevice != nullptr; }
    // Called once for every mesh draw made with the material (CMesh::Render), after its
    // parameters were handed on; materials that record their draws take note here.
    virtual void OnMeshDraw() {}
    // Hands the material's parameters to its effect (they wait there until committed).
    void ApplyParameters(CRenderDeviceStateContext* context);
    // The engine's blending and alpha-test set-up of the material, copied as one value.
    void SetRenderFlags(uint32_t flags) { m_renderFlags = flags; }
    uint32_t GetRenderFlags() const { return m_renderFlags; }

private:
    struct Resource {
        uint32_t id;
        Object* object;
    };
    const ParamEntry* FindEntry(const std::vector<ParamEntry>& table, int32_t id) const;
    static bool Insert(std::vector<ParamEntry>& table, std::vector<std::unique_ptr<uint8_t[]>>& storage,
                       Graphics::ParamSemantic semantic, uint32_t byteSize, const void* initial);
    static Resource* FindResource(std::vector<Resource>& list, uint32_t id);
    static const Resource* FindResource(const std::vector<Resource>& list, uint32_t id);

    uint32_t m_classId;
    std::vector<ParamEntry> m_params;
    std::vector<ParamEntry> m_unknownParams;
    std::vector<std::unique_ptr<uint8_t[]>> m_storage;
    std::vector<Resource> m_resources;
    std::vector<Resource> m_unknownResources;
    mutable uint32_t m_resourceQueries = 0;
    CEffect* m_pEffect = nullptr;
    const void* m_technique = nullptr;
    CRenderDevice* m_pBegunDevice = nullptr;
    uint32_t m_renderFlags = 0;
    std::vector<CEffect::StateSetting> m_savedStates; // what the open pass replaced
    std::vector<uint8_t> m_passValues;               // scratch of the values a pass logs
};

} // namespace ZUN
