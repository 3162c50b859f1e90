/*
 * Builds a table of movie objects on first show and fills it from a query whose path is itself
 * read from the page data. BindDataRequesters gives the model its columns and connects it to the
 * table; ReceiveData then resolves the path, selects the rows and refreshes. Row counts, prefixes
 * and cell names are read when the table is built, so they have to be set before that.
 */
#include "libs/widget/DynamicTableView.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "platform/engine/Log.h"

namespace Widgets {

namespace {

// The text a page-data path reaches first: a text member held in place, behind a pointer
// or in an engine string; null for anything else or nothing.
const char* FirstText(const MetadataQuery& found)
{
    // The item is a bare address, so the result's property decides how it is read: as an engine
    // string object or as characters in place. The text returned still belongs to the page data.
    const ZUN::Metadata::Property* member = found.GetResults().GetProperty();
    const void* at = found.GetCount() > 0 ? found.GetItem(0) : nullptr;
    if (!member || !at) return nullptr;
    if (member->psStruct == ZUN::Metadata::GetStringTypeHandler())
        return static_cast<const ZUN::TString*>(at)->c_str();
    if (member->eType == ZUN::Metadata::kTypeString) return static_cast<const char*>(at);
    return nullptr;
}

} // namespace

uint32_t DynamicTableView::GetLayoutFlags() const
{
    return PTK_TableRow::kDisabledLayout | (m_bHighlightable ? PTK_TableRow::kAlternativeLayout : 0u);
}

bool DynamicTableView::InsertCell(std::vector<CellName>& cells, const PropertyStringList32& pair)
{
    uint32_t column = 0;
    // The first piece is read only when there are exactly two; otherwise the index stays empty and
    // the pair is refused below.
    const std::string_view index = pair.Count() == 2 ? pair[0].view() : std::string_view();
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), column);
    // The column is unsigned, so "-1" fails to parse, and "2x" fails because the end is not
    // reached. The count is tested first, which keeps pair[1] from being read when it does not
    // exist.
    if (pair.Count() != 2 || index.empty() || error != std::errc() || end != index.data() + index.size() ||
        pair[1].view().empty()) {
        ZUN::AssertFailed("DynamicTableView::InsertCell", "a table cell needs a column number and an object name");
        return false;
    }
    // With cells for columns 0 and 3, a pair for column 2 goes between them; a second pair for
    // column 3 only changes its name.
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const CellName& cell, uint32_t c) { return cell.first < c; });
    if (at != cells.end() && at->first == column) at->second = std::string(pair[1].view());
    else cells.emplace(at, column, std::string(pair[1].view()));
    return true;
}

void DynamicTableView::OnShow()
{
    DynamicModelView::OnShow();
    // Shown again: the rows stay as first built.
    if (m_oTable.IsBuilt()) return;
    if (!m_oTable.Setup(m_uiRows, m_uiWidgets, m_uiTexts, m_uiImages, 0, GetLayoutFlags(), m_bRowsAreButtons,
                        m_szHighlightedRowPrefix.c_str(), m_szRowPrefix.c_str(), kTableObject))
        return;
    // Names beyond the declared count are skipped: with two images, columns 0 and 1 are set and a
    // name for column 2 is ignored. Widgets and texts follow the same rule.
    for (const auto& [column, name] : m_aImages)
        if (column < m_uiImages) m_oTable.SetImageNameInRows(column, name.c_str());
    for (const auto& [column, name] : m_aWidgets)
        if (column < m_uiWidgets) m_oTable.SetWidgetNameInRows(column, name.c_str());
    for (const auto& [column, name] : m_aTexts)
        if (column < m_uiTexts) m_oTable.SetItemNameInRows(column, name.c_str());
}

bool DynamicTableView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // An object taken by the table is not passed on to the base view.
    if (object && m_oTable.OnOffer(object)) return true;
    return DynamicModelView::OnObjectEvent(object);
}

void DynamicTableView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    DynamicModelView::BindDataRequesters(context);
    // The columns are in place before the table gets the model. The table is given the address of
    // a member, which is destroyed after the table because it is declared first.
    GetDescription().ApplyTo(m_oModel);
    m_oTable.SetObjectSet(&m_oModel);
}

void DynamicTableView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    // Stays empty when the controller lacks the property; FirstText then returns null and the
    // current rows are kept.
    MetadataQuery named;
    // Only a controller that publishes the text is asked for it.
    if (page.HasRegisteredProperty("Controller", "MenuBarQuery")) page.Select(kRowQuery, named);
    if (const char* path = FirstText(named)) {
        // Copied: the rows' selection may reuse the storage the text was read from.
        const std::string rowsPath(path);
        MetadataQuery rows;
        page.Select(rowsPath.c_str(), rows);
        // The change flag returned is not used: the table is refreshed even when the row count
        // stays the same, as the rows may hold other data.
        m_oModel.SetQueryResult(rows);
        m_oTable.Refresh();
    }
    DynamicModelView::ReceiveData(context);
}

} // namespace Widgets
