/*
 * Turns the options page's events into a vibration setting, a flow label or a nav bar description,
 * tested in that order.
 */
#include "game/menu/controllers/InRaceOptionsController.h"

#include "game/flow/machine/IVibrationSettings.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"

void InRaceOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "CONFIRM_VIBRATION") || EventIs(name, "VIBRATION_NO")) {
        // VIBRATION_NO makes the comparison false, which is the value stored; both events end here
        // even without settings.
        if (IVibrationSettings* settings = IVibrationSettings::GetCurrent())
            settings->SetVibration(kPad, EventIs(name, "CONFIRM_VIBRATION"));
        return;
    }
    if (EventIs(name, "CLOSE")) {
        FrontEnd::FireLabel(*this, "OPTIONS_BACK");
        return;
    }
    FrontEnd::HandleDescriptionRequest(name, value);
}
