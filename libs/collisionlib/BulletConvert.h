// Conversions between the game's maths values and Bullet's, and allocation of Bullet
// objects from the engine allocator (the program's own physics objects do not use the
// physics pool, only Bullet's internal blocks do).
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Math.h"

namespace Physics {

inline btVector3 ToBt(const ZUN::GVector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const ZUN::GQuaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline ZUN::GVector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline ZUN::GQuaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// Row-vector matrix of a transform: rows 0-2 are the images of the local axes, row 3 the
// position.
inline ZUN::GMatrix ToMatrix(const btTransform& t)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    const btMatrix3x3& b = t.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = float(b[c][r]);
    m.m[3][0] = float(t.getOrigin().x());
    m.m[3][1] = float(t.getOrigin().y());
    m.m[3][2] = float(t.getOrigin().z());
    return m;
}

inline btTransform FromMatrix(const ZUN::GMatrix& m)
{
    btMatrix3x3 b(m.m[0][0], m.m[1][0], m.m[2][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[0][2], m.m[1][2], m.m[2][2]);
    return btTransform(b, btVector3(m.m[3][0], m.m[3][1], m.m[3][2]));
}

// A Bullet object in a 16-byte aligned block of the engine allocator; null when the block
// cannot be had.
template <typename T, typename... Args>
T* BulletNew(Args&&... args)
{
    void* block = MemAllocAligned(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
    if (!block) return nullptr;
    return new (block) T(std::forward<Args>(args)...);
}

template <typename T>
void BulletDelete(T* object)
{
    if (!object) return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(object);
    else block = object;
    object->~T();
    MemFreeAligned(block);
}

// Ownership of a Bullet object made by BulletNew. Members holding them are declared in the
// order Bullet builds them, so that they are destroyed in the reverse order it needs.
struct BulletDeleter {
    template <typename T>
    void operator()(T* object) const
    {
        BulletDelete(object);
    }
};
template <typename T>
using BulletPtr = std::unique_ptr<T, BulletDeleter>;

template <typename T, typename... Args>
BulletPtr<T> MakeBullet(Args&&... args)
{
    return BulletPtr<T>(BulletNew<T>(std::forward<Args>(args)...));
}

// A new game object (MemNew) that takes ownership of the Bullet object; when it cannot be
// had the Bullet object is deleted. Null for a null Bullet object.
template <typename Owner, typename T>
Owner* MemNewOwning(T* bulletObject)
{
    if (!bulletObject) return nullptr;
    Owner* owner = MemNew<Owner>(bulletObject);
    if (!owner) BulletDelete(bulletObject);
    return owner;
}

} // namespace Physics
