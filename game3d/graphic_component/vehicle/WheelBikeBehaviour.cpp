/*
 * Sorts the tagged objects of a bike's wheel items into parts that turn with the steering, spin,
 * stretch or follow the hub, and writes their matrices through buffer controllers. Update rebuilds
 * these lists after the base class has rebound the wheel items, then looks up the parts for the
 * input's wheels and moves them. The lookup is cached by wheel index until the next rebind.
 */
#include "game3d/graphic_component/vehicle/WheelBikeBehaviour.h"

#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, WheelBikeBehaviour> s_registerWheelBike(WheelBikeBehaviour::kClassId);

void CollectParts(const GraphicItem* item, const char* tag, std::vector<WheelBikeBehaviour::Part>* out)
{
    const ZUN::CObjectId id(tag);
    for (size_t k = 0; k < item->GetObjectCount(); ++k) {
        const GraphicItem::ObjectEntry& e = item->GetEntry(k);
        // The controller is taken as the entry holds it now and may be null; Update then skips the
        // part.
        if (e.HasTag(id)) out->emplace_back(e.object, e.controller);
    }
}

ZUN::GMatrix WithTranslation(ZUN::GMatrix m, const ZUN::GVector3& t)
{
    m.SetTranslation(t);
    return m;
}

ZUN::GVector3 LocalTranslation(const ZUN::CObject3d* object)
{
    // Row 3 holds the translation, so the caller can replace a part's rotation and keep its place.
    const ZUN::GMatrix m = GetObjectDrivingMatrix(object);
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}
} // namespace

void WheelBikeBehaviour::Update(BehaviourInput* input)
{
    WheelsBehaviourInterface::Update(input);
    if (WereWheelsRebound()) {
        m_WheelParts.clear();
        for (size_t i = 0; i < GetWheelItemCount(); ++i) {
            WheelParts parts;
            if (const GraphicItem* item = GetWheelItem(i)) {
                CollectParts(item, "HANDLE", &parts.orientation);
                CollectParts(item, "RAKE", &parts.orientation);
                CollectParts(item, "TYRE", &parts.spin);
                CollectParts(item, "FRONT_SUSP", &parts.hub);
                std::vector<Part> dampers, dummies;
                CollectParts(item, "DAMPER", &dampers);
                CollectParts(item, "DAMPER_DUMMY", &dummies);
                // With none or several of either tag there is no clear pair of mounts, so no link
                // is made and the damper is not moved here.
                if (dampers.size() == 1 && dummies.size() == 1) {
                    parts.links.emplace_back();
                    parts.links.back().SetUp(dampers[0].first, dummies[0].first);
                }
                parts.wheelId = item->GetNameHash();
            }
            m_WheelParts.push_back(std::move(parts));
        }
        // -2 marks an index not looked up yet, as opposed to -1 for a wheel without parts.
        m_WheelIndexCache.assign(GetWheelItemCount(), -2);
    }
    // Comes after the rebuild, so the lists stay in step with the wheel items even while the bike
    // is hidden.
    if (!input || input->m_bHidden || input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    const auto& wheels = static_cast<const BehaviourInputVehicle*>(input)->Wheels;
    for (size_t i = 0; i < wheels.Count() && i < m_WheelIndexCache.size(); ++i) {
        const BehaviourInputVehicle::WheelInput& wheel = wheels[i];
        int32_t& cached = m_WheelIndexCache[i];
        if (cached == -2) {
            cached = -1;
            for (size_t k = 0; k < m_WheelParts.size(); ++k)
                if (m_WheelParts[k].wheelId == wheel.m_uiWheelId) {
                    cached = int32_t(k);
                    break;
                }
        }
        if (cached < 0) continue;
        WheelParts& parts = m_WheelParts[size_t(cached)];
        const uint32_t level = m_uiMaxAnimatedLevel;
        for (const Part& p : parts.orientation)
            if (p.second && PassesLevelTest(p.first, level, false))
                p.second->SetMatrix(WithTranslation(wheel.m_mRotation, LocalTranslation(p.first)), 0);
        const float c = std::cos(wheel.m_fSpinAngle), s = std::sin(wheel.m_fSpinAngle);
        for (const Part& p : parts.spin)
            if (p.second && PassesLevelTest(p.first, level, false)) {
                const ZUN::GVector3 t = LocalTranslation(p.first);
                ZUN::GMatrix m;
                // At spin angle 0 the rotation is the identity; the place is the part's own, not
                // the wheel's centre.
                m.SetElements(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, t.x, t.y, t.z, 1);
                p.second->SetMatrix(m, 0);
            }
        for (SuspensionLink& link : parts.links)
            if (link.damperController && PassesLevelTest(link.damper, level, false))
                link.damperController->SetMatrix(link.Compute(), 0);
        // The reverse of the parts above: the hub keeps its own local rotation and takes its place
        // from the wheel.
        for (const Part& p : parts.hub)
            if (p.second && PassesLevelTest(p.first, level, false))
                p.second->SetMatrix(WithTranslation(p.first->GetLocalMatrix(), wheel.m_vHub), 0);
    }
}

} // namespace GCLib
