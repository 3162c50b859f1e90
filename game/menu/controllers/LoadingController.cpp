/*
 * Works out the loading page's data once, in the constructor, from the screen the player choices
 * name and from whether the owner has the online module.
 */
#include "game/menu/controllers/LoadingController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

ZUN_METADATA_DEFINE(LoadingController, "LoadingController")
{
    c.Member("LoadingData", &LoadingController::m_data);
}

LoadingController::LoadingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const bool online = owner && owner->GetModule(ZUN::kIOnlineModuleTypeDescriptor);
    // The fallback covers only a missing choices module; a screen the choices do name goes on to
    // the database lookup as it is.
    const ZUN::CObjectId screen = choices ? choices->GetLoadingScreen() : ZUN::CObjectId(kQuickLoading);
    m_data = MakeLoadingData(screen, online);
}

DataView::Loading LoadingController::MakeLoadingData(const ZUN::CObjectId& screen, bool online)
{
    DataView::Loading data;
    const DB::Loading* record = DB::FindLoading(screen);
    if (!record) return data;
    data.AutoProceed = record->m_bAutoProceed || online;
    data.ShowTips = record->m_bHasTips;
    data.SoundsEnabled = record->m_bSoundsEnabled;
    data.RandomBackground = record->m_bRandomBackground;
    data.m_iInfoPageCount = record->m_iAnimationsCount;
    // Follows the animations flag, not the count above: a record with 3 animations and the flag
    // off gives 3 info pages and 0 here.
    data.m_bBrowsable = record->m_bUsesAnimations ? 1 : 0;
    return data;
}
