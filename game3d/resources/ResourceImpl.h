// A resource that builds one engine object from its files (a texture, a world, a graphic
// component): the resource alone owns the object and deletes it when it gives back its
// contents, never in its destructor (a registered copy and the built one share it).
#pragma once
#include <type_traits>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/resources/ResourceComposite.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/LegacyParticleRecords.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"

namespace ResourceManagement {

// The class a resource of each object kind answers; the managers check a found resource by
// it.
template <typename T>
struct ResourceClassOf;
template <>
struct ResourceClassOf<ZUN::ITexture> {
    static constexpr ZUN::CObjectId kId = Names::kTextureResource;
};
template <>
struct ResourceClassOf<ZUN::CWorld> {
    static constexpr ZUN::CObjectId kId = Names::kWorldResource;
};
template <>
struct ResourceClassOf<GCLib::GraphicComponentInterface> {
    static constexpr ZUN::CObjectId kId = Names::kGraphicComponentResource;
};

template <>
struct ResourceClassOf<ZUN_SLegacyPSystem> {
    static constexpr ZUN::CObjectId kId = Names::kParticleSystemResource;
};
template <>
struct ResourceClassOf<ZUN_SLegacyPType> {
    static constexpr ZUN::CObjectId kId = Names::kParticleTypeResource;
};

template <typename T>
class ResourceImpl : public ResourceComposite {
public:
    ResourceImpl(const ResourceId& id, ResourcesManager* manager)
        : ResourceComposite(id, manager, ResourceClassOf<T>::kId)
    {
    }
    ResourceImpl(const ResourceImpl& other) = default;

    // Deletes the object, then releases the children.
    void ReleaseContents() override
    {
        if (m_pObject) {
            DestroyObject(m_pObject);
            m_pObject = nullptr;
        }
        ResourceComposite::ReleaseContents();
    }

    // A build sets its object once: an object set before is not given back here.
    virtual void SetObject(T* object) { m_pObject = object; }
    virtual T* GetObject() const { return m_pObject; }
    // The particle records are read by their resource alone.
    bool IsReleasedWithManager() const override
    {
        return std::is_same_v<T, ZUN_SLegacyPSystem> || std::is_same_v<T, ZUN_SLegacyPType>;
    }
    // The object was made through the engine allocator.
    virtual void DestroyObject(T* object)
    {
        if (object) MemDeleteObject(object);
    }

protected:
    T* m_pObject = nullptr;
};

} // namespace ResourceManagement
