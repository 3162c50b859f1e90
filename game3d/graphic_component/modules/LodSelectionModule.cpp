// Level-of-detail places for the cars nearest the camera.
#include "game3d/graphic_component/modules/LodSelectionModule.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/render/Camera.h"
#include "platform/render/LODModel3d.h"

namespace GraphicModule {

// Picks a level of detail for each entry and writes it to the input of the entry's component.
// Update copies the cars' poses, measures distance, wished level and view cone, sorts the entries
// and then deals out places from the pool in that order. Entries point into bodies owned by the
// car list, so the two lists have to be changed together.
ZUN_METADATA_DEFINE(LodSelectionModule::Config, "Config")
{
    using C = LodSelectionModule::Config;
    c.Member("lod0Slot", &C::lod0Slot);
    c.Member("lod1Slot", &C::lod1Slot);
    c.Member("lod2Slot", &C::lod2Slot);
    c.Member("lod0UsedSlot", &C::lod0UsedSlot);
    c.Member("lod1UsedSlot", &C::lod1UsedSlot);
    c.Member("lod2UsedSlot", &C::lod2UsedSlot);
}

namespace {

// Null for a missing or empty item and for a first object of another type; Update then uses level
// -1.
const ZUN::CLODModel3d* ModelOf(const GCLib::GraphicItem* item)
{
    if (!item || item->GetObjectCount() == 0) return nullptr;
    return dynamic_cast<const ZUN::CLODModel3d*>(item->GetEntry(0).object);
}

// Where the car's chassis is now; an entry without physics keeps its last place.
void Follow(const CXR_BaseVehicle& vehicle, LodSelectionModule::Body* body)
{
    const CXR_PhysicsComponent* physics = vehicle.GetPhysicsComponent();
    if (!physics) return;
    body->rotation = physics->m_oReference.m_mRotation;
    body->position = physics->m_oReference.m_vPos;
    body->centreOfMass = physics->m_vCM;
}
} // namespace

LodSelectionModule::LodSelectionModule()
{
    // This module frees its slots with ResetAll and does not call Age, so the release age plays no
    // part here.
    m_pool.Init(kPoolLevels, 1000000.0f);
    m_pool.SetLevelCapacity(0, m_config.lod0Slot);
    m_pool.SetLevelCapacity(1, m_config.lod1Slot);
    m_pool.SetLevelCapacity(2, m_config.lod2Slot);
}

void LodSelectionModule::AddEntry(const bool* ownerActive, const Body* body, GCLib::GraphicComponentInterface* component,
                                  const GCLib::GraphicItem* item)
{
    Entry entry;
    entry.ownerActive = ownerActive;
    entry.body = body;
    entry.component = component;
    entry.item = item;
    m_entries.push_back(entry);
}

bool LodSelectionModule::AddVehicle(CXR_BaseVehicle* vehicle)
{
    GCLib::GraphicComponentInterface* component = vehicle ? vehicle->GetGraphicComponent() : nullptr;
    if (!component) return false;
    for (const Car& car : m_cars)
        if (car.vehicle == vehicle) return false;
    const GCLib::GraphicItem* reference = nullptr;
    for (size_t i = 0; i < component->GetItemCount() && !reference; ++i)
        if (ModelOf(component->GetItemAt(i))) reference = component->GetItemAt(i);
    // The body is a separate heap object because the entry keeps its address while the car list
    // may grow and move its elements.
    Car& car = m_cars.emplace_back();
    car.vehicle = vehicle;
    car.body = std::make_unique<Body>();
    Follow(*vehicle, car.body.get());
    // The entry also keeps the address of the vehicle's active flag, so RemoveVehicles has to run
    // before the vehicle is destroyed. The reference may be null.
    AddEntry(&vehicle->ActiveFlag, car.body.get(), component, reference);
    return true;
}

void LodSelectionModule::RemoveVehicles()
{
    // Entries are matched by body address, so those added directly with AddEntry stay. The match
    // needs the bodies alive, hence the clear comes last.
    std::erase_if(m_entries, [&](const Entry& e) {
        return std::any_of(m_cars.begin(), m_cars.end(), [&](const Car& c) { return c.body.get() == e.body; });
    });
    m_cars.clear();
}

void LodSelectionModule::Update(float, float)
{
    // Done before the camera check, so the poses stay current in frames without a camera.
    for (Car& car : m_cars) Follow(*car.vehicle, car.body.get());
    ZUN::CCamera* camera = m_pWorld ? m_pWorld->GetCurrentCamera() : nullptr;
    if (!camera) return;
    const ZUN::GMatrix& view = camera->GetWorldMatrix();
    const ZUN::GVector3 eye{view.m[3][0], view.m[3][1], view.m[3][2]};
    // The forward axis lengthened by a fifth widens the cone test.
    const ZUN::GVector3 forward = ZUN::GVector3{view.m[2][0], view.m[2][1], view.m[2][2]} * 1.2f;
    // A field of view of 0.7854 at 16:9 gives a half angle of 0.698 and a cosine of 0.766. Against
    // the forward axis of length 1.2, a car passes above a cosine of 0.638, about 50 degrees off
    // the axis instead of 40.
    const float cone = std::cos(camera->GetFov() * camera->GetAspect() * 0.5f);
    // The zoom: the projection's vertical scale against that of its own field of view at
    // the reference 45 degrees (1 for an unzoomed camera).
    const ZUN::GMatrix& projection = camera->GetProjectionMatrix();
    const float reference = 1.0f / std::tan(0.785398f * 0.5f);
    // The reference scale is about 2.414, so a projection scale of 4.828 gives a zoom of 2.
    const float zoom = projection.m[1][1] != 0.0f ? std::fabs(projection.m[1][1] / reference) : 1.0f;

    for (Entry& entry : m_entries) {
        ZUN::GVector3 q = entry.body ? entry.body->position : ZUN::GVector3{};
        if (entry.body) {
            ZUN::GVector3 offset;
            // The centre-of-mass offset is in body axes and has to be turned before it is taken
            // off the position.
            entry.body->centreOfMass.TransformNormal(offset, entry.body->rotation);
            q = q - offset;
        }
        const ZUN::GVector3 d = q - eye;
        entry.squareDistance = d.Dot(d);
        const ZUN::CLODModel3d* model = ModelOf(entry.item);
        entry.level = model ? model->GetLODLevelBySquareDistance(entry.squareDistance, zoom) : -1;
        const float length = std::sqrt(entry.squareDistance);
        // The length test avoids a division by zero; an entry exactly at the eye counts as out of
        // view.
        entry.inView = length > 0.0f && (d * (1.0f / length)).Dot(forward) - cone > 0.0f;
    }

    m_pool.ResetAll();
    // Entries in view come first. The unsigned compare puts level -1 after the real levels, and
    // entries out of view count as equal, which keeps the ordering valid for std::sort.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
        if (x.inView != y.inView) return x.inView;
        if (!x.inView) return false;
        if (uint32_t(x.level) != uint32_t(y.level)) return uint32_t(x.level) < uint32_t(y.level);
        return x.squareDistance < y.squareDistance;
    });

    for (Entry& entry : m_entries) {
        GCLib::BehaviourInput* input = entry.component ? entry.component->GetInput() : nullptr;
        if (!input) continue;
        const ZUN::CLODModel3d* model = ModelOf(entry.item);
        // Entries out of view or with an inactive owner keep this value: the model's level count,
        // one past its last level, or -1 without a model.
        int32_t level = model ? model->GetNumLODs() : -1;
        if (entry.inView && entry.ownerActive && *entry.ownerActive) {
            // The unsigned test sends both -1 and levels from 3 up past the pool, so such entries
            // take no place.
            if (uint32_t(entry.level) < uint32_t(kPoolLevels)) {
                int slotLevel = 0;
                SlotPool::Slot* slot = m_pool.AllocateFrom(0, &slotLevel);
                if (slot) {
                    SlotPool::Refresh(slot, reinterpret_cast<uintptr_t>(entry.component));
                    // The coarser of wish and place wins. With capacities 0, 10 and 14, twelve
                    // cars wishing level 0 get level 1 ten times and level 2 twice; a car wishing
                    // level 2 stays at 2 even on a level 1 place. Once all 24 places are gone the
                    // result is 3.
                    level = int32_t(std::max(uint32_t(entry.level), uint32_t(slotLevel)));
                } else {
                    level = kPoolLevels;
                }
            } else {
                level = entry.level;
            }
        }
        input->m_iLodLevel = level;
    }
}

} // namespace GraphicModule
