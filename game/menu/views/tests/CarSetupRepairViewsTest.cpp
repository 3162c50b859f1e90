// The car set-up page's view (where its edit box opens, the row change it sends) and the
// repair page's view (its three modes, and the group buttons and damage rows set focusable
// as the mode asks however often a mode is entered), and the set-up page's hot-seat panel
// naming the player whose turn it is with his icon.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/dataviews/SetupRecords.h"
#include "game/menu/views/CarSettingsView.h"
#include "game/menu/views/RepairCarView.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Slider.h"
#include "libs/widget/Widget.h"
#include "platform/engine/FilePaths.h"

namespace car_setup_repair_views_test {

// Keeps each value as the variant it was sent in, because the tests read them differently: a
// setting change is decoded from it, a repair is read as an object id.
class RecordingController : public Widgets::IActionController {
public:
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        // A null name is stored as an empty string, since std::string cannot be built from null.
        events.emplace_back(name ? name : "", value);
    }
    std::vector<std::pair<std::string, ZUN::GVariant>> events;
    // The names alone, in the order sent, for tests that compare the sequence and look at the
    // values separately.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.first);
        return names;
    }
};

TEST(CarSettingsView, TheDropUpBoxOpensOneHundredSeventyFiveHigher)
{
    // With y 100 and height 20 the box opens at 110, half the height down. Opening upwards from
    // 500 it is 500 + 10 - 175 = 335. The sideways shift is 40 at width 640 and 0 when everything
    // is 0, so it is no fixed offset.
    const struct {
        float x, y, width, height;
        bool dropUp;
        float boxX, boxY;
    } cases[] = {{60, 100, 640, 20, false, 100, 110}, {60, 500, 640, 20, true, 100, 335}, {0, 0, 0, 0, true, 0, -175}};
    for (const auto& c : cases) {
        // No case expects -1, so an output that BoxPosition left unwritten would fail the checks.
        float x = -1, y = -1;
        CarSettingsView::BoxPosition(c.x, c.y, c.width, c.height, c.dropUp, x, y);
        EXPECT_FLOAT_EQ(x, c.boxX);
        EXPECT_FLOAT_EQ(y, c.boxY);
    }
}

TEST(CarSettingsView, ASettingChangeTravelsAsTheKeyAndTheValue)
{
    const ZUN::CObjectId key("BrakeForce");
    // Zero and a negative number are included because the value has to survive the trip through
    // the encoded form with its sign.
    const struct {
        int32_t value;
    } cases[] = {{0}, {8}, {-3}, {24}};
    for (const auto& c : cases) {
        const auto decoded = DataView::SettingChange::Decode(DataView::SettingChange::Encode(key, c.value));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->key, key);
        EXPECT_EQ(decoded->value, c.value);
    }
    // In turn: nothing at all, a key that is no hexadecimal number, no comma, no value after the
    // comma, a stray character after the value, and a key of seventeen hexadecimal digits, one
    // more than 64 bits can hold.
    for (const char* bad : {"", "zz,1", "12", "12,", "12,3x", "123456789abcdef01,2"})
        EXPECT_FALSE(DataView::SettingChange::Decode(ZUN::GVariant::FromText(bad)).has_value()) << bad;
    // The type of the variant counts too: a plain integer is refused even though it holds a
    // number.
    EXPECT_FALSE(DataView::SettingChange::Decode(ZUN::GVariant::FromInt(3)).has_value());
}

// What the set-up pages' controllers publish as "Controller".
struct SetupController {
    DataView::Preset Preset;
    // The tests leave this as constructed, so the rows have no line to compare with and the edit
    // box opens upwards.
    DataView::Preset ComparePreset;
    DataView::VehiclePropertiesSet VehiclePropertiesSet;
    DataView::VehicleProperty VehicleProperty;
    // Raising ShowEditSetting opens the edit box at the next ReceiveData. Lowering it closes the
    // box, and ConfirmedSettingChanges then decides whether the edited value is sent.
    DataView::CarSettingsViewConfiguration ViewConf;
    ZUN_METADATA_DECLARE(SetupController);
};
ZUN_METADATA_DEFINE(SetupController, "car_setup_repair_views_test::SetupController")
{
    c.Member("Preset", &SetupController::Preset);
    c.Member("ComparePreset", &SetupController::ComparePreset);
    c.Member("VehiclePropertiesSet", &SetupController::VehiclePropertiesSet);
    c.Member("VehicleProperty", &SetupController::VehicleProperty);
    c.Member("ViewConf", &SetupController::ViewConf);
}

// The set-up page with two rows (the brakes, range 10, and the springs, range 6) and both
// edit boxes; the current preset holds 5 and 2.
struct SetupPage {
    SetupPage()
    {
        // Each string packs two names split at the comma: "Slider00,BTN_00" gives the plugin
        // "Slider00" with the root widget "BTN_00". The first two are rows, the last two the edit
        // boxes.
        for (const char* names : {"Slider00,BTN_00", "Slider01,BTN_01", "SliderDropDown,BTN_setting", "SliderDropUp,BTN_setting2"}) {
            const std::string both = names;
            const std::string plugin = both.substr(0, both.find(','));
            const std::string root = both.substr(both.find(',') + 1);
            auto* slider = static_cast<Widgets::Slider*>(
                Widgets::Descriptors::CreatePluginObject<Widgets::Slider>(plugin.c_str(), &view));
            auto* button = MemNew<Widgets::Button>(root.c_str());
            button->SetResponse("SLIDER_BTN_PRESSED");
            slider->AddWidget(button);
            // The same name was given to the button just added, which makes that button the
            // slider's root widget. The two must stay equal.
            slider->SetRootWidgetName(root.c_str());
            view.AddPlugin(slider);
        }
        view.SetController(&events);
        view.OnShow();
        // Gives all four sliders a model from 0 to 10. ReceiveData then sets each row's own range,
        // so a last value of 6 on the springs row shows that the property's range was applied.
        for (size_t i = 0; i < 4; ++i)
            static_cast<Widgets::Switch*>(view.GetPlugin(i))->SetModel(MemNew<PTK_DefaultListModel>(0, 10, 1));
        const struct {
            const char* key;
            int32_t range;
            uint32_t value;
        } rows[] = {{"BrakeForce", 10, 5}, {"SpringStiffness", 6, 2}};
        for (const auto& r : rows) {
            // The property's key is also the key of its value in the preset. That shared key is
            // how a row's value is found, so both are written from the same entry.
            DataView::VehicleProperty* property = controller.VehiclePropertiesSet.Property.EmplaceBack();
            property->Key = ZUN::CObjectId(r.key);
            property->Range = r.range;
            controller.Preset.Settings.InsertOrAssign(property->Key, r.value);
        }
        // Names the property being edited. It is the first row's, so the edit box starts on 5 and
        // its change carries this key.
        controller.VehicleProperty.Key = ZUN::CObjectId("BrakeForce");
        controller.VehicleProperty.Range = 10;
        // The context is given the address, so fields changed later by a test reach the view at
        // its next ReceiveData.
        context.InsertObject("Controller", &controller);
    }
    Widgets::Switch* Row(size_t i) { return view.GetRowSlider(i); }
    size_t Count(const char* event) const
    {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : events.events) n += e.first == event;
        return n;
    }

    // The view is declared last and so destroyed first, before the recorder and the records it
    // works with.
    ZUN::CXR_MetadataRegistryContext context;
    SetupController controller;
    RecordingController events;
    CarSettingsView view{nullptr, "CarSetupAdvanced", nullptr};
};

// What the repair page's controller publishes as "Controller".
struct RepairController {
    DataView::CarDamages Damages;
    int32_t PlayerIndex = 0;
    ZUN_METADATA_DECLARE(RepairController);
};
ZUN_METADATA_DEFINE(RepairController, "car_setup_repair_views_test::RepairController")
{
    c.Member("Damages", &RepairController::Damages);
    c.Member("PlayerIndex", &RepairController::PlayerIndex);
}

// The repair page with its nine group buttons, its nine damage rows and its ways in; the
// engine area lists two damages, the wheels none.
struct RepairPage {
    RepairPage()
    {
        // The button names come from the view's own table, so the page follows the table when a
        // group is added or renamed.
        for (const RepairCarView::Group& group : RepairCarView::kGroupTable)
            view.AddWidget(MemNew<Widgets::Button>(group.button));
        for (int i = 0; i < 9; ++i) {
            char name[16];
            // Gives "BTN_damage00" to "BTN_damage08", the names DamageRowsSelectable asks for
            // again.
            std::snprintf(name, sizeof name, "BTN_damage%02d", i);
            view.AddWidget(MemNew<Widgets::Button>(name));
        }
        auto* manual = MemNew<Widgets::Button>("BTN_manual");
        manual->SetResponse("MANUAL_REPAIR");
        view.AddWidget(manual);
        auto* back = MemNew<Widgets::Button>("PCBTN_BACK");
        back->SetResponse("BACK");
        view.AddWidget(back);
        view.SetController(&events);
        view.OnShow();
        // The engine is area 0, and tests reach its damages through that index. Adding another
        // area ahead of it would break them.
        DataView::CarDamageArea* engine = controller.Damages.Areas.Area.EmplaceBack();
        engine->Key = "Engine";
        for (const char* key : {"DMG_ENGINE", "DMG_RADIATOR"}) {
            DataView::CarDamage* damage = engine->Damages.Damage.EmplaceBack();
            damage->Key = key;
            damage->TimeToRepair = 60.0f;
        }
        // Has a key but no damages.
        DataView::CarDamageArea* wheels = controller.Damages.Areas.Area.EmplaceBack();
        wheels->Key = "Wheels";
        context.InsertObject("Controller", &controller);
    }
    // Hands the view a transition named after the button, as if it had been pressed, and returns
    // the view's answer. 0 means the view consumed the press.
    int32_t Press(const char* name)
    {
        CXR_ZTransitionSlot slot;
        slot.Set(name, 0, nullptr);
        return view.OnTransition(slot);
    }
    // True only if every group can be selected. It is not the opposite of AnyGroupSelectable: with
    // some groups on and some off, this is false and the other true. Tests therefore use this one
    // to prove all are on, and the other to prove none are.
    bool GroupsSelectable() const
    {
        bool all = true;
        for (const RepairCarView::Group& group : RepairCarView::kGroupTable)
            all = all && static_cast<Widgets::Button*>(view.FindWidget(group.button))->IsSelectable();
        return all;
    }
    // The nine damage rows' selectable flags, "1" or "0" each from "BTN_damage00".
    std::string DamageRowsSelectable() const
    {
        // A string and not one flag, so a failed comparison shows which rows differ.
        std::string flags;
        for (int i = 0; i < 9; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "BTN_damage%02d", i);
            flags += static_cast<Widgets::Button*>(view.FindWidget(name))->IsSelectable() ? '1' : '0';
        }
        return flags;
    }
    bool AnyGroupSelectable() const
    {
        for (const RepairCarView::Group& group : RepairCarView::kGroupTable)
            if (static_cast<Widgets::Button*>(view.FindWidget(group.button))->IsSelectable()) return true;
        return false;
    }

    ZUN::CXR_MetadataRegistryContext context;
    RepairController controller;
    RecordingController events;
    RepairCarView view{nullptr, "Repair", nullptr};
};

} // namespace car_setup_repair_views_test

using car_setup_repair_views_test::RepairPage;
using car_setup_repair_views_test::SetupPage;

// The same two rows with the preset marked empty and not. An empty preset makes the row read-only
// and shows 0 in place of its stored 5, but the ranges of 10 and 6 are still applied.
TEST(CarSettingsView, AnEmptyPresetShowsDisabledSlidersWithoutValues)
{
    const struct {
        bool empty;
        int32_t brakes;
    } cases[] = {{true, 0}, {false, 5}};
    for (const auto& c : cases) {
        // A new page for each case, so nothing set by the empty preset carries over to the filled
        // one.
        SetupPage page;
        page.controller.Preset.Empty = c.empty;
        page.view.ReceiveData(&page.context);
        // Four sliders exist on the page, but the two edit boxes do not count as rows.
        ASSERT_EQ(page.view.GetRowCount(), 2u);
        ASSERT_NE(page.Row(0), nullptr);
        EXPECT_EQ(page.Row(0)->IsReadOnly(), c.empty);
        EXPECT_EQ(page.Row(0)->GetValue(), c.brakes);
        EXPECT_EQ(page.Row(0)->GetModel()->GetLast(), 10);
        EXPECT_EQ(page.Row(1)->GetModel()->GetLast(), 6) << "each row's range is its property's";
        EXPECT_EQ(page.Count("UPDATE_SETTING"), 0u) << "the preset's values are set without notice";
    }
}

TEST(CarSettingsView, AConfirmedEditBoxSendsOneRowChangeAndACancelledOneNone)
{
    for (const bool confirmed : {true, false}) {
        SetupPage page;
        // The rows are filled first, with the box still closed, so that the box has the row's
        // value of 5 to start on.
        page.view.ReceiveData(&page.context);
        page.controller.ViewConf.ShowEditSetting = true;
        page.view.ReceiveData(&page.context);
        ASSERT_TRUE(page.view.IsEditBoxOpen());
        // No line to compare with: the row opens the drop-up box.
        Widgets::Switch* box = page.view.GetBoxSlider(page.view.UsesDropUp());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetValue(), 5) << "the box starts on the row's value";
        // Three steps take the box from 5 to 8, inside the range of 10.
        for (int i = 0; i < 3; ++i) box->Next();
        EXPECT_EQ(page.Count("UPDATE_SETTING"), 0u) << "the box's own steps change no row";
        // The closing and the answer arrive in the same ReceiveData: the view sees the box go down
        // and in that moment reads whether the change was confirmed.
        page.controller.ViewConf.ShowEditSetting = false;
        page.controller.ViewConf.ConfirmedSettingChanges = confirmed;
        page.view.ReceiveData(&page.context);
        EXPECT_FALSE(page.view.IsEditBoxOpen());
        // Exactly one event for the whole edit, not one for each of the three steps.
        ASSERT_EQ(page.Count("UPDATE_SETTING"), confirmed ? 1u : 0u);
        // After a cancel there is no change to decode, and calling back() on an empty event list
        // would be undefined.
        if (!confirmed) continue;
        // Relies on the row change being the last event sent when the box closes.
        const auto change = DataView::SettingChange::Decode(page.events.events.back().second);
        ASSERT_TRUE(change.has_value());
        EXPECT_EQ(change->key, ZUN::CObjectId("BrakeForce"));
        EXPECT_EQ(change->value, 8);
    }
}

TEST(RepairCarView, EnteringTheGroupsAgainAndAgainLeavesThemFocusableEachTime)
{
    RepairPage page;
    EXPECT_EQ(page.view.GetMode(), RepairCarView::kOverview);
    EXPECT_FALSE(page.AnyGroupSelectable()) << "the overview focuses no group";
    // Shown again (the page kept for the next state): still none.
    page.view.OnShow();
    EXPECT_FALSE(page.AnyGroupSelectable()) << "shown twice";
    // Repeats the way in and out because selectable states that were saved or restored wrongly
    // could pass the first round and only show in a later one.
    for (int round = 0; round < 3; ++round) {
        page.Press("BTN_manual");
        EXPECT_EQ(page.view.GetMode(), RepairCarView::kGroups_);
        EXPECT_STREQ(page.view.GetSelectedArea(), "Engine") << "the engine group first";
        EXPECT_TRUE(page.GroupsSelectable()) << "round " << round;
        // A second "MANUAL_REPAIR" while choosing changes nothing.
        page.Press("BTN_manual");
        EXPECT_TRUE(page.GroupsSelectable()) << "round " << round;
        EXPECT_EQ(page.Press("PCBTN_BACK"), 0) << "consumed";
        EXPECT_EQ(page.view.GetMode(), RepairCarView::kOverview);
        EXPECT_FALSE(page.AnyGroupSelectable()) << "round " << round;
        // Leaving the groups clears the chosen area to null, so the next way in has to choose the
        // engine again by itself.
        EXPECT_EQ(page.view.GetSelectedArea(), nullptr);
    }
}

TEST(RepairCarView, AGroupWithDamagesOpensItsRowsAndARowRepairsItsDamage)
{
    RepairPage page;
    page.Press("BTN_manual");
    // The damages are read after the engine group has been chosen by "BTN_manual". Without this
    // the view would know of no damages, and pressing the group could not open its rows.
    page.view.ReceiveData(&page.context);
    EXPECT_TRUE(page.view.SelectedGroupHasDamages());
    EXPECT_EQ(page.view.GetShownDamages(), 2u);
    page.Press("BTN_engine");
    EXPECT_EQ(page.view.GetMode(), RepairCarView::kDamages);
    EXPECT_TRUE(page.view.AreDamagesFocusable());
    EXPECT_FALSE(page.view.AreGroupsFocusable());
    // Drops what the way in has sent, so the press of the row must account for the whole record.
    page.events.events.clear();
    page.Press("BTN_damage00");
    // One press, one event: the list must hold this name and nothing else.
    ASSERT_EQ(page.events.Names(), std::vector<std::string>{"DO_MANUAL_REPAIR"});
    // Row 00 stands for the area's first damage. The event carries the 64-bit id made from the
    // damage's key, not the row number.
    EXPECT_EQ(page.events.events[0].second.GetObjectId(), ZUN::CObjectId("DMG_ENGINE").Get64());
    // Back to the groups with the engine still chosen, then out.
    EXPECT_EQ(page.Press("PCBTN_BACK"), 0);
    EXPECT_EQ(page.view.GetMode(), RepairCarView::kGroups_);
    EXPECT_TRUE(page.view.AreGroupsFocusable());
    EXPECT_FALSE(page.view.AreDamagesFocusable());
    EXPECT_STREQ(page.view.GetSelectedArea(), "Engine");
}

// Each way into the damage rows and back out leaves all nine rows as they were before it:
// focusable only while the damages are chosen, however often the page goes round.
TEST(RepairCarView, TheDamageRowsComeBackAsTheyWereAfterEachRoundTrip)
{
    RepairPage page;
    EXPECT_EQ(page.DamageRowsSelectable(), "000000000") << "the overview focuses no row";
    page.view.OnShow();
    EXPECT_EQ(page.DamageRowsSelectable(), "000000000") << "shown twice";
    page.Press("BTN_manual");
    page.view.ReceiveData(&page.context);
    // The second round enters the rows from the state the first one left, so a row that was not
    // put back would show at the start of it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(page.DamageRowsSelectable(), "000000000") << "choosing a group";
        page.Press("BTN_engine");
        ASSERT_EQ(page.view.GetMode(), RepairCarView::kDamages);
        // All nine rows become selectable although the engine lists only two damages: the mode
        // decides, not the number of damages.
        EXPECT_EQ(page.DamageRowsSelectable(), "111111111");
        EXPECT_EQ(page.Press("PCBTN_BACK"), 0);
        ASSERT_EQ(page.view.GetMode(), RepairCarView::kGroups_);
    }
    // Checks the state after the last way back, which the start of the loop body no longer sees.
    EXPECT_EQ(page.DamageRowsSelectable(), "000000000");
    EXPECT_EQ(page.Press("PCBTN_BACK"), 0);
    EXPECT_EQ(page.DamageRowsSelectable(), "000000000") << "back in the overview";
}

TEST(RepairCarView, AGroupWithoutDamagesOpensNoRows)
{
    RepairPage page;
    // Emptied before the view first reads the record, so the engine area exists but lists nothing.
    page.controller.Damages.Areas.Area[0].Damages.Damage.Clear();
    page.Press("BTN_manual");
    page.view.ReceiveData(&page.context);
    EXPECT_FALSE(page.view.SelectedGroupHasDamages());
    // The press is ignored and the page stays on the groups, since there would be no damage to
    // choose.
    page.Press("BTN_engine");
    EXPECT_EQ(page.view.GetMode(), RepairCarView::kGroups_);
    // The result is the group's index in the table, and -1 for a button that is no group, such as
    // a damage row.
    EXPECT_EQ(RepairCarView::GroupOfButton("BTN_chassis"), 1);
    EXPECT_EQ(RepairCarView::GroupOfButton("BTN_damage00"), -1);
}

TEST(CarSettingsView, PropertiesPastTheTwentyFourRowsAreNotRead)
{
    const struct {
        size_t properties, rows;
    } cases[] = {{2, 2}, {24, 24}, {30, 24}};
    for (const auto& c : cases) {
        SetupPage page;
        // Starts at the two properties the page already has. For 30 it adds 28, "Extra2" to
        // "Extra29"; for 2 it adds none.
        for (size_t i = page.controller.VehiclePropertiesSet.Property.Count(); i < c.properties; ++i) {
            DataView::VehicleProperty* property = page.controller.VehiclePropertiesSet.Property.EmplaceBack();
            // These keys have no value in the preset, so the view also has to cope with properties
            // that lack a setting.
            property->Key = ZUN::CObjectId(std::string_view("Extra" + std::to_string(i)));
            property->Range = 4;
        }
        page.view.ReceiveData(&page.context);
        // The count is the smaller of the properties and 24. It does not depend on the sliders
        // present, as the page has only two.
        EXPECT_EQ(page.view.GetRowCount(), c.rows) << c.properties << " properties";
        EXPECT_EQ(page.Row(0)->GetValue(), 5) << "the first row still shows its value";
    }
}

TEST(RepairCarView, AnAreaListsAtMostNineDamages)
{
    // Below the nine rows, exactly nine, and past them.
    const struct {
        size_t damages, shown;
    } cases[] = {{2, 2}, {9, 9}, {12, 9}};
    for (const auto& c : cases) {
        RepairPage page;
        auto& listed = page.controller.Damages.Areas.Area[0].Damages.Damage;
        // Tops up the two existing damages, so 12 needs 10 more. They share one key and still
        // count one by one: a repeated key is not merged.
        for (size_t i = listed.Count(); i < c.damages; ++i) listed.EmplaceBack()->Key = "DMG_EXTRA";
        page.Press("BTN_manual");
        page.view.ReceiveData(&page.context);
        EXPECT_EQ(page.view.GetShownDamages(), c.shown) << c.damages << " damages";
    }
}

namespace car_setup_repair_views_test {

// The set-up page with its online countdown clip "MOV_ol_timer" and the clip's "TXT_time".
struct TimerPage {
    // Does not show the page, because the tests must first give the view its online manager with
    // SetOnlineManager and only then call OnShow.
    TimerPage()
    {
        auto* clip = MemNew<Widgets::Widget>("MOV_ol_timer");
        text = MemNew<Widgets::Label>("TXT_time");
        clip->AddChild(text);
        view.AddWidget(clip);
        timer = clip;
    }
    std::string Shown() const
    {
        // Narrows each character to one byte, which loses nothing here because the countdown
        // consists of digits.
        const std::u16string wide(text->GetText().GetLiteralText().c_str());
        return std::string(wide.begin(), wide.end());
    }
    Widgets::Widget* timer = nullptr;
    Widgets::Label* text = nullptr;
    CarSettingsView view{nullptr, "CarSetup", nullptr};
};

// A match's lobby of two players hosted here, its countdown 30 seconds long from net time 0.
struct LobbyMatch {
    LobbyMatch()
    {
        // Set before the manager creates the session, so that the lobby's countdown starts from 30
        // seconds.
        ONLINE::OnlineSessionBase::SetLobbyDuration(30000);
        manager.SetDispatcher(&dispatcher);
        // Hosting is set before the first state change, since it is the host that starts the
        // countdown.
        mm.host = true;
        mm.AddPlayer(0x10, true, true);
        mm.AddPlayer(0x21);
        // The match maker's own state is changed before the manager is told, and creating comes
        // before the lobby, so the manager sees the steps in order and finds the same state in
        // both places.
        mm.state = ONLINE::OnlineManagerBase::kMMCreating;
        manager.OnStateChanged(mm.state);
        mm.state = ONLINE::OnlineManagerBase::kMMLobby;
        manager.OnStateChanged(mm.state);
        // The second player is in: the countdown runs.
        if (ONLINE::OnlineSessionBase* session = manager.GetSession()) session->SetLobbyTimerEnabled(true);
    }
    // The lobby's duration is static and outlives this object, so the old value is put back for
    // the tests that run afterwards.
    ~LobbyMatch() { ONLINE::OnlineSessionBase::SetLobbyDuration(previous); }
    // Initialised before the constructor's body runs, so it holds the duration from before the
    // change to 30000. Assigning it in the body after that call would save the wrong value.
    const uint32_t previous = ONLINE::OnlineSessionBase::GetLobbyDuration();
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    // Declared after the dispatcher and the match maker it points to, and so destroyed before
    // them.
    ONLINE::CXR_OnlineManager manager{&mm};
};

} // namespace car_setup_repair_views_test

using car_setup_repair_views_test::LobbyMatch;
using car_setup_repair_views_test::TimerPage;

TEST(CarSettingsView, TheCountdownShowsItsWholeSeconds)
{
    // Milliseconds are divided by 1000 and the rest dropped: 999 gives 0 and 29999 gives 29. Past
    // a minute the seconds simply go on, so 61500 gives 61.
    const struct {
        uint32_t milliseconds;
        int32_t seconds;
    } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {29999, 29}, {30000, 30}, {61500, 61}};
    for (const auto& c : cases) EXPECT_EQ(CarSettingsView::CountdownSeconds(c.milliseconds), c.seconds) << c.milliseconds;
}

TEST(CarSettingsView, WithoutAnOnlineSessionTheCountdownStaysHidden)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ASSERT_EQ(manager.GetSession(), nullptr);
    TimerPage page;
    page.view.SetOnlineManager(&manager);
    // The record is static and shared by all pages in the program, so the test compares with the
    // count from before and not with a fixed number.
    const int32_t before = CarSettingsView::GetOnlineRecord().shown;
    page.view.OnShow();
    EXPECT_EQ(CarSettingsView::GetOnlineRecord().shown, before) << "no session, nothing to tell";
    // Made visible on purpose, so that the hidden state below can only come from Update.
    page.timer->SetVisible(true);
    page.view.Update(0.016f);
    EXPECT_FALSE(page.timer->IsVisible());
    // -1 means no countdown is shown, which keeps it apart from a countdown that has reached 0.
    EXPECT_EQ(page.view.GetShownCountdown(), -1);
    EXPECT_EQ(page.Shown(), "");
}

TEST(CarSettingsView, InAnOnlineSessionThePageSetsItsStateAndCountsTheLobbyDown)
{
    LobbyMatch match;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->GetLobbyTimeLeft(), 30000u) << "the host started the lobby's countdown";
    EXPECT_EQ(session->GetMenuState(), 0);
    TimerPage page;
    page.view.SetOnlineManager(&match.manager);
    // The session's countdown ran on before the page came up: showing the page brings it up
    // to date without the session's own step.
    match.mm.netTime = 4200;
    // Taken just before OnShow, because earlier tests may already have raised the shared count.
    const int32_t before = CarSettingsView::GetOnlineRecord().shown;
    page.view.OnShow();
    EXPECT_EQ(session->GetMenuState(), ONLINE::OnlineSessionBase::kMenuStateCarSetup);
    EXPECT_EQ(CarSettingsView::GetOnlineRecord().shown, before + 1);
    EXPECT_EQ(CarSettingsView::GetOnlineRecord().menuState, ONLINE::OnlineSessionBase::kMenuStateCarSetup);
    EXPECT_FALSE(page.timer->IsVisible()) << "shown by the first update";
    page.view.Update(0.016f);
    EXPECT_TRUE(page.timer->IsVisible());
    // 30000 - 4200 leaves 25800 milliseconds, which is 25 whole seconds. The session has not been
    // updated since the time moved.
    EXPECT_EQ(page.view.GetShownCountdown(), 25);
    EXPECT_EQ(page.Shown(), "25");
    // The session's steps count it down; the page follows each whole second to the end.
    const struct {
        // The time left is 30000 less the net time: 5000 leaves 25000 and shows 25, while 5001
        // leaves 24999 and already shows 24. At 29999 one millisecond is left and shows 0. Past
        // the end, at 45000, it stays at 0 and does not go negative or wrap.
        uint32_t netTime;
        int32_t seconds;
    } steps[] = {{5000, 25}, {5001, 24}, {17999, 12}, {29999, 0}, {30000, 0}, {45000, 0}};
    for (const auto& s : steps) {
        match.mm.netTime = s.netTime;
        // The session steps first and the page after it, so the page reads the time left for the
        // net time just set.
        session->Update(0.016f);
        page.view.Update(0.016f);
        EXPECT_TRUE(page.timer->IsVisible()) << s.netTime;
        EXPECT_EQ(page.view.GetShownCountdown(), s.seconds) << s.netTime;
        EXPECT_EQ(page.Shown(), std::to_string(s.seconds)) << s.netTime;
        EXPECT_EQ(CarSettingsView::GetOnlineRecord().lastSeconds, s.seconds) << s.netTime;
    }
}

namespace car_setup_repair_views_test {

// What a set-up page's controller publishes of the hot seat.
struct HotSeatController {
    int32_t PlayerIndex = 4; // no hot-seat player
    TextLib::TextEntry DriverName;
    ZUN_METADATA_DECLARE(HotSeatController);
};
ZUN_METADATA_DEFINE(HotSeatController, "car_setup_repair_views_test::HotSeatController")
{
    c.Member("PlayerIndex", &HotSeatController::PlayerIndex);
    c.Member("DriverName", &HotSeatController::DriverName);
}

// A database of its own with the first two players' configurations (the third has none),
// read from a text in the test's folder.
struct PlayerConfigs {
    PlayerConfigs()
    {
        // Comes first because the configurations are read into the global database created here.
        DB::CreateDatabase("");
        dbtest::ParseXmlText parse;
        // Copied into a string of its own, so the old root is still at hand after the next call
        // replaces it.
        const std::string installation = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        dbtest::XmlText doc("HotSeatPlayers.xml",
                            "<Root><PlayerConfig Key=\"Player0\"><Number>0</Number><Icon>HotSeatPlayer1.dds</Icon></PlayerConfig>"
                            "<PlayerConfig Key=\"Player1\"><Number>1</Number><Icon>HotSeatPlayer2.dds</Icon></PlayerConfig></Root>");
        // Without a parsed document nothing is read and the list stays empty; the test that needs
        // the players asserts on one of them before going on.
        if (doc.Root()) DB::g_database->m_PlayerConfigList.ReadPackage(doc.Root(), DB::DefaultContentId);
        // The root is changed only for the reading and put back at once, as it applies to the
        // whole program.
        ZUN::SetInstallRoot(installation.c_str());
    }
    // Takes the database down again, so the next test does not find these two players.
    ~PlayerConfigs() { DB::DestroyDatabase(); }
};

// The editing page's hot-seat panel, hidden as the movie may start it.
struct HotSeatPage {
    HotSeatPage()
    {
        clip = MemNew<Widgets::Widget>("MOV_hot_seat");
        name = MemNew<Widgets::Label>("TXT_player_name");
        picture = MemNew<Widgets::Bitmap>("IMG_player");
        clip->AddChild(name);
        clip->AddChild(picture);
        view.AddWidget(clip);
        view.OnShow();
        // Hidden after OnShow, so a panel that is visible later was brought up by ReceiveData and
        // not by showing the page.
        clip->SetVisible(false);
        picture->SetVisible(false);
        context.InsertObject("Controller", &controller);
    }
    std::u16string Name() const
    {
        // The raw text can be null when no name has been set. It becomes an empty string, which
        // the tests compare with u"".
        const char16_t* text = name->GetText().GetRawText(nullptr);
        return text ? std::u16string(text) : std::u16string();
    }
    ZUN::CXR_MetadataRegistryContext context;
    HotSeatController controller;
    Widgets::Widget* clip = nullptr;
    Widgets::Label* name = nullptr;
    Widgets::Bitmap* picture = nullptr;
    CarSettingsView view{nullptr, "CarSetupAdvanced", nullptr};
};

} // namespace car_setup_repair_views_test

TEST(CarSettingsView, TheHotSeatPanelNamesThePlayerWhoseTurnItIsAndShowsHisIcon)
{
    car_setup_repair_views_test::PlayerConfigs players;
    // Makes sure the configurations were really read; otherwise the icon checks below would fail
    // for a reason that has nothing to do with the view.
    ASSERT_NE(DB::FindPlayerConfigByNumber(1), nullptr);
    const struct {
        int32_t index;
        bool shown;         // the panel and its picture come up with the name
        const char* icon;   // the picture's texture afterwards (null: none named)
    } cases[] = {
        {1, true, "HotSeatPlayer2.dds"},
        {0, true, "HotSeatPlayer1.dds"},
        {2, true, nullptr},  // a player without a configuration: no icon to name
        {4, false, nullptr}, // alone: the panel as the movie has it
        {-1, false, nullptr},
        {7, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A new page for each case, so that a name or icon from the case before cannot remain on
        // the panel.
        car_setup_repair_views_test::HotSeatPage page;
        ASSERT_EQ(page.view.GetHotSeat().clip, page.clip);
        ASSERT_EQ(page.view.GetHotSeat().name, page.name);
        ASSERT_EQ(page.view.GetHotSeat().picture, page.picture);
        page.controller.PlayerIndex = c.index;
        // The name is set in every case, even where no panel is expected. For 4, -1 and 7 it must
        // still stay off the label, so the index alone decides.
        page.controller.DriverName.SetText(std::u16string_view(u"Sanna Laine"));
        page.view.ReceiveData(&page.context);
        EXPECT_EQ(page.clip->IsVisible(), c.shown);
        EXPECT_EQ(page.picture->IsVisible(), c.shown);
        EXPECT_EQ(page.Name(), c.shown ? u"Sanna Laine" : u"");
        // With no icon expected, the picture's id must equal the one made from a null name. Player
        // 2 is such a case: his panel comes up, but its picture names no texture.
        EXPECT_TRUE(page.picture->GetTextureId() == ZUN::CObjectId(c.icon));
    }
}

TEST(CarSettingsView, APageWithoutTheHotSeatRecordOrPanelLeavesThemAlone)
{
    car_setup_repair_views_test::PlayerConfigs players;
    car_setup_repair_views_test::HotSeatPage page;
    // Has no "Controller" in it, so the view finds no record to read and must leave the hidden
    // panel and its empty name as they are.
    ZUN::CXR_MetadataRegistryContext empty;
    page.view.ReceiveData(&empty);
    EXPECT_FALSE(page.clip->IsVisible()) << "no controller record";
    EXPECT_EQ(page.Name(), u"");
    CarSettingsView bare(nullptr, "CarSetup", nullptr);
    bare.OnShow();
    EXPECT_EQ(bare.GetHotSeat().clip, nullptr);
    // Index 1 would fill the panel on a page that has one, so here only the lack of a panel keeps
    // the view from doing so.
    page.controller.PlayerIndex = 1;
    bare.ReceiveData(&page.context); // no panel: nothing to fill, nothing broken
    EXPECT_EQ(bare.GetHotSeat().picture, nullptr);
}
