// The page controller base: how events are routed (the page's refresh, dialogs their names
// trigger, the listener), the actions pages and controllers offer by id, the parameters of
// its state, the messages it sends the other layers and what it takes back when it goes.
#include "fsm/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataObjectList.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/View.h"

namespace {

ZUN::CObjectId Id(const char* name) { return ZUN::CObjectId(name); }

// Writes every event it gets, from which operation, into a shared log.
class Recording : public ViewController {
public:
    // The log is borrowed and must outlive the controller. Page and registry default to null, so a
    // test passes just the parts it is about.
    explicit Recording(std::vector<std::string>* log, Widgets::View* page = nullptr,
                       ZUN::CXR_MetadataRegistryContext* registry = nullptr)
        : ViewController(page, registry, nullptr, nullptr), m_log(log)
    {
    }
    // Doesn't call the base, so the log shows routing alone. The prefix tells these entries from
    // the listener's in the same log.
    void HandleEvent(const char* name, const ZUN::GVariant&) override { m_log->push_back(std::string("event ") + name); }

private:
    std::vector<std::string>* m_log;
};

// The second recorder. Sharing one log with the controller lets a single comparison check who
// heard an event and in which order.
class Listener : public Widgets::IActionController {
public:
    explicit Listener(std::vector<std::string>* log) : m_log(log) {}
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override
    {
        m_log->push_back(std::string("listener ") + name);
    }

private:
    std::vector<std::string>* m_log;
};

// A page view without a movie: it counts the times it was asked to read its data again.
class Page : public Widgets::View {
public:
    explicit Page(const char* name) : View(nullptr, name, nullptr) {}
};

struct MessageLog : LayerMessageObserver {
    // Must be set before a message arrives. Being a pointer, it lets several observers append to
    // one vector.
    std::vector<LayerMessage>* seen = nullptr;
    void OnLayerMessage(const LayerMessage& message) override { seen->push_back(message); }
};

} // namespace

TEST(ViewController, RefreshMakesThePageReadAgainAndReachesNothingElse)
{
    std::vector<std::string> log;
    Page page("Page");
    Recording controller(&log, &page);
    Listener listener(&log);
    controller.SetListener(&listener);
    controller.SendEvent("REFRESH", ZUN::GVariant(), Id("Page"));
    EXPECT_EQ(page.GetDataReceivedCount(), 1u);
    EXPECT_TRUE(log.empty()) << "neither HandleEvent nor the listener hears it";
    // Only the exact name is the refresh.
    controller.SendEvent("Refresh", ZUN::GVariant(), Id("Page"));
    EXPECT_EQ(page.GetDataReceivedCount(), 1u);
    // The controller's own handler comes first, then the listener.
    EXPECT_EQ(log, (std::vector<std::string>{"event Refresh", "listener Refresh"}));
}

TEST(ViewController, AnEventThatTriggersADialogOpensItAndSkipsTheControllerUnlessADialogWaits)
{
    ScriptedMessageDispatcher dispatcher;
    DialogHelper helper;
    helper.SetDispatcher(&dispatcher);
    // Two steps of naming: the event ASK_QUIT triggers the dialog "Quit", which is requested from
    // the dispatcher as DLG_QUIT.
    helper.SetDialog("Quit", "DLG_QUIT");
    helper.SetTriggerEvent("ASK_QUIT", "Quit");
    std::vector<std::string> log;
    Recording controller(&log);
    Listener listener(&log);
    controller.SetListener(&listener);

    // Without a helper, nothing is a dialog; TriggerDialog answers true all the same.
    controller.SendEvent("ASK_QUIT", ZUN::GVariant(), Id("Page"));
    EXPECT_EQ(log, (std::vector<std::string>{"event ASK_QUIT", "listener ASK_QUIT"}));
    // A true result therefore doesn't prove that a dialog opened; the dispatcher's list of
    // requests does.
    EXPECT_TRUE(controller.TriggerDialog(Id("Quit")));
    EXPECT_TRUE(dispatcher.GetRequests().empty());

    log.clear();
    controller.SetDialogHelper(&helper);
    controller.SendEvent("ASK_QUIT", ZUN::GVariant(), Id("Page"));
    ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
    EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(Id("DLG_QUIT")));
    EXPECT_EQ(log, (std::vector<std::string>{"listener ASK_QUIT"})) << "the dialog took it; the listener hears it";

    // A dialog waits: the next trigger opens nothing and the controller gets the event.
    log.clear();
    // The request above was left unanswered, so its dialog still waits. The count staying at 1
    // shows that no second request was made, and the log shows the event falling through to
    // HandleEvent.
    controller.SendEvent("Quit", ZUN::GVariant(), Id("Page"));
    EXPECT_EQ(dispatcher.GetRequests().size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"event Quit", "listener Quit"}));
}

TEST(ViewController, UnknownPagesControllersAndActionsGiveTheOneSharedEmptyAction)
{
    std::vector<std::string> log;
    Recording main(&log);
    // Compared by address below: a failed look-up has to return this very object, not just some
    // blank action. Callers thus get a valid reference without a null check.
    const Widgets::Action* empty = &Widgets::IActionProvider::EmptyAction();
    EXPECT_EQ(&main.GetMainPageAction(Id("SetVisibleAction")), empty) << "no page";
    EXPECT_EQ(&main.GetPageAction(Id("SetVisibleAction"), Id("Nowhere")), empty);
    EXPECT_EQ(&main.GetControllerAction(Id("Offer"), Id("Nobody")), empty);
    EXPECT_EQ(&main.GetParameterById(Id("Offer")), empty);

    // A page offers what its view registered; pages are kept by the id of their names.
    Page first("PageA");
    Page second("PageB");
    // Only the first page registers its actions. The second is known to the controller but offers
    // nothing, which sets "page without the action" apart from "no such page".
    first.RegisterActions();
    main.RegisterPage(Id("PageA"), &first);
    main.RegisterPage(Id("PageB"), &second);
    EXPECT_FALSE(main.GetPageAction(Id("SetVisibleAction"), Id("PageA")).IsEmpty());
    EXPECT_EQ(&main.GetPageAction(Id("SetVisibleAction"), Id("PageB")), empty) << "registered no actions";
    EXPECT_EQ(&main.GetPageAction(Id("NoSuchAction"), Id("PageA")), empty);
    // The main page is chosen by the lowest 64-bit id, not by the order of registration. Which
    // name has the lower id is worked out here instead of assumed; as only PageA has the action,
    // the result is empty exactly when PageB is lower.
    const bool firstIsLowest = Id("PageA").Get64() < Id("PageB").Get64();
    EXPECT_EQ(main.GetMainPageAction(Id("SetVisibleAction")).IsEmpty(), !firstIsLowest) << "the page of the lowest id";

    // A controller offers its own values.
    Recording other(&log);
    other.SetAction(Id("Offer"), {ZUN::GVariant::FromInt(7)});
    main.RegisterController(Id("Other"), &other);
    const Widgets::Action& offered = main.GetControllerAction(Id("Offer"), Id("Other"));
    ASSERT_EQ(offered.arguments.size(), 1u);
    EXPECT_EQ(offered.arguments[0].GetInt(), 7);
    // Setting the same id again must drop the old values: two arguments are expected afterwards,
    // not the three that appending would give.
    other.SetAction(Id("Offer"), {ZUN::GVariant::FromInt(8), ZUN::GVariant::FromInt(9)});
    EXPECT_EQ(main.GetControllerAction(Id("Offer"), Id("Other")).arguments.size(), 2u) << "replaced";
    // Checked last, since a SetAction that wrote through the shared object would show up here and
    // in every failed look-up.
    EXPECT_TRUE(empty->IsEmpty()) << "nobody changed the shared empty action";
}

TEST(ViewController, ParametersAreReadOnlyFromTheStatesTable)
{
    std::vector<std::string> log;
    Recording controller(&log);
    // Starts at 5 so that a failed read which cleared or overwrote the value would be noticed.
    ZUN::GVariant out = ZUN::GVariant::FromInt(5);
    EXPECT_FALSE(controller.GetParameter("CompleteResults", out)) << "no table";
    Widgets::NamedParameters params;
    params.Set("CompleteResults", ZUN::GVariant::FromBool(true));
    controller.SetParameters(&params);
    EXPECT_FALSE(controller.GetParameter("NavBarVisible", out));
    EXPECT_EQ(out.GetInt(), 5) << "untouched when absent";
    ASSERT_TRUE(controller.GetParameter("CompleteResults", out));
    EXPECT_TRUE(out.GetBool());
}

TEST(ViewController, LayerMessagesCarryTheSendersClassToEverySubscriberInOrder)
{
    std::vector<std::string> log;
    Recording controller(&log);
    std::vector<LayerMessage> seen;
    MessageLog a, b;
    a.seen = &seen;
    b.seen = &seen;
    // Declared after the observers and the controller, so they are destroyed first, while the
    // publisher and both observers still exist.
    SubscriberHelper<LayerMessageObserver> first(&a), second(&b);
    first.SetPublisher(&controller.GetPublisher());
    second.SetPublisher(&controller.GetPublisher());
    controller.NotifyListeners(Id("SELECTED"), nullptr, "Car", LayerMessage::kBroadcast);
    // One notification gives two entries, one for each subscriber.
    ASSERT_EQ(seen.size(), 2u);
    // The sender is the base's class name, although the object is a Recording: the derived class
    // gives no name of its own.
    EXPECT_TRUE(seen[0].sender.IsEqual(Id("ViewController")));
    EXPECT_TRUE(seen[0].message.IsEqual(Id("SELECTED")));
    EXPECT_TRUE(seen[0].target.IsEqual(Id("*")));
    EXPECT_STREQ(seen[1].name, "Car");
}

namespace {

// An input package with one int member, its storage made.
struct InputPackage {
    // The int member is added before the storage is allocated, so the storage has room for it.
    // Success is kept in a flag because gtest's ASSERT macros can't be used in a constructor; each
    // test asserts it instead.
    InputPackage()
    {
        ZUN::Metadata::Property choice;
        ZUN::Metadata::Property::InitInt(choice, "Choice");
        DataPackage(&cls).AddMember(choice);
        ready = cls.AllocateStorage();
    }
    ZUN::Metadata::DataPackageClass cls{"InputDataPackage"};
    bool ready = false;
};

} // namespace

TEST(ViewController, DestructionTakesItsOwnDataPackageOutOfItsRegistryButNotALaterControllers)
{
    ZUN::CXR_MetadataRegistryContext registry;
    std::vector<std::string> log;
    InputPackage first, second;
    ASSERT_TRUE(first.ready && second.ready);
    // Stands for a record of somebody else's: only its address matters, and its entry must survive
    // the controller's destruction.
    static int record = 0;
    registry.Insert("Other", &record, nullptr, 0);
    {
        Recording controller(&log, nullptr, &registry);
        DataPackage package(&first.cls);
        controller.ReadInputPackage(package);
        ASSERT_NE(registry.Find("DataPackage"), nullptr);
        // The registry entry points at the storage of the package's class, not at the local
        // DataPackage, which is only a handle to that class.
        EXPECT_EQ(registry.Find("DataPackage")->pObject, first.cls.GetStorage());
    }
    EXPECT_EQ(registry.Find("DataPackage"), nullptr) << "its own package goes with it";
    EXPECT_NE(registry.Find("Other"), nullptr);

    // The next state's controller shares the layer's registry and reads its package before
    // the last state's controller goes: the new package stays.
    auto* leaving = new Recording(&log, nullptr, &registry);
    DataPackage old(&first.cls);
    leaving->ReadInputPackage(old);
    Recording coming(&log, nullptr, &registry);
    DataPackage fresh(&second.cls);
    // Takes over the name "DataPackage", so the entry now points at the second package's storage
    // while the first controller is still alive.
    coming.ReadInputPackage(fresh);
    delete leaving;
    ASSERT_NE(registry.Find("DataPackage"), nullptr);
    // Holds only if the destructor checks that the entry is still its own. Removing by name alone
    // would take the new controller's package away.
    EXPECT_EQ(registry.Find("DataPackage")->pObject, second.cls.GetStorage());
}

namespace {

// A controller that overrides the reserved hooks, to see they are reached through the base.
class Hooked : public Recording {
public:
    using Recording::Recording;
    // The hooks write to a list of their own, so the shared event log stays out of the comparison.
    void ReservedHook() override { calls.push_back("hook"); }
    void ReservedHookA(int32_t value) override { calls.push_back("a " + std::to_string(value)); }
    void ReservedHookB(int32_t value) override { calls.push_back("b " + std::to_string(value)); }
    std::vector<std::string> calls;
};

} // namespace

TEST(ViewController, TheReservedHooksDoNothingInTheBaseAndStayOverridable)
{
    ZUN::CXR_MetadataRegistryContext registry;
    std::vector<std::string> log;
    Page page("Page");
    Recording controller(&log, &page, &registry);
    Listener listener(&log);
    controller.SetListener(&listener);
    // Recording overrides none of the hooks, so these calls run the base's own bodies.
    ViewController& base = controller;
    base.ReservedHook();
    base.ReservedHookA(1);
    base.ReservedHookB(2);
    EXPECT_TRUE(log.empty()) << "no event, no listener";
    EXPECT_EQ(page.GetDataReceivedCount(), 0u) << "the page is not asked to read again";
    EXPECT_EQ(registry.Find(ViewController::kDataPackageName), nullptr);

    Hooked hooked(&log);
    // Called through the base type to go by virtual dispatch. The different arguments, 7 and -3,
    // show that each value reaches its own hook.
    ViewController& through = hooked;
    through.ReservedHook();
    through.ReservedHookA(7);
    through.ReservedHookB(-3);
    EXPECT_EQ(hooked.calls, (std::vector<std::string>{"hook", "a 7", "b -3"}));
}

TEST(ViewController, APagesPrefixedContextReachesTheDataPackageByItsPlainName)
{
    ZUN::CXR_MetadataRegistryContext owner;
    // The controller and the path parser are both given this context, not the owner, so both use
    // the plain name and leave the prefix to the context.
    ZUN::CXR_PrefixMetadataRegistryContext page(&owner, "Views.Page");
    std::vector<std::string> log;
    InputPackage input;
    ASSERT_TRUE(input.ready);
    {
        Recording controller(&log, nullptr, &page);
        DataPackage package(&input.cls);
        controller.ReadInputPackage(package);
        MetadataPath path;
        EXPECT_TRUE(path.ParseRegistered("DataPackage/Choice", &page)) << path.GetError();
        MetadataObjectList results;
        // Parsing shows that the name resolves; evaluating shows that the path leads to an actual
        // member.
        EXPECT_TRUE(path.Evaluate(results));
        EXPECT_FALSE(results.Empty());
    }
    MetadataPath gone;
    // The input package is still alive here, so the parse fails because the entry is gone, not
    // because the storage is.
    EXPECT_FALSE(gone.ParseRegistered("DataPackage/Choice", &page)) << "withdrawn with its controller";
}
