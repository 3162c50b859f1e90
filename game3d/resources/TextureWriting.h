// The second step of writing a batch of car textures, in the second synchronisation hook:
// each item's composed texture is projected from the batch's projection object and painted;
// a target keeping 8-bit colour gets the flat layers laid into it on the processor.
#pragma once
#include "game3d/resources/WorkSequence.h"

class TextureWriting : public WorkSequence::SequenceStep {
public:
    TextureWriting() : SequenceStep(kSecondHook) {}
    // Marks the batch failed when an item cannot be painted (no renderer, or the renderer
    // lacks its work targets or effects). Always finished in one run.
    bool Run(WorkSequence::SequenceData* data) override;
};
