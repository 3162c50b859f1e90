// The super special stage ranking page: the leaderboard table of ten rows (rank, name,
// points, stages raced, stages won) of a category chosen on the class switch; a change of
// it reloads once the choice has rested.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/models/OL_LeaderboardSSSModel.h"
#include "game/online/views/OL_LeaderboardBaseView.h"

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardSSSViewTypeDescriptor{"OL_LeaderboardSSSView",
                                                                         &kOL_LeaderboardBaseViewTypeDescriptor};

class OL_LeaderboardSSSView : public OL_LeaderboardBaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardSSSViewTypeDescriptor;

    OL_LeaderboardSSSView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_LeaderboardSSSView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The table's rows.
    void OnShow() override;
    // The class switch chose a category by its database key (null: all); the page reloads
    // once it rests.
    void SelectCategory(const char* key) override;
    OL_LeaderboardSSSModel* GetModel() const { return static_cast<OL_LeaderboardSSSModel*>(GetRows()); }

    // The page shown now (none: no such page) and how often one was shown, for the run report.
    static const OL_LeaderboardSSSView* GetShown() { return s_pShown; }
    static int32_t GetShownCount() { return s_iShown; }

protected:
    std::unique_ptr<OL_LeaderboardRows> CreateModel() override;

private:
    std::string m_sCategory;
    bool m_bCategory = false;
    static const OL_LeaderboardSSSView* s_pShown;
    static int32_t s_iShown;
};
