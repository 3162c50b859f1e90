// The photo-mode page's controller, which lives while the page is open over a paused race.
// It does no camera maths and no image work itself: it drives the race's free camera
// (`IFreeCameraModule`), the photo-mode helper that captures, saves and counts the photos
// (`DefaultPhotoModeHelper`), and the after-effect presets (the database's, then the player's
// three slots kept with the progression, saved by an embedded save state), and publishes
// their state as "Controller" for the page to bind: "PhotoMode", "PresetList",
// "CustomPreset" and "RallyBigLogo".
//
// States: 0 aiming the camera, 1 grading the picture, 2 reviewing the snapshot, 3 the
// saved-photo panel open over the page. One way through: aim (0), "SNAPSHOT" (the input
// locked until the capture ends; the picture goes to the photo-mode observers),
// "GOTO_SNAPSHOT" (2), "SAVE_SNAPSHOT" (locked), and on success "PHOTO_SAVED" and an
// automatic "BACK" to the state the snapshot was taken in. "BACK" in state 0 or 1 leaves photo
// mode through the label "BACK". Event names are compared in any letter case.
//
// Owned by anything but the race's macro controller, or without its free camera, the page
// still answers its events but moves no camera, grades nothing and captures nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "fsm/FSMTransitionHandler.h"
#include "game/dataviews/PhotoRecords.h"
#include "game/flow/machine/IQueryDataProvider.h"
#include "game/flow/modules/DefaultPhotoModeHelper.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class CXR_Sound;
class CXR_SoundTemplate;
class IDataQueryModule;
class IDynamicPhotoAfxPresetModule;
class IFreeCameraModule;
class IPhotoModeHost;
class ISaveLayerAccess;
class SaveSystemState;

class OrbitController : public ViewController,
                        public IQueryDataProvider,
                        public DefaultPhotoModeHelper::IListener,
                        public DefaultPhotoModeHelper::IHost {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kOrbitControllerType;
    // The player's preset slots, and the names the page's texts ask for them.
    static constexpr int32_t kPlayerSlots = 3;
    static constexpr const char* kSlotParams[kPlayerSlots] = {"SLOT_1_PARAM", "SLOT_2_PARAM", "SLOT_3_PARAM"};
    static constexpr const char* kSlotTexts[kPlayerSlots] = {"PHOTO_AFX_CUSTOM_PRESET_1", "PHOTO_AFX_CUSTOM_PRESET_2",
                                                            "PHOTO_AFX_CUSTOM_PRESET_3"};
    static constexpr const char* kEmptySlotText = "EMPTY_SLOT";
    static constexpr const char* kCustomPresetText = "CUSTOM_AFX_PRESET";
    // The embedded state that saves the progression after a slot is stored, and what it saves.
    static constexpr const char* kSaveStateName = "SaveGPAfterPhotoPreset";
    static constexpr const char* kSavePackage = "GameProgression";
    static constexpr const char* kSaveFlow = "AutosaveFlow";
    // The after-effects taken as preset numbers; every other one is a slider of 0 to 40
    // (20 neutral) applied as -1 to +1.
    static constexpr const char* kClut = "SETAFX_Clut";
    static constexpr const char* kVignetting = "SETAFX_Vignetting";
    static constexpr int32_t kNeutralSlider = 20;
    static constexpr float kSliderStep = 0.05f;
    // The state the controller stores while the saved-photo panel is open.
    static constexpr int32_t kPanelState = 3;

    // The zoom's looping sound: silent while the zoom rests, it fades in over five frames
    // of zooming and out over five of rest.
    class ZoomSoundHelper {
    public:
        static constexpr const char* kTemplateName = "..\\SFX\\MenuFlash\\ZoomINLoop.wav";
        static constexpr float kChangeThreshold = 0.01f;
        static constexpr uint32_t kFullCount = 5;
        // Plays a loop made from the template (null: the UI player's menu libraries are
        // searched for kTemplateName; none found: no sound).
        explicit ZoomSoundHelper(CXR_SoundTemplate* sound = nullptr);
        virtual ~ZoomSoundHelper();
        ZoomSoundHelper(const ZoomSoundHelper&) = delete;
        ZoomSoundHelper& operator=(const ZoomSoundHelper&) = delete;
        // Once a frame with the zoom then and the frame time.
        void Update(float zoom, float seconds);
        // The change count after a frame: up by one (to kFullCount) when the zoom moved by at
        // least kChangeThreshold since the last frame, else down by one (to 0). The loop's
        // volume is the count over kFullCount.
        static uint32_t NextCount(uint32_t count, float lastZoom, float zoom);
        uint32_t GetCount() const { return m_uiCount; }
        float GetLastZoom() const { return m_fLastZoom; }
        CXR_Sound* GetSound() const { return m_pSound; }

    private:
        CXR_Sound* m_pSound = nullptr;
        float m_fLastZoom = -1.0f;
        uint32_t m_uiCount = 0;
    };

    // `layer`: the save layer the photo helper saves and counts through (null: the game's).
    OrbitController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                    CMacroController* owner, ISaveLayerAccess* layer = nullptr);
    // The race's cameras come back (camera set 0, the photo grading undone), the slot
    // provider leaves the data-query module.
    ~OrbitController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Steps the helper, leaves photo mode once a back waits no more for the helper's save or
    // count, copies the camera's pose, lets the page read it, steps a preset save and the
    // zoom sound.
    void Update(float dt) override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "BACK_FROM_MANAGE": the saved-photo panel closed; the photos are counted again and the
    // page goes back to reviewing its snapshot (state 2).
    void OnLayerMessage(const LayerMessage& message) override;
    // The rally's big logo, the helper's set-up, the record to state 0 and the preset list
    // read again from the database.
    virtual void ResetPage();

    // The outcome labels of the embedded preset save ("PROCEED_MC", "BACK_MC", "DISABLED_MC",
    // "EMPTY_MC"), which the save state fires at the controller; any other label is ignored.
    void OnSaveOutcome(const char* label);
    // "SLOT_1_PARAM" to "SLOT_3_PARAM": the slot's name ("EMPTY_SLOT" or its custom preset's
    // text); any other question is left to the other providers.
    bool Query(const char* question, std::u16string& answer) const override;

    // The helper's notices: a save's result ("SUCCESS": "PHOTO_SAVED" to the unlockables and
    // the page goes back as on "BACK"), the snapshot to the photo-mode observers, the capture
    // over (the input unlocked), the photo count.
    void OnPhotoResult(const char* result) override;
    void OnPicture(ZUN::ITexture* picture) override;
    void OnCaptureDone(bool ok) override;
    void OnPhotoCount(int32_t count, int32_t limit) override;
    // What the photo's record names, from the player's choices.
    ZUN::CObjectId GetCategoryKey() const override;
    ZUN::CObjectId GetRallyKey() const override;
    ZUN::CObjectId GetStageKey() const override;
    ZUN::CObjectId GetDriverKey() const override;
    ZUN::CObjectId GetRosterKey() const override;

    const DataView::PhotoMode& GetPhotoMode() const { return m_oPhotoMode; }
    const ZUN::CGrowableArray<DataView::PhotoAfxPreset>& GetPresetList() const { return m_aPresetList; }
    int32_t GetPresetIndex() const { return m_iPresetIndex; }
    bool IsCustomPreset() const { return m_bCustomPreset; }
    bool IsSavingPreset() const { return m_bSaving; }
    int32_t GetSelectedSlot() const { return m_iSelectedSlot; }
    int32_t GetStateBeforeSnapshot() const { return m_iStateBeforeSnapshot; }
    const char* GetRallyBigLogo() const { return m_szRallyBigLogo; }
    DefaultPhotoModeHelper& GetHelper() { return *m_pHelper; }
    SaveSystemState* GetSaveState() const { return m_pSaveState.get(); }
    ZoomSoundHelper& GetZoomSound() { return *m_pZoomSound; }
    // The camera's travel while the page was open (metres, the sum of every frame's move).
    float GetCameraTravel() const { return m_fCameraTravel; }

    // One effect applied to the photo render as a page value gives it: the colour table and
    // the vignetting as preset numbers, any other effect as the slider's -1 to +1.
    static float SliderToEffect(int32_t value);

    ZUN_METADATA_DECLARE(OrbitController);

private:
    // The save state's label target: its labels go to OnSaveOutcome.
    class SaveOutcomeTarget : public IFSMTransitionHandler {
    public:
        explicit SaveOutcomeTarget(OrbitController& owner) : m_owner(owner) {}
        int32_t FireLabel(const char* label) override;
        void ExitDialogState(const char*) override {}

    private:
        OrbitController& m_owner;
    };

    // The page's events of the after-effect presets; false when the event is none of them.
    bool HandlePresetEvent(const char* name, const ZUN::GVariant& value);
    void GoTo(DataView::PhotoModeState state, int32_t cameraSet, bool cameraOptions, bool afxOptions);
    void TakeSnapshot();
    void ReloadPresetList();
    void ApplyCurrentPreset();
    void ApplyEffect(const char* name, int32_t value);
    DataView::PhotoAfxPreset* CurrentPreset();
    void SelectSlot(int32_t slot);
    void StoreIntoSelectedSlot();
    void FinishPresetSave();
    void Refresh();
    IDynamicPhotoAfxPresetModule* GetPresetModule() const;
    // Fires the back that leaves photo mode once the helper runs no save or count and is not
    // telling one's end: the count after a save would be lost with the page, and the helper's
    // request must outlive the operation it started.
    void LeaveWhenIdle();


    IPhotoModeHost* m_pHost = nullptr;
    const char* m_szRallyBigLogo = "";
    DataView::PhotoMode m_oPhotoMode;
    int32_t m_iPresetIndex = 0;
    int32_t m_iStateBeforeSnapshot = DataView::eAIMING_CAMERA;
    IFreeCameraModule* m_pCamera = nullptr;
    IDataQueryModule* m_pQueries = nullptr;
    std::unique_ptr<DefaultPhotoModeHelper> m_pHelper;
    bool m_bCustomPreset = false;
    SaveOutcomeTarget m_saveTarget{*this};
    std::unique_ptr<SaveSystemState> m_pSaveState;
    bool m_bSaving = false;
    bool m_bSaveDisabled = false;
    int32_t m_iSelectedSlot = 0;
    ZUN::CGrowableArray<DataView::PhotoAfxPreset> m_aPresetList;
    std::unique_ptr<ZoomSoundHelper> m_pZoomSound;
    bool m_bHasPose = false;
    // A back that leaves photo mode waits for the helper.
    bool m_bLeaveDue = false;
    bool m_bInHelperUpdate = false;
    ZUN::GVector3 m_vLastPosition{0.0f, 0.0f, 0.0f};
    float m_fCameraTravel = 0.0f;
    FrontEnd::PublishedNames m_published;
};
