// Every database record reads its fields from child elements named like them (a-z in any
// case) and keeps its defaults for whatever the file leaves out or spells wrongly.
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Pilot.h"
#include "libs/db/RefusedValues.h"
#include "libs/db/StageRecords.h"
#include "libs/db/TableRecords.h"
#include "libs/db/Team.h"
#include "libs/db/VehicleRecords.h"

#include <gtest/gtest.h>

#include <iterator>

#include "DbTestSupport.h"

namespace {

// Reads the first element named `tag` under the root of the text into a record.
template <typename R>
void ReadRecord(R& record, const std::string& xml, const char* tag)
{
    // The document lives only for this call, while the tests look at the record afterwards, so
    // whatever a record keeps has to outlast the XML it was read from.
    dbtest::XmlText doc("Record.xml", "<Root>" + xml + "</Root>");
    // This leaves only the helper, not the test that called it. The test then goes on with an
    // unread record and its own checks fail too.
    ASSERT_NE(doc.Child(tag), nullptr) << xml;
    record.LoadFromXml(doc.Child(tag));
}

} // namespace

TEST(DatabaseRecords, DriversKeepTheirDefaultsAndReadNamesInAnyCase)
{
    DB::Pilot plain;
    // Mixes a comment, an unknown element and a refused bool between good values. None of them may
    // stop the reading, as the last element is still expected to arrive.
    ReadRecord(plain, "<Pilot Key=\"P1\"><Number>7</Number><!-- note --><unknown>x</unknown>"
                      "<IsMan>0</IsMan><xlastid>12</xlastid></Pilot>",
               "Pilot");
    EXPECT_TRUE(plain.GetId().EqualsName("P1"));
    EXPECT_TRUE(plain.GetTeam().EqualsName("FakeTeam")) << "no team given";
    EXPECT_TRUE(plain.IsMan()) << "\"0\" is not a bool word";
    EXPECT_TRUE(plain.IsCodriverMan());
    EXPECT_EQ(plain.GetNumber(), 7);
    EXPECT_EQ(plain.GetXLastId(), 12) << "lower-case names match";

    DB::Pilot woman;
    // Uses two spellings of false, "False" and "no", because both flags are true by default and
    // only a word that is understood can change them.
    ReadRecord(woman, "<Pilot Key=\"P2\"><Team>T1</Team><IsMan>False</IsMan><CodriverIsMan>no</CodriverIsMan>"
                      "<ShortName entry=\"P2_SHORT\" row=\"0\"/><TyreManufacturer>TM</TyreManufacturer></Pilot>",
               "Pilot");
    EXPECT_FALSE(woman.IsMan());
    EXPECT_FALSE(woman.IsCodriverMan());
    EXPECT_TRUE(woman.GetTeam().EqualsName("T1"));
    // The short name is a reference to a text entry, so what is checked is the id from its
    // attribute and not any displayed text.
    EXPECT_TRUE(woman.GetShortName().HasId(ZUN::CObjectId("P2_SHORT")));
    EXPECT_TRUE(woman.GetTyreManufacturer().EqualsName("TM"));
}

TEST(DatabaseRecords, TeamsKeepTheirLiveriesInDocumentOrder)
{
    DB::Team team;
    // Other elements stand between the liveries. They must neither end the list nor take up an
    // index, so P3 is found at index 2.
    ReadRecord(team, "<Team Key=\"T1\"><teamid>4</teamid><Livery><Pilot>P1</Pilot><Icon>a.dds</Icon></Livery>"
                     "<QELVehicle>CAR</QELVehicle><Livery><Pilot>P2</Pilot></Livery>"
                     "<Livery><Pilot>P3</Pilot><GFXLivery>L3</GFXLivery></Livery><TextureSet>set</TextureSet></Team>",
               "Team");
    EXPECT_EQ(team.GetTeamId(), 4);
    EXPECT_TRUE(team.GetVehicle().EqualsName("CAR"));
    ASSERT_EQ(team.GetLiveryCount(), 3u);
    ASSERT_NE(team.GetLivery(2), nullptr);
    EXPECT_TRUE(team.GetLivery(2)->m_oPilot.EqualsName("P3"));
    EXPECT_TRUE(team.GetLivery(2)->m_oGFXLivery.EqualsName("L3"));
    EXPECT_EQ(team.GetLivery(0)->m_szIcon, "a.dds");
    // One past the last livery answers null, so callers can walk the list until then but have to
    // check before they dereference.
    EXPECT_EQ(team.GetLivery(3), nullptr);
    EXPECT_EQ(team.GetTextureSet(), "set");
}

TEST(DatabaseRecords, VehiclesTakeTheirLowerCaseKeyAndPartialCockpits)
{
    DB::Vehicle wrongKey;
    // Attribute names are matched exactly, unlike element names. Vehicles and tracks use "key"
    // while drivers, teams and rallies use "Key", and the wrong spelling leaves the id empty
    // without stopping the read.
    ReadRecord(wrongKey, "<Vehicle Key=\"CAR\"/>", "Vehicle");
    EXPECT_TRUE(wrongKey.GetId().IsEmpty()) << "vehicles are keyed by \"key\"";

    DB::Vehicle car;
    // Set by hand before reading, so that a gauge value the file leaves out can be told from one
    // put back to a default.
    car.m_Cockpit.m_iFloorRPM = 11;
    car.m_Cockpit.m_iMaxAngle = 22;
    ReadRecord(car, "<Vehicle key=\"CAR\"><Cockpit><MaxRPM>8000</MaxRPM></Cockpit><Weight>1230.5</Weight>"
                    "<Category>QEL_OPEN</Category><AudioKit>KIT</AudioKit></Vehicle>",
               "Vehicle");
    EXPECT_TRUE(car.GetId().EqualsName("CAR"));
    EXPECT_EQ(car.m_Cockpit.m_iMaxRPM, 8000);
    EXPECT_EQ(car.m_Cockpit.m_iFloorRPM, 11) << "gauge values not given stay";
    EXPECT_EQ(car.m_Cockpit.m_iMaxAngle, 22);
    EXPECT_FLOAT_EQ(car.m_fWeight, 1230.5f);
    EXPECT_TRUE(car.m_oCategory.EqualsName("QEL_OPEN"));
    EXPECT_TRUE(car.m_oAudioKit.EqualsName("KIT"));
}

TEST(DatabaseRecords, TracksAndRalliesKeepListsAndDefaults)
{
    DB::Track wrongKey;
    ReadRecord(wrongKey, "<Track Key=\"S1\"/>", "Track");
    EXPECT_TRUE(wrongKey.GetId().IsEmpty());
    EXPECT_EQ(wrongKey.m_iLapCount, 1) << "one lap unless told";

    DB::Track track;
    // Backgrounds and terrains alternate, and each kind goes to its own list in document order.
    // The empty Background adds no entry, while the Terrain without a percentage does.
    ReadRecord(track, "<Track key=\"S1\"><Background>a</Background><IsSuperSingleStage>yes</IsSuperSingleStage>"
                      "<Terrain Key=\"GRAVEL\"><Percentage>70</Percentage></Terrain><Background>b</Background>"
                      "<Terrain Key=\"TARMAC\"/><Background/></Track>",
               "Track");
    EXPECT_TRUE(track.m_bIsSuperSingleStage);
    EXPECT_EQ(track.GetBackgroundAt(1), "b");
    EXPECT_EQ(track.GetBackgroundAt(2), "") << "a text-less list child adds nothing";
    ASSERT_NE(track.GetTerrainShareAt(1), nullptr);
    EXPECT_EQ(track.GetTerrainShareAt(0)->m_iPercentage, 70);
    EXPECT_TRUE(track.GetTerrainShareAt(1)->m_oId.EqualsName("TARMAC"));
    EXPECT_EQ(track.GetTerrainShareAt(2), nullptr);

    DB::Rally rally;
    // Five stages are spread among the other elements, so the test fails if a stage is lost or if
    // a different child breaks the order.
    ReadRecord(rally, "<Rally Key=\"R1\"><Stage>S1</Stage><Name entry=\"R1_NAME\" row=\"0\"/><Stage>S2</Stage>"
                      "<Date>3/9/2011</Date><Stage>S3</Stage><Logo>l</Logo><Stage>S4</Stage><Map>m1</Map>"
                      "<Stage>S5</Stage><Group>G1</Group></Rally>",
               "Rally");
    const char* stages[] = {"S1", "S2", "S3", "S4", "S5"};
    ASSERT_EQ(rally.m_aStage.Count(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(rally.m_aStage[i].EqualsName(stages[i])) << i;
    // The date's text is day, month, year: "3/9/2011" is day 3 of month 9.
    EXPECT_EQ(rally.m_Date.m_ucDay, 3);
    EXPECT_EQ(rally.m_Date.m_ucMonth, 9);
    EXPECT_EQ(rally.m_Date.m_usYear, 2011);
    // The file gives no duration, so this is the default of one.
    EXPECT_EQ(rally.m_iDuration, 1);
    EXPECT_EQ(rally.GetMapAt(0), "m1");
    // Past the end of the list the text getters answer an empty text, where the getters of terrain
    // shares and liveries answer null.
    EXPECT_EQ(rally.GetMapAt(1), "");
}

TEST(DatabaseRecords, ValuesOutOfTheirRangeAreRefusedByKeyAndTheRestIsRead)
{
    // It is never passed to the reads, yet it holds their refusals at the end. It therefore has to
    // exist before the first record is read and stay alive until its entries have been checked.
    DB::RefusedValues refused;
    DB::Track track;
    // A value other than the untouched 0 that MapScaleX shows below, so a refused number is seen
    // to leave the field alone and not to clear it.
    track.m_fMapScaleY = 3.0f;
    ReadRecord(track, "<Track key=\"S_BAD\"><LapCount>-3</LapCount><MapScaleX>inf</MapScaleX>"
                      "<MapScaleY>nan</MapScaleY><Length>1200</Length></Track>",
               "Track");
    EXPECT_EQ(track.m_iLapCount, 1) << "a negative lap count leaves the default";
    EXPECT_EQ(track.m_fMapScaleX, 0.0f);
    EXPECT_EQ(track.m_fMapScaleY, 3.0f) << "the value held before stays";
    EXPECT_EQ(track.m_iLength, 1200) << "the rest of the record is read";

    // The edge of the rule: 0 is the lowest lap count accepted and -3 was refused. It also differs
    // from the default of 1, so the 0 must come from the file.
    DB::Track zeroLaps;
    ReadRecord(zeroLaps, "<Track key=\"S_ZERO\"><LapCount>0</LapCount><MapScaleX>-2.5</MapScaleX></Track>", "Track");
    EXPECT_EQ(zeroLaps.m_iLapCount, 0) << "a count of none is a count";
    EXPECT_EQ(zeroLaps.m_fMapScaleX, -2.5f) << "a finite scale is taken whatever its sign";

    DB::RandomObjectType objects;
    ReadRecord(objects, "<RandomObjectType Key=\"CROWD\"><Item Object=\"FLAGS\"><Probability>NaN</Probability>"
                        "<Default>yes</Default></Item></RandomObjectType>",
               "RandomObjectType");
    ASSERT_EQ(objects.m_aItems.Count(), 1u);
    EXPECT_EQ(objects.m_aItems[0]->m_fProbability, 0.0f);
    // The refused probability comes first in the item, so this shows that the item's remaining
    // values are still read.
    EXPECT_TRUE(objects.m_aItems[0]->m_bDefault);

    // Refusals are listed in the order they are met, with the text as the file spells it. A keyed
    // record is named with its key, while an item has only its element name and does not mention
    // CROWD.
    const char* expected[] = {
        "Track \"S_BAD\": LapCount \"-3\" is below 0",
        "Track \"S_BAD\": MapScaleX \"inf\" is not a finite number",
        "Track \"S_BAD\": MapScaleY \"nan\" is not a finite number",
        "Item: Probability \"NaN\" is not a finite number",
    };
    // The exact count also shows that zero laps and the negative scale added no entry, and it
    // keeps the loop below within the list.
    ASSERT_EQ(refused.GetEntries().Count(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(refused.GetEntries()[i], expected[i]);
}

TEST(DatabaseRecords, ExcludeListsAreNamedByTheirNameAttribute)
{
    DB::Exclude exclude;
    // Carries both attributes to show that Name becomes the id and Key is passed over. The flag is
    // given in capitals because bool words are read in any case.
    ReadRecord(exclude, "<Exclude Name=\"NO_SNOW\" Key=\"other\" Excluded=\"TRUE\"><Item>S1</Item><Item>S2</Item></Exclude>",
               "Exclude");
    EXPECT_TRUE(exclude.GetId().EqualsName("NO_SNOW"));
    EXPECT_TRUE(exclude.m_bExcluded);
    EXPECT_TRUE(exclude.GetItemAt(1).EqualsName("S2"));
    // Only two items are given, and an index past them answers an empty id.
    EXPECT_TRUE(exclude.GetItemAt(2).IsEmpty());

    DB::Exclude unchanged;
    // Set to true first, so that a word which is no bool can be seen to leave the flag as it was
    // and not to turn it off.
    unchanged.m_bExcluded = true;
    ReadRecord(unchanged, "<Exclude Name=\"X\" Excluded=\"maybe\"/>", "Exclude");
    EXPECT_TRUE(unchanged.m_bExcluded);
}

TEST(DatabaseRecords, ChallengeRoutePointsKeepWhatIsNotGiven)
{
    DB::Challenge challenge;
    // The start point in the file gives only a position. This offset must survive, because the
    // point is filled in place and not replaced as a whole.
    challenge.m_StartPoint.m_fLeftObjOffset = 4.0f;
    ReadRecord(challenge, "<Challenge Key=\"C1\"><StartPoint><Position>120.5</Position></StartPoint>"
                          "<EndPoint><Position>900</Position><RightObjOffset>2</RightObjOffset></EndPoint>"
                          "<TimeToBeat>95.5</TimeToBeat></Challenge>",
               "Challenge");
    EXPECT_FLOAT_EQ(challenge.m_StartPoint.m_fPosition, 120.5f);
    EXPECT_FLOAT_EQ(challenge.m_StartPoint.m_fLeftObjOffset, 4.0f);
    EXPECT_FLOAT_EQ(challenge.m_EndPoint.m_fRightObjOffset, 2.0f);
    EXPECT_FLOAT_EQ(challenge.m_fTimeToBeat, 95.5f);
}

TEST(DatabaseRecords, PointsTablesCountExactItemsAndFallBack)
{
    DB::PointsTable table;
    // The items that count are 25, 18 and -1. The lower-case one is passed over, although elements
    // of that kind match in any case elsewhere in the records, and the last stands apart from the
    // others.
    ReadRecord(table, "<PointsTable Key=\"Championship\"><Item>25</Item><Item>18</Item><item>99</item>"
                      "<DefaultPoints>0</DefaultPoints><RetirePoints>0</RetirePoints><Item>-1</Item></PointsTable>",
               "PointsTable");
    ASSERT_EQ(table.m_aItems.Count(), 3u) << "\"item\" is not an item";
    // Positions count from 0. Position 2 has an item, but its -1 gives 0 points, the same as
    // positions 3 and 4, which have no item.
    const int32_t expected[] = {25, 18, 0, 0, 0};
    for (uint32_t p = 0; p < 5; ++p) EXPECT_EQ(table.GetPointsForPosition(p), expected[p]) << p;
    uint32_t index = 0;
    // The -1 returned here equals the last item's value, so it cannot show by itself that the
    // index was out of range. The index written back does: 3 is the item count, one past the last
    // item's index of 2.
    EXPECT_EQ(table.GetItemAt(7, &index), -1);
    EXPECT_EQ(index, 3u);
}

TEST(DatabaseRecords, SmallTablesReadTheirSubRecords)
{
    DB::ButtonList buttons;
    ReadRecord(buttons, "<ButtonList Key=\"MAIN\"><Button><Name>Go</Name><Visible>true</Visible></Button>"
                        "<button><Name>lower</Name></button><Button/></ButtonList>",
               "ButtonList");
    // The lower-case button is passed over and the empty one is kept with its defaults, which
    // leaves two of the three.
    ASSERT_EQ(buttons.m_aButtons.Count(), 2u);
    EXPECT_EQ(buttons.m_aButtons[0]->m_szName, "Go");
    EXPECT_TRUE(buttons.m_aButtons[0]->m_bVisible);
    EXPECT_EQ(buttons.m_aButtons[1]->m_szState, "DEFAULT");

    // A button's texts name their entries by attribute; a name written as the element's text
    // is not one, and the text stays empty.
    DB::ButtonList bar;
    // The first button names its texts by attribute and the second writes them as element text, so
    // both forms pass through the same read.
    ReadRecord(bar, "<ButtonList Key=\"NavBar\"><Button><Name>PCBTN_confirm</Name><Text entry=\"CONFIRM\" row=\"0\"/>"
                    "<Description entry=\"CONFIRM_DESC\" row=\"2\"/><LongDescription entry=\"CONFIRM_LONG\"/></Button>"
                    "<Button><Name>PCBTN_back</Name><Text>BACK</Text><Description>BACK_DESC</Description></Button>"
                    "</ButtonList>",
               "ButtonList");
    ASSERT_EQ(bar.m_aButtons.Count(), 2u);
    const DB::Button& confirm = *bar.m_aButtons[0];
    EXPECT_TRUE(confirm.m_Text.HasId(ZUN::CObjectId("CONFIRM")));
    EXPECT_EQ(confirm.m_Text.GetRow(), 0);
    EXPECT_TRUE(confirm.m_Description.HasId(ZUN::CObjectId("CONFIRM_DESC")));
    EXPECT_EQ(confirm.m_Description.GetRow(), 2);
    // No row is given for this entry, and the id is read all the same.
    EXPECT_TRUE(confirm.m_LongDescription.HasId(ZUN::CObjectId("CONFIRM_LONG")));
    EXPECT_TRUE(bar.m_aButtons[1]->m_Text.GetId().IsEmpty());
    EXPECT_TRUE(bar.m_aButtons[1]->m_Description.GetId().IsEmpty());

    DB::RandomObjectType type;
    ReadRecord(type, "<RandomObjectType Key=\"CROWD\"><Item Object=\"FLAG\"><Probability>0.5</Probability>"
                     "<Default>YES</Default></Item><Item/></RandomObjectType>",
               "RandomObjectType");
    ASSERT_EQ(type.m_aItems.Count(), 2u);
    EXPECT_TRUE(type.m_aItems[0]->m_oObject.EqualsName("FLAG"));
    EXPECT_TRUE(type.m_aItems[0]->m_bDefault);
    // An item with no attributes or children still takes its place in the list, with an empty
    // object id. Code that walks the items has to expect that.
    EXPECT_TRUE(type.m_aItems[1]->m_oObject.IsEmpty());

    DB::TrackRecord records;
    // The element is named Track just like the stage records read above. What it becomes depends
    // on the record type it is read into, here a list of times held in attributes.
    ReadRecord(records, "<Track key=\"S1\"><Item Player=\"Ann\" Vehicle=\"CAR\" Record=\"61.25\"/><Item/></Track>",
               "Track");
    ASSERT_EQ(records.m_aItems.Count(), 2u);
    EXPECT_EQ(records.m_aItems[0]->m_szPlayer, "Ann");
    EXPECT_FLOAT_EQ(records.m_aItems[0]->m_fRecord, 61.25f);
    EXPECT_TRUE(records.m_aItems[1]->m_oVehicle.IsEmpty());

    DB::TyreAssignment assignment;
    // This record has no child elements. All of its values are attributes of the element itself.
    ReadRecord(assignment, "<TyreAssignment ManufacturerKey=\"M\" RallyKey=\"R\" TyreKey=\"T\"/>", "TyreAssignment");
    EXPECT_TRUE(assignment.m_oTyreKey.EqualsName("T"));

    DB::PlayerConfig player;
    ReadRecord(player, "<PlayerConfig Key=\"Player2\"><Number>2</Number><RColor>0.5</RColor></PlayerConfig>",
               "PlayerConfig");
    EXPECT_EQ(player.m_iNumber, 2);
    EXPECT_FLOAT_EQ(player.m_fRColor, 0.5f);
}

TEST(DatabaseRecords, RallyGroupsPastTheEndAreTheSharedEmptyId)
{
    DB::Rally rally;
    ReadRecord(rally, "<Rally Key=\"R\"><Group>G1</Group></Rally>", "Rally");
    EXPECT_TRUE(rally.GetGroupAt(0).EqualsName("G1"));
    // The addresses are compared, not the contents: every index past the end shares one object, so
    // a reference to it stays usable and nothing is created for the look-up.
    EXPECT_EQ(&rally.GetGroupAt(1), &DB::GetSharedEmptyId());
}

TEST(DatabaseRecords, ACopiedTrackOwnsTerrainSharesOfItsOwn)
{
    // Both orders of destruction are tried. If the two tracks shared their terrain shares, the
    // copy would read freed memory in one order, and in either order the shares would be released
    // twice.
    for (bool sourceFirst : {true, false}) {
        auto* source = MemNew<DB::Track>();
        ReadRecord(*source, "<Track key=\"T\"><LapCount>3</LapCount><Background>a</Background>"
                            "<Terrain Key=\"GRAVEL\"><Percentage>70</Percentage></Terrain><Terrain Key=\"TARMAC\"/></Track>",
                   "Track");
        // Plain bytes with the size and alignment of a track, because the copy is built in storage
        // the caller supplies.
        alignas(DB::Track) unsigned char storage[sizeof(DB::Track)];
        EXPECT_EQ(DB::CopyRecordAt<DB::Track>(nullptr, *source), nullptr) << "no storage, nothing built";
        DB::Track* copy = DB::CopyRecordAt(storage, *source);
        ASSERT_EQ(copy, reinterpret_cast<DB::Track*>(storage));
        EXPECT_EQ(copy->m_iLapCount, 3);
        EXPECT_EQ(copy->GetBackgroundAt(0), "a");
        ASSERT_EQ(copy->m_aTerrain.Count(), 2u);
        // Different addresses with equal values below show that each share was duplicated and not
        // just pointed to.
        EXPECT_NE(copy->GetTerrainShareAt(0), source->GetTerrainShareAt(0));
        EXPECT_EQ(copy->GetTerrainShareAt(0)->m_iPercentage, 70);
        EXPECT_EQ(copy->GetTerrainShareAt(2), nullptr);
        if (sourceFirst) MemDeleteObject(source);
        // With the source already gone in the first round, this read can only succeed from memory
        // that the copy owns.
        EXPECT_TRUE(copy->GetTerrainShareAt(1)->m_oId.EqualsName("TARMAC"));
        // The copy sits in a local array, so it is ended by its destructor alone. Releasing it as
        // the source is released would hand stack memory to the allocator.
        copy->~Track();
        if (!sourceFirst) MemDeleteObject(source);
    }

    DB::Rally rally;
    ReadRecord(rally, "<Rally Key=\"R\"><Stage>S1</Stage><Map>m</Map><Duration>3</Duration></Rally>", "Rally");
    // A rally is copied by its copy constructor. The arrays' data addresses must differ, or the
    // two rallies would share one buffer.
    DB::Rally copy(rally);
    EXPECT_TRUE(copy.m_aStage[0].EqualsName("S1"));
    EXPECT_NE(copy.m_aStage.Data(), rally.m_aStage.Data()) << "id lists are copied element by element";
    EXPECT_EQ(copy.GetMapAt(0), "m");
    EXPECT_EQ(copy.m_iDuration, 3);
}
