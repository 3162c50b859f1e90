// The game's unlockables: loaded from "Data\DB\DB_Achievements.xml", checked whenever a
// part of the game reports an event (NotifyEvent), and told to any listener as they unlock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/db/progression/Manager.h"
#include "libs/db/progression/Unlockable.h"
#include "libs/genericlib/Publisher.h"

namespace dblib {

// Told of every unlockable as it unlocks.
class IUnlockableListener {
public:
    virtual ~IUnlockableListener() = default;
    virtual void OnUnlockableUnlocked(Unlockable* unlockable) = 0;
};

class UnlockableMng : public Manager<Unlockable>, public PublisherHelper<IUnlockableListener> {
public:
    // Room for this many listeners from the start.
    static constexpr size_t kListenerReserve = 16;

    UnlockableMng() : PublisherHelper<IUnlockableListener>(kListenerReserve) {}
    ~UnlockableMng() override = default;

    // Reads the document and appends its unlockables. False with the reason in `o_error`
    // when the document cannot be read; what was read before stays.
    bool LoadFromFile(const char* path, ZUN::TString* o_error = nullptr);
    // Appends one unlockable per child of the root whose name is a registered class.
    virtual void LoadFromXml(const CXR_XmlElement* root);

    // Checks the unlockables bound to the event (or to every event) until a pass unlocks
    // nothing more; `resetQueries` drops their compiled queries afterwards (every event
    // but the per-frame "DURING_RACE").
    void NotifyEvent(const char* event, bool resetQueries);
    bool IsUnlockedById(const ZUN::CObjectId& id) const;
    // The events reported so far, each name once in the order first reported, with how
    // often it was (at most kMaxReportedNames names are kept; later new names are not).
    static constexpr size_t kMaxReportedNames = 64;
    struct ReportedEvent {
        std::string name;
        uint32_t count = 0;
    };
    const std::vector<ReportedEvent>& GetReportedEvents() const { return m_reported; }
    uint32_t GetReportedCount(std::string_view event) const;
    // Locks everything again, telling no one.
    void ResetAll();

    // What the loads could not take (nesting too deep, numbers that are none).
    const LoadReport& GetLoadReport() const { return m_report; }

private:
    void RecordEvent(std::string_view event);

    LoadReport m_report;
    std::vector<ReportedEvent> m_reported;
};

} // namespace dblib
