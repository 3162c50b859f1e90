// The ghost tests' player car: a physics vehicle at rest with an input handler whose actions
// the test sets.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"

namespace PhantomTest {

// A car at rest with an input handler whose actions the test sets.
struct Car {
    Car()
    {
        EXPECT_TRUE(vehicle.GetEngine().SetProperties(Physics::Engine::Properties()));
        for (int i = 0; i < 4; ++i) vehicle.GetWheel(i)->SetRadius(0.3f);
        Physics::Vehicle::DataProperties d;
        d.Vehicle.fMass = 1200.0f;
        Physics::DoubleSpeedDamper::Properties damper;
        for (Physics::Wheel::Properties* w : {&d.Front, &d.Rear}) w->suspension.SetDamperProperties(&damper);
        auto* p = MemNew<Physics::CarInputHandler::Properties>();
        p->ID = ZUN::CObjectId("InputHandler");
        d.VehicleElement.PushBack(p);
        EXPECT_TRUE(vehicle.SetDataProperties(d)) << vehicle.GetSetUpError();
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
