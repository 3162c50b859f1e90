/*
 * Turns XML elements into condition trees. CreateCondition looks the element's class key up in the
 * condition registry, has the creator make an object and lets that object load itself. The
 * LoadContext handed along carries the depth and the report down the tree, and the attribute
 * readers give loading code narrow text.
 */
#include "libs/db/progression/Condition.h"

#include "libs/genericlib/WideText.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Hash.h"

namespace dblib {

namespace {
// Longest class name a registry key is made from; longer names are cut.
constexpr size_t kMaxClassNameLength = 127;
} // namespace

uint32_t ElementClassKey(const CXR_XmlElement* element)
{
    char narrow[kMaxClassNameLength + 1];
    const char16_t* name = element ? element->GetName() : nullptr;
    GenericLib::WideToNarrowCopy(narrow, sizeof(narrow), name ? name : u"");
    return ZUN::Hash32(narrow);
}

Condition* CreateCondition(const CXR_XmlElement* element, LoadContext& context)
{
    if (!element || !element->IsElement()) return nullptr;
    ConditionRegistry* registry = ConditionRegistry::GetInstance();
    if (!registry) return nullptr;
    ConditionRegistry::Creator creator = registry->Find(ElementClassKey(element));
    if (!creator) return nullptr;
    if (context.iDepth >= LoadContext::kMaxDepth) {
        char name[kMaxClassNameLength + 1];
        GenericLib::WideToNarrowCopy(name, sizeof(name), element->GetName());
        context.Report("condition \"" + ZUN::TString(name) + "\" nested deeper than " +
                       std::to_string(LoadContext::kMaxDepth) + " levels: skipped");
        return nullptr;
    }
    Condition* condition = creator();
    if (!condition) return nullptr;
    // Raised only around the load, so siblings start from the same depth. A root is made at depth
    // 0 and loads at 1; an element met at depth 64 is refused above.
    ++context.iDepth;
    condition->LoadFromXml(element, context);
    --context.iDepth;
    return condition;
}

Condition* CreateCondition(const CXR_XmlElement* element)
{
    LoadContext context;
    return CreateCondition(element, context);
}

ZUN::TString ReadAttribute(const CXR_XmlElement* element, const char* name)
{
    const char16_t* value = element ? element->GetAttribute(std::string_view(name)) : nullptr;
    ZUN::TString text;
    if (!value) return text;
    // Keeps the low byte of each UTF-16 unit: U+00E9 becomes E9, while U+0141 becomes 41, the
    // letter A.
    for (; *value; ++value) text.push_back(char(*value & 0xFF));
    return text;
}

bool ReadTrueAttribute(const CXR_XmlElement* element, const char* name)
{
    return ZUN::EqualsNoCaseAscii(ReadAttribute(element, name), "true");
}

} // namespace dblib

namespace dblib {
LoadReport& GetRuntimeReport()
{
    static LoadReport s_report;
    return s_report;
}
} // namespace dblib
