/*
 * Reports damage with one recording picked from a table of indices. The configuration fills a low
 * and a high entry for each part group and one for the whole car, and Start finds the entry again
 * from the request's part and level. The order of kPartNames therefore has to match the part
 * numbers in the requests.
 */
#include "game/audio/DamagesVoiceMessage.h"

#include <cstdlib>
#include <string>

#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

namespace {

// The part groups of the configuration, in table row order.
const char* const kPartNames[6] = {"ENGINE", "RADIATOR", "BRAKES", "WHEEL", "SUSPENSIONS", "GEARS"};

// A missing attribute or one without a leading number leaves the value as it was; "7b" reads as 7.
bool PartSampleAttribute(const CXR_XmlElement* element, const char* name, int32_t& value)
{
    const char16_t* text = element->FindAttribute(std::string_view(name));
    if (!text) return false;
    const std::string narrow = ZUN::Utf16ToUtf8(text);
    char* end = nullptr;
    const long parsed = std::strtol(narrow.c_str(), &end, 10);
    if (end == narrow.c_str()) return false;
    value = int32_t(parsed);
    return true;
}

} // namespace

DamagesVoiceMessage::DamagesVoiceMessage() : VoiceMessage(kMaxSounds)
{
    for (int32_t& e : m_table) e = -1;
    Reset();
}

// A generic request wins over part and level. Otherwise part 3 at level 1 reads entry 3 + 6 = 9,
// and numbers out of range leave -1.
void DamagesVoiceMessage::Start()
{
    int32_t index = -1;
    if (m_request.Generic)
        index = m_table[kGeneric];
    else if (m_request.Part >= 0 && m_request.Part < 6 && m_request.Level >= 0 && m_request.Level < 2)
        index = m_table[m_request.Part + 6 * m_request.Level];
    m_currentSound = index;
    if (IsUsable(m_currentSound)) Play();
}

void DamagesVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_request.Reset();
}

bool DamagesVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (SoundXml::NameIs(child, "GenericMessage")) {
            ReadInt(child, m_table[kGeneric]);
            continue;
        }
        if (!SoundXml::NameIs(child, "Part")) continue;
        const char16_t* name = child->FindAttribute(std::string_view("name"));
        const std::string part = name ? ZUN::Utf16ToUtf8(name) : std::string();
        for (int row = 0; row < 6; ++row) {
            // Names must match exactly, including case.
            if (part != kPartNames[row]) continue;
            PartSampleAttribute(child, "LowDamage_sample", m_table[row]);
            PartSampleAttribute(child, "HighDamage_sample", m_table[row + 6]);
            break;
        }
    }
    return true;
}
