// The frame every front-end page controller stands on: made by class id (a refused block
// gives no controller, a failing constructor gives its block back), published as
// "Controller" in its own page's context, refreshed without reaching its event switch,
// comparing event names by its page's rule, firing labels, posting layer messages, and
// reaching modules only through an owner of a related class.
#include "game/menu/controllers/ControllerFrame.h"
#include "fsm/tests/RecordingFlow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/FSMTransitionHandler.h"
#include "game/flow/machine/Module.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/FrontEndIds.h"
#include "game/menu/controllers/PageControllerCreator.h"
#include "game/menu/views/PhotoModeObservers.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/View.h"

namespace FrameTest {

// A page controller as the front-end pages are written: it publishes itself and one list,
// and logs the events its switch takes.
class ModeController : public ViewController {
public:
    // Make asks the factory for this descriptor's id, and layer messages carry the same id as
    // their sender, so it has to agree with what GetTypeDescriptor returns.
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameModeSelectionControllerType;
    // Static because the factory builds the controller and leaves a test no way to hand it a log.
    // Null means nothing is logged; a test that points it at a local vector must set it back to
    // null before that vector goes.
    static inline std::vector<std::string>* s_log = nullptr;
    // Static for the same reason as the log: it has to be set before the factory calls the
    // constructor. It stays set until cleared, and would make later tests' controllers fail too.
    static inline bool s_failToBuild = false;

    struct ModeList {
        int32_t m_iCount = 3;
        ZUN_METADATA_DECLARE(ModeList);
    };

    // Several tests pass null for the page, the registry, the target or the owner, so construction
    // and publishing have to work without them.
    ModeController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                   CMacroController* owner)
        : ViewController(page, registry, target, owner), m_published(registry)
    {
        // Thrown ahead of both Publish calls, so a failed build has put no name in the context
        // that could lead to a dead object.
        if (s_failToBuild) throw std::runtime_error("no room for the mode list");
        m_published.Publish(FrontEnd::PublishedNames::kController, this);
        // The dot is part of the published name, while a slash in a path steps into a member:
        // "Controller.ModeList/Count" is the member Count of the object published here.
        m_published.Publish("Controller.ModeList", &m_list);
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override
    {
        if (s_log) s_log->push_back(name);
    }

    int32_t m_iCurrentMode = 0;
    ModeList m_list;
    // Declared after the mode and the list, so it is destroyed before them, while the objects its
    // names lead to still exist.
    FrontEnd::PublishedNames m_published;
    ZUN_METADATA_DECLARE(ModeController);
};

ZUN_METADATA_DEFINE(ModeController::ModeList, "FrameTest::ModeList")
{
    // The string is the step a registry path uses, so renaming it breaks
    // "Controller.ModeList/Count", whereas the field can be renamed freely.
    c.Member("Count", &ModeController::ModeList::m_iCount);
}
ZUN_METADATA_DEFINE(ModeController, "GameModeSelectionController")
{
    c.Member("CurrentMode", &ModeController::m_iCurrentMode);
}

using Flow = RecordingFlow;

// A page view without a movie: it counts the times its data was asked for again.
class Page : public Widgets::View {
public:
    explicit Page(const char* name) : View(nullptr, name, nullptr) {}
};

class Championship : public CMacroController {
public:
    // The owner check goes by this descriptor. In C++ the class derives straight from
    // CMacroController, so the championship ancestry exists in the descriptors alone.
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kBaseChampionshipMacroControllerTypeDescriptor; }
};
class Race : public CMacroController {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
};
class PhantomModule : public IModule {
public:
    // Filed under its interface, as the game's modules are.
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIPhantomModuleTypeDescriptor;
    // The interface is given as parent, which ties the module's own type to the one it is looked
    // up by. The object reports this type, while GetOwnerModule is given the class whose kType is
    // the interface.
    static constexpr ZUN::TypeDescriptor kOwnType{"FrameTestPhantomModule", &ZUN::kIPhantomModuleTypeDescriptor};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwnType; }
};

// The tests stay in the file's own namespace, so that no later file of a batch finds its
// pages and owners.
namespace {

// Goes through the factory as the pages do, so the class must have been registered with that
// factory first. Gives null when the block is refused or the constructor throws; otherwise the
// caller owns the controller and frees it with MemDeleteObject.
ViewController* Make(CFSMFactory& factory, Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                     IFSMTransitionHandler* target = nullptr, CMacroController* owner = nullptr)
{
    return factory.CreateController(ModeController::kType.GetId(), page, registry, target, owner);
}

} // namespace

TEST(ControllerFrame, AControllerIsMadeByItsClassIdAndTwoPagesPublishControllerWithoutConflict)
{
    CFSMFactory factory;
    FrontEnd::RegisterPageController<ModeController>(factory);
    EXPECT_NE(factory.FindControllerCreator(ZUN::CObjectId("GameModeSelectionController")), nullptr);
    Page first("ModeA"), second("ModeB");
    ZUN::CXR_MetadataRegistryContext contextA, contextB;
    ViewController* a = Make(factory, &first, &contextA);
    ViewController* b = Make(factory, &second, &contextB);
    ASSERT_TRUE(a && b);
    // The casts hold because the factory made both from ModeController's id. The modes differ from
    // each other and from 0, so a read from the wrong context or from a missing name cannot look
    // right.
    static_cast<ModeController*>(a)->m_iCurrentMode = 1;
    static_cast<ModeController*>(b)->m_iCurrentMode = 2;
    static_cast<ModeController*>(b)->m_list.m_iCount = 5;
    FrontEnd::RegistryPathReader readA(&contextA), readB(&contextB);
    EXPECT_EQ(readA.ResolveRegistryPathInt("Controller/CurrentMode"), 1);
    EXPECT_EQ(readB.ResolveRegistryPathInt("Controller/CurrentMode"), 2) << "each page sees its own controller";
    EXPECT_EQ(readA.ResolveRegistryPathInt("Controller.ModeList/Count"), 3);
    EXPECT_EQ(readB.ResolveRegistryPathInt("Controller.ModeList/Count"), 5);
    // Going, a controller takes its names back from its own page only.
    MemDeleteObject(a);
    // A path that leads nowhere reads as 0, which is why the mode was set to 1 and the list counts
    // 3 by default.
    EXPECT_EQ(readA.ResolveRegistryPathInt("Controller/CurrentMode"), 0);
    EXPECT_EQ(readA.ResolveRegistryPathInt("Controller.ModeList/Count"), 0);
    EXPECT_EQ(readB.ResolveRegistryPathInt("Controller/CurrentMode"), 2);
    MemDeleteObject(b);
}

TEST(ControllerFrame, InAPagesPrefixedContextAControllerThatGoesTakesItsNamesWithIt)
{
    CFSMFactory factory;
    FrontEnd::RegisterPageController<ModeController>(factory);
    Page page("Mode");
    ZUN::CXR_MetadataRegistryContext owner;
    // Declared after the context it wraps, so it is destroyed first and never outlives it.
    ZUN::CXR_PrefixMetadataRegistryContext context(&owner, "Mode");
    ViewController* controller = Make(factory, &page, &context);
    ASSERT_NE(controller, nullptr);
    static_cast<ModeController*>(controller)->m_iCurrentMode = 4;
    FrontEnd::RegistryPathReader read(&context);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentMode"), 4);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller.ModeList/Count"), 3);
    MemDeleteObject(controller);
    // The page outlives its controller: nothing it reads may lead to the one gone.
    FrontEnd::RegistryPathReader after(&context);
    // Counting results tells a missing name from a member that happens to be 0, which reading an
    // integer would not.
    EXPECT_EQ(after.CountRegistryPathResults("Controller"), 0u);
    EXPECT_EQ(after.CountRegistryPathResults("Controller.ModeList"), 0u);
}

TEST(ControllerFrame, ARefusedBlockOrAFailingConstructorGivesNoController)
{
    CFSMFactory factory;
    FrontEnd::RegisterPageController<ModeController>(factory);
    Page page("Mode");
    ZUN::CXR_MetadataRegistryContext context;
    // Makes the next allocation fail, so nothing that allocates may come between this line and
    // Make, or the wrong request would be refused.
    ZUN::GetAllocatorStats().failNext = 1;
    EXPECT_EQ(Make(factory, &page, &context), nullptr);
    // Cleared by hand so that no pending failure can reach the constructor test below.
    ZUN::GetAllocatorStats().failNext = 0;
    ModeController::s_failToBuild = true;
    // Taken right before the call, after the page and the factory have made their own allocations,
    // so the difference afterwards is down to the failed build alone.
    const int64_t live = ZUN::GetAllocatorStats().liveBytes;
    EXPECT_EQ(Make(factory, &page, &context), nullptr);
    ModeController::s_failToBuild = false;
    EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes, live) << "the block was given back";
    ZUN::RegistryObject published = context.LookupById(ZUN::CObjectId("Controller").Get64());
    EXPECT_FALSE(published) << "nothing was published";
}

TEST(ControllerFrame, RefreshRereadsThePageAndNeverReachesTheEventSwitch)
{
    // Declared before the controller that writes to it, so it outlives that controller.
    std::vector<std::string> log;
    ModeController::s_log = &log;
    Page page("Mode");
    ZUN::CXR_MetadataRegistryContext context;
    ModeController controller(&page, &context, nullptr, nullptr);
    // The two routes are told apart by two counters: a refresh raises the page's count to 1 and
    // leaves the log empty, while the event sent below adds one log entry and leaves the count at
    // 1.
    FrontEnd::RefreshPage(controller);
    EXPECT_EQ(page.GetDataReceivedCount(), 1u);
    EXPECT_TRUE(log.empty());
    controller.SendEvent("MODE_CHOSEN", ZUN::GVariant::FromInt(1), ZUN::CObjectId("Mode"));
    EXPECT_EQ(log, std::vector<std::string>{"MODE_CHOSEN"});
    EXPECT_EQ(page.GetDataReceivedCount(), 1u);
    ModeController::s_log = nullptr;
}

TEST(ControllerFrame, EventNamesMatchExactlyExceptOnThePhotoPages)
{
    struct Case {
        const char* event;
        const char* expected;
        // The expected answers for the default comparison and for kAnyCase. A null event name
        // matches nothing in either mode.
        bool exact, anyCase;
    };
    const Case cases[] = {
        {"BACK", "BACK", true, true},
        {"Back", "BACK", false, true},
        {"BACKS", "BACK", false, false},
        {"BAC", "BACK", false, false},
        {"TAKE_PHOTO", "take_photo", false, true},
        {nullptr, "BACK", false, false},
        // Names travel in 32 characters: a longer one is compared cut.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true, true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event ? c.event : "(null)");
        // The cut applies to the event and not to the expected name. The 36-character event
        // becomes its first 32 characters, so it equals the 32-character name ending in 345 but
        // not its own full spelling; an expected name longer than 32 characters can therefore
        // never match.
        EXPECT_EQ(FrontEnd::EventIs(c.event, c.expected), c.exact);
        EXPECT_EQ(FrontEnd::EventIs(c.event, c.expected, FrontEnd::EventCase::kAnyCase), c.anyCase);
    }
}

TEST(ControllerFrame, LabelsGoToTheFlowCutToSixtyFourCharacters)
{
    Flow flow;
    ModeController controller(nullptr, nullptr, &flow, nullptr);
    EXPECT_TRUE(FrontEnd::FireLabel(controller, "PROCEED"));
    // 80 characters go in and 64 arrive; an overlong label is still fired and still reports true.
    const std::string longLabel(80, 'L');
    EXPECT_TRUE(FrontEnd::FireLabel(controller, longLabel.c_str()));
    EXPECT_FALSE(FrontEnd::FireLabel(controller, nullptr));
    // Two entries for three calls: the null label was refused before it reached the flow.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PROCEED", std::string(64, 'L')}));
    ModeController orphan(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(FrontEnd::FireLabel(orphan, "PROCEED")) << "no flow to take it";
}

TEST(ControllerFrame, ALayerMessageCarriesTheSendersClassTheTargetAndTheMessageIds)
{
    // Keeps a copy of each message, so they can be examined after both posts are done.
    struct Seen : LayerMessageObserver {
        std::vector<LayerMessage> messages;
        void OnLayerMessage(const LayerMessage& m) override { messages.push_back(m); }
    } seen;
    ModeController controller(nullptr, nullptr, nullptr, nullptr);
    // Must be linked before anything is posted, as the messages go out through the controller's
    // publisher. Being declared after the observer and the controller, the link is destroyed
    // before either of them.
    SubscriberHelper<LayerMessageObserver> link(&seen);
    link.SetPublisher(&controller.GetPublisher());
    ZUN::CXR_MetadataRegistryContext context;
    FrontEnd::PostLayerMessage(controller, "CHANGE_FILTER", "*", &context, "Gravel");
    // Posted without a registry or a name, which are optional; the target here is one page's name
    // instead of the "*" that stands for all of them.
    FrontEnd::PostLayerMessage(controller, "BACK", "RallyCalendar");
    ASSERT_EQ(seen.messages.size(), 2u);
    EXPECT_TRUE(seen.messages[0].message.IsEqual(FrontEnd::kLayerMessageChangeFilter));
    EXPECT_TRUE(seen.messages[0].target.IsEqual(FrontEnd::kEveryPage));
    // The front end's constant and the message's own must both equal the id of "*", or a broadcast
    // from one side would look like a page name to the other.
    EXPECT_TRUE(seen.messages[0].target.IsEqual(LayerMessage::kBroadcast));
    EXPECT_TRUE(seen.messages[0].sender.IsEqual(ModeController::kType.GetId()));
    EXPECT_EQ(seen.messages[0].registry, &context);
    EXPECT_STREQ(seen.messages[0].name, "Gravel");
    EXPECT_TRUE(seen.messages[1].message.IsEqual(FrontEnd::kLayerMessageBack));
    EXPECT_TRUE(seen.messages[1].target.IsEqual(ZUN::CObjectId("RallyCalendar")));
}

TEST(ControllerFrame, TheOwnerIsCheckedInBothDirectionsAndAnUnrelatedOneIsAbsent)
{
    // Declared before the championship it is registered with, so the module is still there when
    // its owner goes.
    PhantomModule phantom;
    struct Case {
        const char* name;
        CMacroController* owner;
        const ZUN::TypeDescriptor& expected;
        bool accepted;
    };
    Championship championship;
    Race race;
    // The race gets no module, so a phantom found later can only have come from the championship.
    ASSERT_TRUE(championship.RegisterModule(&phantom));
    const Case cases[] = {
        {"the same class", &championship, ZUN::kBaseChampionshipMacroControllerTypeDescriptor, true},
        {"a base of the owner", &championship, ZUN::kGameModeMacroControllerTypeDescriptor, true},
        {"derived from the owner", &championship, ZUN::kSinglePlayerChampionshipMacroControllerTypeDescriptor, true},
        {"a sibling", &championship, ZUN::kBaseRallyMacroControllerTypeDescriptor, false},
        {"unrelated", &race, ZUN::kBaseChampionshipMacroControllerTypeDescriptor, false},
        {"no owner", nullptr, ZUN::kBaseChampionshipMacroControllerTypeDescriptor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeController controller(nullptr, nullptr, nullptr, c.owner);
        // Accepted when either class is an ancestor of the other. The third row passes although
        // the owner is not of the derived class asked for, so the result stays a CMacroController
        // pointer and must not be cast to the expected class on the strength of this check.
        EXPECT_EQ(FrontEnd::GetCheckedOwner(controller, c.expected), c.accepted ? c.owner : nullptr);
        // The module is reached through the same check, so a sibling class gets null even though
        // the championship does hold the phantom.
        PhantomModule* found = FrontEnd::GetOwnerModule<PhantomModule>(controller, c.expected);
        EXPECT_EQ(found, c.accepted && c.owner == &championship ? &phantom : nullptr);
    }
    // Typed, only what the owner really is.
    ModeController controller(nullptr, nullptr, nullptr, &championship);
    // Asks for the owner as a C++ type, where the check above took a descriptor and returned the
    // plain base pointer.
    EXPECT_EQ(FrontEnd::GetOwnerAs<CMacroController>(controller), &championship);
}

TEST(ControllerFrame, ThePhotoModePublisherHasRoomForEight)
{
    // The publisher may have more room than the constant, but not less; the constant itself is
    // pinned to 8 below.
    EXPECT_GE(FrontEnd::GetPhotoModePublisher().Capacity(), FrontEnd::kPhotoModeObserverRoom);
    EXPECT_EQ(FrontEnd::kPhotoModeObserverRoom, 8u);
    EXPECT_EQ(&FrontEnd::GetPhotoModePublisher(), &FrontEnd::GetPhotoModePublisher()) << "one for the program";
}

} // namespace FrameTest
