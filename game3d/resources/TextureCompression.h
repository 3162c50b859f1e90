// The last step of writing a batch of car textures, on the worker: the painted texture is
// converted into the compressed texture the car's materials use. The step is run again
// until the device has written the target; a target already converted, or one the writing
// painted itself (on the processor), is left alone.
#pragma once
#include "game3d/resources/WorkSequence.h"

namespace ResourceManagement {
class GraphicResourceManagerBase;
}

class TextureCompression : public WorkSequence::SequenceStep {
public:
    explicit TextureCompression(ResourceManagement::GraphicResourceManagerBase* manager)
        : SequenceStep(kWorker), m_pManager(manager)
    {
    }
    // False while the conversion is pending. Marks the batch failed when the device refuses
    // the conversion (no device, no painted texture).
    bool Run(WorkSequence::SequenceData* data) override;

private:
    ResourceManagement::GraphicResourceManagerBase* m_pManager;
};
