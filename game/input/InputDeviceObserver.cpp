/*
 * Keeps a list of the connected devices and announces a difference when its length changes. Update
 * compares the manager's device count with the list, rebuilds the list when needed, then holds it
 * against the list of the last announcement and tells the subscribers which record went or came.
 * An engine change event forces the same path at once. The selected device is a copy of a record,
 * so it survives a rebuild of the list.
 */
#include "game/input/InputDeviceObserver.h"

#include <algorithm>

#include "game/input/InputDeviceSwitcher.h"

namespace {

constexpr const char* kGameActionMap = "GameActionMap";

} // namespace

InputDeviceObserver::InputDeviceObserver()
{
    m_current.reserve(5);
    m_previous.reserve(5);
}

InputDeviceObserver::~InputDeviceObserver()
{
    if (m_pInputManager) m_pInputManager->UnregisterDeviceEventListener(&m_listener);
}

void InputDeviceObserver::Register(ZUN::CInputManager* inputManager)
{
    // The old manager is left first, so registering again, even with the same one, does not add
    // the listener twice; null only unregisters.
    if (m_pInputManager) m_pInputManager->UnregisterDeviceEventListener(&m_listener);
    m_pInputManager = inputManager;
    if (inputManager) inputManager->RegisterDeviceEventListener(&m_listener);
}

void InputDeviceObserver::Reset()
{
    Register(nullptr);
    m_current.clear();
    m_previous.clear();
    m_selected = DeviceRecord();
}

// Has to count the same devices that RebuildDevices lists, because Update takes a difference
// between the two numbers as a sign that the list is out of date.
int InputDeviceObserver::CountConnectedDevices() const
{
    if (!m_pInputManager) return 0;
    int count = m_pInputManager->IsDeviceConnected(ZUN::kInputDeviceKeyboard, 0) ? 1 : 0;
    for (int pad = 0; pad < m_iPadCount; ++pad)
        if (m_pInputManager->IsDeviceConnected(ZUN::kInputDevicePad, pad)) ++count;
    return count;
}

void InputDeviceObserver::RebuildDevices()
{
    m_current.clear();
    if (!m_pInputManager) return;
    if (m_pInputManager->IsDeviceConnected(ZUN::kInputDeviceKeyboard, 0))
        m_current.push_back({u"Keyboard", CXR_InputDeviceSwitcher::kKeyboard, 0, 0});
    const int prev = CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice;
    for (int pad = 0; pad < m_iPadCount; ++pad) {
        if (!m_pInputManager->IsDeviceConnected(ZUN::kInputDevicePad, pad)) continue;
        ZUN::CInputDeviceInfo info;
        // IsPadWheel is asked about slot 0, which follows the switcher's device, so its answer is
        // used for that pad alone; other pads are listed as "DefaultPad".
        if (pad == prev && m_pInputManager->IsPadWheel(kGameActionMap, 0) &&
            m_pInputManager->GetDeviceInfos(ZUN::kInputDevicePad, pad, &info))
            m_current.push_back({ZUN::Utf8ToUtf16(info.m_szName), pad, 0, 1});
        else
            m_current.push_back({u"DefaultPad", pad, 0, 0});
    }
}

InputDeviceObserver::DeviceRecord InputDeviceObserver::FirstMissing(const std::vector<DeviceRecord>& of,
                                                                    const std::vector<DeviceRecord>& in)
{
    for (const DeviceRecord& r : of)
        if (std::find(in.begin(), in.end(), r) == in.end()) return r;
    return DeviceRecord();
}

void InputDeviceObserver::Update(bool force)
{
    const size_t previousCount = m_previous.size();
    if (force || m_current.size() != size_t(CountConnectedDevices())) RebuildDevices();
    if (m_selected.m_szName.empty() && !m_current.empty()) m_selected.m_szName = m_current.front().m_szName;
    const size_t count = m_current.size();
    if (count < previousCount) {
        // The previous list is longer and its device indexes are all different, so at least one of
        // its records has no equal in the new list.
        DeviceRecord removed = FirstMissing(m_previous, m_current);
        m_publisher.ForEachSubscriber([&](IInputDeviceEvent* l) {
            // Each subscriber gets its own copy, as the pointer lets it change the record.
            DeviceRecord copy = removed;
            l->OnDeviceRemoved(&copy);
        });
    } else if (count > previousCount) {
        DeviceRecord added = FirstMissing(m_current, m_previous);
        m_publisher.ForEachSubscriber([&](IInputDeviceEvent* l) {
            DeviceRecord copy = added;
            l->OnDeviceAdded(&copy);
        });
    }
    // Equal counts send nothing, even when one device was exchanged for another.
    if (count != previousCount) m_previous = m_current;
}

void InputDeviceObserver::OnEngineDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event)
{
    // Forced, since one device exchanged for another leaves the count equal and the ordinary check
    // would not rebuild the list.
    if (event == ZUN::kInputDeviceChanged) Update(true);
}

void InputDeviceObserver::SelectStoredDevice()
{
    int device = CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice;
    // 0 is what a switcher never saved holds: the keyboard.
    if (device == 0) device = CXR_InputDeviceSwitcher::kKeyboard;
    if (device < 0) return;
    // The list is refreshed first so that a device connected since the last frame can be found.
    Update(true);
    if (const DeviceRecord* record = FindDevice(device)) m_selected = *record;
}

void InputDeviceObserver::SetCurrentDevice(int device)
{
    if (const DeviceRecord* record = FindDevice(device)) m_selected = *record;
}

const InputDeviceObserver::DeviceRecord* InputDeviceObserver::FindDevice(int device) const
{
    for (const DeviceRecord& r : m_current)
        if (r.m_iDevice == device) return &r;
    return nullptr;
}
