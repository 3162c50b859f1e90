/*
 * Registers two creators for one behaviour class that differ only in the strategy they build, then
 * routes the hands' work through that strategy. Initialize fills the two hand sets from the items
 * and passes their addresses on, so the strategy works on the sets stored in the behaviour. Update
 * and Reset go through the strategy, and each Bind call is cast to the car or bike type only after
 * its IsA check.
 */
#include "game3d/graphic_component/cockpit/HandsBehaviour.h"

#include "game3d/graphic_component/cockpit/BikeStrategy.h"
#include "game3d/graphic_component/cockpit/CarStrategy.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {

template <typename S>
GraphicBehaviourInterface* MakeHands()
{
    // Without its strategy the behaviour still stands, doing nothing but the hand resets.
    return MemNew<HandsBehaviour>(MemNew<S>());
}

bool RegisterHands()
{
    auto* registry = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance();
    if (!registry) return false;
    registry->RegisterCreator(HandsBehaviour::kCarClassId, &MakeHands<CarStrategy>);
    registry->RegisterCreator(HandsBehaviour::kBikeClassId, &MakeHands<BikeStrategy>);
    return true;
}

// A dynamic initialiser: the registration runs during static initialisation, with no explicit
// call.
const bool s_registerHands = RegisterHands();

} // namespace

// Both pointers are stored before the check, so with one hand missing the other is still kept
// although the answer is false.
bool HandsBehaviour::Strategy::Setup(HandAnimationSet* left, HandAnimationSet* right)
{
    m_pLeft = left;
    m_pRight = right;
    return left && right;
}

// The same pointer goes in twice: calls go through m_pStrategy, while the destructor deletes
// m_pOwnedStrategy.
HandsBehaviour::HandsBehaviour(Strategy* strategy) : m_pStrategy(strategy), m_pOwnedStrategy(strategy) {}

HandsBehaviour::~HandsBehaviour() { MemDeleteObject(m_pOwnedStrategy); }

bool HandsBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    ZUN::CWorld* world = owner->GetWorld();
    bool haveLeft = false;
    bool haveRight = false;
    for (size_t i = 0; i < GetItemCount(); ++i) {
        GraphicItem* item = GetItem(i);
        if (!item) continue;
        // Items are matched by name hash in whatever order they come; a second item of the same
        // name runs SetupHand on the same set again.
        if (item->GetNameHash() == ZUN::Hash64("RightHand")) {
            SetupHand(&m_RightHand, item, world);
            haveRight = true;
        } else if (item->GetNameHash() == ZUN::Hash64("LeftHand")) {
            SetupHand(&m_LeftHand, item, world);
            haveLeft = true;
        }
    }
    // A missing hand is passed as null, not as an empty set, and does not make Initialize fail.
    if (m_pStrategy) m_pStrategy->Setup(haveLeft ? &m_LeftHand : nullptr, haveRight ? &m_RightHand : nullptr);
    return true;
}

void HandsBehaviour::Update(BehaviourInput* input)
{
    // The class id check is what makes the static_cast below valid.
    if (!m_pStrategy || !input || input->GetClassId() != CockpitBehaviourInput::kClassId) return;
    m_pStrategy->Update(*static_cast<const CockpitBehaviourInput*>(input));
}

void HandsBehaviour::Reset()
{
    // The strategy goes first, so the clip times and weights end as ResetHand leaves them.
    if (m_pStrategy) m_pStrategy->Reset();
    ResetHand(&m_RightHand);
    ResetHand(&m_LeftHand);
}

void HandsBehaviour::BindLeftLever(ZUN::CObject3d* object)
{
    if (m_pStrategy && m_pStrategy->IsA(BikeStrategy::kTypeId)) static_cast<BikeStrategy*>(m_pStrategy)->BindLeftLever(object);
}

void HandsBehaviour::BindRightLever(ZUN::CObject3d* object)
{
    if (m_pStrategy && m_pStrategy->IsA(BikeStrategy::kTypeId)) static_cast<BikeStrategy*>(m_pStrategy)->BindRightLever(object);
}

void HandsBehaviour::BindThrottleGrip(ZUN::CObject3d* object)
{
    if (m_pStrategy && m_pStrategy->IsA(BikeStrategy::kTypeId))
        static_cast<BikeStrategy*>(m_pStrategy)->BindThrottleGrip(object);
}

void HandsBehaviour::BindHandbrake(ZUN::CObject3d* object)
{
    if (m_pStrategy && m_pStrategy->IsA(CarStrategy::kTypeId)) static_cast<CarStrategy*>(m_pStrategy)->BindHandbrake(object);
}

void HandsBehaviour::BindGearWing(ZUN::CObject3d* object)
{
    // Paddles and stick share one binding in the car strategy; the second argument tells which
    // kind the object is.
    if (m_pStrategy && m_pStrategy->IsA(CarStrategy::kTypeId))
        static_cast<CarStrategy*>(m_pStrategy)->BindGearControl(object, CarStrategy::kShiftPaddles);
}

void HandsBehaviour::BindGearStick(ZUN::CObject3d* object)
{
    if (m_pStrategy && m_pStrategy->IsA(CarStrategy::kTypeId))
        static_cast<CarStrategy*>(m_pStrategy)->BindGearControl(object, CarStrategy::kShiftStick);
}

} // namespace GCLib
