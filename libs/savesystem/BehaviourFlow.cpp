/*
 * Turns one flow element of the XML into a BehaviourFlow and answers lookups of its parameters.
 * Read walks the children in whatever order they come, converts each "Param" by its declared type
 * and adds the "BehaviourId" entries in file order. Elements and parameters it cannot use are
 * skipped without failing the flow, so a reader of a parameter has to cope with its absence.
 */
#include "libs/savesystem/BehaviourFlow.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "libs/savesystem/XmlValues.h"

namespace SaveSystem {

namespace {

std::string Lower(std::string s)
{
    // The cast keeps characters above 127 from reaching tolower as negative values, which it does
    // not accept.
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

// The value of a "Param" of the given type; false for a type the flows do not know.
bool ReadValue(const std::string& type, const std::string& text, ZUN::GVariant& out)
{
    if (type == "bool") {
        const std::string v = Lower(text);
        // "Yes" and "TRUE" count as true; other text, "1" included, is false.
        out.SetBool(v == "yes" || v == "true");
    } else if (type == "int") {
        // Reading stops at the first character that is not a digit: "12px" gives 12, and text
        // without a number gives 0.
        out.SetInt(int32_t(std::strtol(text.c_str(), nullptr, 10)));
    } else if (type == "real") {
        out.SetFloat(std::strtof(text.c_str(), nullptr));
    } else if (type == "string") {
        out.SetString(std::string_view(text).substr(0, BehaviourFlow::kMaxStringParameter));
    } else if (type == "objectId") {
        out.SetObjectId(ZUN::CObjectId(std::string_view(text)).Get64());
    } else {
        return false;
    }
    return true;
}

} // namespace

ZUN::CObjectId BehaviourFlow::Read(const CXR_XmlElement* element, BehaviourFlow& out)
{
    ZUN::CObjectId flowId;
    for (const CXR_XmlElement* e = element->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (IsNamed(e, u"FlowId")) {
            flowId = ZUN::CObjectId(std::string_view(NarrowText(e->GetValue(), kMaxIdText)));
        } else if (IsNamed(e, u"Config")) {
            for (const CXR_XmlElement* p = e->GetFirstChild(); p; p = p->GetNextSibling()) {
                if (!p->IsElement() || !IsNamed(p, u"Param")) continue;
                const char16_t* id = p->FindAttribute(std::string_view("Id"));
                const char16_t* type = p->FindAttribute(std::string_view("Type"));
                if (!id || !type) continue;
                ZUN::GVariant value;
                // A parameter of an unknown type is left out, so GetBool later gives its fallback
                // for that id.
                if (!ReadValue(NarrowText(type, 16), NarrowText(p->GetValue(), kMaxIdText), value)) continue;
                out.AddParameter(ZUN::CObjectId(std::string_view(NarrowText(id, kMaxIdText))), std::move(value));
            }
        } else if (IsNamed(e, u"BehaviourList")) {
            for (const CXR_XmlElement* b = e->GetFirstChild(); b; b = b->GetNextSibling())
                if (b->IsElement() && IsNamed(b, u"BehaviourId"))
                    out.AddBehaviour(ZUN::CObjectId(std::string_view(NarrowText(b->GetValue(), kMaxIdText))));
        }
    }
    return flowId;
}

bool BehaviourFlow::AddParameter(const ZUN::CObjectId& id, ZUN::GVariant value)
{
    // The first value of an id wins: a second "Param" with the same id changes nothing and gives
    // false.
    return m_parameters.emplace(id, std::move(value)).second;
}

const ZUN::GVariant* BehaviourFlow::FindParameter(const ZUN::CObjectId& id) const
{
    auto it = m_parameters.find(id);
    return it == m_parameters.end() ? nullptr : &it->second;
}

bool BehaviourFlow::GetBool(const ZUN::CObjectId& id, bool fallback) const
{
    const ZUN::GVariant* v = FindParameter(id);
    // The fallback stands in only for a missing parameter; one that is present and false stays
    // false.
    return v ? v->GetBool() : fallback;
}

} // namespace SaveSystem
