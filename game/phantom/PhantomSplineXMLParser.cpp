/*
 * Overwrites the caller's configuration one attribute at a time, so a missing or refused attribute
 * leaves the value already there. A refusal does not stop the read: it is added to a text that the
 * caller can report afterwards.
 */
#include "game/phantom/PhantomSplineXMLParser.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "libs/xmllib/XmlElement.h"

bool PhantomSplineXMLParser::Parse(CXR_XmlElement* root)
{
    const char16_t* name = root ? root->GetName() : nullptr;
    if (!name || std::u16string_view(name) != u"PhantomSplineConfiguration") return true;
    ReadValue(*root, u"samplesTimeDistance", "samplesTimeDistance", true, m_rConfig.samplesTimeDistance);
    ReadValue(*root, u"minSamplesSpaceDistance", "minSamplesSpaceDistance", false, m_rConfig.minSamplesSpaceDistance);
    ReadValue(*root, u"minJumpHeight", "minJumpHeight", false, m_rConfig.minJumpHeight);
    return false;
}

void PhantomSplineXMLParser::ReadValue(const CXR_XmlElement& root, const char16_t* name, const char* label,
                                       bool positive, float& field)
{
    if (!root.HasAttribute(name)) return;
    const char* text = ReadAttribute(&root, name);
    char* end = nullptr;
    // Conversion stops at the first character that does not fit, so "2.5s" is read as 2.5, while
    // text with no leading number leaves end equal to text. A value too large, such as "1e50",
    // comes back infinite and is refused below.
    const float value = std::strtof(text, &end);
    const char* why = nullptr;
    if (end == text) why = "is not a number";
    else if (!std::isfinite(value)) why = "is not a finite number";
    else if (positive && !(value > 0.0f)) why = "must be above 0";
    if (!why) {
        field = value;
        return;
    }
    char line[200];
    std::snprintf(line, sizeof line, "%s: \"%s\" %s; %g kept\n", label, text, why, double(field));
    m_sRefusals += line;
}
