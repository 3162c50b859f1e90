/*
 * Keeps the championship overview in step with the session while the page exists. Activation fills
 * the tables first; after that the listener calls Refill on a join or leave, which fills them
 * again and hands the page its data. Both fills take the match from the listener's session, so the
 * two cannot show different matches.
 */
#include "game/online/controllers/OL_ChampionshipStandingsController.h"

#include <cstring>

#include "game/flow/machine/MacroController.h"
#include "game/online/controllers/OLStandingsFiller.h"
#include "game/online/session/OLMatchSource.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/widget/View.h"

// One counter for the whole process: each instance hands its address to its listener, so it keeps
// its value when a page is destroyed.
int32_t OL_ChampionshipStandingsController::s_iRefillsHeard = 0;

ZUN_METADATA_DEFINE(OL_ChampionshipStandingsController, "OL_ChampionshipStandingsController")
{
    using C = OL_ChampionshipStandingsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
}

OL_ChampionshipStandingsController::OL_ChampionshipStandingsController(Widgets::View* page,
                                                                       ZUN::CXR_MetadataRegistryContext* registry,
                                                                       IFSMTransitionHandler* labelTarget,
                                                                       CMacroController* owner)
    : OL_ChampionshipStandingsController(page, registry, labelTarget, owner, OLMatchSource::CurrentSession())
{
}

// Nothing is filled here; the rows come with OnActivate. The callback captures this and uses
// m_Standings, which is why m_listener is the last member declared: it is built after the
// standings and destroyed before them.
OL_ChampionshipStandingsController::OL_ChampionshipStandingsController(Widgets::View* page,
                                                                       ZUN::CXR_MetadataRegistryContext* registry,
                                                                       IFSMTransitionHandler* labelTarget,
                                                                       CMacroController* owner,
                                                                       ONLINE::OnlineSessionBase* session)
    : ViewController(page, registry, labelTarget, owner),
      m_listener(session, {ONLINE::OnlineSessionBase::kEventPlayerJoined, ONLINE::OnlineSessionBase::kEventPlayerLeft},
                 &s_iRefillsHeard, [this] { Refill(); })
{
    m_published.Publish(registry, this);
}

void OL_ChampionshipStandingsController::OnActivate()
{
    OLStandingsFiller::FillChampionshipOverview(m_Standings, OLMatchSource::Of(m_listener.GetSession()));
}

// Without a page or registry the tables are still brought up to date, and only the redraw is left
// out.
void OL_ChampionshipStandingsController::Refill()
{
    OLStandingsFiller::FillChampionshipOverview(m_Standings, OLMatchSource::Of(m_listener.GetSession()));
    // The page reads the rows again when it is up.
    if (Widgets::View* page = GetPage(); page && GetRegistry()) page->ReceiveData(GetRegistry());
}

void OL_ChampionshipStandingsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    // A null name must stop here, since both strcmp and the CObjectId below need a string.
    if (!name) return;
    // The page's back returns to the lobby.
    if (std::strcmp(name, "BACK") == 0) FireLabel("BACK");
    // "BACK" is not consumed above: it reaches the view sequence as well as firing its label.
    if (CMacroController* owner = GetOwner())
        if (IModule* module = owner->GetModule(ZUN::kIViewSequenceModuleTypeDescriptor))
            static_cast<ISequenceModule*>(module)->OnSequenceEvent(ZUN::CObjectId(name));
}
