// One ghost of the race's ghost list: who it is, its colour and car, where its recorded
// drive has it now, and the recorded path it replays.
#pragma once
#include <cstdint>

#include "game/phantom/PhantomObservers.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Math.h"

class VehicleReplay;

class PhantomEntry {
public:
    struct Config {
        ParticipantId participant;
        uint32_t colour = 0xFFFFFFFFu; // ARGB
        ZUN::CObjectId vehicleModel;
    };

    explicit PhantomEntry(const Config& config) : m_config(config) {}
    PhantomEntry(const PhantomEntry&) = delete;
    PhantomEntry& operator=(const PhantomEntry&) = delete;

    const Config& GetConfig() const { return m_config; }
    const ParticipantId& GetParticipant() const { return m_config.participant; }
    uint32_t GetColour() const { return m_config.colour; }
    // Tells every path-set listener, in subscription order.
    void SetPath(const VehicleReplay* path);
    const VehicleReplay* GetPath() const { return m_pPath; }
    Publisher<PhantomEventsObserver>& GetEvents() { return m_events; }

    ZUN::GVector3 m_vPosition;
    ZUN::GQuaternion m_qOrientation = ZUN::GQuaternion::IDENTITY;
    bool m_bActive = false;

private:
    Config m_config;
    const VehicleReplay* m_pPath = nullptr;
    PublisherHelper<PhantomEventsObserver> m_events;
};
