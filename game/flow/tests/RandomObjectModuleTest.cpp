// The menus' random pickers: the groups the main menu registers, drawing by probability, the
// history that lets no item come twice in a round, and unknown groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/modules/RandomObjectModule.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// A database whose random-object types are the given XML body.
class RandomGroups : public ::testing::Test {
protected:
    // Writes the types to a file of their own and loads them into a new global database. The XML
    // options and the install root are global too, so both are remembered, changed for the load
    // and put back, or later tests would read from this folder.
    void Load(const std::string& types)
    {
        // The counter gives each call its own folder, so a test never reads the groups of an
        // earlier one.
        const std::string folder = QelTest::TempFolder() + "random-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "DB_RandomObjectsProbabilities.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RandomObjectTypes>" << types << "</RandomObjectTypes>";
        const uint32_t options = GetXmlManager()->GetOptions();
        // Adds XML parsing to the options already set instead of replacing them.
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        const std::string root = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(folder.c_str());
        DB::Database* db = DB::CreateDatabase(folder.c_str());
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->LoadList(db->m_RandomObjectTypeList, "DB_RandomObjectsProbabilities.xml"))
            << (db->GetLoadFailures().Count() ? db->GetLoadFailures()[db->GetLoadFailures().Count() - 1].reason.c_str() : "");
        GetXmlManager()->SetOptions(options);
        // An install root that was empty before is put back as null and not as an empty path.
        ZUN::SetInstallRoot(root.empty() ? nullptr : root.c_str());
    }
    void TearDown() override { DB::DestroyDatabase(); }

    static std::string Item(const char* object, float probability)
    {
        // to_string writes six decimals, so 0.25 becomes 0.250000. Items made here are never the
        // default one; a test that needs a default item writes it out itself.
        return std::string("<Item Object=\"") + object + "\"><Probability>" + std::to_string(probability) +
               "</Probability><Default>no</Default></Item>";
    }

private:
    static inline int s_count = 0;
};

const ZUN::CObjectId kGroup("GROUP");

TEST_F(RandomGroups, TheMainMenuRegistersTheLoadingGroupsTheCategoriesAndEachCategory)
{
    Load("<RandomObjectType Key=\"Categories\">" + Item("CAT_A", 1) + Item("CAT_B", 1) + "</RandomObjectType>" +
         "<RandomObjectType Key=\"CAT_A\">" + Item("DRIVER_A", 1) + "</RandomObjectType>" +
         "<RandomObjectType Key=\"LoadingDefault\">" + Item("PAGE", 1) + "</RandomObjectType>");
    CInitPhaseMacroController startUp;
    CMainMenuMacroController menu;
    // The interface is cast to the concrete module because the checks need its pickers and its
    // group count.
    auto* random = dynamic_cast<RandomObjectModule*>(menu.GetModule<IRandomObjectModule>());
    ASSERT_NE(random, nullptr);
    struct Case {
        const char* group;
        int32_t mode;
        bool history;
    };
    // Categories is itself a group, and each of its items becomes a group as well. LoadingTutorial
    // and CAT_B have no type in the XML, yet both must get a picker.
    for (const Case& c : {Case{"LoadingDefault", 0, false}, Case{"LoadingTutorial", 0, true},
                          Case{"Categories", 1, false}, Case{"CAT_A", 1, true}, Case{"CAT_B", 1, true}}) {
        const RandomObjectPicker* picker = random->FindPicker(ZUN::CObjectId(c.group));
        ASSERT_NE(picker, nullptr) << c.group;
        EXPECT_EQ(picker->IsDefaultFirst(), c.mode != 0) << c.group;
        EXPECT_EQ(picker->IsNoRepeat(), c.history) << c.group;
    }
    // Two loading groups, Categories and its two items make five; nothing else is registered.
    EXPECT_EQ(random->GetGroupCount(), 5u);
    EXPECT_TRUE(random->GetRandomItem(ZUN::CObjectId("CAT_A")).IsEqual(ZUN::CObjectId("DRIVER_A")));
    EXPECT_TRUE(random->GetRandomItem(ZUN::CObjectId("CAT_B")).IsEmpty()) << "a category without drivers";
}

TEST_F(RandomGroups, AnUnknownGroupGivesNothingAndIsNeverMadeByAsking)
{
    Load("<RandomObjectType Key=\"GROUP\">" + Item("ONE", 1) + "</RandomObjectType>");
    RandomObjectModule random;
    EXPECT_TRUE(random.GetRandomItem(kGroup).IsEmpty());
    EXPECT_EQ(random.GetItemCount(kGroup), 0u);
    EXPECT_TRUE(random.GetItem(kGroup, 0).IsEmpty());
    // The three questions above must not have added the group as a side effect, even though the
    // database knows its type.
    EXPECT_EQ(random.GetGroupCount(), 0u);
    random.CreateRandomObject(kGroup, 0, false);
    EXPECT_EQ(random.GetItemCount(kGroup), 1u);
    EXPECT_TRUE(random.GetItem(kGroup, 0).IsEqual(ZUN::CObjectId("ONE")));
    // The group has one item, so index 1 is past its end and gives an empty key.
    EXPECT_TRUE(random.GetItem(kGroup, 1).IsEmpty());
    random.DestroyRandomObject(kGroup);
    EXPECT_FALSE(random.IsRegistered(kGroup));
    EXPECT_TRUE(random.GetRandomItem(kGroup).IsEmpty());
}

TEST_F(RandomGroups, CreatingAGroupTwiceKeepsItsPicker)
{
    Load("<RandomObjectType Key=\"GROUP\">" + Item("ONE", 1) + "</RandomObjectType>");
    RandomObjectModule random;
    random.CreateRandomObject(kGroup, 0, true);
    const RandomObjectPicker* first = random.FindPicker(kGroup);
    // The second call asks for the opposite mode and history. Both are ignored, so the picker
    // stays at its address and pointers to it remain valid.
    random.CreateRandomObject(kGroup, 1, false);
    EXPECT_EQ(random.FindPicker(kGroup), first);
    EXPECT_FALSE(first->IsDefaultFirst());
    EXPECT_TRUE(first->IsNoRepeat());
}

TEST_F(RandomGroups, WithAHistoryNoItemComesTwiceInARound)
{
    // The weights read as fractions of the draw's range: a quarter each.
    Load("<RandomObjectType Key=\"GROUP\">" + Item("A", 0.25f) + Item("B", 0.25f) + Item("C", 0.25f) +
         Item("D", 0.25f) + "</RandomObjectType>");
    RandomObjectModule random;
    random.CreateRandomObject(kGroup, 0, true);
    // A fixed state makes the draws the same in each run. FindPicker needs the group to be created
    // first.
    random.FindPicker(kGroup)->SetState(7);
    for (int round = 0; round < 3; ++round) {
        std::set<uint64_t> seen;
        // The set drops repeats, so four draws leave four keys only if they all differ.
        for (int i = 0; i < 4; ++i) seen.insert(random.GetRandomItem(kGroup).Get64());
        EXPECT_EQ(seen.size(), 4u) << "round " << round;
    }
    // Reset mid-round: the round starts again, so the next four are again all four.
    random.GetRandomItem(kGroup);
    // Without the reset the next four draws would be the three items left in the round and the
    // first of a new one, which could repeat one of them.
    random.ResetRandomObject(kGroup);
    std::set<uint64_t> seen;
    for (int i = 0; i < 4; ++i) seen.insert(random.GetRandomItem(kGroup).Get64());
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(RandomGroups, EveryPickerFollowsTheProbabilitiesAndTheDefaultModeStartsWithTheDefaultItem)
{
    // OFTEN has all the weight. FIRST has none, so only the default mode can bring it, and a first
    // draw of FIRST tells the two modes apart.
    Load("<RandomObjectType Key=\"GROUP\">" + Item("OFTEN", 1.0f) + Item("RARE", 0.0f) +
         "<Item Object=\"FIRST\"><Probability>0</Probability><Default>yes</Default></Item></RandomObjectType>");
    const ZUN::CObjectId rare("RARE"), first("FIRST");
    for (int32_t mode : {0, 1}) {
        RandomObjectModule random;
        random.CreateRandomObject(kGroup, mode, false);
        random.FindPicker(kGroup)->SetState(11);
        EXPECT_EQ(random.GetRandomItem(kGroup).IsEqual(first), mode != 0) << "mode " << mode;
        int rares = 0;
        for (int i = 0; i < 200; ++i) rares += random.GetRandomItem(kGroup).IsEqual(rare) ? 1 : 0;
        EXPECT_EQ(rares, 0) << "an item of probability 0 is never drawn beside others, mode " << mode;
        // After 200 draws the default item's turn is long past. The reset must bring it back in
        // mode 1 and must not bring it in mode 0.
        random.ResetRandomObject(kGroup);
        EXPECT_EQ(random.GetRandomItem(kGroup).IsEqual(first), mode != 0) << "again first after a reset";
    }
}

} // namespace
