// A game clip as the callers hand it to the clip helper: the recorded ghost of a run, the
// leaderboard field it belongs to and the run's value, or for a download the file to fetch
// and the buffer it goes into.
#pragma once
#include <cstdint>

#include "libs/network/base/NetAttribute.h"

namespace NET {

struct GameClipData {
    // The clip's bytes (upload), or the buffer a download writes into (its data and capacity).
    NetAttribute clip;
    // The clip's file on the file server; for a download the file to fetch.
    int32_t fileId = -1;
    // Bytes of the clip to upload; a download sets it to the bytes received.
    int32_t clipSize = 0;
    // Handed to the back end with the profile index; the transfer does not use it.
    uint64_t id = 0;
    // The ghost table and its statistics field (the run's time or score).
    int32_t tableId = 0;
    int32_t fieldId = 0;
    // The run's value for that field.
    int64_t value = 0;
    // Travels with the record; the transfer does not use it.
    NetAttribute extra;
};

// What the clip helper's listeners hear.
struct GameClipHelperResult {
    // 1 while the transfer runs, otherwise its final result code.
    int32_t state = 0;
    // Percent.
    int32_t progress = 0;
    int32_t doneBytes = 0;
    int32_t reserved = 0;
    // In the final result of an upload, the player's stored value before it; -1 for a
    // download; not set while in progress.
    int64_t value = 0;
};

} // namespace NET
