/*
 * Presents a borrowed set of search results as table cells. Each cell getter goes through
 * GetMatch, which relies on GetCount, so while the results are missing or being retrieved every
 * cell is refused in the same way. The model keeps only a pointer, so the results must outlive it
 * or be replaced through SetResults.
 */
#include "game/online/models/OL_SearchResultsModel.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "game/dataviews/OnlineRecords.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

namespace {

std::u16string SearchRowNumber(int32_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void SetSearchRowLiteral(TextLib::TextEntry& out, std::u16string_view text)
{
    // The entry is replaced first, so a reused cell carries over nothing from its last use, such
    // as the rally and stage parameters of an event text.
    out = TextLib::TextEntry();
    out.SetText(text);
}

} // namespace

void OL_SearchResultsModel::SetResults(const DataView::OLSearchResults* results)
{
    m_pResults = results;
    NotifyListChanged();
}

int32_t OL_SearchResultsModel::GetCount() const
{
    if (!m_pResults || m_pResults->Retrieving) return 0;
    return int32_t(m_pResults->Results.Match.Count());
}

const DataView::OLSearchResultsRow* OL_SearchResultsModel::GetMatch(int32_t item) const
{
    // The check on the signed value comes before the cast to size_t, where a negative item would
    // become a huge index.
    if (item < 0 || item >= GetCount()) return nullptr;
    return &m_pResults->Results.Match[size_t(item)];
}

bool OL_SearchResultsModel::GetTextAt(int32_t item, uint32_t column, TextLib::TextEntry* out)
{
    const DataView::OLSearchResultsRow* match = GetMatch(item);
    if (!match || !out) return false;
    switch (column) {
    case kTextNumber:
        SetSearchRowLiteral(*out, SearchRowNumber(match->Position));
        return true;
    case kTextHost: {
        const std::u16string_view name(match->MatchName, std::size(match->MatchName));
        // The name ends at its first null. If the array is full and has none, find returns npos
        // and the minimum keeps the full array length.
        SetSearchRowLiteral(*out, name.substr(0, std::min(name.find(u'\0'), name.size())));
        return true;
    }
    case kTextPlayers:
        SetSearchRowLiteral(*out, SearchRowNumber(match->NumberOfPlayers) + u"/" + SearchRowNumber(match->MaxNumberOfPlayers));
        return true;
    case kTextEvent:
        // The rally and the stage, in the page's words.
        *out = TextLib::TextEntry("OL_SEARCH_EVENT", 0);
        // Parameters go in after the assignment above, which replaces the whole entry.
        out->SetParamEntry(u"RallyName", match->RallyName);
        out->SetParamEntry(u"StageName", match->StageName);
        return true;
    default:
        return false;
    }
}

bool OL_SearchResultsModel::IsWidgetVisible(int32_t item, uint32_t column)
{
    const DataView::OLSearchResultsRow* match = GetMatch(item);
    if (!match) return false;
    if (column == kWidgetReady) return match->RaceStarted;
    if (column == kWidgetLock) return match->DLCLocked;
    return false;
}

bool OL_SearchResultsModel::GetImage(int32_t item, uint32_t column, ZUN::CObjectId* out)
{
    const DataView::OLSearchResultsRow* match = GetMatch(item);
    if (!match || column != kImageCategory || !match->CategoryLogo || !*match->CategoryLogo) return false;
    // A null output still returns true, so a caller can ask only whether a picture exists.
    if (out) *out = ZUN::CObjectId(match->CategoryLogo);
    return true;
}
