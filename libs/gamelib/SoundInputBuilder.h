// Who makes a race car's sound input: the vehicle manager asks the installed builder for
// one at the race start for each local car that has a sound (slot 9), holds it in the car's
// slot 8 and updates it every race frame. The feedback library installs its builder at
// start-up; a program without one races without sound inputs.
#pragma once

class CXR_BaseVehicle;
class ISoundInputProvider;

namespace RaceConstruction {

class SoundInputBuilder {
public:
    virtual ~SoundInputBuilder() = default;
    // A new sound input for the vehicle (made through the engine allocator and deleted by the caller), null when none can be made.
    virtual ISoundInputProvider* Create(CXR_BaseVehicle* vehicle) = 0;

    // The builder the vehicle managers use (not owned; null: cars get no sound input).
    static void Install(SoundInputBuilder* builder);
    static SoundInputBuilder* GetInstalled();
};

} // namespace RaceConstruction
