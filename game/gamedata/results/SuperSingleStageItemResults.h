// A participant's time on a super special stage: a stage record of its own class, so a
// super special's results take only super special records.
#pragma once

#include "game/gamedata/results/SingleStageItemResults.h"

namespace GameData {

class SuperSingleStageItemResults : public SingleStageItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kSuperSingleStageItemResultsType; }
    ItemResults* Clone() const override;
    // CopyFrom is the stage record's: its class check takes only super special records here.

    ZUN_METADATA_DECLARE(SuperSingleStageItemResults);

private:
    // Kept for the saved form; nothing sets or reads it.
    int32_t m_iFake = 0;
};

} // namespace GameData
