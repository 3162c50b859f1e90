// The match creation page: the host's choices of the match he creates, on the lists of the
// match parameter pages.
#pragma once
#include "game/online/OL_BaseMatchParamsController.h"

inline constexpr ZUN::TypeDescriptor kOL_CreateMatchControllerTypeDescriptor{"OL_CreateMatchController",
                                                                         &kOL_BaseMatchParamsControllerTypeDescriptor};

class OL_CreateMatchController : public OL_BaseMatchParamsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_CreateMatchControllerTypeDescriptor;
    OL_CreateMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* labelTarget, CMacroController* owner)
        : OL_BaseMatchParamsController(page, registry, labelTarget, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
