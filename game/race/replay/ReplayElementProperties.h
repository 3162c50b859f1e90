// The settings of one replay element, read from the replay settings file: what it records,
// how many states its ring holds, whether it overwrites; the kinds add their own values and
// make their element for a race.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/Metadata.h"

class CAbsRace;

namespace Replay {

class Recordable;
class RecordingPolicy;
class ReplayElement;

class ReplayElementProperties {
public:
    ReplayElementProperties() = default;
    ReplayElementProperties(const ReplayElementProperties&) = delete;
    ReplayElementProperties& operator=(const ReplayElementProperties&) = delete;

    virtual uint64_t GetClassId() const;
    // Destroys the recordable (the kinds also their policies).
    virtual ~ReplayElementProperties();
    // Binds the recordable and the policies to the race and makes the element, owned by
    // the caller. Null (the base makes none), with the reason in error when the settings
    // cannot make one (a missing recordable or policy, an interval or size below 1).
    virtual ReplayElement* CreateElement(CAbsRace* race, bool createRing, std::string* error = nullptr) const;

    Recordable* m_pRecordableObject = nullptr;
    int32_t m_iMaxStateCount = 0;
    bool m_bUseForHighlight = false;
    bool m_bOverwritable = false;
    ZUN_METADATA_DECLARE(ReplayElementProperties);

protected:
    // The checks every kind shares; false with the reason.
    bool CheckCommon(bool createRing, std::string& error) const;
    static bool CheckPolicy(const RecordingPolicy* policy, const char* key, bool required, std::string& error);
    // Binds the recordable (first step of every kind's CreateElement).
    void BindRecordable(CAbsRace* race) const;
    // Copies what the base settings give the element.
    ReplayElement* Finish(ReplayElement* element) const;
};

} // namespace Replay
