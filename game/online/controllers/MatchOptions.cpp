#include "game/online/controllers/MatchOptions.h"

#include <algorithm>

#include "libs/db/DataContent.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace {

void Add(DataView::OptionsList& list, uint32_t value, const TextLib::TextEntry& label)
{
    DataView::Option option;
    option.Value = ZUN::GVariant::FromUInt(value);
    option.Name = label;
    list.Option.PushBack(option);
}

void Numbers(DataView::OptionsList& list, uint32_t first, uint32_t last, uint32_t step = 1)
{
    list.Option.Clear();
    for (uint32_t n = first; n <= last; n += step) {
        TextLib::TextEntry label;
        label.SetNumber(int32_t(n));
        Add(list, n, label);
    }
}

void Texts(DataView::OptionsList& list, std::initializer_list<TextLib::TextEntry> labels)
{
    list.Option.Clear();
    uint32_t value = 0;
    for (const TextLib::TextEntry& label : labels) Add(list, value++, label);
}

} // namespace

void MatchOptions::FillNumbers3To7(DataView::OptionsList& list) { Numbers(list, 3, 7); }
void MatchOptions::FillNumbers3To13(DataView::OptionsList& list) { Numbers(list, 3, 13); }
void MatchOptions::FillNumbers2To16(DataView::OptionsList& list) { Numbers(list, 2, 16); }
void MatchOptions::FillOneOrThree(DataView::OptionsList& list) { Numbers(list, 1, 3, 2); }

void MatchOptions::FillPrivacy(DataView::OptionsList& list)
{
    Texts(list, {TextLib::TextEntry("OL_PRIVACY_SETTINGS", 0), TextLib::TextEntry("OL_PRIVACY_SETTINGS", 1)});
}

void MatchOptions::FillStagePolicy(DataView::OptionsList& list)
{
    Texts(list, {TextLib::TextEntry("OL_STAGE_SELECTION_POLICY", 0), TextLib::TextEntry("OL_STAGE_SELECTION_POLICY", 1),
                 TextLib::TextEntry("OL_STAGE_SELECTION_POLICY", 2)});
}

void MatchOptions::FillDamage(DataView::OptionsList& list)
{
    Texts(list, {TextLib::TextEntry("PHYSICAL_DAMAGES_1", 0), TextLib::TextEntry("PHYSICAL_DAMAGES_2", 0),
                 TextLib::TextEntry("PHYSICAL_DAMAGES_3", 0)});
}

void MatchOptions::FillYesNo(DataView::OptionsList& list)
{
    Texts(list, {TextLib::TextEntry("NO", 0), TextLib::TextEntry("YES", 0)});
}

void MatchOptions::FillCategories(DataView::OptionsList& list)
{
    list.Option.Clear();
    for (const DB::OnlineCategoryEntry& entry : DB::GetOnlineConfig().m_aCategories)
        if (entry.m_pCategory) Add(list, entry.m_pCategory->GetId().Hash32(), entry.m_pCategory->m_Name);
}

void MatchOptions::FillRallies(DataView::OptionsList& list)
{
    list.Option.Clear();
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    DB::CollectDataContents(rallies, 0xFFFFFFFFu);
    for (const ZUN::CObjectId& id : rallies)
        if (const DB::Rally* rally = DB::FindRally(id)) Add(list, id.Hash32(), rally->m_Name);
}

void MatchOptions::FillStagesOfRally(DataView::OptionsList& list, uint32_t rallyFold)
{
    list.Option.Clear();
    if (rallyFold == kNotImportant) return;
    const DB::Rally* rally = DB::FindRallyByHash32(rallyFold, false);
    if (!rally) return;
    for (const ZUN::CObjectId& id : rally->m_aStage)
        if (const DB::Track* track = DB::FindTrack(id)) Add(list, id.Hash32(), track->m_Texts);
}

void MatchOptions::FillSuperSpecialStages(DataView::OptionsList& list)
{
    list.Option.Clear();
    ZUN::CGrowableArray<ZUN::CObjectId> stages;
    DB::CollectSuperSpecialStageTracks(stages);
    for (size_t i = 0; i < stages.Count(); ++i)
        if (const DB::Track* track = DB::FindTrack(stages[i])) Add(list, stages[i].Hash32(), track->m_Texts);
}

void MatchOptions::FillContentPacks(DataView::OptionsList& list, const std::vector<ContentHelper::Package>& installed)
{
    list.Option.Clear();
    for (size_t i = 0, n = DB::GetDataContentCount(); i < n; ++i) {
        const DB::DataContent* pack = DB::GetDataContent(i);
        if (!pack) continue;
        const bool present = std::any_of(installed.begin(), installed.end(),
                                         [pack](const ContentHelper::Package& p) { return p.id == pack->GetId(); });
        if (!present || !DB::DataContentHasRallies(pack->GetId())) continue;
        DataView::Option option;
        option.Value.SetObjectId(pack->GetId().Get64());
        option.Name = pack->m_Name;
        option.SortIndex = pack->m_iOrderIndex;
        list.Option.PushBack(option);
    }
    std::stable_sort(list.Option.begin(), list.Option.end(),
                     [](const DataView::Option& a, const DataView::Option& b) { return a.SortIndex < b.SortIndex; });
}

void MatchOptions::InsertNotImportant(DataView::OptionsList& list)
{
    DataView::Option any;
    any.Value = ZUN::GVariant::FromUInt(kNotImportant);
    any.Name = TextLib::TextEntry("OL_SEARCH_NOT_IMPORTANT", 0);
    list.Option.InsertAt(0, any);
}

void MatchOptions::ReadFromSession(DataView::OLMatchOptions& options, const ONLINE::OnlineSessionBase* session)
{
    if (!session) return;
    const ONLINE::MatchData& match = session->GetMatchData();
    options.GameMode = match.m_iMatchType;
    options.CurrentCategory = match.GetInt("category");
    switch (options.GameMode) {
    case ONLINE::MatchData::kTypeSingleStage:
        options.NumOfStages = 0;
        options.NumOfRallies = 0;
        break;
    case ONLINE::MatchData::kTypeSingleRally:
        options.NumOfStages = match.GetInt("numstages");
        options.NumOfRallies = 0;
        break;
    case ONLINE::MatchData::kTypeChampionship:
        options.NumOfStages = match.GetInt("numstages");
        options.NumOfRallies = match.GetInt("numrallies");
        break;
    case ONLINE::MatchData::kTypeSuperSpecialStage:
        // Read as it is written back: confirming must not replace the count with a stale one.
        options.NumOfStages = match.GetInt("numstages");
        options.NumOfRallies = 0;
        break;
    default:
        break;
    }
}
