// Boolean properties per item of a database list, kept beside the list by the career:
// which colours are new or bought, which hidden objectives were reached, which events were
// played. One bit per (property, item), saved as the packed map with the items' database ids.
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

class PropertyTableDBExtension {
public:
    // Sizes the table: the counts, one empty id per property and per item and every flag
    // cleared. Negative counts size it empty.
    void Init(int32_t itemCount, int32_t propertyCount);
    // The database id of an item (its row); ignored for an item the table does not have.
    void SetItemId(int32_t item, const ZUN::CObjectId& id);
    // The empty id for an item without one or out of range.
    const ZUN::CObjectId& GetItemId(int32_t item) const;
    // Ignored when the index is not a property of the table.
    void SetPropertyId(int32_t index, const ZUN::CObjectId& id);
    // Names the property and gives every item the value. An index that is not a property
    // of the table changes nothing (no other property is overwritten in its place).
    void DefineProperty(int32_t index, const ZUN::CObjectId& id, bool value);
    // The first property of that id; 0 when none has it, so an unknown id addresses the
    // first property.
    int32_t IndexOfProperty(const ZUN::CObjectId& id) const;

    // Items out of range read false and are not written.
    bool Get(const ZUN::CObjectId& propertyId, int32_t item) const;
    void Set(const ZUN::CObjectId& propertyId, int32_t item, bool value);
    void SetAll(const ZUN::CObjectId& propertyId, bool value);

    int32_t GetItemCount() const { return m_iItemCount; }
    int32_t GetPropertiesCount() const { return m_iPropertiesCount; }
    const ZUN::CObjectId& GetPropertyId(int32_t index) const;
    const ZUN::CBitArray& GetFlagMap() const { return m_FlagMap; }

    // The saved form: the two counts, the items' ids, the map's byte size and the map. A
    // load finds each saved item's flags again on the row of the same id: items the
    // database gained keep what the table held, items it lost are dropped. Data stored
    // before the ids were is read by position, and its map must have this table's size. A
    // load whose counts do not describe its map, or whose property count differs, fails the
    // stream; a load that fails anywhere leaves the table as it was.
    void Serialize(SaveSystem::SerializeContext& context);

    ZUN_METADATA_DECLARE(PropertyTableDBExtension);

private:
    bool GetByIndex(int32_t property, int32_t item) const;
    void SetByIndex(int32_t property, int32_t item, bool value);

    int32_t m_iItemCount = 0;
    int32_t m_iPropertiesCount = 0;
    // Defined again from the database before a load: never saved.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aProperties;
    // The database's items, one per row; saved with the map.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aItemIds;
    ZUN::CBitArray m_FlagMap;
};

} // namespace GameData
