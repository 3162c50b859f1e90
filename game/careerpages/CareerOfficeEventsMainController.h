// The office's event negotiation page: the events of the race programmes the office
// offers, the focused one's car, description, difficulty and negotiation time, and the
// negotiation of an entry started in a free office slot, after which the page goes back.
#pragma once

#include "game/careerpages/CareerOfficeNegotiationController.h"

namespace DataView {
class CareerOfficeEventsDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerOfficeEventsMainControllerType{"CareerOfficeEventsMainController",
                                                                           &CareerOfficeNegotiationController::kType};

class CareerOfficeEventsMainController : public CareerOfficeNegotiationController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeEventsMainControllerType;
    static constexpr const char* kContentPage = "CareerOfficeEventsContent";
    static constexpr const char* kMenuBarPage = "DynamicMenuBarCareerEvents";
    static constexpr const char* kClip = "MOV_office_events";

    using CareerOfficeNegotiationController::CareerOfficeNegotiationController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Also "VIEW_DISPLAYED": the events' first-time hint, once a career.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    static DataView::CareerOfficeEventsDataView* GetDataView();

protected:
    ZUN::CObjectId GetKind() const override;
    int32_t GetNewKind() const override;
    const char* GetTextKind() const override { return "EVENT"; }
    const char* GetContentPage() const override { return kContentPage; }
    const char* GetMenuBarPage() const override { return kMenuBarPage; }
    const char* GetClip() const override { return kClip; }
    const char* GetStripController() const override { return "CareerOfficeEventsController"; }
    const char* GetStripScroll() const override { return "CareerOfficeEventsScroll"; }
    std::vector<ZUN::CObjectId> GetCandidates() const override;
    const char* GetItemImage(const ZUN::CObjectId& item) const override;
    TextLib::TextEntry GetItemBalloon(const ZUN::CObjectId& item) const override;
    int32_t GetRequiredPR(const ZUN::CObjectId& item) const override;
    void FillDetail(const CareerNegotiationList::Item& item) override;
    void OnNegotiationStarted() override;
};
