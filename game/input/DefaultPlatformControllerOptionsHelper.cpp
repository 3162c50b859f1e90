/*
 * Finds the icon to show for a game input: id and control mode give an action hash, the input
 * manager names a button bound to that action, and a sorted map gives the button's icon. Insert
 * and Find rely on the same ordering by button name, so entries must enter a map only through
 * Insert.
 */
#include "game/input/DefaultPlatformControllerOptionsHelper.h"
#include "game/input/InputText.h"

#include <algorithm>

#include "game/input/InputActionTable.h"
#include "platform/engine/InputManager.h"

using Input::CutUtf8;
using Input::CutUtf16;

const char* DefaultPlatformControllerOptionsHelper::GetButtonIcon(ZUN::CInputManager* inputManager,
                                                                  const char* actionMapName, int inputId, int mode,
                                                                  int device) const
{
    if (!inputManager) return nullptr;
    // An id or mode outside the table has no action (the table is not read past its end).
    const uint64_t* hash = GetInputActionHash(inputId, mode);
    if (!hash) return nullptr;
    const char* first = nullptr;
    // There is room for one button name, so an action with several buttons still gets a single
    // icon.
    if (inputManager->FindInputAction(actionMapName, *hash, device, &first, 1) < 1 || !first) return nullptr;
    return GetIconForButton(first);
}

const char* DefaultPlatformControllerOptionsHelper::Find(const ButtonMap& map, const char* buttonName)
{
    if (!buttonName) return nullptr;
    const std::string_view name(buttonName);
    auto it = std::lower_bound(map.begin(), map.end(), name,
                               [](const auto& entry, std::string_view n) { return entry.first.view() < n; });
    // The search stops at the first name not below the wanted one, so equality must be checked:
    // with "A" and "C" stored, "B" lands on "C". The returned pointer lies inside the map and may
    // not outlast the next insertion.
    return it != map.end() && it->first.view() == name ? it->second.c_str() : nullptr;
}

void DefaultPlatformControllerOptionsHelper::Insert(ButtonMap& map, std::string_view button, std::string_view text)
{
    // The name is cut before the search, because the order must hold for the names as stored.
    ButtonText key(CutUtf8(button, kButtonTextLength));
    // An equal name goes behind those already there, and Find takes the first, so the earliest
    // entry for a button wins.
    auto it = std::upper_bound(map.begin(), map.end(), key.view(),
                               [](std::string_view n, const auto& entry) { return n < entry.first.view(); });
    map.insert(it, {key, ButtonText(CutUtf8(text, kButtonTextLength))});
}

void DefaultPlatformControllerOptionsHelper::SetName(std::u16string_view name)
{
    m_szName = CutUtf16(name, kTextLength);
}

void DefaultPlatformControllerOptionsHelper::SetIconLibrary(std::string_view text)
{
    m_szIconLibrary = CutUtf8(text, kTextLength);
}

void DefaultPlatformControllerOptionsHelper::SetControllerIconLibrary(std::string_view text)
{
    m_szControllerIconLibrary = CutUtf8(text, kTextLength);
}

void DefaultPlatformControllerOptionsHelper::SetControllerLogo(std::string_view text)
{
    m_szControllerLogo = CutUtf8(text, kTextLength);
}
