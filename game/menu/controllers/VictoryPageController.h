// The victory page's controller: the page celebrates a won event and leaves when its state
// moves on; the controller adds nothing to the page frame.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

class VictoryPageController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kVictoryPageControllerType;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
