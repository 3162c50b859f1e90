// The HUD layer every race shows under the mode's main overprint. What stands of it so far:
// the wrong-way warning ("MOV_wrongway"), the lap time ("MOV_laptime", the race time on a
// super special stage) and the track map ("Mov_Map": the scales of the race, shown by the
// directional assistance option, and the data provider the overprint manager gives it,
// owned by the view).
#pragma once
#include <memory>

#include "game/overprints/CurrentLapTimeController.h"
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/ZOGOTrackMap.h"
#include "libs/widget/Time.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/WrongWay.h"

class GenericOverprintView : public OverprintView {
public:
    explicit GenericOverprintView(CXR_ZFlashFile* movie);
    ~GenericOverprintView() override;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The wrong-way and lap-time controllers, then the plug-ins.
    void Update(float dt) override;
    // The map's scales and the lap time's kind from the configuration, then the options.
    void Setup(const GameData::OverprintConfig* config) override;
    // The track map shows when the player's directional assistance is 1 (the map) and the
    // mode's is 0; the lap time by the stage-time option.
    void ApplyVideoOptions() override;

    // The provider held before goes; the new one is owned and reaches the map.
    void SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider);
    CXR_ZOGOTrackMap::IDataProvider* GetTrackMapDataProvider() const { return m_pTrackMapProvider.get(); }

    const CXR_ZOGOTrackMap& GetTrackMap() const { return m_oTrackMap; }
    Widgets::Widget& GetTrackMapWidget() { return m_oTrackMapWidget; }
    Widgets::Time& GetLapTime() { return m_oLapTime; }
    CurrentLapTimeController& GetLapTimeController() { return m_oLapTimeController; }
    WrongWayController& GetWrongWayController() { return m_oWrongWayController; }

protected:
    void OnTargetChosen() override;

private:
    Widgets::Racing::WrongWay m_oWrongWay;
    Widgets::Time m_oLapTime;
    WrongWayController m_oWrongWayController;
    CurrentLapTimeController m_oLapTimeController;
    CXR_ZOGOTrackMap m_oTrackMap;
    Widgets::Widget m_oTrackMapWidget;
    std::unique_ptr<CXR_ZOGOTrackMap::IDataProvider> m_pTrackMapProvider;
};
