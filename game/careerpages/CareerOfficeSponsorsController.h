// The picture strip of the office's sponsor negotiations: the sponsors' logos round the focused one.
#pragma once

#include "game/careerpages/CareerOfficeNegotiationStrip.h"

// The parent named here has to match the C++ base class below, since the descriptor states the
// inheritance a second time by hand.
inline constexpr ZUN::TypeDescriptor kCareerOfficeSponsorsControllerType{"CareerOfficeSponsorsController",
                                                                         &CareerOfficeNegotiationStrip::kType};

class CareerOfficeSponsorsController : public CareerOfficeNegotiationStrip {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeSponsorsControllerType;
    // Fixes the scroll's name for the base class. CareerOfficeSponsorsMainController returns the
    // same text from GetStripScroll, so the two strings must change together.
    CareerOfficeSponsorsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner)
        : CareerOfficeNegotiationStrip(page, registry, target, owner, "CareerOfficeSponsorsScroll")
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    ZUN::CObjectId GetKind() const override;
    int32_t GetNewKind() const override;
    std::vector<ZUN::CObjectId> GetCandidates() const override;
    const char* GetPicture(const ZUN::CObjectId& item) const override;
};
