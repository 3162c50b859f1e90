/*
 * Opens each HUD movie in a slot of its own, finds the view that came with it and hands that view
 * the configuration and newly made data providers. A nonzero key marks a slot as loaded: loads
 * stop on it, unloads reset it, and the view getters answer null without it. The main overprint's
 * slot follows from m_iMode, so the mode must stay unchanged from load to unload.
 * SetRaceMacroController belongs before the loads, since providers take the controller when they
 * are made. LoadBaseOverprint belongs before LoadRaceOverprint, which gives the base view its
 * track-map provider.
 */
#include "game/overprints/OverprintManager.h"

#include "fsm/FSMFactory.h"
#include "game/overprints/RaceControllerLink.h"
#include "game/overprints/RaceObserver.h"
#include "game/overprints/RespawnController.h"
#include "game/overprints/ZVGOStartingGrid.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/PageFactory.h"
#include "libs/genericlib/Memory.h"

#include "game/gamedata/config/OverprintConfig.h"
#include "game/overprints/ChallengeSplitTimeBarDataProvider.h"
#include "game/overprints/ChallengeView.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/overprints/DefaultStandingsDataProvider.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NamesSource.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/SingleStageView.h"
#include "game/overprints/SuperSpecialStageSplitTimeDataProvider.h"
#include "game/overprints/ZOGOTrackMapDefaultDataProvider.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"

namespace {

// Shared by every manager and asked for providers only during a load, so a change here does not
// touch views already set up. Whoever installs it must set null again before destroying it.
OverprintManager::IOnlineProviders* s_pOnlineProviders = nullptr;

// Null when the slot has no view or its view is of another class, so a movie that came with an
// unexpected view is left without set-up instead of being misread.
template <class V>
V* ViewOf(const PlixMovieSlot& slot)
{
    return dynamic_cast<V*>(slot.GetView());
}

} // namespace

OverprintManager* OverprintManager::GetInstance()
{
    static OverprintManager instance;
    return &instance;
}

void OverprintManager::SetOnlineProviders(IOnlineProviders* providers) { s_pOnlineProviders = providers; }
OverprintManager::IOnlineProviders* OverprintManager::GetOnlineProviders() { return s_pOnlineProviders; }

OverprintManager::~OverprintManager()
{
    // The process's manager outlives the race: this matters only to a manager of its own.
    MemDeleteObject(m_pRespawnController);
}

CXR_ZPlayer* OverprintManager::Player() const { return m_pPlayer ? m_pPlayer : CXR_ZPlayer::GetInstance(); }

bool OverprintManager::Load(Slot slot, const char* movie)
{
    PlixMovieSlot& s = m_aSlots[slot];
    s.SetPlayer(Player());
    // The player's own view factory makes the view by the movie's name.
    if (!s.Load(movie, kLayer, kDepth, 0, ZUN::CObjectId(kRenderSection), false)) return false;
    CXR_ZFlashFile* opened = s.GetMovie();
    // Otherwise the movie's own stage colour would be drawn over the 3D view. A movie without a
    // display list still counts as loaded.
    if (CXR_ZDisplayList* stage = opened ? opened->GetDisplayList() : nullptr) stage->SetBackgroundEnabled(false);
    return true;
}

void OverprintManager::Unload(Slot slot)
{
    m_aSlots[slot].Unload();
}

// Time attack and online share the single stage's slot: mode 3 or 4 gives kSlotSingleStage, 1
// gives kSlotHotSeat and 2 gives kSlotChallenge.
OverprintManager::Slot OverprintManager::MainSlot() const
{
    return m_iMode == kHotSeat ? kSlotHotSeat : m_iMode == kChallenge ? kSlotChallenge : kSlotSingleStage;
}

GenericOverprintView* OverprintManager::GetBaseView() const
{
    return m_iBaseKey ? ViewOf<GenericOverprintView>(m_aSlots[kSlotBase]) : nullptr;
}

NavigatorMapView* OverprintManager::GetNavigatorView() const
{
    return m_iNavigatorKey ? ViewOf<NavigatorMapView>(m_aSlots[kSlotNavigator]) : nullptr;
}

CXR_ZVGOStartingGrid* OverprintManager::GetStartLightsView() const
{
    return m_iStartLightsKey ? ViewOf<CXR_ZVGOStartingGrid>(m_aSlots[kSlotStartLights]) : nullptr;
}

// In challenge mode MainSlot names the challenge movie, and it is the cast in ViewOf that decides
// the answer there, not a test of the mode.
SingleStageView* OverprintManager::GetSingleStageView() const
{
    return m_iMainKey ? ViewOf<SingleStageView>(m_aSlots[MainSlot()]) : nullptr;
}

// Makes a provider at each call, so the base view and the navigator each get one of their own.
// Modes 0 to 3 take the default kind, 4 asks the online library, and a number outside 0 to 4 gives
// null.
CXR_ZOGOTrackMap::IDataProvider* OverprintManager::MakeTrackMapProvider(int32_t mode) const
{
    if (mode == kOnline) return s_pOnlineProviders ? s_pOnlineProviders->MakeTrackMapProvider() : nullptr;
    return mode >= kSingleStage && mode < kOnline ? new CXR_ZOGOTrackMapDefaultDataProvider() : nullptr;
}

SplitTimeBarController::IDataProvider* OverprintManager::MakeSplitTimeProvider(const GameData::OverprintConfig& config) const
{
    switch (config.m_eHudMode) {
    case kSingleStage:
    case kHotSeat:
    case kTimeAttack:
        if (config.m_bSuperSpecial) return new SuperSpecialStageSplitTimeDataProvider(m_pRaceController);
        return new DefaultSplitTimeBarDataProvider(m_pRaceController);
    case kChallenge:
        // The challenge runs against its ghost.
        return new ChallengeSplitTimeBarDataProvider(true, 0.0f, 0.0f);
    case kOnline:
        return s_pOnlineProviders ? s_pOnlineProviders->MakeSplitTimeProvider(config.m_bSuperSpecial, config.m_iLapCount)
                                  : nullptr;
    default:
        return nullptr;
    }
}

void OverprintManager::LoadBaseOverprint(const GameData::OverprintConfig* config)
{
    if (m_iBaseKey || !config) return;
    if (!Load(kSlotBase, kBaseMovie)) return;
    // The key has to be stored first: GetBaseView answers null while it is 0.
    m_iBaseKey = m_aSlots[kSlotBase].GetKey();
    if (GenericOverprintView* view = GetBaseView()) view->Setup(config);
    if (config->m_pPlayerVideo) SetOverprintAlpha(config->m_pPlayerVideo->m_iHUDAlpha);
}

void OverprintManager::LoadNavigatorMap(const GameData::OverprintConfig* config)
{
    if (m_iNavigatorKey || !config) return;
    if (!Load(kSlotNavigator, kNavigatorMovie)) return;
    // From here the movie counts as loaded even if its view turns out to be of another class, so
    // UnloadNavigatorMap still closes it.
    m_iNavigatorKey = m_aSlots[kSlotNavigator].GetKey();
    NavigatorMapView* view = GetNavigatorView();
    if (!view) return;
    view->Setup(config);
    view->SetTrackMapDataProvider(MakeTrackMapProvider(config->m_eHudMode));
    view->SetSplitTimeDataProvider(MakeSplitTimeProvider(*config));
}

void OverprintManager::LoadRaceOverprint(const Participants& participants, const GameData::OverprintConfig* config)
{
    if (m_iMainKey || !config) return;
    // Done before the main movie opens, so the base view has its track-map provider even when that
    // load fails. A mode outside the known ones hands it null.
    if (GenericOverprintView* base = GetBaseView()) base->SetTrackMapDataProvider(MakeTrackMapProvider(config->m_eHudMode));
    m_iMode = config->m_eHudMode;
    // The previous provider belonged to the previous view, so the pointer must not carry over. A
    // challenge leaves it null, and OnRaceStarted then does nothing.
    m_pStandings = nullptr;
    if (m_iMode == kChallenge) {
        if (!Load(kSlotChallenge, kChallengeMovie)) return;
        if (ChallengeView* view = ViewOf<ChallengeView>(m_aSlots[kSlotChallenge])) {
            view->Setup(config);
            view->SetSplitTimeDataProvider(MakeSplitTimeProvider(*config));
            view->GetProgress().SetPlayerMarkerName("MOV_your_pos_SP");
            view->GetProgress().SetPlainWidgetName("MOV_your_pos_MP");
        }
        m_iMainKey = m_aSlots[kSlotChallenge].GetKey();
        if (config->m_pPlayerVideo) SetOverprintAlpha(config->m_pPlayerVideo->m_iHUDAlpha);
        return;
    }
    if (m_iMode < kSingleStage || m_iMode > kOnline) return;
    // The hot seat shows the single stage's strip and standings in a movie of its own.
    const Slot slot = m_iMode == kHotSeat ? kSlotHotSeat : kSlotSingleStage;
    if (!Load(slot, m_iMode == kHotSeat ? kHotSeatMovie : kSingleStageMovie)) return;
    SingleStageView* view = ViewOf<SingleStageView>(m_aSlots[slot]);
    if (view) {
        view->Setup(config);
        const bool online = m_iMode == kOnline;
        SingleStageStandingsController::IDataProvider* standings = nullptr;
        if (online) {
            // Without an installed maker standings stays null, and the view is handed that null.
            // An online race gets no field here; its participants arrive with OnRaceStarted.
            if (s_pOnlineProviders)
                standings = s_pOnlineProviders->MakeStandingsProvider(m_pRaceController, config->m_bSuperSpecial);
            view->SetNamesSource(new OnlineNamesSource());
        } else {
            standings = new DefaultStandingsDataProvider(m_pRaceController);
            standings->SetParticipants(participants);
            if (m_iMode == kTimeAttack) {
                const CVehicleCfg* first = participants.Count() ? participants[0] : nullptr;
                view->SetNamesSource(new TimeAttackNamesSource(first ? first->Pilot : ZUN::CObjectId()));
            } else {
                view->SetNamesSource(new DatabaseNamesSource(participants));
            }
        }
        view->SetSplitTimeDataProvider(MakeSplitTimeProvider(*config));
        if (standings) standings->SetSuperSpecialStage(config->m_bSuperSpecial);
        view->SetStandingsDataProvider(standings);
        // A second pointer to what the view owns, kept so that OnRaceStarted can reach the
        // provider; it is good only as long as the view lives.
        m_pStandings = standings;
        view->SetOnlineRows(online);
        // Both layouts use the same clips with their order exchanged: online the _MP marker and
        // news box come first and the _SP ones second, offline the other way round.
        view->SetFirstMarkerName(online ? "MOV_your_pos_MP" : "MOV_your_pos_SP");
        view->SetSecondMarkerName(online ? "MOV_your_pos_SP" : "MOV_your_pos_MP");
        view->SetFirstNewsBoxName(online ? "MOV_newsbox_MP" : "MOV_newsbox_SP");
        view->SetSecondNewsBoxName(online ? "MOV_newsbox_SP" : "MOV_newsbox_MP");
        view->SetOnlineLayout(online);
    }
    m_iMainKey = m_aSlots[slot].GetKey();
    if (config->m_pPlayerVideo) SetOverprintAlpha(config->m_pPlayerVideo->m_iHUDAlpha);
}

void OverprintManager::UnloadBaseOverprint()
{
    if (m_iBaseKey) Unload(kSlotBase);
    m_iBaseKey = 0;
    m_damageLink.Detach();
}

void OverprintManager::SetDamagePublisher(Publisher<GameData::VehicleDamages::DamageObserver>* damage)
{
    m_damageLink.Detach();
    if (damage) m_damageLink.SetPublisher(damage);
}

void OverprintManager::UnloadRaceOverprint()
{
    // MainSlot needs the mode of the load, which is why the mode is left alone here and GetMode
    // goes on reporting it.
    if (m_iMainKey) Unload(MainSlot());
    m_iMainKey = 0;
    // The provider goes with the view that owns it; a pointer kept here would let OnRaceStarted
    // reach a dead object.
    m_pStandings = nullptr;
}

void OverprintManager::UnloadNavigatorMap()
{
    if (m_iNavigatorKey) Unload(kSlotNavigator);
    m_iNavigatorKey = 0;
}

void OverprintManager::OnRaceStarted(const Participants& participants)
{
    if (m_pStandings) m_pStandings->SetParticipants(participants);
}

ChallengeView* OverprintManager::GetChallengeView() const
{
    return m_iMainKey && m_iMode == kChallenge ? ViewOf<ChallengeView>(m_aSlots[kSlotChallenge]) : nullptr;
}

void OverprintManager::RebindDataProviders()
{
    // The hot-seat view is a single-stage view with standings of its own.
    if (SingleStageView* view = GetSingleStageView()) view->RebindDataProviders();
    if (ChallengeView* view = GetChallengeView()) view->RebindDataProviders();
}

void OverprintManager::ApplyVideoOptions()
{
    if (GenericOverprintView* base = GetBaseView()) base->ApplyVideoOptions();
    if (SingleStageView* main = GetSingleStageView()) main->ApplyVideoOptions();
    if (ChallengeView* challenge = GetChallengeView()) challenge->ApplyVideoOptions();
}

// The movie is looked up by its key at each call, so no pointer to a movie that may have closed is
// held. A key of 0 changes nothing.
void OverprintManager::SetMovieAlpha(int32_t key, int32_t percent) const
{
    CXR_ZPlayer* player = Player();
    CXR_ZFlashFile* movie = player && key ? player->FindMovie(key) : nullptr;
    CXR_ZDisplayList* stage = movie ? movie->GetDisplayList() : nullptr;
    if (!stage) return;
    CXR_ZColorTransform colour;
    // Multiplied before dividing, as percent / 100 in whole numbers would be 0 for anything from 0
    // to 99: 50 gives 12750 / 100 = 127, and 33 gives 8415 / 100 = 84. The percentage is not
    // clamped, so callers keep it within 0 to 100.
    colour.mul[3] = int16_t(percent * 255 / 100);
    stage->SetRootColorTransform(colour);
}

void OverprintManager::SetOverprintAlpha(int32_t percent)
{
    SetMovieAlpha(m_iBaseKey, percent);
    SetMovieAlpha(m_iMainKey, percent);
}

void OverprintManager::OnShortCircuit(float level)
{
    // Any level above 0 counts as a short circuit: 0.4 passes true and 0.4, while 0 passes false
    // and 0.
    if (GenericOverprintView* base = GetBaseView()) base->OnShortCircuit(level > 0.0f, level);
    if (NavigatorMapView* navigator = GetNavigatorView()) navigator->OnShortCircuit(level > 0.0f, level);
}

void OverprintManager::OnDamageIncreased()
{
    if (GenericOverprintView* base = GetBaseView()) base->OnDamageIncreased();
}

void OverprintManager::AttachToRace()
{
    IObject* controller = RaceControllerLink::GetController();
    // The flag is set only when the controller accepts the observer, so a call that came too early
    // or was refused can be repeated. While it is set, a different controller is not taken up
    // until DetachFromRace has run.
    if (controller && !m_bObservingRaceController && controller->AddObserver(this)) {
        m_pObservedController = controller;
        m_bObservingRaceController = true;
    }
    HudRace::Observe(this);
}

void OverprintManager::DetachFromRace()
{
    if (m_bObservingRaceController) {
        // A controller already gone took its observers with it.
        if (RaceControllerLink::GetController() == m_pObservedController) m_pObservedController->RemoveObserver(this);
        m_pObservedController = nullptr;
        m_bObservingRaceController = false;
    }
    HudRace::Leave(this);
}

void OverprintManager::OnNotify(IObject* sender, int32_t event, uintptr_t)
{
    if (!HudRace::FromRace(sender) || (event != RaceEvent_Paused && event != RaceEvent_Resumed)) return;
    CXR_ZPlayer* player = Player();
    CXR_ZFlashFile* respawn = player && m_iRespawnKey ? player->FindMovie(m_iRespawnKey) : nullptr;
    if (!respawn) return;
    // The movie keeps whether its navigation was on and gives it back on resume; each does
    // nothing twice in a row.
    if (event == RaceEvent_Paused) respawn->Pause();
    else respawn->Resume();
}

void OverprintManager::CreateRespawnPage()
{
    if (m_pRespawnView) return;
    auto* pages = Widgets::Descriptors::CPageFactory::HasInstance() ? Widgets::Descriptors::CPageFactory::GetInstance()
                                                                    : nullptr;
    Widgets::View* page = pages ? pages->CreatePage(kRespawnPage, false) : nullptr;
    if (!page) return;
    // The page is kept even if no controller can be made below; further calls then do nothing
    // until DestroyRespawnPage.
    m_pRespawnView = page;
    page->RegisterActions();
    CFSMFactory* flows = CFSMFactory::HasInstance() ? CFSMFactory::GetInstance() : nullptr;
    ViewController* controller =
        flows ? flows->CreateController(ZUN::CObjectId(kRespawnControllerClass), page, GetGlobalMetadataRegistry(),
                                        nullptr, nullptr)
              : nullptr;
    m_pRespawnController = dynamic_cast<RespawnController*>(controller);
    // A controller of another class is stored nowhere, so it has to be deleted here.
    if (controller && !m_pRespawnController) MemDeleteObject(controller);
    if (m_pRespawnController) {
        page->SetController(m_pRespawnController);
        m_pRespawnController->SendEvent(ViewController::kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    }
    CXR_ZFlashFile* movie = page->GetMovie();
    m_iRespawnKey = movie ? movie->GetKey() : 0;
}

void OverprintManager::DestroyRespawnPage()
{
    if (m_pRespawnView) {
        // The page lets go of the controller before it is deleted, and the controller is deleted
        // last, so the page never holds a dead one while its own destruction runs.
        m_pRespawnView->SetController(nullptr);
        // The page's views close their movies as they go.
        MemDeleteObject(m_pRespawnView);
    }
    m_pRespawnView = nullptr;
    m_iRespawnKey = 0;
    MemDeleteObject(m_pRespawnController);
    m_pRespawnController = nullptr;
}

void OverprintManager::LoadSemaphore(const GameData::OverprintConfig* config)
{
    if (m_iStartLightsKey || !config) return;
    if (!Load(kSlotStartLights, kStartLightsMovie)) return;
    m_iStartLightsKey = m_aSlots[kSlotStartLights].GetKey();
    CXR_ZVGOStartingGrid* view = GetStartLightsView();
    if (!view) return;
    // A movie that opens paused is set running before its view is set up; nothing later in this
    // class would resume it.
    if (CXR_ZFlashFile* movie = m_aSlots[kSlotStartLights].GetMovie(); movie && movie->IsPaused()) movie->Resume();
    view->Setup(config);
}

void OverprintManager::UnloadSemaphore()
{
    if (m_iStartLightsKey) Unload(kSlotStartLights);
    m_iStartLightsKey = 0;
}
