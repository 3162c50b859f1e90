// What the controller options page shows of a controller: icon libraries, the logo, and the
// icon and text of each button.
#pragma once

namespace ZUN {
class CInputManager;
}

class PlatformControllerOptionsHelper {
public:
    virtual ~PlatformControllerOptionsHelper() = default;
    virtual const char* GetIconLibrary() const = 0;
    virtual const char* GetControllerIconLibrary() const = 0;
    virtual const char* GetControllerLogo() const = 0;
    // The icon of the first button bound to an input in a map of a device; null when there
    // is none.
    virtual const char* GetButtonIcon(ZUN::CInputManager* inputManager, const char* actionMapName, int inputId,
                                      int mode, int device) const = 0;
    virtual const char* GetIconForButton(const char* buttonName) const = 0;
    virtual const char* GetTextForButton(const char* buttonName) const = 0;
};
