// The options page reachable from the pause page: it turns the first pad's vibration on or
// off in the game settings (the other pads keep theirs) and shows the highlighted entry's
// description in the nav bar.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

class InRaceOptionsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kInRaceOptionsControllerType;
    // The pad whose vibration the page switches.
    static constexpr int32_t kPad = 0;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "CONFIRM_VIBRATION" turns the vibration on, "VIBRATION_NO" off (nothing without game
    // settings); "DESCRIPTION_CHANGED_REQUEST" becomes the nav bar's description; "CLOSE"
    // (the page's way back) fires "OPTIONS_BACK", back to the pause page with the race still
    // paused. Other names do nothing.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
};
