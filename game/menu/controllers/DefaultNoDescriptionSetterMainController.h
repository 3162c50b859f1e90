// The main controller of the pages that have no item descriptions: when its page opens,
// the nav bar's description line is emptied (the dictionary's "EMPTY_STRING").
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

class DefaultNoDescriptionSetterMainController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDefaultNoDescriptionSetterMainControllerType;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void OnActivate() override;
};
