/*
 * Runs the photo mode page through its three states: aiming the camera, grading the picture and
 * reviewing the snapshot. ReceiveData copies the controller's record into m_oPhotoMode, and that
 * copy decides what the bars show and what a released key sends. m_iCurrent is the effect control
 * being edited, and m_sPendingCommand has to follow it, because OnNotify sends a changed value
 * under that command. The controls appear in a big panel or a one-control small editor; while
 * m_bResizing is set between the two, key releases are refused. OnShow must find "MOV_fade" before
 * most of the page works.
 */
#include "game/menu/views/OrbitView.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "libs/widget/Switch.h"
#include "ui/render/TextureManager.h"

namespace {

using Code = CXR_ZInputMng::eCode;

// The small editor of each effect control: its kind, title and the command its changes send.
struct ControlEditor {
    // Matched by name against kControls, so the order of the rows here is free.
    const char* control;
    int32_t kind;
    // A text id, which NameRow puts in the row's name field.
    const char* title;
    // Becomes m_sPendingCommand while this control is the current one.
    const char* command;
};
constexpr ControlEditor kEditors[] = {
    {"AFX_vignetting", OrbitView::kSwitchEditor, "PHOTO_MODE_VIGNETTING", "SETAFX_Vignetting"},
    {"AFX_preset", OrbitView::kSwitchEditor, "PHOTO_AFX_PRESET", "SETAFX_Preset"},
    {"AFX_clut", OrbitView::kSwitchEditor, "PHOTO_MODE_COLOR_PRESET", "SETAFX_Clut"},
    {"AFX_contrast", OrbitView::kSliderEditor, "PHOTO_AFX_CONTRAST", "SETAFX_Contrast"},
    {"AFX_saturation", OrbitView::kSliderEditor, "PHOTO_AFX_SATURATION", "SETAFX_Saturation"},
    {"AFX_gamma", OrbitView::kSliderEditor, "PHOTO_AFX_GAMMA", "SETAFX_Gamma"},
    {"AFX_motionblur", OrbitView::kSliderEditor, "PHOTO_AFX_MOTION_BLUR", "SETAFX_MotionBlur"},
    {"AFX_exposition", OrbitView::kSliderEditor, "PHOTO_MODE_EXPOSITION", "SETAFX_Exposition"},
};

// The name must not be null. A null result means the control has no editor, which callers have to
// handle.
const ControlEditor* EditorOf(const char* control)
{
    for (const ControlEditor& e : kEditors)
        if (std::strcmp(e.control, control) == 0) return &e;
    return nullptr;
}

// The preset member each control shows, by kControls order.
constexpr int32_t DataView::PhotoAfxPreset::*kShownValues[OrbitView::kControlCount] = {
    nullptr,
    &DataView::PhotoAfxPreset::ColorSetting,
    &DataView::PhotoAfxPreset::Contrast,
    &DataView::PhotoAfxPreset::Saturation,
    &DataView::PhotoAfxPreset::Gamma,
    &DataView::PhotoAfxPreset::Exposition,
    &DataView::PhotoAfxPreset::MotionBlur,
    &DataView::PhotoAfxPreset::Vignetting};

// Whether the switch holds a list with at least one entry.
bool HoldsList(const Widgets::Switch* target)
{
    const PTK_ListModel* model = target ? target->GetModel() : nullptr;
    // A model that runs from 0 to -1 counts as empty.
    return model && model->GetFirst() >= 0 && model->GetLast() >= model->GetFirst();
}

// The hat and the stick mean the same here, so both step through the effect list.
bool IsUpCode(int code) { return code == Code::kPovUp || code == Code::kJoy1Up; }
bool IsDownCode(int code) { return code == Code::kPovDown || code == Code::kJoy1Down; }

} // namespace

OrbitView::OrbitView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent)
{
    m_oRallyLogo.SetOwner(this);
}

OrbitView::~OrbitView()
{
    Observe(false);
    m_oSubscriber.Detach();
}

void OrbitView::Observe(bool on)
{
    // Missing switches are passed over, so a page need not have all of them.
    auto apply = [this, on](Widgets::Switch* target) {
        if (!target) return;
        if (on) target->AddObserver(this);
        else target->RemoveObserver(this);
    };
    for (Widgets::Switch* target : m_apSwitches) apply(target);
    apply(m_pMiniSliderSwitch);
    apply(m_pMiniSwitchSwitch);
}

// Null stands both for an unknown name and for a control the page has no switch for.
Widgets::Switch* OrbitView::FindControlSwitch(const char* control) const
{
    for (int i = 0; i < kControlCount; ++i)
        if (control && std::strcmp(kControls[i], control) == 0) return m_apSwitches[i];
    return nullptr;
}

int32_t OrbitView::OnAttach(int32_t attachArg)
{
    const int32_t result = View::OnAttach(attachArg);
    // This subscription lasts until the destructor; OnDetach gives back the logo but leaves the
    // subscriber attached.
    m_oSubscriber.SetPublisher(&FrontEnd::GetPhotoModePublisher());
    m_fInactivity = 0.0f;
    return result;
}

Widgets::Widget* OrbitView::Find(Widgets::Widget* parent, const char* name) const
{
    // Without a parent the whole page is searched, so a button is still looked for when the bar
    // that should hold it is missing.
    if (!parent) return FindWidget(name);
    return parent->FindChild(name);
}

Widgets::Button* OrbitView::FindButton(Widgets::Widget* parent, const char* name) const
{
    return dynamic_cast<Widgets::Button*>(Find(parent, name));
}

void OrbitView::OnDetach()
{
    m_oRallyLogo.Release();
    View::OnDetach();
}

void OrbitView::OnShow()
{
    View::OnShow();
    m_pFlash = FindWidget("MOV_flash");
    m_pPhoto = FindWidget("IMG_photo");
    m_pFade = FindWidget("MOV_fade");
    // m_pFade doubles as the sign that the page was found: input, data, binding and update all
    // test it and do nothing of their own while it is null.
    if (!m_pFade) return;
    m_pRallyLogo = FindWidget("IMG_rallylogo_big");
    // Slot 0 is the one ReceiveData later fills with the rally's logo.
    m_oRallyLogo.SetImages(0, dynamic_cast<Widgets::Bitmap*>(m_pRallyLogo), nullptr);
    m_pQelLogo = FindWidget("IMG_qellogo_big");
    m_pCameraOptions = FindWidget("MOV_BTN_cam_op");
    m_pMove = Find(m_pCameraOptions, "BTN_move");
    m_pMoveDisabled = Find(m_pCameraOptions, "BTN_move_dis");
    m_pUpDown = Find(m_pCameraOptions, "BTN_updown");
    m_pUpDownDisabled = Find(m_pCameraOptions, "BTN_updown_dis");
    m_pCamera = FindButton(m_pCameraOptions, "BTN_camera");
    m_pFrameCar = FindButton(m_pCameraOptions, "BTN_frame_car");
    m_pFrameCarDisabled = Find(m_pCameraOptions, "BTN_frame_car_dis");
    m_pCheck = m_pFrameCar ? m_pFrameCar->FindChild("IMG_check") : nullptr;

    m_pReviewBar = FindWidget("MOV_BTN_switch_cam");
    m_pReviewBack = FindButton(m_pReviewBar, "PCBTN_back");
    m_pReviewConfirm = FindButton(m_pReviewBar, "PCBTN_confirm");
    m_pReviewConfirmDisabled = Find(m_pReviewBar, "PCBTN_confirm_dis");
    m_pReviewToggle = FindButton(m_pReviewBar, "PCBTN_toggle");
    m_pReviewToggleDisabled = Find(m_pReviewBar, "PCBTN_toggle_dis");

    m_pCameraBar = FindWidget("MOV_BTN_show_cam");
    m_pCameraBack = FindButton(m_pCameraBar, "PCBTN_back");
    m_pCameraConfirm = FindButton(m_pCameraBar, "PCBTN_confirm");
    m_pCameraToggle = FindButton(m_pCameraBar, "PCBTN_toggle");
    m_pEffect = FindButton(m_pCameraBar, "PCBTN_effect");
    m_pEffectDisabled = Find(m_pCameraBar, "PCBTN_effect_dis");
    m_pReset = FindButton(m_pCameraBar, "PCBTN_reset");
    m_pViewfinder = FindWidget("MOV_viewfinder");
    m_pHelp = FindWidget("TXT_scrolling");

    // The controls are the page's switch and slider plug-ins; each one's movie object is its
    // root widget. A page that gives a control as a plain widget still steps through it.
    Observe(false);
    m_pEffectsPanel = FindWidget("MOV_photo_set");
    for (int i = 0; i < kControlCount; ++i) {
        m_apSwitches[i] = dynamic_cast<Widgets::Switch*>(FindPlugin(kControls[i]));
        // The root's object is what OnFocusChanged compares with the focus, so m_aControls must
        // hold the root and not the plug-in.
        Widgets::Widget* root = m_apSwitches[i] ? m_apSwitches[i]->GetRootWidget() : nullptr;
        m_aControls[i] = root ? root : Find(m_pEffectsPanel, kControls[i]);
    }
    m_pResize = FindWidget("MOV_resize");
    m_pMiniSliderSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("AFX_mini_slide"));
    m_pMiniSwitchSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("AFX_mini_switch"));
    m_pMiniSlider = m_pMiniSliderSwitch && m_pMiniSliderSwitch->GetRootWidget() ? m_pMiniSliderSwitch->GetRootWidget()
                                                                               : Find(m_pResize, "AFX_mini_slide");
    m_pMiniSwitch = m_pMiniSwitchSwitch && m_pMiniSwitchSwitch->GetRootWidget() ? m_pMiniSwitchSwitch->GetRootWidget()
                                                                               : Find(m_pResize, "AFX_mini_switch");
    // Each row says what it grades: its name field holds its editor's title.
    for (int i = 0; i < kControlCount; ++i)
        if (const ControlEditor* editor = EditorOf(kControls[i])) NameRow(m_aControls[i], editor->title);
    // The sliders step 0 to kSliderLast unless the page names their model.
    for (int i = 0; i < kControlCount + 1; ++i) {
        // The extra turn, past the last control, stands for the small editor's slider; it has no
        // editor row and so passes the kind test below.
        Widgets::Switch* slider = i < kControlCount ? m_apSwitches[i] : m_pMiniSliderSwitch;
        const ControlEditor* editor = i < kControlCount ? EditorOf(kControls[i]) : nullptr;
        if (!slider || (editor && editor->kind != kSliderEditor) || slider->GetModel()) continue;
        slider->SetModel(MemNew<PTK_DefaultListModel>(0, kSliderLast, 1));
    }
    // Observing resumes after the models are set, so nothing those calls notify reaches OnNotify.
    // The earlier Observe(false) also keeps a second show from adding the page twice.
    Observe(true);
    m_pUp = FindButton(nullptr, "BTN_up");
    m_pDown = FindButton(nullptr, "BTN_down");

    // Each button shows the key that works it, and its second key where it has one.
    static constexpr struct {
        const char* button;
        const char* picture;
        const char* second;
    } kKeyPictures[] = {{"BTN_frame_car", "icon_extra9", nullptr}, {"BTN_frame_car_dis", "icon_extra9", nullptr},
                        {"BTN_move", "icon_wasd", nullptr},        {"BTN_move_dis", "icon_wasd", nullptr},
                        {"BTN_rotate", "icon_pad", nullptr},       {"BTN_roll", "icon_Z", "icon_C"},
                        {"BTN_zoom", "icon_Q", "icon_E"},          {"BTN_updown", "icon_R", "icon_F"},
                        {"BTN_updown_dis", "icon_R", "icon_F"},    {"BTN_camera", "icon_extra7", "icon_extra8"}};
    for (const auto& k : kKeyPictures) {
        Widgets::Button* button = FindButton(m_pCameraOptions, k.button);
        if (!button) continue;
        button->SetImageByName(k.picture);
        if (!k.second) continue;
        // The second key has its own picture inside the button; a button without that child shows
        // just the first.
        if (auto* icon = dynamic_cast<Widgets::Bitmap*>(button->FindChild("IMG_icon2"))) icon->SetTextureByName(k.second);
    }
    if (m_pCameraToggle) m_pCameraToggle->SetImageByName("icon_extra1");
    if (m_pEffect) m_pEffect->SetImageByName("icon_extra2");
    // The disabled twin is kept as a plain widget, since showing and hiding it needs no more; its
    // picture needs a button.
    if (auto* effectOff = dynamic_cast<Widgets::Button*>(m_pEffectDisabled)) effectOff->SetImageByName("icon_extra2");
    if (m_pReset) m_pReset->SetImageByName("icon_extra10");

    // Each show starts at the first control. The title call must follow, as it sets the command
    // that belongs to that control.
    m_iCurrent = 0;
    SelectSmallEditorTitle();
}

// Returns false for a missing button or one that refuses the press. Some callers ignore that and
// send their event anyway; others use it as the condition for acting.
bool OrbitView::Press(Widgets::Button* button)
{
    if (!button || !button->Press(true)) return false;
    // Back to its normal look: the press shows in the event, not on the button.
    if (auto* nav = dynamic_cast<CXR_ZNavigationObj*>(button->GetObject())) nav->ChangeState(CXR_ZNavigationObj::kNormal);
    return true;
}

void OrbitView::Send(const char* event) { SendEventToController(event, ZUN::GVariant()); }

void OrbitView::SetShown(Widgets::Widget* widget, bool shown)
{
    if (widget) widget->SetVisible(shown);
}

// "SNAPSHOT" goes out at once, but the step to the review waits for the movie's "FRM_snapshot"
// label, where OnFrameLabel sends "GOTO_SNAPSHOT".
void OrbitView::TakeSnapshot()
{
    Press(m_pCameraConfirm);
    SetShown(m_pResize, false);
    if (m_pFlash) m_pFlash->PlayLabel(nullptr);
    Send("SNAPSHOT");
}

bool OrbitView::OnInputRelease(const SInputMessage& message)
{
    // Counts the releases dropped under the controller's lock; those dropped by a resize alone are
    // not counted.
    if (m_pFade && m_oPhotoMode.LockInputCommands) ++m_iLockedReleases;
    // Refusing keys during a resize keeps up and down from changing the control between
    // PrepareSmallEditor, which picks the editor, and EndResize, which shows it.
    if (!m_pFade || m_oPhotoMode.LockInputCommands || m_bResizing) return false;
    // Any release that gets this far restarts the fade clock, even if no case below handles it.
    m_fInactivity = 0.0f;
    const int code = message.code;
    // One code means different things by state: kButton2 sends "GOTO_AFX" while aiming but
    // "GOTO_SAVE_PRESET" in the effects. Handled codes return false, and the rest reach the base
    // at the end.
    switch (m_oPhotoMode.State) {
    case DataView::eAIMING_CAMERA:
        switch (code) {
        case Code::kButtonOk: TakeSnapshot(); return false;
        case Code::kButtonBack:
            Press(m_pCameraBack);
            SetShown(m_pResize, false);
            Send("BACK");
            return false;
        case Code::kButtonSelect:
            Press(m_pReset);
            Send("RESET_CAM");
            return false;
        case Code::kButton1:
            Press(m_pCameraToggle);
            Send("TOGGLE_CAM_OPT");
            return false;
        case Code::kButton2:
            // Here the press is a condition: if the button is missing or refuses, the page stays
            // in aiming and the resize clip is left as it is.
            if (Press(m_pEffect)) {
                SetShown(m_pResize, false);
                Send("GOTO_AFX");
            }
            return false;
        case Code::kButton7:
        case Code::kButton8:
            // Both directions share one button; only the event tells them apart.
            Press(m_pCamera);
            Send(code == Code::kButton7 ? "PREV_CAM" : "NEXT_CAM");
            return false;
        case Code::kButton9:
            // In the cockpit ShowCameraInfo replaces this button with its disabled twin, so the
            // key must do nothing either.
            if (m_oPhotoMode.IsInCockpit) return false;
            Press(m_pFrameCar);
            Send("CENTER_CAR");
            return false;
        default: break;
        }
        break;
    case DataView::eAFTER_EFFECTS:
        if (IsUpCode(code) || IsDownCode(code)) {
            const bool up = IsUpCode(code);
            // At control 0 an up release gives -1, fails the range test and goes on to the base as
            // ordinary navigation, and so does any step in the big panel.
            const int32_t next = m_iCurrent + (up ? -1 : 1);
            if (m_bSmallMode && next >= 0 && next < kControlCount) {
                Press(up ? m_pUp : m_pDown);
                // Set before SelectFromList, which picks the editor, title and command from it.
                m_iCurrent = next;
                SelectFromList();
                ShowArrows();
                return false;
            }
            // Ordinary navigation between the controls, or the end of the list.
            SetShown(up ? static_cast<Widgets::Widget*>(m_pUp) : m_pDown, false);
            break;
        }
        switch (code) {
        case Code::kButtonOk: TakeSnapshot(); return false;
        case Code::kButtonBack:
            Press(m_pCameraBack);
            SetShown(m_pResize, false);
            Send("GOTO_AIM");
            return false;
        case Code::kButtonSelect:
            if (Press(m_pCameraToggle)) Send("RESET_AFX_SETTINGS");
            return false;
        case Code::kButton1:
            if (Press(m_pCameraToggle)) {
                // The resize starts before the refresh is asked for, so data that answers it finds
                // m_bResizing set and leaves the big panel hidden.
                ToggleEffectsPanel();
                Send("REFRESH");
            }
            return false;
        case Code::kButton2:
            if (Press(m_pEffect)) Send("GOTO_SAVE_PRESET");
            return false;
        default: break;
        }
        break;
    case DataView::eSNAPSHOT:
        // Back goes out whatever its button says, while saving and managing photos need their
        // button to take the press.
        switch (code) {
        case Code::kButtonBack:
            Press(m_pReviewBack);
            Send("BACK");
            return false;
        case Code::kButtonOk:
            if (Press(m_pReviewConfirm)) Send("SAVE_SNAPSHOT");
            return false;
        case Code::kButton1:
            if (Press(m_pReviewToggle)) Send("MANAGE_SAVED_PHOTOS");
            return false;
        default: break;
        }
        break;
    default: break;
    }
    return View::OnInputRelease(message);
}

void OrbitView::ShowArrows()
{
    // The first control shows only the down arrow and the last only the up arrow, matching the
    // range test in OnInputRelease.
    SetShown(m_pUp, m_iCurrent > 0);
    SetShown(m_pDown, m_iCurrent < kControlCount - 1);
}

void OrbitView::ToggleEffectsPanel()
{
    // m_bSmallMode keeps the old layout until EndResize, so below "not small" means the page is on
    // its way to the small editor.
    m_bResizing = true;
    // Starts the clock with which Update ends a resize whose label does not come.
    m_fResizeTime = 0.0f;
    if (!m_bSmallMode) {
        // On the way to small the clip takes the panel's place at once. On the way back it stays
        // up until EndResize hides it and shows the panel.
        SetShown(m_pResize, true);
        SetShown(m_pEffectsPanel, false);
    }
    if (m_pResize) m_pResize->PlayLabel(nullptr);
    if (!m_bSmallMode) PrepareSmallEditor();
}

void OrbitView::PrepareSmallEditor()
{
    const char* control = kControls[m_iCurrent];
    // Three controls share the one small switch, so its list has to be replaced for each. The
    // slider controls need nothing here, since their range is set in OnShow.
    if (std::strcmp(control, "AFX_vignetting") == 0)
        FillNumbered(m_pMiniSwitchSwitch, "PHOTO_MODE_FRAME_%02i", m_oPhotoMode.NumVignettingPresets);
    else if (std::strcmp(control, "AFX_clut") == 0)
        FillNumbered(m_pMiniSwitchSwitch, "PHOTO_MODE_COLOR_PRESET_%02i", m_oPhotoMode.NumColorPresets);
    else if (std::strcmp(control, "AFX_preset") == 0)
        FillPresets(m_pMiniSwitchSwitch);
    const ControlEditor* editor = EditorOf(control);
    // With kNoEditor, EndResize stops before it shows or focuses an editor.
    m_iEditorKind = editor ? editor->kind : kNoEditor;
}

// Each text is keyed by its position, so the switch's value is directly the preset's index in
// m_aPresets.
void OrbitView::FillPresets(Widgets::Switch* target)
{
    if (!target) return;
    std::vector<PTK_TextfieldMapListModel::Entry> entries;
    // The model keys its texts by a byte: a longer list shows its first 256.
    for (size_t i = 0; i < m_aPresets.Count() && i < 256; ++i) entries.push_back({int32_t(i), m_aPresets[i].Name});
    SetEntries(target, entries);
}

void OrbitView::SetEntries(Widgets::Switch* target, const std::vector<PTK_TextfieldMapListModel::Entry>& entries)
{
    // The same list keeps its model (and the switch its value); another one replaces it.
    if (auto* current = dynamic_cast<PTK_TextfieldMapListModel*>(target->GetModel());
        current && current->GetTextCount() == entries.size()) {
        // Compared text by text, because a renamed preset leaves the count unchanged. A text that
        // can't be read counts as different.
        bool same = true;
        for (size_t i = 0; i < entries.size() && same; ++i) {
            TextLib::TextEntry text;
            same = current->GetTextAt(int32_t(i), 0, &text) && text == entries[i].text;
        }
        if (same) return;
    }
    auto* model = MemNew<PTK_TextfieldMapListModel>();
    model->SetTexts(entries.data(), entries.size());
    target->SetModel(model);
}

// The pattern must hold exactly one int conversion. With "PHOTO_MODE_FRAME_%02i" and a count of 3
// the text ids end in 00, 01 and 02.
void OrbitView::FillNumbered(Widgets::Switch* target, const char* pattern, int32_t count)
{
    if (!target) return;
    std::vector<PTK_TextfieldMapListModel::Entry> entries;
    // Capped at 256 for the same byte key as the presets; a count of zero or less gives an empty
    // list.
    for (int32_t i = 0; i < count && i < 256; ++i) {
        char id[48];
        // The longest id made here, "PHOTO_MODE_COLOR_PRESET_255", has 27 characters, and snprintf
        // would cut a longer pattern at 47.
        std::snprintf(id, sizeof id, pattern, int(i));
        entries.push_back({i, TextLib::TextEntry(id, 0)});
    }
    SetEntries(target, entries);
}

void OrbitView::ReadPresetList(ZUN::CXR_MetadataRegistryContext* context)
{
    // The list's path reaches each preset as a result of its own.
    FrontEnd::RegistryPathReader read(context);
    const size_t count = read.CountRegistryPathResults(kPresetListQuery);
    // The presets are copied, so the list can be shown later without the context. An entry that
    // does not resolve is skipped, and those after it move down one index.
    m_aPresets.Resize(0);
    for (size_t i = 0; i < count; ++i)
        if (const auto* preset = static_cast<const DataView::PhotoAfxPreset*>(read.ResolveRegistryPathItem(kPresetListQuery, i)))
            m_aPresets.PushBack(*preset);
}

void OrbitView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    View::BindDataRequesters(context);
    if (!m_pFade) return;
    ReadPresetList(context);
    FrontEnd::RegistryPathReader read(context);
    // Read before the numbered lists, whose lengths come from it. If the record does not resolve,
    // the last copy stays.
    if (const auto* mode = static_cast<const DataView::PhotoMode*>(read.ResolveRegistryPathText(kPhotoModeQuery)))
        m_oPhotoMode = *mode;
    FillPresets(FindControlSwitch("AFX_preset"));
    FillNumbered(FindControlSwitch("AFX_vignetting"), "PHOTO_MODE_FRAME_%02i", m_oPhotoMode.NumVignettingPresets);
    FillNumbered(FindControlSwitch("AFX_clut"), "PHOTO_MODE_COLOR_PRESET_%02i", m_oPhotoMode.NumColorPresets);
}

void OrbitView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The command follows the current control, not the source: with the focus on "AFX_gamma", a
    // change to 12 sends "SETAFX_Gamma" with 12. The small editor's two switches can thus serve
    // every control.
    if (event != Widgets::Switch::kValueChangedEvent || m_sPendingCommand.empty()) return;
    const auto* changed = dynamic_cast<Widgets::Switch*>(source);
    if (!changed) return;
    SendEventToController(m_sPendingCommand.c_str(), ZUN::GVariant::FromInt(changed->GetValue()));
}

void OrbitView::ShowValues()
{
    const int32_t index = m_oPhotoMode.PresetIndex;
    // An index outside the copied list leaves all the controls as they were.
    if (index < 0 || size_t(index) >= m_aPresets.Count()) return;
    const DataView::PhotoAfxPreset& preset = m_aPresets[size_t(index)];
    // The control with a null member is the preset choice and shows the index itself. With
    // PresetIndex 2, the contrast control shows m_aPresets[2].Contrast.
    const auto valueOf = [&](int32_t control) { return kShownValues[control] ? preset.*kShownValues[control] : index; };
    if (m_bSmallMode) {
        const char* control = kControls[m_iCurrent];
        const ControlEditor* editor = EditorOf(control);
        if (!editor) return;
        if (editor->kind == kSliderEditor) {
            // Passing false keeps a value that came from the controller from going back to it as a
            // command.
            if (m_pMiniSliderSwitch) m_pMiniSliderSwitch->ChangeValue(valueOf(m_iCurrent), false);
            return;
        }
        if (std::strcmp(control, "AFX_preset") == 0) {
            // Until the small switch has a list, there is no entry for the value to select.
            if (!HoldsList(m_pMiniSwitchSwitch)) return;
            FillPresets(m_apSwitches[0]);
        } else if (std::strcmp(control, "AFX_vignetting") == 0 && !HoldsList(m_pMiniSwitchSwitch)) {
            return;
        }
        if (m_pMiniSwitchSwitch) m_pMiniSwitchSwitch->ChangeValue(valueOf(m_iCurrent), false);
        return;
    }
    for (int i = 0; i < kControlCount; ++i)
        if (m_apSwitches[i]) m_apSwitches[i]->ChangeValue(valueOf(i), false);
    // During a resize the big panel is hidden, so the focus waits for EndResize.
    if (m_aControls[m_iCurrent] && !m_bResizing) m_aControls[m_iCurrent]->RequestFocus();
}

void OrbitView::SelectSmallEditorTitle()
{
    const ControlEditor* editor = EditorOf(kControls[m_iCurrent]);
    if (!editor) return;
    m_pEditorTitle = editor->title;
    // Must be renewed whenever m_iCurrent changes, or the next change would go out under the
    // former control's command.
    m_sPendingCommand = editor->command;
    // The small editor's rows name the control they edit.
    NameRow(m_pMiniSlider, editor->title);
    NameRow(m_pMiniSwitch, editor->title);
}

void OrbitView::NameRow(Widgets::Widget* row, const char* title)
{
    // A missing row, or one without this label, is left unnamed.
    if (auto* name = row ? dynamic_cast<Widgets::Label*>(row->FindChild(kRowNameField)) : nullptr)
        name->SetTextById(title, 0);
}

void OrbitView::SelectFromList()
{
    // Comes first because it sets m_iEditorKind, which picks the widget to show; anything but a
    // slider uses the switch.
    PrepareSmallEditor();
    Widgets::Widget* active = m_iEditorKind == kSliderEditor ? m_pMiniSlider : m_pMiniSwitch;
    Widgets::Widget* other = m_iEditorKind == kSliderEditor ? m_pMiniSwitch : m_pMiniSlider;
    SetShown(other, false);
    SetShown(active, true);
    if (active) active->RequestFocus();
    // The small editor's object is not among m_aControls, so its focus does not reach this call
    // through OnFocusChanged and it has to be made here.
    SelectSmallEditorTitle();
    // The refresh brings ShowValues, which puts the newly chosen control's value on the small
    // editor.
    Send("REFRESH");
}

void OrbitView::EndResize(bool small)
{
    // Both flags are settled before "REFRESH" is sent, since ShowStateBars and ShowValues choose
    // the layout from them.
    m_bResizing = false;
    m_bSmallMode = small;
    // Changes the page's copy alone; the next ReceiveData overwrites it if the record resolves.
    m_oPhotoMode.RefreshOnlyCameraInfo = false;
    if (small) {
        ShowArrows();
        Send("REFRESH");
        if (m_iEditorKind == kNoEditor) return;
        Widgets::Widget* active = m_iEditorKind == kSliderEditor ? m_pMiniSlider : m_pMiniSwitch;
        // The other editor is hidden first, as it may still be up from a control edited before.
        SetShown(m_iEditorKind == kSliderEditor ? m_pMiniSwitch : m_pMiniSlider, false);
        SetShown(active, true);
        if (active) active->RequestFocus();
        return;
    }
    SetShown(m_pUp, false);
    SetShown(m_pDown, false);
    Send("REFRESH");
    SetShown(m_pResize, false);
    SetShown(m_pMiniSlider, false);
    SetShown(m_pMiniSwitch, false);
    SetShown(m_pEffectsPanel, true);
    // The focus returns to the control last edited in the small editor, so stepping there carries
    // over to the big panel.
    if (m_aControls[m_iCurrent]) m_aControls[m_iCurrent]->RequestFocus();
}

void OrbitView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    View::OnFocusChanged(focus);
    const CXR_ZPlacedObj* object = focus.Get();
    if (!object) return;
    for (int i = 0; i < kControlCount; ++i) {
        // Matched by movie object. A focus elsewhere, such as on a small editor, leaves the
        // current control and its command alone.
        if (!m_aControls[i] || m_aControls[i]->GetObject() != object) continue;
        m_iCurrent = i;
        SelectSmallEditorTitle();
        return;
    }
}

int32_t OrbitView::OnFrameLabel(const char* label)
{
    const int32_t result = View::OnFrameLabel(label);
    if (!label) return result;
    if (std::strcmp(label, "FRM_snapshot") == 0) {
        if (GetController()) Send("GOTO_SNAPSHOT");
        SetShown(m_pPhoto, true);
    } else if (std::strcmp(label, "FRM_small") == 0) {
        // The label itself names the new layout, so it holds whatever m_bSmallMode was before.
        EndResize(true);
    } else if (std::strcmp(label, "FRM_big") == 0) {
        EndResize(false);
    }
    return result;
}

void OrbitView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_pFade) {
        FrontEnd::RegistryPathReader read(context);
        // Copied before anything else, because the lock, the bars and the values below all read
        // the copy.
        if (const auto* mode = static_cast<const DataView::PhotoMode*>(read.ResolveRegistryPathText(kPhotoModeQuery)))
            m_oPhotoMode = *mode;
        if (CXR_ZFlashFile* movie = GetMovie())
            if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng())
                navigation->SetViewLock(m_oPhotoMode.LockInputCommands || m_bResizing);
        // Counting first tells a missing value from a zero: without a result the flag keeps its
        // last state.
        if (read.CountRegistryPathResults(kCustomPresetQuery) > 0)
            m_bCustomPreset = read.ResolveRegistryPathInt(kCustomPresetQuery) != 0;
        // Read before ShowStateBars, whose effects case fills the preset switch and shows values
        // from this list.
        if (!m_oPhotoMode.RefreshOnlyCameraInfo && m_oPhotoMode.State == DataView::eAFTER_EFFECTS)
            ReadPresetList(context);
        if (!m_oPhotoMode.RefreshOnlyCameraInfo && read.CountRegistryPathResults(kRallyLogoQuery) > 0)
            if (const char* logo = read.ResolveRegistryPathString(kRallyLogoQuery)) m_oRallyLogo.Show(0, logo);
        // A camera-only refresh touches the framing buttons and the help text while aiming and
        // nothing in the other states, so the bars and effect values stay put.
        if (!m_oPhotoMode.RefreshOnlyCameraInfo) ShowStateBars();
        else if (m_oPhotoMode.State == DataView::eAIMING_CAMERA) ShowCameraInfo();
    }
    View::ReceiveData(context);
}

void OrbitView::ShowStateBars()
{
    const DataView::PhotoMode& mode = m_oPhotoMode;
    SetShown(m_pCameraOptions, mode.ShowCameraOptions);
    SetShown(m_pCheck, mode.CenterCar);
    // The big panel and the small editor are never both asked for: this needs m_bSmallMode clear,
    // while the clip below needs it set.
    SetShown(m_pEffectsPanel, mode.ShowAfxOptions && !m_bSmallMode && !m_bResizing);
    // Moving is offered only with the car not centred and the camera outside the cockpit;
    // otherwise the disabled twins take the buttons' places.
    const bool free = !mode.CenterCar && !mode.IsInCockpit;
    SetShown(m_pMove, free);
    SetShown(m_pUpDown, free);
    SetShown(m_pMoveDisabled, !free);
    SetShown(m_pUpDownDisabled, !free);
    // Left alone during a resize, when ToggleEffectsPanel has already put the clip on screen.
    if (!m_bResizing) SetShown(m_pResize, mode.ShowAfxOptions && m_bSmallMode);
    auto* help = dynamic_cast<Widgets::Label*>(m_pHelp);
    switch (mode.State) {
    case DataView::eAIMING_CAMERA:
        SetShown(m_pPhoto, false);
        // Corrects the check mark set above, which must not show in the cockpit.
        ShowCameraInfo();
        if (m_pCameraToggle) m_pCameraToggle->SetTextById("PHOTO_MODE_TOGGLE_CAM_OPT", 0);
        if (m_pEffect) m_pEffect->SetTextById("PHOTO_AFX", 0);
        SetShown(m_pEffect, true);
        SetShown(m_pEffectDisabled, false);
        if (m_pReset) m_pReset->SetTextById("PHOTO_MODE_RESET_POS", 0);
        SetShown(m_pReviewBar, false);
        SetShown(m_pCameraBar, true);
        break;
    case DataView::eAFTER_EFFECTS:
        // Filled before ShowValues below, so the switch has its entries when the value arrives.
        FillPresets(m_apSwitches[0]);
        SetShown(m_pPhoto, false);
        if (help) help->SetTextById("PHOTO_AFX_INFO", 0);
        if (m_pCameraToggle) m_pCameraToggle->SetTextById("PHOTO_TOGGLE_EFFECTS_PANEL", 0);
        if (m_pEffect) m_pEffect->SetTextById("SAVE_AFX_PRESET", 0);
        if (auto* off = dynamic_cast<Widgets::Button*>(m_pEffectDisabled)) off->SetTextById("SAVE_AFX_PRESET", 0);
        if (m_pReset) m_pReset->SetTextById("PHOTO_MODE_RESET_SETTINGS", 0);
        SetShown(m_pReviewBar, false);
        SetShown(m_pCameraBar, true);
        // A preset that is not custom hides both buttons. A custom one shows exactly one of them,
        // the disabled twin when saving is not allowed.
        SetShown(m_pEffect, m_bCustomPreset && mode.SaveAllowed);
        SetShown(m_pEffectDisabled, m_bCustomPreset && !mode.SaveAllowed);
        ShowValues();
        break;
    case DataView::eSNAPSHOT:
        SetShown(m_pReviewConfirm, mode.SaveAllowed);
        SetShown(m_pReviewToggle, mode.SaveAllowed);
        SetShown(m_pReviewConfirmDisabled, !mode.SaveAllowed);
        SetShown(m_pReviewToggleDisabled, !mode.SaveAllowed);
        if (help) {
            help->SetTextById("PHOTO_SNAPSHOT_INFO", 0);
            char count[16];
            // A 32-bit number takes at most ten digits, so 16 bytes hold it with its terminator.
            std::snprintf(count, sizeof count, "%u", unsigned(mode.NumPhotos));
            help->SetTextParameter(u"num", ZUN::ConstructWideFromNarrow(count).c_str());
            std::snprintf(count, sizeof count, "%u", unsigned(mode.NumMaxPhotos));
            help->SetTextParameter(u"max", ZUN::ConstructWideFromNarrow(count).c_str());
        }
        SetShown(m_pReviewBar, true);
        SetShown(m_pCameraBar, false);
        break;
    default: break;
    }
}

void OrbitView::ShowCameraInfo()
{
    // Clears the help that the effects or snapshot state may have left there.
    if (auto* help = dynamic_cast<Widgets::Label*>(m_pHelp)) help->SetTextById("EMPTY_STRING", 0);
    const bool cockpit = m_oPhotoMode.IsInCockpit;
    SetShown(m_pFrameCarDisabled, cockpit);
    SetShown(m_pFrameCar, !cockpit);
    SetShown(m_pCheck, m_oPhotoMode.CenterCar && !cockpit);
}

void OrbitView::ApplyFade()
{
    if (!m_pFade) return;
    // Past this limit the widget is hidden altogether, not just drawn with zero alpha.
    if (m_fInactivity > kHideAfter) {
        m_pFade->SetVisible(false);
        return;
    }
    m_pFade->SetVisible(true);
    // Fades over one second after kFadeAfter: a quarter second in, 63.75 is cut to 63 and the
    // alpha is 192.
    const int32_t alpha = m_fInactivity <= kFadeAfter ? 255 : 255 - int32_t((m_fInactivity - kFadeAfter) * 255.0f);
    // Clamped before the cast, as -10 would otherwise wrap to 246 and make the faded bars flash
    // back.
    m_pFade->SetAlpha(uint8_t(alpha < 0 ? 0 : alpha));
}

void OrbitView::Update(float dt)
{
    View::Update(dt);
    if (!m_pFade) return;
    // A zero or negative step leaves the clock alone, so it cannot run backwards.
    if (dt > 0.0f) m_fInactivity += dt;
    ApplyFade();
    if (!m_bResizing) {
        m_fResizeTime = 0.0f;
        return;
    }
    // Only past the timeout: a movie that reports its label at the second itself is in time.
    m_fResizeTime += dt;
    // m_bSmallMode still holds the layout from before the toggle, so a resize that times out
    // returns to it and input opens again.
    if (m_fResizeTime > kResizeTimeout) EndResize(m_bSmallMode);
}

void OrbitView::OnPhotoTaken(ZUN::ITexture* texture)
{
    // The flag is set once and not cleared in this file, so the sprite is registered a single
    // time. A null texture does not use up that chance.
    if (!texture || m_bPhotoRegistered) return;
    m_bPhotoRegistered = true;
    m_pPhotoTexture = texture;
    const ZUN::CObjectId id(kPhotoTextureName);
    // The corners 0,0 and 1,1 make the sprite cover the whole texture.
    if (CXR_ZFlashFile* movie = GetMovie())
        if (UI::TextureManager* textures = movie->GetTextureManager())
            textures->AddSprite(texture, id, ZUN::GVector2{0.0f, 0.0f}, ZUN::GVector2{1.0f, 1.0f}, false, false);
    // Looks the picture up by the name registered just above, so the sprite has to be added first.
    // The widget itself becomes visible at "FRM_snapshot".
    if (auto* photo = dynamic_cast<Widgets::Bitmap*>(m_pPhoto)) photo->SetTextureByName(kPhotoTextureName);
}
