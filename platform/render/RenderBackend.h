// What draws the device's frames on a GPU. The device records every operation in its log
// and, when a backend is attached, hands it each operation right after recording it, with
// the device's state (bound targets, render states, viewport, scissor, stages, streams) as
// it stands at that operation. Without one the device only records.
#pragma once
#include <cstdint>
#include <vector>

namespace ZUN {

class CRenderDevice;
class ITexture;
struct RenderEvent;

// What the GPU was asked to draw in one frame.
struct SBackendFrameCounts {
    uint32_t drawCalls = 0;
    uint64_t triangles = 0;
};

// What the GPU holds and how it keeps depth, for the run report.
struct SBackendResourceCounts {
    uint32_t textures = 0;
    uint32_t compressedTextures = 0; // of them, block-compressed on the GPU
    uint64_t released = 0;           // objects whose GPU copies a death deleted since the start
    bool depthByClipControl = false; // depth 0..1 kept by the clipper (else by the programs)
};

// The yardstick's batches timed after presents (IRenderBackend::AskBaselineAfterPresent).
struct SBaselineBatches {
    std::vector<double> secondsPerFrame; // one a batch, in the order timed
    double wallSeconds = 0.0;            // all the batches took, set-up included
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // `event` was just recorded; `source` is the texture its `source` serial names (the
    // sprite's, the blit's, the draw's sampled one), null when none.
    virtual void OnRecorded(CRenderDevice& device, const RenderEvent& event, ITexture* source) = 0;
    // Shows the frame drawn since the last present; answers whether the present waited for
    // the display's refresh (the engine then needs no pacing of its own).
    virtual bool Present(CRenderDevice& device) = 0;
    // Copies `source` as the GPU holds it (drawn into or uploaded) into `target`, every level
    // of the target's chain, stretched to its size; the target shows the GPU's copy from then
    // on. False, nothing copied, for a backend that cannot or a source the GPU never held.
    virtual bool ConvertTexture(const ITexture& source, ITexture& target) { return false; }
    // The draw calls and triangles of the last frame presented (none for a backend that does
    // not count them).
    virtual SBackendFrameCounts GetLastFrameCounts() const { return {}; }
    virtual SBackendResourceCounts GetResourceCounts() const { return {}; }
    // The yardstick of a frame's cost: `frames` frames of one textured quad over the whole
    // display buffer, each presented as a frame is, timed together; the seconds one took
    // (0 for a backend that draws nothing). What the buffer held is drawn over.
    virtual double TimeBaselineFrames(uint32_t frames) { return 0.0; }
    // Asks for a batch of `frames` such frames right after the next present, so that the
    // yardstick is taken through a run beside the frames it measures, not only at its end.
    virtual void AskBaselineAfterPresent(uint32_t frames) {}
    // The batches so timed: each batch's seconds a frame, and the wall time they took in all
    // (their set-up and their first, untimed frame included).
    virtual SBaselineBatches GetBaselineBatches() const { return {}; }
};

} // namespace ZUN
