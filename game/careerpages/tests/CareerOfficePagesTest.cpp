// The career office's hub and its staff hiring page over the sample database and a new
// career: the hire buttons of the staff slots, the way out, the package the hub hands the
// staff page, and on the staff page the candidates, the salary's colour, the preview of the
// team's levels and the contract signed once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerOfficeController.h"
#include "game/careerpages/CareerOfficePalmaresController.h"
#include "game/careerpages/CareerStaffManagementController.h"
#include "game/careerpages/tests/OpenForSlot.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerOfficeDataView.h"
#include "game/dataviews/CareerOfficePalmaresDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/SpecialIds.h"
#include "game/dataviews/CareerStaffMngDataView.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"

namespace career_office_pages_test {

using ZUN::CObjectId;

const CObjectId kOffice("OFFICE");

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerOfficeDataView::ClassId())) return &office;
        if (classId.IsEqual(DataView::CareerStaffMngDataView::ClassId())) return &staff;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarPlayerImageDataView::ClassId())) return &candidates;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        if (classId.IsEqual(DataView::CareerOfficePalmaresDataView::ClassId())) return &palmares;
        return nullptr;
    }
    DataView::CareerOfficeDataView office;
    DataView::CareerStaffMngDataView staff;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
    Widgets::DataView::DynamicMenuBarPlayerImageDataView candidates;
    Widgets::DataView::NavBarDataView nav;
    DataView::CareerOfficePalmaresDataView palmares;
};

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

class CareerOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        office = career->GetModule<ICareerOffice>();
        ASSERT_NE(office, nullptr);
        ASSERT_GE(office->GetMemberSlotCount(kOffice), 1);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    int32_t& Money() { return career->GetConfig().PlayerState.Money; }
    // The staff page opened for a slot, as the office hands it over.
    void Open(CareerStaffManagementController& page, int32_t slot) { OpenForSlot(page, slot); }

    SampleCareerDatabase database;
    Views views;
    std::unique_ptr<CareerMacroController> career;
    ICareerOffice* office = nullptr;
};

// A hire button of a slot past the office's slots does nothing; one of a slot the office
// has, locked or not, picks it for the staff page, which the output package then names.
// A new career's office has four slots, the first open and the third locked.
TEST_F(CareerOffice, AHireButtonPicksItsSlotOnlyWhenTheOfficeHasIt)
{
    ASSERT_EQ(office->GetMemberSlotCount(kOffice), 4);
    ASSERT_FALSE(office->IsMemberSlotLocked(kOffice, 0));
    ASSERT_TRUE(office->IsMemberSlotLocked(kOffice, 2));
    const struct {
        int32_t slot;
        bool picked;
    } cases[] = {{0, true}, {2, true}, {3, true}, {4, false}, {7, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        RecordingFlow flow;
        CareerOfficeController page(nullptr, nullptr, &flow, career.get());
        page.OnActivate();
        const std::string event = "HIRE_CHANGE_" + std::to_string(c.slot);
        page.HandleAction(event.c_str(), ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, c.picked ? std::vector<std::string>{"HIRE_STAFF_MEMBER"} : std::vector<std::string>{});
        EXPECT_EQ(page.GetSelectedStaffMemberSlotIndex(), c.picked ? c.slot : -1);

        ZUN::Metadata::DataPackageClass output("Output");
        DataPackage builder(&output);
        page.DeclareOutputPackage(builder);
        ASSERT_EQ(output.GetMemberCount(), c.picked ? 1u : 0u) << "named only once the content has the focus";
        if (!c.picked) continue;
        ASSERT_TRUE(output.AllocateStorage());
        DataPackage filled(&output);
        page.FillOutputPackage(filled);
        const auto* slot = static_cast<const int32_t*>(filled.GetProperty(CareerOfficeController::kSlotMember));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(*slot, c.slot);
    }
}

// The office's menu bar: a focus step names the focused button in the nav bar; a step
// outside the bar keeps the button and its text.
TEST_F(CareerOffice, AFocusStepOutsideTheMenuBarKeepsTheFocusedButton)
{
    Widgets::NamedParameters params;
    params.Set("DynMenuBarButtonList", ZUN::GVariant::FromText("CareerOfficeMenu"));
    CareerOfficeController page(nullptr, nullptr, nullptr, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    ASSERT_GE(views.bar.Buttons.GetCount(), 2u);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_EQ(page.GetFocusedMenuBarIndex(), 1);
    const CObjectId shown = views.bar.Buttons.Row(1).Description.Get().GetId();
    EXPECT_TRUE(views.nav.Description.Get().HasId(shown));
    for (const int32_t step : {int32_t(views.bar.Buttons.GetCount()), 99, -1}) {
        SCOPED_TRACE(step);
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(step), CObjectId());
        EXPECT_EQ(page.GetFocusedMenuBarIndex(), 1);
        EXPECT_TRUE(views.nav.Description.Get().HasId(shown));
    }
}

// "GO_BACK" with the menu bar focused leaves the office; a page that only picks a staff
// slot ignores it.
TEST_F(CareerOffice, GoBackLeavesTheOfficeUnlessThePageOnlyPicksASlot)
{
    for (const bool only : {false, true}) {
        SCOPED_TRACE(only);
        RecordingFlow flow;
        Widgets::NamedParameters params;
        params.Set("OnlyStaffSlotSelection", ZUN::GVariant::FromBool(only));
        CareerOfficeController page(nullptr, nullptr, &flow, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.IsOnlyStaffSlotSelection(), only);
        EXPECT_TRUE(page.IsMenuBarFocused()) << "without the pages' actions the focus stays on the bar";
        page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, only ? std::vector<std::string>{} : std::vector<std::string>{"BACK_TO_CAREER_MAIN_MENU"});
    }
}

// Back from the staff page the office opens on its slots; with pages that offer no focus
// actions the back still moves the office to its menu bar and the next back leaves it.
TEST_F(CareerOffice, BackOnTheSlotsOfPagesWithoutFocusActionsReachesTheMenuBarThenLeaves)
{
    RecordingFlow flow;
    CareerOfficeController page(nullptr, nullptr, &flow, career.get());
    ZUN::Metadata::DataPackageClass kept{"InternalDataPackage"};
    DataPackage package(&kept);
    page.DeclareInternalPackage(package);
    ASSERT_TRUE(kept.AllocateStorage());
    const bool focused = false;
    ASSERT_TRUE(package.SetValue("IsMenuBarFocused", &focused));
    page.ReadInternalPackage(package);
    page.OnActivate();
    ASSERT_FALSE(page.IsMenuBarFocused());
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(page.IsMenuBarFocused());
    EXPECT_TRUE(flow.labels.empty()) << "the first back leaves the slots only";
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK_TO_CAREER_MAIN_MENU"}));
}

// The office's slots: the first one open and empty with its hire balloon and response,
// then filled by a hire with the member's level; the team's levels are the office's.
TEST_F(CareerOffice, TheStaffSlotsShowTheirStateAndTheTeamItsLevels)
{
    CareerOfficeController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    const DataView::CareerDynamicTeamMember& first = views.office.Staff.Row(0);
    EXPECT_TRUE(first.Slot.Get().EmptySlotInfoVisible.Get());
    EXPECT_FALSE(first.Slot.Get().LockedSlotInfoVisible.Get());
    EXPECT_TRUE(first.UnlockedSlotInfoVisible.Get());
    EXPECT_STREQ(first.BtnResponse.Get(), "HIRE_CHANGE_0");
    EXPECT_TRUE(first.AvailableAction.Get().HasId(CObjectId("CAREER_HIRE_BALOON")));
    EXPECT_EQ(views.office.Team.Get().PRLevel.Get(), uint32_t(office->GetSkillTotal1(kOffice)));

    ASSERT_TRUE(office->HireMember(kOffice, 0, CObjectId("STAFF_DUPONT")));
    page.OnActivate();
    EXPECT_TRUE(first.Slot.Get().FilledSlotInfoVisible.Get());
    EXPECT_TRUE(first.AvailableAction.Get().HasId(CObjectId("CAREER_CHANGE_BALOON")));
    const DB::CareerStaffMember* dupont = DB::FindCareerStaffMember(CObjectId("STAFF_DUPONT"));
    ASSERT_NE(dupont, nullptr);
    EXPECT_EQ(Narrow(first.Level.Get()),
              std::to_string(dupont->m_iFirstSkill + dupont->m_iSecondSkill + dupont->m_iThirdSkill));
    EXPECT_STREQ(first.IconGender.Get(), dupont->m_bIsMale ? "icon_male" : "icon_female");
    EXPECT_EQ(Narrow(views.office.Team.Get().OverallLevel.Get()), std::to_string(office->GetOverallSkill(kOffice)));
    for (int32_t i = 1; i < office->GetMemberSlotCount(kOffice); ++i)
        if (office->IsMemberSlotLocked(kOffice, i)) EXPECT_STREQ(views.office.Staff.Row(size_t(i)).BtnResponse.Get(), "NORESPONSE");
}

// A negotiation under way fills its slot: the kind of contract, the sponsor's name and how
// many weeks are left; a free slot shows its empty panel.
TEST_F(CareerOffice, ANegotiationUnderWayFillsItsSlot)
{
    ASSERT_GE(office->GetResearchSlotCount(kOffice), 1);
    CareerOfficeController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    EXPECT_TRUE(views.office.Negotiations.Row(0).EmptySlotInfoVisible.Get() ||
                views.office.Negotiations.Row(0).LockedSlotInfoVisible.Get());
    const CObjectId kind("Sponsor");
    const DB::CareerSponsor* started = nullptr;
    for (size_t i = 0; i < DB::GetCareerSponsorCount() && !started; ++i) {
        const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(i);
        if (sponsor && office->CanStartResearch(kind, sponsor->GetId(), CObjectId())) started = sponsor;
    }
    ASSERT_NE(started, nullptr) << "the sample offers a sponsor to negotiate";
    office->StartResearch(kOffice, kind, started->GetId(), CObjectId());
    ASSERT_TRUE(office->IsResearchSlotBusy(kOffice, 0));
    CareerResearchSlotInfo info;
    office->GetResearchSlotInfo(kOffice, 0, info);
    // What the row showed before is replaced.
    views.office.Negotiations.Row(0).ProgressValue.Set(99);
    page.OnActivate();
    const DataView::CareerOfficeNegotiation& row = views.office.Negotiations.Row(0);
    EXPECT_TRUE(row.FilledSlotInfoVisible.Get());
    EXPECT_FALSE(row.EmptySlotInfoVisible.Get() || row.LockedSlotInfoVisible.Get());
    EXPECT_TRUE(row.ContractCategory.Get().HasId(CObjectId("CAREER_SPONSOR")));
    EXPECT_TRUE(row.SponsorEventName.Get() == started->m_Name);
    EXPECT_EQ(row.ProgressRange.Get().y, float(info.TotalWeek));
    EXPECT_EQ(row.ProgressValue.Get(), uint32_t(info.CurrentWeek));
    EXPECT_TRUE(row.ProgressStatus.Get().HasId(CObjectId("CAREER_READY_IN_WEEKS")));
}

TEST(CareerStaffArrows, TheArrowOfADifferenceFollowsItsSign)
{
    const struct {
        int32_t difference;
        const char* arrow;
    } cases[] = {{-3, "freccia_giu"}, {-1, "freccia_giu"}, {0, "freccia_uguale"}, {1, "freccia_su"}, {9, "freccia_su"}};
    for (const auto& c : cases) {
        Widgets::DataView::WrappedProperty<const char*> arrow(nullptr);
        CareerStaffManagementController::SetDeltaArrow(arrow, c.difference);
        EXPECT_STREQ(arrow.Get(), c.arrow) << c.difference;
    }
}

// An empty slot: the one candidate the reputation reaches, the cursor on it, the team's
// levels with its skills added, every arrow up; the hire asked, signed once on the
// question's yes, paid once, and the page leaves.
TEST_F(CareerOffice, TheStaffPageHiresTheFocusedCandidateOnce)
{
    RecordingFlow flow;
    CareerStaffManagementController page(nullptr, nullptr, &flow, career.get());
    const int32_t before[3] = {office->GetSkillTotal1(kOffice), office->GetSkillTotal2(kOffice),
                               office->GetSkillTotal3(kOffice)};
    Open(page, 0);
    EXPECT_EQ(page.GetSelectedSlot(), 0);
    EXPECT_TRUE(page.IsSlotEmpty());
    ASSERT_EQ(page.GetCandidates().size(), 1u);
    EXPECT_TRUE(page.GetCandidates()[0].EqualsName("STAFF_DUPONT"));
    EXPECT_EQ(page.GetFocusedCandidate(), 0);
    ASSERT_EQ(views.candidates.Buttons.GetCount(), 1u);
    EXPECT_EQ(views.candidates.InitialFocus.Get(), 0);
    const DB::CareerStaffMember* dupont = DB::FindCareerStaffMember(CObjectId("STAFF_DUPONT"));
    ASSERT_NE(dupont, nullptr);
    const DataView::CareerOfficeTeamProperties& team = views.staff.Team.Get();
    EXPECT_EQ(team.PRLevel.Get(), uint32_t(before[0] + dupont->m_iFirstSkill));
    EXPECT_EQ(team.NegotiationLevel.Get(), uint32_t(before[1] + dupont->m_iSecondSkill));
    EXPECT_EQ(team.EfficiencyLevel.Get(), uint32_t(before[2] + dupont->m_iThirdSkill));
    for (const auto* arrow : {&views.staff.ImgDeltaPRLevel, &views.staff.ImgDeltaNegotiationLevel,
                              &views.staff.ImgDeltaEfficiencyLevel, &views.staff.ImgDeltaOverallLevel})
        EXPECT_STREQ(arrow->Get(), "freccia_su");
    EXPECT_FALSE(views.staff.CurrentStaffMemberVisible.Get());

    const int32_t money = Money();
    const int32_t cost = office->GetHireCost(kOffice, CObjectId("STAFF_DUPONT"));
    ASSERT_GT(cost, 0);
    EXPECT_EQ(Narrow(views.staff.NewStaffMemberSalary.Get()), std::to_string(cost));
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ASK_HIRE"}));
    page.HandleAction("SUBSCRIBE_CONTRACT", ZUN::GVariant(), CObjectId());
    page.HandleAction("SUBSCRIBE_CONTRACT", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ASK_HIRE", "BACK"}));
    EXPECT_TRUE(page.IsContractSigned());
    EXPECT_EQ(Money(), money - cost) << "paid once";
    EXPECT_TRUE(office->GetMember(kOffice, 0).EqualsName("STAFF_DUPONT"));
}

// The salary against the money: equal is affordable (black), one unit short is not (red,
// and "CONFIRM" asks nothing).
TEST_F(CareerOffice, MoneyEqualToTheSalaryIsAffordableAndOneLessIsNot)
{
    const int32_t cost = office->GetHireCost(kOffice, CObjectId("STAFF_DUPONT"));
    const struct {
        int32_t money;
        bool affordable;
    } cases[] = {{cost, true}, {cost - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        Money() = c.money;
        RecordingFlow flow;
        CareerStaffManagementController page(nullptr, nullptr, &flow, career.get());
        Open(page, 0);
        EXPECT_EQ(page.IsAffordable(), c.affordable);
        const ZUN::GVector4& colour = views.staff.NewStaffMemberSalaryColor.Get();
        EXPECT_EQ(colour.x, c.affordable ? 0.0f : 1.0f);
        EXPECT_EQ(colour.w, 1.0f);
        page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels.size(), c.affordable ? 1u : 0u);
    }
}

// With the only person the reputation reaches already hired, the page lists nobody and
// "CONFIRM" asks nothing; with more reputation the next one is listed and a change of the
// occupied slot is asked, the preview showing the difference to the person in the slot.
TEST_F(CareerOffice, AnOccupiedSlotPreviewsTheDifferenceAndNoCandidateMeansNoButton)
{
    ASSERT_TRUE(office->HireMember(kOffice, 0, CObjectId("STAFF_DUPONT")));
    {
        RecordingFlow flow;
        CareerStaffManagementController page(nullptr, nullptr, &flow, career.get());
        Open(page, 0);
        EXPECT_FALSE(page.IsSlotEmpty());
        EXPECT_TRUE(page.GetCandidates().empty());
        EXPECT_EQ(views.candidates.Buttons.GetCount(), 0u);
        EXPECT_EQ(page.GetFocusedCandidate(), -1);
        page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
        EXPECT_TRUE(flow.labels.empty());
        EXPECT_TRUE(views.staff.NewsTxtVisible.Get()) << "more people come with more reputation";
    }
    const DB::CareerStaffMember* korhonen = DB::FindCareerStaffMember(CObjectId("STAFF_KORHONEN"));
    const DB::CareerStaffMember* dupont = DB::FindCareerStaffMember(CObjectId("STAFF_DUPONT"));
    ASSERT_TRUE(korhonen && dupont);
    career->GetConfig().PlayerState.Reputation = korhonen->m_iMinimumReputation;
    RecordingFlow flow;
    CareerStaffManagementController page(nullptr, nullptr, &flow, career.get());
    Open(page, 0);
    ASSERT_EQ(page.GetCandidates().size(), 1u);
    EXPECT_TRUE(page.GetCandidates()[0].EqualsName("STAFF_KORHONEN"));
    EXPECT_TRUE(views.staff.CurrentStaffMemberVisible.Get());
    const int32_t d[3] = {korhonen->m_iFirstSkill - dupont->m_iFirstSkill,
                          korhonen->m_iSecondSkill - dupont->m_iSecondSkill,
                          korhonen->m_iThirdSkill - dupont->m_iThirdSkill};
    const auto arrow = [](int32_t v) { return v < 0 ? "freccia_giu" : v == 0 ? "freccia_uguale" : "freccia_su"; };
    EXPECT_STREQ(views.staff.ImgDeltaPRLevel.Get(), arrow(d[0]));
    EXPECT_STREQ(views.staff.ImgDeltaNegotiationLevel.Get(), arrow(d[1]));
    EXPECT_STREQ(views.staff.ImgDeltaEfficiencyLevel.Get(), arrow(d[2]));
    EXPECT_STREQ(views.staff.ImgDeltaOverallLevel.Get(), arrow(d[0] + d[1] + d[2]));
    const DataView::CareerOfficeTeamProperties& team = views.staff.Team.Get();
    EXPECT_EQ(team.PRLevel.Get(), uint32_t(office->GetSkillTotal1(kOffice) + d[0]));
    EXPECT_EQ(team.NegotiationLevel.Get(), uint32_t(office->GetSkillTotal2(kOffice) + d[1]));
    EXPECT_EQ(team.EfficiencyLevel.Get(), uint32_t(office->GetSkillTotal3(kOffice) + d[2]));
    EXPECT_EQ(Narrow(team.OverallLevel.Get()), std::to_string(office->GetOverallSkill(kOffice) + d[0] + d[1] + d[2]));
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ASK_CHANGE"}));
}

// The cursor starts on the first candidate marked new, else on the last; focusing one
// clears its mark alone.
TEST_F(CareerOffice, TheCursorStartsOnTheFirstNewCandidate)
{
    const DB::CareerStaffMember* korhonen = DB::FindCareerStaffMember(CObjectId("STAFF_KORHONEN"));
    ASSERT_NE(korhonen, nullptr);
    career->GetConfig().PlayerState.Reputation = korhonen->m_iMinimumReputation;
    auto mark = [&](const char* member, bool on) {
        career->GetConfig().OfficeEmployeesState.Set(GameData::CareerIds::kNew,
                                                     int32_t(DB::GetCareerStaffMemberIndex(CObjectId(member))), on);
    };
    const struct {
        bool dupontNew, korhonenNew;
        int32_t cursor;
    } cases[] = {{false, false, 1}, {false, true, 1}, {true, true, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dupontNew) + std::to_string(c.korhonenNew));
        mark("STAFF_DUPONT", c.dupontNew);
        mark("STAFF_KORHONEN", c.korhonenNew);
        CareerStaffManagementController page(nullptr, nullptr, nullptr, career.get());
        Open(page, 0);
        ASSERT_EQ(page.GetCandidates().size(), 2u);
        EXPECT_TRUE(page.GetCandidates()[0].EqualsName("STAFF_DUPONT"));
        EXPECT_EQ(page.GetFocusedCandidate(), c.cursor);
        EXPECT_EQ(views.candidates.InitialFocus.Get(), c.cursor);
        ASSERT_EQ(views.candidates.Buttons.GetCount(), 2u);
        // The focused one's mark is gone; the other keeps its own.
        EXPECT_FALSE(views.candidates.Buttons.Row(size_t(c.cursor)).NewObjectVisible.Get());
        const size_t other = c.cursor == 0 ? 1 : 0;
        EXPECT_EQ(views.candidates.Buttons.Row(other).NewObjectVisible.Get(), other == 0 ? c.dupontNew : c.korhonenNew);
        const ICareerUnlockableItemsModule* unlocks = career->GetModule<ICareerUnlockableItemsModule>();
        ASSERT_NE(unlocks, nullptr);
        EXPECT_FALSE(unlocks->IsNew(ICareerUnlockableItemsModule::kStaffMember, page.GetCandidates()[size_t(c.cursor)]))
            << "cleared for good";
        EXPECT_EQ(unlocks->IsNew(ICareerUnlockableItemsModule::kStaffMember, page.GetCandidates()[other]),
                  other == 0 ? c.dupontNew : c.korhonenNew);
    }
}

// The clip plays on the first frame whose time reaches a second, not before.
TEST_F(CareerOffice, TheStaffPagesClipWaitsASecond)
{
    CareerStaffManagementController page(nullptr, nullptr, nullptr, career.get());
    EXPECT_TRUE(page.IsAnimationPending()) << "armed at creation";
    page.Update(0.5f);
    page.Update(0.49f);
    EXPECT_TRUE(page.IsAnimationPending());
    page.Update(0.01f);
    EXPECT_FALSE(page.IsAnimationPending());
    page.HandleAction("EVENT_SWAP", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(page.IsAnimationPending());
}

// The palmares of the sample's programme: a locked programme shows no row; unlocked, each
// finished event a row, the podium as its cup and any other place as its text (a
// tournament's 5 to 8 as "CAREER_TOURNAMENT_POS_QF").
TEST_F(CareerOffice, ThePalmaresShowsACupOnThePodiumAndThePlaceElsewhere)
{
    const CObjectId rookie("PROGRAM_ROOKIE");
    const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(rookie);
    ASSERT_TRUE(program && program->m_aCareerEvent.Count() >= 2);
    const CObjectId rally = program->m_aCareerEvent[0];
    const CObjectId second = program->m_aCareerEvent[1];
    ASSERT_TRUE(career->GetConfig().Palmares.RecordPalmaresResult(rally, 1));
    CareerOfficePalmaresController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    // The rookie season, the cup season and the Ardena cup season.
    ASSERT_EQ(page.GetPrograms().size(), 3u) << "the programmes the settings leave out are not listed";
    EXPECT_TRUE(page.GetPrograms()[0].IsEqual(rookie));
    EXPECT_TRUE(page.GetPrograms()[1].IsEqual(CObjectId("PROGRAM_CUP")));
    EXPECT_TRUE(page.GetPrograms()[2].IsEqual(CObjectId("PROGRAM_ARDENA_CUP")));
    EXPECT_EQ(views.bar.Buttons.GetCount(), 3u);
    EXPECT_TRUE(views.palmares.ProgramInfoLockVisible.Get());
    for (size_t i = 0; i < views.palmares.Events.GetCount(); ++i) EXPECT_FALSE(views.palmares.Events.Row(i).Visible.Get());
    EXPECT_TRUE(views.palmares.ProgramResultsTitle.Get().HasId(CObjectId("CAREER_OFFICE_PALMARES_TITLE")));

    for (const CObjectId& token : program->m_aTokenDependency)
        career->GetConfig().UnlockableTokensStatus.Set(GameData::CareerIds::kUnlocked,
                                                       int32_t(DB::GetCareerTokenIndex(token)), true);
    // The second event run as a tournament, for its place's text.
    auto* event = const_cast<DB::CareerEvent*>(DB::FindCareerEvent(second));
    ASSERT_NE(event, nullptr);
    const CObjectId type = event->m_oType;
    event->m_oType = DB::kTournamentId;
    ASSERT_TRUE(career->GetConfig().Palmares.RecordPalmaresResult(second, 5));
    page.OnActivate();
    event->m_oType = type;
    EXPECT_FALSE(views.palmares.ProgramInfoLockVisible.Get());
    const DataView::CareerRaceProgramEventPalmares& first = views.palmares.Events.Row(0);
    EXPECT_TRUE(first.Visible.Get());
    EXPECT_TRUE(first.SilverCup.Get());
    EXPECT_FALSE(first.GoldCup.Get() || first.BronzeCup.Get() || first.PositionVisible.Get());
    EXPECT_EQ(Narrow(first.Position.Get()), "2");
    const DataView::CareerRaceProgramEventPalmares& sixth = views.palmares.Events.Row(1);
    EXPECT_TRUE(sixth.Visible.Get());
    EXPECT_TRUE(sixth.PositionVisible.Get());
    EXPECT_FALSE(sixth.GoldCup.Get() || sixth.SilverCup.Get() || sixth.BronzeCup.Get());
    EXPECT_TRUE(sixth.Position.Get().HasId(CObjectId("CAREER_TOURNAMENT_POS_QF")));
    EXPECT_FALSE(views.palmares.Events.Row(2).Visible.Get());
    // Locked again: the rows shown before go.
    for (const CObjectId& token : program->m_aTokenDependency)
        career->GetConfig().UnlockableTokensStatus.Set(GameData::CareerIds::kUnlocked,
                                                       int32_t(DB::GetCareerTokenIndex(token)), false);
    page.OnActivate();
    EXPECT_TRUE(views.palmares.ProgramInfoLockVisible.Get());
    EXPECT_FALSE(views.palmares.Events.Row(0).Visible.Get());
    EXPECT_FALSE(views.palmares.Events.Row(1).Visible.Get());
}

// The season recap shows the current programme and takes no focus move.
TEST_F(CareerOffice, TheSeasonRecapIgnoresFocusMoves)
{
    CareerOfficePalmaresController page(nullptr, nullptr, nullptr, career.get());
    // A list first, so that a focus move would have a programme to show.
    page.OnActivate();
    ASSERT_FALSE(page.GetPrograms().empty());
    Widgets::NamedParameters params;
    params.Set("IsSeasonRecapPage", ZUN::GVariant::FromBool(true));
    page.SetParameters(&params);
    page.OnActivate();
    EXPECT_TRUE(page.IsSeasonRecapPage());
    EXPECT_TRUE(views.palmares.ProgramResultsTitle.Get().HasId(CObjectId("CAREER_OFFICE_PALMARES_RECAP_TITLE")));
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(views.palmares.ProgramResultsTitle.Get().HasId(CObjectId("CAREER_OFFICE_PALMARES_RECAP_TITLE")));
}

} // namespace career_office_pages_test
