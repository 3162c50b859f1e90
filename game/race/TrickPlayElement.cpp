// Scoring a rider's tricks and combos.
#include "game/race/TrickPlayElement.h"

#include <algorithm>

#include "game/race/Trick.h"
#include "game/race/TrickVehicleElement.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

// Turns the tricks of a session into four running point totals. The first Update subscribes to the
// container of the vehicle's trick element; from then on each committed trick earns difficulty and
// performance points, and each landing with at least one trick earns the combo bonuses. Both
// handlers build an increment, send it to the observers and only then add it to the totals. No
// points are given until SetPointConfig has supplied a configuration.
ZUN_METADATA_DEFINE(TrickPlayElement::Params, "TrickPlayElementSettings")
{
    // The struct id hashes the same string as GetClassId, which is not the name registered above;
    // the two hashes have to stay equal.
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("TrickPlayElementParams"));
    c.Member("bNotUsed", &TrickPlayElement::Params::bNotUsed);
}

ZUN_METADATA_DEFINE(TrickPlayElement::Points, "TrickPlayElementPoints")
{
    using P = TrickPlayElement::Points;
    c.Member("m_DifficultyPoints", &P::m_DifficultyPoints);
    c.Member("m_PerformancePoints", &P::m_PerformancePoints);
    c.Member("m_VarietyPoints", &P::m_VarietyPoints);
    c.Member("m_AudienceInvolvmentPoints", &P::m_AudienceInvolvmentPoints);
}

ZUN_METADATA_DEFINE(TrickPlayElement::PointsUpdateParams, "TrickPlayElementUpdateParams")
{
    c.Member("m_PrevSessionState", &TrickPlayElement::PointsUpdateParams::m_PrevSessionState);
    c.Member("m_Increment", &TrickPlayElement::PointsUpdateParams::m_Increment);
}

ZUN_METADATA_DEFINE(TrickPlayElement, "TrickPlayElement")
{
    c.Parent<PlayElement>().StructId(ZUN::Hash64("TrickPlayElement"));
    c.Member("m_bNotUsed", &TrickPlayElement::m_bNotUsed);
}

// TrickRaceElement::Enter finds the scorer by this same hash, so the two strings must change
// together.
TrickPlayElement::Params::Params() { Id = ZUN::CObjectId::FromHash(ZUN::Hash64("TrickPlayElement")); }

uint64_t TrickPlayElement::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("TrickPlayElementParams");
    return s_id;
}

PlayElement* TrickPlayElement::Params::CreateElement() const { return MemNew<TrickPlayElement>(); }

TrickPlayElement::TrickPlayElement() { m_history.Reserve(kMaxCombos); }

TrickPlayElement::~TrickPlayElement()
{
    m_subscription.Detach();
    m_observers.Destroy();
}

uint64_t TrickPlayElement::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("TrickPlayElement");
    return s_id;
}

void TrickPlayElement::Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                            const Settings* settings, const PlayElement::Params* params)
{
    PlayElement::Init(play, physics, ai, settings, params);
    // A new Init forgets the landed combos too, so each of them can earn its variety and audience
    // points again.
    m_history.Clear();
    m_points = Points();
    m_iFallCount = 0;
}

void TrickPlayElement::Update(float, CXR_BaseVehicle* const*, int)
{
    if (m_bLookedUp || m_subscription.GetPublisher()) return;
    // Set before the lookup, so a failed one is not repeated on later steps: the trick element
    // must already have its container when the first update runs.
    m_bLookedUp = true;
    if (!m_pPhysics) return;
    m_pTricks = dynamic_cast<TrickVehicleElement*>(m_pPhysics->FindElement(ZUN::CObjectId("TRICKS")));
    if (m_pTricks && m_pTricks->GetContainer()) Subscribe(*m_pTricks->GetContainer());
}

void TrickPlayElement::Subscribe(TrickContainer& container) { m_subscription.SetPublisher(&container.GetListeners()); }

void TrickPlayElement::Send(const Points& increment, const Trick* trick)
{
    PointsUpdateParams record;
    // The totals are copied before the callers add the increment, so an observer gets the new
    // totals as previous state plus increment. The record lives on the stack and is gone after the
    // call.
    record.m_PrevSessionState = m_points;
    record.m_Increment = increment;
    record.m_pTrick = trick;
    const ZUN::Metadata::Class* recordClass = PointsUpdateParams::GetMetaClass();
    m_observers.NotifyAll(&Observer::OnPointsUpdate, recordClass, record);
}

// The newest trick is the last in the list. Its difficulty falls by one with each repetition but
// not below 1: a trick worth 5 earns 5 the first time, 3 the third and 1 from the fifth on.
void TrickPlayElement::OnTrickPerformed(const TrickContainer::SessionList& session)
{
    if (session.Empty() || !m_pPointConfig) return;
    const Trick* trick = session[session.Count() - 1];
    Points increment;
    // The count already holds this completion: a first performance earns the full points.
    increment.m_DifficultyPoints = std::max(1, trick->DifficultyPoints - trick->RepetionCount + 1);
    increment.m_PerformancePoints =
        std::max(1, trick->PerformancePoints - m_pPointConfig->TrickFallPerformanceDecrease * m_iFallCount);
    Send(increment, trick);
    m_points.m_DifficultyPoints += increment.m_DifficultyPoints;
    m_points.m_PerformancePoints += increment.m_PerformancePoints;
}

void TrickPlayElement::OnSessionEnded(const TrickContainer::SessionList& session)
{
    // A jump without tricks sends nothing and is not recorded as a combo.
    if (session.Empty() || !m_pPointConfig) return;
    Points increment;
    // Variety and audience points are paid only the first time a combo is landed. With the default
    // configuration, three tricks in a new order give a bonus of (3 - 1) * 2 = 4: difficulty 4,
    // performance 4, variety 3 + 4 = 7. Landed again, the same combo gives variety 4 and no
    // audience points.
    if (RecordCombo(session) == 1) {
        increment.m_VarietyPoints = m_pPointConfig->VarietyTrickPoints;
        for (const Trick* trick : session) increment.m_AudienceInvolvmentPoints += trick->AudienceInvolvmentPoints;
    }
    if (session.Count() > 1) {
        const int32_t bonus = int32_t(session.Count() - 1) * m_pPointConfig->ComboLengthPoints;
        increment.m_DifficultyPoints = bonus;
        increment.m_PerformancePoints = bonus;
        increment.m_VarietyPoints += bonus;
    }
    // The null trick marks this record as a landing's bonus. It is sent even when all four
    // increments are zero, as for a single trick landed before.
    Send(increment, nullptr);
    m_points.m_DifficultyPoints += increment.m_DifficultyPoints;
    m_points.m_PerformancePoints += increment.m_PerformancePoints;
    m_points.m_VarietyPoints += increment.m_VarietyPoints;
    m_points.m_AudienceInvolvmentPoints += increment.m_AudienceInvolvmentPoints;
}

// Two combos are the same when they hold the same Trick objects in the same order, so A then B
// differs from B then A.
int32_t TrickPlayElement::RecordCombo(const TrickContainer::SessionList& session)
{
    const size_t n = session.Count();
    for (Combo& combo : m_history) {
        // Equal counts also keep the index below inside tricks, since a stored count never exceeds
        // kMaxComboTricks.
        if (combo.count != n) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) same = combo.tricks[i] == session[i];
        if (same) return ++combo.timesSeen;
    }
    Combo* entry;
    if (m_history.Count() < kMaxCombos) {
        entry = m_history.PushBack(Combo());
    } else {
        // The oldest entry makes room.
        entry = &m_history[0];
        *entry = Combo();
    }
    // Without an entry the combo still counts as new; it is just not remembered.
    if (!entry) return 1;
    entry->timesSeen = 1;
    entry->count = uint32_t(std::min(n, kMaxComboTricks));
    for (size_t i = 0; i < entry->count; ++i) entry->tricks[i] = session[i];
    return 1;
}
