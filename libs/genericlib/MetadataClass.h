// The description of a reflected structure: its name id, size, parent, member table,
// instancer and named actions, and the struct id by which an object described by a base
// class is recognised as one of its registered subclasses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataType.h"

namespace ZUN::Metadata {

class Class;
template <typename T>
class ClassBuilder;

// What a class is built from.
struct ClassInitRecord {
    uint32_t byteSize = 0;
    Property* properties = nullptr; // may be attached later
    int32_t propertyCount = 0;
    const char* name = nullptr;
    Class* parent = nullptr;
    uint64_t structId = 0;                 // 0: takes no part in dynamic resolution
    const char* structIdProperty = nullptr; // on a family's root: the member naming the subclass
    Instancer* instancer = nullptr;
    const IActionContainer* actions = nullptr; // its actions are copied
};

class Class : public Type {
public:
    explicit Class(const ClassInitRecord& record);
    // Unlinks the class from its root's subclass list.
    ~Class() override;

    bool IsClass() const override { return true; }
    Instancer* GetInstancer() const override { return m_pInstancer; }
    size_t GetActionCount() const override { return m_actions.Count(); }
    Action* GetAction(size_t index) const override { return index < m_actions.Count() ? m_actions[index] : nullptr; }

    // Sets the member table once (a later call is refused and answers false).
    bool AttachProperties(Property* table, int32_t count);
    Property* GetOwnProperties() const { return m_pasProperties; }
    int32_t GetOwnPropertyCount() const { return m_iPropertyCount; }

    Class* GetParent() const { return m_psParent; }
    Class* GetRootClass() const;
    // Sets or replaces the parent; a class with a struct id moves to the new root's list.
    void SetParent(Class* parent);
    uint64_t GetStructId() const { return m_hStructID; }
    void SetStructId(uint64_t structId);
    const char* GetStructIdPropertyName() const { return m_szStructIDProperty; }
    void SetStructIdPropertyName(const char* name) { m_szStructIDProperty = name; }
    // On a root: the first registered subclass; on a subclass: the next one.
    Class* GetSubclassLink() const { return m_psSubclassList; }
    void SetInstancer(Instancer* instancer) { m_pInstancer = instancer; }
    bool AddAction(Action* action) { return action && m_actions.PushBack(action); }

    // Member by exact (case-sensitive) name: own members first, then each ancestor's.
    const Property* FindProperty(const char* name) const;
    const Property* FindProperty(std::string_view name) const;
    // The first member marked as identifier, own members first.
    const Property* FindIdentifierProperty() const;
    // Members including inherited ones; position 0 is the root class's first member.
    int32_t GetPropertyCount() const;
    const Property* GetPropertyAt(int32_t index) const;

    // Own actions by exact name; null when none matches.
    Action* FindAction(const char* name) const;
    // The same in this class, then each ancestor in turn.
    Action* FindActionInHierarchy(const char* name) const;
    // Invokes the action found in the hierarchy; false when there is none.
    bool InvokeAction(void* object, const char* name) const;

    // The most-derived registered class of an object described by this class, read from
    // the struct-id member; this class when there is no such member, the value is 0 or
    // nothing matches.
    const Class* ResolveDynamicClass(const void* object) const;
    Class* ResolveDynamicClass(const void* object)
    {
        return const_cast<Class*>(static_cast<const Class*>(this)->ResolveDynamicClass(object));
    }
    // The class whose struct id matches among this family (root first, then its list).
    const Class* FindSubclassByStructId(uint64_t structId) const;

    // This class or one of its ancestors.
    bool IsA(const Class* other) const;

    // A member reached from an object by a path of member names ("Drivers[Rossi]/Laps[2]",
    // see MetadataPath.h), the class resolved to the object's own at each step. A bracket
    // holds an element index or a key matched against the element's identifier member; no
    // bracket means element 0. Answers the element's address and its member, or null when a
    // member, element or key is missing or the path is malformed. Computed members have no
    // address: a path through one reaches nothing (read them with Property::ReadElement).
    static void* GetValueByPath(const Class* cls, void* object, const char* path,
                                const Property** outProperty = nullptr);
    // Stores a copy of the value at `source` into the element the path names
    // (Property::SetElement); false when the element is not reached or is read only (a
    // computed member, or one inside an array the object does not own).
    static bool SetValueByPath(const Class* cls, void* object, const char* path, const void* source);

    // The member table and its count are the reflected fields "pasProperties" and beside
    // it; the registration of "Class" reaches them by member pointer.
    static Class* GetMetaClass();
    static void DescribeMetadata(ClassBuilder<Class>& c);

protected:
    // Data packages replace their table and size when rebuilt.
    void ReplaceProperties(Property* table, int32_t count, uint32_t byteSize);

private:
    void LinkIntoRoot();
    void UnlinkFromRoot();
    template <typename T>
    friend class ClassBuilder;

    Property* m_pasProperties = nullptr;
    int32_t m_iPropertyCount = 0;
    Class* m_psParent = nullptr;
    const char* m_szStructIDProperty = nullptr;
    uint64_t m_hStructID = 0;
    Class* m_psSubclassList = nullptr;
    Class* m_pLinkedRoot = nullptr; // the root whose list holds this class, if any
    Instancer* m_pInstancer = nullptr;
    CGrowableArray<Action*> m_actions;
};

} // namespace ZUN::Metadata
