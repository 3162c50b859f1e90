// The reflected form of the player's photo presets.
#include "game/gamedata/playermade/DynamicPhotoAfxPreset.h"

namespace GameData {

// Lists the inherited preset fields under the texts by which reflection finds them. The photo
// pages write through these texts, so a text changed here must also change wherever it is looked
// up, while the C++ member behind it can be renamed freely.
ZUN_METADATA_DEFINE(DynamicPhotoAfxPreset, "GameData::DynamicPhotoAfxPreset")
{
    using P = DynamicPhotoAfxPreset;
    c.Member("IsEmpty", &P::m_bEmpty);
    c.Member("Key", &P::m_oId);
    c.Member("Name", &P::m_Name);
    c.Member("Contrast", &P::m_iContrast);
    c.Member("Saturation", &P::m_iSaturation);
    c.Member("ColorSetting", &P::m_iColorSetting);
    c.Member("Vignetting", &P::m_iVignetting);
    c.Member("Gamma", &P::m_iGamma);
    c.Member("MotionBlur", &P::m_iMotionBlur);
    c.Member("Exposition", &P::m_iExposition);
    c.Member("CustomValue1", &P::m_iCustomValue1);
    c.Member("CustomValue2", &P::m_iCustomValue2);
    c.Member("CustomValue3", &P::m_iCustomValue3);
    c.Member("CustomValue4", &P::m_iCustomValue4);
    c.Member("CustomValue5", &P::m_iCustomValue5);
}

} // namespace GameData
