// Whole records copied out of a page's data by path: the online match and results views
// read their controller's option list and standings this way when their data arrives
// ("Controller/DLCList", "Controller/Standings").
#pragma once
#include "game/dataviews/OnlineRecords.h"
#include "game/dataviews/OptionRecords.h"
#include "libs/genericlib/MetadataQuery.h"

namespace DataView {

// A deep copy of the first record the path reaches from the source query (only the first,
// when it reaches several). A path that reaches nothing, or reaches something that is not
// such a record, gives an empty record.
OptionsList GetOptionsList(const MetadataQuery& source, const char* path);
OLSectorsStandings GetOLSectorsStandings(const MetadataQuery& source, const char* path);

} // namespace DataView
