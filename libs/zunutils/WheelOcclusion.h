// The darkened footprint drawn on the ground under a vehicle's wheels, fading out as a
// wheel lifts. Each frame the vehicle hands it one sample per wheel; complete instances
// become textured, alpha-faded quads in a CPU vertex array, copied at the engine's
// synchronisation point into one of two vertex buffers, and drawn from the current one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Object3d.h"

namespace ZUN {
class CEngine;
class CRenderDevice;
class CThreadManager;
class CVertexDeclaration;
class IIndexBuffer;
class ITexture;
class IVertexBuffer;
class Material;
} // namespace ZUN
class CWheelOcclusionUpdate;

struct WheelOcclusionSample {
    ZUN::GVector3 centre;
    ZUN::GVector3 longitudinal;
    ZUN::GVector3 lateral;
    uint8_t alpha = 0;
};

class CWheelOcclusion : public ZUN::CObject3d {
public:
    static constexpr uint32_t kClassId = 0x1C3FC58Au;
    static constexpr uint32_t kMaterialClass = 0x6B56496Eu;
    static constexpr uint32_t kVertexUsage = 0x45966538u;
    static constexpr uint32_t kIndexUsage = 0x4CFFFFCEu;
    static constexpr const char* kEffectFile = "WheelOcclusion.fx";
    static constexpr const char* kBiasParameter = "g_fOcclusionBias";
    // The material's texture slot the footprint texture fills.
    static constexpr uint32_t kTextureSemantic = 0x264084FEu;
    // Beyond this many units from the first wheel the camera sees no depth bias.
    static constexpr float kBiasDistance = 10.0f;
    // A wheel this high above its ground plane casts nothing.
    static constexpr float kFadeHeight = 0.5f;
    static constexpr uint32_t kNoMode = 3;

    // 24 bytes: position, texture coordinate, colour as blue, green, red, alpha.
    struct Vertex {
        float position[3];
        float uv[2];
        uint8_t colour[4];
    };
    static_assert(sizeof(Vertex) == 24);

    // Names the object, gives it a bounding sphere around the origin that never culls, the
    // category "WheelOcclusionOverlay" and the property "EnvCast" = true.
    CWheelOcclusion();
    ~CWheelOcclusion() override;
    uint32_t GetClassId() const override { return kClassId; }
    Object* Instance() const override { return new CWheelOcclusion(); }

    // Makes the class known to the engine's 3D-object factory (the registry of
    // ZUN::CObject3d) under kClassId; idempotent. A failed allocation creates null.
    static void RegisterClass();

    // Samples per instance, vertices, indices and triangles of one instance for a mode
    // (0: one wheel, 1: front and rear wheel, 2: four wheels); all 0 for another mode.
    static uint32_t SamplesPerInstance(uint32_t mode);
    static uint32_t VerticesPerInstance(uint32_t mode);
    static uint32_t IndicesPerInstance(uint32_t mode);
    static uint32_t TrianglesPerInstance(uint32_t mode);

    // Loads the parameter file and builds the buffers of `maxInstances` instances of the
    // mode. False, with the object left inert and the reason in `why` when given, when the
    // file cannot be loaded or the buffers cannot be made. Keys the file leaves out read 0
    // (the record has no defaults); they are named in GetMissingKeys.
    bool Init(ZUN::CEngine* engine, uint32_t mode, uint32_t maxInstances, const char* paramFile,
              std::string* why = nullptr);
    const std::vector<std::string>& GetMissingKeys() const { return m_missingKeys; }
    // Why the footprint texture could not be loaded (empty when it was): the occlusion is
    // then drawn untextured rather than not at all.
    const std::string& GetTextureError() const { return m_textureError; }

    // One wheel: P its position, Q its axle direction and w its width (the footprint moves
    // half of w along Q), V the vehicle's forward direction, O a point of the ground plane
    // and N its normal.
    void AddWheelSample(const ZUN::GVector3& P, const ZUN::GVector3& Q, const ZUN::GVector3& V, const float& w,
                        const ZUN::GVector3& O, const ZUN::GVector3& N);
    void SetOcclusionBias(float bias) { m_fOcclusionBias = bias; }
    float GetOcclusionBias() const { return m_fOcclusionBias; }
    // The caller's frame protocol: after the wheels, the count is reset and the data marked ready.
    void SetSampleCount(uint32_t count) { m_uiSampleCount = count; }
    void SetDataReady(bool ready) { m_bDataReady = ready; }
    bool IsDataReady() const { return m_bDataReady; }

    // At the synchronisation point: the instances built since the last upload go into the
    // other vertex buffer, which becomes the one drawn.
    void UploadVertices();
    // Draws the current buffer; `stateContext` is the render pass's state context and
    // `camera` (may be null) the camera object. 0 when nothing was drawn.
    int Render(void* stateContext, void* device, void* camera, int flags) override;

    uint32_t GetMode() const { return m_uiMode; }
    uint32_t GetMaxInstances() const { return m_uiMaxInstances; }
    uint32_t GetFilledInstances() const { return m_uiFilledInstances; }
    uint32_t GetVertexCount() const { return m_uiVertexCount; }
    uint32_t GetPrimitiveCount() const { return m_uiPrimitiveCount; }
    uint8_t GetCurrentBufferIndex() const { return m_uiCurrentBuffer; }
    const WheelOcclusionSample& GetSample(uint32_t i) const { return m_samples[i]; }
    const std::vector<Vertex>& GetCpuVertices() const { return m_vertices; }
    ZUN::IVertexBuffer* GetVertexBuffer(int i) const { return m_pVertexBuffers[i & 1]; }
    ZUN::IIndexBuffer* GetIndexBuffer() const { return m_pIndexBuffer; }
    ZUN::Material* GetMaterial() const { return m_pMaterial; }
    CWheelOcclusionUpdate* GetUpdateHook() const { return m_pUpdate; }
    // Its hook was freed by the thread manager (which goes with the engine): nothing left to
    // remove from it.
    void ForgetUpdateHook()
    {
        m_pUpdate = nullptr;
        m_pThreads = nullptr;
    }
    const std::string& GetTextureFile() const { return m_textureFile; }
    ZUN::ITexture* GetTexture() const { return m_pTexture; }
    const ZUN::GVector2& GetSizes() const { return m_sizes; }
    uint8_t GetAlpha() const { return m_uiAlpha; }
    float GetHeight() const { return m_fHeight; }
    float GetZBias() const { return m_fZBias; }
    // Instances whose vertices were recomputed since construction (skipped ones are not counted).
    uint32_t GetBuiltInstanceCount() const { return m_uiBuiltInstances; }

private:
    bool BuildGeometry(std::string* why);
    void LoadTexture(const char* paramFile);
    void BuildInstance(uint32_t instance);
    void Release();

    ZUN::Material* m_pMaterial = nullptr;
    ZUN::IVertexBuffer* m_pVertexBuffers[2] = {nullptr, nullptr};
    ZUN::IIndexBuffer* m_pIndexBuffer = nullptr;
    ZUN::CVertexDeclaration* m_pDeclaration = nullptr;
    ZUN::GVector2 m_sizes;
    ZUN::GVector2 m_frontLeftUV;
    ZUN::GVector2 m_rearRightUV;
    uint8_t m_uiAlpha = 160;
    float m_fHeight = 0.01f;
    float m_fZBias = 0.0f;
    std::string m_textureFile;
    ZUN::ITexture* m_pTexture = nullptr;
    std::string m_textureError;
    uint32_t m_uiMode = kNoMode;
    uint32_t m_uiSampleCount = 0;
    uint32_t m_uiSamplesPerInstance = 0;
    WheelOcclusionSample m_samples[4];
    uint8_t m_uiCurrentBuffer = 1;
    uint32_t m_uiMaxInstances = 0;
    uint32_t m_uiFilledInstances = 0;
    uint32_t m_uiVertexCount = 0;
    uint32_t m_uiPrimitiveCount = 0;
    uint32_t m_uiBuiltInstances = 0;
    std::vector<Vertex> m_vertices;
    CWheelOcclusionUpdate* m_pUpdate = nullptr;
    ZUN::CEngine* m_pEngine = nullptr;
    ZUN::CThreadManager* m_pThreads = nullptr;
    bool m_bDataReady = false;
    float m_fOcclusionBias = 0.0f;
    std::vector<std::string> m_missingKeys;
};
