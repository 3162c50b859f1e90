// What the office's staff page and the garage's mechanics page share, run on both over the
// sample database and a new career: a candidate with the skills of the person in the slot
// changes no level, no candidate means no button and a confirm that asks nothing, the salary
// against the money, the cursor on the first new candidate, a focus step past the list, and
// the contract signed once for two answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerMechanicsManagementController.h"
#include "game/careerpages/CareerStaffManagementController.h"
#include "game/careerpages/tests/OpenForSlot.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerMechanicsMngDataView.h"
#include "game/dataviews/CareerStaffMngDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/NavBarDataView.h"

namespace career_hiring_pages_test {

using ZUN::CObjectId;

// Runs one set of typed tests over two page controllers, each described by a traits struct that
// gives its department, people, records, marks and view fields. The fixture loads the sample
// database with Views as its data view source, creates a career and looks up the two people. A
// test sets money, reputation, marks or a hire first, then builds a page, opens it for a slot and
// sends it actions by name. Results are read from the page's getters, the career, the data views
// held here and the labels RecordingFlow collects. The views belong to the fixture, so they
// outlive the pages a looping test builds one after another.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        // The pointers go to members, so Views keeps ownership and the tests read the very objects
        // handed out here. An id other than these four gets null.
        if (classId.IsEqual(DataView::CareerStaffMngDataView::ClassId())) return &staff;
        if (classId.IsEqual(DataView::CareerMechanicsMngDataView::ClassId())) return &mechanics;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarPlayerImageDataView::ClassId())) return &candidates;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerStaffMngDataView staff;
    DataView::CareerMechanicsMngDataView mechanics;
    Widgets::DataView::DynamicMenuBarPlayerImageDataView candidates;
    Widgets::DataView::NavBarDataView nav;
};

// The office's staff page: its department, its two sample people (the one a new career's
// reputation reaches first) and where its page shows what.
struct StaffPage {
    using Page = CareerStaffManagementController;
    static constexpr const char* kDepartment = "OFFICE";
    static constexpr const char* kFirst = "STAFF_DUPONT";
    static constexpr const char* kSecond = "STAFF_KORHONEN";
    // Passed to IsNew together with a candidate's id, so it has to name the same kind of person
    // that MarkNew marks.
    static constexpr int32_t kNewKind = ICareerUnlockableItemsModule::kStaffMember;
    // Drops const from the record found, so that a test can rewrite its skills in place. An edit
    // lands in the database's own record and not in a copy, so the test has to put the old values
    // back.
    static DB::CareerStaffMember* Record(const char* id)
    {
        return const_cast<DB::CareerStaffMember*>(DB::FindCareerStaffMember(CObjectId(id)));
    }
    // The mark is kept by the person's index in the database, not by id, hence the lookup. Passing
    // false clears a mark set before.
    static void MarkNew(GameData::CareerConfig& config, const char* id, bool on)
    {
        const int32_t index = int32_t(DB::GetCareerStaffMemberIndex(CObjectId(id)));
        config.OfficeEmployeesState.Set(GameData::CareerIds::kNew, index, on);
    }
    // The overall arrow comes first, then one for each skill in the order Levels uses.
    static std::vector<const char*> Arrows(const Views& v)
    {
        const DataView::CareerStaffMngDataView& d = v.staff;
        return {d.ImgDeltaOverallLevel.Get(), d.ImgDeltaPRLevel.Get(), d.ImgDeltaNegotiationLevel.Get(),
                d.ImgDeltaEfficiencyLevel.Get()};
    }
    // The order has to match the office's GetSkillTotal1, 2 and 3, since a test compares the two
    // lists item by item. There are three levels against four arrows because the overall one is
    // left out.
    static std::vector<uint32_t> Levels(const Views& v)
    {
        const DataView::CareerOfficeTeamProperties& t = v.staff.Team.Get();
        return {t.PRLevel.Get(), t.NegotiationLevel.Get(), t.EfficiencyLevel.Get()};
    }
    static const ZUN::GVector4& SalaryColour(const Views& v) { return v.staff.NewStaffMemberSalaryColor.Get(); }
    static bool CurrentVisible(const Views& v) { return v.staff.CurrentStaffMemberVisible.Get(); }
};

// The garage's mechanics page.
struct MechanicsPage {
    using Page = CareerMechanicsManagementController;
    static constexpr const char* kDepartment = "GARAGE";
    static constexpr const char* kFirst = "MECHANIC_LEROY";
    static constexpr const char* kSecond = "MECHANIC_NIEMI";
    static constexpr int32_t kNewKind = ICareerUnlockableItemsModule::kMechanic;
    // Mechanics have their own lookup but share the CareerStaffMember record type, which lets the
    // fixture hold people of either page in the same two pointers.
    static DB::CareerStaffMember* Record(const char* id)
    {
        return const_cast<DB::CareerStaffMember*>(DB::FindCareerMechanic(CObjectId(id)));
    }
    // Both the index and the state differ from the staff page's: a mechanic's index is only
    // meaningful in GarageEmployeesState.
    static void MarkNew(GameData::CareerConfig& config, const char* id, bool on)
    {
        const int32_t index = int32_t(DB::GetCareerMechanicIndex(CObjectId(id)));
        config.GarageEmployeesState.Set(GameData::CareerIds::kNew, index, on);
    }
    static std::vector<const char*> Arrows(const Views& v)
    {
        const DataView::CareerMechanicsMngDataView& d = v.mechanics;
        return {d.ImgDeltaOverallLevel.Get(), d.ImgDeltaResearchLevel.Get(), d.ImgDeltaDevelopmentLevel.Get(),
                d.ImgDeltaAbilityLevel.Get()};
    }
    // Research, development and ability stand for skill totals 1, 2 and 3, in that order.
    static std::vector<uint32_t> Levels(const Views& v)
    {
        const DataView::CareerGarageTeamProperties& t = v.mechanics.Team.Get();
        return {t.ResearchLevel.Get(), t.DevelopmentLevel.Get(), t.AbilityLevel.Get()};
    }
    static const ZUN::GVector4& SalaryColour(const Views& v) { return v.mechanics.NewMechanicSalaryColor.Get(); }
    static bool CurrentVisible(const Views& v) { return v.mechanics.CurrentMechanicVisible.Get(); }
};

// P is one of the traits structs above. A member added to one of them and used by a test must be
// added to the other, or the suite no longer compiles.
template <class P>
class CareerHiringPages : public ::testing::Test {
protected:
    using Page = typename P::Page;
    // The database is loaded before the career is created and the records are looked up. A fatal
    // assertion here keeps the test body from running, so the tests use office, first and second
    // without checking them for null.
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        office = career->GetModule<ICareerOffice>();
        ASSERT_NE(office, nullptr);
        first = P::Record(P::kFirst);
        second = P::Record(P::kSecond);
        ASSERT_TRUE(first && second);
        // The tests rely on this order: raising the reputation to the second person's minimum
        // brings both people within reach.
        ASSERT_LT(first->m_iMinimumReputation, second->m_iMinimumReputation);
    }
    // The career goes while the database is still loaded, the reverse of SetUp. From here office
    // points to nothing usable, as the career owned it.
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    // A reference into the career's own configuration, so assigning to it changes the career. A
    // test that needs the earlier amount copies it into a plain integer first.
    int32_t& Money() { return career->GetConfig().PlayerState.Money; }
    int32_t& Reputation() { return career->GetConfig().PlayerState.Reputation; }
    CObjectId Department() const { return CObjectId(P::kDepartment); }
    // The page opened for a slot, as the hub hands it over.
    void Open(Page& page, int32_t slot) { OpenForSlot(page, slot); }

    SampleCareerDatabase database;
    Views views;
    std::unique_ptr<CareerMacroController> career;
    // Borrowed from the career and never deleted here.
    ICareerOffice* office = nullptr;
    DB::CareerStaffMember* first = nullptr;
    DB::CareerStaffMember* second = nullptr;
};

using Pages = ::testing::Types<StaffPage, MechanicsPage>;
// Each test below is built once per traits struct, which TypeParam names. The fixture is then a
// dependent base class, so its members must be reached through this->.
TYPED_TEST_SUITE(CareerHiringPages, Pages);

// A candidate with the very skills of the person in the slot: the four arrows level and
// the team's levels as they are; the change is still asked.
TYPED_TEST(CareerHiringPages, AnIdenticalCandidateShowsEveryArrowLevel)
{
    // With the first person hired, only the second is left to be a candidate.
    ASSERT_TRUE(this->office->HireMember(this->Department(), 0, CObjectId(TypeParam::kFirst)));
    const int32_t kept[3] = {this->second->m_iFirstSkill, this->second->m_iSecondSkill, this->second->m_iThirdSkill};
    this->second->m_iFirstSkill = this->first->m_iFirstSkill;
    this->second->m_iSecondSkill = this->first->m_iSecondSkill;
    this->second->m_iThirdSkill = this->first->m_iThirdSkill;
    // Exactly the minimum, so this also checks that a reputation equal to the requirement is
    // enough.
    this->Reputation() = this->second->m_iMinimumReputation;
    // Plenty of money, so that the salary does not hold back the question checked at the end.
    this->Money() = 1000000;
    RecordingFlow flow;
    typename TypeParam::Page page(nullptr, nullptr, &flow, this->career.get());
    this->Open(page, 0);
    ASSERT_EQ(page.GetCandidates().size(), 1u);
    EXPECT_TRUE(page.GetCandidates()[0].EqualsName(TypeParam::kSecond));
    EXPECT_TRUE(TypeParam::CurrentVisible(this->views));
    for (const char* arrow : TypeParam::Arrows(this->views)) EXPECT_STREQ(arrow, "freccia_uguale");
    const CObjectId department = this->Department();
    // The office still has the first person in the slot, so its totals are those before any
    // change. Swapping in someone with equal skills must give the same sums.
    EXPECT_EQ(TypeParam::Levels(this->views),
              (std::vector<uint32_t>{uint32_t(this->office->GetSkillTotal1(department)),
                                     uint32_t(this->office->GetSkillTotal2(department)),
                                     uint32_t(this->office->GetSkillTotal3(department))}));
    // The slot is taken, so the question is about a change; the tests that open an empty slot
    // expect ASK_HIRE.
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ASK_CHANGE"});
    this->second->m_iFirstSkill = kept[0];
    this->second->m_iSecondSkill = kept[1];
    this->second->m_iThirdSkill = kept[2];
}

// The only person the reputation reaches already in a slot: no candidate, no button, and
// neither the confirm, the bar's press nor a yes asks, signs or pays anything.
TYPED_TEST(CareerHiringPages, NoCandidateMeansNoButtonAndAnIdleConfirm)
{
    ASSERT_TRUE(this->office->HireMember(this->Department(), 0, CObjectId(TypeParam::kFirst)));
    // Leftover buttons are planted so that a count of zero shows the page emptied the list, not
    // that it was empty from the start.
    this->views.candidates.Buttons.Resize(3);
    // Read after the hire, so only what the page itself might spend can make a difference.
    const int32_t money = this->Money();
    // Slot 0 holds the hired person and slot 1 is empty; the lack of candidates must count the
    // same in both.
    for (const int32_t slot : {0, 1}) {
        SCOPED_TRACE(slot);
        RecordingFlow flow;
        typename TypeParam::Page page(nullptr, nullptr, &flow, this->career.get());
        this->Open(page, slot);
        EXPECT_TRUE(page.GetCandidates().empty());
        EXPECT_EQ(this->views.candidates.Buttons.GetCount(), 0u);
        EXPECT_EQ(page.GetFocusedCandidate(), -1);
        for (const char* press : {"CONFIRM", "MenuBarItemSelected", "SUBSCRIBE_CONTRACT"})
            page.HandleAction(press, ZUN::GVariant::FromInt(0), CObjectId());
        EXPECT_TRUE(flow.labels.empty());
        EXPECT_FALSE(page.IsContractSigned());
        EXPECT_EQ(this->Money(), money);
    }
}

// Money equal to the salary: black and the hire asked; one unit less: red and nothing asked.
TYPED_TEST(CareerHiringPages, MoneyEqualToTheSalaryIsBlackAndOneLessIsRed)
{
    const int32_t cost = this->office->GetHireCost(this->Department(), CObjectId(TypeParam::kFirst));
    // Keeps the case below the salary from going negative: the smallest cost allowed, 1, gives 0.
    ASSERT_GT(cost, 0);
    // With a cost of 500, for example, the cases are 500 black and asked, 499 red and not asked,
    // 501 black and asked.
    const struct {
        int32_t money;
        float red;
        bool asked;
    } cases[] = {{cost, 0.0f, true}, {cost - 1, 1.0f, false}, {cost + 1, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        this->Money() = c.money;
        RecordingFlow flow;
        typename TypeParam::Page page(nullptr, nullptr, &flow, this->career.get());
        this->Open(page, 0);
        EXPECT_EQ(page.IsAffordable(), c.asked);
        const ZUN::GVector4& colour = TypeParam::SalaryColour(this->views);
        // Exact comparison is fine here, as 0 and 1 have exact float values. Only the red
        // component changes between the cases; the colour stays opaque.
        EXPECT_EQ(colour.x, c.red);
        EXPECT_EQ(colour.y, 0.0f);
        EXPECT_EQ(colour.z, 0.0f);
        EXPECT_EQ(colour.w, 1.0f);
        page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, c.asked ? std::vector<std::string>{"ASK_HIRE"} : std::vector<std::string>{});
    }
}

// The cursor starts on the first candidate marked new, else on the last one.
TYPED_TEST(CareerHiringPages, TheCursorStartsOnTheFirstNewCandidate)
{
    this->Reputation() = this->second->m_iMinimumReputation;
    // With neither marked the cursor falls to the last index, 2 - 1 = 1. With only the second
    // marked it is also 1, but as the first new one; with both marked, 0 wins.
    const struct {
        bool firstNew, secondNew;
        int32_t cursor;
    } cases[] = {{false, false, 1}, {false, true, 1}, {true, true, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstNew) + std::to_string(c.secondNew));
        // Both marks are written on every pass, because the career is shared by all four cases.
        TypeParam::MarkNew(this->career->GetConfig(), TypeParam::kFirst, c.firstNew);
        TypeParam::MarkNew(this->career->GetConfig(), TypeParam::kSecond, c.secondNew);
        // No flow is given, as this test sends no action and has no labels to check.
        typename TypeParam::Page page(nullptr, nullptr, nullptr, this->career.get());
        this->Open(page, 0);
        ASSERT_EQ(page.GetCandidates().size(), 2u);
        EXPECT_TRUE(page.GetCandidates()[0].EqualsName(TypeParam::kFirst));
        EXPECT_EQ(page.GetFocusedCandidate(), c.cursor);
        EXPECT_EQ(this->views.candidates.InitialFocus.Get(), c.cursor);
        const ICareerUnlockableItemsModule* unlocks = this->career->template GetModule<ICareerUnlockableItemsModule>();
        ASSERT_NE(unlocks, nullptr);
        // Only the candidate without the cursor is checked. In the case {true, true, 0}, other is
        // 1 and its mark must still be set.
        const size_t other = c.cursor == 0 ? 1 : 0;
        EXPECT_EQ(unlocks->IsNew(TypeParam::kNewKind, page.GetCandidates()[other]),
                  other == 0 ? c.firstNew : c.secondNew)
            << "the other candidate keeps its mark";
    }
}

// A focus step past the list, or before it, keeps the candidate focused and its preview;
// the confirm then asks about that candidate.
TYPED_TEST(CareerHiringPages, AFocusStepOutsideTheListKeepsTheFocusedCandidate)
{
    this->Reputation() = this->second->m_iMinimumReputation;
    this->Money() = 1000000;
    // Two candidates make 0 and 1 the valid steps: 2 is the first one past the end, 7 is well past
    // it and -1 lies before the start.
    for (const int32_t step : {2, 7, -1}) {
        SCOPED_TRACE(step);
        RecordingFlow flow;
        typename TypeParam::Page page(nullptr, nullptr, &flow, this->career.get());
        this->Open(page, 0);
        ASSERT_EQ(page.GetCandidates().size(), 2u);
        // With no marks set, the page would open on index 1. Moving to 0 first shows that a bad
        // step keeps the current focus and does not fall back to the opening one.
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
        const std::vector<const char*> arrows = TypeParam::Arrows(this->views);
        const std::vector<uint32_t> levels = TypeParam::Levels(this->views);
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(step), CObjectId());
        EXPECT_EQ(page.GetFocusedCandidate(), 0);
        EXPECT_EQ(TypeParam::Levels(this->views), levels);
        for (size_t k = 0; k < arrows.size(); ++k) EXPECT_STREQ(TypeParam::Arrows(this->views)[k], arrows[k]);
        page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, std::vector<std::string>{"ASK_HIRE"});
    }
}

// Two yeses to one question sign one contract: the money goes once and the person stays in
// the chosen slot.
TYPED_TEST(CareerHiringPages, TwoYesesSignOnce)
{
    // Copied before the page exists, since Money() itself changes when the contract is signed.
    const int32_t money = this->Money();
    const int32_t cost = this->office->GetHireCost(this->Department(), CObjectId(TypeParam::kFirst));
    ASSERT_GE(money, cost);
    RecordingFlow flow;
    typename TypeParam::Page page(nullptr, nullptr, &flow, this->career.get());
    this->Open(page, 0);
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    page.HandleAction("SUBSCRIBE_CONTRACT", ZUN::GVariant(), CObjectId());
    page.HandleAction("SUBSCRIBE_CONTRACT", ZUN::GVariant(), CObjectId());
    // A single BACK shows that the second yes did nothing more.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ASK_HIRE", "BACK"}));
    // Starting from 1000 with a cost of 300, this expects 700; paying twice would leave 400.
    EXPECT_EQ(this->Money(), money - cost);
    EXPECT_TRUE(this->office->GetMember(this->Department(), 0).EqualsName(TypeParam::kFirst));
    // The second yes must not put the person in the other slot either.
    EXPECT_TRUE(this->office->IsMemberSlotEmpty(this->Department(), 1));
}

} // namespace career_hiring_pages_test
