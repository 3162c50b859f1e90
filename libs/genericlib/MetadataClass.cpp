/*
 * Answers questions about a reflected class by following two sets of links. The parent chain
 * serves members, actions and IsA, while a list headed at the root holds the subclasses that have
 * a struct id, and ResolveDynamicClass searches it for an object's own class. One field,
 * m_psSubclassList, carries that list: the head on a root, the next entry on a subclass.
 * Membership depends on parent and struct id, so the setter of either unlinks the class, changes
 * the value and links it again.
 */
#include "libs/genericlib/MetadataClass.h"

#include <cstring>

#include "libs/genericlib/MetadataAccessors.h"
#include "platform/engine/Log.h"

namespace ZUN::Metadata {

Class::Class(const ClassInitRecord& record) : Type(record.name, record.byteSize)
{
    m_pasProperties = record.properties;
    // A null table gets a count of 0, so the member loops never index through a null pointer.
    m_iPropertyCount = record.properties ? record.propertyCount : 0;
    m_psParent = record.parent;
    m_szStructIDProperty = record.structIdProperty;
    m_hStructID = record.structId;
    m_pInstancer = record.instancer;
    if (record.actions) {
        size_t n = record.actions->GetActionCount();
        m_actions.Reserve(n);
        for (size_t i = 0; i < n; ++i)
            if (Action* a = record.actions->GetActionAt(i)) m_actions.PushBack(a);
    }
    // Linking reads the parent and the struct id, so it has to follow their assignment above.
    LinkIntoRoot();
}

Class::~Class()
{
    // The root this class is linked to must still exist here, because unlinking walks that root's
    // list.
    UnlinkFromRoot();
}

Class* Class::GetRootClass() const
{
    const Class* c = this;
    while (c->m_psParent) c = c->m_psParent;
    return const_cast<Class*>(c);
}

// A subclass with a struct id goes at the head of its root's list, so the most recently
// registered subclass is tried first.
void Class::LinkIntoRoot()
{
    if (m_hStructID == 0 || !m_psParent || m_pLinkedRoot) return;
    Class* root = GetRootClass();
    if (root == this) return;
    m_psSubclassList = root->m_psSubclassList;
    root->m_psSubclassList = this;
    m_pLinkedRoot = root;
}

void Class::UnlinkFromRoot()
{
    if (!m_pLinkedRoot) return;
    // Walks the links themselves, so removing the head and removing a later entry are one case.
    // With the list C, B, A, removing B stops at C's link and points it at A.
    Class** link = &m_pLinkedRoot->m_psSubclassList;
    while (*link && *link != this) link = &(*link)->m_psSubclassList;
    if (*link == this) *link = m_psSubclassList;
    m_psSubclassList = nullptr;
    m_pLinkedRoot = nullptr;
}

void Class::SetParent(Class* parent)
{
    // A cycle would make the walks up the parents endless, so it is refused before anything
    // changes. A null parent passes and makes this class a root.
    for (const Class* c = parent; c; c = c->m_psParent) {
        if (c == this) {
            AssertFailed("Metadata::Class::SetParent", "a class cannot derive from itself");
            return;
        }
    }
    // LinkIntoRoot does nothing while the class is still linked, so the old entry has to go first.
    UnlinkFromRoot();
    m_psParent = parent;
    LinkIntoRoot();
}

void Class::SetStructId(uint64_t structId)
{
    UnlinkFromRoot();
    m_hStructID = structId;
    LinkIntoRoot();
}

bool Class::AttachProperties(Property* table, int32_t count)
{
    if (m_pasProperties) return false;
    m_pasProperties = table;
    m_iPropertyCount = table && count > 0 ? count : 0;
    return true;
}

void Class::ReplaceProperties(Property* table, int32_t count, uint32_t byteSize)
{
    m_pasProperties = table;
    m_iPropertyCount = table && count > 0 ? count : 0;
    SetByteSize(byteSize);
}

const Property* Class::FindProperty(const char* name) const
{
    if (!name) return nullptr;
    return FindProperty(std::string_view(name));
}

const Property* Class::FindProperty(std::string_view name) const
{
    for (const Class* c = this; c; c = c->m_psParent) {
        const Property* p = c->m_pasProperties;
        for (int32_t i = 0; i < c->m_iPropertyCount; ++i) {
            const char* n = p[i].szName;
            if (n && name.compare(n) == 0) return &p[i];
        }
    }
    return nullptr;
}

const Property* Class::FindIdentifierProperty() const
{
    for (const Class* c = this; c; c = c->m_psParent)
        for (int32_t i = 0; i < c->m_iPropertyCount; ++i)
            if (c->m_pasProperties[i].bIdentifier) return &c->m_pasProperties[i];
    return nullptr;
}

int32_t Class::GetPropertyCount() const
{
    int32_t n = 0;
    for (const Class* c = this; c; c = c->m_psParent) n += c->m_iPropertyCount;
    return n;
}

const Property* Class::GetPropertyAt(int32_t index) const
{
    if (index < 0) return nullptr;
    // Inherited members come first. With 3 inherited and 2 own members, index 4 becomes own index
    // 1, while index 5 becomes 2, which is past the end and gives null.
    int32_t inherited = m_psParent ? m_psParent->GetPropertyCount() : 0;
    if (index < inherited) return m_psParent->GetPropertyAt(index);
    index -= inherited;
    return index < m_iPropertyCount ? &m_pasProperties[index] : nullptr;
}

Action* Class::FindAction(const char* name) const
{
    if (!name) return nullptr;
    for (Action* a : m_actions)
        if (a && a->GetName() && std::strcmp(a->GetName(), name) == 0) return a;
    return nullptr;
}

Action* Class::FindActionInHierarchy(const char* name) const
{
    for (const Class* c = this; c; c = c->m_psParent)
        if (Action* a = c->FindAction(name)) return a;
    return nullptr;
}

bool Class::InvokeAction(void* object, const char* name) const
{
    Action* a = FindActionInHierarchy(name);
    if (!a) return false;
    a->Invoke(object);
    return true;
}

namespace {

// The class of the family whose struct id, kept to the bits of `mask`, equals the value: the
// root first, then its subclass list.
const Class* FindInFamily(const Class* root, uint64_t structId, uint64_t mask)
{
    // The mask is applied to the candidates only, so the value passed in must already lie within
    // it. With mask 0xFFFFFFFF, the id 0x500000007 matches the value 7.
    if ((root->GetStructId() & mask) == structId) return root;
    for (const Class* c = root->GetSubclassLink(); c; c = c->GetSubclassLink())
        if ((c->GetStructId() & mask) == structId) return c;
    return nullptr;
}

} // namespace

const Class* Class::FindSubclassByStructId(uint64_t structId) const
{
    return FindInFamily(GetRootClass(), structId, ~uint64_t(0));
}

const Class* Class::ResolveDynamicClass(const void* object) const
{
    if (!object) return this;
    const Property* idProperty = FindProperty(m_szStructIDProperty);
    if (!idProperty) {
        // The member is named on the family's root.
        const Class* root = GetRootClass();
        if (root != this) idProperty = FindProperty(root->m_szStructIDProperty);
    }
    if (!idProperty) return this;
    ComputedValue computed; // the member is usually a getter of the object's class id
    const void* at = idProperty->ReadElement(object, 0, computed);
    if (!at) return this;
    // A 4-byte member names the subclass by the low word of its struct id.
    uint64_t value = 0;
    uint64_t mask = ~uint64_t(0);
    switch (idProperty->GetElementSize()) {
    case 8: std::memcpy(&value, at, 8); break;
    case 4: {
        uint32_t word;
        std::memcpy(&word, at, 4);
        value = word;
        mask = 0xFFFFFFFFu;
        break;
    }
    default: return this;
    }
    // Zero has to stop here: it would match a root whose own struct id is 0 and answer that root
    // in place of this class.
    if (value == 0) return this;
    // The search covers the whole family, so the class found may sit on another branch and need
    // not derive from this one.
    const Class* found = FindInFamily(GetRootClass(), value, mask);
    return found ? found : this;
}

bool Class::IsA(const Class* other) const
{
    if (!other) return false;
    for (const Class* c = this; c; c = c->m_psParent)
        if (c == other) return true;
    return false;
}

} // namespace ZUN::Metadata
