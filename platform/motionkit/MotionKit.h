// The motion seat's kit as the game calls it. This headless stand-in loads no seat runtime:
// it records what it is told (results are never used by the game) so tests can read what the
// seat would have received.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MotionKit {

// One field of an event's record: its value type, the kit's meaning code and byte offset.
struct Field {
    uint16_t type = 0;
    uint16_t code = 0;
    uint16_t offset = 0;
};

struct Registration {
    uint32_t event = 0;
    uint32_t kind = 0;
    std::vector<Field> fields;
};

struct Posted {
    uint32_t event = 0;
    std::vector<uint8_t> bytes;
};

// What the kit has been told since the last Clear. A race posts a record every physics
// step: the posted records and the calls keep the latest kRecordLimit at most (the older
// half goes when the limit is reached), so a long race does not grow without end.
inline constexpr size_t kRecordLimit = 4096;

struct Recording {
    bool open = false;
    std::string applicationKey;
    uint32_t build = 0;
    int initialised = 0; // the argument of the last Initialise, 0 before one
    std::vector<Registration> registrations;
    std::vector<Posted> posted;
    // Every call by name, in order: "open", "register", "initialise", "start", "stop",
    // "reset", "post", "terminate", "close".
    std::vector<std::string> calls;
    // Records posted since the last Clear, those dropped included.
    uint64_t postCount = 0;
};

void Open(const char* applicationKey, uint32_t build);
// A null table with a non-zero count registers no field.
void RegisterEvent(uint32_t event, uint32_t kind, const Field* fields, size_t count);
void Initialise(int mode);
void Start();
void Stop();
void Reset();
// A null record registers an empty one.
void PostEvent(uint32_t event, const void* record, size_t size);
void Terminate();
void Close();

const Recording& GetRecording();
void ClearRecording();

} // namespace MotionKit
