// Text written into textures (labels, number plates, driver names). Drawing needs the
// render device, so a writer asked to draw later hands the drawing to a sync object that
// runs it in the render-side hook of the next frames until it succeeds.
#pragma once
#include <cstdint>

#include "platform/engine/ThreadManager.h"
#include "platform/render/RenderDevice.h"

class TextureWriter {
public:
    class SynchCmdTexture;

    explicit TextureWriter(ZUN::CRenderDevice* device = nullptr) : m_pDevice(device) {}
    TextureWriter(const TextureWriter&) = delete;
    TextureWriter& operator=(const TextureWriter&) = delete;
    // A drawing still pending is unbound and taken off the thread manager.
    ~TextureWriter();

    // Draws now; false when there is nothing to draw on or the device is lost (the
    // drawing is then tried again next frame).
    bool Render();
    // Hands the drawing to the engine's frame; false when the sync object could not be made.
    bool WriteLater(ZUN::CThreadManager* manager);
    bool IsPending() const { return m_pPending != nullptr; }
    int GetRenderCount() const { return m_renders; }

private:
    friend class SynchCmdTexture;
    void OnCommandGone(SynchCmdTexture* command);

    ZUN::CRenderDevice* m_pDevice;
    ZUN::CThreadManager* m_pManager = nullptr;
    SynchCmdTexture* m_pPending = nullptr;
    int m_renders = 0;
};

class TextureWriter::SynchCmdTexture : public ZUN::ThreadSync {
public:
    // Made through the engine allocator, carrying the thread manager's identity words.
    static SynchCmdTexture* Create(ZUN::CThreadManager* manager);
    ~SynchCmdTexture() override;
    void SetWriter(TextureWriter* writer) { m_pWriter = writer; }
    bool IsDone() const { return m_bDone; }

protected:
    void SecondHook() override;
    // True once a drawing succeeded: the engine then frees the object.
    bool ThirdHook() override { return m_bDone; }

private:
    TextureWriter* m_pWriter = nullptr;
    bool m_bDone = false;
};
