/*
 * Follows the race the player drives and turns its events and the car's state in each frame into
 * the "Race" record and achievement events. Notices from PortalsManager drive Attach and Detach;
 * in between, OnNotify handles the race's own events, Update samples the car and OnPlayerFinished
 * writes the results. m_pRace may be touched only while m_raceLink still has a publisher, which
 * LiveRace and GetRace check. The statistics container is looked up again for each use, and
 * without one the record is simply not written.
 */
#include "game/gamedata/stats/observer/QELRaceObserver.h"

#include "fsm/PortalsManager.h"
#include "game/components/DamageComponent.h"
#include "game/gamedata/career/CareerStageStats.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/playermade/DisplayTexts.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/Pilot.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/GameObserverRegistry.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/VData.h"

namespace {

// Not an owner: the constructor sets it and the destructor clears it. With two observers alive,
// the one built last is found.
QELRaceObserver* g_raceObserver = nullptr;

constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
constexpr uint64_t kTracksRecordsKey = ZUN::Hash64("TracksRecordStats");

// The stages with cacti by the road: only there is the player's car listened to for hits.
constexpr const char* kCactusStages[] = {"Mexico_AB", "Mexico_CA", "Mexico_BC", "Mexico_AC",
                                         "Mexico_BA", "Mexico_CB", "SSS_Mexico"};

// The stage distance, race time and skid time that make a hairpin addict.
constexpr float kHairpinDistance = 1070.0f;
constexpr float kHairpinRaceTime = 45.0f;
constexpr float kHairpinSkidTime = 6.0f;

// A cactus counts as put down when its up axis leans below this, or when hit harder than
// the threshold worked out from its mass.
constexpr float kCactusLyingDot = 0.25f;
constexpr float kCactusImpulsePerMass = 6.0f;
constexpr float kCactusNoMassThreshold = 10000000.0f;

constexpr float kMetresPerSecondToKmh = 3.6f;

bool IsCactusStage(uint64_t track)
{
    for (const char* stage : kCactusStages)
        if (ZUN::CObjectId(stage).Get64() == track) return true;
    return false;
}

} // namespace

// The registry makes the observer by its id (the main-menu configuration asks for it).
const bool s_creatorRegistered = dblib::GetGameObserverRegistry()->RegisterCreator(QELRaceObserver::kObserverId, &QELRaceObserver::Create);

namespace {

// The career's stage statistics read the player's car, what is left of the stage and the
// race's fall-off test on the track line here, where the race's vehicles are known.
const Physics::Vehicle* ReadCareerPlayer(CXR_BaseVehicle* player, float& distanceToEnd, bool& fallingOff)
{
    // The player must not be null. When either component is missing the result is null and both
    // outputs stay unwritten, so a caller may read them only after a non-null result.
    CXR_PhysicsComponent* car = player->GetPhysicsComponent();
    CXR_PlayComponent* play = player->GetPlayComponent();
    if (!car || !play) return nullptr;
    distanceToEnd = play->GetFollower().GetDistanceToEnd();
    fallingOff = CXR_PhysicsComponent::IsFallingOff(*car, play->GetCurrentSample());
    return car;
}

} // namespace

QELRaceObserver::QELRaceObserver()
{
    // The reader is a free function without observer state, so it can stay installed after this
    // observer is destroyed.
    GameData::CareerStageStats::SetPlayerReader(&ReadCareerPlayer);
    m_children.Reserve(kReservedChildren);
    g_raceObserver = this;
    PortalsManager::GetInstance()->AddObserver(this);
}

QELRaceObserver::~QELRaceObserver()
{
    m_collisions.Detach();
    // The link is asked before it is detached, since its publisher is the only sign that m_pRace
    // still points to a living race. Detaching first would skip RemoveObserver and leave the race
    // holding a pointer to a destroyed observer.
    if (m_pRace && m_raceLink.GetPublisher()) m_pRace->RemoveObserver(this);
    m_raceLink.Detach();
    PortalsManager::GetInstance()->RemoveObserver(this);
    // Cleared only when it still names this observer, so destroying an older one does not hide a
    // newer one.
    if (g_raceObserver == this) g_raceObserver = nullptr;
}

QELRaceObserver* QELRaceObserver::GetInstance() { return g_raceObserver; }

dblib::GameObserver* QELRaceObserver::Create() { return MemNew<QELRaceObserver>(); }

GameStats::StatsContainer* QELRaceObserver::FindStatsContainer()
{
    // The cast is unchecked: whatever is registered under this key has to be a StatsContainer. A
    // failed lookup passes through as null, which the callers test.
    return static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey));
}

// Gathers what the container cannot see for itself (online or not, whether the human had a car,
// the driver's name) and hands it over in one outcome. A null race is accepted and counts as
// offline and without a car.
void QELRaceObserver::UpdateRaceStatistics(const ZUN::CObjectId& category, CAbsRace* race)
{
    GameStats::StatsContainer* stats = FindStatsContainer();
    if (!stats) return;
    GameStats::RaceOutcome outcome;
    outcome.online = race && race->GetSettings() && race->GetSettings()->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnline);
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    outcome.hasPlayerVehicle = human && human->vehicle;
    // The driver's shown name goes with the run into the track's records.
    TextLib::TextEntry name;
    // The pilot comes from the record, not from the race, so the name is found even when the race
    // is null. The text entry is declared outside this block and so outlives the call that uses
    // the outcome.
    if (const DB::IPilot* pilot = DB::FindPilot(ZUN::CObjectId::FromHash(stats->Race.Pilot))) {
        name = pilot->GetCompleteName();
        outcome.driverName = GameData::GetDisplayText(name);
    }
    auto* records = static_cast<GameStats::TracksRecordStats*>(dblib::GetGameStatsRegistry()->Find(kTracksRecordsKey));
    if (stats->UpdateRaceStatistics(category, outcome, records)) OnRaceEnded();
}

void QELRaceObserver::OnRaceEnded() { SetActiveState(false); }

void QELRaceObserver::RefreshDerivedStatistics()
{
    if (GameStats::StatsContainer* stats = FindStatsContainer()) stats->RefreshDerivedStatistics();
}

void QELRaceObserver::AddChild(QELChildRaceObserver* child)
{
    if (!child) return;
    // A child listed twice would be stepped twice in each frame, and RemoveChild, which stops at
    // the first match, would leave one entry behind.
    for (QELChildRaceObserver* listed : m_children)
        if (listed == child) return;
    m_children.PushBack(child);
}

void QELRaceObserver::RemoveChild(QELChildRaceObserver* child)
{
    for (size_t i = 0; i < m_children.Count(); ++i) {
        if (m_children[i] != child) continue;
        m_children.RemoveAt(i);
        return;
    }
}

void QELRaceObserver::Report(const char* event, int32_t value)
{
    // The value is reduced to a flag: 1 arrives as true, 0 as false.
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, value != 0);
}

void QELRaceObserver::SetActiveState(bool active)
{
    // OnActiveChanged runs only on a real change, so repeated pauses or a Detach after a pause do
    // not announce the same state twice.
    if (m_bActive == active) return;
    SetActive(active);
    OnActiveChanged();
}

CXR_BaseVehicle* QELRaceObserver::GetPlayerVehicle() const
{
    // Goes through GetRace, so a race whose link has dropped gives null here instead of being
    // read.
    const CAbsRace* race = GetRace();
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    return human ? human->vehicle : nullptr;
}

void QELRaceObserver::OnStatsLoaded()
{
    GameStats::StatsContainer* stats = FindStatsContainer();
    if (!stats) return;
    stats->m_OfflineGameStats.RecomputeAll();
    stats->m_OnlineGameStats.RecomputeAll();
}

void QELRaceObserver::ResetStats()
{
    m_oSkid.Reset();
    m_oJump.Reset();
    // The children are told before the record is cleared, so in OnStatsReset they can still read
    // the values of the previous race.
    for (QELChildRaceObserver* child : m_children) child->OnStatsReset();
    if (GameStats::StatsContainer* stats = FindStatsContainer()) stats->Race.Clear();
}

void QELRaceObserver::BeginRaceStats(const CAbsRace* race)
{
    ResetStats();
    // At this point the record is already cleared but does not yet name the stage, car or driver;
    // a child cannot read them from it in OnRaceStarted.
    for (QELChildRaceObserver* child : m_children) child->OnRaceStarted();
    GameStats::StatsContainer* stats = FindStatsContainer();
    if (!stats) return;
    CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (settings) stats->Race.Track = settings->Track.Get64();
    stats->Race.MaxVelocity = 0.0f;
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    // The cast lets one comparison reject both ends: with 8 participants, index 8 fails directly
    // and -1 fails because it becomes a huge number. In either case cfg is null and both ids below
    // become 0.
    const CVehicleCfg* cfg = human && settings && size_t(human->index) < settings->Partecipant.Count()
                                 ? settings->Partecipant[size_t(human->index)]
                                 : nullptr;
    stats->Race.Vehicle = human && human->vehicle && cfg ? cfg->GetVehicle()->Get64() : 0;
    stats->Race.Pilot = human && human->vehicle && cfg ? cfg->GetPilot()->Get64() : 0;
}

// The record is filled only when the container, the followed race and the human's results all
// exist, but the children are told in every case.
void QELRaceObserver::OnPlayerFinished(int32_t position, bool crossedFinishLine)
{
    GameStats::StatsContainer* stats = FindStatsContainer();
    CAbsRace* followed = LiveRace();
    const VData* human = followed ? followed->GetHumanVData(0) : nullptr;
    if (stats && human && human->results) {
        const CAbsVehicleResults& results = *human->results;
        GameStats::RaceStats& race = stats->Race;
        // The three times treat an invalid result differently. With 95.2 s all of them hold 95.2.
        // With -1, RaceResultTime is -1, RacedTime is 0 and RecordTime is kNoRecordTime. With 4000
        // s, RaceResultTime is -1 and RecordTime kNoRecordTime, yet RacedTime keeps the 4000
        // seconds driven.
        const bool valid = results.fRaceTime > 0.0f && results.fRaceTime < kMaxValidRaceTime;
        race.Position = position;
        race.BestLapTime = results.fBestLap;
        race.RaceResultTime = valid ? results.fRaceTime : -1.0f;
        race.RacedTime = results.fRaceTime < 0.0f ? 0.0f : results.fRaceTime;
        race.DistanceRun = results.fDistanceRun;
        const DamageComponent* damage = human->vehicle ? human->vehicle->GetDamageComponent() : nullptr;
        race.VehicleDamaged = damage && damage->HasDamage();
        race.PlayerFinished = true;
        race.HasCrossedFinishLine = crossedFinishLine;
        // Without a car and its physics component TrackTime is left as it was, while the rest of
        // the result is still written.
        if (human->vehicle && human->vehicle->GetPhysicsComponent()) {
            race.TrackTime.RecordTime = valid ? results.fRaceTime : GameStats::kNoRecordTime;
            CAbsRaceSettings* settings = followed->GetSettings();
            if (settings && size_t(human->index) < settings->Partecipant.Count())
                race.TrackTime.UsedCar = settings->Partecipant[size_t(human->index)]->GetVehicle()->Get64();
        }
    }
    for (QELChildRaceObserver* child : m_children) child->OnPlayerFinished(position, crossedFinishLine);
}

void QELRaceObserver::ForwardRaceNotice(int32_t a, int32_t b, int32_t c, CAbsRace* race)
{
    for (QELChildRaceObserver* child : m_children) child->OnRaceNotice(a, b, c, race);
}

void QELRaceObserver::Attach()
{
    // A race announced while another is still followed: the old one is let go first.
    if (m_pRace) Detach();
    if (!CurrentRace) return;
    // Followed only while the race can say it goes.
    if (!m_raceLink.SetPublisher(CurrentRace->GetLifeCycleEventsPublisher()) || !m_raceLink.GetPublisher()) return;
    // Both the link and m_pRace must be set before GetPlayerVehicle is called below, because
    // GetRace returns null until then.
    m_pRace = CurrentRace;
    m_pRace->AddObserver(this);
    GameStats::StatsContainer* stats = FindStatsContainer();
    CXR_BaseVehicle* player = GetPlayerVehicle();
    CXR_PhysicsComponent* car = player ? player->GetPhysicsComponent() : nullptr;
    // The stage of the record is still the one raced before this attach.
    if (stats && car && !IsSubscribedToCollisions() && IsCactusStage(stats->Race.Track) &&
        DB::FindTrack(ZUN::CObjectId::FromHash(stats->Race.Track)))
        car->SubscribeCollisions(m_collisions);
    // Has to stay after the stage test above: it clears the record and writes the new stage over
    // Race.Track.
    BeginRaceStats();
}

void QELRaceObserver::Detach()
{
    if (!m_pRace) return;
    // Done while m_pRace is still set, so an OnActiveChanged override can still ask for the race.
    SetActiveState(false);
    m_collisions.Detach();
    // A race whose link is gone was freed: its observer list went with it.
    if (m_raceLink.GetPublisher()) m_pRace->RemoveObserver(this);
    m_raceLink.Detach();
    m_pRace = nullptr;
}

CAbsRace* QELRaceObserver::LiveRace()
{
    // Here the publisher is already null, so Detach skips RemoveObserver and only drops its own
    // pointers. GetRace hides such a race too, but being const it leaves the stale pointer in
    // place.
    if (m_pRace && !m_raceLink.GetPublisher()) Detach();
    return m_pRace;
}

void QELRaceObserver::OnRaceGone()
{
    // Called from inside the race's release, while the race still stands.
    if (m_pRace) Detach();
}

void QELRaceObserver::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Portal notices are handled before the race is looked at, since kRaceRunning arrives when
    // there may be no race followed yet.
    if (source == PortalsManager::GetInstance()) {
        if (event == PortalsManager::kRaceRunning)
            Attach();
        else if (event == PortalsManager::kRaceStopped || event == PortalsManager::kRaceLeft)
            Detach();
        return;
    }
    CAbsRace* followed = LiveRace();
    if (!followed || source != followed) return;
    GameStats::StatsContainer* stats = FindStatsContainer();
    if (!stats) return;
    switch (event) {
    case RaceEvent_RewindUsed:
        // The argument counts from 0: a first notice with 0 stores 1, one with 2 stores 3. The
        // value is overwritten, whereas respawns are counted up one by one.
        stats->Race.UsedRewind = int32_t(argument) + 1;
        break;
    case RaceEvent_RespawnRequest:
        ++stats->Race.UsedRespawns;
        break;
    case RaceEvent_Resumed:
        SetActiveState(true);
        break;
    case RaceEvent_Paused:
        SetActiveState(false);
        break;
    case RaceEvent_StateChanged:
        if (argument == 1) {
            // Attach has begun the record already; state 1 begins it again, so rewinds and
            // respawns noted before it are dropped.
            BeginRaceStats();
        } else if (argument == 3) {
            SetActiveState(true);
            Report("RACE_START", 1);
        } else if (argument == 4) {
            SetActiveState(false);
        }
        break;
    default:
        break;
    }
}

void QELRaceObserver::Update(float frameTime)
{
    GameStats::StatsContainer* stats = FindStatsContainer();
    CAbsRace* followed = LiveRace();
    if (!stats || !followed) return;
    CAbsRaceSettings* settings = followed->GetSettings();
    // During a rewind nothing is sampled: trackers, maxima, children and the DURING_RACE event all
    // wait.
    if (settings && settings->Rewinding) return;
    CXR_BaseVehicle* player = GetPlayerVehicle();
    CXR_PhysicsComponent* car = player ? player->GetPhysicsComponent() : nullptr;
    if (car) {
        GameStats::RaceStats& race = stats->Race;
        // The skid tracker must be updated before the tests below, which read its m_bEnded,
        // m_fLength and m_fTotalTime for this frame.
        m_oSkid.Update(frameTime, *car, false);
        if (m_oSkid.m_bEnded && m_oSkid.m_fLength > race.LongestSkid) race.LongestSkid = m_oSkid.m_fLength;
        const CXR_PlayComponent* play = player->GetPlayComponent();
        m_oJump.Update(frameTime, *car, false,
                       CXR_PhysicsComponent::IsFallingOff(*car, play ? play->GetCurrentSample() : nullptr));
        if (m_oJump.m_bLanded) {
            race.LongestJump = std::max(race.LongestJump, m_oJump.m_fLength);
            race.HighestJump = std::max(race.HighestJump, m_oJump.m_fHighest);
        }
        // The record is kept in km/h: a speed of 50 m/s is stored as 180 if nothing faster came
        // before.
        race.MaxVelocity = std::max(race.MaxVelocity, car->GetSpeed() * kMetresPerSecondToKmh);
        // Row 1 of the rotation is the car's up axis: its y is the dot with the world's up.
        if (car->m_oReference.m_mRotation.m[1][1] < kRolledOverDot) Report("CAR_ROLLED_OVER", 1);
        const VData* human = followed->GetHumanVData(0);
        const float raceTime = human && human->results ? human->results->fRaceTime : 0.0f;
        // Distance, race time and total skid time must all fit in the same frame. Nothing
        // remembers an earlier report, so the event is sent again in each frame in which they
        // still do.
        if (car->m_sData.fDistance > kHairpinDistance && raceTime < kHairpinRaceTime &&
            m_oSkid.m_fTotalTime >= kHairpinSkidTime)
            Report("HAIRPIN_ADDICTED_ACHIEVED", 1);
    }
    // Children are stepped even when the player has no car, so they must accept a null player. The
    // loop walks the list itself, not a copy, so the list has to stay unchanged meanwhile.
    for (QELChildRaceObserver* child : m_children) child->Update(frameTime, player, followed);
    Report("DURING_RACE", 0);
}

void QELRaceObserver::OnCollision(const Physics::CollisionReport& report)
{
    static const uint64_t kCactus = ZUN::CObjectId("Cactus").Get64();
    const Physics::Object* cactus = report.otherObject;
    if (!cactus || cactus->GetId().Get64() != kCactus) return;
    // Worked out once per run, at the first cactus hit.
    static const float s_threshold = [cactus] {
        const float inverseMass = cactus->GetInverseMass();
        return inverseMass > 0.0f ? kCactusImpulsePerMass * inverseMass : kCactusNoMassThreshold;
    }();
    // An upright cactus gives 1 and one lying flat gives 0; 0.25 corresponds to a lean of about 75
    // degrees. Past that lean any touch counts, however weak.
    const float upDot = cactus->GetGraphicMatrix().m[1][1];
    if (upDot < kCactusLyingDot || report.impulse > s_threshold) Report("CACTUS_PUT_DOWN", 1);
}
