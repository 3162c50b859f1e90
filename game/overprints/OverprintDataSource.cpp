/*
 * Gathers the cars next to the followed one and publishes them with their distances. Each update
 * works out which way to look, walks the race order from the target into the timed near set, then
 * rebuilds the public list from that set. The set carries cars over between updates, while the
 * list is made anew each time. The race and the cameras must be set first.
 */
#include "game/overprints/OverprintDataSource.h"

#include <cmath>

#include "game/overprints/VehicleFrame.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/MetadataRegistryContext.h"

ZUN_METADATA_DEFINE(OverprintDataSource::NearVehicleInfo, "OverprintDataSource::NearVehicleInfo")
{
    c.Member("DriverName", &OverprintDataSource::NearVehicleInfo::DriverName);
    c.Member("Vehicle", &OverprintDataSource::NearVehicleInfo::Vehicle);
    c.Member("DistFromHuman", &OverprintDataSource::NearVehicleInfo::DistFromHuman);
    c.Member("DistFromCamera", &OverprintDataSource::NearVehicleInfo::DistFromCamera);
    c.Member("Nationality", &OverprintDataSource::NearVehicleInfo::Nationality);
}

ZUN_METADATA_DEFINE(OverprintDataSource, "OverprintDataSource")
{
    c.Member("NearVehicles", &OverprintDataSource::NearVehicles);
}

namespace {

// A wrong-way counter at this value means the car has been told it drives the wrong way.
constexpr int kWrongWayLimit = 4;
// The race state in which the cars race (after the count-down).
constexpr int kRacingStateType = 3;

float Distance(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    const ZUN::GVector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

OverprintDataSource::OverprintDataSource() : m_oNearSet(1, kAgeLimit)
{
    m_oNearSet.SetGroupSlotCount(0, kNearSlots);
    // Room for two entries matches the near set's single group of two slots.
    NearVehicles.Reserve(kNearSlots);
}

OverprintDataSource::~OverprintDataSource()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        registry->Unregister(kFirstVehicleName);
        registry->Unregister(kSecondVehicleName);
    }
    NearVehicles.Clear();
    m_oNearSet.Reset();
}

void OverprintDataSource::Update(float dt)
{
    if (!m_pRace || !m_pViews) return;
    CXR_BaseVehicle* target = m_pViews->GetTargetVehicle();
    VehicleFrame t;
    // With no target or no readable frame the update ends here, leaving the near set unaged and
    // the list as it was.
    if (!target || !t.Read(target)) return;

    const cameralib::CameraContext& camera = m_pViews->GetContext();
    ZUN::GVector3 view = camera.interest - camera.position;
    const float viewLength = Distance(camera.interest, camera.position);
    // A camera placed on its own point of interest has no direction; the guard avoids dividing by
    // zero, and the zero vector then counts as not facing the car.
    if (viewLength > 0.0f) view = view * (1.0f / viewLength);
    // A negative dot product means the camera looks against the car's nose.
    const bool facing = t.forward.x * view.x + t.forward.y * view.y + t.forward.z * view.z < 0.0f;
    const CXR_PlayComponent* play = target->GetPlayComponent();
    const bool wrongWay = play && play->GetWrongWayCounter() >= kWrongWayLimit;
    // Two reversals cancel out. A chase camera on a car going the right way gives false == false,
    // so ahead; looking back gives true == false, so behind; looking back on a car going the wrong
    // way gives true == true, ahead again.
    const bool ahead = facing == wrongWay;
    const bool racing = m_pRace->GetCurrentStateType() == kRacingStateType;

    // A change of direction empties the set at once, so cars from the other side do not linger for
    // their 0.4 s.
    if (ahead != m_bDirection || !racing) {
        m_oNearSet.Reset();
        m_bDirection = ahead;
    }
    if (racing) {
        m_oNearSet.Age(dt);
        const CAbsRaceSettings* settings = m_pRace->GetSettings();
        const bool timeAttack = settings && (int32_t(settings->RaceType) & 0x1) != 0;
        CXR_BaseVehicle* v = target;
        for (int i = 0; i < kNearSlots; ++i) {
            // Each step starts from the car just found: looking ahead from fifth place, the walk
            // asks for fourth, then third. It ends early when no neighbour is left or it comes
            // back to the target.
            v = m_pViews->FindNeighbourVehicle(v, m_bDirection ? CXR_RaceViewManger::kNeighbourAhead
                                                            : CXR_RaceViewManger::kNeighbourBehind,
                                            timeAttack);
            if (!v || v == target) break;
            if (!m_oNearSet.Find(v)) m_oNearSet.Allocate(0, v);
        }
    } else {
        // Overrides the direction stored above, so outside the racing state the source looks ahead
        // whatever the camera does.
        m_bDirection = true;
    }
    // Also done outside the racing state, where the emptied set clears the list.
    Rebuild();
}

void OverprintDataSource::Rebuild()
{
    NearVehicles.Clear();
    CXR_BaseVehicleManager* manager = m_pRace->GetVehicleManager();
    const VData* human = m_pRace->GetHumanVData(0);
    VehicleFrame humanFrame;
    const bool hasHuman = human && humanFrame.Read(human->vehicle);
    const ZUN::GVector3 camera = m_pViews->GetContext().position;
    // The walk runs from the manager's last vehicle down, so list order is not order of distance:
    // near cars at indices 2 and 5 put 5 first. Without a manager it starts at -1 and does
    // nothing.
    for (int i = manager ? manager->GetVehicleCount() - 1 : -1; i >= 0; --i) {
        CXR_BaseVehicle* v = manager->GetVehicle(i);
        VehicleFrame f;
        // A car whose frame cannot be read is left out of this list but keeps its place in the
        // near set.
        if (!v || !m_oNearSet.Find(v) || !f.Read(v)) continue;
        NearVehicleInfo* info = NearVehicles.EmplaceBack();
        if (!info) break;
        info->Vehicle = v;
        info->DistFromCamera = Distance(f.position, camera);
        // Without a local human the distance is 0.
        info->DistFromHuman = hasHuman ? Distance(f.position, humanFrame.position) : 0.0f;
        info->Nationality = "gauge_9000nt";
    }
    // Both keep their last values when the list shrinks.
    if (NearVehicles.Count() >= 1) m_pFirstVehicle = NearVehicles[0].Vehicle;
    if (NearVehicles.Count() >= 2) m_pSecondVehicle = NearVehicles[1].Vehicle;
}
