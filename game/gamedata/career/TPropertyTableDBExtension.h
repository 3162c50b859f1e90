// Typed value columns per item of a database list, kept beside the list by the career:
// each sponsor's experience ("SponsorXP"). Columns are added once, by slot, and saved with
// the property id they hold, their rows and the items' database ids.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace SaveSystem {
class BufferStream;
struct SerializeContext;
}

namespace GameData {

class SavedRowIds;

class TPropertyTableDBExtension {
public:
    // One column of values, one per row.
    class ColumnBase {
    public:
        virtual ~ColumnBase() = default;
        virtual void SetRowCount(int32_t n) = 0;
        // The row's value, or an empty value when the row is out of range.
        virtual void GetValue(ZUN::GVariant& out, int32_t row) const = 0;
        // The column's part of the saved form: its row count, then its rows. Without
        // `rows` (data without row ids) a saved row count must equal this column's; with
        // them it must equal theirs, and each saved row goes to its row here (a row of no
        // saved item keeps its value). False, with the stream failed and the rows
        // untouched, otherwise.
        virtual bool Serialize(SaveSystem::BufferStream& stream, const SavedRowIds* rows) = 0;
        virtual int32_t GetRowCount() const = 0;
        // A column of the same kind with the same rows: what a load reads into, so that a
        // table keeps its columns until the whole saved table has been read.
        virtual ColumnBase* Clone() const = 0;
    };

    // A column of plain values. Rows out of range are neither read nor written.
    template <typename T>
    class TColumn : public ColumnBase {
    public:
        // Added rows hold 0.
        void SetRowCount(int32_t n) override;
        void GetValue(ZUN::GVariant& out, int32_t row) const override;
        bool Serialize(SaveSystem::BufferStream& stream, const SavedRowIds* rows) override;
        int32_t GetRowCount() const override { return int32_t(m_aRows.Count()); }
        ColumnBase* Clone() const override;
        // False, with `out` unchanged, when the row is out of range.
        bool GetRow(int32_t row, T& out) const;
        void SetRow(int32_t row, const T& value);

    private:
        ZUN::CGrowableArray<T> m_aRows;
    };

    TPropertyTableDBExtension() = default;
    ~TPropertyTableDBExtension();
    TPropertyTableDBExtension(const TPropertyTableDBExtension&) = delete;
    TPropertyTableDBExtension& operator=(const TPropertyTableDBExtension&) = delete;

    // Only on a table without column slots: the item count, that many empty slots and an
    // empty id per item. Negative counts are taken as 0.
    void Init(int32_t itemCount, int32_t columnCount);
    // The database id of an item (its row); ignored for an item the table does not have.
    void SetItemId(int32_t item, const ZUN::CObjectId& id);
    // The empty id for an item without one or out of range.
    const ZUN::CObjectId& GetItemId(int32_t item) const;
    // A column of "ItemCount" rows, each holding the value, in an empty slot; a slot that
    // is out of range or holds a column already is left as it is.
    void AddColumn(int32_t column, const ZUN::CObjectId& propertyId, unsigned int initialValue);
    // The column of the first slot holding that property id; null when none does.
    ColumnBase* FindColumn(const ZUN::CObjectId& propertyId) const;
    // False, with `out` unchanged, without such a column or row.
    bool GetValue(const ZUN::CObjectId& propertyId, int32_t row, unsigned int& out) const;
    // Ignored without such a column, or for a row that is not below "ItemCount".
    void SetValue(const ZUN::CObjectId& propertyId, int32_t row, unsigned int value);
    // Every column deleted, the slots and the items' ids freed; Init may size the table again.
    void ClearColumns();

    int32_t GetItemCount() const { return m_iItemCount; }
    int32_t GetColumnCount() const { return int32_t(m_aColumns.Count()); }
    // The property id of a slot; the empty id for an empty slot or one out of range.
    const ZUN::CObjectId& GetColumnId(int32_t column) const;
    // Null for an empty slot or one out of range.
    ColumnBase* GetColumn(int32_t column) const;

    // The saved form: the item count, the column count, the items' ids, then each column's
    // property id and its rows. A load puts each saved item's values on the row of the same
    // id: items the database gained keep what they held, items it lost are dropped. Data
    // stored before the ids were is read by position and must have this table's rows. A
    // load whose column count or property id differs from this table's, whose row count
    // differs from its ids', or whose item count is negative, fails the stream; a load that
    // fails anywhere leaves the table as it was.
    void Serialize(SaveSystem::SerializeContext& context);

    ZUN_METADATA_DECLARE(TPropertyTableDBExtension);

private:
    struct ColumnEntry {
        ZUN::CObjectId m_oPropertyId;
        ColumnBase* m_pColumn = nullptr;
    };

    // Reading, the saved id of a column goes where the table's own is and must equal it;
    // the table's id is kept either way. False when the stream has failed.
    bool SerializeColumnId(SaveSystem::BufferStream& stream, ZUN::CObjectId& id);

    int32_t m_iItemCount = 0;
    ZUN::CGrowableArray<ColumnEntry*> m_aColumns;
    // The database's items, one per row; saved with the columns.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aItemIds;
    // What a slot without a column saves as its id: the empty id.
    ZUN::CObjectId m_oNoColumnId;
};

// The career's columns hold unsigned 32-bit values; their code is built once, with the table.
extern template class TPropertyTableDBExtension::TColumn<unsigned int>;

} // namespace GameData
