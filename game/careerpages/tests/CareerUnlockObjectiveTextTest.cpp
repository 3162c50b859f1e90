// What a locked career item asks, over the sample's hidden objectives (changed in place by
// the tests for the cases they need): the granting objective found in database order, its
// description, and its speed and lengths in either unit system.
#include <gtest/gtest.h>

#include <string>

#include "game/careerpages/CareerUnlockObjectiveText.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/career/CareerShopRecords.h"

namespace career_unlock_objective_text_test {

using ZUN::CObjectId;
using Objective = DB::CareerHiddenObjective;

// A model with a single text property, so a test can check both the text a fill wrote and whether
// the model was marked changed.
class Holder : public Widgets::DataView::IModel {
public:
    Holder() { RegisterProperty("Text", &Text); }
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Text;
};

// Flattens a parameter to a narrow string so one comparison covers three outcomes: "missing" when
// the text has no such parameter, "entry" when it refers to another text, otherwise its own
// characters. These are narrowed one by one, which is enough for the digits, point and sign
// compared here.
std::string Param(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    if (!param) return "missing";
    if (param->kind == TextLib::TextEntryParam::kReference) return "entry";
    return std::string(param->text.begin(), param->text.end());
}

class CareerUnlockObjectiveTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(nullptr);
        ASSERT_GE(DB::GetCareerObjectiveCount(), 2u);
        // The database hands its records out as const, but the tests edit them in place. SetUp
        // loads and TearDown unloads around every test, so an edit lasts for one test only.
        first = const_cast<Objective*>(DB::GetCareerObjective(0));
        second = const_cast<Objective*>(DB::GetCareerObjective(1));
        car = DB::FindCareerVehicle(CObjectId("CAREER_CAR_B4"));
        ASSERT_TRUE(first && second && car);
        // Tests index the car's first token directly, so an empty list has to stop them here.
        ASSERT_GT(car->m_aTokenDependency.Count(), 0u);
    }
    void TearDown() override { database.Unload(); }
    // Only the flags the test names stay set on the objective.
    static void OnlyFlags(Objective& objective, std::initializer_list<Objective::Condition> flags)
    {
        // A Condition is a bit position, not a mask, hence the shift. Clearing first drops what
        // the sample had set, and an empty list leaves no condition at all.
        objective.m_uPresence = 0;
        for (Objective::Condition flag : flags) objective.m_uPresence |= 1u << flag;
    }

    SampleCareerDatabase database;
    Objective* first = nullptr;
    Objective* second = nullptr;
    const DB::CareerVehicle* car = nullptr;
    Holder holder;
};

TEST_F(CareerUnlockObjectiveTextTest, AnItemNoRewardGrantsLeavesTheTextAndAnswersFalse)
{
    const DB::CareerLivery* livery = DB::GetCareerLivery(0);
    ASSERT_NE(livery, nullptr);
    ASSERT_EQ(livery->m_aTokenDependency.Count(), 0u);
    // Setting the marker may itself mark the model changed, so the flag is cleared afterwards; a
    // change seen later can then only come from the fill.
    holder.Text.Set(TextLib::TextEntry("MARK", 0));
    holder.SetChanged(false);
    EXPECT_FALSE(CareerUnlockObjectiveText::FillLivery(*livery, holder, holder.Text, false));
    EXPECT_TRUE(holder.Text.Get().HasId(CObjectId("MARK")));
    EXPECT_FALSE(holder.IsChanged());
}

TEST_F(CareerUnlockObjectiveTextTest, TheEarlierObjectiveWinsWhateverTheItemsTokenOrder)
{
    // The sample's second objective grants the car's token; the first is made to grant it too.
    EXPECT_EQ(CareerUnlockObjectiveText::FindGranting(car->m_aTokenDependency), second);
    ASSERT_GT(first->m_aRewards.Count(), 0u);
    // From here both objectives grant the same token, so only their order in the database can
    // decide between them.
    first->m_aRewards[0]->m_aTokens.PushBack(car->m_aTokenDependency[0]);
    ZUN::CGrowableArray<CObjectId> reversed;
    // A token that no objective is expected to grant stands first, so the search must carry on
    // past it to the car's real token.
    reversed.PushBack(CObjectId("TOKEN_NOT_THERE"));
    reversed.PushBack(car->m_aTokenDependency[0]);
    EXPECT_EQ(CareerUnlockObjectiveText::FindGranting(reversed), first);
    EXPECT_TRUE(CareerUnlockObjectiveText::FillVehicle(*car, holder, holder.Text, false));
    EXPECT_EQ(holder.Text.Get(), first->m_Description);
}

TEST_F(CareerUnlockObjectiveTextTest, BothSpeedFlagsShowTheMinimumInEitherUnit)
{
    // With both flags set the minimum has to win: 100 is expected, where the maximum would show
    // 180.
    OnlyFlags(*second, {Objective::kMinimumSpeed, Objective::kMaximumSpeed});
    second->m_fMinimumSpeed = 100.0f;
    second->m_fMaximumSpeed = 180.0f;
    const struct {
        bool imperial;
        // The expected 62.15 pins the conversion factor at about 0.6215. The finer 0.62137 would
        // print 62.14 and fail.
        const char* speed;
    } cases[] = {{false, "100"}, {true, "62.15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imperial);
        // The holder is shared by both passes, so the second also proves that a new fill replaces
        // the 100 and KMH left by the first.
        ASSERT_TRUE(CareerUnlockObjectiveText::FillVehicle(*car, holder, holder.Text, c.imperial));
        EXPECT_EQ(Param(holder.Text.Get(), u"Speed"), c.speed);
        const TextLib::TextEntryParam* unit = holder.Text.Get().FindParam(u"SpeedUnit");
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->id.IsEqual(CObjectId(c.imperial ? "MPH" : "KMH")));
        EXPECT_EQ(Param(holder.Text.Get(), u"DriftLength"), "missing");
    }
}

TEST_F(CareerUnlockObjectiveTextTest, LengthsTakeYardsInImperialUnits)
{
    // Just two of the length conditions are set, so the checks below can also show that a
    // condition without its flag, such as jump length or speed, adds no parameter.
    OnlyFlags(*second, {Objective::kDriftLength, Objective::kJumpHeight});
    second->m_fDriftLength = 100.0f;
    second->m_fJumpHeight = 2.5f;
    ASSERT_TRUE(CareerUnlockObjectiveText::FillVehicle(*car, holder, holder.Text, true));
    // At about 1.0936 yards to the metre, 100 becomes 109.36 and 2.5 becomes 2.734, shown as 2.73.
    EXPECT_EQ(Param(holder.Text.Get(), u"DriftLength"), "109.36");
    EXPECT_EQ(Param(holder.Text.Get(), u"JumpHeight"), "2.73");
    EXPECT_TRUE(holder.Text.Get().FindParam(u"DriftLengthUnit")->id.IsEqual(CObjectId("YARDS")));
    EXPECT_EQ(Param(holder.Text.Get(), u"JumpLength"), "missing");
    EXPECT_EQ(Param(holder.Text.Get(), u"Speed"), "missing");
    // Filling again in metric must give back the stored 100 and 2.5, so the imperial fill may not
    // have converted the record itself.
    ASSERT_TRUE(CareerUnlockObjectiveText::FillVehicle(*car, holder, holder.Text, false));
    EXPECT_EQ(Param(holder.Text.Get(), u"DriftLength"), "100");
    EXPECT_EQ(Param(holder.Text.Get(), u"JumpHeight"), "2.5");
    EXPECT_TRUE(holder.Text.Get().FindParam(u"JumpHeightUnit")->id.IsEqual(CObjectId("METERS")));
}

TEST_F(CareerUnlockObjectiveTextTest, NoThresholdStillTakesTheDescription)
{
    // An objective without conditions still counts as granting: the fill answers true and the text
    // equals the plain description, with no parameters added.
    OnlyFlags(*second, {});
    holder.SetChanged(false);
    ASSERT_TRUE(CareerUnlockObjectiveText::FillVehicle(*car, holder, holder.Text, true));
    EXPECT_TRUE(holder.IsChanged());
    EXPECT_EQ(holder.Text.Get().GetParamCount(), 0u);
    EXPECT_EQ(holder.Text.Get(), second->m_Description);
}

TEST(CareerUnlockObjectiveTextFormat, AValueTakesTheDecimalsItNeedsUpToTwo)
{
    const struct {
        float value;
        // Trailing zeros are dropped (120, 12.5) and longer fractions are rounded to two places
        // (109.3613 gives 109.36). The one negative value is expected without decimals, so -3.5
        // becomes -4.
        const char* text;
    } cases[] = {{120.0f, "120"}, {12.5f, "12.5"}, {109.3613f, "109.36"}, {0.0f, "0"}, {-3.5f, "-4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::u16string text = CareerUnlockObjectiveText::FormatValue(c.value);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text);
    }
}

} // namespace career_unlock_objective_text_test
