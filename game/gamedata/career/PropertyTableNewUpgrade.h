// Which upgrade levels are new to the player, for each career car: one flag per
// (vehicle, upgrade, level), saved as the packed map with the vehicles' and upgrades' ids.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/BitArray.h"

namespace SaveSystem {
struct SerializeContext;
}

namespace GameData {

class PropertyTableNewUpgrade {
public:
    // Sizes the table: one empty id per vehicle and per upgrade, vehicles × upgrades ×
    // levels flags, all cleared. Negative counts size it empty.
    void Init(int32_t vehicleCount, int32_t upgradeCount, int32_t maxLevels);
    // The database id of a career vehicle; ignored when the index is not a vehicle of the table.
    void SetVehicleId(int32_t index, const ZUN::CObjectId& id);
    int32_t GetVehicleCount() const { return int32_t(m_aVehicles.Count()); }
    const ZUN::CObjectId& GetVehicleId(int32_t index) const;
    // Ignored when the index is not an upgrade of the table.
    void SetUpgradeId(int32_t index, const ZUN::CObjectId& id);
    // The upgrade's index; 0 when absent, so an unknown id addresses the first upgrade.
    int32_t IndexOfUpgrade(const ZUN::CObjectId& id) const;

    // Vehicles, upgrades and levels out of range read false and are not written.
    bool Get(int32_t vehicle, const ZUN::CObjectId& upgradeId, int32_t level) const;
    void Set(int32_t vehicle, const ZUN::CObjectId& upgradeId, int32_t level, bool value);

    int32_t GetUpgradeCount() const { return int32_t(m_aUpgrades.Count()); }
    int32_t GetMaxLevelCount() const { return m_iMaxLevelCount; }
    const ZUN::CObjectId& GetUpgradeId(int32_t index) const;
    const ZUN::CBitArray& GetFlagMap() const { return m_FlagMap; }

    // The saved form: the level count, the vehicles' and upgrades' ids, the map's byte size
    // and the map. A load finds each saved (vehicle, upgrade) again by their ids, for the
    // levels both have: what the database gained keeps what the table held, what it lost
    // is dropped. Data stored before the ids were is read by position, and its map must
    // have this table's size. A load whose counts do not describe its map fails the stream;
    // a load that fails anywhere leaves the table as it was.
    void Serialize(SaveSystem::SerializeContext& context);

    ZUN_METADATA_DECLARE(PropertyTableNewUpgrade);

private:
    // Defined again from the database before a load: never saved as members.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aUpgrades;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aVehicles;
    int32_t m_iMaxLevelCount = 0;
    ZUN::CBitArray m_FlagMap;
};

} // namespace GameData
