// The list model behind dynamic tables and dynamic menu bars: its rows are the results of a
// metadata query (query mode) or the numbered properties of a data-view model (source
// mode); its columns are declared per kind (widget flags, texts, images, one row state),
// each naming a path and a converter looked up by name in a process-wide registry.
//
//     DynamicMetadataModel model;
//     model.AddTextColumn(0, {0, "Driver/Name", ZUN::CObjectId("TextEntry")});
//     model.SetQueryResult(rows);                 // rows of a MetadataQuery selection
//     model.GetText(2, 0, &entry);                // the converter's text for row 2
//
// Converters are registered once at start-up (RegisterDefaultValueFormatters, then the
// game's own kinds) and never removed; a name registered twice keeps the newer function.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/PTK_ListModel.h"
#include "platform/engine/String.h"

namespace TextLib {
class TextEntry;
}

namespace Widgets {

namespace DataView {
class IModel;
}

// One column: its index (the sort key), the path read for each row and the converter's id.
struct DynamicColumnEntry {
    int32_t column = 0;
    ZUN::TFixedStringA<129> path;
    ZUN::CObjectId converter;
};

// Converters of query mode read relative to result `row` of the query; converters of source
// mode read the property "<row>/<path>" of the source model.
using QueryWidgetConverter = bool (*)(const MetadataQuery& rows, const char* path, uint32_t row);
using QueryTextConverter = bool (*)(const MetadataQuery& rows, const char* path, uint32_t row,
                                    TextLib::TextEntry& out);
using QueryImageConverter = bool (*)(const MetadataQuery& rows, const char* path, uint32_t row,
                                     ZUN::CObjectId& out);
using QueryStateConverter = int32_t (*)(const MetadataQuery& rows, const char* path, uint32_t row);
using SourceWidgetConverter = bool (*)(DataView::IModel* source, const char* path, uint32_t row);
using SourceTextConverter = bool (*)(DataView::IModel* source, const char* path, uint32_t row,
                                     TextLib::TextEntry& out);
using SourceImageConverter = bool (*)(DataView::IModel* source, const char* path, uint32_t row,
                                      ZUN::CObjectId& out);
using SourceStateConverter = int32_t (*)(DataView::IModel* source, const char* path, uint32_t row);

class DynamicMetadataModel : public PTK_ListModel {
public:
    DynamicMetadataModel();
    ~DynamicMetadataModel() override;
    DynamicMetadataModel(const DynamicMetadataModel&) = delete;
    DynamicMetadataModel& operator=(const DynamicMetadataModel&) = delete;

    // Insert or replace the entry of that column index (the index given wins over the
    // entry's own); then the same on the chained model.
    void AddWidgetColumn(int32_t column, const DynamicColumnEntry& entry);
    void AddTextColumn(int32_t column, const DynamicColumnEntry& entry);
    void AddImageColumn(int32_t column, const DynamicColumnEntry& entry);
    // A text column with the converter "TextEntry"; an image column with "ImageQuery".
    void AddTextColumnByName(int32_t column, const char* path);
    void AddImageColumnByName(int32_t column, const char* path);
    void ClearWidgetColumns() { m_aWidgetColumns.clear(); }
    void ClearTextColumns() { m_aTextColumns.clear(); }
    void ClearImageColumns() { m_aImageColumns.clear(); }
    // State path empty, converter "Default".
    void ResetStateQuery();
    void SetStateQuery(const char* path, const ZUN::CObjectId& converter);

    // Leaves source mode and takes the result rows; true when the old and new results both
    // have rows and their counts differ.
    bool SetQueryResult(const MetadataQuery& result);
    // Enters source mode; true when the old and new sources both have rows and their counts
    // differ.
    bool SetSource(DataView::IModel* source);
    // The same on the chained model, made when missing (never reports a change).
    void SetChainedQueryResult(const MetadataQuery& result);
    void SetChainedSource(DataView::IModel* source);
    DynamicMetadataModel* GetChained() const { return m_pChained.get(); }

    // In source mode the source's property count, else the number of query results.
    uint32_t GetRowCount() const;
    bool IsSourceMode() const { return m_bSourceMode; }
    DataView::IModel* GetSource() const { return m_pSource; }
    const MetadataQuery& GetQueryResult() const { return m_oQueryResult; }

    // The cells: false (or state 0) for a negative row, a row not below the row count, a
    // column not below the number of columns of its kind, a column without entry, or a
    // converter the registry of the current mode does not know.
    int32_t GetRowState(int32_t row) const;
    bool GetWidgetFlag(int32_t row, uint32_t column) const;
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) const;
    bool GetText(int32_t item, uint32_t column, TextLib::TextEntry* out) override;
    bool GetTextColumnFlag(uint32_t) const { return false; }
    bool GetImageColumnFlag(uint32_t) const { return false; }

    // The list iteration: first 0, last the row count - 1.
    int32_t GetFirstIndex() const { return 0; }
    int32_t GetLastIndex() const { return int32_t(GetRowCount()) - 1; }
    // The same as the list a table or a menu bar walks: rows 0 to the row count - 1 (none
    // when empty), each row's look, widgets and pictures from the columns above.
    int32_t GetFirst() const override { return GetFirstIndex(); }
    int32_t GetLast() const override { return GetLastIndex(); }
    int32_t GetRowState(int32_t row) override { return std::as_const(*this).GetRowState(row); }
    bool IsWidgetVisible(int32_t row, uint32_t column) override { return GetWidgetFlag(row, column); }
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override
    {
        return std::as_const(*this).GetImage(row, column, out);
    }

    const std::vector<DynamicColumnEntry>& GetWidgetColumns() const { return m_aWidgetColumns; }
    const std::vector<DynamicColumnEntry>& GetTextColumns() const { return m_aTextColumns; }
    const std::vector<DynamicColumnEntry>& GetImageColumns() const { return m_aImageColumns; }
    const char* GetStatePath() const { return m_sStatePath.c_str(); }
    const ZUN::CObjectId& GetStateConverter() const { return m_oStateConverter; }

    // The eight registries (an id already present gets the new function).
    static void RegisterWidgetConverter(const ZUN::CObjectId& id, QueryWidgetConverter f);
    static void RegisterValueFormatter(const ZUN::CObjectId& id, QueryTextConverter f);
    static void RegisterImageConverter(const ZUN::CObjectId& id, QueryImageConverter f);
    static void RegisterStateConverter(const ZUN::CObjectId& id, QueryStateConverter f);
    static void RegisterSourceWidgetConverter(const ZUN::CObjectId& id, SourceWidgetConverter f);
    static void RegisterSourceTextConverter(const ZUN::CObjectId& id, SourceTextConverter f);
    static void RegisterSourceImageConverter(const ZUN::CObjectId& id, SourceImageConverter f);
    static void RegisterSourceStateConverter(const ZUN::CObjectId& id, SourceStateConverter f);
    // Look-ups by id (null when absent).
    static QueryWidgetConverter FindWidgetConverter(const ZUN::CObjectId& id);
    static QueryTextConverter FindValueFormatter(const ZUN::CObjectId& id);
    static QueryImageConverter FindImageConverter(const ZUN::CObjectId& id);
    static QueryStateConverter FindStateConverter(const ZUN::CObjectId& id);
    static SourceWidgetConverter FindSourceWidgetConverter(const ZUN::CObjectId& id);
    static SourceTextConverter FindSourceTextConverter(const ZUN::CObjectId& id);
    static SourceImageConverter FindSourceImageConverter(const ZUN::CObjectId& id);
    static SourceStateConverter FindSourceStateConverter(const ZUN::CObjectId& id);

private:
    static void Insert(std::vector<DynamicColumnEntry>& table, int32_t column, const DynamicColumnEntry& entry);
    // The entry of a cell, null when the row or column is refused.
    const DynamicColumnEntry* Cell(const std::vector<DynamicColumnEntry>& table, int32_t row, uint32_t column) const;
    DynamicMetadataModel& Chained();

    MetadataQuery m_oQueryResult;
    std::vector<DynamicColumnEntry> m_aWidgetColumns;
    std::vector<DynamicColumnEntry> m_aTextColumns;
    std::vector<DynamicColumnEntry> m_aImageColumns;
    ZUN::TFixedStringA<129> m_sStatePath;
    ZUN::CObjectId m_oStateConverter;
    DataView::IModel* m_pSource = nullptr;
    bool m_bSourceMode = false;
    // Gets every column added to this one.
    std::unique_ptr<DynamicMetadataModel> m_pChained;
};

} // namespace Widgets
