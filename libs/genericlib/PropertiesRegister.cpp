/*
 * Keeps a list of properties for each class, every property with a setter and a default text.
 * Classes and properties are both sorted by id, so lookups are binary searches. RegisterSetter and
 * InheritProperties fill the lists through ListOf and Insert; SetPropertyOnRoot finds an entry,
 * settles the text and runs the setter on the given object. Inheriting copies what the base holds
 * at that moment, so properties added to the base later do not reach the derived class.
 */
#include "libs/genericlib/PropertiesRegister.h"

#include <algorithm>
#include <cstring>

namespace {

// Gives the first entry whose id is not less than the wanted one, or the end. Callers must still
// test for equality, and can insert at that place without breaking the order.
template <typename Entries, typename Key>
auto LowerBoundOf(Entries& entries, const ZUN::CObjectId& id, Key key)
{
    return std::lower_bound(entries.begin(), entries.end(), id,
                            [&](const auto& entry, const ZUN::CObjectId& wanted) { return key(entry).IsLess(wanted); });
}

} // namespace

// Makes an empty list for a class not seen before. Each list is its own heap object, so the
// returned reference survives the insertion of other classes.
CPropertiesRegister::PropertyList& CPropertiesRegister::ListOf(const ZUN::CObjectId& classId)
{
    auto at = LowerBoundOf(m_classes, classId, [](const ClassEntry& e) -> const ZUN::CObjectId& { return e.id; });
    if (at == m_classes.end() || !at->id.IsEqual(classId))
        at = m_classes.insert(at, ClassEntry{classId, std::make_unique<PropertyList>()});
    return *at->properties;
}

// A name already in the list keeps its place and gets the new setter and default text, so the last
// registration wins.
void CPropertiesRegister::Insert(PropertyList& list, RegisteredProperty entry)
{
    auto at = LowerBoundOf(list, entry.name, [](const RegisteredProperty& e) -> const ZUN::CObjectId& { return e.name; });
    if (at != list.end() && at->name.IsEqual(entry.name)) {
        at->setter = std::move(entry.setter);
        at->defaultText = std::move(entry.defaultText);
        return;
    }
    list.insert(at, std::move(entry));
}

void CPropertiesRegister::RegisterSetter(const ZUN::CObjectId& classId, const char* name,
                                         std::unique_ptr<GSetFunctor> setter, const char* defaultText)
{
    PropertyList& list = ListOf(classId);
    Insert(list, RegisteredProperty{ZUN::CObjectId(name ? name : ""), std::move(setter),
                                    ZUN::TString(defaultText ? defaultText : "")});
}

// A base property replaces a derived one of the same name, so a derived class that overrides a
// property must register it after this call. An unknown base changes nothing and creates no list.
void CPropertiesRegister::InheritProperties(const ZUN::CObjectId& baseId, const ZUN::CObjectId& derivedId)
{
    if (!FindClass(baseId)) return;
    PropertyList& derived = ListOf(derivedId);
    // Looked up again: making the derived list may have moved the base's class entry
    // (the list itself stays where it is).
    const PropertyList& base = *FindClass(baseId);
    if (&base == &derived) return;
    // Each entry owns its setter, so the derived list gets clones; an entry without a setter stays
    // without one.
    for (const RegisteredProperty& entry : base)
        Insert(derived, RegisteredProperty{entry.name,
                                           std::unique_ptr<GSetFunctor>(entry.setter ? entry.setter->Clone() : nullptr),
                                           entry.defaultText});
}

const CPropertiesRegister::PropertyList* CPropertiesRegister::FindClass(const ZUN::CObjectId& classId) const
{
    auto at = LowerBoundOf(m_classes, classId, [](const ClassEntry& e) -> const ZUN::CObjectId& { return e.id; });
    return at != m_classes.end() && at->id.IsEqual(classId) ? at->properties.get() : nullptr;
}

const CPropertiesRegister::RegisteredProperty* CPropertiesRegister::FindProperty(const ZUN::CObjectId& classId,
                                                                                const ZUN::CObjectId& name) const
{
    const PropertyList* list = FindClass(classId);
    if (!list) return nullptr;
    auto at = LowerBoundOf(*list, name, [](const RegisteredProperty& e) -> const ZUN::CObjectId& { return e.name; });
    return at != list->end() && at->name.IsEqual(name) ? &*at : nullptr;
}

PropertyOutcome CPropertiesRegister::SetPropertyOnRoot(const ZUN::CObjectId& classId, void* root,
                                                       const ZUN::CObjectId& name, const char* text)
{
    // Tested apart from the property so that the two outcomes differ. A null root or an entry
    // without a setter is reported as an unknown property.
    if (!FindClass(classId)) return PropertyOutcome::kUnknownClass;
    const RegisteredProperty* entry = FindProperty(classId, name);
    if (!entry || !entry->setter || !root) return PropertyOutcome::kUnknownProperty;
    if (!text) text = "";
    // The default is put in before the null test, so a default text may itself be the null marker,
    // which ends the call without running the setter.
    if (std::strcmp(text, kUseDefault) == 0) text = entry->defaultText.c_str();
    if (std::strcmp(text, kNullValue) == 0) return PropertyOutcome::kNullValue;
    // The setter is shared by all objects of the class, so its target must be set before every
    // Invoke.
    entry->setter->SetTarget(root);
    return entry->setter->Invoke(text);
}
