// Shows the ghost switch notice for 2 seconds whenever the race controller switches the
// ghost cars on or off; a second switch restarts the 2 seconds.
#pragma once
#include <cstdint>

#include "game/overprints/ControllerBase.h"
#include "game/overprints/PhantomVisibilityWidget.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"

class PhantomVisibilityController : public TControllerBase<PhantomVisibilityWidget>, public IObject {
public:
    static constexpr uint32_t kShowMilliseconds = 2000;
    static constexpr int32_t kEventGhostsSwitched = 249;

    PhantomVisibilityController();
    ~PhantomVisibilityController() override;

    void SetWidget(PhantomVisibilityWidget* w) override;
    void SetEnabled(bool on) override;
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;
    bool IsShowing() const { return showing; }

private:
    QpcTimer stopwatch;
    bool showing = false;
};
