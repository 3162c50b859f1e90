// A vehicle's graphics control zones: points and planes on the body, read from the zones
// file and fitted to the body's bounding box when the race starts. Twelve reserved names
// reach their zones by position; 9, 10 and 11 are the planes "FRONT", "REAR" and "MEDIAN"
// that split the body into six sectors. Observers hear of every change.
#pragma once
#include <cstddef>
#include <string>

#include "game/components/ControlZone.h"
#include "game/components/ControlZoneObserver.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CObject3d;
}

class ControlZonesSettings {
public:
    static constexpr const char* kFileName = "data\\ControlZonesSettings.xml";
    // The name the vehicle publishes its settings under.
    static constexpr const char* kRegistryName = "GraphicsManager.ControlZonesSettings";
    static constexpr size_t kZoneCount = 12;
    static constexpr size_t kFrontPlane = 9;
    static constexpr size_t kRearPlane = 10;
    static constexpr size_t kMedianPlane = 11;
    // The reserved names in position order.
    static const char* const kReservedNames[kZoneCount];

    ControlZonesSettings();
    ~ControlZonesSettings();
    ControlZonesSettings(const ControlZonesSettings&) = delete;
    ControlZonesSettings& operator=(const ControlZonesSettings&) = delete;

    // The settings read from the file, owned by the caller; null, with the file and why in
    // `reason`, when it cannot be read or holds a value it refuses.
    static ControlZonesSettings* Load(const char* path, std::string* reason);

    // The object whose model bounding box the zones are fitted to; the first call resolves
    // the reserved names.
    void SetOwner(const ZUN::CObject3d* owner);
    const ZUN::CObject3d* GetOwner() const { return m_pOwner; }
    // Fits every zone to the owner's box (nothing without an owner or a box) and tells the
    // observers once.
    void Update();
    // The fitted result of the zone carrying the reserved name at the position; the zero
    // vector for a position past the last or a name no zone carries.
    const ZUN::GPlane* GetZoneVector(size_t position) const;
    // The index in the zone list of the zone carrying the position's name, kZoneCount for
    // none.
    size_t GetNamedZone(size_t position) const { return position < kZoneCount ? m_named[position] : kZoneCount; }
    bool AreNamesResolved() const { return m_bNamesResolved; }

    // The value the behaviours read at the position (set by Update, or directly); zero for
    // an index past the last.
    ZUN::GPlane GetZoneValue(size_t zone) const { return zone < kZoneCount ? m_zones[zone] : ZUN::GPlane{}; }
    // Stores the value and tells every observer; an index past the last does nothing.
    void SetZoneValue(size_t zone, const ZUN::GPlane& value);
    Publisher<ControlZoneObserver>& GetPublisher() { return m_observers; }

    // The zones in file order (owned).
    ZUN::CGrowableArray<ControlZone*> Zones;
    // Kept for the observers; the settings do not act on it.
    bool ForceUpdate = false;

    ZUN_METADATA_DECLARE(ControlZonesSettings);

private:
    void ResolveNames();

    const ZUN::CObject3d* m_pOwner = nullptr;
    size_t m_named[kZoneCount];
    bool m_bNamesResolved = false;
    ZUN::GPlane m_zones[kZoneCount];
    PublisherHelper<ControlZoneObserver> m_observers;
};
