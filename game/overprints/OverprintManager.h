// The in-race head-up display of the one running race: the overprint movies over the 3D
// view (the base layer, the mode's main overprint), the car's navigator screen, and the
// data providers their views read. The race flow shows it once the race is built (loads)
// and hides it when the race is left (unloads); in between it re-hands the providers at the
// race start and keeps the views in line with the HUD options.
//
// The views come from the movie player's view factory, which picks the class by the
// movie's name; the manager only sets them up. The online race's providers belong to the
// online library, which sits above this one: it installs their maker here.
#pragma once
#include <cstdint>

#include "game/gamedata/damage/VehicleDamages.h"
#include "game/overprints/SingleStageStandingsController.h"
#include "game/overprints/SplitTimeBarController.h"
#include "game/overprints/ZOGOTrackMap.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Publisher.h"
#include "libs/plixplayer/PlixMovieSlot.h"

class ChallengeView;
class CXR_ZPlayer;
class CXR_ZVGOStartingGrid;
class GenericOverprintView;
class RespawnController;
namespace Widgets {
class View;
}
class NavigatorMapView;
class SingleStageView;
namespace GameData {
class OverprintConfig;
}

// It hears the player's car's damage record (the short circuit reaches the navigator) and
// observes the race controller and the current race (a pause holds the respawn page).
class OverprintManager : public IObject, public GameData::VehicleDamages::DamageObserver {
public:
    // The HUD modes of the overprint configuration.
    enum Mode : int32_t { kSingleStage = 0, kHotSeat = 1, kChallenge = 2, kTimeAttack = 3, kOnline = 4 };
    using Participants = ZUN::CGrowableArray<CVehicleCfg*>;

    static constexpr const char* kBaseMovie = "Menu\\base_overprint.mwf";
    static constexpr const char* kNavigatorMovie = "Menu\\navigator_map.mwf";
    static constexpr const char* kSingleStageMovie = "Menu\\SS_overprint.mwf";
    static constexpr const char* kHotSeatMovie = "Menu\\hot_seat_overprint.mwf";
    static constexpr const char* kChallengeMovie = "Menu\\challenge_overprint.mwf";
    static constexpr const char* kStartLightsMovie = "Menu\\semaphore_lights.mwf";
    static constexpr const char* kRespawnPage = "Respawn";
    static constexpr const char* kRespawnControllerClass = "RespawnController";
    static constexpr const char* kRenderSection = "FRONT_RENDER_SECTION";
    static constexpr int32_t kLayer = 2;
    static constexpr int32_t kDepth = 0;

    // The online race's providers, made by the online library. Each answer is owned by the
    // caller; null when it cannot be made.
    class IOnlineProviders {
    public:
        virtual ~IOnlineProviders() = default;
        virtual CXR_ZOGOTrackMap::IDataProvider* MakeTrackMapProvider() = 0;
        virtual SplitTimeBarController::IDataProvider* MakeSplitTimeProvider(bool superSpecialStage, int splitCount) = 0;
        virtual SingleStageStandingsController::IDataProvider* MakeStandingsProvider(void* raceController,
                                                                                     bool superSpecialStage) = 0;
    };

    // The one manager, made on first use.
    static OverprintManager* GetInstance();
    // Not owned; null: an online race shows no online figures.
    static void SetOnlineProviders(IOnlineProviders* providers);
    static IOnlineProviders* GetOnlineProviders();

    OverprintManager() = default;
    // Closes nothing: the player closes its movies itself when it goes (the one manager
    // lives to the end of the process, possibly after the player).
    ~OverprintManager() override;
    OverprintManager(const OverprintManager&) = delete;
    OverprintManager& operator=(const OverprintManager&) = delete;

    // The player the movies open in; null (the default): the application's at each load.
    void SetPlayer(CXR_ZPlayer* player) { m_pPlayer = player; }
    // The race's macro controller (kept for the providers that are made with it; null when
    // it goes).
    void SetRaceMacroController(void* controller) { m_pRaceController = controller; }
    void* GetRaceMacroController() const { return m_pRaceController; }

    // Each loads its movie once per show (a second call finds it loaded and does nothing)
    // and sets its view up with the configuration, which must outlive the show.
    void LoadBaseOverprint(const GameData::OverprintConfig* config);
    // With the track-map and split-time providers of the mode.
    void LoadNavigatorMap(const GameData::OverprintConfig* config);
    // The mode's main overprint with its names source and providers; the base overprint
    // also gets the mode's track-map provider.
    void LoadRaceOverprint(const Participants& participants, const GameData::OverprintConfig* config);

    // The "Respawn" page with its controller, told "REFRESH" once; the start lights.
    void CreateRespawnPage();
    void LoadSemaphore(const GameData::OverprintConfig* config);

    void DestroyRespawnPage();
    void UnloadSemaphore();
    void UnloadBaseOverprint();
    void UnloadRaceOverprint();
    void UnloadNavigatorMap();

    // Observes the race controller (once) and the current race, when they exist.
    void AttachToRace();
    void DetachFromRace();
    // From the current race only: a pause holds the respawn page (its navigation off), the
    // resume gives it back as it was. Anything else changes nothing.
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;

    // The race's field as the start knows it reaches the standings provider.
    void OnRaceStarted(const Participants& participants);
    // The main view hands its names source and providers to its controllers again.
    void RebindDataProviders();
    // Each loaded view shows its elements by the HUD options again.
    void ApplyVideoOptions();
    // The base and the main overprint drawn at that opacity: alpha multiplier
    // trunc(percent x 255 / 100) (100 gives 255), colours unchanged.
    void SetOverprintAlpha(int32_t percent);
    // Listens to the race car's damage record from now on (leaving the one heard before;
    // null: none). Unloading the base overprint stops listening.
    void SetDamagePublisher(Publisher<GameData::VehicleDamages::DamageObserver>* damage);
    Publisher<GameData::VehicleDamages::DamageObserver>* GetDamagePublisher() const { return m_damageLink.GetPublisher(); }

    // The car's electrics were damaged (level 0: repaired): the navigator may lose its signal.
    void OnShortCircuit(float level) override;
    void OnDamageChanged(GameData::VehicleDamages&) override {}
    // A part of the car took a blow: the base overprint replays its damage clip.
    void OnDamageRise(const ZUN::CObjectId&, float) override { OnDamageIncreased(); }
    void OnDamageIncreased();

    int32_t GetMode() const { return m_iMode; }
    int32_t GetBaseKey() const { return m_iBaseKey; }
    int32_t GetMainKey() const { return m_iMainKey; }
    int32_t GetNavigatorKey() const { return m_iNavigatorKey; }
    int32_t GetStartLightsKey() const { return m_iStartLightsKey; }
    int32_t GetRespawnKey() const { return m_iRespawnKey; }
    bool IsObservingRaceController() const { return m_bObservingRaceController; }
    CXR_ZVGOStartingGrid* GetStartLightsView() const;
    Widgets::View* GetRespawnView() const { return m_pRespawnView; }
    RespawnController* GetRespawnController() const { return m_pRespawnController; }
    GenericOverprintView* GetBaseView() const;
    NavigatorMapView* GetNavigatorView() const;
    // The main overprint's view when it is the single-stage kind (single stage, time attack,
    // online, and the hot seat's, which is one with standings of its own).
    SingleStageView* GetSingleStageView() const;
    ChallengeView* GetChallengeView() const;
    // The standings provider the main view was given (the view owns it).
    SingleStageStandingsController::IDataProvider* GetStandingsProvider() const { return m_pStandings; }

private:
    enum Slot { kSlotSingleStage, kSlotHotSeat, kSlotChallenge, kSlotBase, kSlotStartLights, kSlotNavigator, kSlotCount };

    CXR_ZPlayer* Player() const;
    bool Load(Slot slot, const char* movie);
    void Unload(Slot slot);
    Slot MainSlot() const;
    CXR_ZOGOTrackMap::IDataProvider* MakeTrackMapProvider(int32_t mode) const;
    SplitTimeBarController::IDataProvider* MakeSplitTimeProvider(const GameData::OverprintConfig& config) const;
    void SetMovieAlpha(int32_t key, int32_t percent) const;

    CXR_ZPlayer* m_pPlayer = nullptr;
    void* m_pRaceController = nullptr;
    // The race controller observed (it may go before the manager hears of it: the pointer
    // is only compared, never followed, once the link no longer names it).
    IObject* m_pObservedController = nullptr;
    bool m_bObservingRaceController = false;
    int32_t m_iRespawnKey = 0;
    int32_t m_iStartLightsKey = 0;
    RespawnController* m_pRespawnController = nullptr;
    Widgets::View* m_pRespawnView = nullptr;
    PlixMovieSlot m_aSlots[kSlotCount];
    int32_t m_iBaseKey = 0;
    int32_t m_iMainKey = 0;
    int32_t m_iNavigatorKey = 0;
    int32_t m_iMode = kSingleStage;
    // Owned by the main view.
    SingleStageStandingsController::IDataProvider* m_pStandings = nullptr;
    SubscriberHelper<GameData::VehicleDamages::DamageObserver> m_damageLink{this};
};
