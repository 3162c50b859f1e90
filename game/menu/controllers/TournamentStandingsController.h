// The tournament's bracket page: each time it opens it fills the shared bracket view (the
// first level's pairs, who went through, the human players' entries, the winner), resolving
// the races still to run when the page's "CompleteResults" asks, and puts its description
// in the nav bar. Its confirm and its way back go on through the flow.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"

class TournamentStandingsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kTournamentStandingsControllerType;
    static constexpr const char* kDescription = "TOURNAMENT_STANDINGS_DESC";

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The bracket view filled and committed ("NavBarVisible", true when absent, shows the
    // nav bar); nothing without the view.
    void OnActivate() override;
    // The page's way on: its confirm ("CONFIRM") and its way back ("BACK") are the flow's
    // labels of those names.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

private:
    DataViewFiller m_filler;
};
