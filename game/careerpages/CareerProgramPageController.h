// The race programme page's picture strip: the preview of every programme the programme page
// lists, in its order, loaded round the focused one as the page's focus moves it; on the
// season's recap page (its parameter "IsSeasonRecapPage" on) the current programme's preview
// alone.
#pragma once

#include "game/careerpages/CareerPictureStrip.h"

inline constexpr ZUN::TypeDescriptor kCareerProgramPageControllerType{"CareerProgramPageController",
                                                                      &CareerPictureStrip::kType};

class CareerProgramPageController : public CareerPictureStrip {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerProgramPageControllerType;
    CareerProgramPageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner)
        : CareerPictureStrip(page, registry, target, owner, "CareerProgramPageScroll")
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The pictures collected and the window on the first (forced). The recap page without
    // the career's programme module or the programme's record keeps its last pictures.
    void OnActivate() override;
};
