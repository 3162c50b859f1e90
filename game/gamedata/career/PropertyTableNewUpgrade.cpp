// The new-upgrade flags of the career cars and their saved form.
#include "game/gamedata/career/PropertyTableNewUpgrade.h"

#include <algorithm>
#include <vector>

#include "game/gamedata/career/SavedRowIds.h"
#include "game/gamedata/career/SavedTableRead.h"
#include "libs/savesystem/BufferStream.h"

namespace GameData {

namespace {

const ZUN::CObjectId kNoUpgrade;

} // namespace

// Sizes the ids and the flags together; the ids are filled in afterwards, and before a load, which
// matches stored rows against them.
void PropertyTableNewUpgrade::Init(int32_t vehicleCount, int32_t upgradeCount, int32_t maxLevels)
{
    const uint64_t vehicles = vehicleCount > 0 ? uint64_t(vehicleCount) : 0;
    const uint64_t upgrades = upgradeCount > 0 ? uint64_t(upgradeCount) : 0;
    m_iMaxLevelCount = maxLevels > 0 ? maxLevels : 0;
    // Two counts below 2^31 multiply exactly; the third only when the product still fits.
    const uint64_t slots = vehicles * upgrades;
    const uint64_t levels = uint64_t(m_iMaxLevelCount);
    // The division tests the product without forming it; no levels means no flags, and the first
    // half keeps the divisor from being 0.
    const bool fits = levels == 0 || slots <= UINT64_MAX / levels;
    m_aVehicles.Clear();
    if (!fits || !m_FlagMap.SetByteSize(ZUN::CBitArray::BytesFor(slots * levels)) ||
        !m_aUpgrades.Resize(size_t(upgrades)) || !m_aVehicles.Resize(size_t(vehicles))) {
        // With no levels and no upgrades left, FlagIndex refuses every request, so Get and Set
        // stay off the released map.
        m_iMaxLevelCount = 0;
        m_aUpgrades.Clear();
        m_aVehicles.Clear();
        m_FlagMap.Release();
        return;
    }
    for (ZUN::CObjectId& id : m_aVehicles) id = ZUN::CObjectId();
}

void PropertyTableNewUpgrade::SetVehicleId(int32_t index, const ZUN::CObjectId& id)
{
    if (index < 0 || size_t(index) >= m_aVehicles.Count()) return;
    m_aVehicles[size_t(index)] = id;
}

const ZUN::CObjectId& PropertyTableNewUpgrade::GetVehicleId(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_aVehicles.Count()) return kNoUpgrade;
    return m_aVehicles[size_t(index)];
}

void PropertyTableNewUpgrade::SetUpgradeId(int32_t index, const ZUN::CObjectId& id)
{
    if (index < 0 || size_t(index) >= m_aUpgrades.Count()) return;
    m_aUpgrades[size_t(index)] = id;
}

// A linear search in which the first of two equal ids wins. With no upgrades at all it still
// returns 0, which FlagIndex then rejects against the upgrade count.
int32_t PropertyTableNewUpgrade::IndexOfUpgrade(const ZUN::CObjectId& id) const
{
    for (size_t i = 0; i < m_aUpgrades.Count(); ++i)
        if (m_aUpgrades[i].Get64() == id.Get64()) return int32_t(i);
    return 0;
}

const ZUN::CObjectId& PropertyTableNewUpgrade::GetUpgradeId(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_aUpgrades.Count()) return kNoUpgrade;
    return m_aUpgrades[size_t(index)];
}

namespace {

// The flag of (vehicle, upgrade, level): (upgrades × vehicle + upgrade) × levels + level;
// false when any of them is out of range (the map itself bounds the vehicle).
bool FlagIndex(int32_t vehicle, int32_t upgrade, int32_t level, int32_t upgradeCount, int32_t maxLevels,
               uint64_t& index)
{
    // A level count of 0 leaves no valid level, so the division below cannot be by zero.
    if (vehicle < 0 || upgrade < 0 || upgrade >= upgradeCount || level < 0 || level >= maxLevels) return false;
    const uint64_t slot = uint64_t(upgradeCount) * uint64_t(vehicle) + uint64_t(upgrade);
    // A level count read from a save may be large: an index past 2^64 would wrap into the map.
    if (slot > (UINT64_MAX - uint64_t(level)) / uint64_t(maxLevels)) return false;
    // With 4 upgrades and 3 levels, level 2 of upgrade 1 on vehicle 2 is flag (4 × 2 + 1) × 3 + 2
    // = 29.
    index = slot * uint64_t(maxLevels) + uint64_t(level);
    return true;
}

} // namespace

bool PropertyTableNewUpgrade::Get(int32_t vehicle, const ZUN::CObjectId& upgradeId, int32_t level) const
{
    uint64_t index = 0;
    if (!FlagIndex(vehicle, IndexOfUpgrade(upgradeId), level, GetUpgradeCount(), m_iMaxLevelCount, index))
        return false;
    return m_FlagMap.GetBit(index);
}

void PropertyTableNewUpgrade::Set(int32_t vehicle, const ZUN::CObjectId& upgradeId, int32_t level, bool value)
{
    uint64_t index = 0;
    if (FlagIndex(vehicle, IndexOfUpgrade(upgradeId), level, GetUpgradeCount(), m_iMaxLevelCount, index))
        m_FlagMap.SetBit(index, value);
}

// The stream calls run in the same order in each mode, as they define the stored layout. A load
// gathers everything in locals and touches the table only after the last test.
void PropertyTableNewUpgrade::Serialize(SaveSystem::SerializeContext& context)
{
    SaveSystem::BufferStream& stream = *context.pStream;
    int32_t maxLevels = m_iMaxLevelCount;
    stream.SerializeInt("MaxLevels", &maxLevels);
    const bool byId = SavedRowIds::AreStored(stream);
    SavedRowIds vehicles, upgrades;
    // The vehicles' ids come first in the data and the upgrades' second. A failed first list skips
    // the second, and the stream then already carries the error.
    if (byId && (!vehicles.Serialize(stream, "VehicleIdCount", "VehicleIds", m_aVehicles) ||
                 !upgrades.Serialize(stream, "UpgradeIdCount", "UpgradeIds", m_aUpgrades)))
        return;
    uint32_t mapSize = uint32_t(m_FlagMap.GetByteSize());
    stream.SerializeStoredInt("FlagMapSize", &mapSize);
    if (!IsParsing(stream)) {
        uint8_t none = 0;
        stream.SerializeRaw("FlagMap", mapSize ? m_FlagMap.Data() : &none, mapSize);
        return;
    }
    if (stream.HasFailed()) return;
    // Without ids there is nothing to match by, so the flags can only go back to the same
    // positions in a map of equal size.
    if (!byId && mapSize != m_FlagMap.GetByteSize()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a flag map size other than the table's");
        return;
    }
    if (byId && mapSize > stream.GetBufferRemaining()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a flag map larger than the data");
        return;
    }
    // Tested only when reading, the one mode whose result is kept.
    if (stream.IsReading() && maxLevels < 0) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a negative level count");
        return;
    }
    // The saved map holds exactly its vehicles × upgrades × levels flags.
    const uint64_t slots = uint64_t(vehicles.GetCount()) * uint64_t(upgrades.GetCount());
    const uint64_t savedLevels = maxLevels > 0 ? uint64_t(maxLevels) : 0;
    // The overflow test has to come before the multiplication: a wrapped product could match the
    // map size by chance and let the copy below index past the buffer.
    if (byId && stream.IsReading() &&
        ((savedLevels != 0 && slots > UINT64_MAX / savedLevels) ||
         ZUN::CBitArray::BytesFor(slots * savedLevels) != mapSize)) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "vehicle, upgrade and level counts that do not fit the flag map");
        return;
    }
    // One byte more than needed, so that an empty map still has an address to read to.
    std::vector<uint8_t> map(mapSize + 1u);
    stream.SerializeRaw("FlagMap", map.data(), mapSize);
    if (!stream.IsReading() || !KeepsWholeRead(stream)) return;
    if (!byId) {
        // The level count comes from the save here, while the upgrade and vehicle ids stay the
        // table's own.
        m_iMaxLevelCount = maxLevels;
        for (uint32_t i = 0; i < mapSize; ++i) m_FlagMap.Data()[i] = map[i];
        return;
    }
    // Each saved (vehicle, upgrade) goes to its place now, for the levels both tables have.
    auto saved = [&](uint64_t bit) { return ((map[size_t(bit / 8)] >> (bit % 8)) & 1) != 0; };
    const uint64_t ownUpgrades = uint64_t(GetUpgradeCount());
    const uint64_t ownLevels = uint64_t(m_iMaxLevelCount);
    // A level that only one side knows has no counterpart: extra stored levels are dropped, and
    // extra levels of the table keep their flags.
    const uint64_t levels = std::min(savedLevels, ownLevels);
    for (size_t v = 0; v < vehicles.GetCount(); ++v) {
        const int32_t vehicle = vehicles.TableRowOf(v);
        // A vehicle that the table no longer has loses its flags for all upgrades; an upgrade that
        // is gone is skipped in the same way below.
        if (vehicle < 0) continue;
        for (size_t u = 0; u < upgrades.GetCount(); ++u) {
            const int32_t upgrade = upgrades.TableRowOf(u);
            if (upgrade < 0) continue;
            // Each side uses its own widths. Say the save has 2 upgrades and 3 levels, the table 4
            // and 5: stored vehicle 1, upgrade 1 starts at (2 × 1 + 1) × 3 = 9. If they are now
            // vehicle 2 and upgrade 3, they go to (4 × 2 + 3) × 5 = 55. Flags 9 to 11 land on 55
            // to 57, and 58 and 59 stay as they were.
            const uint64_t from = (uint64_t(upgrades.GetCount()) * v + u) * savedLevels;
            const uint64_t to = (ownUpgrades * uint64_t(vehicle) + uint64_t(upgrade)) * ownLevels;
            for (uint64_t l = 0; l < levels; ++l) m_FlagMap.SetBit(to + l, saved(from + l));
        }
    }
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::PropertyTableNewUpgrade, "GameData::PropertyTableNewUpgrade")
{
    using T = GameData::PropertyTableNewUpgrade;
    // Listed for the metadata only; Serialize stores the level count and the upgrade ids in its
    // own layout.
    c.Member("MaxLevelCount", &T::m_iMaxLevelCount).NotSaved();
    c.Member("Upgrades", &T::m_aUpgrades).NotSaved();
}
