// One set-up parameter of a player's preset or of a working copy, saved with it.
#pragma once
#include "libs/db/IdealSettings.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class CustomIdealSettingPair : public DB::IdealSettingPairRecord {
public:
    // Player parameters are never read from the database's files.
    void LoadFromXml(const CXR_XmlElement*) override {}

    ZUN_METADATA_DECLARE(CustomIdealSettingPair);
};

} // namespace GameData
