/*
 * Keeps a tree of objects with lazily computed world matrices, along with each object's
 * controllers, meshes and hashed properties. A parent holds a counted reference on each child,
 * while the link back to the parent is not counted. Changing a local matrix or a parent through
 * these methods marks the whole subtree dirty, and the next world matrix read recomputes what it
 * needs. Positions, bounds and visibility go through that read, so they follow a move without
 * further calls.
 */
#include "platform/render/Object3d.h"

#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Hash.h"

namespace ZUN {

CObject3d::~CObject3d()
{
    for (CObject3d* c : m_children) {
        // Cleared before the release, because a child referenced elsewhere outlives this object
        // and would keep a dangling parent.
        c->m_pParent = nullptr;
        ObjectRef::Release(c);
    }
}

// Leaves this object's parent, children and properties as they were. Controllers are cloned rather
// than shared, since each one records a single owner.
int CObject3d::Copy(const Object& other)
{
    const auto* source = dynamic_cast<const CObject3d*>(&other);
    if (!source || source == this) return 0;
    SetNameId(source->GetNameId());
    m_id = source->m_id;
    m_uniqueId = source->m_uniqueId;
    SetLocalMatrix(source->m_local);
    m_box = source->m_box;
    m_bHasBox = source->m_bHasBox;
    m_flags.store(source->GetFlags(), std::memory_order_relaxed);
    m_meshes = source->m_meshes;
    m_controllers.clear();
    for (const TRef<CController>& c : source->m_controllers)
        if (CController* copy = c ? c->CloneController() : nullptr) AddController(copy);
    return 1;
}

bool CObject3d::AddController(CController* controller)
{
    // Refusing an id already present keeps ids unique, so lookup and removal by id need only the
    // first match.
    if (!controller || GetControllerById(controller->GetControllerId())) return false;
    m_controllers.emplace_back(controller);
    controller->SetOwner(this);
    return true;
}

CController* CObject3d::GetControllerById(uint32_t controllerId) const
{
    for (const TRef<CController>& c : m_controllers)
        if (c->GetControllerId() == controllerId) return c.Get();
    return nullptr;
}

bool CObject3d::RemoveController(uint32_t controllerId)
{
    for (size_t i = 0; i < m_controllers.size(); ++i) {
        if (m_controllers[i]->GetControllerId() != controllerId) continue;
        // The owner is cleared while the entry still holds the controller, as erasing it may drop
        // the last reference.
        m_controllers[i]->SetOwner(nullptr);
        m_controllers.erase(m_controllers.begin() + ptrdiff_t(i));
        return true;
    }
    return false;
}

void CObject3d::AddChild(CObject3d* child)
{
    if (!child || child == this || child->m_pParent == this) return;
    // An ancestor cannot become its own descendant. Only an object with children can be
    // an ancestor, so building a hierarchy top-down (as an archive does) walks nothing.
    if (!child->m_children.empty()) {
        // Linking an ancestor below this object would close a loop, and the walks up to the root
        // and down through the children would never end.
        for (CObject3d* p = this; p; p = p->m_pParent)
            if (p == child) return;
    }
    // Taken before leaving the old parent, whose release in RemoveChild could otherwise be the
    // last and destroy the child.
    ObjectRef::AddRef(child);
    if (child->m_pParent) child->m_pParent->RemoveChild(child);
    child->m_pParent = this;
    m_children.push_back(child);
    child->Invalidate();
}

void CObject3d::RemoveChild(CObject3d* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_pParent = nullptr;
    child->Invalidate();
    // Released last, since this may destroy the child that the lines above still write to.
    ObjectRef::Release(child);
}

CObject3d* CObject3d::GetRoot()
{
    CObject3d* o = this;
    while (o->m_pParent) o = o->m_pParent;
    return o;
}

void CObject3d::AddMesh(CMesh* mesh)
{
    if (mesh) m_meshes.emplace_back(mesh);
}

void CObject3d::Invalidate()
{
    m_bWorldDirty = true;
    for (CObject3d* c : m_children) c->Invalidate();
}

void CObject3d::SetLocalMatrix(const GMatrix& m)
{
    m_local = m;
    Invalidate();
}

const GMatrix& CObject3d::GetWorldMatrix() const
{
    if (m_bWorldDirty) {
        // The local matrix stands on the left because vectors are rows, with the translation in
        // row 3. The recursion refreshes dirty ancestors on the way up and stops at the first
        // clean one.
        m_world = m_pParent ? m_local * m_pParent->GetWorldMatrix() : m_local;
        m_bWorldDirty = false;
    }
    return m_world;
}

GVector3 CObject3d::GetWorldPosition() const
{
    const GMatrix& w = GetWorldMatrix();
    return {w.m[3][0], w.m[3][1], w.m[3][2]};
}

GBox CObject3d::GetWorldBoundingBox() const
{
    // The centre moves with the matrix; the half extents spread over the absolute rows.
    const GMatrix& w = GetWorldMatrix();
    const GVector3 c{(m_box.min.x + m_box.max.x) * 0.5f, (m_box.min.y + m_box.max.y) * 0.5f,
                     (m_box.min.z + m_box.max.z) * 0.5f};
    const GVector3 e{(m_box.max.x - m_box.min.x) * 0.5f, (m_box.max.y - m_box.min.y) * 0.5f,
                     (m_box.max.z - m_box.min.z) * 0.5f};
    GBox out;
    for (int k = 0; k < 3; ++k) {
        const float centre = c.x * w.m[0][k] + c.y * w.m[1][k] + c.z * w.m[2][k] + w.m[3][k];
        // Absolute values keep the extent positive under rotation. For a box from (0,0,0) to
        // (4,2,2) turned so that x maps to y and y to -x, the centre (2,1,1) becomes (-1,2,1) and
        // the half extents (2,1,1) become (1,2,1), giving (-2,0,0) to (0,4,2).
        const float extent =
            e.x * std::fabs(w.m[0][k]) + e.y * std::fabs(w.m[1][k]) + e.z * std::fabs(w.m[2][k]);
        (&out.min.x)[k] = centre - extent;
        (&out.max.x)[k] = centre + extent;
    }
    return out;
}

bool CObject3d::IsHiddenInHierarchy() const
{
    for (const CObject3d* o = this; o; o = o->m_pParent)
        if (o->IsHidden()) return true;
    return false;
}

bool CObject3d::IsVisible(const CFrustum& frustum) const
{
    // The hidden test runs first, so a hidden object skips the matrix and box work.
    return !IsHiddenInHierarchy() && frustum.IntersectsBox(GetWorldBoundingBox());
}

void CObject3d::SetProperty(uint64_t nameHash, const GVariant& value)
{
    // Updating by hash alone keeps the name an earlier call by name stored.
    for (Property& p : m_properties) {
        if (p.hash == nameHash) {
            p.value = value;
            return;
        }
    }
    m_properties.push_back({nameHash, value, std::string()});
}

void CObject3d::SetProperty(const char* name, const GVariant& value)
{
    const std::string text = name ? name : "";
    const uint64_t hash = Hash64(text.c_str(), text.size());
    // Both overloads share one list keyed by hash, so this also fills in the name of a property
    // first set by hash.
    for (Property& p : m_properties) {
        if (p.hash == hash) {
            p.value = value;
            p.name = text;
            return;
        }
    }
    m_properties.push_back({hash, value, text});
}

// The pointer refers to the stored value itself, not a copy, so setting the same property again
// changes what it shows.
const GVariant* CObject3d::GetProperty(uint64_t nameHash) const
{
    for (const Property& p : m_properties)
        if (p.hash == nameHash) return &p.value;
    return nullptr;
}

int CObject3d::Render(void*, void* device, void*, int)
{
    ++m_renders;
    // The cast is unchecked, so the second argument must be a CRenderDevice or null. The object's
    // meshes are not drawn here; only the event is recorded.
    if (device) static_cast<CRenderDevice*>(device)->RecordEffectEvent(RenderEventKind::kSelfDraw, this, 0);
    return 1;
}

const GVariant* GetObjPropertyByHash(const CObject3d* object, uint64_t nameHash)
{
    return object ? object->GetProperty(nameHash) : nullptr;
}

} // namespace ZUN
