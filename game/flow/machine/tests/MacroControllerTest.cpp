// The macro-controller stack: modules found in the asked controller or below it, never
// above; labels fired only at a sink; controllers unlinked in any order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/machine/MacroController.h"

namespace {

class IMusicGame : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"IMusicGame", &IModule::kType};
};
// The descriptor's name, "IOptionsModule", differs from the C++ class name; lookups in these tests
// go through kType, not through the class name.
class IModuleX : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"IOptionsModule", &IModule::kType};
};
class IOnlineResultsModule : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"IOnlineResultsModule", &IModule::kType};
};

// The concrete descriptor names the interface's descriptor as its parent. That link is how a
// controller handed a plain IModule can tell which interface to file it under.
struct Music : IMusicGame {
    static constexpr ZUN::TypeDescriptor kOwn{"MusicGame", &IMusicGame::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
};
struct Options : IModuleX {
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultOptionsModule", &IModuleX::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
};
struct Results : IOnlineResultsModule {
    static constexpr ZUN::TypeDescriptor kOwn{"OLSingleStageResultsModule", &IOnlineResultsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
};
// It derives from IModule in C++, but its descriptor has no parent, so the chain never reaches
// IModule::kType. Registration judges by the descriptor chain and refuses it.
struct NotAModule : IModule {
    static constexpr ZUN::TypeDescriptor kOwn{"NotAModule", nullptr};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
};
// Keeps the events in order of arrival, so a test can check both what came and how often.
struct Sequence : ISequenceModule {
    static constexpr ZUN::TypeDescriptor kOwn{"SequenceModule", &ISequenceModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    std::vector<ZUN::CObjectId> events;
    void OnSequenceEvent(const ZUN::CObjectId& e) override { events.push_back(e); }
};
// Each label's text is copied into a string, so the record does not depend on how long the label
// lives.
struct Sink : IFSMLabelHandler {
    std::vector<std::string> labels;
    void FireLabel(const FSMLabel& label) override { labels.emplace_back(label.view()); }
};

TEST(MacroControllers, AModuleIsFoundInTheAskedControllerOrBelowNeverAbove)
{
    // Constructing a controller puts it on top of the stack, so declaration order decides who is
    // above whom: bottom, then menu, then mode.
    CMacroController bottom;
    Music bottomMusic;
    Options menuOptions;
    ASSERT_TRUE(bottom.RegisterModule(&bottomMusic));
    // Registering also tells the module which controller holds it.
    EXPECT_EQ(bottomMusic.GetHandler(), &bottom);
    {
        CMacroController menu;
        ASSERT_TRUE(menu.RegisterModule(&menuOptions));
        CMacroController mode;
        Options modeOptions;
        ASSERT_TRUE(mode.RegisterModule(&modeOptions));
        // The higher controller's module hides the lower one's; a lower controller never
        // sees the one above it.
        EXPECT_EQ(mode.GetModule<IModuleX>(), &modeOptions);
        EXPECT_EQ(menu.GetModule<IModuleX>(), &menuOptions);
        EXPECT_EQ(bottom.GetModule<IModuleX>(), nullptr);
        // The start-up controller's modules are reached from everywhere above it.
        EXPECT_EQ(mode.GetModule<IMusicGame>(), &bottomMusic);
        // A type registered nowhere in the searched part of the stack gives null, not an error.
        EXPECT_EQ(bottom.GetModule(IOnlineResultsModule::kType), nullptr);
        EXPECT_EQ(CMacroController::GetStackTop(), &mode);
    }
    // Leaving the block destroys mode before menu, in reverse order of declaration, and bottom is
    // the top again.
    EXPECT_EQ(CMacroController::GetStackTop(), &bottom);
}

TEST(MacroControllers, ModulesAreFiledUnderTheirInterfacesOnly)
{
    CMacroController controller;
    Results results;
    ASSERT_TRUE(controller.RegisterModule(&results));
    EXPECT_EQ(controller.GetModule(IOnlineResultsModule::kType), &results);
    // Neither end of the descriptor chain is a key: the concrete type below the interface and the
    // common root IModule above it both find nothing.
    EXPECT_EQ(controller.GetModule(Results::kOwn), nullptr);
    EXPECT_EQ(controller.GetModule(IModule::kType), nullptr);
    // A second module under the same interface takes its place.
    Results second;
    ASSERT_TRUE(controller.RegisterModule(&second));
    EXPECT_EQ(controller.GetModule(IOnlineResultsModule::kType), &second);
    // Null and objects that are no module are refused and change nothing.
    NotAModule stranger;
    EXPECT_FALSE(controller.RegisterModule(nullptr));
    EXPECT_FALSE(controller.RegisterModule(&stranger));
    // A refused module gets no handler, so it does not look registered.
    EXPECT_EQ(stranger.GetHandler(), nullptr);
}

TEST(MacroControllers, EventsPassThroughAndLabelsReachOnlyASink)
{
    CMacroController controller;
    FSMLabel out;
    // The plain controller lets the event through: it returns true and copies the label unchanged
    // to the output.
    EXPECT_TRUE(controller.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE");
    // No sink: nothing fired, nothing breaks.
    controller.OnInviteRequest();
    // The request made before the sink was set is dropped, not queued: the list checked below
    // holds one "InviteRequestLabel" although OnInviteRequest ran twice.
    Sink sink;
    controller.SetLabelSink(&sink);
    controller.OnInviteRequest();
    // Registered after both invite requests, so it records the profile change alone. That one call
    // reaches two receivers in two forms: the sink gets the label "ProfileChangeLabel", the
    // sequence module the id "ProfileChange".
    Sequence sequence;
    controller.RegisterModule(&sequence);
    controller.OnProfileChange();
    EXPECT_EQ(sink.labels, (std::vector<std::string>{"InviteRequestLabel", "ProfileChangeLabel"}));
    EXPECT_EQ(sequence.events, std::vector<ZUN::CObjectId>{ZUN::CObjectId("ProfileChange")});
}

TEST(MacroControllers, TheStackIsLastInFirstOutAndSurvivesAnOutOfOrderEnd)
{
    // The controllers are made on the heap so the test can choose the order in which they end;
    // locals would always end last in, first out.
    auto* a = new CMacroController();
    auto* b = new CMacroController();
    delete b;
    EXPECT_EQ(CMacroController::GetStackTop(), a);
    delete a;
    // Null is expected only if no controller from elsewhere is still alive, so each test has to
    // leave the stack empty.
    EXPECT_EQ(CMacroController::GetStackTop(), nullptr);

    // Destroying one below the top unlinks it: the top stays and searches skip it.
    auto* bottom = new CMacroController();
    Music music;
    bottom->RegisterModule(&music);
    auto* middle = new CMacroController();
    auto* top = new CMacroController();
    delete middle;
    EXPECT_EQ(CMacroController::GetStackTop(), top);
    // The top's link now leads past the deleted middle. Without that relinking, the module search
    // below would walk through freed memory.
    EXPECT_EQ(top->GetNext(), bottom);
    EXPECT_EQ(top->GetModule<IMusicGame>(), &music);
    delete top;
    delete bottom;
    EXPECT_EQ(CMacroController::GetStackTop(), nullptr);
}

} // namespace
