/*
 * Builds a material of the requested class and hands it over with one reference, unless a
 * process-wide filter refuses the class first.
 */
#include "platform/render/MaterialManager.h"

#include <atomic>

#include "platform/render/HeatDistortionMaterial.h"

namespace ZUN {

namespace {
std::atomic<CMaterialManager::CreateFilter> s_materialFilter{nullptr};
}

Material* CMaterialManager::Create(uint32_t classId, uint32_t)
{
    // The filter is loaded once into a local, so a concurrent exchange cannot make it null between
    // the test and the call.
    if (CreateFilter filter = s_materialFilter.load(); filter && !filter(classId)) return nullptr;
    Material* material = classId == IHeatDistorsionMaterial::kClassId ? new IHeatDistorsionMaterial()
                                                                     : new Material(classId);
    ObjectRef::AddRef(material);
    return material;
}

CMaterialManager::CreateFilter CMaterialManager::SetCreateFilter(CreateFilter filter)
{
    return s_materialFilter.exchange(filter);
}

} // namespace ZUN
