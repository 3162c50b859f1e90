// The HUD layer every race shows under the mode's main overprint. What stands of it so far
// is its track map ("Mov_Map"): the scales of the race, shown by the directional assistance
// option, and the data provider the overprint manager gives it (owned by the view).
#pragma once
#include <memory>

#include "game/overprints/OverprintView.h"
#include "game/overprints/ZOGOTrackMap.h"
#include "libs/widget/Widget.h"

class GenericOverprintView : public OverprintView {
public:
    explicit GenericOverprintView(CXR_ZFlashFile* movie);
    ~GenericOverprintView() override;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The map's scales from the configuration, then the options.
    void Setup(const GameData::OverprintConfig* config) override;
    // The track map shows when the player's directional assistance is 1 (the map) and the
    // mode's is 0.
    void ApplyVideoOptions() override;

    // The provider held before goes; the new one is owned and reaches the map.
    void SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider);
    CXR_ZOGOTrackMap::IDataProvider* GetTrackMapDataProvider() const { return m_pTrackMapProvider.get(); }

    const CXR_ZOGOTrackMap& GetTrackMap() const { return m_oTrackMap; }
    Widgets::Widget& GetTrackMapWidget() { return m_oTrackMapWidget; }

private:
    CXR_ZOGOTrackMap m_oTrackMap;
    Widgets::Widget m_oTrackMapWidget;
    std::unique_ptr<CXR_ZOGOTrackMap::IDataProvider> m_pTrackMapProvider;
};
