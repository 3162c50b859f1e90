// A page view with one table set up entirely from its descriptor: the row objects
// ("RowPrefix" and two digits), their highlighted look ("HighlightedRowPrefix"), the row
// count and the cells each row binds ("TableImage", "TableText", "TableWidget").
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/widget/DynamicModelView.h"
#include "libs/widget/PTK_Table.h"

namespace Widgets {

class DynamicTableView : public DynamicModelView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDynamicTableViewTypeDescriptor;
    // The movie object the table binds.
    static constexpr const char* kTableObject = "MOV_table";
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

    PTK_Table& GetTable() { return m_oTable; }
    uint32_t GetLayoutFlags() const;

private:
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
