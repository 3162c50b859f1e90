// The base of the online results pages (stage, sectors, rally and championship results):
// a page controller that owns an event timer and hears it, so that a results page can
// count down to the next race and act when the time is up. Its page lets go of its data
// link when it goes.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/online/EventTimer.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_BaseResultsControllerTypeDescriptor{"OL_BaseResultsController",
                                                                             &ViewController::kType};

class OL_BaseResultsController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseResultsControllerTypeDescriptor;

    OL_BaseResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_BaseResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Steps the timer once a frame.
    void Update(float dt) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    EventTimer& GetTimer() { return m_timer; }
    int32_t GetElapsedCount() const { return m_iElapsed; }

protected:
    // The armed time has passed.
    virtual void OnTimerElapsed() {}

private:
    EventTimer m_timer;
    int32_t m_iElapsed = 0;
};
