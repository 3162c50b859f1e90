// Reading reflected objects from XML elements.
#include "libs/xmllib/XmlMetadataSerializer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Log.h"

namespace {

const ZUN::LogContext s_logLoader("/LIBS/XMLLIB");

// Nested records read in one load at most. Data that leads back into itself through
// "MetadataOverride" would otherwise never end; real files stay far below this.
constexpr size_t kMaxNestedReads = size_t(1) << 20;

using ZUN::Metadata::Property;

// An element that names something rather than describing it: no attributes, no elements.
bool IsTextOnly(const CXR_XmlElement* element)
{
    if (element->GetAttributeCount() > 0) return false;
    for (const CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsElement()) return false;
    return true;
}

} // namespace

// The values of one member in one element: the parts of a ";"-separated attribute, or the
// child elements of the member's name (each with the text inside it).
struct XmlMetadataSerializer::ValueList {
    struct Value {
        std::string text;
        const CXR_XmlElement* child = nullptr;
    };
    std::vector<Value> values;

    bool TakeFrom(const CXR_XmlElement* element, std::string_view name)
    {
        if (!element) return false;
        if (const char16_t* attr = element->FindAttribute(name)) {
            std::string text = ZUN::Utf16ToUtf8(attr);
            size_t start = 0;
            while (true) {
                size_t sep = text.find(';', start);
                values.push_back(Value{text.substr(start, sep == std::string::npos ? std::string::npos : sep - start)});
                if (sep == std::string::npos) break;
                start = sep + 1;
            }
            return true;
        }
        for (const CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (!c->IsElement() || !XmlNames::EqualsUtf8(c->GetName(), name)) continue;
            Value v;
            v.child = c;
            const CXR_XmlElement* first = c->GetFirstChild();
            if (first && first->IsText()) v.text = ZUN::Utf16ToUtf8(first->GetText());
            values.push_back(std::move(v));
        }
        return !values.empty();
    }
};

void XmlMetadataSerializer::Reset()
{
    m_registry.clear();
    m_pending.clear();
    m_reading.clear();
    m_nestedReads = 0;
}

void* XmlMetadataSerializer::LoadObject(const char* fileName, const Class* cls)
{
    CXR_XmlMng* mng = GetXmlManager();
    m_error.clear();
    CXR_XmlDoc* doc = mng->Open(fileName, true);
    if (!doc) {
        m_error = std::string(fileName ? fileName : "(none)") + " cannot be opened";
        return nullptr;
    }
    void* object = nullptr;
    if (mng->LoadDocument(doc, false)) object = ReadRootObject(doc->GetRootElement(), cls);
    else {
        // The document says why: the text's own fault, or the file it could not open.
        m_error = std::string(fileName) + " cannot be loaded";
        if (!doc->GetLastError().empty()) m_error += " (" + doc->GetLastError() + ")";
    }
    mng->Close(doc);
    return object;
}

void* XmlMetadataSerializer::ReadRootObject(const CXR_XmlElement* element, const Class* cls)
{
    Reset();
    m_unresolved = 0;
    m_error.clear();
    const Class* concrete = element && cls ? ConcreteClass(element, cls) : nullptr;
    void* object = concrete ? ReadObject(element, nullptr, cls) : nullptr;
    ResolveReferences();
    Reset();
    if (object && !m_error.empty()) {
        concrete->GetInstancer()->Destroy(object);
        object = nullptr;
    }
    return object;
}

bool XmlMetadataSerializer::ReadRootObjectInto(const CXR_XmlElement* element, void* target, const Class* cls)
{
    if (!element || !target || !cls) return false;
    Reset();
    m_unresolved = 0;
    m_error.clear();
    ReadObject(element, target, cls);
    ResolveReferences();
    Reset();
    return m_error.empty();
}

void XmlMetadataSerializer::ResolveReferences()
{
    for (const Pending& p : m_pending) {
        // A name a parent class declares (a widget's "ID") answers too, for an object of the
        // member's class.
        void* found = nullptr;
        for (const Class* c = p.cls; c && !found; c = c->GetParent()) {
            auto it = m_registry.find({p.hash, c});
            if (it != m_registry.end() && it->second.concrete->IsA(p.cls)) found = it->second.object;
        }
        if (found) {
            *p.slot = found;
        } else {
            ++m_unresolved;
            s_logLoader.Log(2, "unresolved reference");
        }
    }
}

// The fallback element named by "MetadataOverride": ".." steps to the parent (dropping a
// "/" after it), then a remaining name picks the first child of that name.
static const CXR_XmlElement* OverrideTarget(const CXR_XmlElement* element)
{
    const char16_t* value = element->FindAttribute(std::string_view("MetadataOverride"));
    if (!value) return nullptr;
    std::u16string_view path = value;
    const CXR_XmlElement* at = element;
    while (path.substr(0, 2) == u"..") {
        if (at->GetParent()) at = at->GetParent();
        path.remove_prefix(2);
        if (!path.empty() && path.front() == u'/') path.remove_prefix(1);
    }
    if (!path.empty())
        for (const CXR_XmlElement* c = at->GetFirstChild(); c; c = c->GetNextSibling())
            if (c->IsElement() && c->GetNameView() == path) return c;
    return at;
}

const XmlMetadataSerializer::Class* XmlMetadataSerializer::ConcreteClass(const CXR_XmlElement* element,
                                                                       const Class* cls) const
{
    const Class* root = cls;
    while (root->GetParent()) root = root->GetParent();
    const char* idName = root->GetStructIdPropertyName();
    const Property* idProperty = idName ? cls->FindProperty(idName) : nullptr;
    if (!idProperty) return cls;
    const char16_t* attr = element->FindAttribute(std::string_view(idName));
    ZUN::Metadata::Type* valueClass = idProperty->GetValueClass();
    const size_t size = idProperty->GetElementSize();
    // Only numbers name a subclass: a 32-bit id widened with a zero high word, or a 64-bit one.
    if (!attr || !valueClass || (size != 4 && size != 8)) return cls;
    std::string text = ZUN::Utf16ToUtf8(attr);
    // Room for what any value class writes for one element of 4 or 8 bytes.
    alignas(16) unsigned char scratch[64] = {};
    valueClass->FromString(scratch, text.c_str(), idProperty);
    uint64_t id = 0;
    if (size == 4) {
        uint32_t low;
        std::memcpy(&low, scratch, 4);
        id = low;
    } else {
        std::memcpy(&id, scratch, 8);
    }
    const Class* found = root->FindSubclassByStructId(id);
    if (!found) s_logLoader.Log(2, "no class with the struct id of %s", text.c_str());
    // A class of the same family that is not a kind of the class asked for would be stored
    // where the caller expects the other class: the one asked for is made instead.
    if (found && !found->IsA(cls)) {
        s_logLoader.Log(2, "the struct id of %s names no kind of %s", text.c_str(), cls->GetName());
        return cls;
    }
    return found ? found : cls;
}

void* XmlMetadataSerializer::ReadObject(const CXR_XmlElement* element, void* target, const Class* cls)
{
    if (!element || !cls) return target;
    const CXR_XmlElement* fallback = OverrideTarget(element);
    const Class* concrete = target ? cls : ConcreteClass(element, cls);

    void* object = target;
    if (!object) {
        ZUN::Metadata::Instancer* instancer = concrete->GetInstancer();
        object = instancer ? instancer->Create() : nullptr;
        if (!object) return nullptr;
    }

    m_reading.push_back(element);
    for (const Class* level = concrete; level; level = level->GetParent()) {
        const Property* table = level->GetOwnProperties();
        for (int32_t i = 0, n = level->GetOwnPropertyCount(); i < n; ++i)
            ReadMember(element, fallback, object, concrete, level, table[i]);
    }
    m_reading.pop_back();
    return object;
}

void XmlMetadataSerializer::ReadMember(const CXR_XmlElement* element, const CXR_XmlElement* fallback, void* object,
                                       const Class* concrete, const Class* level, const Property& property)
{
    if (!property.szName) return;
    std::string_view name = property.szName;
    ValueList list;
    if (!list.TakeFrom(element, name) && fallback) list.TakeFrom(fallback, name);

    // The object answers references by the first value of each of its members, within the
    // class that declares the member.
    const std::string& key = list.values.empty() ? std::string() : list.values.front().text;
    m_registry[{ZUN::Hash32(key), level}] = Registered{object, concrete};

    // Computed members and arrays over storage the object does not own are read only.
    if (!property.IsWritable(object)) return;

    // Fixed members keep their size; dynamic ones take the number of values.
    const size_t n = list.values.size();
    property.Resize(object, n);
    const size_t room = std::min(n, property.GetElementCount(object));

    const Class* nested = property.psStruct;
    const bool readsRecords = nested && nested->GetPropertyCount() > 0;
    ZUN::Metadata::Type* valueClass = property.GetValueClass();

    // Several values for a member of one: all but the first would be dropped without a word
    // (a vector written "0.1;0.5;0.9" read as its first number alone), so the load is
    // refused. A fixed array keeps the values it has room for.
    if (room == 1 && n > 1 && valueClass && !readsRecords && !property.bPointer) {
        if (m_error.empty()) {
            std::string text;
            for (const ValueList::Value& v : list.values) text += (text.empty() ? "" : ";") + v.text;
            m_error = "\"" + ZUN::Utf16ToUtf8(element->GetNameView()) + "." + property.szName + "\": \"" + text +
                      "\" holds " + std::to_string(n) + " values where one is read";
        }
        s_logLoader.Log(1, "%s", m_error.c_str());
        return;
    }

    for (size_t i = 0; i < room; ++i) {
        const ValueList::Value& v = list.values[i];
        void* destination = property.bPointer ? nullptr : property.GetElementAddress(object, i);
        if (!property.bPointer && !destination) continue;

        void* result = nullptr;
        const bool refersOnly = property.bPointer && m_ownershipRule && !m_ownershipRule(level, property);
        if (refersOnly && v.child) {
            // A member that only refers: an element holding nothing but text names the object,
            // one describing an object is refused before anything is made for it.
            if (!IsTextOnly(v.child)) {
                if (m_error.empty())
                    m_error = "\"" + ZUN::Utf16ToUtf8(element->GetNameView()) + "." + property.szName +
                              "\" refers to another object of the document by its name; an object described in "
                              "its place would belong to nothing";
                s_logLoader.Log(1, "%s", m_error.c_str());
                continue;
            }
        } else if (readsRecords && v.child) {
            const bool looping = std::find(m_reading.begin(), m_reading.end(), v.child) != m_reading.end();
            if (looping || m_nestedReads >= kMaxNestedReads) {
                s_logLoader.Log(2, "member %s leads back into itself", property.szName);
                continue;
            }
            ++m_nestedReads;
            result = ReadObject(v.child, destination, nested);
        } else if (valueClass) {
            if (const char* expected = valueClass->CheckText(v.text.c_str(), &property)) {
                // The first refusal is the one reported; the rest of the load is dropped.
                if (m_error.empty())
                    m_error = "\"" + ZUN::Utf16ToUtf8(element->GetNameView()) + "." + property.szName + "\": \"" + v.text +
                              "\" is not " + expected;
                s_logLoader.Log(1, "%s", m_error.c_str());
                continue;
            }
            result = valueClass->FromString(destination, v.text.c_str(), &property);
        }

        if (property.bPointer) {
            void** slot = static_cast<void**>(property.GetSlotAddress(object, i));
            if (!slot) continue;
            *slot = result;
            if (!result && (!v.child || refersOnly)) m_pending.push_back(Pending{ZUN::Hash32(v.text), nested, slot});
        }
    }
}
