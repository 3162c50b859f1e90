// Reading a save category's keys.
#include "libs/contentbrowser/SaveCategory.h"

#include "libs/contentbrowser/ContentConfigText.h"
#include "libs/xmllib/XmlElement.h"

namespace {

SaveCategory::StructureItem ReadItem(const CXR_XmlElement& e, bool header)
{
    SaveCategory::StructureItem item;
    if (const char16_t* id = e.FindAttribute(std::string_view("ID"))) item.id = ContentConfigText::IdOf(id);
    // A header file is only picked out by id when entries are listed, so its type, class and size
    // keep their defaults.
    if (header) return item;
    if (const char16_t* type = e.FindAttribute(std::string_view("Type"))) item.type = ContentConfigText::IdOf(type);
    if (const char16_t* custom = e.FindAttribute(std::string_view("CustomType")))
        item.customType = ContentConfigText::IdOf(custom);
    if (const char16_t* size = e.FindAttribute(std::string_view("MaxSize"))) {
        uint64_t value = 0;
        // Reads leading digits only: "4096KB" gives 4096, while "KB" or an empty text gives 0.
        for (const char16_t* c = size; *c >= u'0' && *c <= u'9'; ++c) {
            const uint64_t digit = uint64_t(*c - u'0');
            // Tested before multiplying, so the value never wraps: for 18446744073709551616 the
            // last digit 6 allows at most 1844674407370955160, the value is already
            // 1844674407370955161, and the result is held at UINT64_MAX.
            if (value > (UINT64_MAX - digit) / 10) {
                value = UINT64_MAX;
                break;
            }
            value = value * 10 + digit;
        }
        item.maxSize = value;
    }
    return item;
}

void ReadStructure(const CXR_XmlElement& e, SaveCategory::Structure& out, bool header)
{
    // Items without an ID attribute all keep the default id, so they share one map entry and the
    // last one stays.
    for (const CXR_XmlElement* c = e.GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsElement() || !ContentConfigText::IsNamed(*c, "Item")) continue;
        SaveCategory::StructureItem item = ReadItem(*c, header);
        out[item.id] = item; // a repeated id replaces the earlier item
    }
}

} // namespace

void SaveCategory::LoadConfig(const CXR_XmlElement& element)
{
    ContentCategory::LoadConfig(element);
    // Keys may come in any order. A repeated single value such as PackageId takes the last one,
    // while repeated structure elements add to the same map, since ReadStructure does not clear
    // it.
    for (const CXR_XmlElement* e = element.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (ContentConfigText::IsNamed(*e, "PackageId")) m_packageId = ContentConfigText::IdOf(e->GetValue());
        else if (ContentConfigText::IsNamed(*e, "HeaderStructure")) ReadStructure(*e, m_header, true);
        else if (ContentConfigText::IsNamed(*e, "BodyStructure")) ReadStructure(*e, m_body, false);
        else if (ContentConfigText::IsNamed(*e, "EnumBehaviourFlow")) m_enumFlow = ContentConfigText::IdOf(e->GetValue());
        else if (ContentConfigText::IsNamed(*e, "LoadBehaviourFlow")) m_loadFlow = ContentConfigText::IdOf(e->GetValue());
        else if (ContentConfigText::IsNamed(*e, "CountBehaviourFlow")) m_countFlow = ContentConfigText::IdOf(e->GetValue());
        else if (ContentConfigText::IsNamed(*e, "DeleteBehaviourFlow")) m_deleteFlow = ContentConfigText::IdOf(e->GetValue());
    }
}
