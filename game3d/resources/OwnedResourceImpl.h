// A resource whose engine object is shared and counted (a texture or a world other code
// also holds): the resource holds one reference on it.
#pragma once
#include "game3d/resources/ResourceImpl.h"
#include "platform/engine/Object.h"

namespace ResourceManagement {

template <typename T>
class OwnedResourceImpl : public ResourceImpl<T> {
public:
    using ResourceImpl<T>::ResourceImpl;

    // A null object leaves the stored one; an object set before keeps its reference.
    void SetObject(T* object) override
    {
        if (!object) return;
        ZUN::ObjectRef::AddRef(object);
        this->m_pObject = object;
    }
    void DestroyObject(T* object) override
    {
        if (object) ZUN::ObjectRef::Release(object);
    }
    bool IsReleasedWithManager() const override { return true; }
};

} // namespace ResourceManagement
