// The car's small satellite-navigator screen: a movie of its own beside the HUD that keeps
// drawing while the HUD is hidden. It shows the track map ("Mov_map"), a split-time strip
// ("MOV_progress") and, while the car's electrics are too damaged, the lost-signal text
// ("TXT_lost_signal"): the map then stands still and the strip gets no figures. The
// overprint manager gives it its two data providers, which it owns.
#pragma once
#include <memory>

#include "game/overprints/OverprintView.h"
#include "game/overprints/SplitTimeBarController.h"
#include "game/overprints/ZOGOTrackMap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/SplitTimeBar.h"

class NavigatorMapView : public OverprintView {
public:
    // Where the signal is lost when the game configuration says nothing.
    static constexpr float kDefaultSignalLossThreshold = 0.5f;
    // The navigator's map is magnified this much each way.
    static constexpr float kMapZoom = 1.5f;

    explicit NavigatorMapView(CXR_ZFlashFile* movie);
    ~NavigatorMapView() override;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The base's attach; then the movie draws into the texture of the player's "GPSWorld"
    // when the player has one (else it keeps its own target).
    int32_t OnAttach(int32_t attachArg) override;
    // The movie's target goes back to its own and the map gives its picture back first.
    void OnDetach() override;
    // The plug-ins' update, then the strip's.
    void Update(float dt) override;
    // The strip's split count and super special stage mark from the configuration.
    void Setup(const GameData::OverprintConfig* config) override;

    // The provider held before goes; the new one is owned and reaches the map.
    void SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider);
    // The same for the strip's figures (withheld from the strip while the signal is lost).
    void SetSplitTimeDataProvider(SplitTimeBarController::IDataProvider* provider);
    // The signal is lost while the short-circuit level is above the threshold.
    void OnShortCircuit(bool active, float level);

    CXR_ZOGOTrackMap::IDataProvider* GetTrackMapDataProvider() const { return m_pTrackMapProvider.get(); }
    SplitTimeBarController::IDataProvider* GetSplitTimeDataProvider() const { return m_pSplitTimes.get(); }
    bool IsSignalLost() const { return m_bSignalLost; }
    float GetSignalLossThreshold() const { return m_fThreshold; }
    const CXR_ZOGOTrackMap& GetTrackMap() const { return m_oTrackMap; }
    Widgets::Widget& GetTrackMapWidget() { return m_oTrackMap.GetBinding(); }
    SplitTimeBarController& GetSplitTimeController() { return m_oSplitTimeController; }
    Widgets::Label& GetLostSignal() { return m_oLostSignal; }

protected:
    void OnTargetChosen() override;

private:
    Widgets::Label m_oLostSignal;
    CXR_ZOGOTrackMap m_oTrackMap;
    std::unique_ptr<CXR_ZOGOTrackMap::IDataProvider> m_pTrackMapProvider;
    Widgets::Racing::SplitTimeBar m_oProgress;
    SplitTimeBarController m_oSplitTimeController;
    std::unique_ptr<SplitTimeBarController::IDataProvider> m_pSplitTimes;
    float m_fThreshold = kDefaultSignalLossThreshold;
    bool m_bSignalLost = false;
};
