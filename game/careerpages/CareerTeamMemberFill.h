// What the career office's pages write the same way: a person's row from the database
// record (short name, gender and its icon, the nation's flag, the level as the sum of the
// three skills), the racing team's office levels, and the response of a staff slot's
// button.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"

class ICareerCustomCharactersModule;
class ICareerCustomTeamModule;
class ICareerOffice;

namespace DB {
class CareerStaffMember;
}
namespace DataView {
class CareerGarageTeamProperties;
class CareerMechanic;
class CareerDynamicTeamMember;
class CareerOfficeTeamProperties;
class CareerStaffMember;
class CareerTeamMember;
} // namespace DataView

namespace CareerTeamMemberFill {

// The name, gender, icon and level; the flag only when the nation is known (else it keeps
// what it showed).
void FillMember(DataView::CareerTeamMember& row, const DB::CareerStaffMember& record);
// The same and the three skills.
void FillStaffMember(DataView::CareerStaffMember& row, const DB::CareerStaffMember& record);
// The same and the three skills of a mechanic (research, development, ability).
void FillMechanic(DataView::CareerMechanic& row, const DB::CareerStaffMember& record);
// The team's name (when the custom team module is given) and the office's three skill
// totals with their sum; nothing without the office.
void FillOfficeTeamProperties(DataView::CareerOfficeTeamProperties& team, const ICareerOffice* office,
                              const ICareerCustomTeamModule* customTeam);
// The same with the garage's three skill totals.
void FillGarageTeamProperties(DataView::CareerGarageTeamProperties& team, const ICareerOffice* office,
                              const ICareerCustomTeamModule* customTeam);
// A person the player names (the team manager, the chief engineer): the name, gender and
// its icon from the characters module, the flag only when the nation is known; the level
// as the sum of the database record's three skills (none: the level stays).
void FillCharacter(DataView::CareerTeamMember& row, const ICareerCustomCharactersModule* characters, int32_t person,
                   const DB::CareerStaffMember* record);
// One member slot of a team (the office's staff or the garage's mechanics): its panels
// (locked, empty or filled), a locked slot's "NORESPONSE" and the reputation level that
// opens it, an open slot's "HIRE_CHANGE_<slot>" and hire or change balloon, and an occupied
// slot's person from its record (none: the row keeps what it showed). A required reputation
// below 0 is a slot the team's table never opens: the row is not shown (each such row would
// otherwise tell the same condition, which no reputation meets).
void FillMemberSlot(DataView::CareerDynamicTeamMember& row, uint32_t slot, bool locked, bool empty,
                    const DB::CareerStaffMember* record, int32_t requiredReputation);
// A number as the pages show it (a literal text), and a skill level (below 0 as 0).
TextLib::TextEntry Number(int32_t value);
uint32_t Level(int32_t value);
// "HIRE_CHANGE_<slot>", kept for as long as the program runs (the rows point at it).
const char* HireChangeResponse(uint32_t slot);

} // namespace CareerTeamMemberFill
