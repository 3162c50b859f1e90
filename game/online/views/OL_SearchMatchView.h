// The match search page's view: the rows of the match parameter pages over the search
// filters' lists (privacy, category, policy, damage, the numbers of stages, the rally, its
// stage and the super special stage), the rows without a filter marked 11.
#pragma once
#include "game/online/views/OL_BaseMatchParamsView.h"

inline constexpr ZUN::TypeDescriptor kOL_SearchMatchViewTypeDescriptor{"OL_SearchMatchView",
                                                                        &kOL_BaseMatchParamsViewTypeDescriptor};

class OL_SearchMatchView : public OL_BaseMatchParamsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchMatchViewTypeDescriptor;

    OL_SearchMatchView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
        : OL_BaseMatchParamsView(movie, name, parent)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t GetOptionKindCount() const override { return 10; }
    int32_t GetNoOptionKind() const override { return 11; }
    const char* GetOptionLabelText() const override { return "OL_SEARCH_PARAMS"; }
    const char* GetOptionDescriptionText() const override { return "SCROLL_BAR_ONLINE_SEARCH"; }

protected:
    void PrepareOptionTables() override;
    // The game modes after the any-mode entry (-1, "OL_SEARCH_NOT_IMPORTANT").
    PTK_ListModel* MakeModeModel() const override;
};
