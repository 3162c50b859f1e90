// Ids the database's look-ups treat specially: the first-record key, the placeholders of a
// random or invalid choice and of content that is not installed, and the kinds of event
// and career area some look-ups are asked about. The game data names them from here.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace DB {

inline constexpr ZUN::CObjectId kNullDbHashId{"NULL_DB_HASH"};
inline constexpr ZUN::CObjectId kRandomTrackId{"RANDOM_TRACK"};
inline constexpr ZUN::CObjectId kInvalidTrackId{"INVALID_TRACK"};
inline constexpr ZUN::CObjectId kInvalidRallyId{"INVALID_RALLY"};
inline constexpr ZUN::CObjectId kNoDlcStageId{"NODLC_STAGE"};
inline constexpr ZUN::CObjectId kNoDlcRallyId{"NODLC_RALLY"};
inline constexpr ZUN::CObjectId kCareerId{"Career"};
inline constexpr ZUN::CObjectId kChampionshipId{"Championship"};
inline constexpr ZUN::CObjectId kRallyId{"Rally"};
inline constexpr ZUN::CObjectId kTournamentId{"Tournament"};
inline constexpr ZUN::CObjectId kStageId{"Stage"};
inline constexpr ZUN::CObjectId kGarageId{"GARAGE"};
inline constexpr ZUN::CObjectId kOfficeId{"OFFICE"};

} // namespace DB
