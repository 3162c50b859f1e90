// Merging a step's raw chassis contacts into at most two.
#include "libs/collisionlib/VehicleCollisionAccumulator.h"

namespace Physics {

namespace {

VehicleCollisionAccumulator::Slot EmptySlot()
{
    VehicleCollisionAccumulator::Slot slot;
    slot.report.tag = CollisionReport::kEmptySlotTag;
    return slot;
}

} // namespace

VehicleCollisionAccumulator::VehicleCollisionAccumulator()
{
    m_oSlots.Reserve(kSlotCount);
    for (size_t i = 0; i < kSlotCount; ++i) m_oSlots.PushBack(EmptySlot());
}

VehicleCollisionAccumulator::~VehicleCollisionAccumulator() { m_oBodyLink.SetPublisher(nullptr); }

void VehicleCollisionAccumulator::OnCollision(const CollisionReport& r)
{
    for (Slot& s : m_oSlots) {
        if (s.active) {
            ZUN::GVector3 d = r.worldPoint - s.report.worldPoint;
            if (d.LengthSq() > s.mergeRadiusSquared) continue;
        }
        // The first slot that accepts the report takes it, even when it then ignores it.
        if (r.impulse <= 0.0f) return;
        if (s.active) {
            float a = s.report.impulse, b = r.impulse, sum = a + b;
            float w = sum > 0.0f ? 1.0f / sum : 1.0f;
            s.report.worldPoint = (s.report.worldPoint * a + r.worldPoint * b) * w;
            s.report.localPoint = (s.report.localPoint * a + r.localPoint * b) * w;
            s.report.impulse = sum;
        } else {
            s.report = r;
            s.active = true;
        }
        return;
    }
    // Both slots hold other contact regions: the report is dropped.
}

void VehicleCollisionAccumulator::SubscribeTo(Publisher<VehicleCollisionsObserver>* publisher)
{
    m_oBodyLink.SetPublisher(publisher);
}

void VehicleCollisionAccumulator::Flush()
{
    for (Slot& s : m_oSlots) {
        if (!s.active) continue;
        m_oPublisher.NotifyAll(&VehicleCollisionsObserver::OnCollision, s.report);
        s.active = false;
    }
}

} // namespace Physics
