// The sponsor selection, current objectives and race-result rewards pages over the sample
// database and a new career: the sponsor lists and the choice stored or dropped, the
// reputation bar's count, the count-up of the rewards, the money before the rewards, and
// the final place texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerObjectiveSet.h"
#include "game/careerpages/CareerRaceResultRewardsController.h"
#include "game/careerpages/CareerRewardsCountUp.h"
#include "game/careerpages/CareerSponsorSelectController.h"
#include "game/dataviews/CareerRaceResultRewardsDataView.h"
#include "game/dataviews/CareerSponsorSelectDataView.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/career/CareerShopRecords.h"
#include "game/careerpages/CareerCurrObjController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerCurrObjDataView.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/PageFactory.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace career_sponsor_reward_pages_test {

using ZUN::CObjectId;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerSponsorSelectDataView::ClassId())) return &sponsors;
        if (classId.IsEqual(DataView::CareerRaceResultRewardsDataView::ClassId())) return &rewards;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        if (classId.IsEqual(DataView::CareerCurrObjDataView::ClassId())) return &objectives;
        return nullptr;
    }
    DataView::CareerSponsorSelectDataView sponsors;
    DataView::CareerRaceResultRewardsDataView rewards;
    DataView::CareerCurrObjDataView objectives;
    Widgets::DataView::DynamicMenuBarDataView bar;
    Widgets::DataView::NavBarDataView nav;
};

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

class CareerPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        if (HasFatalFailure()) return;
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        program = career->GetModule<ICareerProgram>();
        state = career->GetModule<ICareerState>();
        unlocks = career->GetModule<ICareerUnlockableItemsModule>();
        ASSERT_TRUE(program && state && unlocks);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    // Every sponsor of the list researched; those without a token dependency are then
    // available.
    void ResearchEverySponsor()
    {
        for (size_t i = 0; i < DB::GetCareerSponsorCount(); ++i)
            career->GetConfig().SponsorsState.Set(GameData::CareerIds::kResearched, int32_t(i), true);
    }
    // The career's next event subscribed, as the calendar does.
    void Subscribe()
    {
        CObjectId event, race;
        program->GetNextEvent(event, race);
        ASSERT_FALSE(event.IsEmpty());
        program->StartEvent(event);
        ASSERT_TRUE(program->GetCurrentEventId().IsEqual(event));
    }
    void Grant(int32_t credits, int32_t reputation, const CObjectId& source = CObjectId())
    {
        DB::CareerReward reward;
        reward.m_iCredits = credits;
        reward.m_iReputation = reputation;
        if (source.IsEmpty()) unlocks->GrantReward(reward, CObjectId(), CObjectId());
        else unlocks->GrantSourcedReward(reward, source, 0, CObjectId(), CObjectId());
    }
    static std::vector<std::string> Names(const std::vector<const DB::CareerSponsor*>& list)
    {
        std::vector<std::string> out;
        for (const DB::CareerSponsor* s : list)
            for (const char* key : {"SPONSOR_FUEL", "SPONSOR_TYRES", "Sponsor_14", "SPONSOR_GARAGE", "SPONSOR_DINER"})
                if (s->GetId().EqualsName(key)) out.push_back(key);
        return out;
    }

    std::unique_ptr<CareerMacroController> career;
    ICareerProgram* program = nullptr;
    ICareerState* state = nullptr;
    ICareerUnlockableItemsModule* unlocks = nullptr;
    Views views;
    SampleCareerDatabase database;
};

// A sponsor that cannot be both is left out of the other list, and highlighted there it
// cannot be confirmed; one that may be both ("Simultaneous") stays in both lists.
TEST_F(CareerPages, ASponsorThatCannotBeBothLeavesTheOtherListAndCannotBeConfirmed)
{
    ResearchEverySponsor();
    // Subscribed first: a team event starts with its team's sponsor in both places.
    Subscribe();
    program->SetPrimarySponsor(CObjectId("SPONSOR_FUEL"), true);
    program->SetSecondarySponsor(CObjectId("Sponsor_14"), true);
    CareerSponsorSelectController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    EXPECT_EQ(Names(page.GetMainList()), (std::vector<std::string>{"SPONSOR_FUEL", "SPONSOR_GARAGE", "SPONSOR_DINER"}))
        << "the side sponsor is not offered as main";
    EXPECT_EQ(Names(page.GetSideList()),
              (std::vector<std::string>{"SPONSOR_FUEL", "Sponsor_14", "SPONSOR_GARAGE", "SPONSOR_DINER"}))
        << "the main sponsor may be both";
    ASSERT_EQ(views.sponsors.MainSponsors.GetCount(), 3u);
    ASSERT_EQ(views.sponsors.SideSponsors.GetCount(), 4u);
    EXPECT_EQ(views.sponsors.SetSideIdx.Get(), 1);

    // Offered anyway, it is highlighted as main: no confirm, and nothing is stored.
    page.BuildSponsorList(true, true);
    ASSERT_EQ(page.GetMainList().size(), 4u);
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    ASSERT_TRUE(page.IsEditing());
    page.HandleAction("CHANGE_MAIN", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_TRUE(page.GetHighlightedMain().EqualsName("Sponsor_14"));
    EXPECT_FALSE(page.IsConfirmAllowed());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(program->GetPrimarySponsor().EqualsName("SPONSOR_FUEL"));
    EXPECT_TRUE(page.IsEditing());
    // The one that may be both is confirmed.
    page.HandleAction("CHANGE_MAIN", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(page.IsConfirmAllowed());
}

// A championship's event inside its running championship keeps its main sponsor: the menu
// bar's main button is disabled and says why, the nav bar's confirm hides on it, and
// neither choosing it nor confirming on it enters the main switch; the side one still can.
TEST_F(CareerPages, AChampionshipRunningInsideItsChampionshipLocksTheMainSponsor)
{
    ResearchEverySponsor();
    program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_GE(program->StartEvent(CObjectId("EVENT_QEL_CHAMP")), GameData::EventContainer::kNoRace);
    program->StartNextRace(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_TRUE(program->IsCurrentContainerOfKind(CObjectId("ChampionshipContainer")));
    ASSERT_TRUE(FrontEnd::FillButtonList(views.bar.Buttons, CObjectId("CareerSponsorMenu")));
    ASSERT_TRUE(FrontEnd::FillButtonList(views.nav.Buttons, CObjectId("NavBarCareerSponsors")));
    CareerSponsorSelectController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    EXPECT_TRUE(page.IsMainLocked());
    EXPECT_TRUE(views.sponsors.ChampEnabled.Get());
    ASSERT_GE(views.bar.Buttons.GetCount(), 2u);
    EXPECT_EQ(views.bar.Buttons.Row(0).State.Get(), CXR_ZOMultiStateObject::kDisabled);
    EXPECT_EQ(views.bar.Buttons.Row(1).State.Get(), CXR_ZOMultiStateObject::kDefault);

    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(views.nav.Description.Get().GetId().IsEqual(CObjectId("SCROLL_BAR_CAREER_LOCKED_MAIN_SPONSOR")));
    ASSERT_GE(views.nav.Buttons.GetCount(), 1u);
    EXPECT_FALSE(views.nav.Buttons.Row(0).Visible.Get()) << "no confirm on the locked button";
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_FALSE(page.IsEditing());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(page.IsEditing());

    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_TRUE(views.nav.Buttons.Row(0).Visible.Get());
    EXPECT_FALSE(views.nav.Description.Get().GetId().IsEqual(CObjectId("SCROLL_BAR_CAREER_LOCKED_MAIN_SPONSOR")))
        << "the side button's own description";
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_TRUE(page.IsEditing());
    EXPECT_FALSE(page.IsEditingMain());
}

// A change inside a switch is only shown until it is confirmed: "GO_BACK" brings the stored
// choice back, "CONFIRM" stores it and rebuilds the other list.
TEST_F(CareerPages, GoingBackFromASwitchRestoresAndConfirmingStores)
{
    ResearchEverySponsor();
    // Subscribed first: a team event starts with its team's sponsor in both places.
    Subscribe();
    program->SetPrimarySponsor(CObjectId("Sponsor_14"), true);
    program->SetSecondarySponsor(CObjectId("SPONSOR_FUEL"), true);
    CareerSponsorSelectController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    ASSERT_EQ(Names(page.GetMainList()),
              (std::vector<std::string>{"SPONSOR_FUEL", "Sponsor_14", "SPONSOR_GARAGE", "SPONSOR_DINER"}));
    EXPECT_EQ(views.sponsors.SetMainIdx.Get(), 1);
    EXPECT_FALSE(page.IsMainLocked()) << "the first steps' rally is no championship";
    const DB::CareerSponsor* fuel = DB::FindCareerSponsor(CObjectId("SPONSOR_FUEL"));
    const DB::CareerSponsor* local = DB::FindCareerSponsor(CObjectId("Sponsor_14"));
    ASSERT_TRUE(fuel && local);
    EXPECT_EQ(views.sponsors.MainSponsorImage.Get(), local->m_szIcon.c_str());

    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(views.sponsors.B1Focus.Get());
    EXPECT_FALSE(views.sponsors.B2Focus.Get());
    page.HandleAction("CHANGE_MAIN", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_EQ(views.sponsors.MainSponsorImage.Get(), fuel->m_szIcon.c_str()) << "the change is shown";
    page.HandleAction("CHANGE_MAIN", ZUN::GVariant::FromInt(7), CObjectId());
    EXPECT_TRUE(page.GetHighlightedMain().EqualsName("SPONSOR_FUEL")) << "an index past the list is ignored";
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(page.IsEditing());
    EXPECT_TRUE(program->GetPrimarySponsor().EqualsName("Sponsor_14")) << "nothing stored";
    EXPECT_TRUE(page.GetHighlightedMain().EqualsName("Sponsor_14"));
    EXPECT_EQ(views.sponsors.SetMainIdx.Get(), 1);
    EXPECT_EQ(views.sponsors.MainSponsorImage.Get(), local->m_szIcon.c_str());

    // The main sponsor confirmed: the side list takes back the one it leaves.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    page.HandleAction("CHANGE_MAIN", ZUN::GVariant::FromInt(0), CObjectId());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(page.IsEditing());
    EXPECT_TRUE(program->GetPrimarySponsor().EqualsName("SPONSOR_FUEL"));
    EXPECT_EQ(Names(page.GetSideList()),
              (std::vector<std::string>{"SPONSOR_FUEL", "Sponsor_14", "SPONSOR_GARAGE", "SPONSOR_DINER"}));
    // Then the side one: the main list leaves it out.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_TRUE(views.sponsors.B2Focus.Get());
    EXPECT_EQ(views.sponsors.ShowSpecialSponsorInfo.Get(), fuel->m_bHasRallyFansAwards);
    page.HandleAction("CHANGE_SIDE", ZUN::GVariant::FromInt(1), CObjectId());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(program->GetSecondarySponsor().EqualsName("Sponsor_14"));
    EXPECT_EQ(Names(page.GetMainList()), (std::vector<std::string>{"SPONSOR_FUEL", "SPONSOR_GARAGE", "SPONSOR_DINER"}));
    EXPECT_EQ(views.sponsors.MainSponsors.GetCount(), 3u);
    EXPECT_FALSE(views.sponsors.ShowSpecialSponsorInfo.Get());
}

// The preview of the first steps' rally event: the rally's objective (its second main line)
// and the stage's, each with what the event pays at the sponsor's level.
TEST_F(CareerPages, TheRallyPreviewShowsTheRallyAndStageObjectivesWithTheirRewards)
{
    ResearchEverySponsor();
    // Subscribed first: a team event starts with its team's sponsor in both places.
    Subscribe();
    program->SetPrimarySponsor(CObjectId("SPONSOR_FUEL"), true);
    program->SetSecondarySponsor(CObjectId("SPONSOR_FUEL"), true);
    const DB::CareerEvent* event = DB::FindCareerEvent(program->GetCurrentEventId());
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->m_oType.IsEqual(DB::kRallyId));
    CareerSponsorSelectController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    const int32_t level = program->GetSponsorLevel(CObjectId("SPONSOR_FUEL"));
    EXPECT_EQ(Narrow(views.sponsors.MainLvl.Get()), std::to_string(level));
    int32_t reputation = 0, credits = 0;
    if (program->GetObjectiveRewards(event->GetId(), DB::kRallyId, level, reputation, credits) &&
        CareerObjectiveSet::Find(*program, DB::kRallyId, 0, 0, level)) {
        EXPECT_EQ(Narrow(views.sponsors.Main2Cred.Get()), std::to_string(credits));
        EXPECT_EQ(Narrow(views.sponsors.Main2Rep.Get()), std::to_string(reputation));
    }
    EXPECT_TRUE(views.sponsors.Main1Cred.Get().GetLiteralText().empty()) << "a rally sets no championship objective";
}

// The current objectives of the first steps' rally: the rally's and the stage's, no
// championship's; the page's back goes back.
TEST_F(CareerPages, TheCurrentObjectivesOfARallyAreItsRallyAndStageObjectives)
{
    ResearchEverySponsor();
    Subscribe();
    program->SetPrimarySponsor(CObjectId("SPONSOR_FUEL"), true);
    program->SetSecondarySponsor(CObjectId("SPONSOR_FUEL"), true);
    RecordingFlow flow;
    CareerCurrObjController page(nullptr, nullptr, &flow, career.get());
    views.objectives.ChampEnabled.Set(true);
    page.OnActivate();
    EXPECT_FALSE(views.objectives.ChampEnabled.Get());
    const DB::CareerSponsor* fuel = DB::FindCareerSponsor(CObjectId("SPONSOR_FUEL"));
    ASSERT_NE(fuel, nullptr);
    EXPECT_STREQ(views.objectives.MainSponsorImage.Get(), fuel->m_szIcon.c_str());
    EXPECT_STREQ(views.objectives.SideSponsorImage.Get(), fuel->m_szIcon.c_str());
    const auto empty = [](const TextLib::TextEntry& t) { return t.GetId().IsEmpty() && t.GetLiteralText().empty(); };
    EXPECT_TRUE(empty(views.objectives.ChampDesc.Get()));
    EXPECT_FALSE(empty(views.objectives.RallyDesc.Get()));
    EXPECT_FALSE(empty(views.objectives.StageDesc.Get()));
    page.HandleAction("SOMETHING", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(flow.labels.empty());
    page.HandleAction("BACK", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK"}));
}

bool IsEmpty(const TextLib::TextEntry& t) { return t.GetId().IsEmpty() && t.GetLiteralText().empty(); }

// The objectives' texts a test built, the texts manager while it lives (the one before put
// back after it).
struct ObjectiveTexts {
    explicit ObjectiveTexts(TextDictionaryBuilder& builder)
    {
        std::vector<uint8_t> image;
        std::string error;
        const bool built = builder.Build(&image, &error);
        EXPECT_TRUE(built) << error;
        ready = built && set.AddDictionaryImage("Objectives", image.data(), image.size());
        texts = std::make_unique<PlixTextsManager>(&set);
        SetPlixTextsManager(texts.get());
    }
    ~ObjectiveTexts() { SetPlixTextsManager(previous); }

    PlixTextsManager* previous = GetPlixTextsManager();
    TextDictionarySet set;
    std::unique_ptr<PlixTextsManager> texts;
    bool ready = false;
};

// The sample's cup, a tournament, on both pages: its own tournament objective (two duels to
// win) is the rally line and the super special stage's objective the side line, on the
// sponsor page's preview (with the cup's tournament and stage rewards), which leaves the
// championship line as it was, and on the current objectives page, which has no
// championship line.
TEST_F(CareerPages, ATournamentShowsItsOwnObjectiveAndTheSuperSpecialStagesOnBothPages)
{
    TextDictionaryBuilder builder;
    for (const char16_t* row : {u"none", u"one duel", u"two duels"}) builder.Add("DB_OBJ_TOURNAMENT_WINS", row);
    builder.Add("DB_OBJ_SSTAGE_WIN", u"the super special stage");
    ObjectiveTexts texts(builder);
    ASSERT_TRUE(texts.ready);

    ResearchEverySponsor();
    const CObjectId cup("EVENT_SAMPLE_CUP");
    program->StartEvent(cup);
    ASSERT_TRUE(program->GetCurrentEventId().IsEqual(cup));
    const DB::CareerEvent* event = DB::FindCareerEvent(cup);
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->m_oType.IsEqual(DB::kTournamentId));
    program->SetPrimarySponsor(CObjectId("SPONSOR_FUEL"), true);
    program->SetSecondarySponsor(CObjectId("SPONSOR_FUEL"), true);

    CareerSponsorSelectController preview(nullptr, nullptr, nullptr, career.get());
    views.sponsors.Main1Description.Set(TextLib::TextEntry("BEFORE", 0));
    preview.OnActivate();
    EXPECT_TRUE(views.sponsors.Main1Description.Get().HasId(CObjectId("BEFORE"))) << "no championship line written";
    EXPECT_EQ(Narrow(views.sponsors.Main2Description.Get()), "two duels");
    EXPECT_EQ(Narrow(views.sponsors.SideDescription.Get()), "the super special stage");
    // With what the cup's rewards pay for each.
    EXPECT_EQ(Narrow(views.sponsors.Main2Cred.Get()), "3000");
    EXPECT_EQ(Narrow(views.sponsors.Main2Rep.Get()), "30");
    EXPECT_EQ(Narrow(views.sponsors.SideCred.Get()), "1000");

    RecordingFlow flow;
    CareerCurrObjController current(nullptr, nullptr, &flow, career.get());
    views.objectives.ChampEnabled.Set(true);
    current.OnActivate();
    EXPECT_FALSE(views.objectives.ChampEnabled.Get());
    EXPECT_TRUE(IsEmpty(views.objectives.ChampDesc.Get()));
    EXPECT_EQ(Narrow(views.objectives.RallyDesc.Get()), "two duels");
    EXPECT_EQ(Narrow(views.objectives.StageDesc.Get()), "the super special stage");
}

// The first steps' rally objective's time to beat, on the current objectives page: the
// sample's factor (1.2) of the rally's ideal time, its two stages' reference times in the
// category of the car entered, as the objective check reads them; the event's category
// before a car is entered.
TEST_F(CareerPages, ARallysTimeToBeatIsItsFactorOfTheRallysIdealTimeInTheEnteredCarsCategory)
{
    TextDictionaryBuilder builder;
    builder.Add("DB_OBJ_RALLY_POSITION", u"place %%par%%");
    builder.Add("DB_OBJ_RALLY_TIME", u"within %%par%%");
    builder.Add("TIME_FORMAT_2", u"%%mm%%:%%ss%%.%%ms%%");
    ObjectiveTexts texts(builder);
    ASSERT_TRUE(texts.ready);

    ResearchEverySponsor();
    Subscribe();
    ASSERT_TRUE(program->GetCurrentEventId().IsEqual(CObjectId("EVENT_FIRST_STEPS")));
    program->SetPrimarySponsor(CObjectId("SPONSOR_FUEL"), true);
    program->SetSecondarySponsor(CObjectId("SPONSOR_FUEL"), true);
    // The hill and the mixed stage's totals in a category, as the page shows 1.2 times them.
    const auto shown = [](const char* category) {
        const CObjectId id(category);
        const float total = DB::GetIdealTime(DB::FindIdealStageTimes(CObjectId("TRACK_TEST_UP")), id, DB::kIdealTimeCount - 1) +
                            DB::GetIdealTime(DB::FindIdealStageTimes(CObjectId("TRACK_TEST_DOWN")), id, DB::kIdealTimeCount - 1);
        const int ms = int(std::lround(double(1.2f * total) * 1000.0));
        char text[64];
        std::snprintf(text, sizeof text, "place 3\nwithin %02d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
        return std::string(text);
    };
    const std::string qel = shown("QEL"), sqel = shown("SQEL");
    // Both stages' totals of a few minutes each (the built reference times), the slower
    // class's over them.
    ASSERT_GT(DB::GetRallyIdealTime(CObjectId("RALLY_FIRST_STEPS"), CObjectId("QEL"), true), 300.0f);
    EXPECT_GT(DB::GetRallyIdealTime(CObjectId("RALLY_FIRST_STEPS"), CObjectId("SQEL"), true),
              DB::GetRallyIdealTime(CObjectId("RALLY_FIRST_STEPS"), CObjectId("QEL"), true));
    const struct Case {
        const char* car;
        std::string shown;
    } cases[] = {
        // 1.2 x both stages' QEL totals (the hill and the mixed stage).
        {"CAREER_CAR_A1", qel},
        // The SQEL car: the stages' SQEL totals.
        {"CAREER_CAR_S2", sqel},
        // No car entered: the event's category, QEL.
        {"", qel},
    };
    // Other factors of the same ideal time; one below nothing asks for no time at all.
    const DB::CareerEvent* event = DB::FindCareerEvent(program->GetCurrentEventId());
    const DB::Rally* rally = event ? DB::FindRally(event->m_oRallyId) : nullptr;
    ASSERT_NE(rally, nullptr);
    program->SetEventEntry(CObjectId("CAREER_CAR_A1"));
    EXPECT_FLOAT_EQ(CareerObjectiveSet::RallyTimeToBeat(*program, *event, *rally, 2.0f),
                    2.0f * DB::GetRallyIdealTime(event->m_oRallyId, CObjectId("QEL"), true));
    EXPECT_FLOAT_EQ(CareerObjectiveSet::RallyTimeToBeat(*program, *event, *rally, -1.0f), 0.0f);
}

// The sample rally on its second stage, the super special stage: the current objectives
// page's side line is the super special stage's objective; on the road stage before it, the
// side sponsor's stage objective.
TEST_F(CareerPages, TheCurrentObjectivesOfASuperSpecialStageAreItsOwn)
{
    TextDictionaryBuilder builder;
    builder.Add("DB_OBJ_SSTAGE_WIN", u"the super special stage");
    ObjectiveTexts texts(builder);
    ASSERT_TRUE(texts.ready);

    ResearchEverySponsor();
    const CObjectId rally("EVENT_SAMPLE_RALLY");
    program->StartEvent(rally);
    ASSERT_TRUE(program->GetCurrentEventId().IsEqual(rally));
    program->SetPrimarySponsor(CObjectId("SPONSOR_FUEL"), true);
    program->SetSecondarySponsor(CObjectId("SPONSOR_FUEL"), true);
    GameData::CareerConfig& config = career->GetConfig();
    GameData::EventContainer* chain = config.GetEventEvolution(config.GetActiveEvolutionIndex() == 1).EventContainer;
    ASSERT_NE(chain, nullptr);
    const CObjectId kind = GameData::kRallyContainerType.GetId();
    RecordingFlow flow;
    const struct {
        int32_t stage;
        bool superSpecial;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        if (c.stage > 0) chain->EndRace();
        program->StartNextRace(rally);
        ASSERT_EQ(program->GetIndexInContainer(kind), c.stage);
        CareerCurrObjController current(nullptr, nullptr, &flow, career.get());
        current.OnActivate();
        EXPECT_EQ(Narrow(views.objectives.StageDesc.Get()) == "the super special stage", c.superSpecial)
            << Narrow(views.objectives.StageDesc.Get());
    }
}

// The objective rewards are the event's entry of the level the sponsor reaches.
TEST_F(CareerPages, TheObjectiveRewardsAreTheEventsEntryOfTheSponsorsLevel)
{
    int32_t reputation = -1, credits = -1;
    EXPECT_TRUE(program->GetObjectiveRewards(CObjectId("EVENT_QEL_CHAMP"), DB::kChampionshipId, 10, reputation, credits));
    EXPECT_EQ(reputation, 200);
    EXPECT_EQ(credits, 20000);
    EXPECT_TRUE(program->GetObjectiveRewards(CObjectId("EVENT_QEL_CHAMP"), DB::kRallyId, 10, reputation, credits));
    EXPECT_EQ(reputation, 50);
    EXPECT_EQ(credits, 5000);
    EXPECT_FALSE(program->GetObjectiveRewards(CObjectId("NO_SUCH_EVENT"), DB::kRallyId, 10, reputation, credits));
    EXPECT_EQ(reputation, 0);
    EXPECT_EQ(credits, 0);
}

// "ADD_REPUTATION": the bar measured against the counter's level, a crossing filling it,
// naming the new level and playing the level-up once; at the top level the bar is full
// and the counter stays.
TEST_F(CareerPages, TheReputationBarCountsAgainstTheCountersLevel)
{
    Grant(0, 900);
    CareerRaceResultRewardsController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    ASSERT_EQ(page.GetReputationCounter(), state->GetReputation());
    const int32_t start = state->GetReputation();
    ASSERT_EQ(DB::GetCareerReputationLevel(start), 1);
    EXPECT_EQ(Narrow(views.rewards.RepLev.Get()), "1");
    page.HandleAction("ADD_REPUTATION", ZUN::GVariant::FromInt(50), CObjectId());
    EXPECT_EQ(views.rewards.PercentBar.Get(), (start + 50) * 1000 / 1000);
    page.HandleAction("ADD_REPUTATION", ZUN::GVariant::FromInt(1000), CObjectId());
    EXPECT_EQ(views.rewards.PercentBar.Get(), 1000) << "the crossing is measured in the old level";
    EXPECT_EQ(Narrow(views.rewards.RepLev.Get()), "2");
    EXPECT_EQ(page.GetLevelUpsPlayed(), 1);
    page.HandleAction("ADD_REPUTATION", ZUN::GVariant::FromInt(100), CObjectId());
    const int32_t now = start + 1150;
    EXPECT_EQ(views.rewards.PercentBar.Get(), (now - 1000) * 1000 / 2000) << "then against the new level";
    EXPECT_EQ(page.GetLevelUpsPlayed(), 1);
    page.HandleAction("add_reputation", ZUN::GVariant::FromInt(100), CObjectId());
    EXPECT_EQ(page.GetReputationCounter(), now) << "the name is compared exactly";

    // The top level: full, the counter kept.
    page.HandleAction("ADD_REPUTATION", ZUN::GVariant::FromInt(5000), CObjectId());
    const int32_t top = page.GetReputationCounter();
    ASSERT_EQ(DB::GetCareerReputationForLevel(DB::GetCareerReputationLevel(top) + 1), 0);
    views.rewards.PercentBar.Set(0);
    page.HandleAction("ADD_REPUTATION", ZUN::GVariant::FromInt(10), CObjectId());
    EXPECT_EQ(views.rewards.PercentBar.Get(), 1000);
    EXPECT_EQ(page.GetReputationCounter(), top);
}

// The money and reputation the page counts up from are the player's less the money prizes
// the page shows; its continue goes on; going, the page clears those prizes.
TEST_F(CareerPages, TheCountStartsFromTheMoneyLessTheMoneyPrizes)
{
    const int32_t money = state->GetMoney();
    const int32_t reputation = state->GetReputation();
    Grant(700, 40, CObjectId("SOME_OBJECTIVE"));
    ASSERT_EQ(state->GetMoney(), money + 700);
    ASSERT_NE(unlocks->GetPendingPrizes(), nullptr);
    ASSERT_EQ(unlocks->GetPendingPrizes()->CreditsCount, 1);
    RecordingFlow flow;
    {
        CareerRaceResultRewardsController page(nullptr, nullptr, &flow, career.get());
        page.OnActivate();
        EXPECT_EQ(views.rewards.Values.GetRecord().myCredits.Get(), money);
        EXPECT_EQ(page.GetReputationCounter(), reputation);
        EXPECT_FALSE(views.rewards.ChampEnabled.Get());
        // The page's continue button goes on.
        page.HandleAction("CONTINUE", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, (std::vector<std::string>{"CONTINUE"}));
    }
    EXPECT_EQ(unlocks->GetPendingPrizes()->CreditsCount, 0) << "the money prizes go with the page";
}

// A tournament's places: 1 and 2 as numbers, then the semi-final, quarter-final and first
// round; any other event's place as its number.
TEST(CareerFinalPosition, ATournamentsPlacesReadAsItsRounds)
{
    const struct {
        const char* type;
        int32_t position;
        const char* number; // null: the text below
        const char* text;
    } cases[] = {
        {"Tournament", 2, "2", nullptr},           {"Tournament", 1, "1", nullptr},
        {"Tournament", 3, nullptr, "CAREER_TOURNAMENT_POS_SF"}, {"Tournament", 4, nullptr, "CAREER_TOURNAMENT_POS_SF"},
        {"Tournament", 6, nullptr, "CAREER_TOURNAMENT_POS_QF"}, {"Tournament", 8, nullptr, "CAREER_TOURNAMENT_POS_QF"},
        {"Tournament", 9, nullptr, "CAREER_TOURNAMENT_POS_T1"}, {"Tournament", 0, nullptr, "CAREER_TOURNAMENT_POS_T1"},
        {"Rally", 9, "9", nullptr},               {"Championship", 3, "3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.position));
        TextLib::TextEntry text;
        FormatFinalPosition(CObjectId(c.type), c.position, text);
        if (c.number) EXPECT_EQ(Narrow(text), c.number);
        else EXPECT_TRUE(text.HasId(CObjectId(c.text)));
    }
}

// What the count-up plays on, recorded.
class CountHost : public CareerRewardsCountUp::Host {
public:
    bool PlayRow(int32_t step, int32_t group) override
    {
        played.push_back(step * 10 + group);
        return step < rows;
    }
    void PlayTotals() override { ++totals; }
    void ShowStepSums(int32_t c, int32_t r) override
    {
        sumCredits = c;
        sumReputation = r;
    }
    void ShowPlayerCredits(int32_t c) override { shownCredits.push_back(c); }
    void AddReputation(int32_t amount) override { reputationSent.push_back(amount); }
    void StartBarSound() override { ++soundStarts; }
    void StopBarSound() override { ++soundStops; }

    int32_t rows = 4;
    std::vector<int32_t> played;
    int32_t totals = 0, sumCredits = 0, sumReputation = 0, soundStarts = 0, soundStops = 0;
    std::vector<int32_t> shownCredits;
    std::vector<int32_t> reputationSent;
};

// A table whose first step has no row goes to the next step at the first frame.
TEST(CareerRewardsCountUp, AFirstStepWithoutRowStartsTheNextAtOnce)
{
    for (int32_t rows : {0, 4}) {
        SCOPED_TRACE(rows);
        CountHost host;
        host.rows = rows;
        CareerRewardsCountUp count(host);
        count.OnTableEnd();
        EXPECT_EQ(count.GetStep(), 0);
        count.Update(0.01f);
        EXPECT_EQ(count.GetStep(), rows == 0 ? 1 : 0);
    }
}

// The rows' amounts gather step by step; the place's row starts the count 0.6 s later; 3
// credits count one a frame (the least portion), the reputation goes on to the page.
TEST(CareerRewardsCountUp, RowsGatherTheirAmountsAndSmallAmountsCountOneAFrame)
{
    CountHost host;
    CareerRewardsCountUp count(host);
    CareerRewardsCountUp::Amounts amounts;
    amounts.champCredits = 1;
    amounts.rallyCredits = 2;
    amounts.rallyReputation = 2;
    amounts.credits = 0;
    amounts.reputation = 0;
    amounts.playerCredits = 100;
    count.SetAmounts(amounts);
    count.OnTableEnd();
    const float frame = 1.0f / 30.0f;
    for (int32_t step = 1; step <= 4; ++step) {
        for (int32_t i = 0; i < 20 && count.GetStep() < step; ++i) count.Update(frame);
        ASSERT_EQ(count.GetStep(), step);
        count.OnEndOfRow();
        count.Update(0.0f);
    }
    EXPECT_EQ(host.sumCredits, 3);
    EXPECT_EQ(host.sumReputation, 2);
    EXPECT_EQ(host.totals, 4);
    EXPECT_FALSE(count.IsTableRunning()) << "step 4 has no row";
    EXPECT_FALSE(count.IsCounting());
    const size_t before = host.shownCredits.size();
    for (int32_t i = 0; i < 17; ++i) count.Update(frame);
    EXPECT_EQ(host.soundStarts, 0) << "the count waits 0.6 s";
    for (int32_t i = 0; i < 10; ++i) count.Update(frame);
    EXPECT_EQ(host.soundStarts, 1);
    std::vector<int32_t> counted(host.shownCredits.begin() + std::ptrdiff_t(before), host.shownCredits.end());
    ASSERT_GE(counted.size(), 3u);
    EXPECT_EQ(counted[0], 101);
    EXPECT_EQ(counted[1], 102);
    EXPECT_EQ(counted[2], 103);
    EXPECT_EQ(count.GetPlayerCredits(), 103);
    EXPECT_EQ(host.reputationSent, (std::vector<int32_t>{1, 1}));
    EXPECT_FALSE(count.IsCounting());
    EXPECT_EQ(host.soundStops, 1);
}

} // namespace career_sponsor_reward_pages_test
