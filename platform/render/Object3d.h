// The engine's 3D object: a named node of a hierarchy with its local and world matrices,
// a bounding box, user properties looked up by the hash of their names, and the frustum
// test the sections cull with.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Variant.h"
#include "platform/render/Controller.h"
#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

class CObject3d : public CRenderObject {
public:
    static constexpr uint32_t kClassObject3d = 0x0B1EC73Du;
    static constexpr uint32_t kFlagHidden = 1u;

    CObject3d() = default;
    ~CObject3d() override;
    uint32_t GetClassId() const override { return kClassObject3d; }
    // A new object (no reference taken).
    Object* Instance() const override { return new CObject3d(); }
    // Takes another object's ids, local matrix, box, flags, meshes (shared) and copies of
    // its controllers; not its place in a hierarchy nor its user properties. 0 for another kind.
    int Copy(const Object& other) override;
    // The user properties of another object, replacing the object's own.
    void CopyPropertiesFrom(const CObject3d& other) { m_properties = other.m_properties; }

    void SetId(uint64_t id) { m_id = id; }
    uint64_t GetId() const { return m_id; }
    // An id shared by the copies of one loaded object.
    void SetUniqueId(uint32_t id) { m_uniqueId = id; }
    uint32_t GetUniqueId() const { return m_uniqueId; }

    // Children are held by reference; a child leaves its earlier parent.
    void AddChild(CObject3d* child);
    void RemoveChild(CObject3d* child);
    CObject3d* GetParent() const { return m_pParent; }
    size_t GetChildCount() const { return m_children.size(); }
    CObject3d* GetChild(size_t i) const { return m_children[i]; }
    // The top of the hierarchy (the object itself without a parent).
    CObject3d* GetRoot();

    // The object's meshes in order (counted); null while it has none.
    void AddMesh(CMesh* mesh);
    const std::vector<TRef<CMesh>>* GetMeshArray() const { return m_meshes.empty() ? nullptr : &m_meshes; }
    // Replaces mesh i (the old one released); false for an index past the array.
    bool SetMesh(size_t i, CMesh* mesh)
    {
        if (i >= m_meshes.size()) return false;
        m_meshes[i] = TRef<CMesh>(mesh);
        return true;
    }

    void SetLocalMatrix(const GMatrix& m);
    const GMatrix& GetLocalMatrix() const { return m_local; }
    // Local times the parent's world matrix, brought up to date on request.
    const GMatrix& GetWorldMatrix() const;
    GVector3 GetWorldPosition() const;

    // Bounding box in local space; the world box encloses its eight transformed corners.
    void SetBoundingBox(const GBox& box)
    {
        m_box = box;
        m_bHasBox = true;
    }
    // The local box when one was given.
    bool GetLocalBoundingBox(GBox* box) const
    {
        if (m_bHasBox && box) *box = m_box;
        return m_bHasBox;
    }
    const GBox& GetBoundingBox() const { return m_box; }
    GBox GetWorldBoundingBox() const;

    // Bit 0 of the flags word is the hidden state.
    void SetHidden(bool hidden) { SetFlags(hidden ? kFlagHidden : 0u, kFlagHidden); }
    bool IsHidden() const { return (GetFlags() & kFlagHidden) != 0; }
    // Hidden itself or hung under a hidden object: hiding an object hides what hangs under
    // it (a rim hidden with its wheel set takes the disc that carries its mesh along).
    bool IsHiddenInHierarchy() const;
    // Not hidden in its hierarchy and its world box meets the frustum.
    bool IsVisible(const CFrustum& frustum) const;

    // User properties by the 64-bit hash of their names (the object's property collection).
    void SetProperty(uint64_t nameHash, const GVariant& value);
    // The same, keeping the name, which the world reads back to pick sections by it.
    void SetProperty(const char* name, const GVariant& value);
    const GVariant* GetProperty(uint64_t nameHash) const;
    size_t GetPropertyCount() const { return m_properties.size(); }
    // The i-th property in the order it was first set: its hash, its value and its name
    // (empty when it was set by hash alone).
    uint64_t GetPropertyHashAt(size_t i) const { return m_properties[i].hash; }
    const GVariant& GetPropertyAt(size_t i) const { return m_properties[i].value; }
    const std::string& GetPropertyNameAt(size_t i) const { return m_properties[i].name; }

    // Drawing flags the sections read (shadow casting among them). The race's set-up on the
    // loading thread hides and shows objects while the engine's synchronisation reads the
    // flags of the objects it places: each read and change is whole.
    uint32_t GetFlags() const { return m_flags.load(std::memory_order_relaxed); }
    // The bits of the mask take those of `flags`.
    void SetFlags(uint32_t flags, uint32_t mask)
    {
        uint32_t old = m_flags.load(std::memory_order_relaxed);
        while (!m_flags.compare_exchange_weak(old, (old & ~mask) | (flags & mask), std::memory_order_relaxed)) {
        }
    }

    // Controllers are held by the object; one per controller id (a second is refused).
    // The object becomes the controller's owner.
    bool AddController(CController* controller);
    bool SetController(CController* controller) { return AddController(controller); }
    CController* GetControllerById(uint32_t controllerId) const;
    // Takes the controller with that id off the object (its reference given back); false
    // when the object has none.
    bool RemoveController(uint32_t controllerId);

    // Per-frame rendering of the object; the stand-in counts the calls.
    virtual int Render(void* stateContext, void* device, void* camera, int flags);
    uint32_t GetRenderCount() const { return m_renders; }

private:
    void Invalidate();

    uint64_t m_id = 0;
    uint32_t m_uniqueId = 0;
    CObject3d* m_pParent = nullptr;
    std::vector<CObject3d*> m_children;
    std::vector<TRef<CMesh>> m_meshes;
    GMatrix m_local = GMatrix::IDENTITY;
    mutable GMatrix m_world = GMatrix::IDENTITY;
    mutable bool m_bWorldDirty = false;
    GBox m_box;
    bool m_bHasBox = false;
    struct Property {
        uint64_t hash;
        GVariant value;
        std::string name;
    };
    std::vector<Property> m_properties;
    std::atomic<uint32_t> m_flags{0};
    std::vector<TRef<CController>> m_controllers;
    uint32_t m_renders = 0;
};

// The property of the object under the hash, or null (null object included).
const GVariant* GetObjPropertyByHash(const CObject3d* object, uint64_t nameHash);

} // namespace ZUN
