// Who makes a race car's sounds: once a race's cars exist the installed builder gives each its
// vehicle sound (slot 9); at the race start the vehicle manager asks it for a sound input for
// each local car that has a sound, holds it in the car's slot 8 and updates it every race frame. The feedback library installs its builder at
// start-up; a program without one races without sound inputs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Math.h"

class CAbsRace;
class CXR_BaseVehicle;
class CXR_SampledSpline;
class CXR_SoundComponent;
class ISoundInputProvider;

namespace RaceConstruction {

class SoundInputBuilder {
public:
    virtual ~SoundInputBuilder() = default;
    // A new sound input for the vehicle (made through the engine allocator and deleted by the caller), null when none can be made.
    virtual ISoundInputProvider* Create(CXR_BaseVehicle* vehicle) = 0;
    // The race's sounds, once its cars exist: each car without one is given its vehicle
    // sound (slot 9, owned by the game's sound manager), then the sounds load each car's
    // scripts from its data (the track's environment script and spline, the wet flag).
    // Nothing happens without a sound side.
    virtual void SetupRaceSounds(CXR_BaseVehicle* const* vehicles, size_t count, const char* environmentScript,
                                 const CXR_SampledSpline* trackSpline, bool wet)
    {
    }
    // The race's sounds end: the cars' vehicle sounds are freed (their slot 9 was emptied).
    virtual void ReleaseRaceSounds() {}
    // The race's sound listener, placed each race frame from the race's camera manager and
    // the car it follows (made through the engine allocator and deleted by the caller);
    // null when the program has none.
    virtual ISoundInputProvider* CreateListener(CAbsRace* race) { return nullptr; }

    // --- The sounds that follow the stage's animated objects (the track environment's mobile
    // sounds, numbered 0 to 9 in their file's order)
    // Claims the first mobile sound not claimed yet whose object name hashes to `objectId`:
    // its number, or -1 when there is none (or no environment).
    virtual int ClaimObjectSound(uint64_t objectId) { return -1; }
    // A claimed sound stands at `position` from now on; nothing for one no longer there.
    virtual void PlaceObjectSound(int sound, const ZUN::GVector3& position) {}
    // The claim given back: the sound stops following.
    virtual void FreeObjectSound(int sound) {}

    // The builder the vehicle managers use (not owned; null: cars get no sound input).
    static void Install(SoundInputBuilder* builder);
    static SoundInputBuilder* GetInstalled();
};

} // namespace RaceConstruction
