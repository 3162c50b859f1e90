// The physics library's own tests' set-up of a vehicle.
#include "libs/physics/tests/TestVehicleSetUp.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Driver.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

namespace Physics {

// The caller owns the record returned. On success why is left as it was, and missing is written
// only once the document has been parsed, so after an earlier failure it still holds the caller's
// old text.
Vehicle::DataProperties* LoadTestTuning(const Vehicle& vehicle, std::string* why, std::string* missing)
{
    // Stores the reason if the caller wants one and gives back null, so each failure leaves in a
    // single return.
    auto fail = [why](const std::string& reason) -> Vehicle::DataProperties* {
        if (why) *why = reason;
        return nullptr;
    };
    const VehicleProperties* entry = vehicle.GetVehicleProperties();
    if (!entry) return fail("the vehicle has no catalogue entry");
    const ZUN::TString& name =
        entry->overridingVehicleTuningFile.empty() ? entry->defaultVehicleTuningFile : entry->overridingVehicleTuningFile;
    // The name is checked before anything is opened, so an entry pointing outside the data root
    // does not reach the file system.
    if (!VehiclePropertiesCatalog::IsDataRelativeFileName(name.c_str()))
        return fail("the catalogue entry names no tuning file inside the data root");
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open(name.c_str(), true);
    if (!doc) return fail(std::string(name.c_str()) + " cannot be opened");
    Vehicle::DataProperties* tuning = nullptr;
    XmlMetadataSerializer loader;
    if (xml->LoadDocument(doc, false) && doc->GetRootElement()) {
        // The omitted keys are taken from the XML itself, because the finished record cannot tell
        // a key that was left out from one written as zero.
        const std::string left = Vehicle::ListMissingTuningKeys(*doc->GetRootElement());
        if (!left.empty()) g_physicsLog.Log(2, "%s leaves out %s", name.c_str(), left.c_str());
        if (missing) *missing = left;
        tuning = static_cast<Vehicle::DataProperties*>(
            loader.ReadRootObject(doc->GetRootElement(), Vehicle::DataProperties::GetMetaClass()));
    }
    // Closed before the result is looked at, so success and failure both release the document. The
    // record and the key list no longer need it.
    xml->Close(doc);
    if (tuning) return tuning;
    // A document that fails to parse does not get as far as the loader, so the loader's text is
    // added only when there is some.
    return fail(std::string(name.c_str()) + " cannot be read" + (loader.GetError().empty() ? "" : ": " + loader.GetError()));
}

// Success is an empty string, not null, so callers test the first character or compare the text.
// The order matters: the wheels need the rest load, the wheelbase needs their neutral positions,
// and the resets come after all values are in.
const char* SetUpTestVehicle(Vehicle& vehicle, const Vehicle::DataProperties& data, World* world,
                                const TestLayout& layout)
{
    // Nothing of the vehicle changes before the whole tuning is found sound.
    if (!vehicle.AcceptsTuning(data)) return vehicle.GetSetUpError();
    if (!vehicle.GetEngine().SetProperties(data.Engine)) return "the engine record is refused";
    vehicle.SetWorld(world);
    const Vehicle::Properties& p = data.Vehicle;
    vehicle.m_oReference.SetMass(p.fMass);
    vehicle.m_oReference.SetInertia(p.fInertiaX, p.fInertiaY, p.fInertiaZ);
    // Without a world the default gravity is used, so the springs still get a sensible rest load.
    // A mass of 1000 at a gravity of 10 puts 2500 on each of four wheels.
    const float g = world ? world->GetGravity() : World::kGravity;
    const float restLoad = p.fMass * g / float(vehicle.GetWheelCount());
    const bool bike = vehicle.IsTwoWheeled();
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) {
        // A car's wheels are numbered side by side: 0 and 2 are front, 1 and 3 rear, and 0 and 1
        // share the negative x side. A bike has the fork at 0 and the swing arm at 1.
        const bool front = bike ? i == 0 : i == 0 || i == 2;
        const Wheel::Properties& record = front ? data.Front : data.Rear;
        if (!vehicle.GetWheel(i) || !vehicle.GetSuspension(i)) return "the vehicle's wheels could not be built";
        Wheel& w = *vehicle.GetWheel(i);
        Suspension& s = *vehicle.GetSuspension(i);
        if (!w.SetProperties(record, 1.0f)) return "a wheel record is refused";
        w.SetTyreType(ZUN::CObjectId(bike ? (front ? layout.frontBikeTyre : layout.rearBikeTyre) : layout.tyre));
        if (!s.SetProperties(record.suspension, restLoad)) return "a suspension record is refused";
        const float maxCompression = record.suspension.m_maxCompression + record.suspension.m_extraCompression;
        if (!bike) {
            Suspension::Geometry geometry;
            // A radius of zero or less in the record means none is given. A car then takes the
            // layout's radius, a bike keeps the one already in its suspension's geometry.
            geometry.wheelRadius = record.fRadius > 0.0f ? record.fRadius : layout.wheelRadius;
            geometry.wheelWidth = layout.wheelWidth;
            geometry.maxCompression = maxCompression;
            s.SetGeometry(geometry);
            const float side = i < 2 ? -layout.halfTrack : layout.halfTrack;
            s.SetHandleToCMOffset({side, layout.mountHeight, front ? layout.frontAxle : layout.rearAxle});
        } else {
            Suspension::Geometry geometry = s.GetGeometry();
            if (record.fRadius > 0.0f) geometry.wheelRadius = record.fRadius;
            geometry.maxCompression = maxCompression;
            // The arm's length is derived from the hub offset so that the two agree: the default
            // offset of 0.19 down and 0.55 back gives about 0.58. An offset of zero is refused
            // below, before the geometry is set.
            if (!front) {
                geometry.spokeToSuspensionOffset = layout.swingArmToHub;
                geometry.spokeToSuspensionArm = layout.swingArmToHub.Length();
            }
            if (geometry.spokeToSuspensionArm == 0.0f && !front) return "the swing arm has no length";
            s.SetGeometry(geometry);
            s.SetHandleToCMOffset(front ? layout.forkMount : layout.swingArmPivot);
        }
        s.ApplyGeometry();
        // A negative rest compression asks for one worked out from the load. With 3000 on a spring
        // of 30000 it is 0.1, less a preload of 0.02 leaves 0.08; a preload above 0.1 gives zero
        // instead of a negative value.
        if (record.suspension.m_restCompression < 0.0f) s.SetRestCompression(std::max(0.0f, restLoad / record.suspension.m_springStiffness - s.GetPreloadCompression()));
        // The fork's hub offset follows the rest compression from the geometry just applied.
        else if (bike) s.SetRestCompression(s.GetRestCompression());
        s.ComputeNeutralWheelPosition();
    }
    float axleSpan = layout.frontAxle - layout.rearAxle;
    if (bike) {
        // Both wheels stand level: the swing arm's pivot takes the fork wheel's height.
        Suspension& fork = *vehicle.GetSuspension(0);
        Suspension& arm = *vehicle.GetSuspension(1);
        ZUN::GVector3 pivot = layout.swingArmPivot;
        // With the fork wheel at -0.30 and the rear at -0.25, the pivot drops by 0.05. The neutral
        // position is then computed again, since the axle span below reads it.
        pivot.y += fork.m_wheelNeutralPosition.y - arm.m_wheelNeutralPosition.y;
        arm.SetHandleToCMOffset(pivot);
        arm.ComputeNeutralWheelPosition();
        axleSpan = fork.m_wheelNeutralPosition.z - arm.m_wheelNeutralPosition.z;
    }
    // A wheelbase in the record wins over the measured one. The steering limits divide it by the
    // turning radius, so 2.5 over 5 gives 0.5; radii below 0.1 count as 0.1, which keeps a zero
    // from dividing.
    const float wheelbase = p.fWheelbase > 0.0f ? p.fWheelbase : axleSpan;
    vehicle.m_wheelbase = wheelbase;
    vehicle.m_fMaxSteer = wheelbase / std::max(p.fMinSteerRadius, 0.1f);
    vehicle.m_fBackMaxSteer = wheelbase / std::max(p.fMinBackSteerRadius, 0.1f);
    if (!vehicle.SetDataProperties(data)) return vehicle.GetSetUpError();
    // The resets follow the new data, so running state starts from these values and not from those
    // of an earlier set-up.
    vehicle.GetEngine().Reset();
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) {
        vehicle.GetWheel(i)->Reset();
        vehicle.GetSuspension(i)->Reset();
    }
    for (VehicleElement* e : vehicle.GetElements()) e->Reset();
    // The race sizes the driver from the car model's neck once the elements are linked.
    if (auto* driver = dynamic_cast<Driver*>(vehicle.FindElement(ZUN::CObjectId("Driver"))))
        driver->SetHeadHeight(layout.headHeight);
    return "";
}

} // namespace Physics
