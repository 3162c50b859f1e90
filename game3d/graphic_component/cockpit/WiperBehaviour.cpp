/*
 * Looks up the two blades' buffer controllers and rest matrices once, then writes a fresh rotation
 * from rest into each controller on every update. Two input classes can supply the angles, and
 * both lead to the same Turn calls. A blade that was not found has a null controller and is
 * skipped throughout.
 */
#include "game3d/graphic_component/cockpit/WiperBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {

GraphicBehaviourInterface* MakeWipers() { return MemNew<WiperBehaviour>(); }

bool RegisterWipers()
{
    auto* registry = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance();
    if (!registry) return false;
    registry->RegisterCreator(WiperBehaviour::kClassId, &MakeWipers);
    return true;
}

const bool s_registerWipers = RegisterWipers();

// Leaves both outputs untouched when the item has no such object, so the caller has to clear the
// controller beforehand.
void FindBlade(const GraphicItem& item, const char* name, BufferController** controller, ZUN::GMatrix* rest)
{
    const ZUN::CObject3d* object = item.FindObjectForId(ZUN::CObjectId(name));
    if (!object) return;
    *controller = BufferController::Get(object);
    *rest = object->GetLocalMatrix();
}

// The angle is absolute, in radians and measured from rest, so calling twice with the same angle
// gives the same pose.
void Turn(BufferController* controller, const ZUN::GMatrix& rest, float angle)
{
    if (!controller) return;
    ZUN::GMatrix r;
    D3DXMatrixRotationY(&r, angle);
    ZUN::GMatrix m;
    D3DXMatrixMultiply(&m, &r, &rest);
    controller->SetMatrix(m, 0);
}

} // namespace

bool WiperBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    // Cleared first so that a repeated Initialize that finds no wipers does not keep the earlier
    // controllers.
    m_pLeftController = m_pRightController = nullptr;
    const GraphicItem* wipers = FindItem(ZUN::Hash64("Wipers"));
    // A model without wipers is a valid one: set-up succeeds and Update then moves nothing.
    if (!wipers) return true;
    FindBlade(*wipers, "LEFT", &m_pLeftController, &m_mLeftRest);
    FindBlade(*wipers, "RIGHT", &m_pRightController, &m_mRightRest);
    return true;
}

void WiperBehaviour::Update(BehaviourInput* input)
{
    if (!input) return;
    // These zeros stand for an input of any other class, which therefore puts the blades at rest.
    float left = 0.0f;
    float right = 0.0f;
    if (input->GetClassId() == CockpitBehaviourInput::kClassId) {
        const auto* cockpit = static_cast<const CockpitBehaviourInput*>(input);
        left = cockpit->WiperAngleLeft;
        right = cockpit->WiperAngleRight;
    } else if (input->GetClassId() == BehaviourInputVehicle::kClassId) {
        const auto* vehicle = static_cast<const BehaviourInputVehicle*>(input);
        left = vehicle->WiperAngleLeft;
        right = vehicle->WiperAngleRight;
    }
    Turn(m_pLeftController, m_mLeftRest, left);
    Turn(m_pRightController, m_mRightRest, right);
}

void WiperBehaviour::Reset()
{
    if (m_pLeftController) m_pLeftController->SetMatrix(m_mLeftRest, 0);
    if (m_pRightController) m_pRightController->SetMatrix(m_mRightRest, 0);
}

} // namespace GCLib
