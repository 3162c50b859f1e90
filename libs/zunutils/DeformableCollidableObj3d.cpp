#include "libs/zunutils/DeformableCollidableObj3d.h"

#include "platform/engine/Hash.h"

namespace {
constexpr uint64_t kCollidableObject = ZUN::Hash64("CollidableObject");

int32_t LodFromLetter(int32_t c)
{
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return c - 'A';
}
} // namespace

int32_t GetCollidableObjectLod(const ZUN::CObject3d* object)
{
    const ZUN::GVariant* value = ZUN::GetObjPropertyByHash(object, kCollidableObject);
    if (!value) return -1;
    switch (value->GetType()) {
    case ZUN::GVariant::kBool:
        return 0;
    case ZUN::GVariant::kString:
        if (value->GetStringRef().empty()) return -1;
        return LodFromLetter(static_cast<unsigned char>(value->GetStringRef()[0]));
    case ZUN::GVariant::kWString:
        if (value->GetWStringRef().empty()) return -1;
        return LodFromLetter(static_cast<int32_t>(value->GetWStringRef()[0]));
    default:
        return -1;
    }
}

CDeformableCollidableObj3d* CDeformableCollidableObj3d::CreateFromObject(ZUN::CObject3d* object, int32_t lod)
{
    if (!object) return nullptr;
    auto* record = new CDeformableCollidableObj3d(object);
    record->m_lod = lod;
    return record;
}
