// Boolean properties per database item and their saved form.
#include "game/gamedata/career/PropertyTableDBExtension.h"

#include <vector>

#include "game/gamedata/career/SavedRowIds.h"
#include "game/gamedata/career/SavedTableRead.h"
#include "libs/savesystem/BufferStream.h"

namespace GameData {

namespace {

// The empty id, answered for a property index the table does not have.
const ZUN::CObjectId kNoProperty;

} // namespace

// Has to run before the ids are set and before a load, since both work on the rows sized here.
void PropertyTableDBExtension::Init(int32_t itemCount, int32_t propertyCount)
{
    m_iItemCount = itemCount > 0 ? itemCount : 0;
    m_iPropertiesCount = propertyCount > 0 ? propertyCount : 0;
    m_aItemIds.Clear();
    // The product is formed in 64 bits, where two counts below 2^31 cannot overflow. The three
    // sizings stop at the first that fails, so the branch empties all of them whichever it was.
    if (!m_FlagMap.SetByteSize(ZUN::CBitArray::BytesFor(uint64_t(m_iItemCount) * uint64_t(m_iPropertiesCount))) ||
        !m_aProperties.Resize(size_t(m_iPropertiesCount)) || !m_aItemIds.Resize(size_t(m_iItemCount))) {
        // Counts the memory cannot hold leave an empty table, never one larger than its map.
        m_iItemCount = 0;
        m_iPropertiesCount = 0;
        m_aProperties.Clear();
        m_aItemIds.Clear();
        m_FlagMap.Release();
        return;
    }
    for (ZUN::CObjectId& id : m_aItemIds) id = ZUN::CObjectId();
}

void PropertyTableDBExtension::SetItemId(int32_t item, const ZUN::CObjectId& id)
{
    if (item < 0 || size_t(item) >= m_aItemIds.Count()) return;
    m_aItemIds[size_t(item)] = id;
}

const ZUN::CObjectId& PropertyTableDBExtension::GetItemId(int32_t item) const
{
    if (item < 0 || size_t(item) >= m_aItemIds.Count()) return kNoProperty;
    return m_aItemIds[size_t(item)];
}

void PropertyTableDBExtension::SetPropertyId(int32_t index, const ZUN::CObjectId& id)
{
    // A loaded property count may differ from the ids the database defined.
    if (index < 0 || index >= m_iPropertiesCount || size_t(index) >= m_aProperties.Count()) return;
    m_aProperties[size_t(index)] = id;
}

void PropertyTableDBExtension::DefineProperty(int32_t index, const ZUN::CObjectId& id, bool value)
{
    // The same test as in SetPropertyId, made first so that no flags are written for an index
    // whose id would be refused.
    if (index < 0 || index >= m_iPropertiesCount || size_t(index) >= m_aProperties.Count()) return;
    SetPropertyId(index, id);
    for (int32_t item = 0; item < m_iItemCount; ++item) SetByIndex(index, item, value);
}

int32_t PropertyTableDBExtension::IndexOfProperty(const ZUN::CObjectId& id) const
{
    // Ids are compared by their 64-bit value and the first match wins. In a table without
    // properties the 0 returned below is out of range as well, and GetByIndex and SetByIndex turn
    // it away.
    for (size_t i = 0; i < m_aProperties.Count(); ++i)
        if (m_aProperties[i].Get64() == id.Get64()) return int32_t(i);
    return 0;
}

const ZUN::CObjectId& PropertyTableDBExtension::GetPropertyId(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_aProperties.Count()) return kNoProperty;
    return m_aProperties[size_t(index)];
}

bool PropertyTableDBExtension::GetByIndex(int32_t property, int32_t item) const
{
    // Each index is tested by itself: in a table of 3 properties, property 3 of item 0 would
    // otherwise land on property 0 of item 1.
    if (property < 0 || property >= m_iPropertiesCount || item < 0 || item >= m_iItemCount) return false;
    // The flags lie item by item: with 3 properties, property 1 of item 2 is bit 1 + 2 × 3 = 7.
    // SetByIndex and the load in Serialize depend on the same layout.
    return m_FlagMap.GetBit(uint64_t(property) + uint64_t(item) * uint64_t(m_iPropertiesCount));
}

void PropertyTableDBExtension::SetByIndex(int32_t property, int32_t item, bool value)
{
    if (property < 0 || property >= m_iPropertiesCount || item < 0 || item >= m_iItemCount) return;
    m_FlagMap.SetBit(uint64_t(property) + uint64_t(item) * uint64_t(m_iPropertiesCount), value);
}

bool PropertyTableDBExtension::Get(const ZUN::CObjectId& propertyId, int32_t item) const
{
    return GetByIndex(IndexOfProperty(propertyId), item);
}

void PropertyTableDBExtension::Set(const ZUN::CObjectId& propertyId, int32_t item, bool value)
{
    SetByIndex(IndexOfProperty(propertyId), item, value);
}

void PropertyTableDBExtension::SetAll(const ZUN::CObjectId& propertyId, bool value)
{
    const int32_t property = IndexOfProperty(propertyId);
    for (int32_t item = 0; item < m_iItemCount; ++item) SetByIndex(property, item, value);
}

// Writing, checking and reading share this one path, so the order of the stream calls is the
// stored layout and must be the same for all of them. What is parsed stays in locals until the
// whole object has been accepted.
void PropertyTableDBExtension::Serialize(SaveSystem::SerializeContext& context)
{
    SaveSystem::BufferStream& stream = *context.pStream;
    int32_t itemCount = m_iItemCount;
    int32_t propertiesCount = m_iPropertiesCount;
    stream.SerializeInt("ItemCount", &itemCount);
    stream.SerializeInt("PropertiesCount", &propertiesCount);
    const bool byId = SavedRowIds::AreStored(stream);
    SavedRowIds rows;
    // Writing stores m_aItemIds; reading matches the stored ids against it, so the items' ids must
    // be set before a load. False means the stream has already failed.
    if (byId && !rows.Serialize(stream, "ItemIdCount", "ItemIds", m_aItemIds)) return;
    // Checked in the check pass too: the size decides how many bytes follow.
    uint32_t mapSize = uint32_t(m_FlagMap.GetByteSize());
    stream.SerializeStoredInt("FlagMapSize", &mapSize);
    if (!IsParsing(stream)) {
        // A table never sized still moves its (empty) map, under a valid address.
        uint8_t none = 0;
        stream.SerializeRaw("FlagMap", mapSize ? m_FlagMap.Data() : &none, mapSize);
        return;
    }
    if (stream.HasFailed()) return;
    // Data without ids is copied byte for byte further down, which needs a map of exactly this
    // size.
    if (!byId && mapSize != m_FlagMap.GetByteSize()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a flag map size other than the table's");
        return;
    }
    // Tested before the buffer is allocated, so a damaged size cannot ask for more memory than the
    // remaining data could fill.
    if (byId && mapSize > stream.GetBufferRemaining()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a flag map larger than the data");
        return;
    }
    if (stream.IsReading()) {
        // Negative counts are refused first, because the casts to uint64_t would turn them into
        // huge values.
        if (itemCount < 0 || propertiesCount < 0 ||
            ZUN::CBitArray::BytesFor(uint64_t(itemCount) * uint64_t(propertiesCount)) != mapSize) {
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, "item and property counts that do not fit the flag map");
            return;
        }
        if (byId && size_t(itemCount) != rows.GetCount()) {
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, "an item count other than its ids'");
            return;
        }
        // The properties are the game's own, never the database's.
        if (byId && propertiesCount != m_iPropertiesCount) {
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a property count other than the table's");
            return;
        }
    }
    // The spare byte gives the buffer a valid address even when the map is empty.
    std::vector<uint8_t> map(mapSize + 1u);
    stream.SerializeRaw("FlagMap", map.data(), mapSize);
    // The check pass ends here. KeepsWholeRead has to follow the map, the last thing stored,
    // because it tests that the object ends at this point.
    if (!stream.IsReading() || !KeepsWholeRead(stream)) return;
    if (!byId) {
        // The stored counts replace the table's, so m_iPropertiesCount can part from the length of
        // m_aProperties. That is why SetPropertyId tests an index against both.
        m_iItemCount = itemCount;
        m_iPropertiesCount = propertiesCount;
        for (uint32_t i = 0; i < mapSize; ++i) m_FlagMap.Data()[i] = map[i];
        return;
    }
    // Each saved item's flags go to its row now; the rows of items new to the database keep
    // what they held.
    auto saved = [&](uint64_t bit) { return ((map[size_t(bit / 8)] >> (bit % 8)) & 1) != 0; };
    // The stored property count was found equal to this one, so it serves as the row width on both
    // sides. With 3 properties, stored row 2 now at table row 4 has its property 1 copied from bit
    // 7 to bit 13.
    const uint64_t properties = uint64_t(m_iPropertiesCount);
    for (size_t r = 0; r < rows.GetCount(); ++r) {
        const int32_t row = rows.TableRowOf(r);
        if (row < 0) continue;
        for (uint64_t p = 0; p < properties; ++p)
            m_FlagMap.SetBit(p + uint64_t(row) * properties, saved(p + uint64_t(r) * properties));
    }
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::PropertyTableDBExtension, "GameData::PropertyTableDBExtension")
{
    using T = GameData::PropertyTableDBExtension;
    // Registered but not saved through the metadata: Serialize moves the counts itself, and the
    // property ids are defined again before a load.
    c.Member("ItemCount", &T::m_iItemCount).NotSaved();
    c.Member("PropertiesCount", &T::m_iPropertiesCount).NotSaved();
    c.Member("Properties", &T::m_aProperties).NotSaved();
}
