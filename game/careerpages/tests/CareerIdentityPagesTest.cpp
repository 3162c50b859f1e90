// A new career's team and character pages over the sample database and a new career: the
// keyboard opened for a field with its length and handed back once (cut, an empty answer
// changing nothing), the team's edits kept until submitted and dropped by the back, the
// listed racing number, and on the character page the person from "Character", the gender
// and the page's way on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/careerpages/CareerCharacterCustomizationController.h"
#include "game/careerpages/CareerKeyboardEdit.h"
#include "game/careerpages/CareerNationalitySelectionController.h"
#include "game/careerpages/CareerNumberSelectionController.h"
#include "game/careerpages/CareerTeamCustomizationController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerCharacterCustomizationDataView.h"
#include "game/dataviews/CareerTeamCustomizationDataView.h"
#include "game/career/ICareerTutorial.h"
#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/MessageDispatcher.h"
#include "game/flow/modules/Resources3dModule.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/NamedParameters.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/db/tests/DbTestSupport.h"

namespace career_identity_pages_test {

using ZUN::CObjectId;

// The program's dispatcher as the test answers it: the last dialog posted, its parameters
// and its response, which the test sets.
class Dialogs : public DialogDispatcherBase {
public:
    uint64_t PostMessage(const CObjectId& dialog, IMessageResponse* r, const IExpectedResponses*,
                         const IMessageParams* params, uint32_t) override
    {
        posted.push_back(dialog);
        values.clear();
        for (size_t i = 0; params && i < params->Count(); ++i) values[params->GetNameAt(i)] = params->GetValueAt(i);
        response = r;
        if (r) r->SetResponse(CObjectId("WAITING_RESPONSE"), ZUN::GVariant());
        return posted.size();
    }
    void CloseMessage(uint64_t, IMessageResponse*, bool) override {}
    void Answer(const char* id, std::u16string_view text)
    {
        ASSERT_NE(response, nullptr);
        response->SetResponse(CObjectId(id), ZUN::GVariant::FromWideText(text));
    }

    std::vector<CObjectId> posted;
    std::map<std::string, ZUN::GVariant> values;
    IMessageResponse* response = nullptr;
};

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerTeamCustomizationDataView::ClassId())) return &team;
        if (classId.IsEqual(DataView::CareerCharacterCustomizationDataView::ClassId())) return &person;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        return nullptr;
    }
    DataView::CareerTeamCustomizationDataView team;
    DataView::CareerCharacterCustomizationDataView person;
    Widgets::DataView::NavBarDataView nav;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
};

// The page's output package: its members declared, then filled; the object id of the member,
// or the empty id when the page named none.
template <typename Page>
CObjectId OutputId(Page& page, const char* member, size_t* members = nullptr)
{
    ZUN::Metadata::DataPackageClass output("Output");
    DataPackage builder(&output);
    page.DeclareOutputPackage(builder);
    if (members) *members = output.GetMemberCount();
    if (output.GetMemberCount() == 0 || !output.AllocateStorage()) return CObjectId();
    DataPackage filled(&output);
    page.FillOutputPackage(filled);
    const auto* id = static_cast<const CObjectId*>(filled.GetProperty(member));
    return id ? *id : CObjectId();
}

// An input package holding one object id.
void ReadId(ViewController& page, const char* member, const CObjectId& value)
{
    ZUN::Metadata::DataPackageClass input("Input");
    ZUN::Metadata::Property property = ZUN::Metadata::Declare<CObjectId>(member);
    input.AppendMember(property);
    ASSERT_TRUE(input.AllocateStorage());
    DataPackage package(&input);
    package.SetValue(member, &value);
    page.ReadInputPackage(package);
}

std::u16string Shown(const TextLib::TextEntry& text) { return std::u16string(text.GetLiteralText()); }

class CareerIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        SetMessageDispatcher(&dialogs);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        team = career->GetModule<ICareerCustomTeamModule>();
        people = career->GetModule<ICareerCustomCharactersModule>();
        ASSERT_NE(team, nullptr);
        ASSERT_NE(people, nullptr);
    }
    void TearDown() override
    {
        career.reset();
        SetMessageDispatcher(nullptr);
        database.Unload();
    }

    SampleCareerDatabase database;
    Views views;
    Dialogs dialogs;
    std::unique_ptr<CareerMacroController> career;
    ICareerCustomTeamModule* team = nullptr;
    ICareerCustomCharactersModule* people = nullptr;
};

// The keyboard is opened with the field's text and length; an entered text comes back once,
// cut to the field; an empty one, or an abort, comes back as nothing and ends the edit.
TEST_F(CareerIdentity, TheKeyboardHandsBackAnEnteredTextOnceCutToItsField)
{
    const struct {
        const char* answer;
        std::u16string text;
        bool entered;
        std::u16string kept;
    } cases[] = {{"Text_Entered", u"Rally", true, u"Rally"},
                 {"Text_Entered", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, u"ABCDEFGHIJ"},
                 {"Text_Entered", u"", false, u""},
                 {"Abort", u"Ignored", false, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        CareerKeyboardEdit edit;
        ASSERT_TRUE(edit.Open("CHANGE_NAME", "VK_EDIT_TEXT_DESC", u"Old", "VK_TEAM_NAME_DESC", 10));
        EXPECT_TRUE(dialogs.posted.back().IsEqual(CObjectId("VirtualKeyboard")));
        EXPECT_EQ(dialogs.values["MaxLenText"].GetInt(), 10);
        EXPECT_EQ(dialogs.values["Text"].GetWString(), u"Old");
        EXPECT_EQ(dialogs.values["Desc"].GetWString(), u"VK_TEAM_NAME_DESC") << "no dictionary holds it";
        EXPECT_EQ(edit.GetField(), "CHANGE_NAME");
        EXPECT_FALSE(edit.Poll().has_value()) << "still waiting";
        EXPECT_TRUE(edit.IsPending());
        dialogs.Answer(c.answer, c.text);
        const std::optional<std::u16string> got = edit.Poll();
        EXPECT_EQ(got.has_value(), c.entered);
        if (got) EXPECT_EQ(*got, c.kept);
        EXPECT_FALSE(edit.IsPending());
        EXPECT_FALSE(edit.Poll().has_value()) << "handed back once";
    }
}

// The keyboard gets the words the player reads: the title and the description named by the
// page are handed on as the dictionaries' texts.
TEST_F(CareerIdentity, TheKeyboardGetsTheDictionaryTextsOfItsTitleAndDescription)
{
    TextDictionaryBuilder builder;
    builder.Add("VK_EDIT_TEXT_DESC", u"Edit the text");
    builder.Add("VK_TEAM_NAME_DESC", u"The name of your team");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(builder.Build(&image, &error)) << error;
    TextDictionarySet set;
    ASSERT_TRUE(set.AddDictionaryImage("Keyboard", image.data(), image.size()));
    PlixTextsManager texts(&set);
    PlixTextsManager* previous = GetPlixTextsManager();
    SetPlixTextsManager(&texts);
    RecordingFlow flow;
    CareerTeamCustomizationController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    page.HandleEvent("CHANGE_NAME", ZUN::GVariant());
    SetPlixTextsManager(previous);
    ASSERT_TRUE(page.IsKeyboardOpen());
    EXPECT_EQ(dialogs.values["Title"].GetWString(), u"Edit the text");
    EXPECT_EQ(dialogs.values["Desc"].GetWString(), u"The name of your team");
    EXPECT_EQ(dialogs.values["MaxLenText"].GetInt(), 16);
}

// The team page repaints the car preview with its values (plate, number, team name on the
// player's own car), on showing and after each keyboard answer; in the tutorial
// ("IsInTutorial") it never does.
TEST_F(CareerIdentity, TheTeamPageRepaintsThePreviewOutsideTheTutorial)
{
    for (const bool inTutorial : {false, true}) {
        SCOPED_TRACE(inTutorial);
        Resources3dModule resources;
        ASSERT_TRUE(career->RegisterModule(&resources));
        ICareerCars* cars = career->GetModule<ICareerCars>();
        ASSERT_NE(cars, nullptr);
        cars->SetSelectedCar(CObjectId("CAREER_CAR_A1"));
        Widgets::NamedParameters params;
        params.Set("IsInTutorial", ZUN::GVariant::FromBool(inTutorial));
        RecordingFlow flow;
        CareerTeamCustomizationController page(nullptr, nullptr, &flow, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        page.HandleEvent("CHANGE_PLATE", ZUN::GVariant());
        dialogs.Answer("Text_Entered", u"RALLY 9");
        page.Update(0.0f);
        ASSERT_EQ(page.GetNumberPlate(), u"RALLY 9");
        const ResourceManagement::VehicleCustomization* painted = resources.GetPlayerCustomization();
        if (inTutorial) {
            EXPECT_EQ(page.GetPreviewRepaints(), 0u);
            EXPECT_EQ(painted, nullptr);
            EXPECT_TRUE(resources.GetMenuCars().empty());
        } else {
            // The player's own driver in the career's car (the vehicle of the career's record),
            // asked for on the menus' turntable.
            ASSERT_EQ(resources.GetMenuCars().size(), 1u);
            EXPECT_TRUE(resources.GetMenuCars()[0].driver.EqualsName("CUSTOM_DRIVER"));
            EXPECT_TRUE(resources.GetMenuCars()[0].vehicle.EqualsName("CAR_ARDENA_A1"));
            EXPECT_EQ(page.GetPreviewRepaints(), 2u) << "on showing and after the answer";
            ASSERT_NE(painted, nullptr);
            EXPECT_TRUE(painted->m_bCustomCrew);
            EXPECT_EQ(std::u16string(painted->m_crewLivery.m_szLicensePlate.view()), u"RALLY 9");
            EXPECT_EQ(std::u16string(painted->m_crewLivery.m_szFourthName.view()), page.GetTeamName());
            EXPECT_EQ(painted->m_crewLivery.m_iNumber, page.GetNumber());
        }
        career.reset();
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
    }
}

// Each identity page opens the tutorial step's own dialog when it is displayed, once a
// step: the next display opens nothing.
TEST_F(CareerIdentity, TheIdentityPagesOpenTheTutorialStepsDialogOnce)
{
    for (const bool teamPage : {true, false}) {
        SCOPED_TRACE(teamPage);
        ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
        ASSERT_NE(tutorial, nullptr);
        const CObjectId step = tutorial->GetDialog();
        ASSERT_FALSE(step.IsEmpty()) << "the sample's first step welcomes the player";
        ASSERT_FALSE(tutorial->IsCurrentStepShown());
        DialogHelper helper;
        helper.SetDispatcher(&dialogs);
        helper.SetDialog("DIALOG_WELCOME", "DLG_WELCOME");
        RecordingFlow flow;
        CareerTeamCustomizationController team(nullptr, nullptr, &flow, career.get());
        CareerCharacterCustomizationController person(nullptr, nullptr, &flow, career.get());
        ViewController& page = teamPage ? static_cast<ViewController&>(team) : person;
        page.SetDialogHelper(&helper);
        page.OnActivate();
        const size_t before = dialogs.posted.size();
        page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
        ASSERT_EQ(dialogs.posted.size(), before + 1);
        EXPECT_TRUE(dialogs.posted.back().IsEqual(CObjectId("DLG_WELCOME")));
        EXPECT_TRUE(tutorial->IsCurrentStepShown());
        dialogs.Answer("Ok", u"");
        DialogHelper::DialogOutcome outcome;
        helper.Poll(&outcome);
        page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(dialogs.posted.size(), before + 1) << "the step was shown";
        page.SetDialogHelper(nullptr);
        career.reset();
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
    }
}

// Without the program's dispatcher nothing is opened.
TEST_F(CareerIdentity, NoDispatcherOpensNoKeyboard)
{
    SetMessageDispatcher(nullptr);
    CareerKeyboardEdit edit;
    EXPECT_FALSE(edit.Open("CHANGE_NAME", "VK_EDIT_TEXT_DESC", u"", "VK_TEAM_NAME_DESC", 16));
    EXPECT_FALSE(edit.IsPending());
}

// The racing number the page offers: a listed one stays, any other becomes the list's first.
TEST_F(CareerIdentity, TheRacingNumberIsOneOfTheList)
{
    ASSERT_GE(DB::GetCareerDriverNumberCount(), 2u);
    const int32_t first = DB::GetCareerDriverNumber(0)->m_iNumber;
    const int32_t second = DB::GetCareerDriverNumber(1)->m_iNumber;
    const struct {
        int32_t number;
        int32_t offered;
    } cases[] = {{second, second}, {first, first}, {-1, first}, {9999, first}};
    for (const auto& c : cases)
        EXPECT_EQ(CareerTeamCustomizationController::ListedNumber(c.number), c.offered) << c.number;
}

// The team's name edited on the keyboard (cut to 16) shows at once but stays the page's own:
// the back brings the module's values again; edited anew and submitted it is stored, and the
// page goes on.
TEST_F(CareerIdentity, TheTeamsEditsAreStoredOnlyOnSubmit)
{
    const std::u16string original(team->GetTeamName());
    const std::u16string plate(team->GetNumberPlate());
    RecordingFlow flow;
    CareerTeamCustomizationController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    EXPECT_EQ(Shown(views.team.Name.Get()), original);
    EXPECT_EQ(Shown(views.team.CarPlate.Get()), plate);

    page.HandleEvent("CHANGE_NAME", ZUN::GVariant());
    ASSERT_TRUE(page.IsKeyboardOpen());
    EXPECT_EQ(dialogs.values["MaxLenText"].GetInt(), 16);
    dialogs.Answer("Text_Entered", u"Team Seventeen Chars");
    page.Update(0.0f);
    EXPECT_EQ(page.GetTeamName(), u"Team Seventeen C");
    EXPECT_EQ(Shown(views.team.Name.Get()), u"Team Seventeen C");
    EXPECT_EQ(team->GetTeamName(), original) << "not stored before the submit";

    page.HandleEvent("BACK", ZUN::GVariant());
    EXPECT_EQ(page.GetTeamName(), original);
    EXPECT_EQ(Shown(views.team.Name.Get()), original);
    EXPECT_FALSE(page.HasEdit());
    EXPECT_TRUE(flow.labels.empty()) << "the first back only drops the edit";
    // With nothing left to drop, back leaves the page.
    page.HandleEvent("BACK", ZUN::GVariant());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
    flow.labels.clear();

    page.HandleEvent("CHANGE_PLATE", ZUN::GVariant());
    EXPECT_EQ(dialogs.values["MaxLenText"].GetInt(), 10);
    dialogs.Answer("Text_Entered", u"AB 123 CD 456");
    page.Update(0.0f);
    EXPECT_EQ(page.GetNumberPlate(), u"AB 123 CD ");
    page.HandleEvent("SUBMIT_FORM", ZUN::GVariant());
    EXPECT_EQ(team->GetNumberPlate(), u"AB 123 CD ");
    EXPECT_EQ(team->GetTeamName(), original);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"PROCEED"});
}

// A submit without an edit stores nothing and still goes on; an empty keyboard answer is no
// edit.
TEST_F(CareerIdentity, ASubmitWithoutEditsStillProceeds)
{
    team->SetNumber(-1);
    RecordingFlow flow;
    CareerTeamCustomizationController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    page.HandleEvent("CHANGE_NAME", ZUN::GVariant());
    dialogs.Answer("Text_Entered", u"");
    page.Update(0.0f);
    EXPECT_FALSE(page.HasEdit());
    page.HandleEvent("SUBMIT_FORM", ZUN::GVariant());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"PROCEED"});
    EXPECT_EQ(team->GetNumber(), -1) << "nothing stored";
    EXPECT_EQ(page.GetNumber(), DB::GetCareerDriverNumber(0)->m_iNumber);
}

// The nav bar's text follows the focused field; the number's button asks for the number page.
TEST_F(CareerIdentity, TheTeamPagesFieldsNameThemselves)
{
    RecordingFlow flow;
    CareerTeamCustomizationController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    const struct {
        const char* button;
        const char* text;
    } cases[] = {{"BTN_team_name", "SCROLL_BAR_CAREER_TEAM_NAME"},
                 {"BTN_number", "SCROLL_BAR_CAREER_RACE_NUMBER"},
                 {"BTN_targa", "SCROLL_BAR_CAREER_NUMBER_PLATE"},
                 {"MOV_form", "SCROLL_BAR_CAREER_NUMBER_PLATE"},
                 {"BTN_submit", "CAREER_CONFIRM_CHANGES"}};
    for (const auto& c : cases) {
        page.HandleEvent("FOCUS_CHANGED", ZUN::GVariant::FromText(c.button));
        EXPECT_TRUE(views.nav.Description.Get().GetId().IsEqual(CObjectId(c.text))) << c.button;
    }
    page.HandleEvent("CHANGE_NUMBER", ZUN::GVariant());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"CHANGE_DRIVER_NUMBER"});
}

// "Character" picks the person, whose title and name the page shows; the keyboard edits only
// that person; "CHANGE_GENDER" 1 makes the person female with the female icon, 0 male again.
TEST_F(CareerIdentity, TheCharacterPageEditsOnlyItsPerson)
{
    using P = ICareerCustomCharactersModule;
    const std::u16string driverName(people->GetName(P::kDriver));
    Widgets::NamedParameters params;
    params.Set("Character", ZUN::GVariant::FromText("ChiefEngineer"));
    RecordingFlow flow;
    CareerCharacterCustomizationController page(nullptr, nullptr, &flow, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    EXPECT_EQ(page.GetPerson(), P::kChiefEngineer);
    EXPECT_TRUE(views.person.PageTitle.Get().GetId().IsEqual(CObjectId("CAREER_CHARACTER_CUSTOMIZE_CHIEFENG_TITLE")));
    EXPECT_EQ(Shown(views.person.Name.Get()), std::u16string(people->GetName(P::kChiefEngineer)));

    page.HandleEvent("CHANGE_SURNAME", ZUN::GVariant());
    EXPECT_EQ(dialogs.values["Desc"].GetWString(), u"SCROLL_BAR_CAREER_CHIEF_ENGINEER_SURNAME");
    EXPECT_EQ(dialogs.values["MaxLenText"].GetInt(), 10);
    dialogs.Answer("Text_Entered", u"Engineering");
    page.Update(0.0f);
    EXPECT_EQ(people->GetSurname(P::kChiefEngineer), u"Engineerin");
    EXPECT_EQ(Shown(views.person.Surname.Get()), u"Engineerin");
    EXPECT_EQ(people->GetName(P::kDriver), driverName);

    page.HandleEvent("CHANGE_GENDER", ZUN::GVariant::FromInt(1));
    EXPECT_FALSE(people->IsMale(P::kChiefEngineer));
    EXPECT_EQ(views.person.Gender.Get(), 1);
    EXPECT_STREQ(views.person.IconGender.Get(), "icon_female");
    EXPECT_TRUE(people->IsMale(P::kDriver));
    page.HandleEvent("CHANGE_GENDER", ZUN::GVariant::FromInt(0));
    EXPECT_TRUE(people->IsMale(P::kChiefEngineer));
    EXPECT_STREQ(views.person.IconGender.Get(), "icon_male");

    page.HandleEvent("FOCUS_CHANGED", ZUN::GVariant::FromText("BTN_driver_nation"));
    EXPECT_TRUE(views.nav.Description.Get().GetId().IsEqual(CObjectId("SCROLL_BAR_CAREER_CHIEF_ENGINEER_NATIONALITY")));
    page.HandleEvent("CHANGE_NATIONALITY", ZUN::GVariant());
    page.HandleEvent("SUBMIT_FORM", ZUN::GVariant());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"CHANGE_NATION", "PROCEED"}));
}

// The chief engineer's name and surname from the keyboard: each cut to 10 characters and
// shown, an empty answer leaving the field as it was; the other three people keep theirs.
TEST_F(CareerIdentity, TheKeyboardEditsOnlyTheChiefEngineersFieldCutToTen)
{
    using P = ICareerCustomCharactersModule;
    const P::Person others[] = {P::kDriver, P::kCodriver, P::kTeamManager};
    std::u16string names[3], surnames[3];
    for (size_t i = 0; i < 3; ++i) {
        names[i] = std::u16string(people->GetName(others[i]));
        surnames[i] = std::u16string(people->GetSurname(others[i]));
    }
    const struct {
        const char* edit;
        std::u16string answer;
        std::u16string name, surname;
    } cases[] = {{"CHANGE_NAME", u"Maximilianus", u"Maximilian", u"Old"},
                 {"CHANGE_SURNAME", u"Engineering", u"Old", u"Engineerin"},
                 {"CHANGE_NAME", u"", u"Old", u"Old"},
                 {"CHANGE_SURNAME", u"", u"Old", u"Old"},
                 {"CHANGE_NAME", u"Ada", u"Ada", u"Old"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        people->SetName(P::kChiefEngineer, u"Old");
        people->SetSurname(P::kChiefEngineer, u"Old");
        Widgets::NamedParameters params;
        params.Set("Character", ZUN::GVariant::FromText("ChiefEngineer"));
        CareerCharacterCustomizationController page(nullptr, nullptr, nullptr, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        page.HandleEvent(c.edit, ZUN::GVariant());
        ASSERT_TRUE(page.IsKeyboardOpen());
        EXPECT_EQ(dialogs.values["MaxLenText"].GetInt(), 10);
        dialogs.Answer("Text_Entered", c.answer);
        page.Update(0.0f);
        EXPECT_FALSE(page.IsKeyboardOpen());
        EXPECT_EQ(people->GetName(P::kChiefEngineer), c.name);
        EXPECT_EQ(people->GetSurname(P::kChiefEngineer), c.surname);
        EXPECT_EQ(Shown(views.person.Name.Get()), c.name);
        EXPECT_EQ(Shown(views.person.Surname.Get()), c.surname);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(people->GetName(others[i]), names[i]) << i;
            EXPECT_EQ(people->GetSurname(others[i]), surnames[i]) << i;
        }
    }
}

// Without "Character", or with an id of no person, the page makes the driver.
TEST_F(CareerIdentity, TheCharacterPageMakesTheDriverByDefault)
{
    for (const char* id : {"", "Mechanic"}) {
        Widgets::NamedParameters params;
        if (*id) params.Set("Character", ZUN::GVariant::FromText(id));
        CareerCharacterCustomizationController page(nullptr, nullptr, nullptr, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.GetPerson(), ICareerCustomCharactersModule::kDriver) << id;
        EXPECT_TRUE(views.person.PageTitle.Get().GetId().IsEqual(CObjectId("CAREER_CHARACTER_CUSTOMIZE_DRIVER_TITLE")));
        EXPECT_TRUE(views.person.NationalityName.Get().GetId().IsEqual(CObjectId("DB_NATION")));
    }
}

// The nations in database order on the menu bar; the page starts on the given nation, or on
// the first without one or without a match; the confirm hands back the focused nation, and
// nothing is handed back before it.
TEST_F(CareerIdentity, TheNationalityPageHandsBackTheFocusedNation)
{
    ASSERT_GE(DB::GetNationCount(), 3u);
    const CObjectId second = DB::GetNation(1)->GetId();
    const CObjectId third = DB::GetNation(2)->GetId();
    const struct {
        CObjectId current;
        int32_t start;
    } cases[] = {{CObjectId(), 0}, {CObjectId("ATLANTIS"), 0}, {second, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        RecordingFlow flow;
        CareerNationalitySelectionController page(nullptr, nullptr, &flow, career.get());
        if (!c.current.IsEmpty()) ReadId(page, CareerNationalitySelectionController::kCurrentMember, c.current);
        page.OnActivate();
        ASSERT_EQ(page.GetNations().size(), DB::GetNationCount());
        EXPECT_EQ(views.bar.Buttons.GetCount(), DB::GetNationCount());
        EXPECT_EQ(views.bar.CurrentFocus.Get(), c.start);
        EXPECT_EQ(views.bar.InitialFocus.Get(), c.start);
        EXPECT_STREQ(views.bar.Buttons.Row(2).Image.Get(), DB::GetNation(2)->m_szFlagTexture.c_str());
        size_t members = 99;
        EXPECT_TRUE(OutputId(page, CareerNationalitySelectionController::kSelectedMember, &members).IsEmpty());
        EXPECT_EQ(members, 0u) << "nothing chosen yet";
        page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(99));
        EXPECT_EQ(page.GetFocused(), c.start) << "past the list";
        page.HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
        EXPECT_TRUE(OutputId(page, CareerNationalitySelectionController::kSelectedMember)
                        .IsEqual(DB::GetNation(size_t(c.start))->GetId()));
        page.OnActivate();
        page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2));
        page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(2));
        EXPECT_TRUE(OutputId(page, CareerNationalitySelectionController::kSelectedMember).IsEqual(third));
    }
}

// The character page hands its person's nation on only when the nationality page is asked
// for, and the nation chosen there becomes that person's when the page shows again.
TEST_F(CareerIdentity, TheCharacterPageTakesTheChosenNation)
{
    using P = ICareerCustomCharactersModule;
    const CObjectId first = DB::GetNation(0)->GetId();
    const CObjectId third = DB::GetNation(2)->GetId();
    people->SetNationality(P::kDriver, first);
    people->SetNationality(P::kCodriver, first);
    Widgets::NamedParameters params;
    params.Set("Character", ZUN::GVariant::FromText("Codriver"));
    RecordingFlow flow;
    CareerCharacterCustomizationController page(nullptr, nullptr, &flow, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    size_t members = 99;
    OutputId(page, "CurrentSelection", &members);
    EXPECT_EQ(members, 0u);
    page.HandleEvent("CHANGE_NATIONALITY", ZUN::GVariant());
    EXPECT_TRUE(OutputId(page, "CurrentSelection").IsEqual(first));

    ReadId(page, "SelectedNation", third);
    page.OnActivate();
    EXPECT_TRUE(people->GetNationality(P::kCodriver).IsEqual(third));
    EXPECT_TRUE(people->GetNationality(P::kDriver).IsEqual(first));
    EXPECT_TRUE(views.person.NationalityName.Get().GetId().IsEqual(DB::GetNation(2)->m_Texts.GetId()));
    EXPECT_EQ(views.person.NationalityName.Get().GetRow(), DB::GetNation(2)->m_Texts.GetRow());
    // Shown once more without a new choice: the nation stays.
    page.OnActivate();
    EXPECT_TRUE(people->GetNationality(P::kCodriver).IsEqual(third));
}

// The number page starts on the team's number, or on the first entry without a match (-1
// is none); the confirm hands back the focused entry's position in the list.
TEST_F(CareerIdentity, TheNumberPageHandsBackThePositionOfTheChosenNumber)
{
    ASSERT_GE(DB::GetCareerDriverNumberCount(), 3u);
    const int32_t third = DB::GetCareerDriverNumber(2)->m_iNumber;
    const struct {
        int32_t current;
        int32_t start;
    } cases[] = {{third, 2}, {-1, 0}, {12345, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        RecordingFlow flow;
        CareerNumberSelectionController page(nullptr, nullptr, &flow, career.get());
        {
            ZUN::Metadata::DataPackageClass input("Input");
            ZUN::Metadata::Property property = ZUN::Metadata::Declare<int32_t>(CareerNumberSelectionController::kCurrentMember);
            input.AppendMember(property);
            ASSERT_TRUE(input.AllocateStorage());
            DataPackage package(&input);
            package.SetValue(CareerNumberSelectionController::kCurrentMember, &c.current);
            page.ReadInputPackage(package);
        }
        page.OnActivate();
        EXPECT_EQ(page.GetFocused(), c.start);
        EXPECT_EQ(views.bar.CurrentFocus.Get(), c.start);
        ASSERT_EQ(views.bar.Buttons.GetCount(), DB::GetCareerDriverNumberCount());
        EXPECT_TRUE(views.bar.Buttons.Row(0).Description.Get().GetId().IsEqual(CObjectId("BALLOON_NUMBER_SELECTION")));
        ZUN::Metadata::DataPackageClass before("Output");
        DataPackage none(&before);
        page.DeclareOutputPackage(none);
        EXPECT_EQ(before.GetMemberCount(), 0u);
        page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1));
        page.HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
        ZUN::Metadata::DataPackageClass output("Output");
        DataPackage builder(&output);
        page.DeclareOutputPackage(builder);
        ASSERT_EQ(output.GetMemberCount(), 1u);
        ASSERT_TRUE(output.AllocateStorage());
        DataPackage filled(&output);
        page.FillOutputPackage(filled);
        const auto* position = static_cast<const int32_t*>(filled.GetProperty(CareerNumberSelectionController::kSelectedMember));
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(*position, 1);
    }
}

// The pad's back on the number and nationality pages goes back choosing nothing, even with
// the focus moved: the page before gets no choice and keeps what it had.
TEST_F(CareerIdentity, TheBackOfTheChoicePagesChoosesNothing)
{
    RecordingFlow numberFlow, nationFlow;
    CareerNumberSelectionController number(nullptr, nullptr, &numberFlow, career.get());
    CareerNationalitySelectionController nation(nullptr, nullptr, &nationFlow, career.get());
    const struct {
        CareerListChoiceController* page;
        RecordingFlow* flow;
        const char* member;
    } cases[] = {{&number, &numberFlow, CareerNumberSelectionController::kSelectedMember},
                 {&nation, &nationFlow, CareerNationalitySelectionController::kSelectedMember}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        c.page->OnActivate();
        c.page->HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1));
        ASSERT_EQ(c.page->GetFocused(), 1);
        c.page->HandleEvent("BACK", ZUN::GVariant());
        EXPECT_EQ(c.flow->labels, std::vector<std::string>{"BACK"});
        EXPECT_FALSE(c.page->IsChosen());
        size_t members = 99;
        OutputId(*c.page, c.member, &members);
        EXPECT_EQ(members, 0u) << "no choice handed back";
    }
}

// Back from the number page the team page takes the number at the chosen position of the
// list: the fifth entry holding 7 shows and keeps 7; a position the list does not have
// leaves the number the page had, shown as it was.
TEST_F(CareerIdentity, TheChosenPositionGivesTheNumberItHolds)
{
    const CObjectId pack("PACK_MORE_NUMBERS");
    // Four numbers of a package read before the sample's: the sample's 7, 11 and 42 follow.
    dbtest::XmlText doc("MoreNumbers.xml", "<CareerDriverNumberList>"
                                           "<CareerDriverNumber><Number>99</Number></CareerDriverNumber>"
                                           "<CareerDriverNumber><Number>98</Number></CareerDriverNumber>"
                                           "<CareerDriverNumber><Number>97</Number></CareerDriverNumber>"
                                           "<CareerDriverNumber><Number>96</Number></CareerDriverNumber>"
                                           "</CareerDriverNumberList>");
    ASSERT_NE(doc.Root(), nullptr);
    DB::g_database->m_CareerDriverNumberList.ReadPackage(doc.Root(), pack);
    ASSERT_EQ(DB::GetCareerDriverNumberCount(), 7u);
    ASSERT_EQ(DB::GetCareerDriverNumber(4)->m_iNumber, 7);
    ASSERT_EQ(DB::GetCareerDriverNumber(6)->m_iNumber, 42);
    const struct {
        int32_t position;
        int32_t number;
    } cases[] = {{4, 7}, {5, 11}, {0, 99}, {7, 42}, {-1, 42}, {100, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        team->SetNumber(42);
        RecordingFlow flow;
        CareerTeamCustomizationController page(nullptr, nullptr, &flow, career.get());
        ZUN::Metadata::DataPackageClass input("Input");
        ZUN::Metadata::Property property = ZUN::Metadata::Declare<int32_t>("SelectedNumber");
        input.AppendMember(property);
        ASSERT_TRUE(input.AllocateStorage());
        DataPackage package(&input);
        package.SetValue("SelectedNumber", &c.position);
        page.ReadInputPackage(package);
        page.OnActivate();
        EXPECT_EQ(page.GetNumber(), c.number);
        const std::string digits = std::to_string(c.number);
        EXPECT_EQ(Shown(views.team.Number.Get()), std::u16string(digits.begin(), digits.end()));
        page.HandleEvent("SUBMIT_FORM", ZUN::GVariant());
        EXPECT_EQ(team->GetNumber(), c.number);
    }
    DB::g_database->m_CareerDriverNumberList.UnloadPackage(pack);
}

// The team page's edits wait while the number page stands: the number is handed on, the
// edits kept in the page's own package; back with the chosen entry, the page shows the kept
// name and the chosen number as its edits, which the submit stores.
TEST_F(CareerIdentity, TheTeamsEditsWaitForTheNumberPage)
{
    const std::u16string original(team->GetTeamName());
    RecordingFlow flow;
    auto first = std::make_unique<CareerTeamCustomizationController>(nullptr, nullptr, &flow, career.get());
    first->OnActivate();
    {
        ZUN::Metadata::DataPackageClass output("Output");
        DataPackage builder(&output);
        first->DeclareOutputPackage(builder);
        EXPECT_EQ(output.GetMemberCount(), 0u) << "nothing handed on before the number is asked for";
    }
    first->HandleEvent("CHANGE_NAME", ZUN::GVariant());
    dialogs.Answer("Text_Entered", u"Night Owls");
    first->Update(0.0f);
    first->HandleEvent("CHANGE_NUMBER", ZUN::GVariant());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"CHANGE_DRIVER_NUMBER"});

    ZUN::Metadata::DataPackageClass output("Output");
    DataPackage outputBuilder(&output);
    first->DeclareOutputPackage(outputBuilder);
    ASSERT_EQ(output.GetMemberCount(), 1u);
    ASSERT_TRUE(output.AllocateStorage());
    DataPackage handed(&output);
    first->FillOutputPackage(handed);
    EXPECT_EQ(*static_cast<const int32_t*>(handed.GetProperty("CurrentNumber")), first->GetNumber());

    ZUN::Metadata::DataPackageClass internal("Internal");
    DataPackage internalBuilder(&internal);
    first->DeclareInternalPackage(internalBuilder);
    ASSERT_EQ(internal.GetMemberCount(), 3u);
    ASSERT_TRUE(internal.AllocateStorage());
    DataPackage kept(&internal);
    first->FillInternalPackage(kept);
    first.reset();

    CareerTeamCustomizationController back(nullptr, nullptr, &flow, career.get());
    back.ReadInternalPackage(kept);
    {
        ZUN::Metadata::DataPackageClass input("Input");
        ZUN::Metadata::Property property = ZUN::Metadata::Declare<int32_t>("SelectedNumber");
        input.AppendMember(property);
        ASSERT_TRUE(input.AllocateStorage());
        DataPackage package(&input);
        const int32_t position = 2;
        package.SetValue("SelectedNumber", &position);
        back.ReadInputPackage(package);
    }
    back.OnActivate();
    EXPECT_EQ(back.GetTeamName(), u"Night Owls");
    EXPECT_EQ(back.GetNumber(), DB::GetCareerDriverNumber(2)->m_iNumber);
    EXPECT_EQ(Shown(views.team.Name.Get()), u"Night Owls");
    EXPECT_EQ(team->GetTeamName(), original);
    back.HandleEvent("SUBMIT_FORM", ZUN::GVariant());
    EXPECT_EQ(team->GetTeamName(), u"Night Owls");
    EXPECT_EQ(team->GetNumber(), DB::GetCareerDriverNumber(2)->m_iNumber);
}

} // namespace career_identity_pages_test
