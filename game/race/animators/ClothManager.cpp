/*
 * Owns a fixed pool of cloths and decides when each is built, simulated and rebuilt. Attach
 * connects the listener, whose pole events lead to CreateCloth; Update then tests every active
 * cloth against the car but moves only those awake. The torn state goes through a bit stream by
 * position in the pool, so writer and reader need the same instance count.
 */
#include "game/race/animators/ClothManager.h"

#include <cmath>

#include "game/race/animators/ClothListener.h"
#include "game/race/trackobjects/CollidableObjectManager.h"
#include "game/race/trackobjects/PoolSlot.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/Wind.h"
#include "libs/network/base/BitStream.h"

namespace PhysicsAnimators {

// The two links take the listener's pointer, so it has to stay declared ahead of them.
ClothManager::ClothManager()
    : m_pListener(std::make_unique<ClothListener>(*this)), m_oWorldLink(m_pListener.get()),
      m_oProcessorLink(m_pListener.get())
{
    if (const ClothDictionary* dictionary = GetClothDictionary()) {
        // Cloths keep pointers into this array, so it must not be resized once one has been built.
        m_kinds = dictionary->Cloth;
        m_usable.Resize(m_kinds.Count());
        for (size_t i = 0; i < m_kinds.Count(); ++i) m_usable[i] = IsClothKindUsable(int32_t(i)) ? 1 : 0;
    }
    const size_t points = GetClothPointCapacity(), links = GetClothLinkCapacity();
    m_instances.Resize(kInstanceCount);
    // Halved because Reserve takes vertices and makes two points for each.
    for (ClothInstance& cloth : m_instances) cloth.Reserve(points / 2, links);
}

ClothManager::~ClothManager()
{
    // Both links let go while the listener they point to still exists.
    m_oWorldLink.Detach();
    m_oProcessorLink.Detach();
}

void ClothManager::Attach(CollidableObjectManager* objects, Physics::World* world)
{
    if (objects) objects->SubscribeObserver(m_oProcessorLink);
    if (world) world->SubscribeObserver(&m_oWorldLink);
}

int32_t ClothManager::KindOfBehaviour(int behaviour)
{
    // The first match wins, so an object with both the tape and net bits counts as tape.
    if (behaviour & kTapePole) return ClothDictionary::kTape;
    if (behaviour & kNetPole) return ClothDictionary::kNet;
    if (behaviour & kWirePole) return ClothDictionary::kWire;
    return -1;
}

const ClothProperties* ClothManager::GetKind(int32_t kind) const
{
    return kind >= 0 && size_t(kind) < m_kinds.Count() && m_usable[size_t(kind)] ? &m_kinds[size_t(kind)] : nullptr;
}

void ClothManager::CreateCloth(int32_t kind, const PoolSlot* poleA, const PoolSlot* poleB)
{
    const ClothProperties* properties = GetKind(kind);
    if (!properties) return;
    for (ClothInstance& cloth : m_instances) {
        if (cloth.active) continue;
        // Each pair of poles settles its own number of steps, the same every time.
        ZUN::GVector3 position;
        ZUN::GQuaternion rotation;
        if (poleA && poleA->body) poleA->body->GetPose(position, rotation);
        const double fraction = std::fabs(double(position.x) - std::trunc(double(position.x)));
        // Four decimals of x choose the count: 12.5 gives 5000, 5000 % 26 is 8, so 18 steps. The
        // fraction is taken without its sign, so -12.5 gives the same.
        const int32_t steps = int32_t(int64_t(fraction * 10000.0) % 26) + 10;
        // The idle flag only spares the walk through the pool until a first cloth hangs; it is not
        // set again when cloths are freed.
        if (cloth.Create(kind, *properties, poleA, poleB, steps, true)) m_bIdle = false;
        return;
    }
}

void ClothManager::Update(float dt, const ZUN::GVector3& point, const ZUN::GVector3& forward, const ZUN::GVector3& up,
                          const Physics::Wind* wind)
{
    if (m_bIdle) return;
    for (ClothInstance& cloth : m_instances) {
        if (!cloth.active) continue;
        // Runs for sleeping cloths too, since this is how the car wakes them.
        cloth.Collide(point, forward, up);
        if (!cloth.simulating) continue;
        cloth.UpdateAttachPoints();
        // One gust, sampled at the top corner on pole A, serves the whole cloth.
        cloth.Step(dt, wind ? wind->SampleGust(cloth.Position(0, 0)) : ZUN::GVector3{});
    }
}

void ClothManager::WriteTornBits(NET::BitStream& stream) const
{
    stream.WriteInt16(int16_t(m_instances.Count()));
    // Free instances write a bit as well, which keeps each bit's place equal to its instance's
    // index.
    for (const ClothInstance& cloth : m_instances) stream.WriteBool(cloth.IsTorn());
}

bool ClothManager::ReadTornBits(NET::BitStream& stream)
{
    const int16_t count = stream.ReadInt16();
    // Another count would shift the bits onto the wrong cloths, so it is refused with nothing
    // changed.
    if (stream.ReadFailed() || count != int16_t(m_instances.Count())) return false;
    // Read whole before anything changes.
    uint64_t torn = 0;
    static_assert(kInstanceCount <= 64);
    for (size_t i = 0; i < m_instances.Count(); ++i)
        if (stream.ReadBool()) torn |= uint64_t(1) << i;
    if (stream.ReadFailed()) return false;
    for (size_t i = 0; i < m_instances.Count(); ++i) {
        ClothInstance& cloth = m_instances[i];
        // Only a cloth torn now but whole in the frame is rebuilt; the rest stay as they are.
        if ((torn >> i) & 1 || !cloth.active || !cloth.IsTorn()) continue;
        // Whole again in that frame: rebuilt with its first rest lengths.
        const ClothProperties* properties = GetKind(cloth.kind);
        // Create puts the cloth to sleep, so the wake-up has to follow it.
        if (properties && cloth.Create(cloth.kind, *properties, cloth.poleA, cloth.poleB, kRebuildSettleSteps, false))
            cloth.simulating = true;
    }
    return true;
}

} // namespace PhysicsAnimators
