// The second step of writing a batch of car textures, in the second synchronisation hook:
// each item's composed texture is projected from the batch's projection object and painted,
// on the GPU when the renderer's device draws through a backend; on a device that only
// records, a target keeping 8-bit colour gets the flat layers laid into it on the processor.
#pragma once
#include <cstdint>

#include "game3d/resources/WorkSequence.h"

class TextureWriting : public WorkSequence::SequenceStep {
public:
    // The composed textures painted since the process started, by where: the GPU's drawing
    // (converted into the target afterwards) or the processor's.
    struct PaintCounts {
        uint32_t onGpu = 0;
        uint32_t onProcessor = 0;
    };

    TextureWriting() : SequenceStep(kSecondHook) {}
    // Marks the batch failed when an item cannot be painted (no renderer, or the renderer
    // lacks its work targets or effects). Always finished in one run.
    bool Run(WorkSequence::SequenceData* data) override;

    static PaintCounts GetPaintCounts();
};
