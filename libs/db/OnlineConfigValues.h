// The online game's timers, time-outs and network-quality thresholds, read from
// "Data\OLConfig.xml"; what an absent value keeps is its value before reading.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

class OnlineConfigValues {
public:
    static constexpr uint32_t kResultsTimeoutCount = 7;
    static constexpr uint32_t kDisconnectionTimeoutCount = 3;
    // Charged for a race not finished or not played when the file does not say.
    static constexpr float kDefaultNotFinishedTime = 60.0f;

    // Reads the file over the current values; false, with the reason, when it cannot be
    // opened or parsed (the values are then as they were).
    bool Load(const char* path, ZUN::TString* error = nullptr);
    // Reads the children of the document's root.
    void Read(const CXR_XmlElement* root);

    uint32_t m_uiLobbyTimer = 0;
    float m_fMaxGapTimer = 0.0f;
    // "SpecialStage", "SpecialStageLong", "SSS", "Rally", "FinalRally", "Championship",
    // "FinalChampionship".
    uint32_t m_aResultsTimeouts[kResultsTimeoutCount] = {};
    // "GoToRace", "GoToLobby", "Box".
    uint32_t m_aDisconnectionTimeouts[kDisconnectionTimeoutCount] = {};
    // Seconds.
    float m_fRallyNotFinishedOrNotPlayedTime = kDefaultNotFinishedTime;
    ZUN::CGrowableArray<int32_t> m_aRTTQualityThresholds;
};

} // namespace DB
