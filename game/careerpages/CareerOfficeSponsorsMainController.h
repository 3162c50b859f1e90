// The office's sponsor negotiation page: the sponsors the office offers, the focused one's
// popularity, negotiation time and picture, and the negotiation started in a free office
// slot, after which the page goes back; the tutorial's first negotiation keeps the page
// open on its hint until the hint is read ("TUTORIAL_PROCEED").
#pragma once

#include "game/careerpages/CareerOfficeNegotiationController.h"

namespace DataView {
class CareerOfficeSponsorsDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerOfficeSponsorsMainControllerType{
    "CareerOfficeSponsorsMainController", &CareerOfficeNegotiationController::kType};

class CareerOfficeSponsorsMainController : public CareerOfficeNegotiationController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeSponsorsMainControllerType;
    static constexpr const char* kContentPage = "CareerOfficeSponsorsContent";
    static constexpr const char* kMenuBarPage = "DynamicMenuBarCareerSponsors";
    static constexpr const char* kClip = "MOV_office_sponsors";

    using CareerOfficeNegotiationController::CareerOfficeNegotiationController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Also "TUTORIAL_PROCEED": while the page waits on the tutorial's hint, it goes back.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // The tutorial's first negotiation step completed when it is the current one; true when
    // that brings up a hint not shown yet (then shown, and the page waits).
    bool TriggerFirstNegotiationTutorial();
    bool IsWaitingForTutorial() const { return m_bWaitingForTutorial; }
    static DataView::CareerOfficeSponsorsDataView* GetDataView();

protected:
    ZUN::CObjectId GetKind() const override;
    int32_t GetNewKind() const override;
    const char* GetTextKind() const override { return "SPONSOR"; }
    const char* GetContentPage() const override { return kContentPage; }
    const char* GetMenuBarPage() const override { return kMenuBarPage; }
    const char* GetClip() const override { return kClip; }
    const char* GetStripController() const override { return "CareerOfficeSponsorsController"; }
    const char* GetStripScroll() const override { return "CareerOfficeSponsorsScroll"; }
    std::vector<ZUN::CObjectId> GetCandidates() const override;
    const char* GetItemImage(const ZUN::CObjectId& item) const override;
    TextLib::TextEntry GetItemBalloon(const ZUN::CObjectId& item) const override;
    int32_t GetRequiredPR(const ZUN::CObjectId& item) const override;
    void FillDetail(const CareerNegotiationList::Item& item) override;
    void OnNegotiationStarted() override;

private:
    bool m_bWaitingForTutorial = false;
};
