// How the online menus resolve a match's rally or stage: to the installed record, or, for
// downloadable content this machine lacks, to the entry of the online content table.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace DB {
class Rally;
class Track;
} // namespace DB

// The installed rally of the folded id; when the database only has its stand-in for missing
// content ("NODLC_RALLY"), the online table's rally of that id (null when the table lacks it).
const DB::Rally* FindRallyOrContentEntry(uint32_t fold);
// The same for stages, with the stand-in "NODLC_STAGE".
const DB::Track* FindTrackOrContentEntry(uint32_t fold);
const DB::Track* FindTrackOrContentEntryById(const ZUN::CObjectId& id);
