// The metadata-driven XML loader: fills objects of reflected classes from XML documents,
// member by member, with member names as the keys of the data.
//
// A member is given by an attribute or by child elements of the same (case-sensitive)
// name. Several values go in one attribute separated by ";" or in repeated child elements;
// a nested record is a child element; a pointer member written as text refers to another
// object of the same file (forward references included). A "MetadataOverride" attribute
// names an element (".." for the parent, "../Name" for a child of the parent, "Name" for a
// child) that supplies the members the element lacks. The root class's struct-id attribute
// (for example "ClassID") picks the registered subclass to create. Names that match no
// member are ignored. A value whose text its member's type cannot read ("six" for a
// number, "maybe" for a flag) refuses the whole load, naming the element and the key in
// GetError.
//
//     auto* record = static_cast<StageList*>(
//         XmlMetadataSerializer().LoadObject("Data\\DB\\DB_Stages.xml", StageList::GetMetaClass()));
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/MetadataClass.h"

class CXR_XmlElement;

class XmlMetadataSerializer {
public:
    using Class = ZUN::Metadata::Class;

    XmlMetadataSerializer() = default;
    XmlMetadataSerializer(const XmlMetadataSerializer&) = delete;
    XmlMetadataSerializer& operator=(const XmlMetadataSerializer&) = delete;

    // A new object read from a document's root element (loaded through the XML manager,
    // so from its binary image), owned by the caller; null when the document cannot be
    // loaded, the class cannot make instances or a value is refused (see GetError).
    void* LoadObject(const char* fileName, const Class* cls);
    // Reads a root element into a new object, then resolves the references of the file;
    // null, with nothing kept, when a value is refused.
    void* ReadRootObject(const CXR_XmlElement* element, const Class* cls);
    // The same into an existing object (a struct-id attribute cannot change its class);
    // false when a value is refused, the members read before it already taken.
    bool ReadRootObjectInto(const CXR_XmlElement* element, void* target, const Class* cls);
    // Reads an element into the target, or into a new object (of the subclass the element
    // names) when the target is null; returns the object.
    void* ReadObject(const CXR_XmlElement* element, void* target, const Class* cls);

    // Says whether a pointer member owns what its child elements make. A document whose
    // objects form a tree of owners (a UI page) gives the loader this rule: a pointer member
    // the rule does not call owning only refers to another object of the file by text, and a
    // child element describing a new object for it refuses the load (the object would belong
    // to nobody). Without a rule every child element is read (the default).
    using OwnershipRule = bool (*)(const Class* level, const ZUN::Metadata::Property& property);
    void SetOwnershipRule(OwnershipRule rule) { m_ownershipRule = rule; }

    // Pointer members whose text named no object of the file (left null) in the last load.
    size_t GetUnresolvedCount() const { return m_unresolved; }
    // Why the last load was refused ("Vehicle.fMass": "six" is not a number), or what
    // kept the document from loading; empty when it was taken.
    const std::string& GetError() const { return m_error; }

private:
    struct Pending {
        uint32_t hash;
        const Class* cls;
        void** slot;
    };
    struct ValueList;

    void Reset();
    void ResolveReferences();
    void ReadMember(const CXR_XmlElement* element, const CXR_XmlElement* fallback, void* object,
                    const Class* concrete, const Class* level, const ZUN::Metadata::Property& property);
    const Class* ConcreteClass(const CXR_XmlElement* element, const Class* cls) const;

    // An object of the file and the class it was made as.
    struct Registered {
        void* object;
        const Class* concrete;
    };
    // (name hash, declaring class) -> object, one entry per key; a later object replaces an
    // earlier.
    std::map<std::pair<uint32_t, const Class*>, Registered> m_registry;
    std::vector<Pending> m_pending;
    // Elements being read right now (a "MetadataOverride" may lead back to one of them).
    std::vector<const CXR_XmlElement*> m_reading;
    size_t m_nestedReads = 0;
    size_t m_unresolved = 0;
    std::string m_error;
    OwnershipRule m_ownershipRule = nullptr;
};
