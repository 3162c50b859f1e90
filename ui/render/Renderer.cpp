/*
 * Records 2D drawing as a list of commands and later plays that list back on the render device. A
 * draw reserves room through the vertex manager, writes its vertices with the colour stack
 * applied, and either extends the last command or opens a new one carrying the current transform,
 * texture and mask colours. Target changes are appended to the same list, so playback meets them
 * in the order they were recorded. Commands hold counted texture references until ReleaseCommands,
 * which has to run after playback and before the next recording, because BeginFrame leaves the
 * list alone.
 */
#include "ui/render/Renderer.h"

#include "platform/render/Camera.h"
#include "platform/render/EffectWrapper.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBuffer.h"
#include "ui/render/VertexManager.h"

namespace UI {

namespace {

// Decides whether a draw may join a command as far as masks go. A null mask matches only a command
// without mask colours, so a draw with colours never slips into a run without them, or the
// reverse.
bool SameMask(const Renderer::Command& c, const uint32_t* mask)
{
    if (!mask) return !c.hasMaskColours;
    return c.hasMaskColours && c.maskColours[0] == mask[0] && c.maskColours[1] == mask[1] &&
           c.maskColours[2] == mask[2];
}

// Unpacks alpha from the top byte and returns the order red, green, blue, alpha: 0xFF8000FF
// becomes about (0.5, 0, 1, 1).
ZUN::GVector4 ToVector(uint32_t argb)
{
    return ZUN::GVector4{static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

} // namespace

Renderer::Renderer()
{
    // The UI is never culled.
    SetBoundingBox(ZUN::GBox{{-1000000.0f, -1000000.0f, -1000000.0f}, {1000000.0f, 1000000.0f, 1000000.0f}});
}

Renderer::~Renderer()
{
    DetachVertexManager();
    ReleaseCommands();
}

// Succeeds without an engine or device as well: recording then still works, and DrawCommand draws
// nothing as long as there is no effect.
bool Renderer::Initialize(ZUN::CEngine* engine, const char* name)
{
    m_name = name ? name : "";
    // Commands from an earlier use still hold texture references, so they are released before the
    // renderer is set up again.
    ReleaseCommands();
    // Room for a usual frame, so that every renderer of the ring records its first frame
    // without allocating; a larger frame grows the lists once and keeps them.
    m_matrices.reserve(16);
    m_colours.reserve(16);
    m_targets.reserve(8);
    m_cameras.reserve(8);
    m_commands.reserve(256);
    m_renderOnTexture.m_pEngine = engine;
    ZUN::CRenderDevice* device = engine ? engine->GetRenderDevice() : nullptr;
    if (device) {
        m_pEffect = device->GetDefault2dFx();
        device->GetDefault2dFxDefaultHandle(&m_hMatrix, &m_hColour, &m_hTexture);
        device->GetDefault2dFxMaskHandle(&m_hMask[0], &m_hMask[1], &m_hMask[2]);
        // Four of the five handles are kept, in the order textured, untextured, textured with
        // mask, untextured with mask; DrawCommand picks among them.
        uint32_t techniques[5];
        device->GetDefault2dFxDefaultTechniqueHandle(techniques);
        m_hTextured = techniques[0];
        m_hUntextured = techniques[1];
        m_hTexturedMask = techniques[2];
        m_hUntexturedMask = techniques[3];
    }
    return true;
}

// Starts with identity at the bottom of the stack and marks the state dirty, so the first draw
// opens a command with a fresh transform.
void Renderer::BeginFrame()
{
    m_matrices.clear();
    m_matrices.push_back(ZUN::GMatrix::IDENTITY);
    m_bDirty = true;
}

void Renderer::EndFrame() { m_matrices.clear(); }

// The new matrix is multiplied on the left, so with row vectors it applies first and the enclosing
// transform after it. The stack holds finished products, and a draw needs its top alone.
void Renderer::PushTransform(const ZUN::GMatrix& m)
{
    ZUN::GMatrix top = m_matrices.empty() ? ZUN::GMatrix::IDENTITY : m_matrices.back();
    ZUN::GMatrix product;
    ZUN::GMatrix::Multiply(product, m, top);
    m_matrices.push_back(product);
    m_bDirty = true;
}

// Popping an empty stack is ignored. The state becomes dirty because a command stores its
// transform when it is opened; without that, the next draw could join a run that still uses the
// inner matrix.
void Renderer::PopTransform()
{
    if (!m_matrices.empty()) m_matrices.pop_back();
    m_bDirty = true;
}

// Multiplies the four channels separately and divides by 256 instead of 255, so full white is not
// quite neutral: 0xFF times 0xFF is 65025, which shifts down to 0xFE. A product never exceeds
// 0xFE, so no channel spills into its neighbour.
uint32_t Renderer::ModulateColor(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= ((((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu)) >> 8) << shift;
    return out;
}

// Stores the colour already combined with the one below it, so draws apply just the top. Unlike a
// transform, a colour goes into the vertices themselves, so the change does not break a run and
// the dirty mark is left as it is.
void Renderer::PushColor(uint32_t colour)
{
    if (!m_colours.empty()) colour = ModulateColor(colour, m_colours.back());
    m_colours.push_back(colour);
}

void Renderer::PopColor()
{
    if (!m_colours.empty()) m_colours.pop_back();
}

// Finds room for count vertices and the command they belong to; on failure it returns null with
// first at -1 and records nothing. For two quads in a row with the same texture, the first opens a
// command at vertex 0 with 6 vertices, and the second gets first = 0 + 6 and raises the count to
// 12.
Renderer::Command* Renderer::ReserveVertices(ZUN::ITexture* texture, int32_t kind, uint32_t count,
                                             const uint32_t* maskColours, int32_t* first)
{
    *first = -1;
    if (!m_pVertexManager) return nullptr;
    ZUN::IVertexBuffer* buffer = nullptr;
    int32_t at = -1;
    if (!m_pVertexManager->Allocate(count, &buffer, &at)) return nullptr;
    // After a transform change the old command cannot be extended, whatever else matches, since
    // its stored matrix would be wrong for the new vertices.
    bool open = m_bDirty || m_commands.empty();
    if (!open) {
        const Command& last = m_commands.back();
        // Only triangle lists merge; a run with other mask colours is drawn with its own.
        open = last.kind != kind || kind != kTriangleList || last.pTexture != texture ||
               last.pVertexBuffer != buffer || !SameMask(last, maskColours);
    }
    if (open) {
        Command& c = m_commands.emplace_back();
        c.kind = kind;
        c.pVertexBuffer = buffer;
        c.transform = m_matrices.empty() ? ZUN::GMatrix::IDENTITY : m_matrices.back();
        c.pTexture = texture;
        // The command may be played back a frame later, after the caller has let go of the
        // texture, so it keeps its own reference until ReleaseCommands.
        ZUN::ObjectRef::AddRef(texture);
        c.firstVertex = at;
        c.vertexCount = 0;
        if (maskColours) {
            for (int i = 0; i < 3; ++i) c.maskColours[i] = maskColours[i];
            c.hasMaskColours = 1;
        }
    }
    Command& c = m_commands.back();
    *first = c.firstVertex + static_cast<int32_t>(c.vertexCount);
    c.vertexCount += count;
    m_bDirty = false;
    return &c;
}

// Positions and uvs both hold two floats per vertex. The uvs are read even when no texture is
// given, so they must be valid in that case too.
bool Renderer::DrawVerticesUniform(int32_t kind, const float* positions, const float* uvs, uint32_t count,
                                   uint32_t colour, ZUN::ITexture* texture, const uint32_t* maskColours)
{
    int32_t first = -1;
    // Reserved before anything is written: if there is no room, the draw is dropped whole and the
    // caller learns it from the result.
    if (!ReserveVertices(texture, kind, count, maskColours, &first)) return false;
    if (!m_colours.empty()) colour = ModulateColor(colour, m_colours.back());
    for (uint32_t i = 0; i < count; ++i)
        m_pVertexManager->WriteVertex2D(first + i, positions[2 * i], positions[2 * i + 1], uvs[2 * i], uvs[2 * i + 1],
                                        colour);
    return true;
}

bool Renderer::DrawVertices(int32_t kind, const float* positions, const float* uvs, const uint32_t* colours,
                            uint32_t count, ZUN::ITexture* texture, const uint32_t* maskColours)
{
    int32_t first = -1;
    if (!ReserveVertices(texture, kind, count, maskColours, &first)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The stack's top is applied to each vertex colour separately, so gradients survive the
        // modulation.
        uint32_t colour = m_colours.empty() ? colours[i] : ModulateColor(colours[i], m_colours.back());
        m_pVertexManager->WriteVertex2D(first + i, positions[2 * i], positions[2 * i + 1], uvs[2 * i], uvs[2 * i + 1],
                                        colour);
    }
    return true;
}

// Takes corners with three coordinates each, in the order that the index table expects, and
// carries no mask colours.
bool Renderer::DrawQuad(const float corners[12], const float uvs[8], uint32_t colour, ZUN::ITexture* texture)
{
    int32_t first = -1;
    if (!ReserveVertices(texture, kTriangleList, 6, nullptr, &first)) return false;
    if (!m_colours.empty()) colour = ModulateColor(colour, m_colours.back());
    // Corners 1 and 2 form the shared diagonal. The triangles 0-1-2 and 1-3-2 run in the same
    // direction when corner 3 lies opposite corner 0, so both halves face the same way.
    static const int kOrder[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        m_pVertexManager->WriteVertex3D(first + i, corners[3 * k], corners[3 * k + 1], corners[3 * k + 2],
                                        uvs[2 * k], uvs[2 * k + 1], colour);
    }
    return true;
}

// Copies vertices that are already in the buffer's format, six per quad. The colour stack is not
// applied here, so the encoded colours must be final, whereas the current transform still takes
// effect through the command.
bool Renderer::DrawEncodedQuads(const uint8_t* vertices, uint32_t quadCount, ZUN::ITexture* texture)
{
    constexpr uint32_t kQuadVertices = 6;
    // Nothing to draw counts as success even without a vertex manager; quads without one count as
    // failure.
    if (!m_pVertexManager || quadCount == 0) return quadCount == 0;
    int32_t first = -1;
    // Quads reserved one by one in the same buffer lie end to end in one command: when all of
    // them fit, one reservation gives the same.
    if (m_pVertexManager->FitsCurrent(quadCount * kQuadVertices)) {
        if (!ReserveVertices(texture, kTriangleList, quadCount * kQuadVertices, nullptr, &first)) return false;
        m_pVertexManager->CopyVertices(uint32_t(first), vertices, quadCount * kQuadVertices);
        return true;
    }
    bool all = true;
    for (uint32_t q = 0; q < quadCount; ++q) {
        if (!ReserveVertices(texture, kTriangleList, kQuadVertices, nullptr, &first)) {
            all = false;
            // A quad without room is skipped and the rest are still tried, so a false result can
            // mean that part of them was recorded.
            continue;
        }
        // The source offset follows the quad's own index, so a skipped quad does not shift the
        // ones after it.
        m_pVertexManager->CopyVertices(uint32_t(first), vertices + size_t(q) * kQuadVertices * VertexManager::kVertexSize,
                                       kQuadVertices);
    }
    return all;
}

// Appends a command without vertices. The texture gets a counted reference as in a draw, but the
// camera does not get one here, so it must stay alive until the list has been played back.
void Renderer::AppendState(int32_t kind, ZUN::ITexture* texture, ZUN::CCamera* camera)
{
    Command& c = m_commands.emplace_back();
    c.kind = kind;
    c.pTexture = texture;
    ZUN::ObjectRef::AddRef(texture);
    c.pCamera = camera;
}

void Renderer::PushRenderTarget(ZUN::ITexture* texture, ZUN::CCamera* camera)
{
    AppendState(kBeginRenderToTexture, texture, camera);
    // The two stacks grow and shrink together, so the matching pop can name the same texture and
    // camera in its end command.
    m_targets.push_back({texture, camera});
    m_cameras.push_back(camera);
}

void Renderer::PopRenderTarget()
{
    // A pop without a push records nothing, so playback never sees an end without its begin.
    if (m_targets.empty()) return;
    AppendState(kEndRenderToTexture, m_targets.back().pTexture, m_cameras.back());
    m_targets.pop_back();
    m_cameras.pop_back();
}

// Gives back the one reference that each command took. Clearing keeps the list's storage, so the
// next frame can record without allocating.
void Renderer::ReleaseCommands()
{
    for (Command& c : m_commands) ZUN::ObjectRef::Release(c.pTexture);
    m_commands.clear();
}

// Plays the list back in order and leaves it intact; the references are given up separately.
// Without a context or device nothing is drawn.
void Renderer::Render(ZUN::CRenderDeviceStateContext* context)
{
    ZUN::CRenderDevice* device = context ? context->GetDevice() : nullptr;
    if (!device) return;
    device->SetInstanceBuffer(nullptr, 0, 0, 1);
    // The states for drawing into textures go through this second context, apart from the
    // caller's, and it is closed once the list is done.
    ZUN::CRenderDeviceStateContext targetStates(device);
    for (const Command& c : m_commands) {
        context->SetRenderState(kMisc, kMiscTexture, c.pTexture ? c.pTexture->GetSerial() : 0);
        // Set again for each command, because a run is recorded with its own matrix and the one
        // before may have left another.
        device->SetTransform(ZUN::kTransformWorld, c.transform);
        switch (c.kind) {
        case kBeginMask:
        case kEndMask:
        case kApplyMask: RenderMask(c.kind, *context, device); break;
        case kBeginRenderToTexture: BeginTarget(c, targetStates, device); break;
        case kEndRenderToTexture: EndTarget(c, device); break;
        default: DrawCommand(c, device); break;
        }
    }
    // Targets left open by an unbalanced recording are closed with the frame.
    while (m_renderOnTexture.m_uiDepth > 0) m_renderOnTexture.m_contexts[--m_renderOnTexture.m_uiDepth].Close();
    targetStates.Close();
}

// Drives the stencil in three steps. Begin switches colour writes off and marks the pixels of the
// shapes that follow, apply switches colour back on and lets through just the marked pixels, and
// end turns the test off again.
void Renderer::RenderMask(int32_t kind, ZUN::CRenderDeviceStateContext& context, ZUN::CRenderDevice* device)
{
    // Pixel-test states: 0 colour write mask, 4 stencil enable, 5-7 fail/depth-fail/pass
    // operations, 8 function, 9 reference, 10-11 read and write masks.
    if (kind == kEndMask) {
        context.SetRenderState(kPixelTest, 0, 0xF);
        context.SetRenderState(kPixelTest, 4, 0);
        return;
    }
    const bool begin = kind == kBeginMask;
    context.SetRenderState(kPixelTest, 0, begin ? 0u : 0xFu);
    context.SetRenderState(kPixelTest, 4, 1);
    // Begin: always pass and write 1; apply: reference 0 passes where the stencil holds 1.
    context.SetRenderState(kPixelTest, 8, begin ? 7u : 1u);
    context.SetRenderState(kPixelTest, 9, begin ? 1u : 0u);
    for (uint32_t op = 5; op <= 7; ++op) context.SetRenderState(kPixelTest, op, begin ? 2u : 0u);
    // Full masks, so that the comparison and the writes use the whole stencil value whatever was
    // set before.
    context.SetRenderState(kPixelTest, 10, 0xFFFFFFFFu);
    context.SetRenderState(kPixelTest, 11, 0xFFFFFFFFu);
    // Cleared at the start of a mask alone, so marks from the previous one do not leak into it;
    // apply must keep them.
    if (begin) device->ClearRenderTarget(ZUN::kClearStencil, ZUN::GColor{}, 1.0f, 0);
}

// Opens a nested target level. The scene result, the context and the depth belong together: the
// flag is stored at the level that EndTarget will come back to.
void Renderer::BeginTarget(const Command& c, ZUN::CRenderDeviceStateContext& states, ZUN::CRenderDevice* device)
{
    RenderOnTexture& rt = m_renderOnTexture;
    // Remembers whether this call opened the scene, so that EndTarget closes it only in that case
    // and leaves a scene opened elsewhere running.
    const bool scene = device->BeginScene("RenderToTexture") == 1;
    if (rt.m_uiDepth < RenderOnTexture::kMaxDepth) {
        rt.m_abScene[rt.m_uiDepth] = scene;
        ZUN::CRenderDeviceTargetContext& target = rt.m_contexts[rt.m_uiDepth++];
        target.Open(device);
        target.SetRenderTarget(c.pTexture, nullptr);
    }
    device->ClearRenderTarget(ZUN::kClearAll, ZUN::GColor{}, 1.0f, 0);
    // Comes after the target is bound and cleared, so the camera is set up while its own target is
    // current.
    if (c.pCamera) c.pCamera->BeginCameraUpdate(device);
    // Depth test and writes off; colour blended over the target by source alpha; alpha
    // blended separately, source alpha weighted by itself and added to the target's.
    states.SetRenderState(kMisc, 43, 0);
    states.SetRenderState(kPixelTest, 1, 0);
    states.SetRenderState(kPixelTest, 3, 7);
    states.SetRenderState(kPixelTest, 2, 0);
    states.SetRenderState(kPixelTest, 20, 0);
    states.SetRenderState(kBlend, 33, 1);
    states.SetRenderState(kBlend, 34, 4);
    states.SetRenderState(kBlend, 35, 5);
    states.SetRenderState(kMisc, 48, 0);
    states.SetRenderState(kBlend, 37, 1);
    states.SetRenderState(kBlend, 38, 4);
    states.SetRenderState(kBlend, 39, 1);
}

// Undoes BeginTarget: the camera ends and the target is resolved while it is still bound, and its
// context is closed last.
void Renderer::EndTarget(const Command& c, ZUN::CRenderDevice* device)
{
    if (c.pCamera) c.pCamera->EndCameraUpdate();
    device->Resolve(0x1F);
    RenderOnTexture& rt = m_renderOnTexture;
    if (rt.m_uiDepth == 0) return;
    // The depth points one past the open level, so it is lowered before it is used as an index.
    --rt.m_uiDepth;
    if (rt.m_abScene[rt.m_uiDepth]) device->EndScene();
    rt.m_contexts[rt.m_uiDepth].Close();
}

// Draws one run with the default 2D effect. Without an effect, a vertex manager or vertices it
// returns early, which also protects the line strip count below from wrapping below zero.
void Renderer::DrawCommand(const Command& c, ZUN::CRenderDevice* device)
{
    if (!m_pEffect || !m_pVertexManager || c.vertexCount == 0) return;
    // Turns vertices into primitives according to the kind: 6 vertices make 2 triangles as a list
    // and 4 as a strip, or 3 lines as a list and 5 as a strip. A triangle strip of one vertex is
    // held at 0, as the unsigned subtraction would wrap.
    uint32_t type = kPrimitiveTriangleList, primitives = c.vertexCount / 3;
    switch (c.kind) {
    case kTriangleStrip:
        type = kPrimitiveTriangleStrip;
        primitives = c.vertexCount >= 2 ? c.vertexCount - 2 : 0;
        break;
    case kLineList:
        type = kPrimitiveLineList;
        primitives = c.vertexCount / 2;
        break;
    case kLineStrip:
        type = kPrimitiveLineStrip;
        primitives = c.vertexCount - 1;
        break;
    default: break;
    }
    // Half a pixel towards the top left, so that texels land on pixel centres.
    ZUN::ITexture* target = device->GetBoundColor(0);
    // The size is that of the bound target, with the display as fallback, because the offset has
    // to match the pixels that are really drawn to.
    float w = target ? static_cast<float>(target->GetWidth()) : static_cast<float>(device->GetEngineParams().displayWidth);
    float h = target ? static_cast<float>(target->GetHeight()) : static_cast<float>(device->GetEngineParams().displayHeight);
    ZUN::GMatrix offset = ZUN::GMatrix::IDENTITY;
    // Clip space is 2 units wide, so 1 / w is half a pixel: for a target 200 x 100 the shift is
    // -0.005 across and 0.01 up. It is multiplied in after the screen transform for that reason.
    offset.SetTranslation(ZUN::GVector3{-1.0f / w, 1.0f / h, 0.0f});
    ZUN::GMatrix view;
    ZUN::GMatrix::Multiply(view, device->GetTransform(ZUN::kTransformScreen2d), offset);
    if (c.hasMaskColours)
        for (int i = 0; i < 3; ++i) m_pEffect->SetVector(m_hMask[i], ToVector(c.maskColours[i]));
    m_pEffect->SetMatrix(m_hMatrix, view);
    // White leaves the vertex colours as they are, since the colour stack was already worked into
    // them during recording.
    m_pEffect->SetVector(m_hColour, ZUN::GVector4{1.0f, 1.0f, 1.0f, 1.0f});
    device->SetVertexDeclaration(m_pVertexManager->GetDeclaration());
    device->SetIndices(nullptr);
    device->SetStreamSource(0, c.pVertexBuffer, 0, VertexManager::kVertexSize);
    device->SetInstanceBuffer(nullptr, 0, 0, 1);
    if (c.pTexture) {
        m_pEffect->SetTexture(m_hTexture, c.pTexture);
        // The technique depends on both the texture and the mask colours; the mask vectors are set
        // above only for commands that carry them.
        m_pEffect->SetTechnique(c.hasMaskColours ? m_hTexturedMask : m_hTextured);
    } else {
        m_pEffect->SetTechnique(c.hasMaskColours ? m_hUntexturedMask : m_hUntextured);
    }
    m_pEffect->Begin(2);
    m_pEffect->BeginPass(0);
    if (c.pTexture) device->SetSampler(0, c.pTexture, 2, 2, 2, 2, 2);
    device->DrawIndexedPrimitive(type, c.firstVertex, c.firstVertex, c.vertexCount, 0, primitives);
    m_pEffect->EndPass();
    m_pEffect->End();
}

} // namespace UI
