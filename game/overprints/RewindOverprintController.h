// The rewind indicator's feeder: how many rewinds are left, dimmed to half while a rewind
// cannot be used.
#pragma once
#include <cstdint>

#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/racing/Rewind.h"

class RewindOverprintController : public TControllerBase<Widgets::Racing::Rewind>, public IObject {
public:
    static constexpr int32_t kAlphaUsable = 255;
    static constexpr int32_t kAlphaDimmed = 127;

    // Observes the current race and the race controller, each when it exists.
    RewindOverprintController();
    ~RewindOverprintController() override;

    void SetWidget(Widgets::Racing::Rewind* w) override;
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t value) override;
    // The race settings' "NumRewind" when a race is current, then shown.
    void RefreshCount();

    uint32_t GetRewindsLeft() const { return rewindsLeft; }

private:
    void ShowCount();

    uint32_t rewindsLeft = 0;
    Widgets::Racing::Rewind::Count* countDisplay = nullptr;
};
