/*
 * Watches one vehicle through a race and turns changes in its state into scored clips for the
 * race's list. Init copies the tuning values; Reset clears the flags and looks up the hole-shot
 * element, so hole shots are seen only after a Reset. Update compares the present state with flags
 * kept from earlier steps, so a lasting state such as a fall gives one event. AddHighlight then
 * places the event around the race clock, takes its worth from Score and passes it to the
 * HighlightsManager, which may still turn it down.
 */
#include "libs/gamelib/HighlightsDetector.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/HighlightsManager.h"
#include "libs/gamelib/HoleShot.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/TrickPerformer.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Rider.h"
#include "libs/physics/VehicleElement.h"
#include "libs/physics/Wheel.h"

ZUN_METADATA_DEFINE(HighlightsDetector::Params, "HighlightsDetectorParams")
{
    using P = HighlightsDetector::Params;
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("HighlightsDetectorParams"));
    c.Member("HighlightsDuration", &P::HighlightsDuration);
    c.Member("First4PosBonus", &P::First4PosBonus);
    c.Member("Second4PosBonus", &P::Second4PosBonus);
    c.Member("Third4PosBonus", &P::Third4PosBonus);
    c.Member("Fourth4PosBonus", &P::Fourth4PosBonus);
    c.Member("LapBonus", &P::LapBonus);
    c.Member("StartRaceScore", &P::StartRaceScore);
    c.Member("BurningStartScore", &P::BurningStartScore);
    c.Member("HoleshotScore", &P::HoleshotScore);
    c.Member("ScrubScore", &P::ScrubScore);
    c.Member("JumpMultiScore", &P::JumpMultiScore);
    c.Member("TricksScore", &P::TricksScore);
    c.Member("OvertakesScore", &P::OvertakesScore);
    c.Member("OvertakesMultiScore", &P::OvertakesMultiScore);
    c.Member("FallScore", &P::FallScore);
    c.Member("EndRaceScore", &P::EndRaceScore);
    c.Member("HumanBonus", &P::HumanBonus);
}

ZUN_METADATA_DEFINE(HighlightsDetector, "HighlightsDetector")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("HighlightsDetector"));
    c.Member("Falled", &HighlightsDetector::Falled);
    c.Member("HighlightsDuration", &HighlightsDetector::HighlightsDuration);
    c.Member("LapBonus", &HighlightsDetector::LapBonus);
    c.Member("HumanBonus", &HighlightsDetector::HumanBonus);
}

HighlightsDetector::Params::Params() { Id = ZUN::CObjectId("HighlightsDetector"); }

uint64_t HighlightsDetector::Params::GetClassId() const
{
    // Hashed once, on the first call, from the same string the registration gives to StructId, so
    // the two ids agree.
    static const uint64_t s_id = ZUN::Hash64("HighlightsDetectorParams");
    return s_id;
}

PlayElement* HighlightsDetector::Params::CreateElement() const { return MemNew<HighlightsDetector>(); }

uint64_t HighlightsDetector::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("HighlightsDetector");
    return s_id;
}

void HighlightsDetector::Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                              const Settings* settings, const PlayElement::Params* params)
{
    PlayElement::Init(play, physics, ai, settings, params);
    // Null params leave the three members as they stand, which is 5 s, 10 and 10 unless something
    // has written them.
    if (const auto* p = static_cast<const Params*>(params)) {
        HighlightsDuration = p->HighlightsDuration;
        LapBonus = p->LapBonus;
        HumanBonus = p->HumanBonus;
    }
}

void HighlightsDetector::Reset()
{
    Falled = false;
    m_bStartReported = m_bFinishReported = m_bHoleShotReported = m_bAirborne = m_bGainPending = m_bTrick = false;
    // No place known yet: the next Update that gets past its state test takes the current place as
    // the baseline, so the starting order is not a gain.
    m_iPlace = -1;
    m_fGainStart = 0.0f;
    // The cast is unchecked and relies on the element found under this id being a HoleShot. Null
    // is allowed, and Update then reports no hole shot.
    m_pHoleShot = m_pPlay ? static_cast<const HoleShot*>(m_pPlay->FindPlayElement(ZUN::CObjectId("HoleShot"))) : nullptr;
}

// Adds up laps, place, kind and human bonus. With a lap and human bonus of 10, a Second4PosBonus
// of 20 and a TricksScore of 30, a human at place 5 with lap count 2 gets 3 * 10 + 20 + 30 + 10 =
// 90 for a trick.
int HighlightsDetector::Score(int position, int laps, int type, bool human) const
{
    const auto* p = static_cast<const Params*>(m_pParams);
    if (!p) return (laps + 1) * LapBonus + (human ? HumanBonus : 0);
    const int bonus = position < 4 ? p->First4PosBonus : position < 8 ? p->Second4PosBonus : position < 12 ? p->Third4PosBonus : p->Fourth4PosBonus;
    // Indexed by Type, so the order here has to follow the enum; a type out of range adds 0.
    const int32_t scores[kTypeCount] = {p->StartRaceScore, p->BurningStartScore, p->HoleshotScore, p->ScrubScore,
                                        p->JumpMultiScore, p->TricksScore,     p->OvertakesScore, p->OvertakesMultiScore,
                                        p->FallScore,      p->EndRaceScore};
    const int kind = type >= 0 && type < kTypeCount ? scores[type] : 0;
    return (laps + 1) * LapBonus + bonus + kind + (human ? HumanBonus : 0);
}

// Builds the event and offers it to the race's list. Update sets its flags before calling this, so
// a moment dropped here or by the manager is not offered again on the next step.
void HighlightsDetector::AddHighlight(int type, float offset)
{
    CAbsRace* race = m_pPlay ? m_pPlay->GetRace() : nullptr;
    CXR_BaseVehicleManager* vehicles = race ? race->GetVehicleManager() : nullptr;
    CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr;
    if (!play) return;
    const bool human = m_pPhysics && (m_pPhysics->GetState() & CXR_PlayComponent::kStateHuman);
    HighlightEvent e;
    // The clip is centred on the moment, and offset shifts it. With a duration of 5 s, a fall at
    // 40 s gives a clip from 37.5 to 42.5. The race start passes +2.5, so its clip begins at the
    // present clock instead.
    e.StartTime = m_pPlay->GetRaceClock() - HighlightsDuration * 0.5f + offset;
    e.Type = type;
    e.Duration = HighlightsDuration;
    e.Score = Score(m_pPlay->GetPosition(), m_pPlay->GetHighestLapCount(), type, human);
    e.VehicleIndex_Target = m_pPlay->m_iVehicleIndex;
    // No marker yet: the manager asks the replay for one only if it decides to keep the event.
    e.MarkerId = 0;
    e.DistanceFromEnd = m_pPlay->GetLapDistance();
    play->GetHighlights().AddEvent(e);
}

// One wheel on the ground is enough to say no. Null wheels are skipped, and a vehicle without
// physics is never airborne.
bool HighlightsDetector::IsAirborne(const CXR_BaseVehicle* vehicle) const
{
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!physics) return false;
    for (int i = 0; i < physics->GetWheelCount(); ++i)
        if (const Physics::Wheel* w = physics->GetWheel(i); w && w->IsOnGround()) return false;
    return true;
}

const TrickPerformer* HighlightsDetector::FindTrickPerformer() const
{
    if (!m_pPhysics) return nullptr;
    // The cast gives null for a null element as well as for one of another type, so neither needs
    // its own test.
    for (Physics::VehicleElement* e : m_pPhysics->GetElements())
        if (const auto* tricks = dynamic_cast<const TrickPerformer*>(e)) return tricks;
    return nullptr;
}

void HighlightsDetector::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    CAbsRace* race = m_pPlay ? m_pPlay->GetRace() : nullptr;
    const int state = race ? race->GetCurrentStateType() : 0;
    // A null m_pPlay leaves the state at 0 and returns here, which is why the code below uses
    // m_pPlay without testing it.
    if (state != 3 && state != 4) return;
    const float now = m_pPlay->GetRaceClock();
    const uint32_t flags = m_pPhysics ? m_pPhysics->GetState() : 0;
    const bool human = m_pPhysics && m_pPhysics->GetConfig() && m_pPhysics->GetConfig()->IsHuman();
    const int place = m_pPlay->GetPosition();

    // A rider coming off is a moment once per fall; getting up again ends it.
    const auto* rider = m_pPhysics ? dynamic_cast<const Physics::Rider*>(m_pPhysics->FindElement(ZUN::CObjectId("Rider"))) : nullptr;
    if (rider && rider->HasFallen() && !Falled) {
        Falled = true;
        AddHighlight(kFall, 0.0f);
    } else if (Falled && !(rider && rider->HasFallen())) {
        Falled = false;
    }
    if (!m_bStartReported && human) {
        m_bStartReported = true;
        AddHighlight(kRaceStart, HighlightsDuration * 0.5f);
    }
    // Computer-driven vehicles get a finish clip only when they are in first place (0) on the step
    // that sees the finished flag.
    if (!m_bFinishReported && (flags & CXR_PlayComponent::kStateFinished) && (human || place == 0)) {
        m_bFinishReported = true;
        AddHighlight(kRaceEnd, 0.0f);
    }
    // Places gained count once held 2 s; three or more at once are a multiple overtake.
    if (m_iPlace < 0) m_iPlace = place;
    // m_iPlace is the baseline and stays put while a gain is pending, so further places gained add
    // to the same gain without restarting its clock. Losing places without a pending gain moves
    // the baseline at once.
    if (!m_bGainPending) {
        if (place < m_iPlace) {
            m_bGainPending = true;
            m_fGainStart = now;
        } else {
            m_iPlace = place;
        }
    } else if (place >= m_iPlace) {
        m_iPlace = place;
        m_bGainPending = false;
    } else if (now > m_fGainStart + kGainHold) {
        // From baseline 6, holding place 4 gives an overtake (4 < 4 fails) and place 3 a multiple
        // one. The offset of -2 s moves the clip back to centre on when the gain began, not when
        // it was confirmed. Up to 10 s on the clock the gain is dropped, yet the baseline still
        // moves.
        if (now > kGainNotBefore) AddHighlight(place < m_iPlace - 2 ? kMultipleOvertakes : kOvertake, -kGainHold);
        m_iPlace = place;
        m_bGainPending = false;
    }
    if (m_pHoleShot && !m_bHoleShotReported && m_pHoleShot->AlreadyTaken) {
        // Set whatever the place, so a vehicle that reaches the point behind others and later
        // takes the lead gets no hole shot.
        m_bHoleShotReported = true;
        if (place == 0) AddHighlight(kHoleShot, 0.0f);
    }
    const bool airborne = IsAirborne(m_pPlay->Owner);
    // The pack is counted only on the step the vehicle leaves the ground; others taking off later
    // do not count until it has landed and jumped again.
    if (airborne && !m_bAirborne) {
        m_bAirborne = true;
        int together = 0;
        for (int i = 0; vehicles && i < count; ++i) {
            const CXR_PlayComponent* other = vehicles[i] ? vehicles[i]->GetPlayComponent() : nullptr;
            if (!other) continue;
            const float ahead = m_pPlay->GetLapDistance() - other->GetLapDistance();
            if (ahead >= 0.0f && ahead < kJumpWindow && IsAirborne(vehicles[i])) ++together;
        }
        // The vehicle's own difference is 0, so it counts itself when it is in the list: it takes
        // three others in the window to reach 4.
        if (together > kJumpCount) AddHighlight(kJump, 0.0f);
    } else if (!airborne) {
        m_bAirborne = false;
    }
    // A trick is a moment when it begins; without a trick element or its container nothing
    // changes.
    if (const TrickPerformer* tricks = FindTrickPerformer(); tricks && tricks->HasTrickContainer()) {
        const bool performing = tricks->IsPerformingTrick();
        if (performing && !m_bTrick) {
            m_bTrick = true;
            AddHighlight(kTricks, 0.0f);
        } else if (!performing && m_bTrick) {
            m_bTrick = false;
        }
    }
}
