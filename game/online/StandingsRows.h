// The rows of the standings an online results page's controller publishes: the record under
// "Controller/Standings" is kept in `standings` (the views read more than its rows), and its
// "Results/Result" rows are returned.
#pragma once

#include "libs/genericlib/MetadataQuery.h"

inline MetadataQuery SelectStandingsRows(const MetadataQuery& page, MetadataQuery& standings)
{
    standings = MetadataQuery();
    page.Select("Controller/Standings", standings);
    MetadataQuery rows;
    standings.SelectFromItem("Results/Result", rows, 0);
    return rows;
}
