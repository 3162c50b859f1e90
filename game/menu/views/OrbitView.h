// The view of the photo-mode page: it turns key releases into the named events of its
// controller according to the page's state (aiming the camera, grading the picture, reviewing
// the snapshot), shows each state's bars and help texts, runs the effects panel's small
// editor with its arrows, fades its interface out after two idle seconds and shows the
// snapshot once the photo mode hands it over. Its effects panel keeps a copy of the preset
// list (the database's presets, then the player's), fills the preset, frame and colour-table
// switches with their entries, shows the selected preset's values on the eight controls and
// sends the controller the current control's command when the player changes one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/ImageTextureSlots.h"
#include "game/menu/views/PhotoModeObservers.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "libs/widget/View.h"

namespace Widgets {
class Button;
class Switch;
}

class OrbitView : public Widgets::View, public FrontEnd::IPhotoModeObserver, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kOrbitViewType;
    static constexpr const char* kPhotoModeQuery = "Controller/PhotoMode";
    static constexpr const char* kCustomPresetQuery = "Controller/CustomPreset";
    static constexpr const char* kRallyLogoQuery = "Controller/RallyBigLogo";
    static constexpr const char* kPresetListQuery = "Controller/PresetList";
    // The sliders step 0 to this (half way is neutral).
    static constexpr int32_t kSliderLast = 40;
    // The field of a grading row (and of the small editor's) that names what it grades.
    static constexpr const char* kRowNameField = "TXT_name";
    // The sprite the snapshot is shown as.
    static constexpr const char* kPhotoTextureName = "PhotoTexture";
    // The interface is whole for this long without a key, fades over the next second and is
    // then hidden.
    static constexpr float kFadeAfter = 2.0f;
    static constexpr float kHideAfter = 3.0f;
    // A resize animation that reached neither of its end labels in this time is ended by the
    // view itself.
    static constexpr float kResizeTimeout = 1.0f;
    // The effect controls in the order the small editor's arrows step through them.
    static constexpr int kControlCount = 8;
    static constexpr const char* kControls[kControlCount] = {"AFX_preset",   "AFX_clut",       "AFX_contrast",
                                                             "AFX_saturation", "AFX_gamma",    "AFX_exposition",
                                                             "AFX_motionblur", "AFX_vignetting"};
    // The small editor's kinds.
    enum EditorKind : int32_t { kSwitchEditor = 0, kSliderEditor = 1, kNoEditor = 2 };

    OrbitView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~OrbitView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Hears the program's photo mode from now on; the idle time starts again.
    int32_t OnAttach(int32_t attachArg) override;
    // Binds the page's clips, bars and buttons; without "MOV_fade" only the flash and the
    // snapshot image, and the view then takes no input and no data.
    void OnShow() override;
    // The rally's logo let go of before the page's movie goes.
    void OnDetach() override;
    // The state's reaction to the released button (see the table in OrbitView.cpp); false
    // when the release was taken here.
    bool OnInputRelease(const SInputMessage& message) override;
    // The effect control whose object took the focus becomes the current one, with its
    // editor's title and command.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // "FRM_snapshot", "FRM_small" and "FRM_big" after the base handling.
    int32_t OnFrameLabel(const char* label) override;
    // The photo mode's record copied whole, the navigation locked while the controller locks
    // the input or the panel resizes, and the state's bars and texts; unless only the camera's
    // information is refreshed, the rally's logo shows "Controller/RallyBigLogo" when given.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The first data: the preset list and the record copied, the preset, frame and
    // colour-table switches filled.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // A control's value changed (event 0): the pending command goes to the controller with
    // the value.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The idle time advances and the interface fades by it; an unfinished resize ends itself.
    void Update(float dt) override;
    // The first snapshot becomes the "PhotoTexture" sprite the snapshot image shows; later
    // ones keep it.
    void OnPhotoTaken(ZUN::ITexture* texture) override;

    bool IsBound() const { return m_pFade != nullptr; }
    float GetInactivityTime() const { return m_fInactivity; }
    bool IsSmallMode() const { return m_bSmallMode; }
    bool IsResizing() const { return m_bResizing; }
    // How many releases the page swallowed while its controller locked the input.
    int32_t GetLockedReleaseCount() const { return m_iLockedReleases; }
    int32_t GetCurrentIndex() const { return m_iCurrent; }
    int32_t GetEditorKind() const { return m_iEditorKind; }
    const std::string& GetPendingCommand() const { return m_sPendingCommand; }
    const DataView::PhotoMode& GetPhotoMode() const { return m_oPhotoMode; }
    bool HasPhotoSprite() const { return m_bPhotoRegistered; }
    // The rally's big logo as the page's movie holds it ("" none).
    const ImageTextureSlots<1>& GetRallyLogo() const { return m_oRallyLogo; }
    ZUN::ITexture* GetPhotoTexture() const { return m_pPhotoTexture; }
    // The small editor's title text id, set with the pending command.
    const char* GetEditorTitle() const { return m_pEditorTitle; }
    const ZUN::CGrowableArray<DataView::PhotoAfxPreset>& GetPresetList() const { return m_aPresets; }
    // The effect control's switch (index in kControls order), the small editor's slider and
    // switch; null when the page has no such plug-in.
    Widgets::Switch* GetControlSwitch(int32_t index) const
    {
        return index >= 0 && index < kControlCount ? m_apSwitches[index] : nullptr;
    }
    Widgets::Switch* GetMiniSlider() const { return m_pMiniSliderSwitch; }
    Widgets::Switch* GetMiniSwitch() const { return m_pMiniSwitchSwitch; }
    Widgets::Switch* FindControlSwitch(const char* control) const;

private:
    Widgets::Widget* Find(Widgets::Widget* parent, const char* name) const;
    Widgets::Button* FindButton(Widgets::Widget* parent, const char* name) const;
    // Presses the button when it can be (bound, visible and enabled) and puts it back to its
    // normal look; false when it could not be pressed.
    static bool Press(Widgets::Button* button);
    void Send(const char* event);
    void TakeSnapshot();
    void ShowArrows();
    void ToggleEffectsPanel();
    void PrepareSmallEditor();
    void SelectSmallEditorTitle();
    // Writes the title into a grading row's name field ("TXT_name"), where it has one.
    static void NameRow(Widgets::Widget* row, const char* title);
    void SelectFromList();
    void EndResize(bool small);
    void ApplyFade();
    void ShowStateBars();
    void ShowCameraInfo();
    void SetShown(Widgets::Widget* widget, bool shown);
    void Observe(bool on);
    void ReadPresetList(ZUN::CXR_MetadataRegistryContext* context);
    // The switch's list: one entry per preset, per frame or per colour table.
    void FillPresets(Widgets::Switch* target);
    void FillNumbered(Widgets::Switch* target, const char* pattern, int32_t count);
    void SetEntries(Widgets::Switch* target, const std::vector<PTK_TextfieldMapListModel::Entry>& entries);
    // The selected preset's values on the controls (the small editor only, in small mode).
    void ShowValues();

    SubscriberHelper<FrontEnd::IPhotoModeObserver> m_oSubscriber{this};
    ZUN::ITexture* m_pPhotoTexture = nullptr;
    bool m_bPhotoRegistered = false;
    DataView::PhotoMode m_oPhotoMode;
    bool m_bCustomPreset = false;
    float m_fInactivity = 0.0f;
    float m_fResizeTime = 0.0f;

    Widgets::Widget* m_pFade = nullptr;
    Widgets::Widget* m_pRallyLogo = nullptr;
    // The logo is drawn from the page's movie's textures, so its picture is loaded there.
    ImageTextureSlots<1> m_oRallyLogo;
    Widgets::Widget* m_pQelLogo = nullptr;
    Widgets::Widget* m_pPhoto = nullptr;
    Widgets::Widget* m_pFlash = nullptr;
    Widgets::Widget* m_pCameraOptions = nullptr;
    Widgets::Widget* m_pMove = nullptr;
    Widgets::Widget* m_pMoveDisabled = nullptr;
    Widgets::Widget* m_pUpDown = nullptr;
    Widgets::Widget* m_pUpDownDisabled = nullptr;
    Widgets::Button* m_pCamera = nullptr;
    Widgets::Button* m_pFrameCar = nullptr;
    Widgets::Widget* m_pFrameCarDisabled = nullptr;
    Widgets::Widget* m_pCheck = nullptr;
    // The snapshot-review bar and its buttons.
    Widgets::Widget* m_pReviewBar = nullptr;
    Widgets::Button* m_pReviewBack = nullptr;
    Widgets::Button* m_pReviewConfirm = nullptr;
    Widgets::Widget* m_pReviewConfirmDisabled = nullptr;
    Widgets::Button* m_pReviewToggle = nullptr;
    Widgets::Widget* m_pReviewToggleDisabled = nullptr;
    // The camera bar and its buttons.
    Widgets::Widget* m_pCameraBar = nullptr;
    Widgets::Button* m_pCameraBack = nullptr;
    Widgets::Button* m_pCameraConfirm = nullptr;
    Widgets::Button* m_pCameraToggle = nullptr;
    Widgets::Button* m_pEffect = nullptr;
    Widgets::Widget* m_pEffectDisabled = nullptr;
    Widgets::Button* m_pReset = nullptr;
    Widgets::Widget* m_pViewfinder = nullptr;
    Widgets::Widget* m_pHelp = nullptr;
    // The effects panel, the small editor and its arrows.
    Widgets::Widget* m_pEffectsPanel = nullptr;
    Widgets::Widget* m_aControls[kControlCount] = {};
    Widgets::Widget* m_pResize = nullptr;
    Widgets::Widget* m_pMiniSlider = nullptr;
    Widgets::Widget* m_pMiniSwitch = nullptr;
    Widgets::Button* m_pUp = nullptr;
    Widgets::Button* m_pDown = nullptr;
    Widgets::Switch* m_apSwitches[kControlCount] = {};
    Widgets::Switch* m_pMiniSliderSwitch = nullptr;
    Widgets::Switch* m_pMiniSwitchSwitch = nullptr;
    ZUN::CGrowableArray<DataView::PhotoAfxPreset> m_aPresets;

    int32_t m_iCurrent = 0;
    int32_t m_iEditorKind = kNoEditor;
    bool m_bSmallMode = false;
    bool m_bResizing = false;
    int32_t m_iLockedReleases = 0;
    std::string m_sPendingCommand;
    const char* m_pEditorTitle = "";
};
