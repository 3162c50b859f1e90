/*
 * Turns comma-separated descriptor texts into sorted column lists and a state query, then hands
 * them to a model. Each loader splits and checks its text completely before it stores anything, so
 * a refused text changes nothing. The three column kinds share LoadColumn and differ only in the
 * list they fill and their default converter.
 */
#include "libs/widget/DynamicModelDescription.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "libs/genericlib/PathUtils.h"

namespace Widgets {

namespace {

// Splits at commas, each piece trimmed; false when there are more than `most` pieces.
bool SplitPieces(std::string_view text, std::string_view* pieces, size_t most, size_t* count)
{
    *count = 0;
    // The pieces are views into the text, so they live no longer than it does. An empty text gives
    // one empty piece, and a trailing comma gives an empty last one.
    for (;;) {
        const size_t comma = text.find(',');
        // Tested before writing, so the array is never overrun: with room for 3, "a,b,c" succeeds
        // and "a,b,c,d" fails at its fourth piece.
        if (*count == most) return false;
        pieces[(*count)++] = TrimView(text.substr(0, comma));
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

bool FitsPath(std::string_view path) { return !path.empty() && path.size() <= ZUN::TFixedStringA<129>::capacity(); }

} // namespace

DynamicModelDescription::DynamicModelDescription() : m_oStateConverter("Default") {}

bool DynamicModelDescription::LoadColumn(std::vector<DynamicColumnEntry>& list, std::string_view text,
                                         const char* defaultConverter)
{
    std::string_view pieces[3];
    size_t count = 0;
    if (!SplitPieces(text, pieces, 3, &count) || count < 2 || !FitsPath(pieces[0])) return false;
    int32_t column = 0;
    const char* first = pieces[1].data();
    const char* last = first + pieces[1].size();
    // The whole piece must be a number within int32_t: "1x" stops early and is refused, as are an
    // empty piece and an overflowing value. A leading minus is accepted, a plus is not.
    auto [end, error] = std::from_chars(first, last, column);
    if (error != std::errc() || end != last) return false;
    DynamicColumnEntry entry;
    entry.column = column;
    entry.path = pieces[0];
    // A missing and an empty third piece both mean the default: "Car/Logo, 1" and "Car/Logo, 1,"
    // give the same entry.
    entry.converter = count == 3 && !pieces[2].empty() ? ZUN::CObjectId(pieces[2]) : ZUN::CObjectId(defaultConverter);
    // Same order rule as in the model: a column loaded twice keeps the later text.
    auto at = std::lower_bound(list.begin(), list.end(), column,
                               [](const DynamicColumnEntry& x, int32_t c) { return x.column < c; });
    if (at != list.end() && at->column == column) *at = entry;
    else list.insert(at, entry);
    return true;
}

bool DynamicModelDescription::LoadWidgetColumns(std::string_view text)
{
    return LoadColumn(m_aWidgetColumns, text, "Widget");
}

bool DynamicModelDescription::LoadImageColumns(std::string_view text)
{
    return LoadColumn(m_aImageColumns, text, "ImageQuery");
}

bool DynamicModelDescription::Load(std::string_view text) { return LoadColumn(m_aTextColumns, text, "TextEntry"); }

bool DynamicModelDescription::LoadStateQuery(std::string_view text)
{
    std::string_view pieces[2];
    size_t count = 0;
    if (!SplitPieces(text, pieces, 2, &count) || !FitsPath(pieces[0])) return false;
    m_sStatePath = pieces[0];
    // Without a converter piece this goes back to "Default", even if an earlier text had named
    // another one.
    m_oStateConverter = count == 2 && !pieces[1].empty() ? ZUN::CObjectId(pieces[1]) : ZUN::CObjectId("Default");
    return true;
}

void DynamicModelDescription::ApplyTo(DynamicMetadataModel& model) const
{
    // Cleared first, since adding only replaces equal indexes and columns missing from the
    // description would otherwise stay in the model.
    model.ClearWidgetColumns();
    for (const DynamicColumnEntry& e : m_aWidgetColumns) model.AddWidgetColumn(e.column, e);
    model.ClearImageColumns();
    for (const DynamicColumnEntry& e : m_aImageColumns) model.AddImageColumn(e.column, e);
    model.ClearTextColumns();
    for (const DynamicColumnEntry& e : m_aTextColumns) model.AddTextColumn(e.column, e);
    model.ResetStateQuery();
    // If no state text was loaded, this passes an empty path and "Default", the same values
    // ResetStateQuery sets.
    model.SetStateQuery(m_sStatePath.c_str(), m_oStateConverter);
}

} // namespace Widgets
