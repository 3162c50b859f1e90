// The player's own game style (kept in the main-menu configuration and saved with it). It
// shares the stock styles' layout and answers the same interface.
#pragma once
#include <cstdint>

#include "libs/db/GameStyle.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class DynamicGameStyle : public DB::GameStyleRecord {
public:
    // Empty, with the key, name and preview of the game configuration's default custom
    // style.
    DynamicGameStyle();

    void LoadFromXml(const CXR_XmlElement*) override {}

    // Plain stores: no range check.
    void SetId(const ZUN::CObjectId& id) { m_oId = id; }
    void SetName(const TextLib::TextEntry& name) { m_Name = name; }
    void SetPreview(const ZUN::TString& preview) { m_szPreview = preview; }
    void SetEmpty(bool empty) { m_bEmpty = empty; }
    bool IsEmpty() const { return m_bEmpty; }
    void SetBrakeAssistance(int32_t value) { m_iBrakeAssistance = value; }
    void SetBrakeHelp(bool on) { m_bBrakeHelp = on; }
    void SetESC(bool on) { m_bESC = on; }
    void SetAutomaticTransmission(bool on) { m_bAutomaticTransmission = on; }
    void SetOpponentsLevel(int32_t level) { m_iOpponentsLevel = level; }
    void SetRewindEffect(int32_t value) { m_iRewindEffect = value; }
    void SetDamageMultiplier(const ZUN::CObjectId& id) { m_oDamageMultiplier = id; }
    void SetLookToApex(bool on) { m_bLookToApex = on; }

    ZUN_METADATA_DECLARE(DynamicGameStyle);
};

} // namespace GameData
