// A page view with one table set up entirely from its descriptor: the row objects
// ("RowPrefix" and two digits), their highlighted look ("HighlightedRowPrefix"), the row
// count and the cells each row binds ("TableImage", "TableText", "TableWidget"). Its rows
// are the results of the query the page's controller names in "Controller/MenuBarQuery",
// read through the view's column description.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/PropertyValueList.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelView.h"
#include "libs/widget/PTK_Table.h"

namespace Widgets {

class DynamicTableView : public DynamicModelView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDynamicTableViewTypeDescriptor;
    // The movie object the table binds.
    static constexpr const char* kTableObject = "MOV_table";
    // The page data's text naming the path of the table's rows.
    static constexpr const char* kRowQuery = "Controller/MenuBarQuery";
    // A cell of every row: its column and the movie object it binds.
    using CellName = std::pair<uint32_t, std::string>;

    DynamicTableView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
        : DynamicModelView(movie, name, parent)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The view's show, then the table's rows: disabled looks always, the highlighted look
    // too with "Highlightable" (layout flags 12, else 8); then the cells' names.
    void OnShow() override;
    // Offered to the table's rows first.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The child views, then the column description goes to the model and the model to the
    // table.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The rows: the path held in "Controller/MenuBarQuery" run in the page data becomes the
    // model's result and the table is refilled; then the child views. Page data without
    // that text leaves the rows as they were.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    void SetRowPrefix(const ZUN::TString& prefix) { m_szRowPrefix = prefix; }
    void SetHighlightedRowPrefix(const ZUN::TString& prefix) { m_szHighlightedRowPrefix = prefix; }
    void SetNumRows(uint32_t rows) { m_uiRows = rows; }
    void SetRowsAreButtons(bool buttons) { m_bRowsAreButtons = buttons; }
    void SetHighlightable(bool highlightable) { m_bHighlightable = highlightable; }
    void SetNumTableImages(uint32_t count) { m_uiImages = count; }
    void SetNumTableTexts(uint32_t count) { m_uiTexts = count; }
    void SetNumTableWidgets(uint32_t count) { m_uiWidgets = count; }
    void AddTableImage(uint32_t column, const ZUN::TString& name) { m_aImages.emplace_back(column, name); }
    void AddTableText(uint32_t column, const ZUN::TString& name) { m_aTexts.emplace_back(column, name); }
    void AddTableWidget(uint32_t column, const ZUN::TString& name) { m_aWidgets.emplace_back(column, name); }
    // The descriptor's forms: the column as a whole number, then the object's name; kept in
    // column order, a column given again takes the newer name. A pair that is not a column
    // and a name is refused and reported, the cells unchanged.
    void SetTableImage(const PropertyStringList32& pair) { InsertCell(m_aImages, pair); }
    void SetTableText(const PropertyStringList32& pair) { InsertCell(m_aTexts, pair); }
    void SetTableWidget(const PropertyStringList32& pair) { InsertCell(m_aWidgets, pair); }
    const std::vector<CellName>& GetTableImages() const { return m_aImages; }
    const std::vector<CellName>& GetTableTexts() const { return m_aTexts; }
    const std::vector<CellName>& GetTableWidgets() const { return m_aWidgets; }

    PTK_Table& GetTable() { return m_oTable; }
    DynamicMetadataModel& GetModel() { return m_oModel; }
    uint32_t GetLayoutFlags() const;

private:
    static bool InsertCell(std::vector<CellName>& cells, const PropertyStringList32& pair);

    // Declared before the table that observes it.
    DynamicMetadataModel m_oModel;
    PTK_Table m_oTable;
    std::string m_szRowPrefix = "BTN_row";
    std::string m_szHighlightedRowPrefix = "UNUSED_INTERFACE";
    uint32_t m_uiRows = 0;
    bool m_bRowsAreButtons = true;
    bool m_bHighlightable = false;
    uint32_t m_uiImages = 0;
    uint32_t m_uiTexts = 0;
    uint32_t m_uiWidgets = 0;
    std::vector<CellName> m_aImages;
    std::vector<CellName> m_aTexts;
    std::vector<CellName> m_aWidgets;
};

} // namespace Widgets
