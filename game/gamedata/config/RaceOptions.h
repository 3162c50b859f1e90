// The driving and difficulty settings of the next race (held once by the main-menu
// configuration, pointed at by the game modes), and the driving-aid records they give
// the race's human and computer participants. A setter marks the options changed only
// when the value differs.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
class IGameStyle;
}

namespace Physics {
struct RealismSettings;
}

namespace GameData {

class RaceOptions {
public:
    void SetDrivingStyle(const ZUN::CObjectId& id) { StoreId(m_oDrivingStyle, id); }
    void SetBrakeAssistance(int32_t v) { Store(m_iBrakeAssistance, v); }
    void SetRewindEffect(int32_t v) { Store(m_iRewindEffect, v); }
    void SetBrakeHelp(bool v) { Store(m_bBrakeHelp, v); }
    void SetTractionHelp(bool v) { Store(m_bTractionHelp, v); }
    void SetESC(bool v) { Store(m_bESC, v); }
    void SetAutomaticTransmission(bool v) { Store(m_bAutomaticTransmission, v); }
    void SetOpponentsLevel(int32_t v) { Store(m_iOpponentsLevel, v); }
    void SetDamageMultiplier(const ZUN::CObjectId& id) { StoreId(m_oDamageMultiplier, id); }
    void SetLookToApex(bool v) { Store(m_bLookToApex, v); }
    bool GetTractionHelp() const { return m_bTractionHelp; }
    bool GetLookToApex() const { return m_bLookToApex; }
    // Both helps off, the changed mark untouched; answers false.
    bool ClearBrakeAndTractionHelp();

    // Takes every setting of the style, and the style's id as the driving style.
    void SetFromGameStyle(const DB::IGameStyle& style);
    // The aids of a human participant: the player's gearbox, brake assistance (as a share
    // of the database's largest brake assistance, within 0 to 1; 0 when that is 0), anti-lock brakes and
    // stability control; no traction control.
    void ToRealismSettings(Physics::RealismSettings& out) const;
    // The aids of a computer participant, whatever the options say.
    static void ToAIRealismSettings(Physics::RealismSettings& out);

    bool IsChanged() const { return m_bChanged; }
    void ClearChanged() { m_bChanged = false; }

    ZUN::CObjectId m_oDrivingStyle;
    int32_t m_iBrakeAssistance = 5;
    int32_t m_iRewindEffect = 2;
    bool m_bBrakeHelp = true;
    bool m_bTractionHelp = true;
    bool m_bESC = true;
    bool m_bAutomaticTransmission = true;
    int32_t m_iOpponentsLevel = 0;
    // The key of an entry of the game configuration's damage multipliers.
    ZUN::CObjectId m_oDamageMultiplier;
    bool m_bLookToApex = false;
    bool m_bChanged = false;

    ZUN_METADATA_DECLARE(RaceOptions);

private:
    template <typename V>
    void Store(V& field, V value)
    {
        if (field != value) m_bChanged = true;
        field = value;
    }
    void StoreId(ZUN::CObjectId& field, const ZUN::CObjectId& id)
    {
        if (!field.IsEqual(id)) m_bChanged = true;
        field = id;
    }
};

} // namespace GameData
