// The result codes of every save operation: written by the core, the device and the
// targets, read by the game's save helpers and the content browser.
#pragma once
#include <cstdint>

namespace SaveSystem {

enum EResult : int32_t {
    kResultIdle = -1,              // no operation started
    kResultRunning = 0,            // a flow started and runs
    kResultStarted = 1,            // the request runs on the worker thread (never final)
    kResultSuccess = 2,
    kResultInstanceDeleted = 3,    // the player deleted a corrupted save; the flow goes back
    kResultAutosaveDisabled = 4,
    kResultContinueWithout = 5,    // go on without the data (not found, or space not freed)
    kResultAborted = 6,
    kResultEnumerationCancelled = 7,
    kResultBack = 8,
    kResultAllSlotsEmpty = 9,
    kResultSelectDevice = 10,
    kResultReadWriteError = 11,    // also a flow that could not start
    kResultCorrupted = 12,
    kResultNotFound = 13,
    kResultNoSpace = 15,
    kResultInstanceLimit = 16,
    kResultDeviceCheckFailed = 17,
    kResultDeviceNotReady = 18,
    kResultUnknownPackage = 19,
    kResultRefused = 23,           // the core refused the request
    kResultBufferTooSmall = 24,
    kResultNothingBound = 25,      // no valid package instance, or no object to load into
    kResultUnavailable = 26,       // busy, malformed, could not open, or not supported
    kResultPrepared = 27,
    kResultNewerVersion = 28,      // stored by a later version of the game: kept, never offered for deletion
};

} // namespace SaveSystem
