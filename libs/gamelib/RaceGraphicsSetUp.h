// What the race construction's set-up step asks of the graphics built above the race core:
// the crews' animations and level of detail, the race's graphic modules and the cars'
// camera-based level of detail. The library that builds those graphics installs its own
// when it is loaded; without one the step leaves them as the loading made them.
#pragma once

class CXR_BaseVehicle;
namespace ZUN {
class CObjectId;
}

namespace RaceConstruction {

class RaceData;

class RaceGraphicsSetUp {
public:
    virtual ~RaceGraphicsSetUp() = default;

    // Each racing participant's crew of the type ("CrewDriver", "CrewCodriver"): its
    // animation list, and its level of detail following the race's cameras.
    virtual void SetupCrew(RaceData& data, const ZUN::CObjectId& crewType) = 0;
    // The phantoms of the race with their cars (and name labels) in the phantom module.
    virtual void SetupPhantoms(RaceData& data) = 0;
    // The modules that follow the local human's car (its bender volume).
    virtual void SetupLocalHumanModules(RaceData& data, CXR_BaseVehicle* human) = 0;
    // Every car of the race in the water interaction module.
    virtual void SetupWaterInteraction(RaceData& data) = 0;
    // Every car of the race in the level-of-detail module, which hands the finer levels to
    // the cars nearest the camera. Nothing by default.
    virtual void SetupLodSelection(RaceData& data) {}
    // A two-car super special stage: the other car fades as it draws near the local
    // human's (`reference`). Nothing by default.
    virtual void SetupSuperSpecialFade(RaceData& data, CXR_BaseVehicle* reference, CXR_BaseVehicle* faded) {}
    // The photo mode's level of detail following the race's cameras.
    virtual void SetupPhotoModeLod(RaceData& data) = 0;
    // Each car's level of detail for the photo mode's and the start lights' cameras.
    virtual void SetupCameraLod(RaceData& data) = 0;

    // The set-up the next races use (not owned; null: none).
    static void Install(RaceGraphicsSetUp* setUp);
    static RaceGraphicsSetUp* GetInstalled();
};

} // namespace RaceConstruction
