/*
 * Turns the replay settings file into objects and makes replay controllers from them. Load reads
 * the file through the metadata registered here and refuses it unless the four controllers at
 * fixed positions pass its checks. CreateController then builds a new controller for a race from
 * one entry each time it is called. The settings own those entries and, through them, the
 * recordables that the elements use, so they must outlive the controllers made from them.
 */
#include "game/race/replay/ReplaySettings.h"

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayControllerProperties.h"
#include "game/race/replay/ReplayElementProperties.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

// The quoted names are the keys of the settings file. A field can be renamed on its own, but a
// changed key no longer matches existing files.
ZUN_METADATA_DEFINE(Replay::ReplaySettings, "ReplaySettings")
{
    c.Member("ReplayControllerProperties", &Replay::ReplaySettings::m_apReplayControllerProperties);
    c.Member("VersionString", &Replay::ReplaySettings::m_szVersionString);
    c.Member("GameName", &Replay::ReplaySettings::m_szGameName);
    c.Member("MagicString", &Replay::ReplaySettings::m_szMagicString);
}

namespace Replay {

ReplaySettings::~ReplaySettings()
{
    // Testing before the decrement makes an empty array run no pass, even though i is unsigned.
    for (size_t i = m_apReplayControllerProperties.Count(); i-- > 0;)
        MemDeleteObject(m_apReplayControllerProperties[i]);
}

const ReplayControllerProperties* ReplaySettings::GetController(uint32_t index) const
{
    return index < m_apReplayControllerProperties.Count() ? m_apReplayControllerProperties[index] : nullptr;
}

std::unique_ptr<ReplayController> ReplaySettings::CreateController(uint32_t index, CAbsRace* race, bool createRings,
                                                                  std::string& error) const
{
    const ReplayControllerProperties* entry = GetController(index);
    // Load makes similar checks, but only for the first four entries, and index may lie beyond
    // them.
    if (!entry || entry->m_iKeyFrameInterval < 1 || entry->m_iMaxReplayElements < 1) {
        error = "replay controller " + std::to_string(index) + " is missing or has no key frames";
        return nullptr;
    }
    // Negative rates and slot counts become 0, since the cast alone would turn -1 into 4294967295.
    // The texts go in as magic, game, version; they share one type, so a mixed-up order would
    // still compile.
    auto controller = std::make_unique<ReplayController>(
        uint32_t(entry->m_iMaxReplayElements), uint32_t(entry->m_iFrameRate > 0 ? entry->m_iFrameRate : 0),
        uint32_t(entry->m_iMaxSlotCount > 0 ? entry->m_iMaxSlotCount : 0), m_szMagicString.c_str(),
        m_szGameName.c_str(), m_szVersionString.c_str());
    controller->SetKeyFrameInterval(uint32_t(entry->m_iKeyFrameInterval));
    for (size_t k = 0; k < entry->m_apReplayElementProperties.Count(); ++k) {
        const ReplayElementProperties* properties = entry->m_apReplayElementProperties[k];
        std::string why;
        ReplayElement* element = properties ? properties->CreateElement(race, createRings, &why) : nullptr;
        if (!element) {
            error = "replay controller " + std::to_string(index) + ", element " + std::to_string(k) + ": " +
                    (why.empty() ? "cannot be made" : why);
            // Returning destroys the half-built controller, so the caller gets one with all its
            // elements or none.
            return nullptr;
        }
        controller->AddElement(element, properties->m_bUseForHighlight);
    }
    return controller;
}

ReplaySettings* ReplaySettings::Load(const char* fileName, std::string& error)
{
    const std::string name = fileName ? fileName : "(none)";
    XmlMetadataSerializer loader;
    auto* settings = fileName ? static_cast<ReplaySettings*>(loader.LoadObject(fileName, GetMetaClass())) : nullptr;
    if (!settings) {
        error = name + ": cannot be read" + (loader.GetError().empty() ? "" : ": " + loader.GetError());
        return nullptr;
    }
    // Same order as the Controller enum, since the index k serves for both.
    static const char* const kNames[kControllerCount] = {"main", "backward", "rewind", "fine"};
    std::string why;
    // Ends at the first reason found, so the message names one problem. A controller may have
    // fewer elements than its maximum but not more: 6 elements with a maximum of 5 are refused.
    for (uint32_t k = 0; k < kControllerCount && why.empty(); ++k) {
        const ReplayControllerProperties* controller = settings->GetController(k);
        if (!controller) why = "no " + std::string(kNames[k]) + " controller (entry " + std::to_string(k) + ")";
        else if (controller->m_iKeyFrameInterval < 1)
            why = std::string(kNames[k]) + " controller: \"KeyFrameInterval\" " +
                  std::to_string(controller->m_iKeyFrameInterval) + " is below 1";
        else if (controller->m_iMaxReplayElements < 1 ||
                 size_t(controller->m_iMaxReplayElements) < controller->m_apReplayElementProperties.Count())
            why = std::string(kNames[k]) + " controller: \"MaxReplayElements\" " +
                  std::to_string(controller->m_iMaxReplayElements) + " for " +
                  std::to_string(controller->m_apReplayElementProperties.Count()) + " elements";
        else
            for (size_t e = 0; e < controller->m_apReplayElementProperties.Count() && why.empty(); ++e)
                if (!controller->m_apReplayElementProperties[e])
                    why = std::string(kNames[k]) + " controller: element " + std::to_string(e) + " of an unknown class";
    }
    // An empty why means that the checks passed. Otherwise the settings are freed here, as the
    // caller receives null and could not do it.
    if (!why.empty()) {
        MemDeleteObject(settings);
        error = name + ": " + why;
        return nullptr;
    }
    return settings;
}

} // namespace Replay
