// The identities of the career's modules: one descriptor per interface (under "IModule")
// and one per module class (under its interface), so that a macro controller files each
// module under its interface; and the ids the tutorial keeps.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace CareerTypes {

// Each descriptor names its parent by address, so the interfaces have to be declared above the
// module descriptors that point at them. Being inline, every descriptor is one object with one
// address across the whole program; a plain constexpr would give each source file its own copy,
// and two files could then hold different addresses for the same type.
inline constexpr ZUN::TypeDescriptor kICareerProgram{"ICareerProgram", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerOffice{"ICareerOffice", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerCars{"ICareerCars", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerStats{"ICareerStats", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerState{"ICareerState", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerTutorial{"ICareerTutorial", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerUnlockableItemsModule{"ICareerUnlockableItemsModule",
                                                                   &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerBuyableItemsModule{"ICareerBuyableItemsModule", &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerCustomCharactersModule{"ICareerCustomCharactersModule",
                                                                    &ZUN::kIModuleTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kICareerCustomTeamModule{"ICareerCustomTeamModule", &ZUN::kIModuleTypeDescriptor};

// These add the second step of the chain: kCareerProgramModule points at kICareerProgram, which
// points at the IModule descriptor. A new module class needs its interface as parent here, not the
// IModule descriptor directly, or the chain from the class would no longer pass through the
// interface under which it is looked up.
inline constexpr ZUN::TypeDescriptor kCareerProgramModule{"CareerProgramModule", &kICareerProgram};
inline constexpr ZUN::TypeDescriptor kCareerOfficeModule{"CareerOfficeModule", &kICareerOffice};
inline constexpr ZUN::TypeDescriptor kCareerCarsModule{"CareerCarsModule", &kICareerCars};
inline constexpr ZUN::TypeDescriptor kCareerStatsModule{"CareerStatsModule", &kICareerStats};
inline constexpr ZUN::TypeDescriptor kCareerStateModule{"CareerStateModule", &kICareerState};
inline constexpr ZUN::TypeDescriptor kCareerTutorialModule{"CareerTutorialModule", &kICareerTutorial};
inline constexpr ZUN::TypeDescriptor kCareerUnlockableItemsModule{"CareerUnlockableItemsModule",
                                                                  &kICareerUnlockableItemsModule};
inline constexpr ZUN::TypeDescriptor kCareerBuyableItemsModule{"CareerBuyableItemsModule", &kICareerBuyableItemsModule};
inline constexpr ZUN::TypeDescriptor kCareerCustomCharactersModule{"CareerCustomCharactersModule",
                                                                   &kICareerCustomCharactersModule};
inline constexpr ZUN::TypeDescriptor kCareerCustomTeamModule{"CareerCustomTeamModule", &kICareerCustomTeamModule};

// The first-time hints, in the order the tutorial keeps them.
inline constexpr size_t kFirstTimeTriggerCount = 10;
// An entry's position is its index, from 0 for "FirstTimeShop" to 9 for "FirstTimeQelChampion", so
// moving or inserting a name changes what the later indexes mean. The count above has to grow
// together with the list, since an eleventh entry would not compile against a size of 10.
inline constexpr ZUN::CObjectId kFirstTimeTriggers[kFirstTimeTriggerCount] = {
    ZUN::CObjectId{"FirstTimeShop"},           ZUN::CObjectId{"FirstTimePaintCar"},
    ZUN::CObjectId{"FirstTimeEvent"},          ZUN::CObjectId{"FirstTimeRaceprogram"},
    ZUN::CObjectId{"FirstTimeQelRespect"},     ZUN::CObjectId{"FirstTimeUnlockSupport"},
    ZUN::CObjectId{"FirstTimeUnlockQel"},      ZUN::CObjectId{"FirstTimeQelTeamSelect"},
    ZUN::CObjectId{"FirstTimeNewQelContract"}, ZUN::CObjectId{"FirstTimeQelChampion"}};
// In a tutorial step's states: any menu state.
inline constexpr ZUN::CObjectId kAnyState{"ANY_STATE"};
// The button list of no step.
inline constexpr ZUN::CObjectId kNoButtonList{"NONE"};

} // namespace CareerTypes
