// The career records as their readers fill them from XML: attributes, repeated children,
// containers read again, embedded lists and the defaults a bare element keeps.
#include "libs/db/CareerRecords.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "libs/db/career/CareerObjectives.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerReading.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

using dbtest::XmlText;
using ZUN::CObjectId;

// Reads a record of type R from the root element of the text.
template <typename R>
void Read(R& record, const char* text)
{
    // The parsed text lives only until this helper returns, while the tests inspect the record
    // afterwards, so the values a record holds have to outlive the document they came from.
    XmlText doc("career_record.xml", text);
    // A fatal assertion needs a void function and leaves just this helper. The calling test
    // carries on with a record that was never filled, so its own checks fail as well.
    ASSERT_NE(doc.Root(), nullptr) << text;
    record.LoadFromXml(doc.Root());
}

// Both attribute readers return whether a usable value was found and write the target only in that
// case. That contract lets records set defaults first and read over them.
TEST(CareerReading, IntegerAttributesReadWholeDecimalNumbersAndFlagsOnlyTheFourWords)
{
    // An attribute that is there but malformed counts as not present, so the flag stands for "a
    // value was read" rather than "the attribute exists".
    struct Case {
        const char* value;
        bool present;
        int32_t expected;
    };
    // Trailing letters reject the whole value, so 12abc does not become 12, whereas blanks on
    // either side are accepted. A number too large for 32 bits is clamped to INT32_MAX and still
    // reported as read.
    const Case cases[] = {{"42", true, 42}, {"-7", true, -7}, {"+3", true, 3}, {"12abc", false, -1},
                          {"abc", false, -1}, {"", false, -1}, {"7 ", true, 7}, {"  9", true, 9}, {"99999999999", true, INT32_MAX}};
    for (const Case& c : cases) {
        std::string text = std::string("<R V=\"") + c.value + "\"/>";
        XmlText doc("career_attr.xml", text);
        // No accepted row expects -1, so finding it afterwards means the reader left the target
        // alone.
        int32_t v = -1;
        EXPECT_EQ(DB::ReadCareerIntAttribute(&v, doc.Root(), u"V"), c.present) << c.value;
        EXPECT_EQ(v, c.expected) << c.value;
    }
    // A missing attribute has to behave like a malformed one: false is returned and the caller's
    // value survives.
    XmlText none("career_attr.xml", "<R/>");
    int32_t untouched = 5;
    EXPECT_FALSE(DB::ReadCareerIntAttribute(&untouched, none.Root(), u"V"));
    EXPECT_EQ(untouched, 5);

    struct BoolCase {
        const char* value;
        bool read;
        bool expected;
    };
    // Letter case does not matter for the words, but a digit is no flag: 1 is refused just like
    // maybe.
    const BoolCase words[] = {{"yes", true, true}, {"TRUE", true, true}, {"No", true, false},
                              {"false", true, false}, {"maybe", false, true}, {"1", false, true}};
    for (const BoolCase& c : words) {
        std::string text = std::string("<R B=\"") + c.value + "\"/>";
        XmlText doc("career_attr.xml", text);
        // Starting from true makes No and false show up as real writes, while the refused words
        // must leave the true in place.
        bool b = true;
        EXPECT_EQ(DB::ReadCareerBoolAttribute(&b, doc.Root(), u"B"), c.read) << c.value;
        EXPECT_EQ(b, c.expected) << c.value;
    }
}

// Repeated children and container items are matched by exact element name, so the lower-case
// siblings in this text are there to be skipped. The single values further down are read into
// plain members.
TEST(CareerEventRecord, KeepsEveryObjectivesRewardInOrderAndItsAllowedCars)
{
    DB::CareerEvent event;
    Read(event, R"(<CareerEvent Key="EV">
        <type>Rally</type>
        <ObjectivesRewards Level="1" SponsorMinPopularity="5"><RallyReward Reputation="10" Credits="100"><Token>T1</Token></RallyReward></ObjectivesRewards>
        <ObjectivesRewards Level="2"><StageReward Credits="7"/></ObjectivesRewards>
        <objectivesrewards Level="3"/>
        <TokenDependency>T1</TokenDependency><tokendependency>T2</tokendependency>
        <AllowedVehicles><Vehicle Vehicle="CAR_A"/><vehicle Vehicle="CAR_X"/><Vehicle Vehicle="CAR_B"/></AllowedVehicles>
        <MinimumReputation>250</MinimumReputation><IsOfficialEvent>YES</IsOfficialEvent>
      </CareerEvent>)");
    EXPECT_TRUE(event.GetId().EqualsName("EV"));
    EXPECT_TRUE(event.m_oType.EqualsName("Rally"));
    // Three reward elements are given, but the lower-case one is dropped, leaving levels 1 and 2
    // in document order. The count is asserted fatally because the following lines index the
    // array.
    ASSERT_EQ(event.m_aObjectivesRewards.Count(), 2u);
    EXPECT_EQ(event.m_aObjectivesRewards[0]->m_iLevel, 1);
    EXPECT_EQ(event.m_aObjectivesRewards[0]->m_iSponsorMinPopularity, 5);
    EXPECT_EQ(event.m_aObjectivesRewards[0]->m_RallyReward.m_iCredits, 100);
    ASSERT_EQ(event.m_aObjectivesRewards[0]->m_RallyReward.m_aTokens.Count(), 1u);
    EXPECT_EQ(event.m_aObjectivesRewards[1]->m_iLevel, 2);
    EXPECT_EQ(event.m_aObjectivesRewards[1]->m_StageReward.m_iCredits, 7);
    // T2 sits in a lower-case element and is therefore not collected.
    ASSERT_EQ(event.m_aTokenDependency.Count(), 1u);
    EXPECT_TRUE(event.m_aTokenDependency[0].EqualsName("T1"));
    // The vehicles carry no package of their own in the text, so they are filed under the default
    // package id.
    ASSERT_EQ(event.m_AllowedVehicles.GetPackageCount(), 1u);
    EXPECT_TRUE(event.m_AllowedVehicles.GetPackage(0).id.IsEqual(DB::DefaultPackageId));
    ASSERT_EQ(event.m_AllowedVehicles.GetItemCount(), 2u);
    // CAR_X is skipped without leaving a gap, which moves CAR_B from third place in the text to
    // index 1.
    EXPECT_TRUE(event.m_AllowedVehicles.GetItem(1)->GetId().EqualsName("CAR_B"));
    EXPECT_EQ(event.m_iMinimumReputation, 250);
    EXPECT_TRUE(event.m_bIsOfficialEvent);
    // The text holds no multiplier, so this is the value the record was constructed with.
    EXPECT_FLOAT_EQ(event.m_fDifficultyMultiplier, 1.0f);
}

// The container element alone creates nothing. A package appears with the first matching vehicle,
// so a container holding just other elements leaves the count at zero.
TEST(CareerEventRecord, AnEmptyAllowedVehiclesMakesNoPackage)
{
    DB::CareerEvent event;
    Read(event, R"(<CareerEvent Key="EV"><AllowedVehicles><Note/></AllowedVehicles></CareerEvent>)");
    EXPECT_EQ(event.m_AllowedVehicles.GetPackageCount(), 0u);
}

// Both reward elements are read into the same embedded record without a reset in between. Scalars
// are overwritten where the later element supplies them, and lists keep growing.
TEST(CareerRaceProgramRecord, ASecondRewardForStartReplacesNumbersAndAddsTokens)
{
    DB::CareerRaceProgram program;
    Read(program, R"(<CareerRaceProgram Key="P">
        <CareerEvent>E1</CareerEvent><CareerEvent>E2</CareerEvent><careerevent>E3</careerevent>
        <RewardForStart Reputation="10" Credits="100"><Token>A</Token></RewardForStart>
        <RewardForStart Credits="300"><Token>B</Token><token>C</token></RewardForStart>
      </CareerRaceProgram>)");
    ASSERT_EQ(program.m_aCareerEvent.Count(), 2u);
    EXPECT_TRUE(program.m_aCareerEvent[1].EqualsName("E2"));
    // The second element has no Reputation, so the 10 from the first remains, while Credits goes
    // from 100 to 300.
    EXPECT_EQ(program.m_RewardForStart.m_iReputation, 10);
    EXPECT_EQ(program.m_RewardForStart.m_iCredits, 300);
    // A comes from the first element and B from the second; the lower-case token holding C is
    // ignored.
    ASSERT_EQ(program.m_RewardForStart.m_aTokens.Count(), 2u);
    EXPECT_TRUE(program.m_RewardForStart.m_aTokens[0].EqualsName("A"));
    EXPECT_TRUE(program.m_RewardForStart.m_aTokens[1].EqualsName("B"));
}

// Checks the constructed defaults first, then that a partly filled element changes just the values
// it names.
TEST(CareerTutorialStepRecord, ABareStepKeepsItsDefaults)
{
    DB::CareerTutorialStep step;
    Read(step, "<TutorialStep/>");
    // Without a Key the id stays empty; reading the record still goes through.
    EXPECT_TRUE(step.GetId().IsEmpty());
    EXPECT_EQ(step.m_szFSMLabel, "none");
    EXPECT_EQ(step.m_szFromState, "any");
    EXPECT_EQ(step.m_szToState, "any");
    EXPECT_TRUE(step.m_bNextStepAfterEvent);
    // An unset button list holds the id named NONE, which differs from an empty id, so code
    // testing for emptiness would not recognise it.
    const CObjectId none("NONE");
    const DB::CareerPagesConfig& p = step.m_PagesConfig;
    for (const CObjectId* list : {&p.m_oMainMenuButtonList, &p.m_oShopButtonList, &p.m_oPreRaceButtonList,
                                  &p.m_oGarageButtonList, &p.m_oEditCarsButtonList, &p.m_oOfficeButtonList})
        EXPECT_TRUE(list->IsEqual(none));

    DB::CareerTutorialStep read;
    Read(read, R"(<TutorialStep Key="S"><FSMLabel>HUB</FSMLabel><NextStepAfterEvent>false</NextStepAfterEvent>
        <PagesConfig><ShopButtonList>SHOP_TUTORIAL</ShopButtonList></PagesConfig></TutorialStep>)");
    EXPECT_EQ(read.m_szFSMLabel, "HUB");
    EXPECT_FALSE(read.m_bNextStepAfterEvent);
    EXPECT_TRUE(read.m_PagesConfig.m_oShopButtonList.EqualsName("SHOP_TUTORIAL"));
    // A PagesConfig element that names one list leaves the others at NONE; its presence does not
    // clear the block.
    EXPECT_TRUE(read.m_PagesConfig.m_oOfficeButtonList.IsEqual(none));
}

TEST(CareerTournamentRecord, TheDateReadsDayMonthYear)
{
    DB::CareerTournament tournament;
    Read(tournament, R"(<Tournament Key="CUP"><Track>SSS</Track><Date>5/11/2011</Date></Tournament>)");
    // Day and month differ and both would be valid in either place, so a reader that swapped them
    // would give 11 and 5 and fail here.
    EXPECT_EQ(tournament.m_Date.m_ucDay, 5);
    EXPECT_EQ(tournament.m_Date.m_ucMonth, 11);
    EXPECT_EQ(tournament.m_Date.m_usYear, 2011);
    // No participant limit is given, so the default of 16 stands.
    EXPECT_EQ(tournament.m_iMaxNumOfPartecipants, 16);
}

// Both texts reuse one element name at two depths. The readers have to tell the levels apart by
// position, because the name alone does not separate container, row and value.
TEST(CareerRewardRecords, OrganizationRewardsAndRespectRowsAreTheRecordsChildren)
{
    DB::CareerOrganizationRewards rewards;
    Read(rewards, R"(<OrganizationRewards Key="R"><OrganizationRewards Credits="3"/><OrganizationRewards Reputation="4"/></OrganizationRewards>)");
    ASSERT_EQ(rewards.m_aRewards.Count(), 2u);
    EXPECT_EQ(rewards.m_aRewards[0]->m_iCredits, 3);
    EXPECT_EQ(rewards.m_aRewards[1]->m_iReputation, 4);

    DB::CareerRespectTable table;
    Read(table, R"(<CareerRespectTable Key="T"><Respect><MinPosition>1</MinPosition><MaxPosition>3</MaxPosition><Respect>20</Respect></Respect><respect/></CareerRespectTable>)");
    // The lower-case element makes no row, and the Respect nested inside the first row is that
    // row's value of 20. Counting nested matches would give two.
    ASSERT_EQ(table.m_aRows.Count(), 1u);
    EXPECT_EQ(table.m_aRows[0]->m_iRespect, 20);
    EXPECT_EQ(table.m_aRows[0]->m_iMaxPosition, 3);
}

// Covers records that mix children and attributes, along with the values kept when an element or
// part of one is left out.
TEST(CareerShopRecords, UpgradeValuesTeamCarAndSponsorDefaults)
{
    DB::CareerVehicle car;
    Read(car, R"(<CareerVehicle Key="C"><DefaultUpgradeValue><Upgrade>U1</Upgrade><Value>2</Value></DefaultUpgradeValue>
        <DefaultUpgradeValue><Upgrade>U2</Upgrade></DefaultUpgradeValue>
        <DefaultUpgradeValue><Upgrade>U3</Upgrade><Value>5</Value></DefaultUpgradeValue></CareerVehicle>)");
    ASSERT_EQ(car.m_aDefaultUpgradeValue.Count(), 3u);
    const char* upgrades[] = {"U1", "U2", "U3"};
    // The middle entry has no Value and reads as 0. Since each upgrade and its value share one
    // element, the 5 stays with U3 instead of sliding forward to U2.
    const int32_t values[] = {2, 0, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(car.m_aDefaultUpgradeValue[i]->m_oUpgrade.EqualsName(upgrades[i]));
        EXPECT_EQ(car.m_aDefaultUpgradeValue[i]->m_iValue, values[i]);
    }

    // The vehicle is taken from the attribute. The same name written as a child element is ignored
    // and leaves the id empty.
    DB::CareerQELTeamInfo byChild;
    Read(byChild, R"(<CareerQELTeamInfo Key="T"><Vehicle>CAR</Vehicle></CareerQELTeamInfo>)");
    EXPECT_TRUE(byChild.m_oVehicle.IsEmpty());
    DB::CareerQELTeamInfo byAttribute;
    Read(byAttribute, R"(<CareerQELTeamInfo Key="T" Vehicle="CAR"/>)");
    EXPECT_TRUE(byAttribute.m_oVehicle.EqualsName("CAR"));

    DB::CareerSponsor sponsor;
    Read(sponsor, R"(<CareerSponsor Key="S"><MinimumPR>3</MinimumPR></CareerSponsor>)");
    EXPECT_FLOAT_EQ(sponsor.m_fXpMultiplier, 1.0f);
    EXPECT_EQ(sponsor.m_iMinimumPR, 3);

    DB::CareerColor color;
    // One channel is written in lower case and one in upper case, and both are read, since single
    // values match without regard to case.
    Read(color, R"(<CareerColor Key="C"><r>200</r><G>10</G></CareerColor>)");
    EXPECT_EQ(color.m_iR, 200);
    EXPECT_EQ(color.m_iG, 10);
}

// Both record types store their skills in the same three numbered members but fill them from
// different element names. Feeding each the other's text must leave zeros, so a mix-up of readers
// shows. The root is called P, so the readers do not insist on its name.
TEST(CareerOfficeRecords, EachStaffReaderKnowsOnlyItsOwnSkills)
{
    const char* staffKeys = R"(<P Key="X"><PR>1</PR><Negotiation>2</Negotiation><Efficiency>3</Efficiency></P>)";
    const char* mechanicKeys = R"(<P Key="X"><Research>4</Research><Development>5</Development><Ability>6</Ability></P>)";
    DB::CareerStaffMember staffWithMechanicKeys;
    Read(staffWithMechanicKeys, mechanicKeys);
    EXPECT_EQ(staffWithMechanicKeys.m_iFirstSkill, 0);
    EXPECT_EQ(staffWithMechanicKeys.m_iSecondSkill, 0);
    EXPECT_EQ(staffWithMechanicKeys.m_iThirdSkill, 0);
    DB::CareerMechanic mechanicWithStaffKeys;
    Read(mechanicWithStaffKeys, staffKeys);
    EXPECT_EQ(mechanicWithStaffKeys.m_iFirstSkill, 0);
    EXPECT_EQ(mechanicWithStaffKeys.m_iThirdSkill, 0);
    DB::CareerMechanic mechanic;
    Read(mechanic, mechanicKeys);
    // Research, Development and Ability land in first, second and third place, in that order; code
    // using the numbered members depends on this mapping.
    EXPECT_EQ(mechanic.m_iFirstSkill, 4);
    EXPECT_EQ(mechanic.m_iSecondSkill, 5);
    EXPECT_EQ(mechanic.m_iThirdSkill, 6);
    // The text says nothing about gender, so the default of true remains.
    EXPECT_TRUE(mechanic.m_bIsMale);
}

// Three records whose id or level does not come from the usual place: a Key is ignored or
// overruled in two of them, and a level number is not derived from its position.
TEST(CareerOfficeRecords, ResearchSlotsTakeTheirIdFromIdAndLevelsFromTheirAttribute)
{
    DB::CareerResearchSlots slots;
    Read(slots, R"(<Slots Key="OFFICE"><Slot><SkillPoint>1</SkillPoint></Slot></Slots>)");
    EXPECT_TRUE(slots.GetId().IsEmpty());
    ASSERT_EQ(slots.m_aSlots.Count(), 1u);

    DB::CareerUpgradeLevels levels;
    Read(levels, R"(<UpgradeLevels Key="L"><Upgrade>U</Upgrade><Level><Cost>5</Cost></Level><Level Level="2"/></UpgradeLevels>)");
    ASSERT_EQ(levels.m_aLevels.Count(), 2u);
    // A level without the attribute stays at 0. Levels are not numbered by their place in the
    // list, so the entry after it is 2 because its attribute says so.
    EXPECT_EQ(levels.m_aLevels[0]->m_iLevel, 0);
    EXPECT_EQ(levels.m_aLevels[0]->m_iCost, 5);
    EXPECT_EQ(levels.m_aLevels[1]->m_iLevel, 2);

    DB::CareerCategoryUpgrade category;
    Read(category, R"(<CareerCategoryUpgrade Key="IGNORED"><Category>QEL</Category><Upgrade>L</Upgrade></CareerCategoryUpgrade>)");
    // The Category child supplies the id, and the Key on the element does not win over it.
    EXPECT_TRUE(category.GetId().EqualsName("QEL"));
}

// The reader is handed the parent of the tables and gathers office and garage slots in one pass.
// Repeated tables add to the same list instead of replacing it.
TEST(CareerOfficeRecords, EmployeeSlotTablesAddUpAndIgnoreChildValues)
{
    XmlText doc("career_slots.xml", R"(<Root>
        <CareerOfficeSlotsTable><CareerOfficeSlots Quantity="1" MinimumReputation="0"/></CareerOfficeSlotsTable>
        <CareerOfficeSlotsTable><CareerOfficeSlots Quantity="2" MinimumReputation="100"/>
          <CareerOfficeSlots><Quantity>9</Quantity><MinimumReputation>9</MinimumReputation></CareerOfficeSlots></CareerOfficeSlotsTable>
        <CareerGarageSlotsTable><CareerGarageSlots Quantity="1" MinimumReputation="50"/></CareerGarageSlotsTable>
        <careergarageslotstable><CareerGarageSlots Quantity="7"/></careergarageslotstable>
      </Root>)");
    DB::CareerOfficeSlotsTable office;
    office.LoadEmployeeSlots(doc.Root());
    // One slot from the first table plus two from the second make three, all within a single
    // package.
    ASSERT_EQ(office.GetItemCount(), 3u);
    EXPECT_EQ(office.GetPackageCount(), 1u);
    EXPECT_EQ(office.GetItem(1)->m_iQuantity, 2);
    // This entry gives its numbers as child elements, which are not read. It is still added, with
    // both numbers at 0.
    EXPECT_EQ(office.GetItem(2)->m_iQuantity, 0);
    EXPECT_EQ(office.GetItem(2)->m_iMinimumReputation, 0);
    // The garage table in lower case is passed over, so its quantity of 7 never arrives.
    ASSERT_EQ(office.m_GarageSlots.GetItemCount(), 1u);
    EXPECT_EQ(office.m_GarageSlots.GetItem(0)->m_iMinimumReputation, 50);
}

// These defaults apply whenever a settings file leaves a value out, so changing one alters what
// such a file means.
TEST(CareerSettingsRecord, AnEmptyRootKeepsTheDefaults)
{
    DB::CareerSettings settings;
    Read(settings, "<Career/>");
    EXPECT_EQ(settings.m_iCareerYear, 2011);
    EXPECT_EQ(settings.m_iStartingCredits, 0);
    EXPECT_EQ(settings.m_iStartingReputation, 0);
    EXPECT_EQ(settings.m_iUpdatesDaysStep, 7);
    EXPECT_EQ(settings.m_iMaxMoney, 999999999);
    EXPECT_EQ(settings.m_iMaxReputation, 999999999);
    EXPECT_FLOAT_EQ(settings.m_fSideSponsorPercentage, 5.0f);
    EXPECT_EQ(settings.m_iMaxResearchSlot, 4);
    EXPECT_TRUE(settings.m_oCommonUpgradesCategory.EqualsName("QEL"));
    EXPECT_EQ(settings.m_PilotTierTable.GetPackageCount(), 0u);
}

// A misspelt letter case is harmless for a single value, but makes a whole container disappear
// without an error.
TEST(CareerSettingsRecord, SingleValuesIgnoreCaseContainersNeedTheExactName)
{
    DB::CareerSettings settings;
    Read(settings, R"(<Career>
        <careeryear>2015</careeryear>
        <pilottiertable><PilotTier><Level>1</Level><Percentage>50</Percentage></PilotTier></pilottiertable>
        <CareerCategoryList><careercategory Key="LOWER"/><CareerCategory Key="QEL"/></CareerCategoryList>
        <TeamManager Key="M"><PR>3</PR><Research>9</Research></TeamManager>
        <ChiefEngineer Key="E"><PR>9</PR><Research>4</Research></ChiefEngineer>
        <ExcludeEventList>E1</ExcludeEventList><ExcludeEventList>E2</ExcludeEventList><ExcludeEventList>E3</ExcludeEventList>
        <RewardForNonUnlockableTokens Credits="5"><Token>A</Token></RewardForNonUnlockableTokens>
        <RewardForNonUnlockableTokens Credits="6"><Token>B</Token></RewardForNonUnlockableTokens>
      </Career>)");
    EXPECT_EQ(settings.m_iCareerYear, 2015);
    EXPECT_EQ(settings.m_PilotTierTable.GetItemCount(), 0u);
    // The exact-name rule also holds inside a container: LOWER is dropped and QEL becomes the
    // first item.
    ASSERT_EQ(settings.m_CareerCategoryList.GetItemCount(), 1u);
    EXPECT_TRUE(settings.m_CareerCategoryList.GetItem(0)->GetId().EqualsName("QEL"));
    // Each element carries both PR and Research, with 9 as the value that must not be picked. The
    // manager takes its first skill from PR, the engineer from Research.
    EXPECT_EQ(settings.m_TeamManager.m_iFirstSkill, 3);
    EXPECT_EQ(settings.m_ChiefEngineer.m_iFirstSkill, 4);
    ASSERT_EQ(settings.m_aExcludeEventList.Count(), 3u);
    EXPECT_TRUE(settings.m_aExcludeEventList[2].EqualsName("E3"));
    // The lookup is given a freshly built id, so events match by name value and not by object
    // identity.
    EXPECT_TRUE(settings.IsExcludedEvent(CObjectId("E2")));
    EXPECT_FALSE(settings.IsExcludedEvent(CObjectId("E4")));
    // The later Credits replaces the earlier one, giving 6 and not a sum of 11, while the tokens
    // of both elements are kept.
    EXPECT_EQ(settings.m_RewardForNonUnlockableTokens.m_iCredits, 6);
    EXPECT_EQ(settings.m_RewardForNonUnlockableTokens.m_aTokens.Count(), 2u);
}

// Follows one document through the objective tables, and checks that a value and the fact that it
// was given are recorded separately, since a default can look like real data.
TEST(CareerObjectiveRecords, GroupsNumbersAndPresenceFlags)
{
    DB::CareerObjectives objectives;
    XmlText doc("career_objectives.xml", R"(<CareerObjectives>
        <ChampionshipObjectivesTable><ObjectivesGroup NumberOfRallies="3" NumberOfStages="9">
          <ObjectiveLevel LevelValue="1"><CareerChampionshipObjective Key="C"/><CareerSSSObjective Key="NOT_HERE"/>
            <CareerRallyObjective Key="R0" TimeToBeat="0"/><CareerRallyObjective Key="R1"/></ObjectiveLevel>
          <ObjectiveLevel LevelValue="2"><CareerStageObjective Key="S" DontUseRewind="sometimes"><CarDamage CarPart="P"/></CareerStageObjective>
            <CareerStageObjective Key="S2" DontUseRewind="True" Position="0"/></ObjectiveLevel>
        </ObjectivesGroup></ChampionshipObjectivesTable>
        <RallyObjectivesTable><ObjectivesGroup NumberOfStages="4"/></RallyObjectivesTable>
        <HiddenObjectivesTable><Objectives Key="H" DriftLength="0" PositionToReachMin="5">
          <SpecificSplineStartPosition>10</SpecificSplineStartPosition><SpecificSplineStartPosition>20</SpecificSplineStartPosition>
          <Reward Credits="1"/><Reward Credits="2"/></Objectives></HiddenObjectivesTable>
        <SSSObjective Key="SSS"/>
        <TextEntryBind Param="P1"><TextEntry entry="FIRST" row="0"/><TextEntry entry="SECOND" row="0"/></TextEntryBind>
        <TextEntryBind Param="P1"><TextEntry entry="THIRD" row="0"/></TextEntryBind>
        <TextEntryBind Param="P2"><Other/><TextEntry entry="LATE" row="0"/></TextEntryBind>
      </CareerObjectives>)");
    objectives.LoadFromXml(doc.Root());
    ASSERT_EQ(objectives.m_ChampionshipObjectives.GetItemCount(), 1u);
    const DB::CareerObjectivesGroup* group = objectives.m_ChampionshipObjectives.GetItem(0);
    // The championship group also carries NumberOfStages="9", but its number comes from
    // NumberOfRallies. A rally group uses NumberOfStages, hence the 4 on the next line.
    EXPECT_EQ(group->m_iNumber, 3);
    EXPECT_EQ(objectives.m_RallyObjectives.GetItem(0)->m_iNumber, 4);
    ASSERT_EQ(group->m_aLevels.Count(), 2u);
    // Four children are given; the SSS objective is not accepted inside a level, which leaves the
    // championship objective followed by the two rally ones.
    ASSERT_EQ(group->m_aLevels[0]->m_aObjectives.Count(), 3u);

    const auto* champ = group->m_aLevels[0]->m_aObjectives[0];
    // The array holds base pointers, so the type descriptor must be confirmed before the
    // static_cast below; a wrong cast would read unrelated memory.
    ASSERT_EQ(champ->GetTypeDescriptor(), &DB::CareerChampionshipObjective::kType);
    const auto* c = static_cast<const DB::CareerChampionshipObjective*>(champ);
    // 25 is the default position. It could pass for a given one, so the presence flag has to be
    // consulted.
    EXPECT_EQ(c->m_iPosition, 25);
    EXPECT_FALSE(c->m_bHasPosition);

    const auto* r0 = static_cast<const DB::CareerRallyObjective*>(group->m_aLevels[0]->m_aObjectives[1]);
    EXPECT_EQ(r0->GetTypeDescriptor(), &DB::CareerRallyObjective::kType);
    // A time of 0 that was written out counts as given, whereas the next objective has 4000 merely
    // by default. Testing the number against zero would get both wrong.
    EXPECT_EQ(r0->m_fTimeToBeat, 0.0f);
    EXPECT_TRUE(r0->m_bHasTimeToBeat);
    const auto* r1 = static_cast<const DB::CareerRallyObjective*>(group->m_aLevels[0]->m_aObjectives[2]);
    EXPECT_FLOAT_EQ(r1->m_fTimeToBeat, 4000.0f);
    EXPECT_FALSE(r1->m_bHasTimeToBeat);

    const auto* s = static_cast<const DB::CareerStageObjective*>(group->m_aLevels[1]->m_aObjectives[0]);
    // The word sometimes is no accepted flag, so neither the value nor its presence flag is set,
    // although the attribute exists.
    EXPECT_FALSE(s->m_bDontUseRewind);
    EXPECT_FALSE(s->m_bHasDontUseRewind);
    // Car damage has its own presence flag, set here by a child element and left false for the
    // objective without one.
    EXPECT_TRUE(s->m_bCarDamageGiven);
    EXPECT_EQ(s->m_aCarDamage.Count(), 1u);
    const auto* s2 = static_cast<const DB::CareerStageObjective*>(group->m_aLevels[1]->m_aObjectives[1]);
    EXPECT_TRUE(s2->m_bDontUseRewind);
    EXPECT_TRUE(s2->m_bHasDontUseRewind);
    EXPECT_TRUE(s2->m_bHasPosition);
    EXPECT_EQ(s2->m_iPosition, 0);
    EXPECT_FALSE(s2->m_bCarDamageGiven);

    ASSERT_EQ(objectives.m_HiddenObjectives.GetItemCount(), 1u);
    const DB::CareerHiddenObjective* h = objectives.m_HiddenObjectives.GetItem(0);
    // A repeated single value keeps the last one, so 20 replaces 10, whereas the repeated Reward
    // elements below accumulate.
    EXPECT_EQ(h->m_iSpecificSplineStartPosition, 20);
    EXPECT_TRUE(h->Has(DB::CareerHiddenObjective::kSpecificSplineStartPosition));
    EXPECT_FALSE(h->Has(DB::CareerHiddenObjective::kSpecificSplineEndPosition));
    // A drift length of 0 still marks the field as given; the jump height is absent and stays
    // unmarked.
    EXPECT_TRUE(h->Has(DB::CareerHiddenObjective::kDriftLength));
    EXPECT_FALSE(h->Has(DB::CareerHiddenObjective::kJumpHeight));
    // Minimum and maximum are read independently. With just the minimum given, the result is 5 and
    // 1, and the reader neither swaps nor adjusts them.
    EXPECT_EQ(h->m_iPositionToReachMin, 5);
    EXPECT_EQ(h->m_iPositionToReachMax, 1);
    EXPECT_EQ(h->m_aRewards.Count(), 2u);
    EXPECT_TRUE(objectives.m_SSSObjective.GetId().EqualsName("SSS"));

    // Three binds name two parameters. The second bind for P1 adds no entry and does not replace
    // the first, so FIRST is found and not THIRD.
    ASSERT_EQ(objectives.m_TextEntryBinds.Count(), 2u);
    const TextLib::TextEntry* p1 = objectives.m_TextEntryBinds.Find(CObjectId("P1"));
    ASSERT_NE(p1, nullptr);
    EXPECT_TRUE(p1->GetId().EqualsName("FIRST"));
    // The first child of a bind decides, also when it is no text.
    const TextLib::TextEntry* p2 = objectives.m_TextEntryBinds.Find(CObjectId("P2"));
    // The bind is registered even though its first child is no text entry, so a lookup that
    // succeeds does not promise usable text.
    ASSERT_NE(p2, nullptr);
    EXPECT_FALSE(p2->GetId().EqualsName("LATE"));
}

} // namespace
