/*
 * Sorts a car's light items into lists by tag at initialisation and from then on switches whole
 * lists. An item can sit in several lists, so the order of writes in an update matters: corners
 * come first, stop and reverse lights after them. The vehicle supplies brake and gear through a
 * pointer held here, while damage arrives as events that act on the corner grid.
 */
#include "game3d/graphic_component/vehicle/LightBehaviour.h"

#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/VehicleLightItem.h"
#include "libs/genericlib/Registry.h"
#include "libs/physics/Vehicle.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, LightBehaviour> s_registerLights(LightBehaviour::kClassId);

void SetAll(const LightBehaviour::LightList& list, int32_t state)
{
    for (VehicleLightItem* item : list) item->SetLightState(state);
}
} // namespace

LightBehaviour::LightBehaviour() = default;

// Leaves the publisher while this object is still whole, so that no damage report reaches a partly
// destroyed observer.
LightBehaviour::~LightBehaviour() { m_DamageLink.Detach(); }

bool LightBehaviour::Initialize(GraphicComponentInterface* owner)
{
    const bool result = GraphicBehaviourInterface::Initialize(owner);
    if (!result) return result;
    for (size_t i = 0; i < GetItemCount(); ++i) {
        auto* item = dynamic_cast<VehicleLightItem*>(GetItem(i));
        if (!item) continue;
        item->Build();
        item->SetLightState(1);
        item->SetDamageState(0);
        Place(item);
    }
    return result;
}

// The three list tags are tested independently, but an item enters at most one corner: FRONT wins
// over REAR, and LEFT over the other sides. Corners keep the order of the items, on which Update
// relies when it picks a rear corner's third entry.
void LightBehaviour::Place(VehicleLightItem* item)
{
    if (item->HasTag(ZUN::CObjectId("LIGHT_STOP"))) m_StopLights.push_back(item);
    if (item->HasTag(ZUN::CObjectId("LIGHT_BACKUP"))) m_ReverseLights.push_back(item);
    if (item->HasTag(ZUN::CObjectId("LIGHT"))) m_Lamps.push_back(item);
    const bool left = item->HasTag(ZUN::CObjectId("LEFT"));
    const bool right = item->HasTag(ZUN::CObjectId("RIGHT"));
    const bool centre = item->HasTag(ZUN::CObjectId("CENTER"));
    if (item->HasTag(ZUN::CObjectId("FRONT"))) {
        if (left) m_LightGrid[kFront][kLeft].push_back(item);
        else if (right || centre) m_LightGrid[kFront][kRight].push_back(item);
    } else if (item->HasTag(ZUN::CObjectId("REAR"))) {
        if (left) m_LightGrid[kRear][kLeft].push_back(item);
        else if (right) m_LightGrid[kRear][kRight].push_back(item);
        // A rear centre lamp goes with the front-right corner, as the cars' data expect.
        else if (centre) m_LightGrid[kFront][kRight].push_back(item);
    }
}

void LightBehaviour::Update(BehaviourInput* input)
{
    if (!input) return;
    if (input->m_bHidden) {
        SetAll(m_StopLights, 0);
        SetAll(m_ReverseLights, 0);
        SetAll(m_Lamps, 0);
    } else {
        // The class id is compared before the static cast because the flag exists in the vehicle
        // input; other inputs give state 1.
        const int32_t a = input->GetClassId() == BehaviourInputVehicle::kClassId
                              ? int32_t(static_cast<const BehaviourInputVehicle*>(input)->InputFlag)
                              : 1;
        SetAll(m_LightGrid[kFront][kLeft], a);
        SetAll(m_LightGrid[kFront][kRight], a);
        // The third lamp of a rear corner is its tail light; the others are stop or reverse
        // lights switched below.
        for (const LightList& cell : m_LightGrid[kRear])
            if (cell.size() >= 3) cell[2]->SetLightState(a);
    }
    // Written after the corners, so a stop lamp that is also a rear corner's third entry ends with
    // the brake's state.
    if (m_pVehicle) SetAll(m_StopLights, m_pVehicle->m_fFrontBrake > 0.0f ? 1 : 0);
    // Gear -1 gives 0 and lights the lamps; gear 0 gives 1 and puts them out.
    if (m_pGear) SetAll(m_ReverseLights, m_pGear->GetGear() + 1 <= 0 ? 1 : 0);
}

void LightBehaviour::Reset()
{
    for (size_t i = 0; i < GetItemCount(); ++i) {
        auto* item = dynamic_cast<VehicleLightItem*>(GetItem(i));
        if (!item) continue;
        // Each item passes through state 2 and ends dark and whole, whereas Initialize leaves it
        // lit.
        item->SetLightState(2);
        item->SetDamageState(2);
        item->SetLightState(0);
        item->SetDamageState(0);
    }
}

void LightBehaviour::SetDamageComponent(DamageComponent* component)
{
    if (!component) {
        m_DamageLink.Detach();
        return;
    }
    m_DamageLink.SetPublisher(&component->GetObservers());
}

void LightBehaviour::SetVehicle(Physics::Vehicle* vehicle)
{
    // Without a vehicle the gear goes too: it lives in the vehicle.
    m_pVehicle = vehicle;
    // Points into the vehicle, so it must be replaced or cleared through this method before the
    // vehicle is destroyed.
    m_pGear = vehicle ? &vehicle->GetEngine() : nullptr;
}

void LightBehaviour::OnLightChanged(const int& light)
{
    static constexpr int kCells[5][2] = {{kFront, kLeft}, {kFront, kRight}, {kRear, kLeft}, {kRear, kRight}, {kRear, kRight}};
    // Must precede the table lookup, which has entries for 0 to 4 only.
    if (light < 0 || light > 4) return;
    for (VehicleLightItem* item : m_LightGrid[kCells[light][0]][kCells[light][1]]) item->SetDamageState(1);
}

void LightBehaviour::OnCollisionDamage()
{
    const LightList* order[4] = {&m_LightGrid[kFront][kLeft], &m_LightGrid[kRear][kLeft], &m_LightGrid[kFront][kRight],
                                 &m_LightGrid[kRear][kRight]};
    // Usable lamps keep their state, and lamps without a corner are not visited.
    for (const LightList* cell : order)
        for (VehicleLightItem* item : *cell)
            if (!item->IsUsable()) item->SetLightState(0);
}

} // namespace GCLib
