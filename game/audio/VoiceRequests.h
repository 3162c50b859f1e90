// What the race asks of the co-driver's voice, one small block per kind of speech: the
// co-driver's notices and race events fill them, the voice messages read them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

// The id an empty block holds.
inline constexpr ZUN::CObjectId kInvalidVoiceRequestId{"Invalid"};

// Crash remarks, split times, rally and championship standings.
struct VoiceEventRequest {
    uint8_t Active = 0;
    ZUN::CObjectId Id = kInvalidVoiceRequestId; // the event or message group
    int32_t Value = 0;
    // Back to the empty value.
    void Reset();
};

struct VoiceDamageRequest {
    uint8_t Valid = 0;
    int32_t Part = -1;  // 0 engine ... 5 gearbox; -1 none
    int32_t Level = -1; // 0 low, 1 high; -1 none
    uint8_t Generic = 0; // the car as a whole
    // Back to the empty value.
    void Reset();
};

struct VoicePacenoteRequest {
    static constexpr size_t kMaxNotes = 8;
    struct Note {
        ZUN::CObjectId Id = kInvalidVoiceRequestId;
        int32_t Value = 0;
    };
    int32_t NoteCount = 0;
    Note Notes[kMaxNotes];
    // Back to the empty value.
    void Reset();
};

// A random remark of the co-driver.
struct VoiceRandomEventRequest {
    ZUN::CObjectId Id = kInvalidVoiceRequestId; // the remark's event
    int32_t Value = 0;
    // Back to the empty value.
    void Reset();
};

// Arriving at a stage: what the co-driver says of the position so far.
struct VoiceStageArrivalRequest {
    uint8_t FirstStage = 0; // the first stage of the event
    uint8_t Requested = 0;
    int32_t Position = -1;
    // Back to the empty value.
    void Reset();
};

// Crossing a stage's finish: the position and what the finish means for the event.
struct VoiceStageFinishRequest {
    uint8_t Requested = 0;
    int32_t Position = -1;
    int32_t Outcome = -1; // 0 won the championship ... 4 did not cross the line; -1 none
    // Back to the empty value.
    void Reset();
};
