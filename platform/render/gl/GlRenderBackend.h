// The render device drawn with OpenGL 3.3 core: clears, viewports, scissors, render targets
// and the 2D path the UI takes (sprites, quads, blits and the default 2D effect's draws from
// buffers), then the present that shows the display buffer in the window. Textures go to the
// GPU at their first use and again when their pixels change (by serial and content version);
// DXT1, DXT3 and DXT5 go up compressed when the driver takes S3TC, every other format (and
// those without it) decoded to 8-bit colour first. Multisampled targets draw into buffers of
// their samples, which a resolve averages into the texture sampled (a framebuffer blit).
// Textures, buffers and effects that die on any thread leave their GPU copies to the next
// present, which deletes them (GpuDeathQueue).
//
// Conventions: every target keeps its top row first, so that pictures read back and
// textures sampled lie as the device's callers see them: clip y is turned over in every
// program's vertex stage, and the present turns the picture once. Depth stays 0..1 as the
// device gives it when the driver has clip control; without it the vertex stage maps it to
// OpenGL's -1..1.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace ZUN {

class GameWindow;

// What the backend uses of the driver when it has it (each may be turned off, to draw as on a
// driver without it).
struct SGlFeatures {
    bool s3tc = true;        // DXT textures uploaded compressed
    bool clipControl = true; // depth 0..1 kept by the clipper, not the vertex stage
};

// What the GPU holds of the engine's objects, and how many objects' copies their deaths
// deleted since the start.
struct SGlHeld {
    uint32_t textures = 0, compressed = 0, buffers = 0, programs = 0;
    uint64_t released = 0;
    // The copies of a depth target made for the effects to read (a multisampled one's).
    uint64_t depthCopies = 0;
    // The depth inverter's passes left undrawn, an occlusion reading the scene's depth itself.
    uint64_t inversionsLeftOut = 0;
    // The passes that read a depth texture, and those of them that drew into a framebuffer
    // holding it.
    uint64_t depthReads = 0, depthReadWhileAttached = 0;
    // The clears of a stencil alone left out: a later clear covered them before anything
    // tested or wrote that stencil.
    uint64_t stencilClearsTakenIn = 0;
    // The clears of a whole off-screen picture's colour left out: a later clear of the whole
    // picture came before anything read it or drew into it.
    uint64_t colourClearsTakenIn = 0;
    // The clears of the whole display's depth left out: a later clear of it came before
    // anything tested or read that depth (or its stencil).
    uint64_t displayDepthClearsTakenIn = 0;
    // The clears of the whole display's colour left out: a later clear of it, or a picture
    // copied over the whole of it, came before anything drew into it or read it.
    uint64_t displayColourClearsTakenIn = 0;
    // The motion blurs a graded copy took in (drawn in its pass, not in one of their own).
    uint64_t motionBlursTakenIn = 0;
    // The graded copies whose blur taken in read its samples in straight code (a program made
    // for the blur's samples).
    uint64_t fixedSampleBlurs = 0;
    // The graded copies whose blur taken in read its samples through a nearest sampler by
    // their places.
    uint64_t sampledBlurs = 0;
    // The framebuffers made for the bound targets (a picture trading its texture with another
    // keeps its framebuffers, the texture attached again).
    uint64_t framebuffersMade = 0;
    // The graded copies whose haze, focus and blur read the scene's depth once between them.
    uint64_t sharedDepthReads = 0;
    // The graded copies that laid the rain's storm by its own steps alone (their haze had no
    // share to lay).
    uint64_t stormOnlyCopies = 0;
    // The graded copies drawn without their tone's steps (a tone that kept every colour), and
    // without the grey of the motion blur they took in (a blur that greyed nothing).
    uint64_t neutralTonesLeftOut = 0, blurGreysLeftOut = 0;
    // A shadow map's colour clears and casters' colour writes left out (its depth target
    // holds the same depths), and the times its depths were written out into the colour for
    // another reader.
    uint64_t shadowColourWritesLeftOut = 0, shadowDepthsWrittenOut = 0;
    // The blooms whose glow no colour could reach (a start at white or above, nothing let
    // through): their glow cleared black, no pass shaded.
    uint64_t unlitBlooms = 0;
    // The quads that showed a target's picture as it is over the whole display by a copy of
    // its memory, no pixel shaded.
    uint64_t targetsShownCopied = 0;
    // The blooms whose glow's stretch was owed (a graded copy reading the spread itself), and
    // the owed stretches laid after all for another reader of the glow.
    uint64_t glowStretchesOwed = 0, glowStretchesPaid = 0;
};

class GlRenderBackend : public IRenderBackend {
public:
    // Draws into `window`'s context (current on the calling thread), which it presents to.
    explicit GlRenderBackend(GameWindow* window);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Makes the display buffer of that size and the programs; false with the reason (no GL
    // 3.3, a program the driver refuses). `allowed` limits the driver's features used.
    bool Initialize(uint32_t displayWidth, uint32_t displayHeight, std::string* error,
                    const SGlFeatures& allowed = SGlFeatures());
    // The features in use: those allowed that the driver has.
    const SGlFeatures& GetFeatures() const { return m_features; }
    SGlHeld GetHeld() const;
    // Whether the GPU holds a copy of the texture (of the vertex or index buffer, of the
    // effect's programs), and whether a texture's is block-compressed.
    bool HoldsTexture(uint32_t serial) const;
    bool HoldsTextureCompressed(uint32_t serial) const;
    bool HoldsVertexBuffer(uint32_t serial) const;
    bool HoldsIndexBuffer(uint32_t serial) const;
    bool HoldsEffectPrograms(uint32_t effectSerial) const;
    // Effect programs compiled for what a draw's engine values leave them to do (a dry world
    // without the wet road's code, and so on: GlEffectVariant), each variant once; off, every
    // pass draws with its program as written. On by default.
    void SetEffectVariants(bool on);
    // The UI's draws that come out alike (the same texture, states, targets and transform,
    // one after another) drawn as one draw call, in their order. On by default.
    void SetUiBatching(bool on);
    // A quad showing a target's picture as it is over the whole display copied by the driver
    // (the same pixels, none shaded). On by default.
    void SetTargetsShownByCopy(bool on);
    // Off: every clear of an off-screen picture's colour made as it comes (on by default: held
    // until the picture is read or drawn into, left out when cleared whole again first).
    void SetColourClearHolding(bool on);
    // Off: every clear of the display's depth made as it comes (on by default: held until a
    // draw tests the depth or stencil or the depth is read, left out when cleared again first).
    void SetDisplayDepthClearHolding(bool on);
    // Off: every clear of the display's colour made as it comes (on by default: held until
    // something draws into the display or reads it, left out when a clear of the whole display
    // or a picture copied over all of it comes first).
    void SetDisplayColourClearHolding(bool on);
    // Whether the ambient occlusion's composite leaves out the tiles its term darkens nowhere
    // (on from the start); off, it is laid over every pixel.
    void SetOcclusionTiles(bool on);
    // The UI draws' placements worked into their vertices where the positions come out
    // exactly, so that draws placed apart join too (the same pixels). On by default.
    void SetUiPlacementBaking(bool on);
    // UI draws alike but for placements that cannot be worked into their vertices exactly
    // joined too, each vertex carrying its matrix into the same vertex stage (the same
    // pixels). On by default.
    void SetUiMatrixPerVertex(bool on);
    // The UI's triangle strips joining those batches as lists of their triangles (the same
    // pixels). On by default.
    void SetUiStripsJoining(bool on);
    // A motion blur whose picture only a graded copy of it reads texel for pixel (and a
    // bloom, which then reads the picture unblurred) drawn in that copy's pass. On by default.
    void SetMotionBlurFolding(bool on);
    // A graded copy's haze, focus and folded motion blur reading the scene's depth once between
    // them where they read the same picture (the same pixels). On by default.
    void SetSharedDepthReads(bool on);
    // A graded copy's steps that change no colour at their values (a tone of white balance,
    // exposure and contrast 1 without desaturation; a folded blur's grey of no desaturation)
    // left out of its program (the same pixels). On by default.
    void SetNeutralStepsLeftOut(bool on);
    // A graded copy taking a motion blur of at most 32 samples in reading them in straight code,
    // every pixel all of them with those past its own count weighing nothing (the same pixels).
    // On by default.
    void SetMotionBlurSamplesFixed(bool on);
    // ... only where the blur's pixels take on average most of its samples, by its steps over a
    // grid of the picture at a few depths (else the loop reads fewer for short steps). On by
    // default; off, every blur of at most 32 samples is read in straight code.
    void SetMotionBlurSamplesFixedByMotion(bool on);
    // A graded copy taking a motion blur in reading its samples through a nearest sampler
    // clamping to the picture's edge, each a step on from the last, not each texel fetched by
    // a place it clamps (the same texels but where a place lies within a rounding of a texel's
    // edge). On by default.
    void SetMotionBlurSamplesSampled(bool on);
    // A bloom's spread laid over its glow's width only when something other than a graded
    // copy's glow reads the glow (the copy reads the spread, filtered, itself). On by default.
    void SetGlowStretchOwing(bool on);
    // The bloom's bright pass reading two of its four filtered reads round each pixel of its
    // half-width picture, on the diagonal, not all four. On by default.
    void SetBloomBrightOnDiagonal(bool on);
    // The bloom's spread across reading the two texels under each of its taps as they are,
    // weighed as filtering weighs them, not each tap filtered. On by default.
    void SetBloomSpreadByTexel(bool on);
    // A shadow map's depths kept in its depth target alone (no colour cleared or written by
    // its casters), its receivers comparing with them through the sampler, 2 x 2 texels in
    // one look-up (the same shadows). On by default.
    void SetShadowDepthCompare(bool on);
    // Whether the program the last effect pass drew with takes the uniform (the driver kept it
    // as used by some step the program does).
    bool LastPassProgramUses(const char* uniform) const;
    // Whether that program compares through its sampler `name` (a shadow sampler's look-up).
    bool LastPassProgramCompares(const char* name) const;
    // The effect programs compiled and held (every variant counted).
    uint32_t CountEffectPrograms() const;
    // 1: presents wait for the display's refresh. False when the system refuses (the engine
    // then paces frames itself); said once on the error output.
    bool SetVSync(int interval);

    void OnRecorded(CRenderDevice& device, const RenderEvent& event, ITexture* source) override;
    bool Present(CRenderDevice& device) override;
    // The GPU's copy of `source` blitted into `target` (stretched when the sizes differ), its
    // finer levels made from the copy.
    bool ConvertTexture(const ITexture& source, ITexture& target) override;

    // The display buffer as drawn so far this frame: 4 bytes a pixel (red, green, blue,
    // alpha), rows top-down.
    bool ReadDisplay(std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height);
    // A texture's pixels as the GPU holds them (render targets included); false for one not
    // on the GPU.
    bool ReadTexture(const ITexture* texture, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height);
    // Writes the display buffer of the next present as a PNG file (before the picture is
    // shown); the reason of a failed write goes to GetLastError. Every file asked for before
    // that present is written, each with the same picture.
    void RequestScreenshot(const std::string& path);
    bool HasPendingScreenshot() const { return !m_screenshots.empty(); }
    // While `unseen` (a test run that looks at nothing but its screenshots), the backend leaves
    // out the pictures nobody reads: the draws into the display buffer, the presents to the
    // window, and the draws into every target that each frame draws from nothing (cleared
    // whole or copied into in this frame and the one before, as the interface's and the
    // scene's are). Mesa's software rasteriser spends nearly all of a window test's time on
    // those pixels. A target drawn once and kept (a car's paint, a picture kept for a later
    // page) is drawn as ever; drawn from a picture left out, it lacks what that lacks until
    // drawn from nothing again. Once such a picture is read back, or drawn from in a frame
    // that is seen, the leaving out ends for good and the next present says so on the error
    // output, since the picture shown may lack those draws: a test then runs again drawing
    // every frame. Asked during a frame, it holds from the next one, so that this frame's
    // present still shows what the frame drew.
    void SetPictureUnseen(bool unseen)
    {
        m_bUnseenNext = unseen;
        m_bUnseenAsked = m_bUnseenAsked || unseen;
    }
    // Whether a picture lacking draws left out was read, which ended the leaving out.
    bool WasUnseenPictureRead() const { return m_bUnseenRead; }
    // GL errors and driver messages of error severity seen since start-up.
    uint32_t GetErrorCount() const { return m_errors; }
    const std::string& GetLastError() const { return m_lastError; }
    // Draw calls and triangles of the last presented frame.
    uint32_t GetDrawCalls() const { return m_lastDrawCalls; }
    uint64_t GetTriangles() const { return m_lastTriangles; }
    SBackendFrameCounts GetLastFrameCounts() const override { return {m_lastDrawCalls, m_lastTriangles}; }
    SBackendResourceCounts GetResourceCounts() const override;
    double TimeBaselineFrames(uint32_t frames) override;
    void AskBaselineAfterPresent(uint32_t frames) override { m_baselineAsked = frames; }
    SBaselineBatches GetBaselineBatches() const override { return m_baselineBatches; }

    // What the driver said (debug output), for the backend's own bookkeeping.
    void NoteDriverMessage(bool error, const char* text);

private:
    // The display buffer shown in the window (when there is one), fitted, and swapped in.
    void ShowInWindow();
    // Whether `event` is left out while the picture is unseen (see SetPictureUnseen), keeping
    // the books of the targets each frame draws from nothing.
    bool LeavesOut(CRenderDevice& device, const RenderEvent& event, const ITexture* source);
    // Notes a read back of `texture`: one lacking draws left out ends the leaving out.
    void NoteRead(const ITexture* texture);
    struct SRedrawn {
        int64_t lastWholeClear = -2; // the present count at its last whole colour clear
        bool everyFrame = false;     // also cleared whole in the frame before that one
        bool stale = false;          // it lacks draws left out since it was last drawn from nothing
    };
    std::unordered_map<uint32_t, SRedrawn> m_redrawn; // by the target's serial
    int64_t m_presents = 0;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    GameWindow* m_pWindow;
    std::vector<std::string> m_screenshots;
    std::string m_lastError;
    uint32_t m_errors = 0;
    uint32_t m_drawCalls = 0, m_lastDrawCalls = 0;
    uint64_t m_triangles = 0, m_lastTriangles = 0;
    bool m_bVSync = false;
    bool m_bUnseen = false, m_bUnseenNext = false, m_bUnseenRead = false, m_bUnseenReadTold = false;
    bool m_bUnseenAsked = false; // the books are kept only once the picture was unseen
    SGlFeatures m_features;
    uint32_t m_baselineAsked = 0; // the yardstick's frames asked for after the next present
    SBaselineBatches m_baselineBatches;
};

} // namespace ZUN
