// What the driver and the co-driver of a car have in common: a list of the world's
// animations sorted into categories by their tags, played on the crew component's
// animator, and the reactions both play: a crash after a collision, a random bump when a
// wheel jolts and a random end-of-stage animation on request.
#pragma once
#include <cstdint>
#include <string>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/CrewSkeletonPose.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/gamelib/SecondOrderFollower.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/String.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"

namespace Physics {
class Vehicle;
}

namespace GCLib {

class CockpitBehaviourInput;

// One animation of the list with the id of its category tag.
struct AnimationRecord {
    uint64_t categoryId = 0;
    ZUN::TRef<ZUN::CAnimation> animation;
};

// One animation prepared on the animator; its time is the animator's time of it.
struct AnimationSlot {
    ZUN::CAnimator* animator = nullptr;
    ZUN::CAnimation* animation = nullptr;
    float startTime = 0.0f;
    float endTime = 0.0f;
    uint8_t valid = 0;
    uint8_t added = 0; // this slot added the animation to the animator

    bool IsHeld() const { return animator->FindAnimation(animation) >= 0; }
    bool IsDelta() const { return animation->IsDeltaAnimation(); }
    // Adds the animation to the animator unless it holds it already.
    void Ensure();
    void Remove();
    void SetTime(float time);
    float GetTime() const;
    void SetNormalizedTime(float f);
    // 0 for an animation without length.
    float GetNormalizedTime() const;
    void SetBlend(float weight);
    // Advances by dt; at the end the animation leaves the animator and false is returned.
    bool PlayOnce(float dt);
};

class CrewAnimationsBehaviour : public GraphicBehaviourInterface {
public:
    enum Category {
        kGearDown,
        kGearUp,
        kHandbrake,
        kLeverDown,
        kLeverUp,
        kSteeringLeft,
        kSteeringRight,
        kBodyLeft,
        kBodyRight,
        kCrash,
        kEndBad,
        kEndGood,
        kBump,
        kUntagged, // the co-driver's pace-note reactions
        kCategoryCount
    };
    // The tag of each category ("" for the untagged one).
    static const char* const kCategoryTags[kCategoryCount];
    enum { kPlaying = 0, kIdle = 1 };
    enum EndReaction { kEndNone = 0, kEndBadReaction = 1, kEndGoodReaction = 2 };

    // The lean filter's stiffness, (unused), damping and rate damping.
    static constexpr SecondOrderFollower::Params kLeanParams{4.0840702f, 0.026923077f, 0.2f, 0.6f};
    static constexpr float kLeanStep = 0.016f;

    CrewAnimationsBehaviour();
    ~CrewAnimationsBehaviour() override;

    // The base set-up, then the animation list decides.
    bool Initialize(GraphicComponentInterface* owner) override;
    // The common reactions; needs a cockpit behaviour input.
    void Update(BehaviourInput* input) override;
    void Reset() override {}

    // Loads the list once into records of the world's animations; false when the file
    // cannot be loaded (see GetLoadError).
    virtual bool LoadAnimations();
    // Every reaction back to idle; delta animations leave the animator.
    virtual void ResetAnimations();

    // Listens to the vehicle's collisions; null stops listening.
    void SubscribeCollisions(Physics::Vehicle* vehicle);
    bool IsListeningToCollisions() const { return m_collisionLink.GetPublisher() != nullptr; }

    // The list file, set by the race set-up before the animations are loaded (at most 255
    // characters are kept).
    void SetAnimationsFile(const char* path) { m_szAnimationsFile = ZUN::TFixedStringA<256>(path); }
    const char* GetAnimationsFile() const { return m_szAnimationsFile.c_str(); }
    const std::string& GetLoadError() const { return m_loadError; }

    // Asks for an end-of-stage reaction (kEndNone stops asking; a request that stays set
    // starts another one when the last ends).
    void RequestEnd(EndReaction reaction) { m_EndRequest = reaction; }
    void SetRandomSeed(uint32_t seed) { m_RandomSeed = seed; }

    size_t GetRecordCount() const { return m_AnimationRecords.Count(); }
    const AnimationRecord& GetRecord(size_t i) const { return m_AnimationRecords[i]; }
    size_t GetSlotCount(Category category) const { return m_CategorySlots[category].Count(); }
    AnimationSlot* GetSlot(Category category, size_t i) const { return m_CategorySlots[category][i]; }
    ZUN::CAnimator* GetAnimator() const { return m_pAnimator.Get(); }
    bool IsBumpPlaying() const { return m_BumpState == kPlaying; }
    bool IsCrashPlaying() const { return m_CrashState == kPlaying; }
    int32_t GetEndPlaying() const { return m_EndPlaying; }
    bool AreSlotsBuilt() const { return m_bSlotsBuilt; }
    // The crew member's bones the clips move, posed each time the animator runs.
    const CrewSkeletonPose& GetSkeleton() const { return m_Skeleton; }

protected:
    // Loads the list and builds the slots, once.
    bool LoadAndBuildOnce();
    // Sorts the records into the categories' slots on the component's animator.
    bool BuildAnimationSlots();
    // The input as a cockpit input, or null.
    static const CockpitBehaviourInput* CrewInput(BehaviourInput* input);
    // Steps the lean filter by the fixed step towards the input's lateral velocity; the
    // lean (0..0.4) and whether it is to side A (the filter value is positive).
    static float StepLean(SecondOrderFollower& filter, const CockpitBehaviourInput& input, bool* sideA);
    // A slot of the category chosen at random, or null when the category has none.
    AnimationSlot* PickRandom(Category category, int32_t* index);
    AnimationSlot* First(Category category) const;
    AnimationSlot* At(Category category, int32_t index) const;
    void ClearHandbrakeBlend();

    uint32_t m_RandomSeed = 0;
    ZUN::CGrowableArray<AnimationSlot*> m_CategorySlots[kCategoryCount];
    // Kept alive while the slots may still take their animations out of it.
    ZUN::TRef<ZUN::CAnimator> m_pAnimator;
    ZUN::CGrowableArray<AnimationRecord> m_AnimationRecords;
    ZUN::TFixedStringA<256> m_szAnimationsFile;
    int32_t m_BumpState = kIdle;
    int32_t m_BumpIndex = 0;
    uint8_t m_CrashState = kIdle;
    int32_t m_EndRequest = kEndNone;
    int32_t m_EndPlaying = kEndNone;
    int32_t m_EndIndex = 0;
    bool m_bSlotsBuilt = false;

    struct CollisionListener : Physics::VehicleCollisionsObserver {
        void OnCollision(const Physics::CollisionReport& report) override
        {
            Happened = true;
            Value = report.tag;
        }
        bool Happened = false;
        int32_t Value = 0;
    } m_Collision;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisionLink{&m_Collision};
    // After the animator: it lets the animator go first.
    CrewSkeletonPose m_Skeleton;

private:
    std::string m_loadError;
};

} // namespace GCLib
