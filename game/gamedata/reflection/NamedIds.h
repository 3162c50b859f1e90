// Fixed names the game data, the career, the menus and the online code compare ids
// against or use as keys. Each is the id of its name; none is the empty id. Names the
// database's look-ups also treat specially are the database's own ids.
#pragma once
#include "libs/db/SpecialIds.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

// Championship categories as the online progression page and the career test them. The
// last is spelled "Safari", unlike the online statistics' "SAFARI": a different id.
namespace CategoryIds {
inline constexpr ZUN::CObjectId kQEL{"QEL"};
inline constexpr ZUN::CObjectId kSQEL{"SQEL"};
inline constexpr ZUN::CObjectId kPQEL{"PQEL"};
inline constexpr ZUN::CObjectId kQELAcademy{"QEL_Academy"};
inline constexpr ZUN::CObjectId kQELGroupB{"QEL_GROUP_B"};
inline constexpr ZUN::CObjectId kSafari{"Safari"};
} // namespace CategoryIds

// Categories of the online statistics, and the key of their overall table.
namespace OnlineCategoryIds {
inline constexpr ZUN::CObjectId kQEL{"QEL"};
inline constexpr ZUN::CObjectId kPQEL{"PQEL"};
inline constexpr ZUN::CObjectId kSQEL{"SQEL"};
inline constexpr ZUN::CObjectId kQELAcademy{"QEL_Academy"};
inline constexpr ZUN::CObjectId kQELGroupB{"QEL_GROUP_B"};
inline constexpr ZUN::CObjectId kSAFARI{"SAFARI"};
inline constexpr ZUN::CObjectId kHallOfFame{"HallOfFame"};
} // namespace OnlineCategoryIds

// Kinds of event and game mode.
namespace EventKindIds {
inline constexpr const ZUN::CObjectId& kCareer = DB::kCareerId;
inline constexpr ZUN::CObjectId kSinglePlayer{"SinglePlayer"};
inline constexpr const ZUN::CObjectId& kChampionship = DB::kChampionshipId;
inline constexpr const ZUN::CObjectId& kTournament = DB::kTournamentId;
inline constexpr const ZUN::CObjectId& kRally = DB::kRallyId;
inline constexpr const ZUN::CObjectId& kStage = DB::kStageId;
inline constexpr ZUN::CObjectId kEvent{"Event"};
inline constexpr ZUN::CObjectId kCareerSSSObjective{"Career_SSS_Objective"};
} // namespace EventKindIds

// A choice with no valid record, a track to be drawn at random, or content that is not
// installed.
namespace PlaceholderIds {
inline constexpr ZUN::CObjectId kInvalidDriver{"INVALID_DRIVER"};
inline constexpr const ZUN::CObjectId& kRandomTrack = DB::kRandomTrackId;
inline constexpr const ZUN::CObjectId& kInvalidTrack = DB::kInvalidTrackId;
inline constexpr const ZUN::CObjectId& kNoDlcStage = DB::kNoDlcStageId;
inline constexpr const ZUN::CObjectId& kInvalidRally = DB::kInvalidRallyId;
inline constexpr const ZUN::CObjectId& kNoDlcRally = DB::kNoDlcRallyId;
inline constexpr ZUN::CObjectId kInvalidNation{"INVALID_NATION"};
inline constexpr ZUN::CObjectId kInvalidVehicle{"INVALID_VEHICLE"};
inline constexpr ZUN::CObjectId kInvalidEvent{"INVALID_EVENT"};
} // namespace PlaceholderIds

// Career vocabulary: states of unlockable items, office and garage areas, tutorial steps.
namespace CareerIds {
inline constexpr ZUN::CObjectId kTutorialEnd{"TUTORIAL_END"};
inline constexpr ZUN::CObjectId kReached{"Reached"};
inline constexpr ZUN::CObjectId kUnlocked{"Unlocked"};
inline constexpr ZUN::CObjectId kNew{"New"};
inline constexpr ZUN::CObjectId kBought{"Bought"};
inline constexpr ZUN::CObjectId kResearched{"Researched"};
inline constexpr ZUN::CObjectId kSponsorXP{"SponsorXP"};
inline constexpr const ZUN::CObjectId& kOffice = DB::kOfficeId;
inline constexpr const ZUN::CObjectId& kGarage = DB::kGarageId;
inline constexpr ZUN::CObjectId kSponsor{"Sponsor"};
inline constexpr ZUN::CObjectId kUpgrade{"Upgrade"};
inline constexpr ZUN::CObjectId kEvent{"Event"};
inline constexpr ZUN::CObjectId kSponsor00{"Sponsor_00"};
inline constexpr ZUN::CObjectId kPreRaceStep{"PreRaceStep"};
inline constexpr ZUN::CObjectId kGarageStep{"GarageStep"};
inline constexpr ZUN::CObjectId kMainMenuStep{"MainMenuStep"};
inline constexpr ZUN::CObjectId kCareerCompletionTable{"CareerCompletionTable"};
inline constexpr ZUN::CObjectId kSetTutorialEnd{"__SET_TUTORIAL_END__"};
} // namespace CareerIds

// Participant ids of the ghosts loaded into the four slots and of the one being recorded.
namespace GhostSlotIds {
inline constexpr ZUN::CObjectId kLoadedPhantom[4] = {
    ZUN::CObjectId{"__Loaded_Phantom0__"}, ZUN::CObjectId{"__Loaded_Phantom1__"},
    ZUN::CObjectId{"__Loaded_Phantom2__"}, ZUN::CObjectId{"__Loaded_Phantom3__"}};
inline constexpr ZUN::CObjectId kRecordingPhantom{"__Recording_Phantom__"};
} // namespace GhostSlotIds

// The key under which the main menu registers and creates the race observer.
inline constexpr ZUN::CObjectId kQELRaceObserverId{"QELRaceObserver"};

// Kinds of career objective; each picks the objective's description text.
namespace ObjectiveKindIds {
inline constexpr ZUN::CObjectId kChampRalliesToWin{"Champ_RalliesToWin"};
inline constexpr ZUN::CObjectId kChampPointsToObtain{"Champ_PointsToObtain"};
inline constexpr ZUN::CObjectId kChampPositionToReach{"Champ_PositionToReach"};
inline constexpr ZUN::CObjectId kRallyTimeToBeat{"Rally_TimeToBeat"};
inline constexpr ZUN::CObjectId kRallyPositionToReach{"Rally_PositionToReach"};
inline constexpr ZUN::CObjectId kRallyStagesToWin{"Rally_StagesToWin"};
inline constexpr ZUN::CObjectId kSStageWin{"SStage_Win"};
inline constexpr ZUN::CObjectId kStageDriverToBeat{"Stage_DriverToBeat"};
// The data spells the kind so.
inline constexpr ZUN::CObjectId kStagePositionToReach{"Stage_PosisitionToReach"};
inline constexpr ZUN::CObjectId kStageCarPartsDamages{"Stage_CarPartsDamages"};
inline constexpr ZUN::CObjectId kStageNumberOfGreenSectors{"Stage_NumberOfGreenSectors"};
inline constexpr ZUN::CObjectId kStageDontUseRewind{"Stage_DontUseRewind"};
inline constexpr ZUN::CObjectId kTournamentStagesToWin{"Tournament_StagesToWin"};
} // namespace ObjectiveKindIds

} // namespace GameData
