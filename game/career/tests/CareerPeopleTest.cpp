// The player-made people and team of the fixture career.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "libs/text/TextEntry.h"

namespace careertest {

using ZUN::CObjectId;
using P = ICareerCustomCharactersModule;

// Checks that the character and team modules cut text, build a display name and write through to
// the career's records. Values set through a module are read back from it or from the record
// behind it, such as the first custom pilot or the office's manager. Names and surnames keep 10
// characters, the team name 16 and the number plate 10. Modules without records answer with
// defaults.
TEST_F(CareerModules, NamesAreCutToTheirLimits)
{
    characters.SetName(P::kDriver, u"Maximiliana");
    EXPECT_EQ(characters.GetName(P::kDriver), u"Maximilian");
    characters.SetSurname(P::kChiefEngineer, u"Vandersteenhoven");
    EXPECT_EQ(characters.GetSurname(P::kChiefEngineer), u"Vanderstee");
    team.SetTeamName(u"The Very Long Team Name");
    EXPECT_EQ(team.GetTeamName(), u"The Very Long Te");
    team.SetNumberPlate(u"QEL 0001234");
    // The space counts: 11 characters are cut to 10.
    EXPECT_EQ(team.GetNumberPlate(), u"QEL 000123");
}

TEST_F(CareerModules, TheManagersDisplayNameNeedsBothNames)
{
    characters.SetName(P::kTeamManager, u"Jean");
    characters.SetSurname(P::kTeamManager, u"");
    TextLib::TextEntry shown;
    characters.GetDisplayText(P::kTeamManager, shown);
    // The raw text may be null when a name is missing, and a string cannot be built from null.
    EXPECT_EQ(std::u16string(shown.GetRawText(nullptr) ? shown.GetRawText(nullptr) : u""), u"");
    characters.SetSurname(P::kTeamManager, u"Ledoux");
    characters.GetDisplayText(P::kTeamManager, shown);
    EXPECT_EQ(std::u16string(shown.GetRawText(nullptr)), u"J. Ledoux");
}

TEST_F(CareerModules, PeopleAndTeamSettersReachTheRecords)
{
    characters.SetNationality(P::kCodriver, CObjectId("FIN"));
    characters.SetMale(P::kCodriver, false);
    EXPECT_TRUE(characters.GetNationality(P::kCodriver).IsEqual(CObjectId("FIN")));
    // The codriver is kept in the pilot's record, not in one of its own.
    EXPECT_FALSE(career->GetFirstCustomPilot()->IsCodriverMan());
    characters.SetMale(P::kTeamManager, false);
    EXPECT_FALSE(career->m_CareerOffice.TeamManagerInfo.IsMan);
    team.SetNumber(44);
    EXPECT_EQ(career->GetFirstCustomPilot()->GetNumber(), 44);
    team.SetTeamId(CObjectId("TEAM_OWN"));
    EXPECT_TRUE(team.GetTeamId().IsEqual(CObjectId("TEAM_OWN")));
}

TEST_F(CareerModules, WithoutRecordsThePeopleReadTheirDefaults)
{
    CareerCustomCharactersModule unbound;
    TextLib::TextEntry shown("SOMETHING", 0);
    unbound.GetDisplayText(P::kTeamManager, shown);
    // Without a record the manager's text is left as it was, while the driver's is replaced by
    // EMPTY_STRING.
    EXPECT_TRUE(shown.GetId().IsEqual(CObjectId("SOMETHING")));
    unbound.GetDisplayText(P::kDriver, shown);
    EXPECT_TRUE(shown.GetId().IsEqual(CObjectId("EMPTY_STRING")));
    EXPECT_TRUE(unbound.IsMale(P::kDriver));
    EXPECT_TRUE(unbound.GetName(P::kDriver).empty());
    EXPECT_TRUE(unbound.GetNationality(P::kChiefEngineer).IsEmpty());
    // Has to return quietly with no record to write to.
    unbound.SetName(P::kDriver, u"Nobody");
    CareerCustomTeamModule noTeam;
    EXPECT_EQ(noTeam.GetNumber(), 0);
    EXPECT_TRUE(noTeam.GetTeamId().IsEmpty());
    EXPECT_TRUE(noTeam.GetTeamName().empty());
}

} // namespace careertest
