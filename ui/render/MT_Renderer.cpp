// Recording of a layer's draw calls.
#include "ui/render/MT_Renderer.h"

#include <cstring>

#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

namespace UI {

// Gives back the references taken in Bind. For a ring that was released earlier, these can be the
// last ones, so the renderers may be destroyed here.
MT_Renderer::Syncronizer::~Syncronizer()
{
    for (Renderer*& r : m_pRenderers) {
        ZUN::ObjectRef::Release(r);
        r = nullptr;
    }
}

// Copies the owner's current renderers with a counted reference each, so it has to run after the
// ring is filled. A null owner drops the references. The owner itself is held by a plain pointer,
// which is why Unbind must come before it goes away.
void MT_Renderer::Syncronizer::Bind(MT_Renderer* owner)
{
    m_pOwner = owner;
    for (uint32_t i = 0; i < kFramesInFlight; ++i) ZUN::AssignRef(m_pRenderers[i], owner ? owner->GetRenderer(i) : nullptr);
}

// The false result keeps the object registered for the next frame. After Unbind the call does
// nothing, so a pass that still reaches it is harmless to the released ring.
bool MT_Renderer::Syncronizer::Synchronize()
{
    if (m_pOwner) m_pOwner->AdvanceFrame();
    return false;
}

// Builds the complete ring even if one renderer fails; the result then is false, but the renderers
// and the syncroniser exist and Release is still what takes them down.
bool MT_Renderer::Initialize(ZUN::CEngine* engine, const char* name, const uint32_t*, uint32_t, uint32_t,
                             VertexManager* managers)
{
    Release();
    bool ok = true;
    for (uint32_t i = 0; i < kFramesInFlight; ++i) {
        Renderer* r = new Renderer();
        ZUN::ObjectRef::AddRef(r);
        m_pRenderers[i] = r;
        r->SetVertexManager(managers ? &managers[i] : nullptr);
        // The call stands on the left of the && so that it runs for each renderer, even after an
        // earlier one has failed.
        ok = r->Initialize(engine, name) && ok;
    }
    m_pEngine = engine;
    ZUN::CThreadManager* threads = engine ? engine->GetThreadManager() : nullptr;
    m_pSync = MemNew<Syncronizer>();
    if (m_pSync) {
        if (threads) m_pSync->CopyIdentityFrom(*threads);
        // Bound before it is added to the thread manager, since from then on the engine may call
        // it.
        m_pSync->Bind(this);
        if (threads) threads->Add(m_pSync);
    }
    return ok;
}

// The vertex managers are detached first because the syncroniser's references can keep the
// renderers alive beyond this call, when the managers may already be gone. Calling it on an empty
// ring does nothing.
void MT_Renderer::Release()
{
    DetachVertexManagers();
    for (Renderer*& r : m_pRenderers) {
        ZUN::ObjectRef::Release(r);
        r = nullptr;
    }
    if (m_pSync) {
        // The thread manager frees the syncroniser (and with it the last references to the
        // renderers) once no pass runs it; without one it goes at once.
        m_pSync->Unbind();
        ZUN::CThreadManager* threads = m_pEngine ? m_pEngine->GetThreadManager() : nullptr;
        if (threads) threads->Remove(m_pSync);
        else m_pSync->Free();
        m_pSync = nullptr;
    }
}

void MT_Renderer::DetachVertexManagers()
{
    for (Renderer* r : m_pRenderers)
        if (r) r->DetachVertexManager();
}

// With three renderers the indices go from fill 1, render 0 to fill 2, render 1 and then fill 0,
// render 2. Renderer 0 is thus emptied one full frame before it is filled again. The release has
// to come before the indices move, or it would discard the frame about to be drawn.
void MT_Renderer::AdvanceFrame()
{
    if (Renderer* drawn = m_pRenderers[m_uiRenderIndex]) drawn->ReleaseCommands();
    m_uiFillIndex = (m_uiFillIndex + 1) % kFramesInFlight;
    m_uiRenderIndex = (m_uiRenderIndex + 1) % kFramesInFlight;
}

void MT_Renderer::Render(ZUN::CRenderDeviceStateContext* context, int, int)
{
    if (Renderer* r = m_pRenderers[m_uiRenderIndex]) r->Render(context);
}

// The summary restarts here even when the ring has no renderers, so its records work without an
// engine.
void MT_Renderer::BeginFrame()
{
    m_records.clear();
    if (Renderer* r = Fill()) r->BeginFrame();
}

void MT_Renderer::EndFrame()
{
    if (Renderer* r = Fill()) r->EndFrame();
}

void MT_Renderer::PushTransform(const ZUN::GMatrix& m)
{
    if (Renderer* r = Fill()) r->PushTransform(m);
}

void MT_Renderer::PopTransform()
{
    if (Renderer* r = Fill()) r->PopTransform();
}

void MT_Renderer::PushColor(uint32_t colour)
{
    if (Renderer* r = Fill()) r->PushColor(colour);
}

void MT_Renderer::PopColor()
{
    if (Renderer* r = Fill()) r->PopColor();
}

// Without a ring the draw is reported as failed, as it is when the renderer finds no room for the
// vertices.
bool MT_Renderer::DrawVerticesUniform(int32_t kind, const float* positions, const float* uvs, uint32_t count,
                                      uint32_t colour, ZUN::ITexture* texture, const uint32_t* maskColours)
{
    Renderer* r = Fill();
    return r && r->DrawVerticesUniform(kind, positions, uvs, count, colour, texture, maskColours);
}

bool MT_Renderer::DrawVertices(int32_t kind, const float* positions, const float* uvs, const uint32_t* colours,
                               uint32_t count, ZUN::ITexture* texture, const uint32_t* maskColours)
{
    Renderer* r = Fill();
    return r && r->DrawVertices(kind, positions, uvs, colours, count, texture, maskColours);
}

bool MT_Renderer::DrawQuad(const float corners[12], const float uvs[8], uint32_t colour, ZUN::ITexture* texture)
{
    Renderer* r = Fill();
    return r && r->DrawQuad(corners, uvs, colour, texture);
}

bool MT_Renderer::DrawEncodedQuads(const uint8_t* vertices, uint32_t quadCount, ZUN::ITexture* texture)
{
    Renderer* r = Fill();
    return r && r->DrawEncodedQuads(vertices, quadCount, texture);
}

uint32_t MT_Renderer::DrawColor(uint32_t colour) const
{
    const Renderer* r = Fill();
    return r ? r->DrawColor(colour) : colour;
}

// Mask calls go to both places: the summary gets a record, and the renderer, if there is one, gets
// the real command.
void MT_Renderer::BeginMask()
{
    Push(kBeginMask);
    if (Renderer* r = Fill()) r->BeginMask();
}

void MT_Renderer::ApplyMask()
{
    Push(kApplyMask);
    if (Renderer* r = Fill()) r->ApplyMask();
}

void MT_Renderer::EndMask()
{
    Push(kEndMask);
    if (Renderer* r = Fill()) r->EndMask();
}

// This overload reaches the ring alone; the one taking a plain pointer writes the summary record
// alone. The argument list decides which of the two is meant.
void MT_Renderer::PushRenderTarget(ZUN::ITexture* texture, ZUN::CCamera* camera)
{
    if (Renderer* r = Fill()) r->PushRenderTarget(texture, camera);
}

void MT_Renderer::PopRenderTarget()
{
    Push(kPopRenderTarget);
    if (Renderer* r = Fill()) r->PopRenderTarget();
}

void MT_Renderer::Push(Call call)
{
    Record r;
    r.call = call;
    m_records.push_back(r);
}

// Touches the summary and draws nothing. Corners running from (10, 20) to (110, 70) store 100 and
// 50 as the scale and 10 and 20 as the translation; the middle two corners are ignored, so the
// quad is taken to be axis-aligned.
void MT_Renderer::DrawQuad(const float corners[8], uint32_t colour)
{
    Record r;
    r.call = kQuad;
    r.colour = colour;
    // The quad's extent: its first corner and the last (opposite) one.
    r.matrix[4] = corners[0];
    r.matrix[5] = corners[1];
    r.matrix[0] = corners[6] - corners[0];
    r.matrix[3] = corners[7] - corners[1];
    m_records.push_back(r);
}

// Both arrays are copied in full, so the caller must pass 6 floats and 8 shorts but may reuse its
// buffers at once.
void MT_Renderer::DrawCharacter(uint8_t kind, uint16_t id, const float matrix[6], const int16_t colourTransform[8])
{
    Record r;
    r.call = kCharacter;
    r.kind = kind;
    r.id = id;
    std::memcpy(r.matrix, matrix, sizeof r.matrix);
    std::memcpy(r.colourTransform, colourTransform, sizeof r.colourTransform);
    m_records.push_back(r);
}

void MT_Renderer::PushRenderTarget(const void* texture)
{
    Record r;
    r.call = kPushRenderTarget;
    r.target = texture;
    m_records.push_back(r);
}

size_t MT_Renderer::Count(Call call) const
{
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Record& r : m_records) n += r.call == call;
    return n;
}

} // namespace UI
