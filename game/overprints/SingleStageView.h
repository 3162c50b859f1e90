// The main HUD of a single stage, a time attack and an online race: the split-time strip,
// the split standings with the player's own position and gap, the stage's acronym and the
// rally information block, and in a career race the hidden objectives' pop-up. The overprint
// manager hands it
// the names source and the data providers of the race (it owns them from then on), the
// names of the clips the mode uses and the standings' online switches.
#pragma once
#include <cstdint>
#include <memory>

#include "game/overprints/CareerHiddenObjectivesController.h"
#include "game/overprints/FlagImage.h"
#include "game/overprints/GapWidget.h"
#include "game/overprints/NamesSource.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/SingleStageStandingsController.h"
#include "game/overprints/SplitTimeBarController.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/QueueMovie.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/SplitTimeBar.h"
#include "libs/widget/racing/Standings.h"

class SingleStageView : public OverprintView {
public:
    static constexpr int kStandingsRows = 4;
    // A clip name kept by the view: at most this many bytes with the terminator.
    static constexpr size_t kClipNameSize = 64;

    explicit SingleStageView(CXR_ZFlashFile* movie);
    ~SingleStageView() override;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The split-time strip, then the standings, then the plug-ins.
    void Update(float dt) override;
    // The stage's split count and super special stage mark reach the controllers; offline
    // every bar takes the one bar colour, online each bar its provider's.
    void Setup(const GameData::OverprintConfig* config) override;
    // "MOV_progress" by the split-time bar option, "MOV_SS" by the rally information,
    // "MOV_standings" by the opponent gaps, "MOV_player_gap" by the player's own gap.
    void ApplyVideoOptions() override;

    // Each is owned from now on (the one held before goes) and handed on at once.
    void SetNamesSource(INamesSource* names);
    void SetSplitTimeDataProvider(SplitTimeBarController::IDataProvider* provider);
    void SetStandingsDataProvider(SingleStageStandingsController::IDataProvider* provider);
    // The clips the mode's player marker and plain strip take (online the multi-player
    // clip comes first); cut to kClipNameSize - 1 bytes; the kept texts are returned.
    const char* SetFirstMarkerName(const char* name);
    const char* SetSecondMarkerName(const char* name);
    // The news box shown, and the other one, which is kept hidden and disabled.
    const char* SetFirstNewsBoxName(const char* name);
    const char* SetSecondNewsBoxName(const char* name);
    // The standings' online layout, and every row in its online form.
    void SetOnlineLayout(bool on) { m_bOnlineLayout = on; }
    void SetOnlineRows(bool on) { m_bOnlineRows = on; }
    // Hands the kept names source and providers to the controllers again (a race start).
    void RebindDataProviders();

    INamesSource* GetNamesSource() const { return m_pNames.get(); }
    SplitTimeBarController::IDataProvider* GetSplitTimeDataProvider() const { return m_pSplitTimes.get(); }
    SingleStageStandingsController::IDataProvider* GetStandingsDataProvider() const { return m_pStandings.get(); }
    const char* GetFirstMarkerName() const { return m_szMarkers[0]; }
    const char* GetSecondMarkerName() const { return m_szMarkers[1]; }
    const char* GetFirstNewsBoxName() const { return m_szNewsBoxes[0]; }
    const char* GetSecondNewsBoxName() const { return m_szNewsBoxes[1]; }
    bool IsOnlineLayout() const { return m_bOnlineLayout; }
    bool AreRowsOnline() const { return m_bOnlineRows; }
    int GetNameCount() const { return m_iNameCount; }
    const TextLib::TextEntry& GetName(int i) const { return m_aNames[i]; }

    SplitTimeBarController& GetSplitTimeController() { return m_oSplitTimeController; }
    SingleStageStandingsController& GetStandingsController() { return *m_pStandingsController; }
    Widgets::Racing::SplitTimeBar& GetProgress() { return m_oProgress; }
    Widgets::Racing::Standings& GetStandings() { return m_oStandings; }
    Widgets::Widget& GetRallyInfo() { return m_oRallyInfo; }
    GapWidget& GetGap() { return m_oGap; }
    Widgets::Label& GetStageLabel() { return m_oStage; }
    FlagImage& GetFlag() { return m_oFlag; }
    Widgets::Widget& GetSecondNewsBox() { return m_oSecondNewsBox; }
    // The career's hidden objective pop-up ("MOV_objective" with its text "TXT_objective").
    Widgets::Widget& GetObjective() { return m_oObjective; }
    Widgets::Label& GetObjectiveText() { return m_oObjectiveText; }
    CareerHiddenObjectivesController& GetObjectivesController() { return m_oObjectives; }
    // The career's stage statistics the race's observer steps, or null outside a career.
    static GameData::CareerStageStats* FindCareerStageStats();
    // The news box: the race's timed messages, one at a time; drawn only while it shows one.
    Widgets::QueueMovie& GetNewsBox() { return m_oFirstNewsBox; }

protected:
    // The kinds that show the same strip and standings with standings of their own.
    SingleStageView(CXR_ZFlashFile* movie, std::unique_ptr<SingleStageStandingsController> standings);
    void OnTargetChosen() override;
    // The names were filled again from the names source.
    virtual void OnNamesFilled() {}
    // The index of the target among the race's cars (0 without a target or race).
    uint32_t TargetIndex() const;

private:
    static const char* Keep(char (&kept)[kClipNameSize], const char* name);
    void FillNames();

    Widgets::QueueMovie m_oFirstNewsBox;
    Widgets::Widget m_oSecondNewsBox;
    Widgets::Racing::Standings m_oStandings;
    Widgets::Racing::SplitTimeBar m_oProgress;
    Widgets::Label m_oStage;
    FlagImage m_oFlag;
    Widgets::Widget m_oRallyInfo;
    GapWidget m_oGap;
    Widgets::Widget m_oObjective;
    Widgets::Label m_oObjectiveText;
    CareerHiddenObjectivesController m_oObjectives;
    // The mode's kind of standings (the hot seat colours its players' rows).
    std::unique_ptr<SingleStageStandingsController> m_pStandingsController;
    SplitTimeBarController m_oSplitTimeController;

    TextLib::TextEntry m_aNames[INamesSource::kMaxNames];
    int m_iNameCount = 0;
    std::unique_ptr<INamesSource> m_pNames;
    std::unique_ptr<SplitTimeBarController::IDataProvider> m_pSplitTimes;
    std::unique_ptr<SingleStageStandingsController::IDataProvider> m_pStandings;
    char m_szMarkers[2][kClipNameSize] = {};
    char m_szNewsBoxes[2][kClipNameSize] = {};
    bool m_bOnlineLayout = false;
    bool m_bOnlineRows = false;
};
