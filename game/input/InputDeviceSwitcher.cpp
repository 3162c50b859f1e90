/*
 * Remembers which device drives and gives it the player's bindings by exchanging slot 0 of two
 * action maps with that device's slot. SwapGameInputDevice moves the slots of both maps and then
 * records the new index. SlotOf works out from that index which slot holds whose bindings, so its
 * answer is right only while the slots have been exchanged to match.
 */
#include "game/input/InputDeviceSwitcher.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/Serializer.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(CXR_InputDeviceSwitcher, "CXR_InputDeviceSwitcher")
{
    c.Member("m_iPrevDevice", &CXR_InputDeviceSwitcher::m_iPrevDevice);
}

CXR_InputDeviceSwitcher* CXR_InputDeviceSwitcher::GetInstance()
{
    static CXR_InputDeviceSwitcher s_switcher;
    return &s_switcher;
}

void CXR_InputDeviceSwitcher::CheckAfterRead(const ZUN::CInputManager* inputManager)
{
    if (m_iPrevDevice == kKeyboard) return;
    // A negative device (a damaged or foreign save) is no device's index: the keyboard.
    if (m_iPrevDevice < 0) {
        m_iPrevDevice = kKeyboard;
        return;
    }
    int pads = 0;
    while (inputManager && pads < ZUN::CInputManager::kPadCount &&
           inputManager->IsDeviceConnected(ZUN::kInputDevicePad, pads))
        ++pads;
    // The pads are counted up to the first gap: with pads 0 and 2 connected the count is 1, so a
    // stored 0 stays and a stored 2 becomes the keyboard.
    if (m_iPrevDevice >= pads) m_iPrevDevice = kKeyboard;
}

void CXR_InputDeviceSwitcher::Serialize(SaveSystem::SerializeContext* context)
{
    if (context && context->pStream) context->pStream->SerializeInt("m_iPrevDevice", &m_iPrevDevice);
}

void CXR_InputDeviceSwitcher::ExchangeWithFirst(ZUN::CInputManager& inputManager) const
{
    for (const char* map : kSwappedMaps) inputManager.SwapDevice(map, 0, m_iPrevDevice);
}

int CXR_InputDeviceSwitcher::SlotOf(int device) const
{
    // With device 2 driving, device 2 is in slot 0, device 0 in slot 2, and device 1 in its own
    // slot 1.
    if (device == m_iPrevDevice) return 0;
    return device == 0 ? m_iPrevDevice : device;
}

void CXR_InputDeviceSwitcher::ResetDeviceMaps(int device, IGameMapLoader& loader) const
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input || device < 0 || device > kKeyboard) return;
    // The slot that holds the device's maps now is reloaded in place: the device it reads
    // stays, and chooses the scripts.
    loader.LoadGameMaps(SlotOf(device), false);
    input->Update(0);
}

std::u16string CXR_InputDeviceSwitcher::GetWheelName() const
{
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    ZUN::CInputDeviceInfo info;
    if (!input || !input->IsDeviceConnected(ZUN::kInputDevicePad, m_iPrevDevice) ||
        !input->IsPadWheel(kSwappedMaps[0], 0) || !input->GetDeviceInfos(ZUN::kInputDevicePad, m_iPrevDevice, &info))
        return std::u16string();
    return ZUN::Utf8ToUtf16(info.m_szName);
}

void CXR_InputDeviceSwitcher::MoveFirstSlot(ZUN::CInputManager& inputManager, const char* map, int current, int device)
{
    // Going from device 2 to 1, the slots start as 2, 1, 0, become 0, 1, 2 after the first
    // exchange and 1, 0, 2 after the second. Without the first they would end as 1, 2, 0, which
    // SlotOf does not describe.
    inputManager.SwapDevice(map, 0, current);
    inputManager.SwapDevice(map, 0, device);
}

void SwapGameInputDevice(int device)
{
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    if (ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent())
        for (const char* map : CXR_InputDeviceSwitcher::kSwappedMaps)
            CXR_InputDeviceSwitcher::MoveFirstSlot(*input, map, switcher->m_iPrevDevice, device);
    // Set only after the loop, because both maps need the old device to undo their exchange.
    switcher->m_iPrevDevice = device;
}
