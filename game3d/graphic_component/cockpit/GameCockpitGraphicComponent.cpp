#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"

#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "platform/render/Object3d.h"

const ZUN::CObjectId GameCockpitGraphicComponent::kCockpitKey("CockpitTag");
const ZUN::CObjectId GameCockpitGraphicComponent::kHandsKey("HandTag");

GameCockpitGraphicComponent::GameCockpitGraphicComponent(GCLib::GraphicComponentInterface* cockpit,
                                                         GCLib::GraphicComponentInterface* hands)
{
    if (cockpit) AddChild(cockpit, kCockpitKey);
    if (hands) AddChild(hands, kHandsKey);
}

bool GameCockpitGraphicComponent::Prepare()
{
    if (!GraphicComponentComposite::Prepare()) return false;
    GCLib::GraphicComponentInterface* cockpit = FindChildComponent(kCockpitKey);
    GCLib::GraphicComponentInterface* hands = FindChildComponent(kHandsKey);
    if (!cockpit || !hands) return true;
    const char* const handNames[2] = {"LeftHand", "RightHand"};
    const char* const dummyNames[2] = {"LeftHandPosition", "RightHandPosition"};
    for (int side = 0; side < 2; ++side) {
        ZUN::CObject3d* hand = hands->FindObject3d(ZUN::CObjectId(handNames[side]));
        ZUN::CObject3d* dummy = cockpit->FindObject3d(ZUN::CObjectId(dummyNames[side]));
        if (!hand || !dummy) continue;
        // The hand stands where the dummy stood and moves with it from now on.
        hand->SetLocalMatrix(dummy->GetLocalMatrix());
        dummy->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
        dummy->AddChild(hand);
    }
    BindHandControls(cockpit, hands);
    return true;
}

void GameCockpitGraphicComponent::BindHandControls(GCLib::GraphicComponentInterface* cockpit,
                                                   GCLib::GraphicComponentInterface* hands)
{
    GCLib::GraphicBehaviourInterface* behaviour = hands->FindBehaviour(ZUN::Hash64("HandsBehaviour"));
    if (!behaviour || (behaviour->GetClassId() != GCLib::HandsBehaviour::kCarClassId &&
                       behaviour->GetClassId() != GCLib::HandsBehaviour::kBikeClassId))
        return;
    auto* handsBehaviour = static_cast<GCLib::HandsBehaviour*>(behaviour);
    using Bind = void (GCLib::HandsBehaviour::*)(ZUN::CObject3d*);
    const struct {
        const char* name;
        Bind bind;
    } controls[] = {{"LEVER_L", &GCLib::HandsBehaviour::BindLeftLever},
                    {"LEVER_R", &GCLib::HandsBehaviour::BindRightLever},
                    {"GAS", &GCLib::HandsBehaviour::BindThrottleGrip},
                    {"Handbrake", &GCLib::HandsBehaviour::BindHandbrake},
                    {"Gear", &GCLib::HandsBehaviour::BindGearWing},
                    {"GearStick", &GCLib::HandsBehaviour::BindGearStick}};
    for (const auto& control : controls)
        if (ZUN::CObject3d* object = cockpit->FindObject3d(ZUN::CObjectId(control.name))) (handsBehaviour->*control.bind)(object);
}

void GameCockpitGraphicComponent::Update(float time1, float time2, ZUN::CCamera* camera)
{
    for (WindscreenWiperSweep& sweep : m_Sweeps)
        if (sweep.active) sweep.Advance(time2);
    GraphicComponentComposite::Update(time1, time2, camera);
}

void GameCockpitGraphicComponent::SetWiperSweep(int index, float angle, float speed)
{
    if (index < 0 || index > 1) return;
    m_Sweeps[index].angle = angle;
    m_Sweeps[index].speed = speed;
}

void GameCockpitGraphicComponent::StartWipers() { SwitchWipers(true); }

void GameCockpitGraphicComponent::StopWipers() { SwitchWipers(false); }

void GameCockpitGraphicComponent::SwitchWipers(bool on)
{
    if (GCLib::GraphicComponentInterface* cockpit = FindChildComponent(kCockpitKey))
        if (GCLib::GraphicBehaviourInterface* wiper = cockpit->FindBehaviour(m_WiperBehaviourName.Get64()))
            wiper->SetEnabled(on);
    for (WindscreenWiperSweep& sweep : m_Sweeps) sweep.active = on;
}
