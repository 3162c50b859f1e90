// The replay engine's settings for the whole program, read once from
// "data\ReplaySettings.xml": the texts that stamp every replay file and the four replay
// controllers a race records and plays with, by position.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

class CAbsRace;

namespace Replay {

struct ReplayControllerProperties;
class ReplayController;

inline constexpr const char* kReplaySettingsFile = "data\\ReplaySettings.xml";

class ReplaySettings {
public:
    // Positions of the controllers in "ReplayControllerProperties".
    enum Controller : uint32_t {
        kMain = 0,     // the whole race as recorded
        kBackward = 1, // the two stretches of backward play
        kRewind = 2,   // the rewind history
        kFine = 3,     // every frame shown in forward play, for smooth in-between frames
        kControllerCount = 4,
    };

    ReplaySettings() = default;
    ReplaySettings(const ReplaySettings&) = delete;
    ReplaySettings& operator=(const ReplaySettings&) = delete;
    // Destroys the controllers' settings (each with its elements').
    ~ReplaySettings();

    // The file's settings, owned by the caller (freed with MemDeleteObject); null, with the
    // file and the reason, when it cannot be read or lacks one of the four controllers or has
    // one whose key-frame interval or element count is below 1.
    static ReplaySettings* Load(const char* fileName, std::string& error);

    // A controller of the entry, stamped with the three texts, its key-frame interval set
    // and its elements made for the race in order (each with its ring when createRings is
    // set). Null, with the reason, when the entry is missing or an element cannot be made.
    std::unique_ptr<ReplayController> CreateController(uint32_t index, CAbsRace* race, bool createRings,
                                                       std::string& error) const;
    // The controller at a position; null outside the array.
    const ReplayControllerProperties* GetController(uint32_t index) const;
    ZUN::TString GetVersionString() const { return m_szVersionString; }
    ZUN::TString GetGameName() const { return m_szGameName; }
    ZUN::TString GetMagicString() const { return m_szMagicString; }

    ZUN::CGrowableArray<ReplayControllerProperties*> m_apReplayControllerProperties;
    ZUN::TString m_szVersionString;
    ZUN::TString m_szGameName;
    ZUN::TString m_szMagicString;
    ZUN_METADATA_DECLARE(ReplaySettings);
};

} // namespace Replay
