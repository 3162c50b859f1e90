/*
 * Reads a vehicle's zones from XML, ties the reserved names to list indices and fits the zones to
 * the owner's local bounding box. The calls run Load, SetOwner, Update: names must be resolved
 * before a fit, because Update tells the sideways zones by their position. A fit recomputes the
 * zones, copies the named results into the value table and then notifies, so observers read
 * finished values. SetZoneValue writes the same table directly, and the next completed fit
 * overwrites what it stored.
 */
#include "game/components/ControlZonesSettings.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/render/Object3d.h"

ZUN_METADATA_DEFINE(ControlZonesSettings, "GraphicsManager.ControlZonesSettings")
{
    c.Member("ControlZone", &ControlZonesSettings::Zones);
    c.Member("ForceUpdate", &ControlZonesSettings::ForceUpdate);
}

const char* const ControlZonesSettings::kReservedNames[kZoneCount] = {
    "FRONT_LEFT", "FRONT_CENTER", "FRONT_RIGHT", "MIDDLE_LEFT", "MIDDLE_RIGHT", "REAR_LEFT",
    "REAR_CENTER", "REAR_RIGHT",  "TOP_CENTER",  "FRONT",       "REAR",         "MEDIAN"};

namespace {
// The positions whose zones split the body sideways.
constexpr size_t kSidewaysPositions[] = {3, 4, 11};
// GetZoneVector returns its address, so it needs static lifetime.
const ZUN::GPlane kZero{};
} // namespace

ControlZonesSettings::ControlZonesSettings()
{
    for (size_t& index : m_named) index = kZoneCount;
}

ControlZonesSettings::~ControlZonesSettings()
{
    for (size_t i = Zones.Count(); i-- > 0;) MemDeleteObject(Zones[i]);
    Zones.Destroy();
}

ControlZonesSettings* ControlZonesSettings::Load(const char* path, std::string* reason)
{
    // A named reader rather than a temporary, because its error text is read after the load has
    // failed.
    XmlMetadataSerializer reader;
    auto* settings = static_cast<ControlZonesSettings*>(reader.LoadObject(path, GetMetaClass()));
    if (!settings && reason) {
        *reason = std::string(path ? path : "") + ": the control zones cannot be read";
        if (!reader.GetError().empty()) *reason += " (" + reader.GetError() + ")";
    }
    return settings;
}

void ControlZonesSettings::ResolveNames()
{
    uint64_t reserved[kZoneCount];
    for (size_t p = 0; p < kZoneCount; ++p) reserved[p] = ZUN::CObjectId(kReservedNames[p]).Get64();
    for (size_t i = 0; i < Zones.Count(); ++i) {
        if (!Zones[i]) continue;
        const uint64_t id = Zones[i]->ID.Get64();
        for (size_t p = 0; p < kZoneCount; ++p) {
            if (id != reserved[p]) continue;
            // When two zones carry the same reserved name, the later one in the list replaces the
            // earlier.
            m_named[p] = i;
            break;
        }
    }
    m_bNamesResolved = true;
}

// Records the owner without fitting anything; that waits for Update. Zones must be in the list
// before the first call, since the names are matched once.
void ControlZonesSettings::SetOwner(const ZUN::CObject3d* owner)
{
    if (!m_bNamesResolved) ResolveNames();
    m_pOwner = owner;
}

void ControlZonesSettings::Update()
{
    ZUN::GBox box;
    // Without an owner or a box the previous values stay in place and the observers hear nothing.
    if (!m_pOwner || !m_pOwner->GetLocalBoundingBox(&box)) return;
    const ZUN::GVector3 extent{box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z};
    for (size_t i = 0; i < Zones.Count(); ++i) {
        if (!Zones[i]) continue;
        bool sideways = false;
        // Positions 3, 4 and 11 carry the names MIDDLE_LEFT, MIDDLE_RIGHT and MEDIAN.
        for (size_t p : kSidewaysPositions) sideways = sideways || m_named[p] == i;
        Zones[i]->Update(extent, box.min, sideways);
    }
    for (size_t p = 0; p < kZoneCount; ++p) m_zones[p] = *GetZoneVector(p);
    m_observers.NotifyAll(&ControlZoneObserver::OnControlZonesChanged);
}

const ZUN::GPlane* ControlZonesSettings::GetZoneVector(size_t position) const
{
    if (position >= kZoneCount || m_named[position] >= Zones.Count() || !Zones[m_named[position]]) return &kZero;
    return &Zones[m_named[position]]->GetVector();
}

void ControlZonesSettings::SetZoneValue(size_t zone, const ZUN::GPlane& value)
{
    if (zone >= kZoneCount) return;
    m_zones[zone] = value;
    m_observers.NotifyAll(&ControlZoneObserver::OnControlZonesChanged);
}
