// The race car seen from outside: the car body ("Vehicle"), the driver ("Driver") and the
// co-driver ("Codriver", when there is one), the crew seated on the body's seat dummies.
#pragma once

#include "game3d/graphic_component/gclib/GraphicComponentComposite.h"

class GameGraphicVehicle : public GCLib::GraphicComponentComposite {
public:
    static const ZUN::CObjectId kVehicleKey;
    static const ZUN::CObjectId kDriverKey;
    static const ZUN::CObjectId kCodriverKey;

    // The co-driver may be null (a car driven alone).
    GameGraphicVehicle(GCLib::GraphicComponentInterface* vehicle, GCLib::GraphicComponentInterface* driver,
                       GCLib::GraphicComponentInterface* codriver);

    // Every child prepared, then each crew member's seat object hung on its dummy of the
    // car body. False when a child fails.
    bool Prepare() override;
    // Unseats who goes (the body takes both crew members with it), then removes the child.
    bool RemoveChild(const ZUN::CObjectId& id) override;
    // Takes the crew member's seat object off the body's dummy, when both are there.
    void DetachCrewMember(GCLib::GraphicComponentInterface* vehicle, GCLib::GraphicComponentInterface* crew,
                          const ZUN::CObjectId& dummyId);

    ZUN::CObjectId m_SeatObjectId{"DRIVERPOS"};
    ZUN::CObjectId m_DriverDummyId{"Dummy_pilota"};
    ZUN::CObjectId m_CodriverDummyId{"Dummy_copilota"};

private:
    void Seat(GCLib::GraphicComponentInterface* vehicle, GCLib::GraphicComponentInterface* crew,
              const ZUN::CObjectId& dummyId);
};
