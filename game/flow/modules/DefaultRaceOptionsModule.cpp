/*
 * Passes the menus' race options through to one bound options record and, for look-to-apex, to the
 * camera settings as well. Setters only change the stored values; a running race sees them when
 * ApplyToRace copies them into the first human's car and the race's cameras. Either bound object
 * may be null, and each is tested separately before use.
 */
#include "game/flow/modules/DefaultRaceOptionsModule.h"

#include "game/flow/modules/CamSettingsModule.h"
#include "game/gamedata/config/RaceOptions.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"

void DefaultRaceOptionsModule::ApplyToRace()
{
    CAbsRace* race = CurrentRace;
    if (!race) return;
    const VData* human = race->GetHumanVData(0);
    CAbsRaceSettings* settings = race->GetSettings();
    // The cast also covers a negative index: it turns into a huge unsigned number and fails the
    // comparison with the participant count.
    if (m_pOptions && human && settings && size_t(human->index) < settings->Partecipant.Count()) {
        if (CVehicleCfg* cfg = settings->Partecipant[size_t(human->index)]) {
            // The options speak for the aids only; the rest of the car's realism stays.
            Physics::RealismSettings aids = cfg->RealismSettings;
            m_pOptions->ToRealismSettings(aids);
            cfg->SetRealismSettings(aids);
            // The configuration is updated even if the car has no vehicle or physics component;
            // where one exists, it receives the same merged values at once.
            if (CXR_PhysicsComponent* car = human->vehicle ? human->vehicle->GetPhysicsComponent() : nullptr)
                car->ApplyRealismSettings(&aids);
        }
    }
    if (m_pCameras && race->GetCameraManager()) m_pCameras->ApplyTo(*race->GetCameraManager());
}

bool DefaultRaceOptionsModule::SelectDrivingStyle(const ZUN::CObjectId& style)
{
    const DB::IGameStyle* found = DB::FindGameStyle(style);
    if (!found || !m_pOptions) return false;
    m_pOptions->SetFromGameStyle(*found);
    // Must follow SetFromGameStyle, because the cameras take the value read back from the options,
    // not one from the style.
    if (m_pCameras) m_pCameras->SetLookToApex(m_pOptions->GetLookToApex());
    return true;
}

ZUN::CObjectId DefaultRaceOptionsModule::GetDrivingStyle() const
{
    return m_pOptions ? m_pOptions->m_oDrivingStyle : ZUN::CObjectId();
}

// Each use defines one forwarding setter that does nothing without options. SetLookToApex is
// written out below because it has a second receiver.
#define QEL_RACE_OPTION(Name, Setter, Type)                                                                      \
    void DefaultRaceOptionsModule::Name(Type v)                                                                  \
    {                                                                                                            \
        if (m_pOptions) m_pOptions->Setter(v);                                                                   \
    }
QEL_RACE_OPTION(SetDamageMultiplier, SetDamageMultiplier, const ZUN::CObjectId&)
QEL_RACE_OPTION(SetBrakeAssistance, SetBrakeAssistance, int32_t)
QEL_RACE_OPTION(SetBrakeHelp, SetBrakeHelp, bool)
QEL_RACE_OPTION(SetTractionHelp, SetTractionHelp, bool)
QEL_RACE_OPTION(SetESC, SetESC, bool)
QEL_RACE_OPTION(SetAutomaticTransmission, SetAutomaticTransmission, bool)
QEL_RACE_OPTION(SetRewindEffect, SetRewindEffect, int32_t)
QEL_RACE_OPTION(SetOpponentsLevel, SetOpponentsLevel, int32_t)
QEL_RACE_OPTION(SetDrivingStyle, SetDrivingStyle, const ZUN::CObjectId&)
#undef QEL_RACE_OPTION

namespace {

const GameData::RaceOptions& Fresh()
{
    // Built once, on first use, and never changed, so getters can refer to it without making a
    // record per call.
    static const GameData::RaceOptions fresh;
    return fresh;
}

} // namespace

// Both branches are lvalues, so the choice binds to a record without copying it; only the
// requested member is returned by value.
#define QEL_RACE_VALUE(Name, Type, Member)                                                                     \
    Type DefaultRaceOptionsModule::Name() const { return (m_pOptions ? *m_pOptions : Fresh()).Member; }
QEL_RACE_VALUE(GetDamageMultiplier, ZUN::CObjectId, m_oDamageMultiplier)
QEL_RACE_VALUE(GetBrakeAssistance, int32_t, m_iBrakeAssistance)
QEL_RACE_VALUE(GetBrakeHelp, bool, m_bBrakeHelp)
QEL_RACE_VALUE(GetTractionHelp, bool, m_bTractionHelp)
QEL_RACE_VALUE(GetESC, bool, m_bESC)
QEL_RACE_VALUE(GetAutomaticTransmission, bool, m_bAutomaticTransmission)
QEL_RACE_VALUE(GetRewindEffect, int32_t, m_iRewindEffect)
QEL_RACE_VALUE(GetLookToApex, bool, m_bLookToApex)
QEL_RACE_VALUE(GetOpponentsLevel, int32_t, m_iOpponentsLevel)
#undef QEL_RACE_VALUE

void DefaultRaceOptionsModule::SetLookToApex(bool v)
{
    // The two receivers are independent: the cameras take the switch even when there is no options
    // record.
    if (m_pOptions) m_pOptions->SetLookToApex(v);
    if (m_pCameras) m_pCameras->SetLookToApex(v);
}

bool DefaultRaceOptionsModule::IsChanged() const
{
    return m_pOptions && m_pOptions->IsChanged();
}
