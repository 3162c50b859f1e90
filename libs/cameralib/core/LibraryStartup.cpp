/*
 * Runs the library's set-up during static initialisation by filling a constant from a function
 * call.
 */
#include "libs/cameralib/core/LibraryStartup.h"

#include "libs/cameralib/afx/AfterEffectsSchema.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/GlobalSettings.h"
#include "libs/cameralib/targets/SplineParameterSpecializer.h"

namespace cameralib {

namespace {

bool Start()
{
    // The result is dropped; the call is there to build the static id early.
    SmoothNeverId();
    SmoothAlwaysId();
    SplineParameterSpecializer::SpecialCollisionRange::GetMetaClass();
    SplineParameterSpecializer::GetMetaClass();
    CXR_GlobalSettings::GetMetaClass();
    AfterEffectsSchema::Get();
    CameraLibLog();
    return true;
}

// Reads as false until this initialiser has run.
const bool s_started = Start();

} // namespace

const ZUN::LogContext& CameraLibLog()
{
    static const ZUN::LogContext log("/CAMERALIB");
    return log;
}

bool IsLibraryStarted() { return s_started; }

} // namespace cameralib
