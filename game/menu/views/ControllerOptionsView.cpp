/*
 * Shows the current device's actions as rows of buttons and lets the player pick a device or start
 * reassigning a row. ReceiveData rebuilds the page from the controller's input record: device
 * slots, rows, focus and prompt. The handlers mostly send events such as "START_EDIT" and
 * "DEVICE_CHANGED" to the controller, and the page follows when data next arrives. Two flags
 * copied from the record, for an edit running and one just ended, gate presses, releases and
 * transitions between those arrivals.
 */
#include "game/menu/views/ControllerOptionsView.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"
#include "libs/widget/Widget.h"

namespace {

// The virtual key shown for each keyboard code.
constexpr int32_t kVirtualKeys[144] = {
    27,  49,  50,  51,  52,  53,  54,  55,  56,  57,  48,  189, 0,   8,   9,   81,  // 0-15
    87,  69,  82,  84,  89,  85,  73,  79,  80,  219, 220, 13,  162, 65,  83,  68,  // 16-31
    70,  71,  72,  74,  75,  76,  186, 222, 192, 160, 220, 90,  88,  67,  86,  66,  // 32-47
    78,  77,  188, 190, 191, 161, 106, 164, 32,  20,  112, 113, 114, 115, 116, 117, // 48-63
    118, 119, 120, 121, 144, 145, 103, 104, 105, 109, 100, 101, 102, 107, 97,  98,  // 64-79
    99,  96,  110, 226, 122, 123, 124, 125, 126, 21,  0,   28,  29,  0,   0,   146, // 80-95
    177, 0,   0,   0,   25,  0,   225, 0,   176, 43,  163, 173, 0,   179, 178, 174, // 96-111
    175, 172, 108, 111, 44,  165, 19,  36,  38,  33,  37,  39,  35,  40,  34,  45,  // 112-127
    46,  91,  92,  93,  0,   95,  0,   170, 171, 168, 169, 167, 166, 0,   180, 181, // 128-143
};

// Each byte becomes one UTF-16 unit of the same value. The cast to uint8_t keeps a byte such as
// 0xE9 at 0x00E9, where a signed char would extend to 0xFFE9. Null gives an empty string.
std::u16string Wide(const char* text)
{
    std::u16string out;
    for (const char* c = text; c && *c; ++c) out.push_back(char16_t(uint8_t(*c)));
    return out;
}

} // namespace

// Codes outside 0 to 143 give 0, the value the table also holds for its gaps, so a caller cannot
// tell the two apart.
int32_t ControllerOptionsView::VirtualKeyOfKeyboardCode(int32_t code)
{
    return code >= 0 && code < int32_t(std::size(kVirtualKeys)) ? kVirtualKeys[code] : 0;
}

ControllerOptionsView::ControllerOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    // -1 marks a slot that holds no device; Update then sends the slot's own number.
    m_aSlotDevices.fill(-1);
}

void ControllerOptionsView::OnShow()
{
    View::OnShow();
    for (int32_t i = 0; i < kRows; ++i) {
        char name[24];
        Row& row = m_aRows[size_t(i)];
        std::snprintf(name, sizeof name, "BTN_%02d", int(i));
        row.button = dynamic_cast<Widgets::Button*>(FindWidget(name));
        std::snprintf(name, sizeof name, "BTN_%02d_sel", int(i));
        row.selected = dynamic_cast<Widgets::Button*>(FindWidget(name));
        std::snprintf(name, sizeof name, "BTN_%02d_dis", int(i));
        row.disabled = dynamic_cast<Widgets::Button*>(FindWidget(name));
        row.value = row.button ? dynamic_cast<Widgets::Label*>(row.button->FindChild("TXT_value")) : nullptr;
        row.disabledValue = row.disabled ? dynamic_cast<Widgets::Label*>(row.disabled->FindChild("TXT_value")) : nullptr;
        // A row of an action that cannot be reassigned never takes the focus.
        if (row.disabled) row.disabled->SetSelectable(false);
    }
    m_pDropdown = FindWidget("MOV_dropdown");
    m_pController = FindWidget("IMG_controller");
    // The device button's seven states, the switch chained inside it; both hear the page as
    // its plug-ins.
    m_oDeviceSwitch.SetNames("BTN_next", "BTN_prev", "TXT_value");
    m_oDeviceButton.SetLabelObjectName("TXT_menu");
    m_oDeviceButton.SetBaseName("BTN_config");
    m_oDeviceButton.SetTextById("DEVICE", 0, CXR_ZOMultiStateObject::kAllStates);
    // OnShow may run more than once, while the switch and the plug-in are to be added a single
    // time.
    if (!m_bDeviceButtonAdded) {
        m_oDeviceButton.AddChild(&m_oDeviceSwitch);
        AddPlugin(static_cast<CXR_ZPlugin*>(&m_oDeviceButton));
        m_bDeviceButtonAdded = true;
    }
    // What the movie placed before the plug-ins came; what it places later reaches them
    // through the page.
    if (CXR_ZFlashFile* movie = GetMovie(); movie && movie->GetDisplayList())
        for (CXR_ZPlacedObj* o = movie->GetDisplayList()->GetFirstObject(); o; o = o->GetNext()) BindDeviceSelector(o);
    // Taken once its object is placed when it is not yet.
    m_oDeviceButton.GetButton(m_oDeviceButton.GetState()).RequestFocus();
}

// Walks an object and all its descendants, depth first. The button is offered each named object
// before the switch, which gets only those the button declined; an unnamed object is passed over
// but its children are still visited.
void ControllerOptionsView::BindDeviceSelector(CXR_ZPlacedObj* object)
{
    if (!object) return;
    const char* name = object->GetInstanceName();
    if (name && *name && !m_oDeviceButton.OnObjectEvent(object)) m_oDeviceSwitch.OnObjectEvent(object);
    for (CXR_ZPlacedObj* child = object->GetFirstChild(); child; child = child->GetNext()) BindDeviceSelector(child);
}

// Only the button of the current state is asked. The cast is there to call GetButton from a const
// method; the result is used just to read the focus.
bool ControllerOptionsView::IsDeviceButtonFocused() const
{
    return const_cast<CXR_ZOMultiStateTextButton&>(m_oDeviceButton).GetButton(m_oDeviceButton.GetState()).HasFocus();
}

void ControllerOptionsView::ShowRow(int32_t row, bool visible)
{
    Row& r = m_aRows[size_t(row)];
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(r.button), static_cast<Widgets::Widget*>(r.selected),
                               static_cast<Widgets::Widget*>(r.disabled)})
        if (w) w->SetVisible(visible);
}

// The order matters: the focused row is noted before the rows are hidden, the slots are reset
// before devices fill them, and the device button's focus is checked before any row asks for it.
// The base comes last, and is called even when there is no record.
void ControllerOptionsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    const auto* info = static_cast<const DataView::ControllerInputInfo*>(read.ResolveRegistryPathText("Controller/InputInfo"));
    if (!info) {
        View::ReceiveData(context);
        return;
    }
    m_bIsEditing = info->IsEditing;
    m_bWasEditing = info->WasEditing;
    for (const char* library : {info->IconLibrary, info->ControllerIconLibrary}) {
        // The insert reports whether the name is new, so a library is added on its first mention
        // and skipped on later calls, as is an empty name.
        if (!library[0] || !m_loadedLibraries.insert(library).second) continue;
        AddTextureLibrary(ZUN::TString(library));
    }
    if (auto* picture = dynamic_cast<Widgets::Bitmap*>(m_pController))
        if (info->ControllerIconName[0] && std::strlen(info->ControllerIconName) < 64)
            picture->SetTextureByName(info->ControllerIconName);
    if (m_pController) m_pController->SetVisible(true);

    // Every row hidden first; the focus kept on the row that had it.
    m_iFocusedRow = -1;
    for (int32_t i = 0; i < kRows; ++i) {
        const Row& r = m_aRows[size_t(i)];
        // The row being edited has the focus on its "_sel" twin.
        if ((r.button && r.button->HasFocus()) || (r.selected && r.selected->HasFocus())) m_iFocusedRow = i;
        ShowRow(i, false);
    }

    // The five slots: "not connected" until a connected device takes its place.
    for (int32_t slot = 0; slot < kDeviceSlots; ++slot) {
        // With two devices connected, slots 0 and 1 take their names and slots 2 to 4 read as not
        // connected with NUM 3 to 5. Resetting all of them first clears a device that has since
        // gone.
        TextLib::TextEntry& text = m_aDeviceTexts[size_t(slot)];
        text.SetFromName("DEVICE_NOT_CONNECTED", 0);
        text.SetParamInt(u"NUM", slot + 1);
        m_aSlotDevices[size_t(slot)] = -1;
    }
    const size_t connected = std::min(info->ConnectedDevices.Count(), size_t(kDeviceSlots));
    bool currentConnected = false;
    for (size_t i = 0; i < connected; ++i) {
        const DataView::ControllerDeviceInfo& device = info->ConnectedDevices[i];
        m_aDeviceTexts[i].SetFromName(device.DeviceNameTextEntry, uint16_t(device.DeviceNameTextEntryRow));
        m_aSlotDevices[i] = device.DeviceIndex;
        // Without this match the row count below becomes 0 and all rows stay hidden, since the
        // current device is not among the slots.
        if (device.DeviceIndex == info->CurrentDeviceIndex) currentConnected = true;
    }
    m_bDeviceSelectorActive = connected > 0;
    if (m_bDeviceSelectorActive) {
        // The slot of the current device; a device no longer listed keeps its own number
        // (the keyboard slot 0, pad n slot n + 1).
        int32_t slot = info->CurrentDeviceIndex == kKeyboard ? 0 : info->CurrentDeviceIndex + 1;
        // The place in the list wins over the device's number: pad 1 would be slot 2, but listed
        // first it is slot 0.
        for (size_t i = 0; i < connected; ++i)
            if (info->ConnectedDevices[i].DeviceIndex == info->CurrentDeviceIndex) slot = int32_t(i);
        // An unlisted pad 7 would give slot 8; it is held to 4, the last of the five.
        slot = std::clamp(slot, 0, kDeviceSlots - 1);
        m_oDeviceSwitch.SetItems(m_aDeviceTexts.data(), kDeviceSlots, slot, false);
        m_oDeviceButton.ActivateState(CXR_ZOMultiStateObject::kAllStates);
        m_oDeviceButton.SetSelectable(true, CXR_ZOMultiStateObject::kAllStates);
    } else {
        m_oDeviceButton.DeactivateState(CXR_ZOMultiStateObject::kAllStates);
        m_oDeviceButton.SetSelectable(false, CXR_ZOMultiStateObject::kAllStates);
    }

    // While an edit runs the focus stays where the edit put it.
    // The device button's focus waiting for its object counts as its focus.
    Widgets::Button& deviceButton = m_oDeviceButton.GetButton(m_oDeviceButton.GetState());
    bool focusKept = IsDeviceButtonFocused() || (deviceButton.IsFocusRequested() && !deviceButton.GetObject()) ||
                     info->IsEditing;
    const bool keyboard = info->CurrentDeviceIndex == kKeyboard;
    CXR_ZPlayer* player = GetMovie() ? GetMovie()->GetPlayer() : nullptr;
    const size_t rows = currentConnected ? std::min(info->InputActions.Count(), size_t(kRows)) : 0;
    for (size_t i = 0; i < rows; ++i) {
        const DataView::ControllerInputAction& action = info->InputActions[i];
        Row& r = m_aRows[i];
        const bool edited = info->IsEditing && info->EditingRow == int32_t(i);
        // The name comes from one of three places: the virtual key and the player's dictionaries
        // for the keyboard, the "JOY_KEY_NAMES" row numbered ActionID for another device, or the
        // record's plain text when that ActionID is negative.
        TextLib::TextEntry& key = m_aKeyNames[i];
        if (keyboard)
            TextLib::TextEntry::SetKeyName(key, player ? &player->GetTextDictionarySet() : nullptr,
                                           VirtualKeyOfKeyboardCode(action.ActionID), action.ActionID);
        else if (action.ActionID >= 0)
            key.SetFromName("JOY_KEY_NAMES", uint16_t(action.ActionID));
        else
            key.SetText(Wide(action.ButtonText));
        for (Widgets::Label* label : {r.value, r.disabledValue})
            if (label) label->SetText(key);
        // While a row is edited its value, icon and plain label are hidden and only the "_sel"
        // label shows.
        if (r.value) r.value->SetVisible(!edited);
        for (Widgets::Button* button : {r.button, r.selected, r.disabled}) {
            if (!button) continue;
            if (action.ButtonIcon[0]) button->SetImageByName(action.ButtonIcon);
            button->GetIcon().SetVisible(action.ButtonIcon[0] && !edited);
            if (action.ActionText[0]) button->SetTextById(action.ActionText, uint16_t(action.ActionTextRow));
        }
        if (r.button) r.button->GetLabel().SetVisible(!edited);
        if (r.selected) r.selected->GetLabel().SetVisible(edited);
        r.description = action.ActionDescription;
        r.descriptionRow = action.ActionDescriptionRow;
        if (r.button) {
            r.button->SetVisible(action.IsAssignable && !edited);
            // focusKept takes the result of RequestFocus, so a refused request leaves the search
            // below to try the rows from the first.
            if (action.IsAssignable && !focusKept && m_iFocusedRow == int32_t(i)) focusKept = r.button->RequestFocus();
        }
        if (r.selected) r.selected->SetVisible(edited);
        if (r.disabled) r.disabled->SetVisible(!action.IsAssignable);
    }
    // Without a row that kept it, the focus goes to the first row that can be reassigned.
    for (size_t i = 0; i < rows && !focusKept; ++i)
        if (info->InputActions[i].IsAssignable && m_aRows[i].button) focusKept = m_aRows[i].button->RequestFocus();
    if (m_pDropdown) {
        // The anchor was stored earlier by PlaceDropdown and is applied only now that the prompt
        // is needed.
        if (info->IsEditing) m_pDropdown->SetPosition(&m_afAnchor[0], &m_afAnchor[1]);
        m_pDropdown->SetVisible(info->IsEditing);
    }
    View::ReceiveData(context);
}

// Only stores the position; ReceiveData moves the prompt there once an edit runs. A name that
// finds no widget keeps the last anchor.
void ControllerOptionsView::PlaceDropdown(const char* buttonName)
{
    Widgets::Widget* button = buttonName ? FindWidget(buttonName) : nullptr;
    if (!button) return;
    float x = 0.0f, y = 0.0f;
    button->GetPosition(&x, &y);
    m_afAnchor[0] = x + kDropdownOffsetX;
    m_afAnchor[1] = y + kDropdownOffsetY;
}

void ControllerOptionsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    // Pressing a row moves the focus to its "_sel" twin, for which RowOfButton gives -1, so the
    // anchor stays at the pressed row. Focus on the device button leaves it alone too.
    if (!IsDeviceButtonFocused() && !m_bIsEditing && RowOfButton(focus.GetName()) >= 0) PlaceDropdown(focus.GetName());
    View::OnFocusChanged(focus);
}

int32_t ControllerOptionsView::RowOfButton(const char* name) const
{
    // "BTN_00" to "BTN_19", not their "_sel" and "_dis" twins.
    if (!name || std::strlen(name) != 6 || std::strncmp(name, "BTN_", 4) != 0) return -1;
    // Both characters must be digits: "BTN_07" gives 7, "BTN_x7" gives -1, and "BTN_45" reads as
    // 45, which is past the rows and gives -1 too.
    if (name[4] < '0' || name[4] > '9' || name[5] < '0' || name[5] > '9') return -1;
    const int32_t row = (name[4] - '0') * 10 + (name[5] - '0');
    return row < kRows ? row : -1;
}

int32_t ControllerOptionsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // While an edit runs transitions are dropped here, before the base or the controller hears of
    // them; the key being assigned may be one that would otherwise press a button.
    if (m_bIsEditing) return 0;
    const char* name = slot.name;
    // Only the local name is replaced by the button's action; slot.name keeps the button's own,
    // which the row test below needs.
    if (name && std::strstr(name, "BTN_"))
        if (const char* action = GetButtonAction(name)) name = action;
    if (name && std::strcmp(name, "CANCEL_MODIFICATIONS") == 0) {
        // A cancel that comes while the ended edit's flag is still set goes to the base, and the
        // controller is not asked to leave the page.
        if (!m_bWasEditing) {
            SendEventToController("DO_CANCEL_MODIFICATIONS", ZUN::GVariant());
            return 0;
        }
        return View::OnTransition(slot);
    }
    if (name && std::strcmp(name, "SAVE_CHANGES") == 0) {
        // Kept, then the page is left as a back would.
        SendEventToController("SAVE_CHANGES", ZUN::GVariant());
        SendEventToController("DO_CANCEL_MODIFICATIONS", ZUN::GVariant());
        return 0;
    }
    const int32_t row = RowOfButton(slot.name);
    if (row >= 0) {
        // The prompt goes beside the row pressed, however the row was reached (a press by
        // name gives it no focus change first).
        PlaceDropdown(slot.name);
        // The row changes to its "_sel" twin right here, without waiting for the next data, and
        // the transition still goes on to the base.
        SendEventToController("START_EDIT", ZUN::GVariant::FromInt(row));
        Row& r = m_aRows[size_t(row)];
        if (r.button) r.button->SetVisible(false);
        if (r.value) r.value->SetVisible(false);
        if (r.selected) {
            r.selected->SetVisible(true);
            r.selected->RequestFocus();
        }
    }
    return View::OnTransition(slot);
}

bool ControllerOptionsView::OnInputPress(const SInputMessage& message)
{
    if (m_bIsEditing) return false;
    m_bWasEditing = false;
    // Left and right step the devices only on the device button.
    m_oDeviceSwitch.SetEnabled(m_bDeviceSelectorActive && IsDeviceButtonFocused());
    return View::OnInputPress(message);
}

bool ControllerOptionsView::OnInputRelease(const SInputMessage& message)
{
    // The release that ends an edit never moves the focus.
    const bool passes = !m_bIsEditing && !m_bWasEditing;
    // Cleared after passes has read it, so one release is held back after an edit and the next can
    // go through.
    m_bWasEditing = false;
    return passes ? View::OnInputRelease(message) : false;
}

void ControllerOptionsView::Update(float dt)
{
    View::Update(dt);
    if (!m_oDeviceSwitch.IsChanged()) return;
    m_oDeviceSwitch.ClearChanged();
    // The device listed in the slot shown (0 the keyboard, pad n as n + 1); an empty slot
    // names the device of its own number.
    const int32_t slot = m_oDeviceSwitch.GetCurrent();
    const int32_t device = slot >= 0 && slot < kDeviceSlots ? m_aSlotDevices[size_t(slot)] : -1;
    // Pad 2 in slot 0 gives 3, the keyboard gives 0 from whichever slot it is in, and an empty
    // slot 3 gives 3.
    const int32_t number = device < 0 ? slot : device == kKeyboard ? 0 : device + 1;
    SendEventToController("DEVICE_CHANGED", ZUN::GVariant::FromInt(number));
}
