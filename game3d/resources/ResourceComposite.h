// A resource that depends on others (a car on its textures, a crew on its animations): the
// children are acquired with it, counted with it and handed to worlds after its own files.
#pragma once
#include "game3d/resources/Resource.h"

namespace ResourceManagement {

class ResourceComposite : public Resource {
public:
    using Resource::Resource;
    // The children pass to the copy with the references AddChild gave them.
    ResourceComposite(const ResourceComposite& other) = default;
    // The children are not released here: ReleaseContents does that.
    ~ResourceComposite() override = default;

    void AddRef() override;
    void Release() override;
    // False as soon as one child has no holder.
    bool IsReferenced() const override;
    size_t GetChildCount() const override { return m_children.size(); }
    // Callers stay below GetChildCount.
    Resource* GetChild(size_t index) const override { return m_children[index]; }
    void TransferTo(RenderLib::Base3dWorld* world) override;
    void PostTransferTo(RenderLib::Base3dWorld* world) override;
    void RemoveFrom(RenderLib::Base3dWorld* world) override;
    void PostRemoveFrom(RenderLib::Base3dWorld* world) override;
    // Releases every child and forgets them.
    void ReleaseContents() override;

    // On an unsealed composite: the child is sealed and gets one reference.
    void AddChild(Resource* child);
    // The first child whose resource id is the id.
    Resource* FindChild(const ZUN::CObjectId& id) const;

private:
    std::vector<Resource*> m_children;
};

} // namespace ResourceManagement
