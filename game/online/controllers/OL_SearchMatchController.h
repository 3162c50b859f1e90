// The match search page: the filters a search asks for, on the lists of the match parameter
// pages; "OL_Search" searches with the stored filters and leaves for the matches found
// ("GOTO_MATCH_LIST").
#pragma once
#include "game/online/controllers/OL_BaseMatchParamsController.h"

namespace ONLINE {
class MatchData;
class SearchManagerBase;
}

inline constexpr ZUN::TypeDescriptor kOL_SearchMatchControllerTypeDescriptor{"OL_SearchMatchController",
                                                                         &kOL_BaseMatchParamsControllerTypeDescriptor};

class OL_SearchMatchController : public OL_BaseMatchParamsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchMatchControllerTypeDescriptor;
    // The results a search asks for at most.
    static constexpr int32_t kSearchResults = 30;

    // The filters' row kinds: those of the creation page up to 6, then the rally, its stage
    // and the super special stage; 11 marks a row without a filter.
    enum RowKind : int32_t { kRowRally = 7, kRowStage = 8, kRowSuperStage = 9, kRowNone = 11 };
    // The game mode of a search for any mode.
    static constexpr int32_t kAnyMode = -1;

    // Any game mode, and no row in use until a mode is chosen.
    OL_SearchMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "Init" fills the lists, stands the filters on the stored search's and lays out the
    // rows of its mode; "ChangedGameMode" (value: the mode, -1 for any) lays out that mode's
    // rows; "ChangedOption,ROW" (value: the index) stands the row's filter on that entry;
    // "OL_ResetFilters" stands them on the default search's; "OL_Search" stores the filters
    // as the current search and searches with them; "BACK" leaves.
    void HandlePageEvent(const char* name, const ZUN::GVariant& value) override;
    // The rows of a mode: category, policy, damage and privacy, then the mode's own; rows in
    // use 6, 6, 5, 6 for modes 101 to 104 and 4 for any mode.
    void SetVisibleOptionsForMode(int32_t mode);
    // The filter of a kind stands on an entry; a new rally refills its stages (any first) and
    // the stage filter goes back to any.
    void SetOptionIndex(int32_t kind, int32_t index);
    // The filters' lists, each of category, policy, damage and rally opening with "any"
    // ("OL_SEARCH_NOT_IMPORTANT").
    void OnActivate() override;
    void FillOptionLists();
    // The value of the chosen entry of a filter kind: -1 (any) for an index past its list.
    uint32_t GetChosenValue(int32_t kind) const;
    // The filters into a search description: its mode (any as 100), the category, damage,
    // privacy and policy, then by mode the rally, the stage and the number of stages (-1
    // for any; a super special stage searches for its own rally). The most players and the
    // content packs are left as they are.
    void WriteToMatchData(ONLINE::MatchData& description) const;
    // The filters stand on the entries holding a description's values (the any-value entry
    // for a value no entry holds); modes 0 and 100 are any mode.
    void ReadFromMatchData(const ONLINE::MatchData& description);
    // The search starts with a description, asking for at most 30 results (false without a
    // search manager).
    static bool StartSearch(const ONLINE::MatchData& description, ONLINE::SearchManagerBase* search);
    // The online configuration's current and default search descriptions (ones of the
    // page's own before the database's online documents are there).
    static ONLINE::MatchData& CurrentSearch();
    static const ONLINE::MatchData& DefaultSearch();
    // The search manager searched through (none: the process's online manager's).
    void SetSearchManager(ONLINE::SearchManagerBase* search) { m_pSearch = search; }

private:
    const DataView::OptionsList* ListOfKind(int32_t kind) const;
    int32_t* IndexOfKind(int32_t kind);
    const int32_t* IndexOfKind(int32_t kind) const;
    // The stage list of the chosen rally, the any-value entry first (empty for any rally).
    void RefillStages();

    ONLINE::SearchManagerBase* m_pSearch = nullptr;
};
