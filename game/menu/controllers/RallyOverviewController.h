// The rally overview page between the stages of a rally: the rally's stages with the
// standings after each one run, the player stepping through them with left and right.
// Published as "Controller".
#pragma once
#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class RallyOverviewController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyOverviewControllerType;

    RallyOverviewController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "SELECT_STAGE_LEFT" and "SELECT_STAGE_RIGHT" move the stage shown within the rally's
    // stages (none past either end) and have the page read it again; "BACK" leaves the page
    // (the flow's label).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const DataView::RallyStandingsOverview& GetStandings() const { return m_Standings; }

    ZUN_METADATA_DECLARE(RallyOverviewController);

private:
    void Select(int32_t stage);

    DataView::RallyStandingsOverview m_Standings;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
};
