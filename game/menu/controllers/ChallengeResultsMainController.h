// The academy challenge result's plain companion page: nothing of its own beyond its class.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

class ChallengeResultsMainController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kChallengeResultsMainControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
