// The driver's hands in the cockpit: they follow the steering, reach for the gear paddles
// or stick on each gear change and pull the handbrake (a car), or twist the throttle and
// pull the brake lever (a bike). What differs between the two lives in a strategy.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/cockpit/HandAnimationSet.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class HandsBehaviour : public GraphicBehaviourInterface {
public:
    // The class id every hands behaviour answers; kCarClassId makes it with a car strategy,
    // kBikeClassId with a bike strategy.
    static constexpr uint32_t kClassId = 0x04B4149Cu;
    static constexpr uint32_t kCarClassId = 0x04B4149Cu;
    static constexpr uint32_t kBikeClassId = 0xC5892BCDu;

    class Strategy {
    public:
        static constexpr uint32_t kTypeId = 0x5FC05451u;
        Strategy() = default;
        Strategy(const Strategy&) = delete;
        Strategy& operator=(const Strategy&) = delete;
        virtual ~Strategy() = default;
        // Keeps both sets (not owned); true when both exist.
        virtual bool Setup(HandAnimationSet* left, HandAnimationSet* right);
        virtual void Update(const CockpitBehaviourInput& input) = 0;
        virtual void Reset() = 0;
        virtual bool IsA(uint32_t typeId) const { return typeId == kTypeId; }

    protected:
        HandAnimationSet* m_pLeft = nullptr;
        HandAnimationSet* m_pRight = nullptr;
    };

    // Takes the strategy (null when it could not be made).
    explicit HandsBehaviour(Strategy* strategy);
    ~HandsBehaviour() override;
    uint32_t GetClassId() const override { return kClassId; }
    // The base set-up, then the "RightHand" and "LeftHand" items' sets, handed to the strategy.
    bool Initialize(GraphicComponentInterface* owner) override;
    // Only with a cockpit input.
    void Update(BehaviourInput* input) override;
    void Reset() override;

    // What the cockpit component hands over; each binding is ignored by the other kind of
    // strategy (and without one).
    void BindLeftLever(ZUN::CObject3d* object);
    void BindRightLever(ZUN::CObject3d* object);
    void BindThrottleGrip(ZUN::CObject3d* object);
    void BindHandbrake(ZUN::CObject3d* object);
    void BindGearWing(ZUN::CObject3d* object);
    void BindGearStick(ZUN::CObject3d* object);

    const HandAnimationSet& GetRightHand() const { return m_RightHand; }
    const HandAnimationSet& GetLeftHand() const { return m_LeftHand; }
    Strategy* GetStrategy() const { return m_pStrategy; }

private:
    HandAnimationSet m_RightHand;
    HandAnimationSet m_LeftHand;
    Strategy* m_pStrategy = nullptr;
    Strategy* m_pOwnedStrategy = nullptr;
};

} // namespace GCLib
