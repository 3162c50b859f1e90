/*
 * Registers the leaderboard settings under the names the page's data uses and answers two events:
 * a refresh, which delivers the data once with UpdateTop raised, and BACK. A derived controller
 * can handle its own events first and pass the rest on to HandleEvent here. Layer messages go to
 * the nav bar helper along with the page.
 */
#include "game/online/controllers/OL_LeaderboardBaseController.h"

#include <string_view>

#include "fsm/LayerMessage.h"
#include "game/online/views/OL_BaseView.h"
#include "libs/widget/View.h"

ZUN_METADATA_DEFINE(OL_LeaderboardBaseController, "OL_LeaderboardBaseController")
{
    using C = OL_LeaderboardBaseController;
    c.NoInstancer();
    c.Member("ModeOptions", &C::m_ModeOptions);
    c.Member("UpdateTop", &C::m_bUpdateTop);
    c.Member("StatsReloadEnabled", &C::m_bStatsReloadEnabled);
    c.Member("StageLock", &C::m_bStageLock);
    c.Member("StageLockId", &C::m_StageLockId);
    c.Member("IsKilometers", &C::m_bIsKilometers);
}

OL_LeaderboardBaseController::OL_LeaderboardBaseController(Widgets::View* page,
                                                           ZUN::CXR_MetadataRegistryContext* registry,
                                                           IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_LeaderboardBaseController::~OL_LeaderboardBaseController() = default;

void OL_LeaderboardBaseController::ReloadFromTop()
{
    m_bUpdateTop = true;
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
    // Lowered right after the delivery, so a later ReceiveData finds it false and does not jump to
    // the top again.
    m_bUpdateTop = false;
}

void OL_LeaderboardBaseController::OnLayerMessage(const LayerMessage& message) { TakeNavBarPressOnPage(GetPage(), message); }

void OL_LeaderboardBaseController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // A string_view must not be built from a null pointer, so a null name ends here.
    if (!name) return;
    if (ZUN::CObjectId(name).EqualsName("OL_LEADERBOARD_REFRESH")) ReloadFromTop();
    // The page's back button (the pad's back presses it) leaves the page.
    else if (std::string_view(name) == "BACK") FireLabel("BACK");
}
