// The career lists read from files of their own under "Career/", each with its record
// element; the database owns one of each.
#pragma once
#include "libs/db/CareerRecords.h"
#include "libs/db/TDataContentList.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace DB {

// Declares one class for each career list through a macro, so that the lists differ just in class
// name, record type and element tag. Each class derives from TDataContentList of its record and
// passes the tag to that base's constructor. The initializer can name the base without <Record>,
// because inside the class the injected name already means that instantiation. The closing
// semicolon comes from the line that uses the macro.
#define QEL_CAREER_LIST(Name, Record, Tag)               \
    class Name : public TDataContentList<Record> {       \
    public:                                              \
        Name() : TDataContentList(Tag) {}                \
    }

QEL_CAREER_LIST(CareerEventList, CareerEvent, u"CareerEvent");
QEL_CAREER_LIST(CareerRaceProgramList, CareerRaceProgram, u"CareerRaceProgram");
// The element type here is CareerKeyRecord, not a class named after the token.
QEL_CAREER_LIST(CareerTokenList, CareerKeyRecord, u"CareerToken");
QEL_CAREER_LIST(CareerVehicleList, CareerVehicle, u"CareerVehicle");
QEL_CAREER_LIST(CareerColorList, CareerColor, u"CareerColor");
QEL_CAREER_LIST(CareerLiveryList, CareerLivery, u"CareerLivery");
QEL_CAREER_LIST(CareerSponsorList, CareerSponsor, u"CareerSponsor");
// The tag is a string apart from the record's type name: CareerTournament goes with Tournament
// elements, so renaming a class must leave its tag alone.
QEL_CAREER_LIST(CareerTournamentList, CareerTournament, u"Tournament");
QEL_CAREER_LIST(CareerOrganizationRewardsTable, CareerOrganizationRewards, u"OrganizationRewards");
QEL_CAREER_LIST(CareerFirstSteps, CareerTutorialStep, u"TutorialStep");
QEL_CAREER_LIST(CareerTeamLogoList, CareerTeamLogo, u"CareerTeamLogo");
QEL_CAREER_LIST(CareerDriverNumberList, CareerDriverNumber, u"CareerDriverNumber");
QEL_CAREER_LIST(CareerRespectTableList, CareerRespectTable, u"CareerRespectTable");
QEL_CAREER_LIST(CareerQELTeamInfoList, CareerQELTeamInfo, u"CareerQELTeamInfo");
QEL_CAREER_LIST(CareerUpgradeList, CareerUpgrade, u"CareerUpgrade");
QEL_CAREER_LIST(CareerUpgradeLevelList, CareerUpgradeLevels, u"UpgradeLevels");
QEL_CAREER_LIST(CareerCategoryUpgradeList, CareerCategoryUpgrade, u"CareerCategoryUpgrade");
QEL_CAREER_LIST(CareerSponsorLevelList, CareerSponsorLevel, u"Level");
QEL_CAREER_LIST(CareerStaffMembersList, CareerStaffMember, u"StaffMember");
QEL_CAREER_LIST(CareerMechanicsList, CareerMechanic, u"Mechanic");
QEL_CAREER_LIST(CareerResearchesSlotsList, CareerResearchSlots, u"Slots");
QEL_CAREER_LIST(CareerReputationLevelList, CareerReputationLevel, u"ReputationLevel");

#undef QEL_CAREER_LIST

} // namespace DB
