// One batch of composed car textures on its way through the graphic resource manager's
// texture sequence. Its creator owns it and deletes it once the finished flag is set.
#pragma once
#include <cstdint>

#include "game3d/resources/WorkSequence.h"

namespace ResourceManagement {
class QEL_GraphicResourceManager;
}

class TextureWriteData : public WorkSequence::SequenceData {
public:
    explicit TextureWriteData(ResourceManagement::QEL_GraphicResourceManager* manager, uint32_t expectedItems = 1)
        : m_pManager(manager), m_uiExpectedItems(expectedItems)
    {
    }

    // The manager that queued the batch.
    ResourceManagement::QEL_GraphicResourceManager* m_pManager;
    // The batch may run once this many items were added (1 for every construction batch).
    uint32_t m_uiExpectedItems;
    // 1 once the sequence has written the batch.
    uint32_t m_uiFinished = 0;
};
