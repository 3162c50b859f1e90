// The HUD layer every race shows under the mode's main overprint: the wrong-way warning
// ("MOV_wrongway"), the pace-note arrows ("MOV_arrows"), the rewinds left ("MOV_rewind_pc"),
// the lap time ("MOV_laptime", the race time on a super special stage), the damage
// indicator ("MOV_repair"), the ghost switch notice ("MOV_ghost"), the track map ("Mov_Map": the scales of the race,
// shown by the directional assistance option, and the data provider the overprint manager
// gives it, owned by the view) and the car's dashboard gauge, a movie of its own that this
// view opens, feeds and closes. While the car's electrics short-circuit the view makes the
// gauge flicker and its needles drop.
#pragma once
#include <memory>

#include "game/overprints/CurrentLapTimeController.h"
#include "game/overprints/DamageStatus.h"
#include "game/overprints/DamageStatusController.h"
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/PaceNoteController.h"
#include "game/overprints/PhantomVisibilityController.h"
#include "game/overprints/PhantomVisibilityWidget.h"
#include "game/overprints/RewindOverprintController.h"
#include "game/overprints/ShortCircuitEffect.h"
#include "game/overprints/ZOGOTrackMap.h"
#include "libs/widget/Time.h"
#include "libs/widget/Widget.h"
#include "libs/widget/racing/PaceNote.h"
#include "libs/widget/racing/Rewind.h"
#include "libs/widget/racing/WrongWay.h"

class CXR_ZVGOGaugeDynamicRPM;

class GenericOverprintView : public OverprintView {
public:
    explicit GenericOverprintView(CXR_ZFlashFile* movie);
    ~GenericOverprintView() override;

    static constexpr const char* kDamageClip = "MOV_repair";
    // A block of the movie no race of ours shows.
    static constexpr const char* kTeamModeClip = "MOV_equipe_mode";
    // The pace-note signs' pictures, named by the game configuration's pace-note icons.
    static constexpr const char* kArrowIconsSet = "GfxPak/IconsArrows.lib";
    static constexpr uint32_t kUnnamedDamageColour = 0xFFFFFFFF;
    // Where the rev needle rests while the short circuit drops it, in the needle's degrees.
    static constexpr float kRevNeedleRestDegrees = -36.0f;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The gauge's movie goes with the view.
    void OnDetach() override;
    // The controllers, the short circuit's step over the gauge, then the plug-ins.
    void Update(float dt) override;
    // The map's scales, the lap time's kind and the car's gauge from the configuration, then
    // the options.
    void Setup(const GameData::OverprintConfig* config) override;
    // The track map shows when the player's directional assistance is 1 (the map) and the
    // mode's is 0, the pace-note arrows when both are 0; the rewinds left when the race
    // allows rewinds and by option, the damage indicator, the lap time and the gauge by
    // theirs.
    void ApplyVideoOptions() override;

    // Level above 0: the gauge flickers by the level. 0 (a repair): the gauge is its
    // controllers' again at once.
    void OnShortCircuit(bool active, float level);
    bool IsShortCircuitActive() const { return m_bShortCircuit; }
    // The damage indicator replays its clip from where it stands.
    void OnDamageIncreased();

    // The provider held before goes; the new one is owned and reaches the map.
    void SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider);
    CXR_ZOGOTrackMap::IDataProvider* GetTrackMapDataProvider() const { return m_pTrackMapProvider.get(); }

    const CXR_ZOGOTrackMap& GetTrackMap() const { return m_oTrackMap; }
    Widgets::Widget& GetTrackMapWidget() { return m_oTrackMap.GetBinding(); }
    Widgets::Time& GetLapTime() { return m_oLapTime; }
    CurrentLapTimeController& GetLapTimeController() { return m_oLapTimeController; }
    WrongWayController& GetWrongWayController() { return m_oWrongWayController; }
    PaceNoteController& GetPaceNoteController() { return m_oPaceNoteController; }
    Widgets::Racing::PaceNote& GetPaceNotes() { return m_oPaceNote; }
    Widgets::Racing::Rewind& GetRewinds() { return m_oRewindPc; }
    Widgets::Racing::Rewind& GetHiddenRewinds() { return m_oRewind; }
    RewindOverprintController& GetRewindController() { return m_oRewindController; }
    PhantomVisibilityWidget& GetGhostSwitch() { return m_oGhost; }
    PhantomVisibilityController& GetGhostController() { return m_oGhostController; }
    DamageStatus& GetDamageStatus() { return m_oDamage; }
    DamageStatusController& GetDamageStatusController() { return m_oDamageController; }
    // Null when the car names no gauge or its movie did not open.
    CXR_ZVGOGaugeDynamicRPM* GetGauge() const { return m_pGauge; }
    ShortCircuitEffect& GetShortCircuitEffect() { return m_oShortCircuit; }

protected:
    void OnTargetChosen() override;

private:
    // The damage configuration's levels, each in its named colour, reach the damage widget.
    void AddDamageLevels(CXR_ZFlashFile* movie);
    void OpenGauge(const char* movie);
    void CloseGauge();
    // The effect's channels reach the gauge (after the step).
    void ApplyShortCircuitToGauge();

    Widgets::Racing::WrongWay m_oWrongWay;
    Widgets::Racing::PaceNote m_oPaceNote;
    Widgets::Racing::Rewind m_oRewindPc;
    Widgets::Racing::Rewind m_oRewind;
    Widgets::Time m_oLapTime;
    WrongWayController m_oWrongWayController;
    CurrentLapTimeController m_oLapTimeController;
    DamageStatus m_oDamage;
    PhantomVisibilityWidget m_oGhost;
    PaceNoteController m_oPaceNoteController;
    RewindOverprintController m_oRewindController;
    DamageStatusController m_oDamageController;
    PhantomVisibilityController m_oGhostController;
    CXR_ZOGOTrackMap m_oTrackMap;
    std::unique_ptr<CXR_ZOGOTrackMap::IDataProvider> m_pTrackMapProvider;
    CXR_ZVGOGaugeDynamicRPM* m_pGauge = nullptr;
    ShortCircuitEffect m_oShortCircuit;
    bool m_bShortCircuit = false;
};
