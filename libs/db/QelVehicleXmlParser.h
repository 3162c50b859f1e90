// The cars' graphic descriptions, one list for the process, made on first use. Filled by the graphic
// resource manager's import of the description files; read by the resource requests.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "libs/db/GfxEntityList.h"

class QelVehicleXmlParser : public GfxEntityList {
public:
    // One windscreen wiper of a car: its sweep speed, its sweep angle, and whether the car's
    // description sets it at all (a wiper it does not set leaves the cockpit's own).
    struct Wiper {
        float m_fSpeed = 0.0f;
        float m_fAngle = 0.0f;
        bool m_bEnabled = false;
    };
    static constexpr int kWiperCount = 2;

    static QelVehicleXmlParser* GetInstance();

    // Reads a cars' description file: its "DefaultAssets" ("category" and "id" of each
    // child) and each "Vehicle" entity (its "key" the car's id, its "id" the car's name,
    // its child values as the entry's properties, "Wiper0_Active", "Wiper0_Angle",
    // "Wiper0_Speed" and the same for wiper 1). Entries of the same id are replaced. False,
    // with the file and the reason in `why`, when the file cannot be read: nothing changes.
    bool Load(const char* path, std::string* why = nullptr);
    // The car's left and right wiper (kWiperCount records, kept for the process while the
    // entry stands); null for a car the descriptions do not list.
    const Wiper* FindWipers(const ZUN::CObjectId& vehicleId) const;
    void Clear();

private:
    struct Wipers {
        Wiper wipers[kWiperCount];
    };
    std::map<uint64_t, Wipers> m_wipers;
};
