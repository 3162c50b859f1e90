#include "game/input/InputDeviceSwitcher.h"

#include "libs/genericlib/MetadataRegistration.h"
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
