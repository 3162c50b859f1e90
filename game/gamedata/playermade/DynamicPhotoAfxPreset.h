// One of the player's photo after-effect presets (three slots in the main-menu
// configuration). The photo pages write its values and empty flag through reflection.
#pragma once
#include "libs/db/PhotoAfxPreset.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class DynamicPhotoAfxPreset : public DB::PhotoAfxPresetRecord {
public:
    void LoadFromXml(const CXR_XmlElement*) override {}

    void SetId(const ZUN::CObjectId& id) { m_oId = id; }
    void SetName(const TextLib::TextEntry& name) { m_Name = name; }
    bool IsEmpty() const { return m_bEmpty; }

    ZUN_METADATA_DECLARE(DynamicPhotoAfxPreset);
};

} // namespace GameData
