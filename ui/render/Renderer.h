// One frame of UI drawing: on the main thread every draw call is recorded into a command
// list, its vertices written at once into the frame's vertex buffers; on the render side,
// a frame later, the list is played back on the device. Runs of triangle lists with the
// same texture, buffer, transform and mask colours become one draw.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace ZUN {
class CCamera;
class CEngine;
class CRenderDevice;
class EffectWrapper;
class ITexture;
class IVertexBuffer;
} // namespace ZUN

namespace UI {

class VertexManager;

// Render-to-texture targets open while a frame plays back; deeper nesting is drawn into
// the enclosing target.
class RenderOnTexture {
public:
    static constexpr uint32_t kMaxDepth = 8;
    ZUN::CRenderDeviceTargetContext m_contexts[kMaxDepth];
    // Whether the target's scene was opened here (inside another scene none is opened, and
    // the enclosing one must not be ended with the target).
    bool m_abScene[kMaxDepth] = {};
    uint32_t m_uiDepth = 0;
    ZUN::CEngine* m_pEngine = nullptr;
};

class Renderer : public ZUN::CObject3d {
public:
    enum Kind : int32_t {
        kTriangleList = 0,
        kTriangleStrip = 1,
        kLineList = 2,
        kLineStrip = 3,
        kBeginMask = 4,
        kEndMask = 5,
        kBeginRenderToTexture = 6,
        kEndRenderToTexture = 7,
        kApplyMask = 8,
    };
    // Device primitive codes of the four drawing kinds.
    static constexpr uint32_t kPrimitiveTriangleList = 1, kPrimitiveTriangleStrip = 3, kPrimitiveLineList = 4,
                              kPrimitiveLineStrip = 5;
    // The device's state families and the states the masks and targets set.
    static constexpr uint32_t kPixelTest = 1, kBlend = 3, kMisc = 4;
    static constexpr uint32_t kMiscTexture = 62;

    struct Command {
        int32_t kind = kTriangleList;
        ZUN::IVertexBuffer* pVertexBuffer = nullptr;
        ZUN::GMatrix transform = ZUN::GMatrix::IDENTITY;
        ZUN::ITexture* pTexture = nullptr; // one counted reference held by the list
        int32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        ZUN::CCamera* pCamera = nullptr;
        uint32_t maskColours[3] = {0, 0, 0};
        uint8_t hasMaskColours = 0;
    };

    Renderer();
    ~Renderer() override;

    // Names the renderer and reads the device's default 2D effect and its handles.
    bool Initialize(ZUN::CEngine* engine, const char* name);
    void SetVertexManager(VertexManager* manager) { m_pVertexManager = manager; }
    void DetachVertexManager() { m_pVertexManager = nullptr; }
    VertexManager* GetVertexManager() const { return m_pVertexManager; }
    const std::string& GetName() const { return m_name; }

    // Brackets one recorded frame; neither empties the command list (ReleaseCommands does).
    void BeginFrame();
    void EndFrame();

    // The given transform applies first, then the current one.
    void PushTransform(const ZUN::GMatrix& m);
    void PopTransform();
    void PushColor(uint32_t colour);
    void PopColor();

    // Positions and texture coordinates: `count` pairs of floats; mask colours null or three.
    // False when no vertices could be reserved (nothing is recorded).
    bool DrawVerticesUniform(int32_t kind, const float* positions, const float* uvs, uint32_t count,
                             uint32_t colour, ZUN::ITexture* texture, const uint32_t* maskColours);
    bool DrawVertices(int32_t kind, const float* positions, const float* uvs, const uint32_t* colours,
                      uint32_t count, ZUN::ITexture* texture, const uint32_t* maskColours);
    // Four corners of three floats and four texture coordinate pairs: two triangles.
    bool DrawQuad(const float corners[12], const float uvs[8], uint32_t colour, ZUN::ITexture* texture);
    // Quads whose six vertices each (the two triangles' order of DrawQuad) are already in
    // the vertex format, their colour already modulated (DrawColor): recorded as DrawQuad
    // would record them one by one, copied instead of converted. False when a quad found no
    // room (the quads after it are still tried, as separate draws would be).
    bool DrawEncodedQuads(const uint8_t* vertices, uint32_t quadCount, ZUN::ITexture* texture);
    // The colour a draw of `colour` writes: modulated by the colour stack's top.
    uint32_t DrawColor(uint32_t colour) const
    {
        return m_colours.empty() ? colour : ModulateColor(colour, m_colours.back());
    }

    void BeginMask() { AppendState(kBeginMask, nullptr, nullptr); }
    void ApplyMask() { AppendState(kApplyMask, nullptr, nullptr); }
    void EndMask() { AppendState(kEndMask, nullptr, nullptr); }
    void PushRenderTarget(ZUN::ITexture* texture, ZUN::CCamera* camera);
    void PopRenderTarget();

    // The command receiving `count` vertices and the first of them; null when the vertex
    // manager has no room (nothing recorded).
    Command* ReserveVertices(ZUN::ITexture* texture, int32_t kind, uint32_t count, const uint32_t* maskColours,
                             int32_t* first);
    // Releases the texture references and empties the list.
    void ReleaseCommands();
    // Plays the list back on the device of the state context (render side).
    void Render(ZUN::CRenderDeviceStateContext* context);

    // Channel by channel (a x b) >> 8: white on white gives 254.
    static uint32_t ModulateColor(uint32_t a, uint32_t b);

    const std::vector<Command>& GetCommands() const { return m_commands; }
    size_t GetMatrixDepth() const { return m_matrices.size(); }
    size_t GetColorDepth() const { return m_colours.size(); }
    uint32_t GetTopColor() const { return m_colours.empty() ? 0xFFFFFFFFu : m_colours.back(); }

private:
    void AppendState(int32_t kind, ZUN::ITexture* texture, ZUN::CCamera* camera);
    void RenderMask(int32_t kind, ZUN::CRenderDeviceStateContext& context, ZUN::CRenderDevice* device);
    void BeginTarget(const Command& c, ZUN::CRenderDeviceStateContext& context, ZUN::CRenderDevice* device);
    void EndTarget(const Command& c, ZUN::CRenderDevice* device);
    void DrawCommand(const Command& c, ZUN::CRenderDevice* device);

    struct Target {
        ZUN::ITexture* pTexture;
        ZUN::CCamera* pCamera;
    };
    std::string m_name;
    std::vector<ZUN::GMatrix> m_matrices;
    std::vector<uint32_t> m_colours;
    std::vector<Target> m_targets;
    std::vector<ZUN::CCamera*> m_cameras;
    VertexManager* m_pVertexManager = nullptr;
    std::vector<Command> m_commands;
    RenderOnTexture m_renderOnTexture;
    ZUN::EffectWrapper* m_pEffect = nullptr;
    uint32_t m_hMatrix = 0, m_hColour = 0, m_hTexture = 0;
    uint32_t m_hMask[3] = {0, 0, 0};
    uint32_t m_hTextured = 0, m_hUntextured = 0, m_hTexturedMask = 0, m_hUntexturedMask = 0;
    bool m_bDirty = true;
};

} // namespace UI
