// The search results page's list: one item per match found, in the order of the results,
// read from the controller's published "SearchResults" (none while they are retrieved). The
// text columns are the match's place, its host, its players of its room ("2/4") and its
// rally and stage ("OL_SEARCH_EVENT"); the widget columns mark a running race and a match
// on packs not all installed here; the picture column is the category's picture.
#pragma once
#include <cstdint>

#include "libs/widget/PTK_ListModel.h"

namespace DataView {
struct OLSearchResults;
struct OLSearchResultsRow;
} // namespace DataView

class OL_SearchResultsModel : public PTK_ListModel {
public:
    enum TextColumn : uint32_t { kTextNumber = 0, kTextHost = 1, kTextPlayers = 2, kTextEvent = 3, kTextColumns = 4 };
    enum WidgetColumn : uint32_t { kWidgetReady = 0, kWidgetLock = 1, kWidgetColumns = 2 };
    enum ImageColumn : uint32_t { kImageCategory = 0, kImageColumns = 1 };

    // The results read from now on (null: none); the tables bound hear that the list changed.
    void SetResults(const DataView::OLSearchResults* results);
    // The match of an item; null outside the list.
    const DataView::OLSearchResultsRow* GetMatch(int32_t item) const;
    // The matches listed: none without results or while they are being retrieved.
    int32_t GetCount() const;

    int32_t GetFirst() const override { return 0; }
    int32_t GetLast() const override { return GetCount() - 1; }
    int32_t HasTextColumns() const override { return kTextColumns; }
    int32_t HasImageColumns() const override { return kImageColumns; }
    bool GetTextAt(int32_t item, uint32_t column, TextLib::TextEntry* out) override;
    bool IsWidgetVisible(int32_t item, uint32_t column) override;
    // The category's picture; none for a category without one.
    bool GetImage(int32_t item, uint32_t column, ZUN::CObjectId* out) override;

private:
    const DataView::OLSearchResults* m_pResults = nullptr;
};
