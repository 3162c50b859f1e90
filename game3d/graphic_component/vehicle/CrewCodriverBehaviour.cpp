/*
 * Runs the co-driver's clips once per update: the shared reactions come first, then the lean, then
 * a pace-note clip, and a manual run of the animator closes the update so that all of them show
 * together. The pace-note listener just raises a flag, which the next full update uses and clears.
 * Nothing is played before the slots are built.
 */
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"

#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverNotification.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, CrewCodriverBehaviour> s_registerCrewCodriver(
    CrewCodriverBehaviour::kClassId);
} // namespace

void CrewCodriverBehaviour::PaceNoteListener::OnCodriverNotification(const CodriverNotification& notification)
{
    if (notification.GetKind() == CodriverNotification::kPacenotes) Pending = true;
}

CrewCodriverBehaviour::~CrewCodriverBehaviour() { m_paceNotesLink.Detach(); }

bool CrewCodriverBehaviour::Initialize(GraphicComponentInterface* owner)
{
    const bool ok = CrewAnimationsBehaviour::Initialize(owner);
    // Done even when the base set-up failed, so that the states and the lean filter start from
    // rest either way.
    ResetAnimations();
    return ok;
}

void CrewCodriverBehaviour::ResetAnimations()
{
    CrewAnimationsBehaviour::ResetAnimations();
    m_PaceNoteState = kIdle;
    m_PaceNoteIndex = 0;
    m_LeanFilter.ResetState();
}

void CrewCodriverBehaviour::SubscribePaceNotes(CodriverComponent* codriver)
{
    if (codriver)
        codriver->Subscribe(m_paceNotesLink);
    else
        m_paceNotesLink.Detach();
}

void CrewCodriverBehaviour::Lean(const CockpitBehaviourInput& input)
{
    bool sideA = false;
    const float v = StepLean(m_LeanFilter, input, &sideA);
    for (AnimationSlot* slot : m_CategorySlots[kBodyRight]) {
        // A delta clip of the side not leaned to leaves the animator; any other clip stays on it
        // and is silenced by a blend of 0.
        if (slot->IsDelta() && !sideA) {
            slot->Remove();
            continue;
        }
        if (slot->IsDelta()) slot->Ensure();
        slot->SetNormalizedTime(v);
        slot->SetBlend(sideA ? 0.8f : 0.0f);
    }
    for (AnimationSlot* slot : m_CategorySlots[kBodyLeft]) {
        if (slot->IsDelta() && sideA) {
            slot->Remove();
            continue;
        }
        if (slot->IsDelta()) slot->Ensure();
        slot->SetNormalizedTime(v);
        slot->SetBlend(sideA ? 0.0f : 0.8f);
    }
}

void CrewCodriverBehaviour::Update(BehaviourInput* input)
{
    const CockpitBehaviourInput* crew = CrewInput(input);
    if (!crew || !m_bSlotsBuilt) return;
    CrewAnimationsBehaviour::Update(input);
    Lean(*crew);
    if (m_PaceNoteState == kIdle && m_PaceNotes.Pending) {
        if (AnimationSlot* slot = PickRandom(kUntagged, &m_PaceNoteIndex)) {
            slot->Ensure();
            m_PaceNoteState = kPlaying;
        }
    }
    // A clip started just above already advances by this update's time. The index must stay as
    // picked until the clip ends.
    if (m_PaceNoteState == kPlaying && !At(kUntagged, m_PaceNoteIndex)->PlayOnce(input->m_fTime2)) m_PaceNoteState = kIdle;
    m_pAnimator->ManualUpdate();
    // Cleared even if a clip was still playing or the category is empty: a note read during a
    // reaction is dropped, not queued.
    m_PaceNotes.Pending = false;
}

} // namespace GCLib
