/*
 * Answers cell requests of a list by finding the column's entry, looking up its converter by id
 * and calling that with the row. Columns are kept in vectors sorted by index and converters in
 * process-wide registries sorted by id, so both are found by binary search. A mode flag, set by
 * SetQueryResult and SetSource, decides where the row count comes from and which family of
 * registries is asked. Columns added here are also passed to the chained model, once that exists.
 */
#include "libs/widget/DynamicMetadataModel.h"

#include <algorithm>

#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"

namespace Widgets {

namespace {

// A registry: (id, function) sorted by id, searched by halves.
template <typename F>
struct Registry {
    struct Entry {
        // The sort key: IsLess orders the entries and IsEqual confirms a hit, so the two must
        // agree on which ids are the same.
        ZUN::CObjectId id;
        F function;
    };
    std::vector<Entry> entries;

    // The first entry whose id is not less than the given one, or end(). It may hold a different
    // id, so callers test for equality before using it.
    typename std::vector<Entry>::iterator LowerBound(const ZUN::CObjectId& id)
    {
        return std::lower_bound(entries.begin(), entries.end(), id,
                                [](const Entry& e, const ZUN::CObjectId& key) { return e.id.IsLess(key); });
    }
    void Register(const ZUN::CObjectId& id, F f)
    {
        // One search serves both cases: an equal id has its function replaced, otherwise the
        // position found is where the new entry keeps the order. Inserting elsewhere would break
        // later searches.
        auto at = LowerBound(id);
        if (at != entries.end() && at->id.IsEqual(id)) at->function = f;
        else entries.insert(at, Entry{id, f});
    }
    F Find(const ZUN::CObjectId& id)
    {
        auto at = LowerBound(id);
        return at != entries.end() && at->id.IsEqual(id) ? at->function : nullptr;
    }
};

// Each registry is made on first use, so registration may run from any start-up code.
template <typename F, int Mode>
Registry<F>& RegistryOf()
{
    // Each pair of F and Mode has its own static, so one id can stand for different functions in
    // query and source mode.
    static Registry<F> registry;
    return registry;
}

enum { kQuery = 0, kSource = 1 };

} // namespace

DynamicMetadataModel::DynamicMetadataModel() : m_oStateConverter("Default") {}

DynamicMetadataModel::~DynamicMetadataModel() = default;

// Keeps the table sorted and free of duplicate indexes, which the binary search in Cell relies on.
// Adding column 1 to a table with columns 0 and 2 finds the entry of 2 and inserts before it;
// adding column 2 again overwrites that entry.
void DynamicMetadataModel::Insert(std::vector<DynamicColumnEntry>& table, int32_t column,
                                  const DynamicColumnEntry& entry)
{
    // Copied first, since the index passed in replaces the entry's own and the caller's entry is
    // const.
    DynamicColumnEntry e = entry;
    e.column = column;
    auto at = std::lower_bound(table.begin(), table.end(), column,
                               [](const DynamicColumnEntry& x, int32_t c) { return x.column < c; });
    if (at != table.end() && at->column == column) *at = e;
    else table.insert(at, e);
}

void DynamicMetadataModel::AddWidgetColumn(int32_t column, const DynamicColumnEntry& entry)
{
    Insert(m_aWidgetColumns, column, entry);
    // The chained model does the same for its own chained model, so a column travels down the
    // whole chain.
    if (m_pChained) m_pChained->AddWidgetColumn(column, entry);
}

void DynamicMetadataModel::AddTextColumn(int32_t column, const DynamicColumnEntry& entry)
{
    Insert(m_aTextColumns, column, entry);
    if (m_pChained) m_pChained->AddTextColumn(column, entry);
}

void DynamicMetadataModel::AddImageColumn(int32_t column, const DynamicColumnEntry& entry)
{
    Insert(m_aImageColumns, column, entry);
    if (m_pChained) m_pChained->AddImageColumn(column, entry);
}

void DynamicMetadataModel::AddTextColumnByName(int32_t column, const char* path)
{
    DynamicColumnEntry e;
    // A string_view must not be built from a null pointer, so a null path becomes an empty one.
    e.path.Assign(path ? std::string_view(path) : std::string_view());
    e.converter = ZUN::CObjectId("TextEntry");
    AddTextColumn(column, e);
}

void DynamicMetadataModel::AddImageColumnByName(int32_t column, const char* path)
{
    DynamicColumnEntry e;
    e.path.Assign(path ? std::string_view(path) : std::string_view());
    e.converter = ZUN::CObjectId("ImageQuery");
    AddImageColumn(column, e);
}

void DynamicMetadataModel::ResetStateQuery()
{
    m_sStatePath.Assign(std::string_view());
    m_oStateConverter = ZUN::CObjectId("Default");
}

void DynamicMetadataModel::SetStateQuery(const char* path, const ZUN::CObjectId& converter)
{
    m_sStatePath.Assign(path ? std::string_view(path) : std::string_view());
    m_oStateConverter = converter;
}

bool DynamicMetadataModel::SetQueryResult(const MetadataQuery& result)
{
    // Read before the mode changes, because GetRowCount depends on it. Coming from source mode
    // this is the old source's property count, so that source must still be alive. Going from 5
    // rows to 8 returns true; 0 to 8 or 5 to 5 returns false.
    const uint32_t before = GetRowCount();
    m_bSourceMode = false;
    m_pSource = nullptr;
    m_oQueryResult = result;
    const uint32_t after = GetRowCount();
    return before != 0 && after != 0 && before != after;
}

bool DynamicMetadataModel::SetSource(DataView::IModel* source)
{
    // Counts only a previous source, unlike SetQueryResult: after a query with 5 rows, a source
    // with 8 gives before = 0 and returns false. The old source is called here, so it must outlive
    // the switch.
    const uint32_t before = m_bSourceMode && m_pSource ? uint32_t(m_pSource->GetPropertyCount()) : 0;
    m_bSourceMode = true;
    m_pSource = source;
    const uint32_t after = GetRowCount();
    return before != 0 && after != 0 && before != after;
}

DynamicMetadataModel& DynamicMetadataModel::Chained()
{
    // Made on first need with the columns known so far; from then on the Add methods forward new
    // ones, so none has to be copied again.
    if (!m_pChained) {
        m_pChained = std::make_unique<DynamicMetadataModel>();
        for (const DynamicColumnEntry& e : m_aWidgetColumns) m_pChained->AddWidgetColumn(e.column, e);
        for (const DynamicColumnEntry& e : m_aTextColumns) m_pChained->AddTextColumn(e.column, e);
        for (const DynamicColumnEntry& e : m_aImageColumns) m_pChained->AddImageColumn(e.column, e);
    }
    return *m_pChained;
}

void DynamicMetadataModel::SetChainedQueryResult(const MetadataQuery& result) { Chained().SetQueryResult(result); }

void DynamicMetadataModel::SetChainedSource(DataView::IModel* source) { Chained().SetSource(source); }

uint32_t DynamicMetadataModel::GetRowCount() const
{
    // A null source is allowed and counts as no rows. The row checks in Cell and GetRowState then
    // refuse each row, which keeps a null source from reaching a converter.
    if (m_bSourceMode) return m_pSource ? uint32_t(m_pSource->GetPropertyCount()) : 0;
    return uint32_t(m_oQueryResult.GetCount());
}

// Finds the entry behind a cell. The pointer returned points into the table and is valid only
// until that table changes.
const DynamicColumnEntry* DynamicMetadataModel::Cell(const std::vector<DynamicColumnEntry>& table, int32_t row,
                                                     uint32_t column) const
{
    // The column is checked against the number of entries, not the highest index: with entries for
    // columns 0 and 3 the size is 2, and column 3 is refused. Indexes therefore have to run from 0
    // without gaps to be reachable.
    if (row < 0 || uint32_t(row) >= GetRowCount() || column >= table.size()) return nullptr;
    // Widened to 64 bits so that the signed index and the unsigned column compare by value.
    auto at = std::lower_bound(table.begin(), table.end(), int64_t(column),
                               [](const DynamicColumnEntry& x, int64_t c) { return x.column < c; });
    return at != table.end() && at->column == int64_t(column) ? &*at : nullptr;
}

int32_t DynamicMetadataModel::GetRowState(int32_t row) const
{
    if (row < 0 || uint32_t(row) >= GetRowCount()) return 0;
    if (m_bSourceMode) {
        // Looked up anew on each call, so a converter registered later takes effect at the next
        // request. An unknown id gives state 0.
        SourceStateConverter f = FindSourceStateConverter(m_oStateConverter);
        return f ? f(m_pSource, m_sStatePath.c_str(), uint32_t(row)) : 0;
    }
    QueryStateConverter f = FindStateConverter(m_oStateConverter);
    return f ? f(m_oQueryResult, m_sStatePath.c_str(), uint32_t(row)) : 0;
}

bool DynamicMetadataModel::GetWidgetFlag(int32_t row, uint32_t column) const
{
    const DynamicColumnEntry* e = Cell(m_aWidgetColumns, row, column);
    if (!e) return false;
    if (m_bSourceMode) {
        SourceWidgetConverter f = FindSourceWidgetConverter(e->converter);
        return f && f(m_pSource, e->path.c_str(), uint32_t(row));
    }
    QueryWidgetConverter f = FindWidgetConverter(e->converter);
    return f && f(m_oQueryResult, e->path.c_str(), uint32_t(row));
}

bool DynamicMetadataModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) const
{
    const DynamicColumnEntry* e = Cell(m_aImageColumns, row, column);
    // When the entry or the converter is missing, the output is left untouched.
    if (!e || !out) return false;
    if (m_bSourceMode) {
        SourceImageConverter f = FindSourceImageConverter(e->converter);
        return f && f(m_pSource, e->path.c_str(), uint32_t(row), *out);
    }
    QueryImageConverter f = FindImageConverter(e->converter);
    return f && f(m_oQueryResult, e->path.c_str(), uint32_t(row), *out);
}

bool DynamicMetadataModel::GetText(int32_t item, uint32_t column, TextLib::TextEntry* out)
{
    const DynamicColumnEntry* e = Cell(m_aTextColumns, item, column);
    if (!e || !out) return false;
    if (m_bSourceMode) {
        SourceTextConverter f = FindSourceTextConverter(e->converter);
        return f && f(m_pSource, e->path.c_str(), uint32_t(item), *out);
    }
    QueryTextConverter f = FindValueFormatter(e->converter);
    return f && f(m_oQueryResult, e->path.c_str(), uint32_t(item), *out);
}

// Defines a Register and Find pair from one TYPE and MODE. Both must name the same RegistryOf
// instance; otherwise Find would search a registry that Register never fills.
#define QEL_CONVERTER_REGISTRY(ADD, FIND, TYPE, MODE)                                                                  \
    void DynamicMetadataModel::ADD(const ZUN::CObjectId& id, TYPE f) { RegistryOf<TYPE, MODE>().Register(id, f); }     \
    TYPE DynamicMetadataModel::FIND(const ZUN::CObjectId& id) { return RegistryOf<TYPE, MODE>().Find(id); }

// A converter meant for both modes needs two registrations, one in each family, as the modes pass
// different row sources.
QEL_CONVERTER_REGISTRY(RegisterWidgetConverter, FindWidgetConverter, QueryWidgetConverter, kQuery)
QEL_CONVERTER_REGISTRY(RegisterValueFormatter, FindValueFormatter, QueryTextConverter, kQuery)
QEL_CONVERTER_REGISTRY(RegisterImageConverter, FindImageConverter, QueryImageConverter, kQuery)
QEL_CONVERTER_REGISTRY(RegisterStateConverter, FindStateConverter, QueryStateConverter, kQuery)
QEL_CONVERTER_REGISTRY(RegisterSourceWidgetConverter, FindSourceWidgetConverter, SourceWidgetConverter, kSource)
QEL_CONVERTER_REGISTRY(RegisterSourceTextConverter, FindSourceTextConverter, SourceTextConverter, kSource)
QEL_CONVERTER_REGISTRY(RegisterSourceImageConverter, FindSourceImageConverter, SourceImageConverter, kSource)
QEL_CONVERTER_REGISTRY(RegisterSourceStateConverter, FindSourceStateConverter, SourceStateConverter, kSource)

#undef QEL_CONVERTER_REGISTRY

} // namespace Widgets
