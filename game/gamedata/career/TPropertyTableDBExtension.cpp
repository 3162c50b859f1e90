// Typed value columns per database item and their saved form.
#include "game/gamedata/career/TPropertyTableDBExtension.h"

#include <utility>
#include <vector>

#include "game/gamedata/career/SavedRowIds.h"
#include "game/gamedata/career/SavedTableRead.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/BufferStream.h"

namespace GameData {

namespace {

// The getters return ids by reference, so the answer for a missing item or column has to be an
// object that outlives the call.
const ZUN::CObjectId kNoColumn;

// TColumn's GetValue picks this overload by its value type; a column of another type needs an
// overload of its own here.
void ToVariant(ZUN::GVariant& out, unsigned int value) { out.SetUInt(value); }

// Owns the columns a load reads into until the table takes them.
struct StagedColumns {
    std::vector<TPropertyTableDBExtension::ColumnBase*> columns;
    ~StagedColumns()
    {
        // After a completed load these are the table's former columns, swapped in at the end of
        // Serialize; after an early return they are the copies, and the table still holds its own.
        for (TPropertyTableDBExtension::ColumnBase* c : columns) MemDeleteObject(c);
    }
};

} // namespace

// Existing rows keep their values: going from 3 rows to 5 sets only rows 3 and 4, and shrinking
// sets none. A failed resize is not reported, so a caller that depends on the size reads
// GetRowCount afterwards, as AddColumn does.
template <typename T>
void TPropertyTableDBExtension::TColumn<T>::SetRowCount(int32_t n)
{
    const size_t before = m_aRows.Count();
    if (!m_aRows.Resize(n > 0 ? size_t(n) : 0)) return;
    for (size_t i = before; i < m_aRows.Count(); ++i) m_aRows[i] = T();
}

template <typename T>
void TPropertyTableDBExtension::TColumn<T>::GetValue(ZUN::GVariant& out, int32_t row) const
{
    T value{};
    if (GetRow(row, value)) ToVariant(out, value);
    else out.Clear();
}

template <typename T>
bool TPropertyTableDBExtension::TColumn<T>::GetRow(int32_t row, T& out) const
{
    if (row < 0 || size_t(row) >= m_aRows.Count()) return false;
    out = m_aRows[size_t(row)];
    return true;
}

template <typename T>
void TPropertyTableDBExtension::TColumn<T>::SetRow(int32_t row, const T& value)
{
    if (row < 0 || size_t(row) >= m_aRows.Count()) return;
    m_aRows[size_t(row)] = value;
}

// Null when either the column or its rows cannot be allocated; a copy without its rows is freed
// here and never handed out.
template <typename T>
TPropertyTableDBExtension::ColumnBase* TPropertyTableDBExtension::TColumn<T>::Clone() const
{
    TColumn<T>* copy = MemNew<TColumn<T>>();
    if (copy && !copy->m_aRows.Assign(m_aRows)) {
        MemDeleteObject(copy);
        return nullptr;
    }
    return copy;
}

template <typename T>
bool TPropertyTableDBExtension::TColumn<T>::Serialize(SaveSystem::BufferStream& stream, const SavedRowIds* ids)
{
    // Values go to the stream as raw bytes of sizeof(T), so the width of the type is part of the
    // saved format.
    static_assert(sizeof(T) == 4, "a column saves 4-byte values");
    uint32_t rows = uint32_t(m_aRows.Count());
    // Checked in the check pass too: the count decides how many values follow.
    stream.SerializeStoredInt("RowsSize", &rows);
    if (IsParsing(stream)) {
        if (stream.HasFailed()) return false;
        if (rows != (ids ? ids->GetCount() : m_aRows.Count())) {
            // The database has another number of items than the save was made with.
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, ids ? "a column row count other than its ids'"
                                                                    : "a column row count other than the table's");
            return false;
        }
    }
    if (!stream.IsReading()) {
        if (!IsParsing(stream)) {
            for (T& value : m_aRows) stream.SerializeRaw("Value", &value, sizeof(T));
        } else {
            // The check pass walks over the stored values with a scratch variable, which moves the
            // stream on and leaves the column's rows alone.
            T value{};
            for (uint32_t i = 0; i < rows; ++i) stream.SerializeRaw("Value", &value, sizeof(T));
        }
        return !stream.HasFailed();
    }
    // Values are read into a buffer first, so a stream that fails halfway leaves the rows
    // unchanged. The count was compared above, before it sizes this buffer.
    std::vector<T> read(rows);
    for (T& value : read) stream.SerializeRaw("Value", &value, sizeof(T));
    if (stream.HasFailed()) return false;
    for (size_t i = 0; i < read.size(); ++i) {
        // With ids, position i of the save is translated to a row of this table. If three saved
        // rows map to 0, -1 and 1, the first and third values land on rows 0 and 1 and the second
        // is dropped.
        const int32_t row = ids ? ids->TableRowOf(i) : int32_t(i);
        if (row >= 0 && size_t(row) < m_aRows.Count()) m_aRows[size_t(row)] = read[i];
    }
    return true;
}

// The member templates are defined in this source file and the header declares this instantiation
// extern, so a column of another type needs its own line here.
template class TPropertyTableDBExtension::TColumn<unsigned int>;

TPropertyTableDBExtension::~TPropertyTableDBExtension()
{
    ClearColumns();
}

void TPropertyTableDBExtension::Init(int32_t itemCount, int32_t columnCount)
{
    // Resizing over filled slots would lose the columns they own, so a table in use must go
    // through ClearColumns first.
    if (!m_aColumns.Empty()) return;
    if (!m_aColumns.Resize(columnCount > 0 ? size_t(columnCount) : 0)) return;
    // A null slot is what AddColumn, ClearColumns and Serialize recognise as empty.
    for (ColumnEntry*& slot : m_aColumns) slot = nullptr;
    m_iItemCount = itemCount > 0 ? itemCount : 0;
    m_aItemIds.Clear();
    if (!m_aItemIds.Resize(size_t(m_iItemCount))) {
        // No room for the ids: no rows either, never more rows than ids.
        m_iItemCount = 0;
        return;
    }
    for (ZUN::CObjectId& id : m_aItemIds) id = ZUN::CObjectId();
}

void TPropertyTableDBExtension::SetItemId(int32_t item, const ZUN::CObjectId& id)
{
    if (item < 0 || size_t(item) >= m_aItemIds.Count()) return;
    m_aItemIds[size_t(item)] = id;
}

const ZUN::CObjectId& TPropertyTableDBExtension::GetItemId(int32_t item) const
{
    if (item < 0 || size_t(item) >= m_aItemIds.Count()) return kNoColumn;
    return m_aItemIds[size_t(item)];
}

void TPropertyTableDBExtension::AddColumn(int32_t column, const ZUN::CObjectId& propertyId, unsigned int initialValue)
{
    // The slot is filled by the last statement, so a failure on the way frees what was built and
    // leaves the slot empty for another try.
    if (column < 0 || size_t(column) >= m_aColumns.Count() || m_aColumns[size_t(column)]) return;
    auto* values = MemNew<TColumn<unsigned int>>();
    if (!values) return;
    values->SetRowCount(m_iItemCount);
    // SetRowCount returns nothing; comparing the count is how a failed allocation is noticed.
    if (values->GetRowCount() != m_iItemCount) {
        MemDeleteObject(values);
        return;
    }
    for (int32_t row = 0; row < m_iItemCount; ++row) values->SetRow(row, initialValue);
    ColumnEntry* entry = MemNew<ColumnEntry>();
    if (!entry) {
        MemDeleteObject(values);
        return;
    }
    entry->m_oPropertyId = propertyId;
    entry->m_pColumn = values;
    m_aColumns[size_t(column)] = entry;
}

TPropertyTableDBExtension::ColumnBase* TPropertyTableDBExtension::FindColumn(const ZUN::CObjectId& propertyId) const
{
    for (const ColumnEntry* entry : m_aColumns)
        if (entry && entry->m_oPropertyId.Get64() == propertyId.Get64()) return entry->m_pColumn;
    return nullptr;
}

bool TPropertyTableDBExtension::GetValue(const ZUN::CObjectId& propertyId, int32_t row, unsigned int& out) const
{
    // The cast gives null both for a missing column and for one of another value type, so the two
    // cases share the false result.
    const auto* column = dynamic_cast<const TColumn<unsigned int>*>(FindColumn(propertyId));
    return column && column->GetRow(row, out);
}

void TPropertyTableDBExtension::SetValue(const ZUN::CObjectId& propertyId, int32_t row, unsigned int value)
{
    if (row < 0 || row >= m_iItemCount) return;
    if (auto* column = dynamic_cast<TColumn<unsigned int>*>(FindColumn(propertyId))) column->SetRow(row, value);
}

void TPropertyTableDBExtension::ClearColumns()
{
    for (ColumnEntry* entry : m_aColumns) {
        if (!entry) continue;
        // The entry holds the only pointer to its column and does not delete it itself, so the
        // column goes first.
        MemDeleteObject(entry->m_pColumn);
        MemDeleteObject(entry);
    }
    m_aColumns.Destroy();
    // The rows' ids go with the columns; Init sizes them again.
    m_aItemIds.Destroy();
}

const ZUN::CObjectId& TPropertyTableDBExtension::GetColumnId(int32_t column) const
{
    const ColumnEntry* entry = column >= 0 && size_t(column) < m_aColumns.Count() ? m_aColumns[size_t(column)] : nullptr;
    return entry ? entry->m_oPropertyId : kNoColumn;
}

TPropertyTableDBExtension::ColumnBase* TPropertyTableDBExtension::GetColumn(int32_t column) const
{
    const ColumnEntry* entry = column >= 0 && size_t(column) < m_aColumns.Count() ? m_aColumns[size_t(column)] : nullptr;
    return entry ? entry->m_pColumn : nullptr;
}

bool TPropertyTableDBExtension::SerializeColumnId(SaveSystem::BufferStream& stream, ZUN::CObjectId& id)
{
    // The id is moved in place, so that each column's id is an object of its own in the
    // stream; the stream never takes it for an object met before (empty slots share one).
    const ZUN::CObjectId own = id;
    const bool tracking = stream.IsTracking();
    // Tracking is switched off for this one id and then put back to what the caller had, not
    // simply switched on.
    stream.SetTracking(false);
    stream.SerializeObjectId("PropertyId", &id);
    stream.SetTracking(tracking);
    if (!stream.IsReading()) return true;
    // A read has overwritten the id in place, so the table's own value is restored before any
    // return, whether the stream failed, the ids differ or they match.
    const bool same = id.Get64() == own.Get64();
    id = own;
    if (stream.HasFailed()) return false;
    if (!same) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a column property id other than the table's");
        return false;
    }
    return true;
}

// One routine serves writing, checking and reading. The header counts and item ids come first,
// then one id and one column per slot. A read goes into cloned columns, and the table changes only
// after the last slot has succeeded.
void TPropertyTableDBExtension::Serialize(SaveSystem::SerializeContext& context)
{
    SaveSystem::BufferStream& stream = *context.pStream;
    int32_t itemCount = m_iItemCount;
    stream.SerializeInt("ItemCount", &itemCount);
    uint32_t columnCount = uint32_t(m_aColumns.Count());
    stream.SerializeStoredInt("ColumnCount", &columnCount);
    if (IsParsing(stream)) {
        if (stream.HasFailed()) return;
        // The loop below walks the table's slots, not the stored count, so a different count would
        // leave the stream out of step with the data.
        if (columnCount != m_aColumns.Count()) {
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a column count other than the table's");
            return;
        }
        // A negative count would turn into a huge one in the size_t comparison below, and it could
        // otherwise end up as the table's item count.
        if (stream.IsReading() && itemCount < 0) {
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a negative item count");
            return;
        }
    }
    const bool byId = SavedRowIds::AreStored(stream);
    SavedRowIds rows;
    if (byId && !rows.Serialize(stream, "ItemIdCount", "ItemIds", m_aItemIds)) return;
    if (byId && stream.IsReading() && size_t(itemCount) != rows.GetCount()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "an item count other than its ids'");
        return;
    }
    const bool reading = stream.IsReading();
    StagedColumns staged;
    // A slot without a column is saved as the empty id with no rows, so that the slots
    // after it keep their place.
    TColumn<unsigned int> noRows;
    for (ColumnEntry* entry : m_aColumns) {
        if (!SerializeColumnId(stream, entry ? entry->m_oPropertyId : m_oNoColumnId)) return;
        const bool empty = !entry || !entry->m_pColumn;
        ColumnBase* column = empty ? &noRows : entry->m_pColumn;
        if (reading) {
            // The clone starts with the current rows, so an item the save does not know keeps its
            // present value after the swap.
            ColumnBase* copy = column->Clone();
            if (!copy) {
                stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a column that could not be copied to read into");
                return;
            }
            // One copy is added for each slot, empty ones included, so that staged index i matches
            // slot i in the swap below.
            staged.columns.push_back(copy);
            column = copy;
        }
        // An empty slot has no rows, whatever the items.
        if (!column->Serialize(stream, byId && !empty ? &rows : nullptr)) return;
    }
    // From here on nothing can fail, which is what makes the load all or nothing.
    if (!reading || !KeepsWholeRead(stream)) return;
    // By id, the table keeps its own rows: those of the database now.
    if (!byId) m_iItemCount = itemCount;
    for (size_t i = 0; i < m_aColumns.Count(); ++i) {
        ColumnEntry* entry = m_aColumns[i];
        if (!entry || !entry->m_pColumn) continue;
        // The old column moves into the staged list, whose destructor deletes it when this
        // function returns.
        std::swap(entry->m_pColumn, staged.columns[i]);
    }
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::TPropertyTableDBExtension, "GameData::TPropertyTableDBExtension")
{
    // Serialize writes the item count itself, so the reflected member is marked as not saved.
    c.Member("ItemCount", &GameData::TPropertyTableDBExtension::m_iItemCount).NotSaved();
}
