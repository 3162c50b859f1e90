// The one world the UI movie player draws in: its three layers (background, front, render
// texture), the three vertex pools the layers share, the pool of render textures handed to
// movies, the fade colour and the pass that composes the UI frame and letterboxes it 16:9.
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/World.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/VertexManager.h"

namespace ZUN {
class CEngine;
class CCamera;
class ITexture;
} // namespace ZUN

class CXR_ZPlayer;

class CXR_Z2dManager : public ZUN::CWorld {
public:
    static constexpr uint32_t kClassId = 0x76A2EEE7u;
    static constexpr uint32_t kMaxRenderTextures = 16;
    // All pooled render textures together stay below this many thousand bytes.
    static constexpr uint32_t kRenderTextureBudget = 16000;
    // The frame vertex pools every layer shares: 5,000 and 13,000 vertices.
    static constexpr uint32_t kPoolSizes[2] = {5000, 13000};

    // The fade colour, written on the main thread and handed to the render side at the
    // engine's synchronisation point.
    class FadeColorSync : public ZUN::ThreadSync {
    public:
        void SetPending(ZUN::GColor c) { m_pending = c; }
        ZUN::GColor GetPending() const { return m_pending; }
        ZUN::GColor GetRenderColor() const { return m_render; }
        // Copies the pending colour for the render side; never finished.
        bool Synchronize()
        {
            m_render = m_pending;
            return false;
        }

    protected:
        bool ThirdHook() override { return Synchronize(); }

    private:
        ZUN::GColor m_pending = ZUN::GColor::FromARGB(0);
        ZUN::GColor m_render = ZUN::GColor::FromARGB(0);
    };

    // Told when a pooled render texture is handed out or given back.
    class ZRTTextureObserver {
    public:
        virtual ~ZRTTextureObserver() = default;
        virtual void OnRenderTextureAcquired(ZUN::ITexture*& texture) = 0;
        virtual void OnRenderTextureReleased(ZUN::ITexture*& texture) = 0;
    };

    CXR_Z2dManager();
    ~CXR_Z2dManager() override;
    uint32_t GetClassId() const override { return kClassId; }

    // The registry's creator: the single instance (null when it could not be allocated).
    static ZUN::CWorld* CreateInstance();
    static CXR_Z2dManager* GetInstance() { return s_pInstance; }
    // Only a call before Init has an effect.
    static void SetPreallocatedRenderTextureCount(uint32_t count) { s_uiPreallocated = count; }
    // The virtual UI size every 2D camera spans.
    static void SetVirtualSize(float width, float height);
    static float GetVirtualWidth() { return s_fVirtualWidth; }
    static float GetVirtualHeight() { return s_fVirtualHeight; }
    // The three layer ids.
    static const ZUN::CObjectId& BackgroundLayerId();
    static const ZUN::CObjectId& FrontLayerId();
    static const ZUN::CObjectId& RenderTextureLayerId();

    // Stores the engine, adds the fade synchroniser to its thread manager and makes the
    // vertex pools and layer rings; false when a pool or ring could not be made.
    bool Init(ZUN::CEngine* engine);
    void SetPlayer(CXR_ZPlayer* player) { m_pPlayer = player; }
    CXR_ZPlayer* GetPlayer() const { return m_pPlayer; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }
    void CreateCamera();
    ZUN::CCamera* Get2dCamera() const { return m_pCamera; }

    // --- Targets and images (each setter holds one reference on what it stores) ---
    void SetSourceTexture(ZUN::ITexture* texture, uint32_t tag);
    ZUN::ITexture* GetSourceTexture(uint32_t* tag = nullptr) const;
    void SetUiTarget(ZUN::ITexture* colour, ZUN::ITexture* depth);
    void GetUiTarget(ZUN::ITexture** colour, ZUN::ITexture** depth) const;
    const ZUN::SViewport& GetUiViewport() const { return m_uiViewport; }
    void SetFadeColor(ZUN::GColor colour);
    FadeColorSync* GetFadeColorSync() const { return m_pFadeSync; }

    // --- Layers ---
    UI::MT_Renderer* GetLayer(const ZUN::CObjectId& id) const;
    size_t GetLayerCount() const { return m_layers.size(); }
    UI::MT_Renderer* GetLayerAt(size_t index) const;
    void SetCurrentLayer(UI::MT_Renderer* layer) { m_pCurrentLayer = layer; }
    UI::MT_Renderer* GetCurrentLayer() const { return m_pCurrentLayer; }
    UI::VertexManager& GetVertexPool(uint32_t i) { return m_pools[i % UI::MT_Renderer::kFramesInFlight]; }
    // Open (close) for writing each pool some layer is filling, once each.
    void BeginVertexPools();
    void EndVertexPools();
    void SetMovieTransform(const ZUN::GMatrix& m) { m_movieTransform = m; }
    // Nested: only the outermost enable pushes the transform on the current layer.
    void EnableMovieTransform(bool on);
    int32_t GetMovieTransformDepth() const { return m_iMovieTransformDepth; }

    // --- Render textures ---
    // A pooled texture of the size with one reference for the caller, or null (pool full,
    // budget spent or creation failed).
    ZUN::ITexture* AcquireRenderTexture(uint32_t width, uint32_t height, const char* name);
    // Takes the caller's reference back; a texture not from the pool is ignored.
    void ReleaseRenderTexture(ZUN::ITexture* texture);
    ZUN::CCamera* GetRenderTextureCamera(const ZUN::ITexture* texture) const;
    ZUN::ITexture* GetRenderTextureAt(uint32_t slot) const
    {
        return slot < kMaxRenderTextures ? m_renderTextures[slot] : nullptr;
    }
    void SubscribeRenderTextures(SubscriberHelper<ZRTTextureObserver>& subscriber)
    {
        subscriber.SetPublisher(&m_publisher);
    }

    // The viewport of the largest centred 16:9 area of the texture.
    static ZUN::SViewport FitViewport16x9(const ZUN::ITexture* texture);
    // Clears what lies outside the current viewport (the letterbox bars).
    void ClearBars(ZUN::CRenderDevice* device, ZUN::GColor colour);

    // Composes the UI frame on the render side; 1.
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;

private:
    void AddLayer(const ZUN::CObjectId& id);
    bool HasRenderTextureBudget() const;
    ZUN::ITexture* CreateRenderTexture(uint32_t width, uint32_t height);
    ZUN::CCamera* CreateOrthoCamera(float width, float height, const ZUN::SViewport* viewport);
    int FindRenderTextureSlot(const ZUN::ITexture* texture) const;
    void DrawCopy(ZUN::CRenderDevice* device, ZUN::ITexture* source, const ZUN::SViewport& to);

    static CXR_Z2dManager* s_pInstance;
    static uint32_t s_uiPreallocated;
    static float s_fVirtualWidth, s_fVirtualHeight;

    ZUN::CCamera* m_pCamera = nullptr;
    ZUN::CEngine* m_pEngine = nullptr;
    CXR_ZPlayer* m_pPlayer = nullptr;
    PublisherHelper<ZRTTextureObserver> m_publisher;
    ZUN::CRenderDeviceStateContext m_stateContext;
    ZUN::ITexture* m_pSourceTexture = nullptr;
    ZUN::ITexture* m_pUiTarget = nullptr;
    ZUN::ITexture* m_pUiDepth = nullptr;
    uint32_t m_uiSourceTag = 0;
    FadeColorSync* m_pFadeSync = nullptr;
    ZUN::SViewport m_uiViewport;
    const ZUN::SViewport* m_pCurrentViewport = &m_uiViewport;
    ZUN::ITexture* m_renderTextures[kMaxRenderTextures] = {};
    ZUN::CCamera* m_renderCameras[kMaxRenderTextures] = {};
    std::map<ZUN::CObjectId, UI::MT_Renderer*> m_layers;
    UI::MT_Renderer* m_pCurrentLayer = nullptr;
    UI::VertexManager m_pools[UI::MT_Renderer::kFramesInFlight];
    int32_t m_iMovieTransformDepth = 0;
    ZUN::GMatrix m_movieTransform = ZUN::GMatrix::IDENTITY;
};
