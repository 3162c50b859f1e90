// The page shown when the player pauses a race: it shows the rally's big logo, puts the
// race camera on its still pause view, and turns the player's confirmed choice into the
// race flow's way on, after telling the race's macro controller how the race is to be
// left (retired, left for the mode, left for the main menu). While the page is open the
// race macro controller's four debug cheats are registered; they run only while the cheat
// manager has cheats on. Owned by anything but the race's macro controller, the page
// stores and fires nothing for those answers and registers no cheat.
#pragma once
#include <cstdint>

#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class IPauseDialogHost;

class PauseDialogController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPauseDialogControllerType;
    // The cheats the page registers, by number, with the cheat action map's names.
    static constexpr int32_t kCheatCount = 4;
    static constexpr const char* kCheatNames[kCheatCount] = {"WIN_STAGE_CHEAT", "LOSE_STAGE_CHEAT", "WIN_RALLY_CHEAT",
                                                             "WIN_CHAMPIONSHIP_CHEAT"};

    PauseDialogController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                          IFSMTransitionHandler* target, CMacroController* owner);
    // The race camera leaves its pause view and the cheats go.
    ~PauseDialogController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "CONFIRM_RETIRE" (leaving then retires from the event) fires "RETIRE_CONFIRMED";
    // "CONFIRM_RESTART" fires "RESTART_CONFIRMED"; "CONFIRM_LEAVE_RACE" and
    // "CONFIRM_LEAVE_RACE_TO_MAIN" (leaving for the mode, or for the main menu) both fire
    // "LEAVE_RACE_CONFIRMED"; "CONFIRM_BACK_TO_MENU" fires "BACK_TO_MENU_CONFIRMED";
    // "DESCRIPTION_CHANGED_REQUEST" posts its text to the nav bar as its long description.
    // "RESUME" (the page's way back to the race) fires "BACK"; "OPTIONS" fires "OPTIONS"
    // (to the in-race options, the race still paused), "PHOTO_MODE" fires "PHOTO_MODE" (to
    // photo mode over the paused race). "BACK" itself and any other
    // name do nothing: the flow's own transitions close the page.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The big logo of the rally raced: the chosen rally, or for a lone stage the rally
    // holding it; empty without the player's choices or such a rally.
    virtual void FillLogo();

    const char* GetRallyBigLogo() const { return m_szRallyBigLogo; }
    IPauseDialogHost* GetRaceOwner() const { return m_pRace; }

    ZUN_METADATA_DECLARE(PauseDialogController);

private:
    void PostLongDescription(const ZUN::GVariant& value);

    const char* m_szRallyBigLogo = "";
    IPauseDialogHost* m_pRace = nullptr;
    FrontEnd::PublishedNames m_published;
};
