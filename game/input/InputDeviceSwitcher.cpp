#include "game/input/InputDeviceSwitcher.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/Serializer.h"
#include "platform/engine/InputManager.h"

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
    int pads = 0;
    while (inputManager && pads < ZUN::CInputManager::kPadCount &&
           inputManager->IsDeviceConnected(ZUN::kInputDevicePad, pads))
        ++pads;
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

void SwapGameInputDevice(int device)
{
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    if (ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent()) {
        for (const char* map : CXR_InputDeviceSwitcher::kSwappedMaps) {
            input->SwapDevice(map, 0, switcher->m_iPrevDevice);
            input->SwapDevice(map, 0, device);
        }
    }
    switcher->m_iPrevDevice = device;
}
