/*
 * Loads the crew's animation clips, sorts them into slots by category and plays the bump, crash
 * and end reactions. LoadAnimations gathers records from the list file, BuildAnimationSlots turns
 * them into slots on the crew's animator, and LoadAndBuildOnce runs both; until that has
 * succeeded, Update does nothing. The records hold references to the clips that the slots point
 * to. Each reaction goes from idle to playing and back when PlayOnce reports the clip's end.
 */
#include "game3d/graphic_component/vehicle/CrewAnimationsBehaviour.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/vehicle/AnimationsInfoList.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/GraphicComponentAnimated.h"
#include "libs/genericlib/Random.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Threads.h"
#include "platform/render/World.h"

namespace GCLib {

// A tag's position is also its index into m_CategorySlots, which is read with Category values such
// as kHandbrake, so the order has to match that enum.
const char* const CrewAnimationsBehaviour::kCategoryTags[kCategoryCount] = {
    "GearDown", "GearUp",    "Handbrake", "LeverDown", "LeverUp", "SteeringLeft", "SteeringRight",
    "BodyLeft", "BodyRight", "Crash",     "EndBad",    "EndGood", "Bump",         ""};

// ---- AnimationSlot ----

void AnimationSlot::Ensure()
{
    // A clip that is already held is not added a second time, so callers may call this freely
    // before playing.
    if (IsHeld()) return;
    animator->AddAnimation(animation, 0.0f);
    added = 1;
}

void AnimationSlot::Remove()
{
    animator->RemoveAnimation(animation);
    added = 0;
}

// The clip's index is looked up on each call instead of being kept. The clip has to be in the
// animator here; SetBlend is the one that checks for a missing clip.
void AnimationSlot::SetTime(float time) { animator->SetAnimTime(animator->FindAnimation(animation), time); }

float AnimationSlot::GetTime() const { return animator->GetAnimTime(animator->FindAnimation(animation)); }

// Maps 0..1 onto the clip's range without clamping: a clip from 2 to 6 with f = 0.25 is set to 3.
void AnimationSlot::SetNormalizedTime(float f) { SetTime(startTime + (endTime - startTime) * f); }

float AnimationSlot::GetNormalizedTime() const
{
    const float length = endTime - startTime;
    // A clip of no length reports 0 instead of dividing by zero.
    return length != 0.0f ? (GetTime() - startTime) / length : 0.0f;
}

void AnimationSlot::SetBlend(float weight)
{
    const int at = animator->FindAnimation(animation);
    if (at >= 0) animator->SetAnimBlendingFactor(at, weight);
}

// Returns true while the clip still runs. At time 0.9 with an end of 1.0, a dt of 0.2 would reach
// 1.1, so the clip is removed and false is returned; the time is not set to the end first.
bool AnimationSlot::PlayOnce(float dt)
{
    const float time = GetTime();
    if (time + dt < endTime) {
        SetTime(time + dt);
        return true;
    }
    Remove();
    return false;
}

// ---- CrewAnimationsBehaviour ----

namespace {
uint32_t MicrosecondSeed()
{
    int64_t count = 0, frequency = 0;
    ZUN::QueryPerformanceCounter(&count);
    ZUN::QueryPerformanceFrequency(&frequency);
    if (frequency <= 0) return 0;
    const double micros = double(count) / double(frequency) * 1000000.0;
    // Going through 64 bits keeps the low 32 bits of a large count; converting a double straight
    // to a type too small for it is undefined.
    return static_cast<uint32_t>(static_cast<uint64_t>(micros));
}
} // namespace

CrewAnimationsBehaviour::CrewAnimationsBehaviour() : m_RandomSeed(MicrosecondSeed()) {}

CrewAnimationsBehaviour::~CrewAnimationsBehaviour()
{
    // The slots go before the records, because removing a clip still uses the animation that the
    // record keeps referenced. The slots are owned here and deleted one by one.
    for (auto& slots : m_CategorySlots) {
        for (size_t i = 0; i < slots.Count(); ++i) {
            AnimationSlot* slot = slots[i];
            if (slot->added) slot->Remove();
            delete slot;
        }
        slots.Destroy();
    }
    m_AnimationRecords.Destroy();
    m_collisionLink.Detach();
}

bool CrewAnimationsBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    // Only the clips are loaded at this point; the slots wait for LoadAndBuildOnce.
    return LoadAnimations();
}

bool CrewAnimationsBehaviour::LoadAnimations()
{
    // Existing records mean that the list was loaded before. If no entry yielded a record, a later
    // call reads the file again.
    if (m_AnimationRecords.Count() != 0) return true;
    m_loadError.clear();
    AnimationsInfoList::EntryList* list = AnimationsInfoList::Load(m_szAnimationsFile.c_str(), &m_loadError);
    if (!list) return false;
    ZUN::CWorld* world = GetOwner() ? GetOwner()->GetWorld() : nullptr;
    // The bones the clips move are the crew animator's targets.
    auto* crew = dynamic_cast<GraphicComponentAnimated*>(GetOwner());
    ZUN::CAnimator* animator = crew ? crew->GetAnimator() : nullptr;
    for (const AnimationsInfoList::Entry& entry : list->m_oAnimationInfoList) {
        if (!world) break;
        // A list entry and a clip in the world are matched by the 64-bit hash of the name, and the
        // first match is taken.
        const uint64_t id = ZUN::Hash64(entry.m_szName.c_str());
        ZUN::CAnimation* animation = nullptr;
        auto& animations = world->GetAnimationManager();
        for (size_t i = 0; i < animations.GetSize() && !animation; ++i) {
            auto* candidate = dynamic_cast<ZUN::CAnimation*>(animations.GetAt(i));
            if (candidate && candidate->GetId() == id) animation = candidate;
        }
        // Entries whose animation is not in the world are skipped.
        if (!animation) continue;
        // A clip moving a bone the crew member has not is refused, naming it: the list reads
        // no further.
        if (animator) {
            const std::string wrong = CrewSkeletonPose::CheckClip(*animation, animator->GetTargets());
            if (!wrong.empty()) {
                m_loadError = std::string(m_szAnimationsFile.c_str()) + ": clip \"" + entry.m_szName.c_str() +
                              "\": " + wrong + " (the crew's animator moves " +
                              std::to_string(animator->GetTargets()) + " bones)";
                // The records gathered so far are dropped, or the count test at the top would
                // report success on the next call.
                m_AnimationRecords.Destroy();
                AnimationsInfoList::Free(list);
                return false;
            }
        }
        if (entry.m_bDeltaAnimation) animation->ConvertToDeltaAnimation();
        const uint64_t category = ZUN::Hash64(entry.m_szAnimationTag.c_str());
        bool known = false;
        // The same clip may appear under several tags, but only once under each.
        for (const AnimationRecord& record : m_AnimationRecords)
            known = known || (record.categoryId == category && record.animation.Get() == animation);
        if (!known) m_AnimationRecords.PushBack(AnimationRecord{category, ZUN::TRef<ZUN::CAnimation>(animation)});
    }
    AnimationsInfoList::Free(list);
    return true;
}

// The flag is set only after both steps succeed, so a failed call can be repeated, while a
// successful one never builds the slots twice.
bool CrewAnimationsBehaviour::LoadAndBuildOnce()
{
    if (m_bSlotsBuilt) return true;
    // The qualified name calls this class's own loading, even if a derived class has one of the
    // same name.
    if (!CrewAnimationsBehaviour::LoadAnimations()) return false;
    if (!BuildAnimationSlots()) return false;
    m_bSlotsBuilt = true;
    return true;
}

bool CrewAnimationsBehaviour::BuildAnimationSlots()
{
    auto* crew = dynamic_cast<GraphicComponentAnimated*>(GetOwner());
    m_pAnimator = crew ? crew->GetAnimator() : nullptr;
    if (!m_pAnimator) {
        m_loadError = "the crew component has no animator";
        return false;
    }
    // Clears the animator so that it holds only the clips added for the slots below.
    m_pAnimator->RemoveAllAnimation();
    for (const AnimationRecord& record : m_AnimationRecords) {
        // A record whose tag matches no category gets no slot.
        for (int k = 0; k < kCategoryCount; ++k) {
            if (ZUN::Hash64(kCategoryTags[k]) != record.categoryId) continue;
            auto* slot = new AnimationSlot{m_pAnimator.Get(), record.animation.Get(), record.animation->GetStartTime(),
                                           record.animation->GetEndTime(), 0, 0};
            // The clip has to be in the animator before its time can be set.
            slot->Ensure();
            slot->SetTime(0.0f);
            slot->valid = 1;
            m_CategorySlots[k].PushBack(slot);
        }
    }
    m_Skeleton.Bind(m_pAnimator.Get(), crew->GetWorld());
    return true;
}

void CrewAnimationsBehaviour::ClearHandbrakeBlend()
{
    for (AnimationSlot* slot : m_CategorySlots[kHandbrake]) slot->SetBlend(0.0f);
}

// Puts the reactions back to idle and takes the delta clips out of the animator; the other clips
// stay in. A reaction that starts later adds its clip again through Ensure.
void CrewAnimationsBehaviour::ResetAnimations()
{
    m_BumpState = kIdle;
    m_BumpIndex = 0;
    m_CrashState = kIdle;
    m_EndPlaying = kEndNone;
    m_EndRequest = kEndNone;
    ClearHandbrakeBlend();
    for (auto& slots : m_CategorySlots)
        for (AnimationSlot* slot : slots)
            if (slot->valid && slot->IsDelta()) slot->Remove();
}

void CrewAnimationsBehaviour::SubscribeCollisions(Physics::Vehicle* vehicle)
{
    if (vehicle)
        vehicle->SubscribeCollisions(m_collisionLink);
    else
        m_collisionLink.Detach();
}

const CockpitBehaviourInput* CrewAnimationsBehaviour::CrewInput(BehaviourInput* input)
{
    // The class id is checked first, which is what makes the static_cast below valid.
    if (!input || input->GetClassId() != CockpitBehaviourInput::kClassId) return nullptr;
    return static_cast<const CockpitBehaviourInput*>(input);
}

// Returns null for an empty category and leaves index unchanged. With 3 slots, a random 0.5 gives
// 1.5 and picks index 1; the upper limit keeps a random value of 1.0 at index 2 instead of 3.
AnimationSlot* CrewAnimationsBehaviour::PickRandom(Category category, int32_t* index)
{
    const size_t count = m_CategorySlots[category].Count();
    if (count == 0) return nullptr;
    *index = std::min(static_cast<int32_t>(RandomUnitFloat(&m_RandomSeed) * float(count)), int32_t(count) - 1);
    return m_CategorySlots[category][size_t(*index)];
}

AnimationSlot* CrewAnimationsBehaviour::First(Category category) const { return At(category, 0); }

AnimationSlot* CrewAnimationsBehaviour::At(Category category, int32_t index) const
{
    const auto& slots = m_CategorySlots[category];
    return index >= 0 && size_t(index) < slots.Count() ? slots[size_t(index)] : nullptr;
}

// Feeds the lateral velocity, divided by 14.715, to the follower and splits the result into a side
// and an amount: 7.3575 becomes a target of 0.5. The follower advances by the fixed kLeanStep, not
// by the frame's time.
float CrewAnimationsBehaviour::StepLean(SecondOrderFollower& filter, const CockpitBehaviourInput& input, bool* sideA)
{
    const float target = input.LateralVelocity / 14.715f;
    // The rate comes from the previous target, so lastTarget may only be replaced after this.
    const float targetRate = (target - filter.lastTarget) / kLeanStep;
    filter.Step(kLeanStep, target, targetRate);
    filter.lastTarget = target;
    filter.lastTargetRate = targetRate;
    float v = filter.value;
    *sideA = v > 0.0f && !(std::fabs(v) <= 0.001f);
    // Makes the other side's amount positive: -0.3 becomes 0.3. A tiny positive value such as
    // 0.0005 does not count as side A, turns negative here and is clamped to 0.
    if (!*sideA) v = -v;
    return std::clamp(v, 0.0f, 0.4f);
}

void CrewAnimationsBehaviour::Update(BehaviourInput* input)
{
    const CockpitBehaviourInput* crew = CrewInput(input);
    if (!crew || !m_bSlotsBuilt) return;
    const float dt = input->m_fTime2;
    ClearHandbrakeBlend();

    // A category without slots leaves its reaction idle.
    if (m_BumpState == kIdle && crew->WheelFlag) {
        if (AnimationSlot* slot = PickRandom(kBump, &m_BumpIndex)) {
            slot->Ensure();
            m_BumpState = kPlaying;
        }
    }
    // The playing state is entered only with a picked slot, so At finds one here. A new clip
    // already advances in the frame that starts it, and while WheelFlag stays set another bump
    // follows once this one ends.
    if (m_BumpState == kPlaying && !At(kBump, m_BumpIndex)->PlayOnce(dt)) m_BumpState = kIdle;

    if (m_CrashState == kIdle && m_Collision.Happened) {
        if (AnimationSlot* slot = First(kCrash)) {
            slot->Ensure();
            m_CrashState = kPlaying;
        }
    }
    if (m_CrashState == kPlaying && !First(kCrash)->PlayOnce(dt)) m_CrashState = kIdle;

    // The request is not cleared here, so while it stands another clip is picked after each one
    // ends. A changed request waits for the running clip, since m_EndPlaying remembers which kind
    // is playing.
    if (m_EndRequest != kEndNone) {
        if (m_EndPlaying == kEndNone) {
            const Category category = m_EndRequest == kEndBadReaction ? kEndBad : kEndGood;
            if (AnimationSlot* slot = PickRandom(category, &m_EndIndex)) {
                slot->Ensure();
                m_EndPlaying = m_EndRequest;
            }
        }
        if (m_EndPlaying != kEndNone) {
            const Category category = m_EndPlaying == kEndBadReaction ? kEndBad : kEndGood;
            if (!At(category, m_EndIndex)->PlayOnce(dt)) m_EndPlaying = kEndNone;
        }
    }
    // A collision during a running crash clip is dropped, not queued. Updates that return early
    // leave the flag set for the next full one.
    m_Collision.Happened = false;
}

} // namespace GCLib
