// The engine's streaming of a track's world: which list of resources streams into which
// world, from which drive, around which point. Headless: the manager keeps what it is told
// (drive path, update parameters, the list it runs and for which world, stops) for the
// game and its tests to read; nothing is loaded.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/engine/Math.h"

namespace ZUN {

class CWorld;

namespace Streaming {

// Where streaming starts around.
struct RuntimeInfo {
    bool bHasPosition = false;
    GVector3 vPosition{0.0f, 0.0f, 0.0f};
};

class Manager {
public:
    static Manager* GetInstance();

    void SetDrivePath(const std::string& path);
    std::string GetDrivePath() const;
    void SetUpdateParameters(const RuntimeInfo& info);
    RuntimeInfo GetUpdateParameters() const;
    // Starts streaming the list (a data path) into the world.
    void Run(const std::string& list, CWorld* world);
    void StopRunning();
    bool IsRunning() const;
    std::string GetRunList() const;
    CWorld* GetWorld() const;
    uint32_t GetRunCount() const;
    uint32_t GetStopCount() const;
    // Everything back as at start (tests).
    void Reset();

private:
    mutable std::mutex m_lock;
    std::string m_drivePath;
    RuntimeInfo m_parameters;
    std::string m_list;
    CWorld* m_pWorld = nullptr;
    bool m_bRunning = false;
    uint32_t m_runs = 0;
    uint32_t m_stops = 0;
};

} // namespace Streaming
} // namespace ZUN
