// The match search page: the filters a search asks for, on the lists of the match parameter
// pages.
#pragma once
#include "game/online/OL_BaseMatchParamsController.h"

inline constexpr ZUN::TypeDescriptor kOL_SearchMatchControllerTypeDescriptor{"OL_SearchMatchController",
                                                                         &kOL_BaseMatchParamsControllerTypeDescriptor};

class OL_SearchMatchController : public OL_BaseMatchParamsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchMatchControllerTypeDescriptor;
    OL_SearchMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* labelTarget, CMacroController* owner)
        : OL_BaseMatchParamsController(page, registry, labelTarget, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
