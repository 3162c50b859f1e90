// The class ids of the game data's polymorphic families. A stored result, history item,
// event configuration or container carries its descriptor's id ("ClassID") and comes back
// as its own class; the event factory creates containers by these ids. Constant data, so
// every descriptor exists before the first metadata class reads one as its struct id.
#pragma once
#include <cstdint>

#include "libs/genericlib/TypeDescriptor.h"

namespace GameData {

// The struct id a subclass's metadata class carries: its descriptor's id.
inline uint64_t StructIdOf(const ZUN::TypeDescriptor& type) { return type.GetId().Get64(); }

// Participant result records.
inline constexpr ZUN::TypeDescriptor kItemResultsType{"ItemResults", nullptr};
// The second argument is the parent's address, so a parent must be declared above its children.
// The descriptors are inline, which gives the whole program one object for each, with the same
// address in every source file that includes this header; a parent pointer therefore means the
// same type everywhere.
inline constexpr ZUN::TypeDescriptor kChampItemResultsType{"ChampItemResults", &kItemResultsType};
inline constexpr ZUN::TypeDescriptor kRallyItemResultsType{"RallyItemResults", &kItemResultsType};
inline constexpr ZUN::TypeDescriptor kSingleStageItemResultsType{"SingleStageItemResults", &kItemResultsType};
// Second level of the family: following the parents goes from SuperSingleStageItemResults to
// SingleStageItemResults, then to ItemResults, and ends at null. Code that accepts single-stage
// results by ancestry accepts this type too.
inline constexpr ZUN::TypeDescriptor kSuperSingleStageItemResultsType{"SuperSingleStageItemResults",
                                                                      &kSingleStageItemResultsType};
inline constexpr ZUN::TypeDescriptor kPowerStageItemResultsType{"PowerStageItemResults",
                                                                &kSingleStageItemResultsType};
inline constexpr ZUN::TypeDescriptor kTournamentItemResultsType{"TournamentItemResults", &kItemResultsType};
inline constexpr ZUN::TypeDescriptor kCareerEventItemResultsType{"CareerEventItemResults", &kItemResultsType};
// This name ends in "Result", unlike its neighbours' "Results", and the text is part of the type's
// identity, so the difference has to be kept. The parent is the root and not
// SingleStageItemResults, whatever the name suggests.
inline constexpr ZUN::TypeDescriptor kOLSingleStageItemResultType{"OLSingleStageItemResult", &kItemResultsType};
inline constexpr ZUN::TypeDescriptor kChallengeItemResultsType{"ChallengeItemResults", &kItemResultsType};
inline constexpr ZUN::TypeDescriptor kTimeAttackItemResultsType{"TimeAttackItemResults", &kItemResultsType};

// Event history items.
inline constexpr ZUN::TypeDescriptor kEventHistoryItemType{"EventHistoryItem", nullptr};
// This family is flat: its types hang straight from EventHistoryItem.
inline constexpr ZUN::TypeDescriptor kSingleStageHistoryItemType{"SingleStageHistoryItem", &kEventHistoryItemType};
inline constexpr ZUN::TypeDescriptor kSuperSingleStageHistoryItemType{"SuperSingleStageHistoryItem",
                                                                      &kEventHistoryItemType};
// Unlike the power stage's result record, which descends from the single stage's, this item is a
// sibling of SingleStageHistoryItem. A test for the single-stage item by ancestry does not cover
// it.
inline constexpr ZUN::TypeDescriptor kPowerStageHistoryItemType{"PowerStageHistoryItem", &kEventHistoryItemType};
inline constexpr ZUN::TypeDescriptor kChampionshipHistoryItemType{"ChampionshipHistoryItem",
                                                                  &kEventHistoryItemType};
inline constexpr ZUN::TypeDescriptor kRallyHistoryItemType{"RallyHistoryItem", &kEventHistoryItemType};
inline constexpr ZUN::TypeDescriptor kTournamentHistoryItemType{"TournamentHistoryItem", &kEventHistoryItemType};

// Event containers; their ids are the keys of the event factory.
inline constexpr ZUN::TypeDescriptor kEventContainerType{"EventContainer", nullptr};
// First branch of the containers: the stage, challenge, online and time attack types descend from
// it, while the rally, career event, championship and tournament types do not.
inline constexpr ZUN::TypeDescriptor kRaceEventContainerType{"RaceEventContainer", &kEventContainerType};
inline constexpr ZUN::TypeDescriptor kBaseStageContainerType{"BaseStageContainer", &kRaceEventContainerType};
inline constexpr ZUN::TypeDescriptor kSingleStageContainerType{"SingleStageContainer", &kBaseStageContainerType};
// Here the super single stage sits beside the single stage, under BaseStageContainer, whereas its
// result record sits below the single stage's. Ancestry in one family therefore can't be carried
// over to another.
inline constexpr ZUN::TypeDescriptor kSuperSingleStageContainerType{"SuperSingleStageContainer",
                                                                    &kBaseStageContainerType};
// The deepest chain of the containers: PowerStageContainer, SingleStageContainer,
// BaseStageContainer, RaceEventContainer, EventContainer, which is four steps up to the root.
// Changing any parent on the way changes what this type counts as.
inline constexpr ZUN::TypeDescriptor kPowerStageContainerType{"PowerStageContainer", &kSingleStageContainerType};
inline constexpr ZUN::TypeDescriptor kChallengeContainerType{"ChallengeContainer", &kRaceEventContainerType};
inline constexpr ZUN::TypeDescriptor kOLRaceEventContainerType{"OLRaceEventContainer", &kRaceEventContainerType};
// Reaches RaceEventContainer through OLRaceEventContainer, so it is neither a SingleStageContainer
// nor a BaseStageContainer by ancestry.
inline constexpr ZUN::TypeDescriptor kOnlineSingleStageContainerType{"OnlineSingleStageContainer",
                                                                     &kOLRaceEventContainerType};
inline constexpr ZUN::TypeDescriptor kTimeAttackContainerType{"TimeAttackContainer", &kRaceEventContainerType};
// From here on the parent is the root again, so a check for RaceEventContainer leaves these four
// types out.
inline constexpr ZUN::TypeDescriptor kRallyContainerType{"RallyContainer", &kEventContainerType};
inline constexpr ZUN::TypeDescriptor kCareerEventContainerType{"CareerEventContainer", &kEventContainerType};
inline constexpr ZUN::TypeDescriptor kChampionshipContainerType{"ChampionshipContainer", &kEventContainerType};
inline constexpr ZUN::TypeDescriptor kTournamentContainerType{"TournamentContainer", &kEventContainerType};

// Configurations of the composite events.
inline constexpr ZUN::TypeDescriptor kEventConfigType{"EventConfig", nullptr};
// The super single stage has a configuration type of its own beside those of the rally,
// championship and tournament, all directly under EventConfig.
inline constexpr ZUN::TypeDescriptor kSuperSingleStageEventConfigType{"SuperSingleStageEventConfig",
                                                                      &kEventConfigType};
inline constexpr ZUN::TypeDescriptor kRallyEventConfigType{"RallyEventConfig", &kEventConfigType};
inline constexpr ZUN::TypeDescriptor kChampionshipEventConfigType{"ChampionshipEventConfig", &kEventConfigType};
inline constexpr ZUN::TypeDescriptor kTournamentEventConfigType{"TournamentEventConfig", &kEventConfigType};

// Unlockable objects.
inline constexpr ZUN::TypeDescriptor kUnlockableObjectType{"UnlockableObject", nullptr};
inline constexpr ZUN::TypeDescriptor kUnlockableChallengeObjectType{"UnlockableChallengeObject",
                                                                    &kUnlockableObjectType};

// Career stage statistics that objectives watch.
inline constexpr ZUN::TypeDescriptor kObjectiveStatType{"CareerStageStats::ObjectiveStat", nullptr};
// The "CareerStageStats::" prefix belongs to the name text though the constant's name drops it; a
// look-up by name needs the full text.
inline constexpr ZUN::TypeDescriptor kDriftTimeStatType{"CareerStageStats::DriftTimeStat", &kObjectiveStatType};
inline constexpr ZUN::TypeDescriptor kDriftLengthStatType{"CareerStageStats::DriftLengthStat", &kObjectiveStatType};
inline constexpr ZUN::TypeDescriptor kHandBrakeTimeStatType{"CareerStageStats::HandBrakeTimeStat",
                                                            &kObjectiveStatType};
inline constexpr ZUN::TypeDescriptor kHandBrakeLengthStatType{"CareerStageStats::HandBrakeLengthStat",
                                                              &kObjectiveStatType};
inline constexpr ZUN::TypeDescriptor kJumpHeightStatType{"CareerStageStats::JumpHeightStat", &kObjectiveStatType};
inline constexpr ZUN::TypeDescriptor kJumpLengthStatType{"CareerStageStats::JumpLengthStat", &kObjectiveStatType};
// Maximum and minimum speed are separate types with a common parent, so neither stands in for the
// other.
inline constexpr ZUN::TypeDescriptor kMaximumSpeedStatType{"CareerStageStats::MaximumSpeedStat",
                                                           &kObjectiveStatType};
inline constexpr ZUN::TypeDescriptor kMinimumSpeedStatType{"CareerStageStats::MinimumSpeedStat",
                                                           &kObjectiveStatType};

// Career objectives.
inline constexpr ZUN::TypeDescriptor kCareerBaseObjectiveType{"CareerBaseObjective", nullptr};
inline constexpr ZUN::TypeDescriptor kCareerChampionshipObjectiveType{"CareerChampionshipObjective",
                                                                      &kCareerBaseObjectiveType};
inline constexpr ZUN::TypeDescriptor kCareerHiddenObjectiveType{"CareerHiddenObjective", &kCareerBaseObjectiveType};
inline constexpr ZUN::TypeDescriptor kCareerRallyObjectiveType{"CareerRallyObjective", &kCareerBaseObjectiveType};
// A sibling of CareerStageObjective and not a kind of it, so code that picks out stage objectives
// by type has to name this one separately.
inline constexpr ZUN::TypeDescriptor kCareerSSSObjectiveType{"CareerSSSObjective", &kCareerBaseObjectiveType};
inline constexpr ZUN::TypeDescriptor kCareerStageObjectiveType{"CareerStageObjective", &kCareerBaseObjectiveType};
inline constexpr ZUN::TypeDescriptor kCareerTournamentObjectiveType{"CareerTournamentObjective",
                                                                    &kCareerBaseObjectiveType};

// Stands for no type at all.
inline constexpr ZUN::TypeDescriptor kInvalidType{"INVALID_TYPE", nullptr};

} // namespace GameData
