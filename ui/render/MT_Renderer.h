// The renderer one 2D layer records its frame into on the main thread; the render side plays
// the recorded calls back a frame later. Three renderers make a ring, one per frame in
// flight: the main thread fills one while the render side draws the one filled a frame
// earlier; the engine's synchronisation point moves the ring on.
// Beside the ring, a summary of what the movies asked for (characters, stage quads, masks)
// is kept per frame until movie shapes draw through the ring themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CCamera;
class CEngine;
class CRenderDeviceStateContext;
class ITexture;
} // namespace ZUN

namespace UI {

class Renderer;
class VertexManager;

class MT_Renderer {
public:
    static constexpr uint32_t kFramesInFlight = 3;

    // Tells the ring, once per frame at the engine's synchronisation point, that both sides
    // have met; holds a counted reference to each renderer while the engine may call it.
    class Syncronizer : public ZUN::ThreadSync {
    public:
        Syncronizer() = default;
        ~Syncronizer() override;
        void Bind(MT_Renderer* owner);
        // Forgets the owner (the ring is being released); the references stay until the
        // engine frees the object.
        void Unbind() { m_pOwner = nullptr; }
        MT_Renderer* GetOwner() const { return m_pOwner; }
        // Advances the owner's ring; never finished.
        bool Synchronize();

    protected:
        void FirstHook() override { FirstPhase(); }
        void SecondHook() override { SecondPhase(); }
        bool ThirdHook() override { return Synchronize(); }
        virtual void FirstPhase() {}
        virtual void SecondPhase() {}

    private:
        MT_Renderer* m_pOwner = nullptr;
        Renderer* m_pRenderers[kFramesInFlight] = {nullptr, nullptr, nullptr};
    };
    enum Call : uint8_t {
        kQuad,            // a stage background quad
        kCharacter,       // one placed character (kind and id), its world matrix and colour
        kBeginMask,
        kApplyMask,
        kEndMask,
        kPushRenderTarget,
        kPopRenderTarget,
    };
    struct Record {
        Call call = kQuad;
        uint8_t kind = 0;     // character kind for kCharacter
        uint16_t id = 0;      // character id for kCharacter
        uint32_t colour = 0;  // ARGB of a quad
        float matrix[6] = {}; // _11, _12, _21, _22, _41, _42
        int16_t colourTransform[8] = {256, 256, 256, 256, 0, 0, 0, 0};
        const void* target = nullptr; // render target of kPushRenderTarget
    };

    MT_Renderer() { m_records.reserve(256); }
    MT_Renderer(const MT_Renderer&) = delete;
    MT_Renderer& operator=(const MT_Renderer&) = delete;
    ~MT_Renderer() { Release(); }

    // --- The ring ---
    // Makes the three renderers, renderer i linked to vertex manager i of `managers`, and
    // registers the syncroniser with the engine's thread manager. The capacities and mode
    // are those the vertex managers were given. Releases first.
    bool Initialize(ZUN::CEngine* engine, const char* name, const uint32_t* capacities, uint32_t capacityCount,
                    uint32_t mode, VertexManager* managers);
    void Release();
    void DetachVertexManagers();
    // Called by the syncroniser only: the frame drawn is released, both indices move on.
    void AdvanceFrame();
    // Plays back the renderer at the render index (render side).
    void Render(ZUN::CRenderDeviceStateContext* context, int, int);
    uint32_t GetFillIndex() const { return m_uiFillIndex; }
    uint32_t GetRenderIndex() const { return m_uiRenderIndex; }
    Renderer* GetRenderer(uint32_t i) const { return i < kFramesInFlight ? m_pRenderers[i] : nullptr; }
    Syncronizer* GetSyncronizer() const { return m_pSync; }

    // --- Recording (main thread, into the renderer at the fill index) ---
    // Starts a new frame; storage is reused, so a steady frame allocates nothing.
    void BeginFrame();
    void EndFrame();
    void PushTransform(const ZUN::GMatrix& m);
    void PopTransform();
    void PushColor(uint32_t colour);
    void PopColor();
    bool DrawVerticesUniform(int32_t kind, const float* positions, const float* uvs, uint32_t count,
                             uint32_t colour, ZUN::ITexture* texture, const uint32_t* maskColours);
    bool DrawVertices(int32_t kind, const float* positions, const float* uvs, const uint32_t* colours,
                      uint32_t count, ZUN::ITexture* texture, const uint32_t* maskColours);
    bool DrawQuad(const float corners[12], const float uvs[8], uint32_t colour, ZUN::ITexture* texture);
    bool DrawEncodedQuads(const uint8_t* vertices, uint32_t quadCount, ZUN::ITexture* texture);
    // The colour a draw of `colour` writes in the renderer being filled (unchanged without one).
    uint32_t DrawColor(uint32_t colour) const;
    void BeginMask();
    void ApplyMask();
    void EndMask();
    void PushRenderTarget(ZUN::ITexture* texture, ZUN::CCamera* camera);
    void PopRenderTarget();

    // --- The frame's summary of what the movies asked for ---
    void DrawQuad(const float corners[8], uint32_t colour);
    void DrawCharacter(uint8_t kind, uint16_t id, const float matrix[6], const int16_t colourTransform[8]);
    void PushRenderTarget(const void* texture);
    const std::vector<Record>& GetRecords() const { return m_records; }
    size_t Count(Call call) const;

private:
    void Push(Call call);
    Renderer* Fill() const { return m_pRenderers[m_uiFillIndex]; }

    std::vector<Record> m_records;
    ZUN::CEngine* m_pEngine = nullptr;
    uint32_t m_uiFillIndex = 1;
    uint32_t m_uiRenderIndex = 0;
    Renderer* m_pRenderers[kFramesInFlight] = {nullptr, nullptr, nullptr};
    Syncronizer* m_pSync = nullptr;
};

} // namespace UI
