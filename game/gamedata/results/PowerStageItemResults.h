// A participant's time on a power stage: a stage record that stage records of every kind
// copy into and out of.
#pragma once

#include "game/gamedata/results/SingleStageItemResults.h"

namespace GameData {

class PowerStageItemResults : public SingleStageItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kPowerStageItemResultsType; }
    ItemResults* Clone() const override;
    // Takes any stage record, as a single stage does.
    bool CanCopyFrom(const ItemResults& other) const override
    {
        return other.GetTypeDescriptor()->IsA(kSingleStageItemResultsType);
    }

    ZUN_METADATA_DECLARE(PowerStageItemResults);

private:
    // Kept for the saved form; nothing sets or reads it.
    char m_szFakeprop[1] = {};
};

} // namespace GameData
