#include "game/menu/controllers/RaceMenuController.h"

#include "game/flow/machine/MacroController.h"

ZUN_METADATA_DEFINE(RaceMenuController, "RaceMenuController") {}

RaceMenuController::RaceMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(kPublishedName, this);
    if (owner && owner->GetType().IsA(ZUN::kRaceMacroControllerTypeDescriptor)) m_pRaceOwner = owner;
}
