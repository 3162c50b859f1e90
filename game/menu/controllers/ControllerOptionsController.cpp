#include "game/menu/controllers/ControllerOptionsController.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/input/InputActionTable.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/InputData.h"
#include "platform/engine/InputManager.h"

ZUN_METADATA_DEFINE(ControllerOptionsController, "ControllerOptionsController")
{
    c.Member("InputInfo", &ControllerOptionsController::m_InputInfo);
}

namespace {

using Bound = ZUN::CInputManager::BoundControl;

// A text cut to the field (the last character is the terminator).
template <size_t N>
void CopyText(char (&out)[N], const char* text)
{
    const std::string_view view(text ? text : "");
    const size_t n = std::min(view.size(), N - 1);
    std::copy_n(view.begin(), n, out);
    out[n] = 0;
}

template <size_t N>
void CopyText(char16_t (&out)[N], std::u16string_view text)
{
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
}

// The numbered input a keyboard code or a pad's control names.
const ZUN::CInputData* InputOfCode(int32_t code, bool keyboard)
{
    return keyboard ? ZUN::FindInputData(ZUN::ScanCodeOfKeyboardCode(code), ZUN::kInputDataKeyboard)
                    : ZUN::FindInputData(code, ZUN::kInputDataPad);
}

// The code a bound control has on its device; -1 for one without (a whole axis).
int32_t CodeOfControl(const Bound& control, bool keyboard)
{
    if (control.kind == Bound::kAxis && (control.whole || control.sign < 0)) return -1;
    const ZUN::CInputData* input =
        ZUN::FindInputDataByControl(control.name, keyboard ? ZUN::kInputDataKeyboard : ZUN::kInputDataPad);
    if (!input) return -1;
    return keyboard ? ZUN::KeyboardCodeOfScanCode(input->m_iId) : input->m_iId;
}

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

ControllerOptionsController::ControllerOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_pInput(ZUN::CInputManager::GetCurrent()), m_published(registry)
{
    m_aInputIds.reserve(40);
    m_InputInfo.InputActions.Reserve(40);
    m_InputInfo.ConnectedDevices.Reserve(kDeviceCount);
    const int32_t device = CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice;
    m_InputInfo.CurrentDeviceIndex = m_InputInfo.LastSavedDeviceIndex = device;
    SnapshotDeviceConfigs();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    if (InputDeviceObserver* observer = InputDeviceObserver::GetInstance())
        m_deviceLink.SetPublisher(&observer->GetPublisher());
    RefreshInformation();
}

ControllerOptionsController::~ControllerOptionsController() { m_deviceLink.Detach(); }

void ControllerOptionsController::SnapshotDeviceConfigs()
{
    if (!m_pInput) return;
    // Each device's bindings in its own slot while they are read.
    const int32_t driving = CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice;
    SwapGameInputDevice(0);
    for (int32_t device = 0; device < kDeviceCount; ++device) {
        size_t size = 0;
        std::vector<uint8_t>& snapshot = m_aSnapshots[size_t(device)];
        snapshot.clear();
        if (!m_pInput->GetPrivateData(kGameActionMap, device, nullptr, 0, &size)) continue;
        snapshot.resize(size);
        if (!m_pInput->GetPrivateData(kGameActionMap, device, snapshot.data(), snapshot.size(), &size)) snapshot.clear();
    }
    SwapGameInputDevice(driving);
}

void ControllerOptionsController::RestoreDeviceConfigs()
{
    if (m_pInput) {
        const int32_t driving = CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice;
        SwapGameInputDevice(0);
        for (int32_t device = 0; device < kDeviceCount; ++device) {
            const std::vector<uint8_t>& snapshot = m_aSnapshots[size_t(device)];
            if (!snapshot.empty())
                m_pInput->SetPrivateData(kGameActionMap, device, snapshot.data(), snapshot.size());
        }
        SwapGameInputDevice(driving);
    }
    m_InputInfo.IsDirty = m_InputInfo.WasDirty = false;
}

void ControllerOptionsController::BuildDeviceList()
{
    m_InputInfo.ConnectedDevices.Clear();
    InputDeviceObserver* observer = InputDeviceObserver::GetInstance();
    if (!observer) return;
    // (The observer follows the engine's device changes itself: asking it to update here
    // would tell this page of a change while it is building its list.)
    auto add = [&](const InputDeviceObserver::DeviceRecord& record, int32_t slot, const char* text, int16_t row) {
        DataView::ControllerDeviceInfo info;
        CopyText(info.DeviceName, record.m_szName);
        info.DeviceIndex = record.m_iDevice;
        info.DeviceSlot = slot;
        info.IsWheel = record.m_iWheel != 0;
        CopyText(info.DeviceNameTextEntry, text);
        info.DeviceNameTextEntryRow = row;
        m_InputInfo.ConnectedDevices.PushBack(info);
    };
    if (const InputDeviceObserver::DeviceRecord* keyboard = observer->FindDevice(kKeyboard))
        add(*keyboard, 0, "INPUT_DEVICES_NAMES", 0);
    int32_t slot = 1, wheels = 0, pads = 1;
    for (int32_t pad = 0; pad < ZUN::CInputManager::kPadCount; ++pad) {
        const InputDeviceObserver::DeviceRecord* record = observer->FindDevice(pad);
        if (!record) continue;
        if (record->m_iWheel)
            add(*record, slot++, "INPUT_DEVICES_NAMES_WHEEL", int16_t(wheels++));
        else
            add(*record, slot++, "INPUT_DEVICES_NAMES", int16_t(pads++));
    }
    // Devices the list above leaves out (pads switched off): the current one stands for them.
    if (m_InputInfo.ConnectedDevices.Count() == 0 && !observer->GetDevices().empty() &&
        !observer->GetSelectedDevice().m_szName.empty()) {
        InputDeviceObserver::DeviceRecord current = observer->GetSelectedDevice();
        current.m_iDevice = m_InputInfo.CurrentDeviceIndex;
        add(current, 0, current.m_iWheel ? "INPUT_DEVICES_NAMES_WHEEL" : "INPUT_DEVICES_NAMES",
            int16_t(current.m_iWheel ? 0 : 1));
    }
}

int32_t ControllerOptionsController::SlotOfDevice(int32_t device) const
{
    for (size_t i = 0; i < m_InputInfo.ConnectedDevices.Count(); ++i)
        if (m_InputInfo.ConnectedDevices[i].DeviceIndex == device) return m_InputInfo.ConnectedDevices[i].DeviceSlot;
    return -1;
}

bool ControllerOptionsController::IsCurrentDeviceConnected() const
{
    return SlotOfDevice(m_InputInfo.CurrentDeviceIndex) >= 0 && m_pInput &&
           (m_InputInfo.CurrentDeviceIndex == kKeyboard
                ? m_pInput->IsDeviceConnected(ZUN::kInputDeviceKeyboard, 0)
                : m_pInput->IsDeviceConnected(ZUN::kInputDevicePad, m_InputInfo.CurrentDeviceIndex));
}

bool ControllerOptionsController::IsKeyboardDevice() const
{
    return m_pInput && m_pInput->GetDeviceType(kGameActionMap, 0) == ZUN::CInputManager::kTypeKeyboard;
}

void ControllerOptionsController::FillRow(DataView::ControllerInputAction& o_row, int32_t inputId,
                                          const DefaultPlatformControllerOptionsHelper* icons) const
{
    const uint64_t* hash = GetInputActionHash(inputId, m_InputInfo.InputMode);
    const std::vector<Bound> bound =
        hash && m_pInput ? m_pInput->GetInputActionControls(kGameActionMap, *hash, 0) : std::vector<Bound>();
    const char* control = bound.empty() ? "" : bound.front().name.c_str();
    const char* icon = icons && !bound.empty() ? icons->GetIconForButton(control) : nullptr;
    const char* text = icons && !bound.empty() ? icons->GetTextForButton(control) : nullptr;
    CopyText(o_row.ButtonIcon, icon);
    CopyText(o_row.ButtonText, text ? text : control);
    // The configuration's text of the actions, one row per input.
    const char* entry = m_pConfiguration ? m_pConfiguration->GetActionNamesTextEntry() : nullptr;
    CopyText(o_row.ActionText, entry);
    o_row.ActionTextRow = int16_t(inputId);
    std::snprintf(o_row.ActionDescription, sizeof o_row.ActionDescription, "%s_DESC", o_row.ActionText);
    o_row.ActionDescriptionRow = int16_t(inputId);
    o_row.ActionID = bound.empty() ? -1 : CodeOfControl(bound.front(), IsKeyboardDevice());
    o_row.IsAssignable = m_pConfiguration && m_pConfiguration->IsReassignable(inputId);
}

void ControllerOptionsController::RefreshInformation()
{
    BuildDeviceList();
    std::u16string name;
    m_InputInfo.IsCurrentDeviceWheel = false;
    for (size_t i = 0; i < m_InputInfo.ConnectedDevices.Count(); ++i) {
        const DataView::ControllerDeviceInfo& device = m_InputInfo.ConnectedDevices[i];
        if (device.DeviceIndex != m_InputInfo.CurrentDeviceIndex) continue;
        name = device.DeviceName;
        m_InputInfo.IsCurrentDeviceWheel = device.IsWheel;
    }
    const char16_t* fallback = m_InputInfo.IsCurrentDeviceWheel ? u"DefaultWheel" : u"DefaultPad";
    m_aInputIds.clear();
    m_InputInfo.InputActions.Clear();
    m_pConfiguration = nullptr;
    CopyText(m_InputInfo.IconLibrary, "");
    CopyText(m_InputInfo.ControllerIconLibrary, "");
    CopyText(m_InputInfo.ControllerIconName, "");
    InputConfigurationManager* configurations = InputConfigurationManager::GetInstance();
    if (m_InputInfo.ConnectedDevices.Count() > 0 && configurations) {
        const int mode = m_InputInfo.InputMode;
        m_pConfiguration = configurations->FindConfiguration(mode, name);
        if (!m_pConfiguration) m_pConfiguration = configurations->FindConfiguration(mode, fallback);
        const DefaultPlatformControllerOptionsHelper* icons = configurations->FindPresentation(name);
        if (!icons) icons = configurations->FindPresentation(fallback);
        if (icons) {
            CopyText(m_InputInfo.IconLibrary, icons->GetIconLibrary());
            CopyText(m_InputInfo.ControllerIconLibrary, icons->GetControllerIconLibrary());
            CopyText(m_InputInfo.ControllerIconName, icons->GetControllerLogo());
        }
        if (m_pConfiguration) {
            ZUN::CGrowableArray<int32_t> ids;
            m_pConfiguration->GetActions(ids);
            for (size_t i = 0; i < ids.Count(); ++i) {
                // Only the actions the device's map binds are listed.
                const uint64_t* hash = GetInputActionHash(ids[i], mode);
                if (!hash || !m_pInput || m_pInput->GetInputActionControls(kGameActionMap, *hash, 0).empty()) continue;
                DataView::ControllerInputAction row;
                FillRow(row, ids[i], icons);
                m_aInputIds.push_back(ids[i]);
                m_InputInfo.InputActions.PushBack(row);
            }
        }
    }
    ShowNavBarWheelButton();
    FrontEnd::RefreshPage(*this);
}

void ControllerOptionsController::ShowNavBarWheelButton() const
{
    FrontEnd::SetNavBarButtonVisible("PCBTN_extra2", m_InputInfo.IsCurrentDeviceWheel);
}

void ControllerOptionsController::StartEdit(int32_t row)
{
    m_InputInfo.EditingRow = row;
    if (!m_InputInfo.IsEditing) {
        m_InputInfo.WasEditing = m_InputInfo.IsEditing = true;
        m_bArmed = false;
        m_iConflictRow = -1;
        m_aCaptured.clear();
        m_aExcluded.clear();
    }
    FrontEnd::SetNavBarButtonVisible("PCBTN_extra1", false);
    FrontEnd::PostLayerMessage(*this, "NAVBAR_DISABLE", "*");
    m_bNavBarDisabled = true;
    FrontEnd::RefreshPage(*this);
}

void ControllerOptionsController::EndEdit(bool changed)
{
    if (changed) m_InputInfo.IsDirty = m_InputInfo.WasDirty = true;
    m_InputInfo.IsEditing = false;
    m_InputInfo.WasEditing = true;
    m_bArmed = false;
    m_iConflictRow = -1;
    m_aCaptured.clear();
}

int32_t ControllerOptionsController::CodeState(int32_t code) const
{
    if (!m_pInput) return 0;
    const int map = m_pInput->FindActionMapForDevice(kGameActionMap, 0);
    return m_pInput->GetButtonState(m_pInput->GetPhysicalDevice(map), InputOfCode(code, IsKeyboardDevice()));
}

int32_t ControllerOptionsController::FindPressedCode() const
{
    const int32_t count = IsKeyboardDevice() ? ZUN::kKeyboardCodeCount : kPadCodeCount;
    for (int32_t code = 0; code < count; ++code)
        if (!Contains(m_aExcluded, code) && CodeState(code) > kPressThreshold) return code;
    return -1;
}

int32_t ControllerOptionsController::RowValue(int32_t row) const
{
    if (row < 0 || size_t(row) >= m_aInputIds.size() || !m_pInput) return 0;
    const uint64_t* hash = GetInputActionHash(m_aInputIds[size_t(row)], m_InputInfo.InputMode);
    const ZUN::CInputAction* action =
        hash ? m_pInput->GetActionByHash(m_pInput->FindActionMapForDevice(kGameActionMap, 0), *hash) : nullptr;
    return action ? action->m_iValue : 0;
}

bool ControllerOptionsController::IsRowAssignable(int32_t row) const
{
    return row >= 0 && size_t(row) < m_InputInfo.InputActions.Count() && m_InputInfo.InputActions[size_t(row)].IsAssignable;
}

void ControllerOptionsController::CaptureStep()
{
    // The press that started the edit is let go first (the menus' confirm of the first pad).
    if (!m_bArmed) {
        CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
        if (player && player->GetInputMng().GetAnalogValue(0, CXR_ZInputMng::kButtonOk) > 0.0f) return;
        m_bArmed = true;
        m_iConflictRow = -1;
        m_aCaptured.clear();
        m_aExcluded.clear();
        // What is still held from before cannot be the new control.
        const int32_t count = IsKeyboardDevice() ? ZUN::kKeyboardCodeCount : kPadCodeCount;
        for (int32_t code = 0; code < count; ++code)
            if (CodeState(code) > kPressThreshold) m_aExcluded.push_back(code);
        return;
    }
    // A held control that was let go may be captured again.
    m_aExcluded.erase(std::remove_if(m_aExcluded.begin(), m_aExcluded.end(),
                                     [&](int32_t code) { return CodeState(code) <= kPressThreshold; }),
                      m_aExcluded.end());
    if (m_iConflictRow < 0 && m_aCaptured.empty()) {
        if (!IsCurrentDeviceConnected()) {
            // The device went: nothing is bound.
            EndEdit(false);
            FrontEnd::RefreshPage(*this);
            m_InputInfo.WasEditing = false;
            return;
        }
        for (int32_t row = 0; row < int32_t(m_aInputIds.size()); ++row) {
            if (row == m_InputInfo.EditingRow || RowValue(row) <= kPressThreshold) continue;
            // A held control of another action: swapped when both may be reassigned.
            const DataView::ControllerInputAction& other = m_InputInfo.InputActions[size_t(row)];
            if (other.ActionID >= 0 && Contains(m_aExcluded, other.ActionID)) continue;
            if (IsRowAssignable(row) && IsRowAssignable(m_InputInfo.EditingRow)) {
                m_iConflictRow = row;
                return;
            }
        }
        const int32_t code = FindPressedCode();
        if (code >= 0) m_aCaptured.push_back(code);
        return;
    }
    // Bound once the control is let go.
    for (int32_t code : m_aCaptured)
        if (CodeState(code) > kPressThreshold) return;
    if (m_iConflictRow >= 0 && RowValue(m_iConflictRow) > kPressThreshold) return;
    const int32_t conflict = m_iConflictRow;
    const int32_t captured = m_aCaptured.empty() ? -1 : m_aCaptured.front();
    const int32_t row = m_InputInfo.EditingRow;
    EndEdit(true);
    if (conflict >= 0)
        ExchangeBindings(row, conflict);
    else if (captured >= 0)
        BindCaptured(row, captured);
    RefreshInformation();
    m_InputInfo.WasEditing = false;
}

void ControllerOptionsController::BindCaptured(int32_t row, int32_t code)
{
    if (!m_pInput || row < 0 || size_t(row) >= m_aInputIds.size()) return;
    const uint64_t* hash = GetInputActionHash(m_aInputIds[size_t(row)], m_InputInfo.InputMode);
    const ZUN::CInputData* input = InputOfCode(code, IsKeyboardDevice());
    if (!hash || !input) return;
    Bound control;
    control.kind = input->m_eSource == ZUN::CInputData::kKey      ? Bound::kKey
                   : input->m_eSource == ZUN::CInputData::kButton ? Bound::kButton
                                                                  : Bound::kAxis;
    control.name = input->m_szControl;
    m_pInput->ChangeInputAction(kGameActionMap, *hash, 0, {control});
}

void ControllerOptionsController::ExchangeBindings(int32_t row, int32_t otherRow)
{
    if (!m_pInput || row < 0 || otherRow < 0 || size_t(row) >= m_aInputIds.size() ||
        size_t(otherRow) >= m_aInputIds.size())
        return;
    const uint64_t* hash = GetInputActionHash(m_aInputIds[size_t(row)], m_InputInfo.InputMode);
    const uint64_t* otherHash = GetInputActionHash(m_aInputIds[size_t(otherRow)], m_InputInfo.InputMode);
    if (!hash || !otherHash) return;
    const std::vector<Bound> mine = m_pInput->GetInputActionControls(kGameActionMap, *hash, 0);
    const std::vector<Bound> theirs = m_pInput->GetInputActionControls(kGameActionMap, *otherHash, 0);
    m_pInput->ChangeInputAction(kGameActionMap, *hash, 0, theirs);
    m_pInput->ChangeInputAction(kGameActionMap, *otherHash, 0, mine);
    m_iConflictRow = -1;
}

void ControllerOptionsController::Update(float dt)
{
    m_bEditEnded = false;
    if (m_InputInfo.IsEditing) CaptureStep();
    // However the edit ended (bound, or its device gone), the nav bar comes back once.
    if (m_InputInfo.IsEditing || !m_bNavBarDisabled) return;
    m_bNavBarDisabled = false;
    FrontEnd::SetNavBarButtonVisible("PCBTN_extra1", true);
    FrontEnd::PostLayerMessage(*this, "NAVBAR_ENABLE", "*");
    m_bEditEnded = true;
}

void ControllerOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "VIEW_DISPLAYED")) {
        ShowNavBarWheelButton();
    } else if (EventIs(name, "DLG_RESET_YES")) {
        m_InputInfo.IsDirty = m_InputInfo.WasDirty = true;
        IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
        if (IGameMapLoader* loader = options ? options->GetGameMapLoader() : nullptr)
            CXR_InputDeviceSwitcher::GetInstance()->ResetDeviceMaps(m_InputInfo.CurrentDeviceIndex, *loader);
        RefreshInformation();
    } else if (EventIs(name, "SAVE_CHANGES")) {
        if (IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this)) options->CommitControllerSettings();
        // What the devices hold now is what a later cancel comes back to.
        m_InputInfo.LastSavedDeviceIndex = m_InputInfo.CurrentDeviceIndex;
        SnapshotDeviceConfigs();
        m_InputInfo.IsDirty = false;
        FrontEnd::FireLabel(*this, "SAVE");
    } else if (EventIs(name, "START_EDIT")) {
        if (value.IsNumeric()) StartEdit(value.GetInt());
    } else if (EventIs(name, "DEVICE_CHANGED")) {
        if (!value.IsNumeric()) return;
        const int32_t number = value.GetInt();
        m_InputInfo.IsDirty = m_InputInfo.WasDirty = true;
        m_InputInfo.CurrentDeviceIndex = number == 0 ? kKeyboard : number - 1;
        BuildDeviceList();
        SwapGameInputDevice(m_InputInfo.CurrentDeviceIndex);
        if (InputDeviceObserver* observer = InputDeviceObserver::GetInstance())
            observer->SetCurrentDevice(CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice);
        RefreshInformation();
    } else if (EventIs(name, "DO_CANCEL_MODIFICATIONS")) {
        if (m_InputInfo.IsEditing || m_bEditEnded) return;
        FrontEnd::FireLabel(*this, m_InputInfo.IsDirty ? "LOSE_CHANGES_DLG" : "BACK");
    } else if (EventIs(name, "RETRY_NO_DEVICE")) {
        RefreshInformation();
    } else if (EventIs(name, "DLG_LOSE_YES")) {
        RestoreDeviceConfigs();
        if (m_InputInfo.LastSavedDeviceIndex != m_InputInfo.CurrentDeviceIndex) {
            BuildDeviceList();
            const int32_t back =
                SlotOfDevice(m_InputInfo.LastSavedDeviceIndex) >= 0 ? m_InputInfo.LastSavedDeviceIndex : kKeyboard;
            SwapGameInputDevice(back);
            m_InputInfo.CurrentDeviceIndex = back;
            if (InputDeviceObserver* observer = InputDeviceObserver::GetInstance()) observer->SetCurrentDevice(back);
        }
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "SAVE_OLD_CHANGES_NO")) {
        m_InputInfo.IsDirty = m_InputInfo.WasDirty = false;
        RefreshInformation();
    }
}

void ControllerOptionsController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message.EqualsName("DO_CANCEL_MODIFICATIONS")) HandleEvent("DO_CANCEL_MODIFICATIONS", ZUN::GVariant());
}

void ControllerOptionsController::OnDeviceAdded(InputDeviceObserver::DeviceRecord* device)
{
    // Another device: an edit ends unbound; after a change the player is asked about it.
    const bool editing = m_InputInfo.IsEditing;
    if (editing) EndEdit(false);
    BuildDeviceList();
    std::u16string current;
    for (size_t i = 0; i < m_InputInfo.ConnectedDevices.Count(); ++i)
        if (m_InputInfo.ConnectedDevices[i].DeviceIndex == m_InputInfo.CurrentDeviceIndex)
            current = m_InputInfo.ConnectedDevices[i].DeviceName;
    if (device && device->m_szName != current && m_InputInfo.WasDirty) {
        m_InputInfo.WasDirty = false;
        FrontEnd::FireLabel(*this, "SHOW_NEW_DEVICE_DLG");
    }
    RefreshInformation();
    if (editing) m_InputInfo.WasEditing = false;
}

void ControllerOptionsController::OnDeviceRemoved(InputDeviceObserver::DeviceRecord* device)
{
    const bool editing = m_InputInfo.IsEditing;
    if (editing) EndEdit(false);
    RefreshInformation();
    if (editing) m_InputInfo.WasEditing = false;
}
