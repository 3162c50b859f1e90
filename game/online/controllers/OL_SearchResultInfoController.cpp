/*
 * Shows the details of one search result, chosen earlier on the results page. On activation it
 * takes the row from OL_SearchResultController's static state, reads that result from the
 * process's search manager and refreshes the view. The row must therefore be stored before this
 * page activates.
 */
#include "game/online/controllers/OL_SearchResultInfoController.h"

#include <string_view>

#include "game/online/controllers/MatchInfo.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"

ZUN_METADATA_DEFINE(OL_SearchResultInfoController, "OL_SearchResultInfoController")
{
    using C = OL_SearchResultInfoController;
    c.NoInstancer();
    c.Member("Info", &C::m_Info);
    c.Member("ShowRaceInfo", &C::m_bShowRaceInfo);
}

OL_SearchResultInfoController::OL_SearchResultInfoController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* labelTarget,
                                                             CMacroController* owner)
    : OL_BaseController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
    s_pOpen = this;
}

OL_SearchResultInfoController::~OL_SearchResultInfoController()
{
    // Leaves the pointer alone if a newer page has already taken it over.
    if (s_pOpen == this) s_pOpen = nullptr;
}

const OL_SearchResultInfoController* OL_SearchResultInfoController::s_pOpen = nullptr;

bool OL_SearchResultInfoController::FillFromSearch(ONLINE::SearchManagerBase& search, int32_t row)
{
    // Reset before the row is checked, so a refused row leaves default details and not those of
    // the match shown before. m_iRow records the row asked for even when it is refused.
    m_Info = DataView::OLMatchInfo();
    m_iRow = row;
    ONLINE::MatchData description;
    // The sign is tested before the cast, since -1 would turn into 4294967295.
    if (row < 0 || !search.ReadResultInto(uint32_t(row), description)) return false;
    MatchInfo::Fill(m_Info, description);
    m_Info.Dlc = description.GetInt("dlc");
    m_bShowRaceInfo = description.IsInProgress();
    return true;
}

void OL_SearchResultInfoController::OnActivate()
{
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    ONLINE::SearchManagerBase* search = manager ? manager->GetSearchManager() : nullptr;
    if (!search) return;
    // When no row was chosen this passes -1, which is refused, and the view is then refreshed with
    // the default details.
    FillFromSearch(*search, OL_SearchResultController::GetChosenRow());
    RefreshView();
}

void OL_SearchResultInfoController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (name && std::string_view(name) == "BACK") FireLabel("BACK");
}
