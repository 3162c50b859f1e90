/*
 * Turns the player's filter choices into a match search and back again. Each filter is a chosen
 * index into an option list, and a small kind number picks both the list and the index. "Init"
 * fills the lists, stands the indexes on the stored search description and lays out the rows of
 * its mode; later events move single indexes or swap the rows. "OL_Search" writes the chosen
 * values into that same stored description and hands it to the search manager. The lists must be
 * filled before a description is read, because reading looks its values up in them.
 */
#include "game/online/controllers/OL_SearchMatchController.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "game/online/controllers/MatchOptions.h"
#include "game/online/controllers/SearchMatchParamsHelper.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OLMatchOptions.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSearchManager.h"

bool OL_SearchMatchController::StartSearch(const ONLINE::MatchData& description, ONLINE::SearchManagerBase* search)
{
    // Without a manager nothing is touched and false comes back; true means only that a search was
    // started, not that it found matches.
    if (!search) return false;
    // The query has to be in place before either start below. A CXR_OnlineSearchManager gets the
    // sorted search, any other manager the plain one.
    search->SetQuery(description, kSearchResults);
    if (auto* sorted = dynamic_cast<ONLINE::CXR_OnlineSearchManager*>(search)) sorted->StartSortedSearch(true);
    else search->StartSearch(true, nullptr);
    return true;
}

// Callers write through this reference: "OL_Search" stores the filters here and the next "Init"
// reads them back.
ONLINE::MatchData& OL_SearchMatchController::CurrentSearch()
{
    // The main online page's filters are the same description.
    return SearchMatchParamsHelper().GetOptions();
}

const ONLINE::MatchData& OL_SearchMatchController::DefaultSearch()
{
    DB::OnlineConfig& config = DB::GetOnlineConfig();
    if (config.m_pMatchOptions) return config.m_pMatchOptions->GetDefaults();
    // Being static, the fallback outlives the call, so the returned reference stays valid.
    static const ONLINE::MatchData s_own;
    return s_own;
}

namespace {

// One mode's layout: rows[i] is the filter kind shown in row i, padded with kNone, and count is
// how many leading rows are in use. In mode 102, row 4 holds kind 7 (the rally) and row 5 holds
// kind 4.
struct SearchModeRows {
    int32_t mode;
    int32_t rows[OL_BaseMatchParamsController::kVisibleOptionRows];
    int32_t count;
};
constexpr int32_t kNone = OL_SearchMatchController::kRowNone;
constexpr SearchModeRows kSearchModeRows[] = {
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
    // "ChangedOption,4" gives "ChangedOption"; without a comma find returns npos and the whole
    // name is kept. The view points into the caller's characters.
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

// A mode missing from the table leaves the earlier rows and count standing.
void OL_SearchMatchController::SetVisibleOptionsForMode(int32_t mode)
{
    for (const SearchModeRows& table : kSearchModeRows) {
        if (table.mode != mode) continue;
        SetVisibleOptions(table.rows, kVisibleOptionRows);
        m_iNumberOfVisibleOptions = table.count;
        return;
    }
}

const DataView::OptionsList* OL_SearchMatchController::ListOfKind(int32_t kind) const
{
    // A kind is the position in this array, so the order must match the row kinds and the index
    // array in IndexOfKind. kRowNone (11) lies past the end and gives null.
    const DataView::OptionsList* lists[] = {&m_PrivacyOpt,           &m_CategoryList,           &m_SelecpolicyOptions,
                                            &m_DamageOpt,            &m_NumberOfRStagesOptions, &m_NumberOfCStagesOptions,
                                            &m_NumberOfSStagesOptions, &m_RallyOptions,         &m_StageOptions,
                                            &m_SSStageOptions};
    return kind >= 0 && kind < int32_t(std::size(lists)) ? lists[kind] : nullptr;
}

int32_t* OL_SearchMatchController::IndexOfKind(int32_t kind)
{
    // Dropping const is sound here, since this overload runs only on a non-const object.
    return const_cast<int32_t*>(static_cast<const OL_SearchMatchController*>(this)->IndexOfKind(kind));
}

const int32_t* OL_SearchMatchController::IndexOfKind(int32_t kind) const
{
    const int32_t* chosen[] = {&m_iPrivacy,        &m_iCategory,        &m_iSelectionPolicy, &m_iDamage, &m_iNumberOfRStages,
                               &m_iNumberOfCStages, &m_iNumberOfSStages, &m_iRally,          &m_iStage,  &m_iSSStage};
    return kind >= 0 && kind < int32_t(std::size(chosen)) ? chosen[kind] : nullptr;
}

uint32_t OL_SearchMatchController::GetChosenValue(int32_t kind) const
{
    const DataView::OptionsList* list = ListOfKind(kind);
    const int32_t* chosen = IndexOfKind(kind);
    // The stage list is empty while the rally is any, so its index 0 already lies past the end and
    // reads as any.
    if (!list || !chosen || *chosen < 0 || size_t(*chosen) >= list->Option.Count()) return MatchOptions::kNotImportant;
    return list->Option[size_t(*chosen)].Value.GetUInt();
}

void OL_SearchMatchController::RefillStages()
{
    // Any rally has no stage to filter on: the list stays empty.
    const uint32_t rally = GetChosenValue(kRowRally);
    MatchOptions::FillStagesOfRally(m_StageOptions, rally);
    if (rally != MatchOptions::kNotImportant) MatchOptions::InsertNotImportant(m_StageOptions);
}

void OL_SearchMatchController::SetOptionIndex(int32_t kind, int32_t index)
{
    int32_t* chosen = IndexOfKind(kind);
    if (!chosen) return;
    *chosen = index;
    // A stage index means something only within its own rally's list, so a new rally refills the
    // list and puts the stage back to 0.
    if (kind != kRowRally) return;
    RefillStages();
    m_iStage = 0;
}

void OL_SearchMatchController::WriteToMatchData(ONLINE::MatchData& description) const
{
    constexpr uint32_t any = MatchOptions::kNotImportant;
    description.m_iMatchType = m_iGameMode == kAnyMode ? ONLINE::MatchData::kTypeAny : m_iGameMode;
    description.SetUInt("category", GetChosenValue(1));
    description.SetUInt("damage", GetChosenValue(3));
    description.SetUInt("privacy", GetChosenValue(0));
    description.SetUInt("policy", GetChosenValue(2));
    // Whatever the mode does not use is written as any. The description is reused between
    // searches, so a rally left from mode 101 would otherwise still narrow a search in mode 103.
    uint32_t rally = any, track = any, stages = any;
    switch (m_iGameMode) {
    case 101:
        rally = GetChosenValue(kRowRally);
        track = GetChosenValue(kRowStage);
        break;
    case 102:
        rally = GetChosenValue(kRowRally);
        stages = GetChosenValue(4);
        break;
    case 103: stages = GetChosenValue(5); break;
    case 104: {
        // A super special stage is searched for with the rally that runs it.
        track = GetChosenValue(kRowSuperStage);
        // With no stage chosen, or one whose record or rally is not found, the rally stays any.
        const DB::Track* record = track != any ? DB::FindTrackByHash32(track, false) : nullptr;
        const DB::Rally* owner = record ? DB::FindRallyOfStage(record->GetId()) : nullptr;
        rally = owner ? owner->GetId().Hash32() : any;
        stages = GetChosenValue(6);
        break;
    }
    default: break;
    }
    description.SetUInt("rally", rally);
    description.SetUInt("track", track);
    description.SetUInt("numstages", stages);
}

void OL_SearchMatchController::ReadFromMatchData(const ONLINE::MatchData& description)
{
    const int32_t mode = description.m_iMatchType;
    // Both "none" and "any" become kAnyMode, and writing turns that into kTypeAny: a description
    // read with 0 is written back with 100.
    m_iGameMode = mode == ONLINE::MatchData::kTypeNone || mode == ONLINE::MatchData::kTypeAny ? kAnyMode : mode;
    // The entry holding the attribute's value; the first (any) when none does.
    auto stand = [&](int32_t kind, const char* key) {
        const DataView::OptionsList* list = ListOfKind(kind);
        // The cast lets a stored -1 equal the unsigned any value in the list.
        const uint32_t value = uint32_t(description.GetInt(key));
        int32_t chosen = 0;
        for (size_t i = 0; list && i < list->Option.Count(); ++i)
            if (list->Option[i].Value.GetUInt() == value) {
                chosen = int32_t(i);
                break;
            }
        *IndexOfKind(kind) = chosen;
    };
    stand(0, "privacy");
    stand(1, "category");
    stand(2, "policy");
    stand(3, "damage");
    // The order matters: the rally's index decides which stages RefillStages lists, and only then
    // can the track be looked up among them.
    stand(kRowRally, "rally");
    RefillStages();
    stand(kRowStage, "track");
    // One "track" value is looked up in both the stage and the super special stage list, and one
    // "numstages" in three lists. A list without the value falls back to entry 0, and
    // WriteToMatchData reads only those the mode uses.
    stand(kRowSuperStage, "track");
    stand(5, "numstages");
    stand(4, "numstages");
    stand(6, "numstages");
    m_iDLCMask = description.GetInt("dlc");
    m_iDLCYesNo = m_iDLCMask != 0 ? 1 : 0;
}

void OL_SearchMatchController::HandlePageEvent(const char* name, const ZUN::GVariant& value)
{
    // EventName builds a view from the name, which must not be null.
    if (!name) return;
    const std::string_view event = EventName(name);
    if (event == "BACK") {
        FireLabel("BACK");
        return;
    }
    if (event == "Init") {
        // Lists first, then the indexes found in them, then the rows, which need the mode just
        // read.
        FillOptionLists();
        ReadFromMatchData(CurrentSearch());
        SetVisibleOptionsForMode(m_iGameMode);
        RefreshView();
        return;
    }
    if (event == "OL_ResetFilters") {
        ReadFromMatchData(DefaultSearch());
        SetVisibleOptionsForMode(m_iGameMode);
        m_bSettingSwitch = false;
        RefreshView();
        return;
    }
    if (event == "ChangedGameMode") {
        const int32_t mode = value.IsNumeric() ? value.GetInt() : kAnyMode;
        // Changing the mode swaps the rows but keeps the chosen indexes, so a rally picked in mode
        // 101 is still chosen in mode 102.
        SetVisibleOptionsForMode(mode);
        m_iGameMode = mode;
        RefreshView();
        return;
    }
    if (event == "ChangedOption") {
        // "ChangedOption,ROW": the row's switch stands on the entry given as the value.
        const std::string_view text(name);
        // For "ChangedOption,4" the event is 13 characters long, so the text from position 14 on
        // is "4" and the row is 4. Without a comma the row is -1 and no filter changes.
        const int32_t row = event.size() < text.size() ? std::atoi(std::string(text.substr(event.size() + 1)).c_str()) : -1;
        if (row >= 0 && row < kVisibleOptionRows) SetOptionIndex(m_aVisibleOptions[row], value.GetInt());
        RefreshView();
        return;
    }
    if (event != "OL_Search") return;
    // The filters become the current search, which the next visit opens on.
    ONLINE::MatchData& search = CurrentSearch();
    WriteToMatchData(search);
    search.m_iKind = 1;
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    // A manager set on the page goes before the online manager's. The filters are stored by now,
    // so they are kept even when neither exists.
    StartSearch(search, m_pSearch ? m_pSearch : manager ? manager->GetSearchManager() : nullptr);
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
    // The any entry goes in front of each filled list, so index 0 means any; the fallback in
    // ReadFromMatchData counts on that.
    for (DataView::OptionsList* list :
         {&m_CategoryList, &m_SelecpolicyOptions, &m_DamageOpt, &m_PrivacyOpt, &m_NumberOfRStagesOptions,
          &m_NumberOfCStagesOptions, &m_NumberOfSStagesOptions, &m_RallyOptions, &m_SSStageOptions})
        MatchOptions::InsertNotImportant(*list);
    // The stage list is left out of the loop above: it gets its any entry from RefillStages once a
    // rally is chosen.
    MatchOptions::FillStagesOfRally(m_StageOptions, MatchOptions::kNotImportant);
    // A search asks for no number of players nor content packs: those lists stay empty.
    m_MaxPlayersOpt.Option.Clear();
    m_DLCYesNoOptions.Option.Clear();
}

void OL_SearchMatchController::OnActivate()
{
    // Only the lists are filled here; the chosen indexes are stood on the stored search by "Init".
    FillOptionLists();
    RefreshView();
}
