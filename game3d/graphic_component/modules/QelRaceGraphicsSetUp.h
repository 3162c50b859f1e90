// The race construction's set-up of the graphics above the race core, installed when this
// library is loaded: each crew's level of detail following the race's cameras, the
// bender volume around the local human's car, the wheels' water for every car, the photo
// mode's level of detail, and each car's detail for the photo mode's and the start
// lights' cameras.
#pragma once
#include "libs/gamelib/RaceGraphicsSetUp.h"

class QelRaceGraphicsSetUp : public RaceConstruction::RaceGraphicsSetUp {
public:
    static QelRaceGraphicsSetUp& GetInstance();

    // Each participant's crew member of the type: the "AnimationsBehaviour" of its "Race"
    // part is given the "AnimationList" file the crew type names for it (none: empty), and
    // a "Race" part that chooses its detail by camera (QelPilotLodBehaviour, under
    // "LodSelection") follows the race's cameras.
    void SetupCrew(RaceConstruction::RaceData& data, const ZUN::CObjectId& crewType) override;
    // With a phantom module: the module bound to the race's world, graphics and local human
    // and given the ghost path's picture (the "PhantomSpline" texture resource, or none);
    // each phantom participant's car ("PhantomCar", numbered over the phantoms whose car was
    // built) names the participant and joins the module with its name label ("DriverName",
    // numbered from 1) when names are shown: the label takes the phantom's id, its "name"
    // and "level" plates the driver's name and level text, is made ready and its icons are
    // bound again; then the race's ghosts are bound and listened to.
    void SetupPhantoms(RaceConstruction::RaceData& data) override;
    void SetupLocalHumanModules(RaceConstruction::RaceData& data, CXR_BaseVehicle* human) override;
    void SetupWaterInteraction(RaceConstruction::RaceData& data) override;
    // With a level-of-detail module: bound to the race's world with every race car.
    void SetupLodSelection(RaceConstruction::RaceData& data) override;
    // With a fade module: bound to the two cars.
    void SetupSuperSpecialFade(RaceConstruction::RaceData& data, CXR_BaseVehicle* reference,
                               CXR_BaseVehicle* faded) override;
    void SetupPhotoModeLod(RaceConstruction::RaceData& data) override;
    // "PhotoModeCamera" at level 0 and "SemaphoreCamera" at level 1 on each race car's
    // "Vehicle" part whose "Race" part has a "CameraBasedLodBehaviour"; a car whose
    // resource or parts are missing is left.
    void SetupCameraLod(RaceConstruction::RaceData& data) override;

    static constexpr int32_t kPhotoModeLevel = 0;
    static constexpr int32_t kStartLightsLevel = 1;
};
