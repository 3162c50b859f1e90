// The online championship results page after an event: the championship's standings as they
// stand after it, counting down to the next event, or after the last one to the final results.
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

inline constexpr ZUN::TypeDescriptor kOL_ChampionshipResultsControllerTypeDescriptor{"OL_ChampionshipResultsController",
                                                          &kOL_BaseResultsControllerTypeDescriptor};

class OL_ChampionshipResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipResultsControllerTypeDescriptor;

    // The page factory's form: the current online match.
    OL_ChampionshipResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // Fills the standings from the match and starts the proceed count-down.
    OL_ChampionshipResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* labelTarget, CMacroController* owner, const DataViewFiller::OLMatch& match,
          ONLINE::OnlineSessionBase* session);
    ~OL_ChampionshipResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLChampionshipStandings& GetStandings() { return m_Standings; }
    // "FINAL_CHAMP_RESULTS" after the championship's last event, else "PROCEED".
    void Proceed() override;

    ZUN_METADATA_DECLARE(OL_ChampionshipResultsController);

private:
    DataView::OLChampionshipStandings m_Standings;
    OnlinePages::PublishedController m_published;
};
