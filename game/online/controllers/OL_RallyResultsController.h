// The online rally results page after a stage: the rally's standings as they stand after it,
// counting down to the next stage, or after the last stage to the final results.
#pragma once
#include "game/dataviews/OnlineRecords.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/online/controllers/OL_BaseResultsController.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_RallyResultsControllerTypeDescriptor{"OL_RallyResultsController",
                                                          &kOL_BaseResultsControllerTypeDescriptor};

class OL_RallyResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyResultsControllerTypeDescriptor;

    // The page factory's form: the current online match.
    OL_RallyResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // Fills the standings from the match and starts the proceed count-down.
    OL_RallyResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner, const DataViewFiller::OLMatch& match,
          ONLINE::OnlineSessionBase* session);
    ~OL_RallyResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLRallyStandings& GetStandings() { return m_Standings; }
    // "FINAL_RALLY_RESULTS" after the rally's last stage, else "PROCEED".
    void Proceed() override;

    ZUN_METADATA_DECLARE(OL_RallyResultsController);

private:
    DataView::OLRallyStandings m_Standings;
    OnlinePages::PublishedController m_published;
};
