// The garage's mechanics hiring page over the sample database and a new career: the
// candidates the reputation reaches, the garage levels' preview and its arrows, the salary
// against the money, and the contract signed once into the slot the garage handed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerOffice.h"
#include "game/careerpages/CareerMechanicsManagementController.h"
#include "game/careerpages/tests/OpenForSlot.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerMechanicsMngDataView.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/NavBarDataView.h"

namespace career_mechanics_page_test {

using ZUN::CObjectId;

// Drives the hiring page without any screen: the fixture loads the sample records, creates a
// career on them and hands the page a recording flow. The page writes its results into the view
// objects held by the fixture, and the tests read them back from there. Actions are sent by name,
// then checked through three traces: the flow's labels, the career's money and the office's slots.
// Expected levels and costs come from the office and the mechanic records rather than fixed
// numbers, so they follow the sample data.
const CObjectId kGarage("GARAGE");

// Hands out its own members, so what the page writes through a model is what a test reads from the
// field. Any other class id gets null.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerMechanicsMngDataView::ClassId())) return &mechanics;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarPlayerImageDataView::ClassId())) return &candidates;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerMechanicsMngDataView mechanics;
    Widgets::DataView::DynamicMenuBarPlayerImageDataView candidates;
    Widgets::DataView::NavBarDataView nav;
};

// Cuts each 16-bit character to one char, which is exact for the digits compared here: u"1200"
// becomes "1200". Text beyond ASCII would not survive it.
std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

class CareerMechanics : public ::testing::Test {
protected:
    // The database is loaded before the career is created. A failed ASSERT here makes gtest skip
    // the test body but still run TearDown, so a test can use the pointers without checking them
    // again.
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        // Borrowed from the career: the pointer is dead once TearDown resets it.
        office = career->GetModule<ICareerOffice>();
        ASSERT_NE(office, nullptr);
        ASSERT_GE(office->GetMemberSlotCount(kGarage), 1);
        leroy = DB::FindCareerMechanic(CObjectId("MECHANIC_LEROY"));
        niemi = DB::FindCareerMechanic(CObjectId("MECHANIC_NIEMI"));
        ASSERT_TRUE(leroy && niemi);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the career is gone before the records are unloaded.
        career.reset();
        database.Unload();
    }
    // Returns a reference into the career's state, so a test can assign through it as well as read
    // it.
    int32_t& Money() { return career->GetConfig().PlayerState.Money; }
    // The page opened for a slot, as the garage hands it over.
    void Open(CareerMechanicsManagementController& page, int32_t slot) { OpenForSlot(page, slot); }

    SampleCareerDatabase database;
    Views views;
    std::unique_ptr<CareerMacroController> career;
    ICareerOffice* office = nullptr;
    const DB::CareerStaffMember* leroy = nullptr;
    const DB::CareerStaffMember* niemi = nullptr;
};

// An empty garage slot: the one mechanic the reputation reaches, on the page's own button
// and texts, the garage's levels with his skills added and every arrow up; the hire asked,
// signed once on the question's yes, paid once, into the slot the garage chose.
TEST_F(CareerMechanics, ThePageHiresTheFocusedMechanicOnceIntoTheChosenSlot)
{
    // Taken before the page opens, as the baseline for the previewed levels.
    const int32_t before[3] = {office->GetSkillTotal1(kGarage), office->GetSkillTotal2(kGarage),
                               office->GetSkillTotal3(kGarage)};
    RecordingFlow flow;
    CareerMechanicsManagementController page(nullptr, nullptr, &flow, career.get());
    Open(page, 0);
    EXPECT_EQ(page.GetSelectedSlot(), 0);
    // Fatal on a mismatch, because the next line indexes the list.
    ASSERT_EQ(page.GetCandidates().size(), 1u);
    EXPECT_TRUE(page.GetCandidates()[0].EqualsName("MECHANIC_LEROY"));
    ASSERT_EQ(views.candidates.Buttons.GetCount(), 1u);
    EXPECT_STREQ(views.candidates.Buttons.Row(0).Image.Get(), "icon_mechanic_num");
    EXPECT_TRUE(views.candidates.Buttons.Row(0).Description.Get().HasId(CObjectId("BALOON_CAREER_NEW_MECHANICS_CONTRACT")));
    EXPECT_TRUE(views.nav.Description.Get().HasId(CObjectId("SCROLL_BAR_CAREER_NEW_MECHANICS_CONTRACT")));
    const DataView::CareerGarageTeamProperties& team = views.mechanics.Team.Get();
    // Slot 0 is empty, so nobody's skills are subtracted: a total of 10 and a skill of 5 must show
    // 15.
    EXPECT_EQ(team.ResearchLevel.Get(), uint32_t(before[0] + leroy->m_iFirstSkill));
    EXPECT_EQ(team.DevelopmentLevel.Get(), uint32_t(before[1] + leroy->m_iSecondSkill));
    EXPECT_EQ(team.AbilityLevel.Get(), uint32_t(before[2] + leroy->m_iThirdSkill));
    for (const auto* arrow : {&views.mechanics.ImgDeltaResearchLevel, &views.mechanics.ImgDeltaDevelopmentLevel,
                              &views.mechanics.ImgDeltaAbilityLevel, &views.mechanics.ImgDeltaOverallLevel})
        EXPECT_STREQ(arrow->Get(), "freccia_su");
    const DataView::CareerMechanic& candidate = views.mechanics.NewMechanic.Get();
    EXPECT_EQ(candidate.ResearchLevel.Get(), uint32_t(leroy->m_iFirstSkill));
    EXPECT_EQ(candidate.AbilityLevel.Get(), uint32_t(leroy->m_iThirdSkill));
    EXPECT_FALSE(views.mechanics.CurrentMechanicVisible.Get());

    // A copy, not a reference: the balance before signing must survive the payment for the later
    // comparison.
    const int32_t money = Money();
    const int32_t cost = office->GetHireCost(kGarage, CObjectId("MECHANIC_LEROY"));
    // With a cost of zero, the balance could not tell one payment from two or none. With 2000 in
    // hand and a cost of 500, one payment leaves 1500 and two leave 1000.
    ASSERT_GT(cost, 0);
    EXPECT_EQ(Narrow(views.mechanics.NewMechanicSalary.Get()), std::to_string(cost));
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ASK_HIRE"}));
    page.HandleAction("SUBSCRIBE_CONTRACT", ZUN::GVariant(), CObjectId());
    // The repeated yes must add no second "BACK" and take no second payment.
    page.HandleAction("SUBSCRIBE_CONTRACT", ZUN::GVariant(), CObjectId());
    // Labels accumulate over the whole test, so the earlier question is still in the list. The
    // outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ASK_HIRE", "BACK"}));
    EXPECT_EQ(Money(), money - cost) << "paid once";
    EXPECT_TRUE(office->GetMember(kGarage, 0).EqualsName("MECHANIC_LEROY"));
    EXPECT_TRUE(office->GetMember(CObjectId("OFFICE"), 0).IsEmpty()) << "the office's staff untouched";
}

// A candidate with the same skills as the mechanic in the slot: every arrow level, the
// garage's levels as they are, and a change (not a hire) asked; one unit of money short,
// the salary red and nothing asked.
TEST_F(CareerMechanics, AnIdenticalMechanicChangesNothingAndTheMoneyDecides)
{
    // Hired straight through the office, so the page opens on an occupied slot.
    ASSERT_TRUE(office->HireMember(kGarage, 0, CObjectId("MECHANIC_LEROY")));
    // The skills are written into the loaded record itself, not a copy, which is why the old
    // values are kept and put back at the end.
    auto* twin = const_cast<DB::CareerStaffMember*>(niemi);
    const int32_t kept[3] = {twin->m_iFirstSkill, twin->m_iSecondSkill, twin->m_iThirdSkill};
    // With equal skills the swap cancels out: a total of 12, less 5 for the mechanic leaving, plus
    // 5 for the new one, is 12 again.
    twin->m_iFirstSkill = leroy->m_iFirstSkill;
    twin->m_iSecondSkill = leroy->m_iSecondSkill;
    twin->m_iThirdSkill = leroy->m_iThirdSkill;
    // Exactly the minimum, so this also checks that the limit is inclusive.
    career->GetConfig().PlayerState.Reputation = niemi->m_iMinimumReputation;
    const int32_t cost = office->GetHireCost(kGarage, CObjectId("MECHANIC_NIEMI"));
    const struct {
        int32_t money;
        bool asked;
    } cases[] = {{cost, true}, {cost - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        // Set before the page opens, since the salary's colour is checked before any action is
        // sent.
        Money() = c.money;
        // A new flow and page for each case keep the first case's label out of the second. Neither
        // case signs, so Leroy is still in the slot for both.
        RecordingFlow flow;
        CareerMechanicsManagementController page(nullptr, nullptr, &flow, career.get());
        Open(page, 0);
        ASSERT_EQ(page.GetCandidates().size(), 1u);
        EXPECT_TRUE(page.GetCandidates()[0].EqualsName("MECHANIC_NIEMI"));
        EXPECT_TRUE(views.mechanics.CurrentMechanicVisible.Get());
        for (const auto* arrow : {&views.mechanics.ImgDeltaResearchLevel, &views.mechanics.ImgDeltaDevelopmentLevel,
                                  &views.mechanics.ImgDeltaAbilityLevel, &views.mechanics.ImgDeltaOverallLevel})
            EXPECT_STREQ(arrow->Get(), "freccia_uguale");
        const DataView::CareerGarageTeamProperties& team = views.mechanics.Team.Get();
        EXPECT_EQ(team.ResearchLevel.Get(), uint32_t(office->GetSkillTotal1(kGarage)));
        EXPECT_EQ(team.AbilityLevel.Get(), uint32_t(office->GetSkillTotal3(kGarage)));
        // The overall level is held as text, unlike the numeric levels above, hence the
        // conversion.
        EXPECT_EQ(Narrow(team.OverallLevel.Get()), std::to_string(office->GetOverallSkill(kGarage)));
        EXPECT_EQ(views.mechanics.NewMechanicSalaryColor.Get().x, c.asked ? 0.0f : 1.0f);
        page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
        // Both arms name the vector type because a bare braced list cannot stand in a conditional
        // expression.
        EXPECT_EQ(flow.labels, c.asked ? std::vector<std::string>{"ASK_CHANGE"} : std::vector<std::string>{});
    }
    twin->m_iFirstSkill = kept[0];
    twin->m_iSecondSkill = kept[1];
    twin->m_iThirdSkill = kept[2];
}

} // namespace career_mechanics_page_test
