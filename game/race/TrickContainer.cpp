// The trick session of a jump.
#include "game/race/TrickContainer.h"

#include "game/race/Trick.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

// Turns the button sequences entered during a jump into a list of performed tricks. Update drives
// it each step: the control button arms the matching, OfferCandidate keeps the best completed
// sequence, and CommitCandidate appends it to the session list and makes it the performing trick.
// One timer serves two phases: with no trick performing it measures the wait before a timed
// commit, afterwards the running animation. StartSession and EndSession bracket the jump, and
// outside them Update only processes the button.
QEL_INPUT_ITEM_CLASS_ID(TrickContainer::TrickControlButton, "TrickContainer::TrickControlButton")

ZUN_METADATA_DEFINE(TrickContainer::TrickControlButton, "TrickContainer::TrickControlButton")
{
    c.Parent<Input::ImpulsiveInputItem>().StructId(ZUN::Hash64("TrickContainer::TrickControlButton"));
}

ZUN_METADATA_DEFINE(TrickContainer::PointConfig, "TrickContainer::PointConfig")
{
    using P = TrickContainer::PointConfig;
    c.Member("RepetionDifficultyDecrease", &P::RepetionDifficultyDecrease);
    c.Member("TrickFallPerformanceDecrease", &P::TrickFallPerformanceDecrease);
    c.Member("VarietyTrickPoints", &P::VarietyTrickPoints);
    c.Member("ComboLengthPoints", &P::ComboLengthPoints);
}

ZUN_METADATA_DEFINE(TrickContainer::JumpConditions, "TrickContainer::JumpConditions")
{
    using J = TrickContainer::JumpConditions;
    c.Member("JumpMinPitchDeg", &J::JumpMinPitchDeg);
    c.Member("FallMaxPitchDeg", &J::FallMaxPitchDeg);
    c.Member("JumpMaxRollDeg", &J::JumpMaxRollDeg);
    c.Member("FallMinRollDeg", &J::FallMinRollDeg);
}

ZUN_METADATA_DEFINE(TrickContainer, "TrickContainer")
{
    c.Parent<Input::AutomaContainer>().StructId(ZUN::Hash64("TrickContainer"));
    c.Member("m_bTrickSessionActive", &TrickContainer::m_bTrickSessionActive);
    c.Member("m_bTrickButtonDown", &TrickContainer::m_bTrickButtonDown);
    // The quoted names are the data's keys and differ from the fields here: ControlButton, Points
    // and Jump are free to be renamed, their strings are not.
    c.Member("TrickControlButton", &TrickContainer::ControlButton);
    c.Member("TrickDuration", &TrickContainer::TrickDuration);
    c.Member("PointConfig", &TrickContainer::Points);
    c.Member("JumpConditions", &TrickContainer::Jump);
}

void TrickContainer::TrickControlButton::OnPress(InputItemEvent*)
{
    if (m_pContainer) m_pContainer->OnButtonDown();
}

void TrickContainer::TrickControlButton::OnRelease(InputItemEvent*)
{
    if (m_pContainer) m_pContainer->OnButtonUp();
}

TrickContainer::TrickContainer()
{
    m_session.Reserve(16);
    ControlButton.SetContainer(this);
}

void TrickContainer::Bind(CAbsRace* race)
{
    Init();
    ControlButton.SetContainer(this);
    m_pRace = race;
    for (Input::Automa* automa : AutomaList)
        if (Trick* trick = dynamic_cast<Trick*>(automa)) trick->SetOwner(this);
}

void TrickContainer::StartSession()
{
    ResetAll();
    m_bTrickSessionActive = true;
    m_fSessionTimer = 0.0f;
    m_pCandidate = nullptr;
    m_pPerforming = nullptr;
    m_session.Clear();
    m_listeners.NotifyAll(&Listener::OnSessionStarted);
}

void TrickContainer::CommitCandidate()
{
    // With nothing to commit the running trick, the timer and the automata stay untouched, so
    // callers need no check of their own.
    if (!m_pCandidate) return;
    m_session.PushBack(m_pCandidate);
    // Listeners are told before m_pPerforming changes: they find the new trick at the end of the
    // list, not yet through GetPerformingTrick.
    m_listeners.NotifyAll(&Listener::OnTrickPerformed, m_session);
    m_pPerforming = m_pCandidate;
    m_pCandidate = nullptr;
    m_fSessionTimer = 0.0f;
    ResetAll();
}

void TrickContainer::EndSession()
{
    if (!m_bTrickSessionActive) return;
    m_bTrickSessionActive = false;
    // The list is cleared only after this call, because the landing bonus is worked out from it.
    m_listeners.NotifyAll(&Listener::OnSessionEnded, m_session);
    m_session.Clear();
}

void TrickContainer::Update(InputProcessContext* context)
{
    // Runs outside a session too, so a button already held at take-off is known to be down.
    ControlButton.Process(context);
    if (!m_bTrickSessionActive) return;
    m_fSessionTimer += context ? context->m_fFrameTime : 0.0f;
    if (!m_pPerforming) {
        if (TrickDuration > 0.0f && m_fSessionTimer >= TrickDuration) {
            CommitCandidate();
            // CommitCandidate returns early without a candidate, so the timer and automata are
            // reset here as well. With a TrickDuration of 1.0 and steps of 0.25 s, the fourth step
            // gets here.
            m_fSessionTimer = 0.0f;
            ResetAll();
        }
        if (m_bTrickButtonDown) Input::AutomaContainer::Process(context);
    } else if (m_fSessionTimer >= m_pPerforming->AnimationLength) {
        m_listeners.NotifyAll(&Listener::OnTrickAnimationEnded, m_session);
        m_fSessionTimer = 0.0f;
        m_pPerforming = nullptr;
        ResetAll();
    }
    int unfinished = 0;
    for (const Input::Automa* automa : AutomaList)
        if (automa && !automa->IsFinished()) ++unfinished;
    // With no automaton left unfinished, waiting could bring no longer sequence, so the candidate
    // goes in at once.
    if (unfinished == 0) CommitCandidate();
}

void TrickContainer::SetInputMode(int mode)
{
    if (m_pRace) m_pRace->SetInputMode(mode);
}

void TrickContainer::OnButtonDown()
{
    m_bTrickButtonDown = true;
    SetInputMode(1);
}

void TrickContainer::OnButtonUp()
{
    CommitCandidate();
    m_bTrickButtonDown = false;
    SetInputMode(0);
}

void TrickContainer::OfferCandidate(Trick* trick)
{
    // Each completed sequence restarts the wait, leaving time to extend it: after a three-input
    // trick a five-input one replaces it, but a second five-input one does not.
    m_fSessionTimer = 0.0f;
    if (!m_pCandidate || trick->InputEvents.Count() > m_pCandidate->InputEvents.Count()) m_pCandidate = trick;
}
