// Reading "Data\OLConfig.xml".
#include "libs/db/OnlineConfigValues.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Variant.h"

namespace DB {

namespace {

// An absent attribute, or one that does not read as a number, leaves the field as it is.
void ReadUInt(uint32_t* out, const CXR_XmlElement* element, std::string_view name)
{
    const char16_t* text = element->FindAttribute(name);
    if (!text) return;
    ZUN::GVariant value;
    // The output is written only after a successful conversion, so the caller's value survives
    // text that does not parse.
    if (value.FromString(ZUN::Utf16ToUtf8(text).c_str(), ZUN::GVariant::kUInt)) *out = value.GetUInt();
}

// Follows the same rule as ReadUInt: the field changes only when the attribute exists and
// converts.
void ReadOnlineFloat(float* out, const CXR_XmlElement* element, std::string_view name)
{
    const char16_t* text = element->FindAttribute(name);
    if (!text) return;
    ZUN::GVariant value;
    if (value.FromString(ZUN::Utf16ToUtf8(text).c_str(), ZUN::GVariant::kFloat)) *out = value.GetFloat();
}

} // namespace

// The values are not reset first, so a field the file does not mention keeps what it held;
// OnlineConfig::Reset is what restores the defaults.
bool OnlineConfigValues::Load(const char* path, ZUN::TString* error)
{
    return ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { Read(root); });
}

void OnlineConfigValues::Read(const CXR_XmlElement* root)
{
    // The order is significant: a name's position is the index of its timeout in the member array,
    // so "Rally" fills m_aResultsTimeouts[3]. Reordering the names would move values to other
    // slots without any error.
    static constexpr std::string_view kResults[kResultsTimeoutCount] = {
        "SpecialStage", "SpecialStageLong", "SSS", "Rally", "FinalRally", "Championship", "FinalChampionship"};
    static constexpr std::string_view kDisconnections[kDisconnectionTimeoutCount] = {"GoToRace", "GoToLobby", "Box"};
    // Sections are matched by name, so they may come in any order, and an unknown one is ignored.
    // When a section appears twice, the later one overwrites the fields it sets.
    ForEachChildElement(root, [&](const CXR_XmlElement* section) {
        if (XmlIsNamed(section, u"Generic")) {
            ReadOnlineFloat(&m_fRallyNotFinishedOrNotPlayedTime, section, "RallyNotFinishedOrNotPlayedTime");
        } else if (XmlIsNamed(section, u"Timers")) {
            ReadUInt(&m_uiLobbyTimer, section, "LobbyTimer");
            ReadOnlineFloat(&m_fMaxGapTimer, section, "MaxGapTimer");
        } else if (XmlIsNamed(section, u"Timeouts")) {
            // The timeouts are attributes of the two group elements, not children, so each group
            // is read with one lookup per known name.
            ForEachChildElement(section, [&](const CXR_XmlElement* group) {
                if (XmlIsNamed(group, u"Results"))
                    for (uint32_t i = 0; i < kResultsTimeoutCount; ++i) ReadUInt(&m_aResultsTimeouts[i], group, kResults[i]);
                else if (XmlIsNamed(group, u"Disconnections"))
                    for (uint32_t i = 0; i < kDisconnectionTimeoutCount; ++i)
                        ReadUInt(&m_aDisconnectionTimeouts[i], group, kDisconnections[i]);
            });
        } else if (XmlIsNamed(section, u"RTTQualityThresholds")) {
            // Cleared only when the section is present: a file without it leaves the earlier
            // thresholds, while an empty section leaves none. The list takes one entry per child,
            // in document order, with 0 passed as the fallback value.
            m_aRTTQualityThresholds.Clear();
            ForEachChildElement(section, [&](const CXR_XmlElement* c) { m_aRTTQualityThresholds.PushBack(c->GetInt(0)); });
        }
    });
}

} // namespace DB
