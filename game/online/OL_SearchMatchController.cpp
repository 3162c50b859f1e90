#include "game/online/OL_SearchMatchController.h"

#include <string_view>

#include "game/online/MatchOptions.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSearchManager.h"

bool OL_SearchMatchController::StartSearch(SearchMatchParamsHelper& filters, ONLINE::SearchManagerBase* search)
{
    if (!search) return false;
    search->SetQuery(filters.LoadFromOptions(), kSearchResults);
    if (auto* sorted = dynamic_cast<ONLINE::CXR_OnlineSearchManager*>(search)) sorted->StartSortedSearch(true);
    else search->StartSearch(true, nullptr);
    return true;
}

void OL_SearchMatchController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    if (std::string_view(name) == "BACK") {
        FireLabel("BACK");
        return;
    }
    if (std::string_view(name) != "OL_Search") return;
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    StartSearch(m_oFilters, manager ? manager->GetSearchManager() : nullptr);
    FireLabel("GOTO_MATCH_LIST");
}

void OL_SearchMatchController::FillOptionLists()
{
    MatchOptions::FillCategories(m_CategoryList);
    MatchOptions::FillStagePolicy(m_SelecpolicyOptions);
    MatchOptions::FillDamage(m_DamageOpt);
    MatchOptions::FillRallies(m_RallyOptions);
    MatchOptions::FillSuperSpecialStages(m_SSStageOptions);
    for (DataView::OptionsList* list :
         {&m_CategoryList, &m_SelecpolicyOptions, &m_DamageOpt, &m_RallyOptions, &m_SSStageOptions})
        MatchOptions::InsertNotImportant(*list);
    MatchOptions::FillStagesOfRally(m_StageOptions, MatchOptions::kNotImportant);
    MatchOptions::FillNumbers2To16(m_MaxPlayersOpt);
    MatchOptions::FillYesNo(m_DLCYesNoOptions);
}

void OL_SearchMatchController::OnActivate()
{
    FillOptionLists();
    RefreshView();
}
