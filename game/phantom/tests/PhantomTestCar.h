// The ghost tests' player car: a physics vehicle at rest with an input handler whose actions
// the test sets.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/tests/PlainTestCar.h"

namespace PhantomTest {

// A car at rest with an input handler whose actions the test sets.
struct Car {
    Car()
    {
        EXPECT_TRUE(PhysicsTest::SetUpPlainCar(vehicle)) << vehicle.GetSetUpError();
        handler = dynamic_cast<Physics::InputHandler*>(vehicle.FindElement(ZUN::CObjectId("InputHandler")));
    }
    // Turned a quarter about the up axis: its forward axis along world x.
    void Place(const ZUN::GVector3& position)
    {
        CReference& frame = vehicle.m_oReference;
        frame.m_vPos = position;
        const float h = std::sqrt(0.5f);
        frame.m_qOrientation = {0.0f, h, 0.0f, h};
        D3DXMatrixRotationQuaternion(&frame.m_mRotation, &frame.m_qOrientation);
        vehicle.m_vCM = {0.0f, 0.5f, 1.0f};
    }
    Physics::Vehicle vehicle{4};
    Physics::InputHandler* handler = nullptr;
};

} // namespace PhantomTest
