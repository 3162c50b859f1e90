// The picture strip of the office's event negotiations: the events' pictures round the focused one.
#pragma once

#include "game/careerpages/CareerOfficeNegotiationStrip.h"

inline constexpr ZUN::TypeDescriptor kCareerOfficeEventsControllerType{"CareerOfficeEventsController",
                                                                       &CareerOfficeNegotiationStrip::kType};

// Keeps no state of its own: the inherited OnActivate calls the four overrides below to build the
// list and collect its pictures.
class CareerOfficeEventsController : public CareerOfficeNegotiationStrip {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeEventsControllerType;
    // The scroll name must match what CareerOfficeEventsMainController returns from
    // GetStripScroll, since the page uses that name to address this strip when the focus moves.
    CareerOfficeEventsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner)
        : CareerOfficeNegotiationStrip(page, registry, target, owner, "CareerOfficeEventsScroll")
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    ZUN::CObjectId GetKind() const override;
    int32_t GetNewKind() const override;
    std::vector<ZUN::CObjectId> GetCandidates() const override;
    const char* GetPicture(const ZUN::CObjectId& item) const override;
};

