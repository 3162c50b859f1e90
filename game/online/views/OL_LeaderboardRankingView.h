// The players ranking page: the leaderboard table of ten rows (rank, name, points, level and,
// by mode, the level's rank name or the races and victories), a category chosen on the class
// switch and the mode (the rally levels or the super special stage levels) on the mode
// switch; each change of them reloads once the choice has rested.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/models/OL_LeaderboardRankingModel.h"
#include "game/online/views/OL_LeaderboardBaseView.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"

inline constexpr ZUN::TypeDescriptor kOL_LeaderboardRankingViewTypeDescriptor{"OL_LeaderboardRankingView",
                                                                             &kOL_LeaderboardBaseViewTypeDescriptor};

class OL_LeaderboardRankingView : public OL_LeaderboardBaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LeaderboardRankingViewTypeDescriptor;
    static constexpr const char* kScrollText = "SCROLL_BAR_LEADERBOARDS_RANKING_PAGE";
    // The plug-in choosing the mode (rows 0 and 1, "OL_LEADERBOARD_MODE" 0 and 1).
    static constexpr const char* kModeSwitch = "ModeSwitch";

    OL_LeaderboardRankingView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_LeaderboardRankingView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The table's rows and the titles of the mode.
    void OnShow() override;

    // The class switch chose a category by its database key (null: all); the page reloads
    // once it rests.
    void SelectCategory(const char* key) override;
    // The mode switch chose mode 0 (levels) or 1 (super special stages); the titles follow
    // and the page reloads once it rests.
    void SelectMode(int32_t mode);
    int32_t GetMode() const { return m_iMode; }
    // The mode switch's choice reaches SelectMode.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    OL_LeaderboardRankingModel* GetModel() const { return static_cast<OL_LeaderboardRankingModel*>(GetRows()); }

    // The page shown now (none: no ranking page) and how often one was shown, for the run
    // report.
    static const OL_LeaderboardRankingView* GetShown() { return s_pShown; }
    static int32_t GetShownCount() { return s_iShown; }

protected:
    std::unique_ptr<OL_LeaderboardRows> CreateModel() override;

private:
    void ShowTitles();
    void StopObservingModeSwitch();

    std::string m_sCategory;
    bool m_bCategory = false;
    int32_t m_iMode = 0;
    Widgets::Switch* m_pModeSwitch = nullptr;
    PTK_TextfieldMapListModel m_modeOptions;
    static const OL_LeaderboardRankingView* s_pShown;
    static int32_t s_iShown;
};
