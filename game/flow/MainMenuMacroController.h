// The macro controller of the main menu: made when the main menu is first entered and kept,
// below every game mode, until a profile change or an invitation leaves the main menu. So
// far it tells the game audio of the main menu and records how the game was started; the
// player's progression and its modules come with the main-menu configuration.
#pragma once
#include "game/flow/machine/MacroController.h"

class CMainMenuMacroController : public CMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kCMainMenuMacroControllerTypeDescriptor;
    explicit CMainMenuMacroController(void* package = nullptr);
    ~CMainMenuMacroController() override;
    const ZUN::TypeDescriptor& GetType() const override { return kType; }

    void Activate() override;
    void Deactivate() override;
    // The player confirmed the start page with a device: the game is started from the
    // menus from now on.
    void OnStartPageConfirmed();
    // The pad chosen on the start page becomes the first player's committed menu device
    // (see FrontEnd::CommitMenuDevice); false when nothing changed.
    bool CommitMenuDevice();
};
