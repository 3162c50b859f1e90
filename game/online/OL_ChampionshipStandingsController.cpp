/*
 * Runs the standings page shown between championship races: activation fills the overview tables
 * from the current match, and named page events are passed on. "BACK" first fires the controller's
 * own label, and then goes the way of the other events, as an object id to the owner's view
 * sequence module.
 */
#include "game/online/OL_ChampionshipStandingsController.h"

#include <cstring>

#include "game/flow/machine/MacroController.h"
#include "game/online/OLMatchSource.h"
#include "game/online/OLStandingsFiller.h"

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
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_ChampionshipStandingsController::~OL_ChampionshipStandingsController() = default;

void OL_ChampionshipStandingsController::OnActivate()
{
    OLStandingsFiller::FillChampionshipOverview(m_Standings, OLMatchSource::Current());
}

void OL_ChampionshipStandingsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    // The comparison and the object id below both use the name as a string, so a null one is
    // dropped first.
    if (!name) return;
    // The page's back returns to the lobby.
    if (std::strcmp(name, "BACK") == 0) FireLabel("BACK");
    // Reached after "BACK" too, since firing the label does not return. Without an owner or a view
    // sequence module the event ends here.
    if (CMacroController* owner = GetOwner())
        if (IModule* module = owner->GetModule(ZUN::kIViewSequenceModuleTypeDescriptor))
            static_cast<ISequenceModule*>(module)->OnSequenceEvent(ZUN::CObjectId(name));
}
