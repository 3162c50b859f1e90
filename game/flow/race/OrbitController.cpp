/*
 * Runs the photo mode page: page events become camera moves, after-effects, snapshots and saves,
 * and m_oPhotoMode carries the result back to the page. The camera module and the helper do the
 * work, and the helper's notices release the input lock that a snapshot or a photo save sets.
 * Update drives the helper, the camera, the page, a running preset save and the zoom sound, in
 * that order. Photos are saved through the helper, presets through m_pSaveState, whose outcome
 * returns by way of OnSaveOutcome. Figures for the run report gather in PhotoModeTally along the
 * way.
 */
#include "game/flow/race/OrbitController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/machine/IPhotoModeHost.h"
#include "game/flow/modules/DefaultDynamicPhotoAfxPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IFreeCameraModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/race/PhotoModeTally.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/views/PhotoModeObservers.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(OrbitController, "OrbitController")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RallyBigLogo", &OrbitController::m_szRallyBigLogo);
    c.Member("PhotoMode", &OrbitController::m_oPhotoMode);
    c.Member("PresetList", &OrbitController::m_aPresetList);
    c.Member("CustomPreset", &OrbitController::m_bCustomPreset);
}

namespace {

// The photo pages compare their event names in any letter case.
bool IsPhotoEvent(const char* name, const char* expected)
{
    return FrontEnd::EventIs(name, expected, FrontEnd::EventCase::kAnyCase);
}

// A slider or preset value: numeric kinds converted, anything else 0.
int32_t PhotoEventValue(const ZUN::GVariant& value) { return value.GetInt(); }

// The slider events and the preset member each one stores into.
struct PhotoSlider {
    const char* event;
    int32_t DataView::PhotoAfxPreset::*member;
};
// HandlePresetEvent uses this table to store a slider's value in the current preset. A SETAFX
// event without a row here still goes to the camera, but the preset would not remember its value,
// so a later ApplyCurrentPreset would not bring it back.
constexpr PhotoSlider kPhotoSliders[] = {
    {"SETAFX_Vignetting", &DataView::PhotoAfxPreset::Vignetting},
    {"SETAFX_Clut", &DataView::PhotoAfxPreset::ColorSetting},
    {"SETAFX_Contrast", &DataView::PhotoAfxPreset::Contrast},
    {"SETAFX_Saturation", &DataView::PhotoAfxPreset::Saturation},
    {"SETAFX_Gamma", &DataView::PhotoAfxPreset::Gamma},
    {"SETAFX_MotionBlur", &DataView::PhotoAfxPreset::MotionBlur},
    {"SETAFX_Exposition", &DataView::PhotoAfxPreset::Exposition},
};

// A preset of the database (or a player's) copied into a list entry.
void CopyPhotoPreset(DataView::PhotoAfxPreset& out, const DB::IPhotoAfxPreset& in)
{
    out.ColorSetting = in.GetColorSetting();
    out.Vignetting = in.GetVignetting();
    out.Contrast = in.GetContrast();
    out.Saturation = in.GetSaturation();
    out.Gamma = in.GetGamma();
    out.MotionBlur = in.GetMotionBlur();
    out.Exposition = in.GetExposition();
    out.CustomValue1 = in.GetCustomValue1();
    out.CustomValue2 = in.GetCustomValue2();
    out.CustomValue3 = in.GetCustomValue3();
    out.CustomValue4 = in.GetCustomValue4();
    out.CustomValue5 = in.GetCustomValue5();
    out.Name = in.GetName();
    // The key outlives slider changes, so RESET_AFX_SETTINGS can find the original values with it.
    out.Key = in.GetId();
}

// The first template of that name among the UI player's menu libraries.
CXR_SoundTemplate* FindUISoundTemplate(const char* name)
{
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    return player ? player->GetSoundMng().FindSound(name) : nullptr;
}

// The preset for the run report: its place in the list and the name it shows ("custom" once
// the player changed a value).
std::string ReportedPhotoPreset(const DataView::PhotoAfxPreset* preset, int32_t index, bool custom)
{
    if (!preset) return "none";
    // The question mark stays when there is no text manager or no text for the name: the first
    // preset then reads "0 (?)".
    std::string name = custom ? "custom" : "?";
    if (PlixTextsManager* texts = GetPlixTextsManager(); texts && !custom) {
        TextLib::TextEntry shown = preset->Name;
        if (const char16_t* text = texts->GetText(shown)) name = ZUN::Utf16ToUtf8(text);
    }
    return std::to_string(index) + " (" + name + ")";
}

} // namespace

// ---- The zoom sound ----

OrbitController::ZoomSoundHelper::ZoomSoundHelper(CXR_SoundTemplate* sound)
{
    // Without a given template the named one is looked up. If no template or no sound comes of it,
    // the helper stays silent and its other methods return early.
    if (!sound) sound = FindUISoundTemplate(kTemplateName);
    if (!sound) return;
    m_pSound = sound->CreateSound();
    if (!m_pSound) return;
    m_pSound->SetLooping(true);
    // The loop starts at the level of a still camera, and Update raises it once the zoom moves.
    m_pSound->SetAttenuator(0.0f);
    m_pSound->Play();
    PhotoModeTally::Get().zoomSound = true;
}

OrbitController::ZoomSoundHelper::~ZoomSoundHelper()
{
    if (!m_pSound) return;
    m_pSound->Stop();
    m_pSound->Release();
}

uint32_t OrbitController::ZoomSoundHelper::NextCount(uint32_t count, float lastZoom, float zoom)
{
    // The count climbs by one for a frame in which the zoom moved by at least the threshold and
    // drops by one otherwise, staying between 0 and kFullCount. Three moving frames from 0 give 3,
    // if the full count allows it, and a still frame then gives 2. The sound so fades in and out
    // instead of switching.
    if (std::fabs(zoom - lastZoom) >= kChangeThreshold) return count < kFullCount ? count + 1 : kFullCount;
    return count > 0 ? count - 1 : 0;
}

void OrbitController::ZoomSoundHelper::Update(float zoom, float seconds)
{
    if (!m_pSound) return;
    // -1 stands for no zoom seen yet. Taking over the current zoom makes the first difference 0,
    // so opening the page is not heard as a zoom.
    if (m_fLastZoom == -1.0f) m_fLastZoom = zoom;
    m_uiCount = NextCount(m_uiCount, m_fLastZoom, zoom);
    if (!m_pSound->IsPlaying()) m_pSound->Play();
    // The level is the share of the full count, from 0 to 1.
    m_pSound->SetAttenuator(float(m_uiCount) / float(kFullCount));
    PhotoModeTally& tally = PhotoModeTally::Get();
    if (m_uiCount > 0) ++tally.zoomFramesHeard;
    if (m_uiCount == kFullCount) ++tally.zoomFramesFull;
    // The time goes on in whole milliseconds, cut off: 0.0167 s gives 16. A negative time is made
    // 0 first, because converting a negative float to an unsigned number is undefined.
    m_pSound->Update(uint32_t(seconds > 0.0f ? seconds * 1000.0f : 0.0f), true);
    m_fLastZoom = zoom;
}

// ---- Construction ----

int32_t OrbitController::SaveOutcomeTarget::FireLabel(const char* label)
{
    // The preset save sends its labels here instead of to the page's own transition handler, so
    // they end in OnSaveOutcome and do not move the page.
    m_owner.OnSaveOutcome(label);
    return 1;
}

OrbitController::OrbitController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner, ISaveLayerAccess* layer)
    : ViewController(page, registry, target, owner),
      m_pHelper(std::make_unique<DefaultPhotoModeHelper>(layer)),
      m_pZoomSound(std::make_unique<ZoomSoundHelper>()),
      m_published(registry)
{
    // Null when the owner is not a race controller. The page then still opens, but without host,
    // camera or query provider, which is why later uses test these pointers.
    CMacroController* race = FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor);
    m_pHost = dynamic_cast<IPhotoModeHost*>(race);
    // The save state is made with the checked owner: its save module is looked up there.
    m_pSaveState = std::make_unique<SaveSystemState>(&m_saveTarget, kSaveStateName, race);
    m_pCamera = race ? static_cast<IFreeCameraModule*>(race->GetModule(IFreeCameraModule::kType)) : nullptr;
    // 1 is the mode GOTO_AIM also sets, matching the aiming state ResetPage starts in.
    if (m_pCamera) m_pCamera->SetPhotoMode(1);
    m_bCustomPreset = false;
    // Needs the camera found above, since it reads the cockpit state and the preset counts from
    // it. It also fills the preset list, so ApplyCurrentPreset has to come later.
    ResetPage();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    ApplyCurrentPreset();
    m_pQueries = race ? static_cast<IDataQueryModule*>(race->GetModule(IDataQueryModule::kType)) : nullptr;
    // Lets Query answer for the names of the player's preset slots; the destructor must take the
    // page out again, or the module would keep a pointer to a page that is gone.
    if (m_pQueries) m_pQueries->AddQueryProvider(this);
    PhotoModeTally& tally = PhotoModeTally::Get();
    ++tally.pages;
    // Kept from the first page of the run; later pages leave it alone.
    if (tally.firstPreset.empty()) tally.firstPreset = ReportedPhotoPreset(CurrentPreset(), m_iPresetIndex, false);
}

OrbitController::~OrbitController()
{
    PhotoModeTally& tally = PhotoModeTally::Get();
    tally.cameraTravel += m_fCameraTravel;
    // Read while the list and the custom mark still hold the player's last choice.
    tally.lastPreset = ReportedPhotoPreset(CurrentPreset(), m_iPresetIndex, m_bCustomPreset);
    if (m_pCamera) {
        // Mode 0 ends photo mode before the cameras are put back.
        m_pCamera->SetPhotoMode(0);
        m_pCamera->RestoreCameras();
    }
    m_published.UnpublishAll();
    if (m_pQueries) m_pQueries->RemoveQueryProvider(this);
    // A save still running is ended with the page.
    if (m_bSaving) m_pSaveState->Exit();
}

void OrbitController::ResetPage()
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    m_szRallyBigLogo = DataViewFiller().RaceRallyBigLogo(choices);

    RenderLib::Base3dWorld* world = m_pHost ? m_pHost->GetPhotoWorld() : nullptr;
    // Without a world the helper gets neither a thread manager nor a working thread.
    m_pHelper->Setup(this, nullptr, this, world ? world->GetThreadManager() : nullptr,
                     world ? &WorkingThread::GetInstance() : nullptr);

    // The page opens on the first preset in the list.
    m_iPresetIndex = 0;
    m_oPhotoMode.PresetIndex = 0;
    m_oPhotoMode.RefreshOnlyCameraInfo = false;
    m_oPhotoMode.LockInputCommands = false;
    m_oPhotoMode.CenterCar = false;
    m_oPhotoMode.LockCamera = false;
    m_oPhotoMode.ShowCameraOptions = true;
    m_oPhotoMode.ShowAfxOptions = false;
    m_oPhotoMode.State = DataView::eAIMING_CAMERA;
    m_oPhotoMode.IsInCockpit = m_pCamera && m_pCamera->IsFixedCockpitCamera();
    m_oPhotoMode.CenterCar = m_pCamera && m_pCamera->IsCentringCar();
    m_oPhotoMode.NumPhotos = 0;
    m_oPhotoMode.NumMaxPhotos = 0;
    // Saving is not offered until OnPhotoCount has brought the number of photos and asked the
    // helper whether saving is on.
    m_oPhotoMode.SaveAllowed = false;
    m_oPhotoMode.NumColorPresets = m_pCamera ? m_pCamera->GetAfxPresetCount(kClut) : 0;
    m_oPhotoMode.NumVignettingPresets = m_pCamera ? m_pCamera->GetAfxPresetCount(kVignetting) : 0;
    PhotoModeTally::Get().colourTables = m_oPhotoMode.NumColorPresets;
    PhotoModeTally::Get().vignettings = m_oPhotoMode.NumVignettingPresets;
    ReloadPresetList();
}

// ---- Every frame ----

void OrbitController::Update(float dt)
{
    // The helper can call the notices below from inside its update. The flag keeps LeaveWhenIdle
    // from firing the leave label in the middle of that call; the attempt is made right after it.
    m_bInHelperUpdate = true;
    m_pHelper->Update();
    m_bInHelperUpdate = false;
    LeaveWhenIdle();
    // Set just for the refresh further down and taken back after it, so refreshes caused by events
    // are not marked as camera-only.
    m_oPhotoMode.RefreshOnlyCameraInfo = true;
    m_oPhotoMode.PresetIndex = m_iPresetIndex;
    // Moved before the pose is read, so that the page shows this frame's camera.
    if (m_pCamera) m_pCamera->UpdateCamera();
    IFreeCameraModule::CameraPose pose;
    if (m_pCamera && m_pCamera->GetCameraPose(pose)) {
        m_oPhotoMode.CameraPitch = pose.pitch;
        m_oPhotoMode.CameraYaw = pose.yaw;
        m_oPhotoMode.CameraRoll = pose.roll;
        m_oPhotoMode.CameraZoom = pose.zoom;
        m_oPhotoMode.CameraHeight = pose.height;
        // The first pose has none before it to measure from. Travel adds up the length of each
        // frame's move, so 3 units out and 3 back count as 6.
        if (m_bHasPose) {
            ZUN::GVector3 step;
            pose.position.Subtract(step, m_vLastPosition);
            m_fCameraTravel += step.Length();
        }
        PhotoModeTally::Stand& opening = PhotoModeTally::Get().opening;
        // Only the first pose of the run is kept as the opening stand.
        if (!opening.seen) opening = {true, pose.position.x, pose.position.y, pose.position.z, pose.yaw, pose.zoom};
        // Also what TakeSnapshot reports as the place the photo was taken from.
        m_vLastPosition = pose.position;
        m_bHasPose = true;
    }
    m_oPhotoMode.IsInCockpit = m_pCamera && m_pCamera->IsFixedCockpitCamera();
    m_oPhotoMode.CenterCar = m_pCamera && m_pCamera->IsCentringCar();
    Refresh();
    m_oPhotoMode.RefreshOnlyCameraInfo = false;
    if (m_bSaving) {
        // OnSaveOutcome only leaves this mark when saving is off; the save state is ended here,
        // outside its own call.
        if (m_bSaveDisabled) {
            // Saving is off: the values stay in the slot in memory, the list as after a save.
            m_bSaving = false;
            m_bSaveDisabled = false;
            m_pSaveState->Exit();
            FinishPresetSave();
        } else {
            m_pSaveState->Update();
        }
    }
    // Without a camera pose the zoom keeps its old value, so the sound fades out.
    m_pZoomSound->Update(m_oPhotoMode.CameraZoom, dt);
}

void OrbitController::Refresh()
{
    // Events change only m_iPresetIndex; copying it here keeps the page's index in step with it.
    m_oPhotoMode.PresetIndex = m_iPresetIndex;
    FrontEnd::RefreshPage(*this);
}

void OrbitController::LeaveWhenIdle()
{
    // Leaving waits until the helper has finished its update, its save and its count. Update calls
    // this again each frame, so a request that cannot be met now is not lost.
    if (!m_bLeaveDue || m_bInHelperUpdate || m_pHelper->IsSaving() || m_pHelper->IsCounting()) return;
    // Cleared before the label goes out, so one request fires BACK once.
    m_bLeaveDue = false;
    FrontEnd::FireLabel(*this, "BACK");
}

// ---- Events ----

void OrbitController::GoTo(DataView::PhotoModeState state, int32_t cameraSet, bool cameraOptions, bool afxOptions)
{
    // The callers pass 1 for aiming and 2 for after-effects and the snapshot step.
    if (m_pCamera) m_pCamera->SetPhotoMode(cameraSet);
    m_oPhotoMode.State = state;
    m_oPhotoMode.ShowCameraOptions = cameraOptions;
    m_oPhotoMode.ShowAfxOptions = afxOptions;
    Refresh();
}

void OrbitController::TakeSnapshot()
{
    // Remembered because GOTO_SNAPSHOT replaces the state later; BACK from the snapshot step uses
    // it to return to aiming or to the after-effects.
    m_iStateBeforeSnapshot = m_oPhotoMode.State;
    // Input stays locked until OnCaptureDone, whether the capture worked or not.
    m_oPhotoMode.LockInputCommands = true;
    PhotoModeTally& tally = PhotoModeTally::Get();
    ++tally.snapshots;
    // Where the photo is taken from: the camera of the last frame.
    if (m_bHasPose)
        tally.atSnapshot = {true, m_vLastPosition.x, m_vLastPosition.y, m_vLastPosition.z, m_oPhotoMode.CameraYaw,
                            m_oPhotoMode.CameraZoom};
    // How the frame the photo is taken of was graded.
    if (m_pCamera) {
        // Copied before the capture starts, so the report describes the frame that was on screen.
        const IFreeCameraModule::FrameGrade grade = m_pCamera->GetFrameGrade();
        tally.gradeSeen = true;
        tally.clutPreset = grade.clutPreset;
        tally.vignettingPreset = grade.vignettingPreset;
        tally.clutTexture = grade.clutTexture.c_str();
        tally.clutTextureInWorld = grade.clutTextureInWorld;
        tally.clutTextureDrawn = grade.clutTextureDrawn;
        tally.drawnExposure = grade.drawnExposure;
        tally.drawnGamma = grade.drawnGamma;
        tally.drawnContrast = grade.drawnContrast;
        tally.drawnDesaturation = grade.drawnDesaturation;
        tally.motionBlur = grade.motionBlur;
        tally.motionBlurDrawn = grade.motionBlurDrawn;
        tally.drawnMotionBlur = grade.drawnMotionBlur;
        tally.motionBlurBeforeMixer = grade.motionBlurBeforeMixer;
        tally.motionBlurLongestStep = grade.motionBlurLongestStep;
        tally.vignettingOn = grade.vignettingOn;
        tally.vignettingDrawn = grade.vignettingDrawn;
        tally.noSectionDrawn = grade.noSectionDrawn;
        tally.noSectionBeforeMixer = grade.noSectionBeforeMixer;
    }
    RenderLib::Base3dWorld* world = m_pHost ? m_pHost->GetPhotoWorld() : nullptr;
    // Without a world to capture the helper never reports back: the page is not left locked.
    if (!m_pHelper->StartPhotoMode(world, m_pHost ? m_pHost->GetPhotoSceneId() : 0))
        m_oPhotoMode.LockInputCommands = false;
    Refresh();
}

void OrbitController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    const int32_t state = m_oPhotoMode.State;
    if (IsPhotoEvent(name, "BACK")) {
        // While the photo panel is open, BACK does nothing here; the panel closes through the
        // BACK_FROM_MANAGE message.
        if (state == kPanelState) return;
        if (state == DataView::eSNAPSHOT) {
            // Goes back by handling the matching GOTO event, which also stops the helper's photo
            // mode and sets camera and options. A successful photo save takes the same path,
            // because OnPhotoResult sends BACK.
            if (m_iStateBeforeSnapshot == DataView::eAIMING_CAMERA) HandleEvent("GOTO_AIM", ZUN::GVariant());
            else if (m_iStateBeforeSnapshot == DataView::eAFTER_EFFECTS) HandleEvent("GOTO_AFX", ZUN::GVariant());
            return;
        }
        // In the aiming and after-effects states BACK leaves the page, so further input is shut
        // out at once.
        m_oPhotoMode.LockInputCommands = true;
        Refresh();
        // A save's success (told from inside the helper's update, before the count after it
        // starts) or a press right after it: the page stays, locked, until the count is told.
        m_bLeaveDue = true;
        // Leaves now if the helper is idle; otherwise Update tries again.
        LeaveWhenIdle();
    } else if (IsPhotoEvent(name, "PREV_CAM") || IsPhotoEvent(name, "NEXT_CAM")) {
        if (m_pCamera) {
            if (IsPhotoEvent(name, "PREV_CAM")) m_pCamera->PreviousCamera();
            else m_pCamera->NextCamera();
        }
        ++PhotoModeTally::Get().cameraSwitches;
        // Asked again after the switch, so the page need not wait a frame for the new camera's
        // answer.
        m_oPhotoMode.IsInCockpit = m_pCamera && m_pCamera->IsFixedCockpitCamera();
        Refresh();
    } else if (IsPhotoEvent(name, "GOTO_AIM")) {
        m_pHelper->StopPhotoMode();
        GoTo(DataView::eAIMING_CAMERA, 1, true, false);
    } else if (IsPhotoEvent(name, "GOTO_AFX")) {
        m_pHelper->StopPhotoMode();
        GoTo(DataView::eAFTER_EFFECTS, 2, false, true);
    } else if (HandlePresetEvent(name, value)) {
    } else if (IsPhotoEvent(name, "SNAPSHOT")) {
        TakeSnapshot();
    } else if (IsPhotoEvent(name, "RESET_CAM")) {
        if (m_pCamera) m_pCamera->ResetCamera();
    } else if (IsPhotoEvent(name, "CENTER_CAR")) {
        // The page shows the new choice at once; from the next Update on, the camera's own answer
        // replaces it.
        m_oPhotoMode.CenterCar = !m_oPhotoMode.CenterCar;
        if (m_pCamera) m_pCamera->SetCentringCar(m_oPhotoMode.CenterCar);
        Refresh();
    } else if (IsPhotoEvent(name, "GOTO_SNAPSHOT")) {
        GoTo(DataView::eSNAPSHOT, 2, false, false);
        // Fired after GoTo, so the page is already in the snapshot step when it learns that saving
        // is off.
        if (!m_pHelper->IsAutosaveEnabled()) FrontEnd::FireLabel(*this, "SAVE_DIS");
    } else if (IsPhotoEvent(name, "SAVE_SNAPSHOT")) {
        // The lock is released by OnPhotoResult.
        m_oPhotoMode.LockInputCommands = true;
        m_pHelper->SavePhoto();
        Refresh();
    } else if (IsPhotoEvent(name, "MANAGE_SAVED_PHOTOS")) {
        // The panel has a state number of its own, cast into the page's state type. It blocks BACK
        // until OnLayerMessage puts the snapshot state back.
        m_oPhotoMode.State = DataView::PhotoModeState(kPanelState);
        m_oPhotoMode.LockInputCommands = true;
        FrontEnd::PostLayerMessage(*this, "SHOW_PHOTO_DIALOG", "*");
        FrontEnd::PostLayerMessage(*this, "ENABLE_PHOTO_DIALOG", "*");
        Refresh();
    } else if (IsPhotoEvent(name, "TOGGLE_CAM_OPT")) {
        m_oPhotoMode.ShowCameraOptions = !m_oPhotoMode.ShowCameraOptions;
        Refresh();
    }
}

void OrbitController::OnLayerMessage(const LayerMessage& message)
{
    if (!message.message.EqualsName("BACK_FROM_MANAGE")) return;
    // The number of photos may have changed while the panel was open; OnPhotoCount receives the
    // new one.
    m_pHelper->CountPhotos();
    m_oPhotoMode.LockInputCommands = false;
    FrontEnd::PostLayerMessage(*this, "HIDE_PHOTO_DIALOG", "*");
    FrontEnd::PostLayerMessage(*this, "DISABLE_PHOTO_DIALOG", "*");
    m_oPhotoMode.State = DataView::eSNAPSHOT;
    Refresh();
}

// ---- The after-effect presets ----

float OrbitController::SliderToEffect(int32_t value)
{
    // The neutral slider position gives 0 and one position above it gives kSliderStep; far
    // positions are held at -1 or 1.
    const float x = float(value - kNeutralSlider) * kSliderStep;
    return std::clamp(x, -1.0f, 1.0f);
}

DataView::PhotoAfxPreset* OrbitController::CurrentPreset()
{
    // The index can come straight from a page event, so it may lie outside the list, and an empty
    // list has no valid index at all. Callers get null and must test for it.
    if (m_iPresetIndex < 0 || size_t(m_iPresetIndex) >= m_aPresetList.Count()) return nullptr;
    return &m_aPresetList[size_t(m_iPresetIndex)];
}

IDynamicPhotoAfxPresetModule* OrbitController::GetPresetModule() const
{
    return FrontEnd::GetOwnerModule<IDynamicPhotoAfxPresetModule>(*this, ZUN::kRaceMacroControllerTypeDescriptor);
}

void OrbitController::ReloadPresetList()
{
    const size_t n = DB::GetPhotoAfxPresetCount(false, true);
    // The list is rebuilt from the database, so slider changes that were not saved are lost.
    m_aPresetList.Resize(n);
    for (size_t i = 0; i < n; ++i) {
        const DB::IPhotoAfxPreset* listed = DB::GetPhotoAfxPreset(i);
        // Looked up again by id; an entry that is not found stays as Resize left it.
        const DB::IPhotoAfxPreset* found = listed ? DB::FindPhotoAfxPreset(listed->GetId()) : nullptr;
        if (found) CopyPhotoPreset(m_aPresetList[i], *found);
    }
}

void OrbitController::ApplyEffect(const char* name, int32_t value)
{
    if (!m_pCamera) return;
    // Colour table and vignetting are preset numbers and go through unchanged; the other values
    // are mapped to the range -1 to 1. Since names match in any letter case, these two are passed
    // on in their fixed spelling, the others as they came.
    if (IsPhotoEvent(name, kClut) || IsPhotoEvent(name, kVignetting)) m_pCamera->SetPhotoEffect(IsPhotoEvent(name, kClut) ? kClut : kVignetting, float(value));
    else m_pCamera->SetAfterEffect(name, SliderToEffect(value));
}

void OrbitController::ApplyCurrentPreset()
{
    const DataView::PhotoAfxPreset* preset = CurrentPreset();
    // Without a current preset the camera keeps the effects it has.
    if (!preset) return;
    ApplyEffect(kClut, preset->ColorSetting);
    ApplyEffect(kVignetting, preset->Vignetting);
    ApplyEffect("SETAFX_Contrast", preset->Contrast);
    ApplyEffect("SETAFX_Saturation", preset->Saturation);
    ApplyEffect("SETAFX_Gamma", preset->Gamma);
    ApplyEffect("SETAFX_MotionBlur", preset->MotionBlur);
    ApplyEffect("SETAFX_Exposition", preset->Exposition);
}

// Returns false when the name is not a preset event, so HandleEvent goes on with its own tests.
// The exact names must be tested before the general search for SETAFX, which would otherwise take
// SETAFX_Preset for a slider.
bool OrbitController::HandlePresetEvent(const char* name, const ZUN::GVariant& value)
{
    if (IsPhotoEvent(name, "GOTO_SAVE_PRESET")) {
        FrontEnd::FireLabel(*this, "GOTO_SAVE_PRESET");
    } else if (IsPhotoEvent(name, "SELECT_SLOT_1") || IsPhotoEvent(name, "SELECT_SLOT_2") || IsPhotoEvent(name, "SELECT_SLOT_3")) {
        // The events count slots from 1, the preset module from 0: SELECT_SLOT_3 gives 2.
        SelectSlot(IsPhotoEvent(name, "SELECT_SLOT_1") ? 0 : (IsPhotoEvent(name, "SELECT_SLOT_2") ? 1 : 2));
    } else if (IsPhotoEvent(name, "SELECT_SLOT_OVERWRITE_YES")) {
        if (GetPresetModule()) StoreIntoSelectedSlot();
    } else if (IsPhotoEvent(name, "SELECT_SLOT_OVERWRITE_NO")) {
        FrontEnd::FireLabel(*this, "GOTO_SAVE_PRESET");
    } else if (IsPhotoEvent(name, "RESET_AFX_SETTINGS")) {
        m_bCustomPreset = false;
        // Restores just the current entry, found by its key. Its name is copied too, which removes
        // the custom name a slider change had given it.
        if (DataView::PhotoAfxPreset* preset = CurrentPreset())
            if (const DB::IPhotoAfxPreset* stock = DB::FindPhotoAfxPreset(preset->Key)) CopyPhotoPreset(*preset, *stock);
        ApplyCurrentPreset();
        Refresh();
    } else if (IsPhotoEvent(name, "SETAFX_Preset")) {
        m_bCustomPreset = false;
        m_iPresetIndex = PhotoEventValue(value);
        // Reloading drops slider changes made to the preset that was shown before, so each preset
        // is applied with its stored values.
        ReloadPresetList();
        ApplyCurrentPreset();
        Refresh();
    } else if (std::strstr(name, "SETAFX") || std::strstr(name, "setafx")) {
        const int32_t v = PhotoEventValue(value);
        DataView::PhotoAfxPreset* preset = CurrentPreset();
        // The value is kept in the list entry so that StoreIntoSelectedSlot can save it later.
        for (const PhotoSlider& slider : kPhotoSliders)
            if (IsPhotoEvent(name, slider.event) && preset) preset->*slider.member = v;
        m_bCustomPreset = true;
        if (preset) preset->Name = TextLib::TextEntry(kCustomPresetText, 0);
        // Applied even when there is no current preset to store the value in.
        ApplyEffect(name, v);
        PhotoModeTally& tally = PhotoModeTally::Get();
        ++tally.sliderChanges;
        tally.lastSlider = name;
        // Reported in the form the camera received: the plain number for colour table and
        // vignetting, the mapped value for the rest.
        tally.lastSliderEffect = IsPhotoEvent(name, kClut) || IsPhotoEvent(name, kVignetting) ? float(v) : SliderToEffect(v);
        Refresh();
    } else {
        return false;
    }
    return true;
}

void OrbitController::SelectSlot(int32_t slot)
{
    IDynamicPhotoAfxPresetModule* module = GetPresetModule();
    GameData::DynamicPhotoAfxPresetAddon* presets = module ? module->GetPhotoAfxPresets() : nullptr;
    if (!presets) return;
    // Kept because the answer to the overwrite question arrives in a later event, which does not
    // name the slot.
    m_iSelectedSlot = slot;
    GameData::DynamicPhotoAfxPreset* preset = presets->GetAt(size_t(slot));
    if (!preset) return;
    // An empty slot is filled without asking. A used one first leads to the overwrite question,
    // and SELECT_SLOT_OVERWRITE_YES then does the storing.
    if (preset->IsEmpty()) {
        preset->m_bEmpty = false;
        StoreIntoSelectedSlot();
    } else {
        FrontEnd::FireLabel(*this, "GOTO_SAVE_PRESET_OVERWRITE");
    }
}

void OrbitController::StoreIntoSelectedSlot()
{
    IDynamicPhotoAfxPresetModule* module = GetPresetModule();
    GameData::DynamicPhotoAfxPresetAddon* presets = module ? module->GetPhotoAfxPresets() : nullptr;
    GameData::DynamicPhotoAfxPreset* slot = presets ? presets->GetAt(size_t(m_iSelectedSlot)) : nullptr;
    const DataView::PhotoAfxPreset* current = CurrentPreset();
    // Nothing is written or saved unless both the slot and a current preset exist.
    if (!slot || !current) return;
    slot->m_iContrast = current->Contrast;
    slot->m_iSaturation = current->Saturation;
    slot->m_iColorSetting = current->ColorSetting;
    slot->m_iVignetting = current->Vignetting;
    slot->m_iGamma = current->Gamma;
    slot->m_iMotionBlur = current->MotionBlur;
    slot->m_iExposition = current->Exposition;
    slot->m_iCustomValue1 = current->CustomValue1;
    slot->m_iCustomValue2 = current->CustomValue2;
    slot->m_iCustomValue3 = current->CustomValue3;
    slot->m_iCustomValue4 = current->CustomValue4;
    slot->m_iCustomValue5 = current->CustomValue5;
    // Operations from an earlier save are removed first, or they would still be listed beside the
    // new one.
    m_pSaveState->ClearOperations();
    m_pSaveState->AppendOperation({ZUN::CObjectId(kSavePackage), ZUN::CObjectId(kSaveFlow), ZUN::CObjectId(""),
                                   ZUN::CObjectId("")});
    m_pSaveState->Enter();
    m_bSaving = true;
    // Input stays locked until FinishPresetSave, which the outcome labels and the saving-off case
    // both reach.
    m_oPhotoMode.LockInputCommands = true;
    Refresh();
}

void OrbitController::OnSaveOutcome(const char* label)
{
    if (!label) return;
    if (IsPhotoEvent(label, "DISABLED_MC")) {
        // Just marked here; Update ends the save on its next pass.
        m_bSaveDisabled = true;
        return;
    }
    // These three labels all end the save in the same way; any other label is ignored and the save
    // goes on.
    if (!IsPhotoEvent(label, "PROCEED_MC") && !IsPhotoEvent(label, "BACK_MC") && !IsPhotoEvent(label, "EMPTY_MC")) return;
    m_bSaving = false;
    m_pSaveState->Exit();
    FinishPresetSave();
}

void OrbitController::FinishPresetSave()
{
    m_bCustomPreset = false;
    m_oPhotoMode.LockInputCommands = false;
    // The list has to be read again before the new preset can be selected in it.
    ReloadPresetList();
    const int32_t rank = DB::GetPlayerPhotoAfxPresetRank(size_t(m_iSelectedSlot));
    // Player presets follow the others in the list, so the place is the count without them plus
    // the rank: 12 others and rank 1 give index 13. A negative rank leaves the selection where it
    // was.
    if (rank >= 0) m_iPresetIndex = int32_t(DB::GetPhotoAfxPresetCount(false, false)) + rank;
    Refresh();
}

bool OrbitController::Query(const char* question, std::u16string& answer) const
{
    if (!question) return false;
    int32_t slot = -1;
    for (int32_t i = 0; i < kPlayerSlots; ++i)
        if (IsPhotoEvent(question, kSlotParams[i])) slot = i;
    // Only the three slot names: any other question is another provider's.
    if (slot < 0) return false;
    IDynamicPhotoAfxPresetModule* module = GetPresetModule();
    GameData::DynamicPhotoAfxPresetAddon* presets = module ? module->GetPhotoAfxPresets() : nullptr;
    if (!presets) return false;
    const GameData::DynamicPhotoAfxPreset* preset = presets->GetAt(size_t(slot));
    // A missing preset is shown like an empty slot.
    const char* text = !preset || preset->IsEmpty() ? kEmptySlotText : kSlotTexts[slot];
    PlixTextsManager* texts = GetPlixTextsManager();
    // When the text is missing the question counts as unanswered and the answer is left untouched.
    if (!texts || !texts->HasText(text, 0)) return false;
    const char16_t* shown = texts->GetText(text, 0);
    if (!shown) return false;
    answer = shown;
    return true;
}

// ---- The helper's notices ----

void OrbitController::OnPicture(ZUN::ITexture* picture)
{
    // The page keeps no hold on the picture itself; it passes it to whoever observes photo mode.
    FrontEnd::GetPhotoModePublisher().NotifyAll(&FrontEnd::IPhotoModeObserver::OnPhotoTaken, picture);
}

void OrbitController::OnCaptureDone(bool ok)
{
    if (ok) ++PhotoModeTally::Get().capturesDone;
    // Unlocks after a failed capture too, since the player must be able to try again or go back.
    m_oPhotoMode.LockInputCommands = false;
    Refresh();
}

void OrbitController::OnPhotoCount(int32_t count, int32_t limit)
{
    m_oPhotoMode.NumPhotos = count;
    m_oPhotoMode.NumMaxPhotos = limit;
    PhotoModeTally::Get().photoCount = count;
    // Asked anew with each count, so the page follows a change in whether saving is on.
    m_oPhotoMode.SaveAllowed = m_pHelper->IsAutosaveEnabled();
    Refresh();
}

void OrbitController::OnPhotoResult(const char* result)
{
    m_oPhotoMode.LockInputCommands = false;
    const bool saved = result && IsPhotoEvent(result, "SUCCESS");
    // A null result counts as a failed save.
    ++(saved ? PhotoModeTally::Get().photosSaved : PhotoModeTally::Get().savesFailed);
    if (saved) {
        if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("PHOTO_SAVED", true);
        // In the snapshot step this returns to the step before it. In the aiming and after-effects
        // states it asks to leave the page and locks the input again, and LeaveWhenIdle then waits
        // for the helper.
        HandleEvent("BACK", ZUN::GVariant());
    }
    Refresh();
}

// ---- What the photo's record names ----

ZUN::CObjectId OrbitController::GetCategoryKey() const
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    // Without the choices module the key is empty; the other key getters answer the same way.
    return choices ? choices->GetTeamCategoryKey() : ZUN::CObjectId();
}

ZUN::CObjectId OrbitController::GetRallyKey() const
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    return choices ? choices->GetRallyKey() : ZUN::CObjectId();
}

ZUN::CObjectId OrbitController::GetStageKey() const
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    return choices ? choices->GetTrackKey() : ZUN::CObjectId();
}

ZUN::CObjectId OrbitController::GetDriverKey() const
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    // The driver is the one in the slot that is current at the time of the call.
    return choices ? choices->GetPilotKey(choices->GetCurrentSlot()) : ZUN::CObjectId();
}

ZUN::CObjectId OrbitController::GetRosterKey() const
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    return choices ? choices->GetCurrentRosterKey() : ZUN::CObjectId();
}
