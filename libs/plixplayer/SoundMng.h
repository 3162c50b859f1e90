// A movie's sounds. Silent here: it counts what the movie starts and stops, so that what a
// frame would play can be checked.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/plixplayer/SoundInfo.h"

class CXR_ZSound;

class CXR_ZSoundMng {
public:
    struct Started {
        std::string name;
        bool stop;
    };
    // Starts a sound; the manager owns the info record from then on.
    void Start(CXR_ZSound* sound, std::unique_ptr<CXR_ZSoundInfo> info);
    void StopAll() { ++m_uiStopAllCount; }
    void Update(float dt) {}

    const std::vector<Started>& GetStarted() const { return m_aStarted; }
    uint32_t GetStopAllCount() const { return m_uiStopAllCount; }

private:
    std::vector<Started> m_aStarted;
    uint32_t m_uiStopAllCount = 0;
};
