/*
 * Eases a signed speed towards a target and applies it to the VCR's time factor, the race's pause
 * state, the rewind direction and the sound. StartRewind and StopRewind switch the mode and its
 * side effects on the cameras, settings and player controls; SetTargetSpeed and SetSpeedImmediate
 * only store values. Update does the moving, one easing step per call, and keeps running after
 * StopRewind until the race is back at its target speed.
 */
#include "game/flow/race/RewindModule.h"

#include "libs/cameralib/core/CameraMng.h"

#include <cmath>

#include "game/audio/RororSfxHelper.h"
#include "game/flow/race/VCR.h"
#include "game/input/InputItemContainer.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/RewindModeLogic.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/genericlib/Memory.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

// The VCR must not be null and keeps ownership of the rewind logic, which is null when the VCR
// could not create its modes. The other methods therefore test m_pRewind before using it.
RewindModule::RewindModule(VCR* vcr, const char* actionsFile) : m_pVcr(vcr), m_pRewind(vcr->GetRewindLogic())
{
    if (!actionsFile) {
        m_actionsError = "no actions file";
        return;
    }
    XmlMetadataSerializer loader;
    m_pActions = static_cast<Input::InputItemContainer*>(
        loader.LoadObject(actionsFile, Input::InputItemContainer::GetMetaClass()));
    if (!m_pActions)
        m_actionsError = std::string(actionsFile) + ": cannot be read" +
                         (loader.GetError().empty() ? "" : ": " + loader.GetError());
}

RewindModule::~RewindModule()
{
    MemDeleteObject(m_pSound);
    MemDeleteObject(m_pActions);
}

bool RewindModule::CreateSound(CXR_SoundLib* library, const CXR_GameConfig::SXR_RewindAudio* config)
{
    // A second call leaves the existing sound alone and returns false.
    if (m_pSound || !library) return false;
    if (!config)
        if (CXR_GameFileMng* files = CXR_GameFileMng::GetInstance()) config = &files->GetGameConfig()->m_Rewind.m_Audio;
    m_pSound = MemNew<RororSfxHelper>(library, config);
    if (!m_pSound) return false;
    m_pSound->Load();
    // The window is 0.02, 1.0 and 1.5: slowest, normal and fastest time factor.
    m_pSound->SetSpeedWindow(VCR::MinTimeFactor(), VCR::TimeFactorFromControl(kNormalSpeed), VCR::MaxTimeFactor());
    return true;
}

// The current speed is not touched here; Update closes the gap over the following frames.
void RewindModule::SetSpeedImmediate(float smoothing)
{
    m_fTargetSpeed = 0.0f;
    m_fSmoothing = smoothing;
}

void RewindModule::SetPlayerControls(bool enabled)
{
    const VData* player = m_pVcr->GetRace() ? m_pVcr->GetRace()->GetHumanVData(0) : nullptr;
    if (player && player->vehicle) player->vehicle->ControlsEnabled = enabled;
}

void RewindModule::SetSettingsRewinding(bool on)
{
    // The race statistics record nothing while the race is wound back.
    CAbsRace* race = m_pVcr->GetRace();
    if (race && race->GetSettings()) race->GetSettings()->Rewinding = on;
}

void RewindModule::SetCamerasRewinding(bool on)
{
    // The race's cameras refuse the look back while the history is shown and publish the
    // rewind to the cameras, the split bar and the standings.
    CAbsRace* race = m_pVcr->GetRace();
    if (IRaceViewManager* cameras = race ? race->GetRaceViewManager() : nullptr) cameras->SetRewindActive(on);
}

void RewindModule::StartRewind()
{
    if (m_pRewind) m_pRewind->RequestRewind();
    SetCamerasRewinding(true);
    m_bRewinding = 1;
    SetSettingsRewinding(true);
    // Easing starts from standstill, whatever speed the race had before.
    m_fCurrentSpeed = 0.0f;
    // The history drives the player's car until the rewind is left.
    SetPlayerControls(false);
    if (m_pSound) m_pSound->Start();
}

void RewindModule::StopRewind()
{
    // Once the rewind logic reports that it has finished, VCR::Step cuts the recording after the
    // chosen frame.
    if (m_pRewind) m_pRewind->RequestLeave();
    SetCamerasRewinding(false);
    m_bRewinding = 0;
    SetSettingsRewinding(false);
    SetPlayerControls(true);
    // Gives Update a gap to close after a rewind that ended slow or stopped, so the race eases
    // back to normal speed.
    m_fTargetSpeed = kNormalSpeed;
    if (m_pSound) m_pSound->Stop();
}

// A single frame is not enough, as there would be nothing to wind back to.
bool RewindModule::HasRecordedData() const { return m_pRewind && m_pRewind->GetLength() > 1; }
uint32_t RewindModule::GetRewindsUsed() const { return m_pRewind ? m_pRewind->GetRewindCount() : 0; }
uint32_t RewindModule::GetAvailableFrames() const { return m_pRewind ? m_pRewind->GetLength() : 0; }
uint32_t RewindModule::GetRewindPosition() const { return m_pRewind ? m_pRewind->GetPosition() : 0; }

void RewindModule::NextCamera()
{
    CAbsRace* race = m_pVcr ? m_pVcr->GetRace() : nullptr;
    if (cameralib::CXR_CameraMng* cameras = race ? race->GetCameraManager() : nullptr) cameras->SelectNextCamera();
}

void RewindModule::SetTargetSpeed(float speed, float smoothing)
{
    m_fTargetSpeed = speed;
    m_fSmoothing = smoothing;
}

// Update relies on this to leave a race at its settled speed alone.
bool RewindModule::IsSpeedChanging() const { return std::fabs(m_fTargetSpeed - m_fCurrentSpeed) > kSpeedTolerance; }

void RewindModule::Update(float, float dt)
{
    CAbsRace* race = m_pVcr->GetRace();
    if (m_bRewinding) {
        // With smoothing 0.8 and target 0, a speed of 0.5 goes to 0.1, 0.02 and 0.004; the third
        // step falls under the 0.01 tolerance and stops.
        m_fCurrentSpeed += (m_fTargetSpeed - m_fCurrentSpeed) * m_fSmoothing;
        // The target test lets a change of direction pass through zero without stopping.
        if (m_fTargetSpeed == 0.0f && std::fabs(m_fCurrentSpeed) < kSpeedTolerance) {
            // Eased to a standstill: the history holds still on the frame shown.
            m_fCurrentSpeed = 0.0f;
            m_fTargetSpeed = 0.0f;
            m_pVcr->SetTimeFactor(0.0f);
            // The pause is what holds the frame, because SetTimeFactor raises 0 to its minimum of
            // 0.02.
            race->SetPaused(true, CAbsRace::kPhasePaused);
            if (m_pSound) m_pSound->Idle(dt);
            return;
        }
        // The sign is dropped because TimeFactorFromControl clamps negative travel to 0; direction
        // is passed on separately below.
        m_pVcr->SetTimeFactor(VCR::TimeFactorFromControl(std::fabs(m_fCurrentSpeed)));
        if (m_pSound) m_pSound->Update(m_pVcr->GetTimeFactor(), dt);
        if (m_pRewind) {
            // Chosen again on each call, since easing can flip the sign: from 0.5 towards -0.5 at
            // smoothing 0.8 the first step gives -0.3.
            if (m_fCurrentSpeed < 0.0f) m_pRewind->MoveBackward();
            else m_pRewind->MoveForward();
        }
        race->SetPaused(false, 0);
        if (m_pSound) m_pSound->PlayDirection(m_fCurrentSpeed > 0.0f);
        return;
    }
    // Without this return, each call would lift a pause set elsewhere during normal racing.
    if (!IsSpeedChanging()) return;
    // Back from a rewind: the race picks its speed up again.
    race->SetPaused(false, 0);
    m_fCurrentSpeed += (m_fTargetSpeed - m_fCurrentSpeed) * m_fSmoothing;
    // Snaps to the exact target so the easing ends: 0, 0.4, 0.48, 0.496, then 0.5, which is time
    // factor 1.0.
    if (std::fabs(m_fTargetSpeed - m_fCurrentSpeed) < kSpeedTolerance) m_fCurrentSpeed = m_fTargetSpeed;
    m_pVcr->SetTimeFactor(VCR::TimeFactorFromControl(std::fabs(m_fCurrentSpeed)));
}
