// The online rally's final results page: the podium and the local player once its last stage
// is over, counting down (with a session) to the way back.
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

inline constexpr ZUN::TypeDescriptor kOL_RallyFinalResultsControllerTypeDescriptor{"OL_RallyFinalResultsController",
                                                          &kOL_BaseResultsControllerTypeDescriptor};

class OL_RallyFinalResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyFinalResultsControllerTypeDescriptor;

    // The page factory's form: the current online match.
    OL_RallyFinalResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // Fills the standings from the match and starts the proceed count-down (only with a session).
    OL_RallyFinalResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner, const DataViewFiller::OLMatch& match,
          ONLINE::OnlineSessionBase* session);
    ~OL_RallyFinalResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLRallyStandings& GetStandings() { return m_Standings; }
    // The task the state before the next race waits for ("TaskID_Meta"; 0: none).
    int32_t GetTaskId() const { return m_iTaskId; }

    ZUN_METADATA_DECLARE(OL_RallyFinalResultsController);

private:
    DataView::OLRallyStandings m_Standings;
    int32_t m_iTaskId = 0;
    OnlinePages::PublishedController m_published;
};
