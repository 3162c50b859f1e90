// The match search page: the filters a search asks for, on the lists of the match parameter
// pages; "OL_Search" searches with the stored filters and leaves for the matches found
// ("GOTO_MATCH_LIST").
#pragma once
#include "game/online/OL_BaseMatchParamsController.h"
#include "game/online/SearchMatchParamsHelper.h"

namespace ONLINE {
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
    // "Init" fills the lists and lays out the rows of the mode; "ChangedGameMode" (value: the
    // mode, -1 for any) lays out that mode's rows; "ChangedOption,ROW" (value: the index)
    // stands the row's filter on that entry; "OL_Search" searches; "BACK" leaves.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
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
    // The search starts with the stored filters, asking for at most 30 results (false
    // without a search manager).
    static bool StartSearch(SearchMatchParamsHelper& filters, ONLINE::SearchManagerBase* search);

private:
    SearchMatchParamsHelper m_oFilters{1};
};
