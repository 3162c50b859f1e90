// A vehicle's graphics control zones: twelve values, of which 9, 10 and 11 are the planes
// "FRONT", "REAR" and "MEDIAN" that split the body into six sectors. Observers hear of
// every change.
#pragma once
#include <cstddef>

#include "game/components/ControlZoneObserver.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Math.h"

class ControlZonesSettings {
public:
    static constexpr size_t kZoneCount = 12;
    static constexpr size_t kFrontPlane = 9;
    static constexpr size_t kRearPlane = 10;
    static constexpr size_t kMedianPlane = 11;

    // The zone's value; zero for an index past the last.
    ZUN::GPlane GetZoneValue(size_t zone) const { return zone < kZoneCount ? m_zones[zone] : ZUN::GPlane{}; }
    // Stores the value and tells every observer; an index past the last does nothing.
    void SetZoneValue(size_t zone, const ZUN::GPlane& value)
    {
        if (zone >= kZoneCount) return;
        m_zones[zone] = value;
        m_observers.NotifyAll(&ControlZoneObserver::OnControlZonesChanged);
    }
    Publisher<ControlZoneObserver>& GetPublisher() { return m_observers; }

private:
    ZUN::GPlane m_zones[kZoneCount];
    PublisherHelper<ControlZoneObserver> m_observers;
};
