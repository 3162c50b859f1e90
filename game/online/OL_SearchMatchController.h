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

    OL_SearchMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner)
        : OL_BaseMatchParamsController(page, registry, labelTarget, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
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
