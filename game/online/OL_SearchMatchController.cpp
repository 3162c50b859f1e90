/*
 * Runs the filter page of a match search. "Init" and "ChangedGameMode" pick from a table which
 * filter kinds the visible rows hold; "ChangedOption" goes from a row to its kind and from there
 * to the chosen index. A row number and a kind are therefore different things, and the kinds must
 * agree between the row table, SetOptionIndex and the view's option tables. "OL_Search" hands the
 * stored filters to the search manager and moves on to the match list.
 */
#include "game/online/OL_SearchMatchController.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "game/online/MatchOptions.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSearchManager.h"

bool OL_SearchMatchController::StartSearch(SearchMatchParamsHelper& filters, ONLINE::SearchManagerBase* search)
{
    if (!search) return false;
    // The query is set before either kind of start, so that the search runs with these filters.
    search->SetQuery(filters.LoadFromOptions(), kSearchResults);
    // The sorted start exists on the derived manager; any other search manager gets the plain one.
    if (auto* sorted = dynamic_cast<ONLINE::CXR_OnlineSearchManager*>(search)) sorted->StartSortedSearch(true);
    else search->StartSearch(true, nullptr);
    return true;
}

namespace {

struct ModeRows {
    int32_t mode;
    int32_t rows[OL_BaseMatchParamsController::kVisibleOptionRows];
    int32_t count;
};
constexpr int32_t kNone = OL_SearchMatchController::kRowNone;
// Each line gives the filter kind of every row and the number of rows in use, which must equal the
// entries before the first kNone. Mode 103 holds 1, 2, 3, 0 and 5, so its count is 5 and the last
// two rows are empty.
constexpr ModeRows kModeRows[] = {
    {101, {1, 2, 3, 0, OL_SearchMatchController::kRowRally, OL_SearchMatchController::kRowStage, kNone}, 6},
    {102, {1, 2, 3, 0, OL_SearchMatchController::kRowRally, 4, kNone}, 6},
    {103, {1, 2, 3, 0, 5, kNone, kNone}, 5},
    {104, {1, 2, 3, 0, 6, OL_SearchMatchController::kRowSuperStage, kNone}, 6},
    {OL_SearchMatchController::kAnyMode, {1, 2, 3, 0, kNone, kNone, kNone}, 4},
};

// The event's own name: the part before a comma.
std::string_view EventName(const char* name)
{
    const std::string_view text(name);
    // Without a comma find gives npos, and substr then keeps the whole name.
    return text.substr(0, text.find(','));
}

} // namespace

OL_SearchMatchController::OL_SearchMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseMatchParamsController(page, registry, labelTarget, owner)
{
    m_iGameMode = kAnyMode;
    const int32_t none[kVisibleOptionRows] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    SetVisibleOptions(none, kVisibleOptionRows);
    m_iNumberOfVisibleOptions = 0;
}

void OL_SearchMatchController::SetVisibleOptionsForMode(int32_t mode)
{
    // A mode that is not in the table leaves the rows and their count as they were.
    for (const ModeRows& table : kModeRows) {
        if (table.mode != mode) continue;
        SetVisibleOptions(table.rows, kVisibleOptionRows);
        m_iNumberOfVisibleOptions = table.count;
        return;
    }
}

void OL_SearchMatchController::SetOptionIndex(int32_t kind, int32_t index)
{
    // The position in this list is the kind: 0 is privacy, 7 the rally, 9 the super special stage.
    // A new kind has to go in at its own number.
    int32_t* chosen[] = {&m_iPrivacy,        &m_iCategory,        &m_iSelectionPolicy, &m_iDamage, &m_iNumberOfRStages,
                         &m_iNumberOfCStages, &m_iNumberOfSStages, &m_iRally,          &m_iStage,  &m_iSSStage};
    // Empty rows carry kind 11, past the ten entries, so a change on such a row ends here.
    if (kind < 0 || kind >= int32_t(std::size(chosen))) return;
    *chosen[kind] = index;
    if (kind != kRowRally) return;
    // The sign is tested before the cast, since a negative index would become a huge size_t. An
    // index off the list counts as any rally.
    const bool known = index >= 0 && size_t(index) < m_RallyOptions.Option.Count();
    const uint32_t rally = known ? m_RallyOptions.Option[size_t(index)].Value.GetUInt() : MatchOptions::kNotImportant;
    MatchOptions::FillStagesOfRally(m_StageOptions, rally);
    MatchOptions::InsertNotImportant(m_StageOptions);
    // The old index referred to the previous rally's stages and would name a different stage in
    // the new list.
    m_iStage = 0;
}

void OL_SearchMatchController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    const std::string_view event = EventName(name);
    if (event == "BACK") {
        FireLabel("BACK");
        return;
    }
    if (event == "Init") {
        FillOptionLists();
        SetVisibleOptionsForMode(m_iGameMode);
        RefreshView();
        return;
    }
    if (event == "ChangedGameMode") {
        const int32_t mode = value.IsNumeric() ? value.GetInt() : kAnyMode;
        SetVisibleOptionsForMode(mode);
        m_iGameMode = mode;
        RefreshView();
        return;
    }
    if (event == "ChangedOption") {
        // "ChangedOption,ROW": the row's switch stands on the entry given as the value.
        const std::string_view text(name);
        // For "ChangedOption,4" the event has 13 characters, so the number is read from position
        // 14 and gives row 4; in mode 103 that row holds kind 5. Without a comma the row is -1 and
        // no filter changes.
        const int32_t row = event.size() < text.size() ? std::atoi(std::string(text.substr(event.size() + 1)).c_str()) : -1;
        if (row >= 0 && row < kVisibleOptionRows) SetOptionIndex(m_aVisibleOptions[row], value.GetInt());
        RefreshView();
        return;
    }
    if (event != "OL_Search") return;
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    StartSearch(m_oFilters, manager ? manager->GetSearchManager() : nullptr);
    FireLabel("GOTO_MATCH_LIST");
}

void OL_SearchMatchController::FillOptionLists()
{
    MatchOptions::FillCategories(m_CategoryList);
    MatchOptions::FillStagePolicy(m_SelecpolicyOptions);
    MatchOptions::FillDamage(m_DamageOpt);
    MatchOptions::FillPrivacy(m_PrivacyOpt);
    MatchOptions::FillNumbers3To7(m_NumberOfRStagesOptions);
    MatchOptions::FillNumbers3To13(m_NumberOfCStagesOptions);
    MatchOptions::FillOneOrThree(m_NumberOfSStagesOptions);
    MatchOptions::FillRallies(m_RallyOptions);
    MatchOptions::FillSuperSpecialStages(m_SSStageOptions);
    // These lists get the "any" entry after their own entries are filled in; the maximum players
    // and yes/no lists go without one.
    for (DataView::OptionsList* list :
         {&m_CategoryList, &m_SelecpolicyOptions, &m_DamageOpt, &m_PrivacyOpt, &m_NumberOfRStagesOptions,
          &m_NumberOfCStagesOptions, &m_NumberOfSStagesOptions, &m_RallyOptions, &m_SSStageOptions})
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
