// Two small records that data files may use to give priorities per level; registered with
// the component catalogue.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

struct NumSlots {
    uint32_t m_uiNumSlots = 0;
    ZUN_METADATA_DECLARE(NumSlots);
};

struct PriorityMetadataParams {
    PriorityMetadataParams() = default;
    PriorityMetadataParams(const PriorityMetadataParams&) = delete;
    PriorityMetadataParams& operator=(const PriorityMetadataParams&) = delete;
    ~PriorityMetadataParams();

    float m_fLockTime = 0.0f;
    NumSlots* m_pNumSlots = nullptr;
    uint32_t m_uiNumLevels = 0;
    uint32_t m_uiNumSlotsCount = 0;
    ZUN_METADATA_DECLARE(PriorityMetadataParams);
};
