// What the camera library sets up before the program's entry: the two reserved smoothing
// category ids, the after-effect schema and the library's log channel. The reflected class
// of every parameter record registers itself at start-up beside its record, so camera and
// playlist files can be read by class as the program's very first action.
#pragma once
#include "platform/engine/Log.h"

namespace cameralib {

// The library's log channel, "/CAMERALIB".
const ZUN::LogContext& CameraLibLog();

// True once the start-up set-up has run (it runs during static initialisation).
bool IsLibraryStarted();

} // namespace cameralib
