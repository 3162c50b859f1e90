// The machine of the online flows: it behaves as every menu flow does and answers to the
// same properties; its class tells online pages where they run.
#pragma once
#include "fsm/MenuFSM.h"

class OLMenuFSM : public MenuFSM {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOLMenuFSMTypeDescriptor;
    using MenuFSM::MenuFSM;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
