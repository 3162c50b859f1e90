/*
 * Joins up to three child components into one car by linking their 3D objects: once the children
 * are prepared, the seat object found in each crew component is hung on a dummy object found in
 * the body. The components themselves stay siblings in the composite. Removal has to undo that
 * link first, and it searches with the same ids, so the ids must be set before Prepare and stay
 * unchanged while the crew is seated.
 */
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"

#include "platform/render/Object3d.h"

const ZUN::CObjectId GameGraphicVehicle::kVehicleKey("Vehicle");
const ZUN::CObjectId GameGraphicVehicle::kDriverKey("Driver");
const ZUN::CObjectId GameGraphicVehicle::kCodriverKey("Codriver");

GameGraphicVehicle::GameGraphicVehicle(GCLib::GraphicComponentInterface* vehicle,
                                       GCLib::GraphicComponentInterface* driver,
                                       GCLib::GraphicComponentInterface* codriver)
{
    if (vehicle) AddChild(vehicle, kVehicleKey);
    if (driver) AddChild(driver, kDriverKey);
    if (codriver) AddChild(codriver, kCodriverKey);
}

// A missing component, seat object or dummy leaves the crew member unseated without an error, and
// Prepare still succeeds.
void GameGraphicVehicle::Seat(GCLib::GraphicComponentInterface* vehicle, GCLib::GraphicComponentInterface* crew,
                              const ZUN::CObjectId& dummyId)
{
    if (!vehicle || !crew) return;
    ZUN::CObject3d* seat = crew->FindObject3d(m_SeatObjectId);
    ZUN::CObject3d* dummy = vehicle->FindObject3d(dummyId);
    if (seat && dummy) dummy->AddChild(seat);
}

bool GameGraphicVehicle::Prepare()
{
    if (!GraphicComponentComposite::Prepare()) return false;
    GCLib::GraphicComponentInterface* vehicle = FindChildComponent(kVehicleKey);
    Seat(vehicle, FindChildComponent(kDriverKey), m_DriverDummyId);
    Seat(vehicle, FindChildComponent(kCodriverKey), m_CodriverDummyId);
    return true;
}

void GameGraphicVehicle::DetachCrewMember(GCLib::GraphicComponentInterface* vehicle,
                                          GCLib::GraphicComponentInterface* crew, const ZUN::CObjectId& dummyId)
{
    if (!vehicle || !crew) return;
    ZUN::CObject3d* seat = crew->FindObject3d(m_SeatObjectId);
    ZUN::CObject3d* dummy = vehicle->FindObject3d(dummyId);
    // The parent test limits this to a seat that hangs on this very dummy; one never seated, or
    // moved elsewhere since, is left alone.
    if (seat && dummy && seat->GetParent() == dummy) dummy->RemoveChild(seat);
}

bool GameGraphicVehicle::RemoveChild(const ZUN::CObjectId& id)
{
    GCLib::GraphicComponentInterface* vehicle = FindChildComponent(kVehicleKey);
    GCLib::GraphicComponentInterface* driver = FindChildComponent(kDriverKey);
    GCLib::GraphicComponentInterface* codriver = FindChildComponent(kCodriverKey);
    // Without a body there is no dummy to take anybody off, so the removal goes straight to the
    // base class.
    if (vehicle) {
        if (id == vehicle->GetId()) {
            DetachCrewMember(vehicle, driver, m_DriverDummyId);
            DetachCrewMember(vehicle, codriver, m_CodriverDummyId);
        } else if (driver && id == driver->GetId()) {
            DetachCrewMember(vehicle, driver, m_DriverDummyId);
        } else if (codriver && id == codriver->GetId()) {
            DetachCrewMember(vehicle, codriver, m_CodriverDummyId);
        }
    }
    // Comes last because the unseating above looks up its objects through the components,
    // including the one about to go.
    return GraphicComponentComposite::RemoveChild(id);
}
