// A race of a few vehicles for the camera tests: each slot holds a vehicle with a physics
// component (no wheels) and a play component, the first slot the local human.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/tests/RaceTestSupport.h"

namespace racecam {

inline void ExpectNear(const ZUN::GVector3& a, const ZUN::GVector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Car {
    // The play and physics components go after the vehicle (it frees its target first).
    CXR_PlayComponent play;
    CXR_PhysicsComponent physics{ZUN::CObjectId("TestCar")};
    CXR_BaseVehicle vehicle{nullptr};
    Car()
    {
        vehicle.SetPhysicsComponent(&physics);
        vehicle.SetPlayComponent(&play);
    }
};

struct RaceOf {
    CAbsRaceSettings settings;
    RaceTest::TestRace race;
    std::vector<std::unique_ptr<Car>> cars;

    explicit RaceOf(int n)
    {
        RaceTest::FillSettings(settings, n);
        EXPECT_TRUE(race.Init(&settings));
        for (int i = 0; i < n; ++i) {
            cars.push_back(std::make_unique<Car>());
            VData* v = race.GetVData(i);
            v->vehicle = &cars.back()->vehicle;
            v->index = i;
            CXR_QelCameraTarget::AttachTo(v->vehicle);
        }
    }
    ~RaceOf()
    {
        for (int i = 0; i < int(cars.size()); ++i) race.GetVData(i)->vehicle = nullptr;
    }
    CXR_BaseVehicle& Vehicle(int i) { return cars[size_t(i)]->vehicle; }
    cameralib::CXR_BaseTarget* Target(int i) { return Vehicle(i).GetCameraTarget(); }
};

} // namespace racecam
