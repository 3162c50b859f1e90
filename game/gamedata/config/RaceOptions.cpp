// The race options and the driving aids they give.
#include "game/gamedata/config/RaceOptions.h"

#include "libs/db/GameStyle.h"
#include "libs/db/Queries.h"
#include "libs/physics/RealismSettings.h"

namespace GameData {

// The changed mark is not registered, so it is a run-time state that access by member name does
// not reach.
ZUN_METADATA_DEFINE(RaceOptions, "GameData::RaceOptions")
{
    c.Member("DrivingStyle", &RaceOptions::m_oDrivingStyle);
    c.Member("BrakeAssistance", &RaceOptions::m_iBrakeAssistance);
    c.Member("RewindEffect", &RaceOptions::m_iRewindEffect);
    c.Member("BrakeHelp", &RaceOptions::m_bBrakeHelp);
    c.Member("TractionHelp", &RaceOptions::m_bTractionHelp);
    c.Member("ESC", &RaceOptions::m_bESC);
    c.Member("AutomaticTransmission", &RaceOptions::m_bAutomaticTransmission);
    c.Member("OpponentsLevel", &RaceOptions::m_iOpponentsLevel);
    c.Member("DamageMultiplier", &RaceOptions::m_oDamageMultiplier);
    c.Member("LookToApex", &RaceOptions::m_bLookToApex);
}

// Assigns the fields directly because SetBrakeHelp and SetTractionHelp would raise the changed
// mark whenever a help was on.
bool RaceOptions::ClearBrakeAndTractionHelp()
{
    m_bBrakeHelp = false;
    m_bTractionHelp = false;
    return false;
}

// Goes through the setters so that the changed mark follows real differences: taking a style whose
// values are all in place already leaves a cleared mark cleared.
void RaceOptions::SetFromGameStyle(const DB::IGameStyle& style)
{
    SetDrivingStyle(style.GetId());
    SetBrakeAssistance(style.GetBrakeAssistance());
    SetBrakeHelp(style.IsBrakeHelp());
    SetTractionHelp(style.IsTractionHelp());
    SetESC(style.IsESC());
    SetRewindEffect(style.GetRewindEffect());
    SetAutomaticTransmission(style.IsAutomaticTransmission());
    SetOpponentsLevel(style.GetOpponentsLevel());
    SetDamageMultiplier(style.GetDamageMultiplier());
    SetLookToApex(style.IsLookToApex());
}

// Writes the same set of fields as ToAIRealismSettings, so one record can be refilled by either
// without keeping values from the other.
void RaceOptions::ToRealismSettings(Physics::RealismSettings& out) const
{
    out.bAutoTransmission = m_bAutomaticTransmission;
    out.bBrakeHelp = false;
    out.bJoinBrake = false;
    out.bAutoRider = false;
    out.bSteeringAssistance = false;
    // A range without maximum would divide by zero: no brake assistance then. The aid
    // takes a share from none to full: a setting above the maximum (or a negative one,
    // read as unsigned) is full, and any setting under a negative maximum is none.
    const DB::OptionDefaults* defaults = DB::GetOptionDefaults();
    // A missing defaults record is treated as a maximum of 0 and so gives no assistance.
    int32_t maxValue = defaults ? defaults->m_BrakeAssistance.MaxValue : 0;
    float share = maxValue != 0 ? float(uint32_t(m_iBrakeAssistance)) / float(maxValue) : 0.0f;
    // With a maximum of 10, a setting of 5 gives 0.5, 12 gives 1.2 and is cut to 1, and -1 becomes
    // 4294967295 and is cut to 1 as well. With a maximum of -10, a setting of 5 gives -0.5 and
    // ends as 0.
    out.fAutoBrake = share > 0.0f ? (share < 1.0f ? share : 1.0f) : 0.0f;
    out.eTractionControl = Physics::EXR_TRACTION_CTRL_OFF;
    out.bTireDecay = false;
    out.bStartHelp = false;
    out.bBoxHelp = false;
    out.bOutOfTrackHelp = false;
    out.bBlockedWithRedLight = true;
    // The player's brake help drives the anti-lock brakes; the record's own bBrakeHelp stays off
    // above.
    out.bAntilockBrakingSystem = m_bBrakeHelp;
    out.bElectronicStabilityControl = m_bESC;
    out.m_firstFlag = false;
    out.m_secondFlag = true;
}

// Static, so it cannot depend on the player's settings. Unlike a human participant, a computer one
// gets full traction control and tyre decay, and its automatic gearbox, anti-lock brakes and
// stability control are fixed on.
void RaceOptions::ToAIRealismSettings(Physics::RealismSettings& out)
{
    out.bAutoTransmission = true;
    out.bBrakeHelp = false;
    out.bJoinBrake = false;
    out.bAutoRider = false;
    out.bSteeringAssistance = false;
    out.fAutoBrake = 0.0f;
    out.eTractionControl = Physics::EXR_TRACTION_CTRL_FULL;
    out.bTireDecay = true;
    out.bBlockedWithRedLight = true;
    out.bStartHelp = false;
    out.bBoxHelp = false;
    out.bOutOfTrackHelp = false;
    out.bAntilockBrakingSystem = true;
    out.bElectronicStabilityControl = true;
    out.m_firstFlag = false;
    out.m_secondFlag = false;
}

} // namespace GameData
