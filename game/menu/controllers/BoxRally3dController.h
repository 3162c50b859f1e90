// The 3D service box's page controller: the box is refreshed through the shared box data
// view, so the controller only stands for its page.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

class BoxRally3dController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kBoxRally3dControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
