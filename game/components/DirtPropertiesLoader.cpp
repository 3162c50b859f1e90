/*
 * Reads the dirt settings tree into the properties and stops at the first fault. Parse hands child
 * elements to the method for their name; those methods answer true for failure, as Fail does,
 * while ReadNumber answers true for success. Entries go into the properties as they are read, so a
 * fault leaves the earlier ones in place.
 */
#include "game/components/DirtPropertiesLoader.h"

#include <cmath>
#include <cstdlib>

#include "game/components/DirtProperties.h"
#include "libs/xmllib/XmlElement.h"

namespace {

std::string NarrowDirtText(const char16_t* text) { return text ? ZUN::Utf16ToUtf8(text) : std::string(); }

// Written so that NaN fails the first test and becomes 0; 1.7 becomes 1 and -0.2 becomes 0.
float InfluenceIn01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

} // namespace

bool DirtPropertiesLoader::Fail(std::string reason)
{
    // The first reason is kept, so a later failure cannot hide where the trouble began.
    if (m_error.empty()) m_error = std::move(reason);
    return true;
}

bool DirtPropertiesLoader::ReadNumber(const CXR_XmlElement* element, const char16_t* name, const char* what,
                                      float* out)
{
    const char16_t* text = element->FindAttribute(name);
    // Fail answers true, so it is negated to give this method's false.
    if (!text) return !Fail(std::string("a ") + what + " lacks \"" + NarrowDirtText(name) + "\"");
    const std::string narrow = NarrowDirtText(text);
    char* end = nullptr;
    const double value = std::strtod(narrow.c_str(), &end);
    // Text after the number is ignored, so "12 km" reads as 12. The finite test comes after
    // narrowing to float, which refuses values such as 1e300.
    if (end == narrow.c_str() || !std::isfinite(float(value)))
        return !Fail(std::string("\"") + NarrowDirtText(name) + "\" of a " + what + " is no number: " + narrow);
    *out = float(value);
    return true;
}

bool DirtPropertiesLoader::Parse(CXR_XmlElement* root)
{
    if (!root || root->GetNameView() != u"DirtProperties" || root->GetChildCount() == 0)
        return Fail("the root is not a \"DirtProperties\" element with children");
    for (CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Children that are no elements are passed over, but an element of unknown name is a
        // fault. "Ford" may appear once at most; without it the default ford settings stay.
        if (!child->IsElement()) continue;
        const std::u16string_view name = child->GetNameView();
        bool failed = false;
        if (name == u"DirtType") failed = ParseDirtType(child);
        else if (name == u"Ford") failed = m_bFordRead ? Fail("a second \"Ford\" element") : ParseFord(child);
        else if (name == u"Influences") failed = ParseInfluences(child);
        else failed = Fail("an unknown element \"" + NarrowDirtText(std::u16string(name).c_str()) + "\"");
        if (failed) return true;
    }
    return false;
}

bool DirtPropertiesLoader::ParseDirtType(const CXR_XmlElement* element)
{
    const char16_t* id = element->FindAttribute(u"id");
    if (!id) return Fail("a \"DirtType\" without \"id\"");
    // The type takes its place before its numbers are read, so channels follow the order of the
    // elements, and a type refused below stays in the table.
    DirtType* type = m_properties.AddDirtType(ZUN::CObjectId(NarrowDirtText(id)));
    if (!type) return Fail("dirt type \"" + NarrowDirtText(id) + "\" repeated or past the 64th");
    float minSpeed = 0.0f, maxSpeed = 0.0f, time = 1.0f;
    if (!ReadNumber(element, u"minSpeed", "dirt type", &minSpeed)) return true;
    if (!ReadNumber(element, u"maxSpeed", "dirt type", &maxSpeed)) return true;
    if (!ReadNumber(element, u"timeToMaxDirt", "dirt type", &time)) return true;
    // The settings give km/h and the properties hold m/s: 90 becomes 25.
    type->minSpeed = minSpeed / 3.6f;
    type->maxSpeed = maxSpeed / 3.6f;
    type->timeToMaxDirt = time;
    // Equal speeds pass, a time of 0 does not.
    if (type->minSpeed < 0.0f || type->minSpeed > type->maxSpeed || type->timeToMaxDirt <= 0.0f)
        return Fail("dirt type \"" + NarrowDirtText(id) + "\" has speeds out of order or no time");
    return false;
}

bool DirtPropertiesLoader::ParseFord(const CXR_XmlElement* element)
{
    m_bFordRead = true;
    float maxSpeed = 0.0f, time = 0.0f, distance = 0.0f;
    if (!ReadNumber(element, u"maxSpeed", "ford", &maxSpeed)) return true;
    if (!ReadNumber(element, u"timeToMaxClean", "ford", &time)) return true;
    if (!ReadNumber(element, u"distanceToCleanWheelThread", "ford", &distance)) return true;
    FordSettings& ford = m_properties.GetFord();
    ford.maxSpeed = maxSpeed / 3.6f;
    ford.timeToMaxClean = time;
    ford.distanceToCleanWheelThread = distance;
    // A speed or distance of 0 is accepted here; the time must be above 0.
    if (ford.maxSpeed < 0.0f || ford.timeToMaxClean <= 0.0f || ford.distanceToCleanWheelThread < 0.0f)
        return Fail("the ford has a negative speed or distance, or no time");
    return false;
}

bool DirtPropertiesLoader::ParseInfluences(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* part = element->GetFirstChild(); part; part = part->GetNextSibling()) {
        // Unlike the root's children, elements of other names are skipped here rather than
        // refused.
        if (!part->IsElement() || part->GetNameView() != u"Part") continue;
        const char16_t* name = part->FindAttribute(u"name");
        const char16_t* influences = part->FindAttribute(u"influences");
        if (!name || !influences) return Fail("a \"Part\" without \"name\" or \"influences\"");
        PartInfluences entry;
        entry.part = ZUN::CObjectId(NarrowDirtText(name));
        ReadInfluences(NarrowDirtText(influences), &entry.influences);
        // A repeated name is stored too, but FindSectorWeights answers with the first entry.
        m_properties.GetPartInfluences().PushBack(std::move(entry));
    }
    return false;
}

void DirtPropertiesLoader::ReadInfluences(const std::string& text, ZUN::CGrowableArray<float>* out)
{
    // Blank text gives an empty list; the loop below would make one weight of 0 from it.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    size_t start = 0;
    // Start may equal the size, so that an empty last item still counts: "0.5, 2,," gives 0.5, 1,
    // 0 and 0.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string token = text.substr(start, end - start);
        const size_t first = token.find_first_not_of(" \t\r\n");
        const size_t last = token.find_last_not_of(" \t\r\n");
        token = first == std::string::npos ? std::string() : token.substr(first, last - first + 1);
        // An item that is no number reads as 0 and keeps its place, so the weights after it stay
        // on their sectors.
        out->PushBack(InfluenceIn01(float(std::strtod(token.c_str(), nullptr))));
        start = end + 1;
    }
}
