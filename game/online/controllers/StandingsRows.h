// The rows of the standings an online results page's controller publishes: the record under
// "Controller/Standings" is kept in `standings` (the views read more than its rows), and its
// "Results/Result" rows are returned. Also what the standings pages do to their movie as the
// rows come in.
#pragma once

#include <string>
#include <string_view>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"

inline MetadataQuery SelectStandingsRows(const MetadataQuery& page, MetadataQuery& standings)
{
    standings = MetadataQuery();
    page.Select("Controller/Standings", standings);
    MetadataQuery rows;
    standings.SelectFromItem("Results/Result", rows, 0);
    return rows;
}

// A row's player name for the run report: the first 32 characters of the wide text at
// `path`, empty when the row has none.
inline std::u16string ReportedPlayerName(const MetadataQuery& rows, const char* path, size_t row)
{
    const auto* name = static_cast<const char16_t*>(rows.GetItemValue(path, row));
    return name ? std::u16string(std::u16string_view(name).substr(0, 32)) : std::u16string();
}

// The movie's navigation looks for its focus again: the object it rested on may have gone
// with the rows it was among.
inline void RefreshNavigationFocus(CXR_ZFlashFile* movie)
{
    if (CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr) navigation->Refocus();
}
