// The process-wide configuration of the computer drivers: the tuning parameters and
// rubber-band curves ("DATA\AIParams.xml") and the per-driver records ("DATA\AI_Drivers.xml").
// Loaded once while the game data loads, read by the races afterwards.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "libs/gamelib/AIParams.h"

class CXR_XmlElement;

class AIConfig {
public:
    static constexpr const char* kParamsFile = "DATA\\AIParams.xml";
    static constexpr const char* kDriversFile = "DATA\\AI_Drivers.xml";

    // The tuning of one computer driver; a pilot without a record gets these values.
    struct DriverRecord {
        float MaxQualTimeRatio = 1.0f;
        float MinQualTimeRatio = 1.0f;
        float SplineThrottle_MultTreshold = 0.1f;
    };

    // Created on first use from the engine allocator (safely from any thread) and kept for
    // the run. Null when the allocation fails; nothing is kept then, so the next call tries
    // again.
    static AIConfig* GetInstance();
    // Destroys the instance (process end, tests); the next GetInstance makes a fresh one.
    // Nobody may hold the instance or its parameter record across this call.
    static void ReleaseInstance();

    // Both files. Whatever cannot be read keeps the values held before; every problem is
    // appended to `report` (one line each, naming the file and the entry). False when a
    // file could not be read at all.
    bool Load(std::string* report);
    bool LoadParams(const char* path, std::string* report);
    bool LoadDrivers(const char* path, std::string* report);
    // The parameter file's root element: groups of parameters, "Rubberband" and
    // "CustomRallyPars". `source` names the file in the report.
    void ReadParams(const CXR_XmlElement& root, const char* source, std::string* report);
    void ReadDrivers(const CXR_XmlElement& root, const char* source, std::string* report);

    // The record of the pilot (the 64-bit hash of its key), inserted with the defaults the
    // first time an unknown pilot is asked for.
    DriverRecord FindDriver(uint64_t key);
    size_t GetDriverCount() const;

    // The speed factor the curve of the difficulty level (clamped to 0..9) gives at the gap.
    float EvaluateRubberBand(int level, float gap) const;

    AIParams& GetParams() { return m_params; }
    const AIParams& GetParams() const { return m_params; }
    // Back to a fresh record and an empty driver table (tests, a new game data load).
    void Clear();

    AIConfig() = default;
    AIConfig(const AIConfig&) = delete;
    AIConfig& operator=(const AIConfig&) = delete;

private:
    DriverRecord& FindOrInsertLocked(uint64_t key);
    struct DriverEntry {
        uint64_t key;
        DriverRecord record;
    };
    AIParams m_params;
    std::vector<DriverEntry> m_drivers; // sorted by key
    mutable std::mutex m_lock;
};
