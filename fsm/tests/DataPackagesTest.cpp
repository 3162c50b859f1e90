// The packages a flow's states hand their pages' data through: built when a state is
// left (storage after every declaration), read when the next one is entered (only when
// they hold something), and the internal one dropped on the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMCreators.h"
#include "fsm/StateDataPackageHandler.h"
#include "fsm/tests/FlowTestSupport.h"
#include "libs/genericlib/Metadata.h"

using namespace FlowTest;

namespace {

// Every handler appends to this one log, so it shows the order across states. The test clears it
// before each step, and an expected list covers that step alone.
std::vector<std::string> g_events;

// A page that declares "Choice" (an int) into both packages, or nothing, and reads back.
class RecordingHandler : public StateDataPackageHandler {
public:
    std::string page;
    bool declares = true;
    int32_t value = 0;

    void Reset() override { g_events.push_back(page + " reset"); }
    void SetInputForReading(ZUN::Metadata::DataPackageClass* package) override
    {
        g_events.push_back(page + " reads input " + Read(package));
    }
    void SetInternalForReading(ZUN::Metadata::DataPackageClass* package) override
    {
        g_events.push_back(page + " reads internal " + Read(package));
    }

protected:
    void DeclareOutputPackage(DataPackageBuilder& builder) override { Declare(builder, "output"); }
    void FillOutputPackage(DataPackage& package) override { Fill(package, "output"); }
    void DeclareInternalPackage(DataPackageBuilder& builder) override { Declare(builder, "internal"); }
    void FillInternalPackage(DataPackage& package) override { Fill(package, "internal"); }

private:
    // Adds two members, which is why the packages below are expected to count 2. The suffix "after
    // storage" would appear in the log if a declaration came once the storage had been made.
    void Declare(DataPackageBuilder& builder, const char* which)
    {
        if (!declares) return;
        ZUN::Metadata::Property member;
        ZUN::Metadata::Property::InitInt(member, "Choice");
        builder.AddMember(member);
        ZUN::Metadata::Property pointer = ZUN::Metadata::Declare<int32_t*>("Source");
        builder.AddMember(pointer);
        g_events.push_back(page + " declares " + which + (builder.GetClass()->GetStorage() ? " after storage" : ""));
    }
    // Only "Choice" is written; "Source" is declared but never filled here. A write that fails is
    // logged as refused and so breaks the expected list.
    void Fill(DataPackage& package, const char* which)
    {
        if (!declares) return;
        const bool set = package.SetValue("Choice", &value);
        g_events.push_back(page + " fills " + which + (set ? "" : " (refused)"));
    }
    // A missing member or missing storage both give a null property, logged as "nothing".
    static std::string Read(ZUN::Metadata::DataPackageClass* package)
    {
        DataPackage handle(package);
        auto* choice = static_cast<int32_t*>(handle.GetProperty("Choice"));
        return choice ? std::to_string(*choice) : "nothing";
    }
};

// A state whose handler hands over a number telling which state wrote it: the character code of
// the first letter of its name, so "A" writes 65 and "B" writes 66.
class PageState : public DefaultState {
public:
    static constexpr ZUN::TypeDescriptor kType{"PageState", &kDefaultStateTypeDescriptor};
    PageState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
        : DefaultState(handler, name, owner)
    {
        m_handler.page = name;
        m_handler.value = int32_t(name[0]);
        // "Quiet" declares nothing.
        m_handler.declares = std::string(name) != "Quiet";
    }
    bool HasPackageHandler() const override { return true; }
    StateDataPackageHandler* GetPackageHandler() override { return &m_handler; }

private:
    RecordingHandler m_handler;
};

// Leaving one state and entering the next takes updates, so the test runs three frames after each
// label before it looks at the log.
void Frames(MenuFSM& flow, int n)
{
    for (int i = 0; i < n; ++i) flow.Update(1.0f / 30.0f);
}

} // namespace

TEST(DataPackages, BuiltOnLeavingReadOnEnteringDroppedGoingBack)
{
    auto factory = MakeFactory();
    factory->RegisterStateCreator(&CreateStateObject<PageState>, PageState::kType.GetId());
    // Lets the new type take the properties of DefaultState, among them the "Transition" rows in
    // the flow text.
    factory->GetPropertiesRegister().InheritProperties(DefaultState::kType.GetId(), PageState::kType.GetId());
    ASSERT_TRUE(Read(*factory, "Packages.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="A"/>
        <State Type="PageState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
        <State Type="PageState" Name="B"><Property Name="Transition" Value="NEXT,Quiet"/></State>
        <State Type="PageState" Name="Quiet"/></FSM></F>)"));
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    // Drops whatever was logged while the flow was built, so the next check sees only the start.
    g_events.clear();
    flow->Start("");
    EXPECT_TRUE(g_events.empty()) << "the first visit reads nothing";

    flow->FireLabel("NEXT");
    Frames(*flow, 3);
    // The internal package is finished before the output one is begun, and the reset follows both.
    // B reads 65, the value of A, and no internal package, because it has not been left before.
    const std::vector<std::string> forward = {"A declares internal", "A fills internal", "A declares output",
                                              "A fills output",      "A reset",          "B reads input 65"};
    EXPECT_EQ(g_events, forward) << "storage made once every member is declared, then filled";
    EXPECT_EQ(flow->FindRecord("B")->inputPackage->GetMemberCount(), 2u);

    g_events.clear();
    flow->FireLabel("NEXT");
    Frames(*flow, 3);
    // B writes its own 66 instead of passing on the 65 it read.
    const std::vector<std::string> quiet = {"B declares internal", "B fills internal", "B declares output",
                                            "B fills output",      "B reset",          "Quiet reads input 66"};
    EXPECT_EQ(g_events, quiet) << "every package is read once";
    EXPECT_EQ(flow->FindRecord("Quiet")->inputPackage->GetMemberCount(), 2u);

    // Back to B: Quiet keeps nothing for later (its internal package is dropped), B finds
    // what it saved when it was left forward, and its input is what Quiet declared: nothing.
    g_events.clear();
    ASSERT_EQ(flow->FireLabel("BACK"), 1);
    Frames(*flow, 3);
    EXPECT_EQ(flow->FindRecord("Quiet")->internalPackage->GetMemberCount(), 0u);
    // The handler of Quiet returns early from each declaration and fill, so only its reset is
    // logged. The 66 is what B itself saved when it was left forward.
    const std::vector<std::string> back = {"Quiet reset", "B reads internal 66"};
    EXPECT_EQ(g_events, back);
    EXPECT_EQ(flow->FindRecord("B")->inputPackage->GetMemberCount(), 0u);

    // Back again to A: B saves nothing of its own on the way back, A finds what it saved and
    // what B handed it.
    g_events.clear();
    ASSERT_EQ(flow->FireLabel("BACK"), 1);
    Frames(*flow, 3);
    // No internal lines for B, since going back builds only the output package. A then reads its
    // own saved 65 before the 66 from B, internal ahead of input.
    const std::vector<std::string> toA = {"B declares output", "B fills output", "B reset", "A reads internal 65",
                                          "A reads input 66"};
    EXPECT_EQ(g_events, toA);
    EXPECT_EQ(flow->FindRecord("B")->internalPackage->GetMemberCount(), 0u);
}

TEST(DataPackages, TheHandleAnswersNullForWhatIsMissing)
{
    // Works on a package directly, without a flow, and goes through its life in order: empty,
    // members added, storage made, values set.
    ZUN::Metadata::DataPackageClass package("InputDataPackage");
    DataPackage handle(&package);
    EXPECT_EQ(handle.GetProperty("Choice"), nullptr) << "no storage";
    // GetProperty gives the address of a member's own storage, while GetValue gives the address
    // held in a pointer member. The checks below rely on that difference.
    EXPECT_EQ(handle.GetValue("Source"), nullptr);
    ZUN::Metadata::Property choice;
    ZUN::Metadata::Property::InitInt(choice, "Choice");
    ZUN::Metadata::Property source = ZUN::Metadata::Declare<int32_t*>("Source");
    handle.AddMember(choice);
    handle.AddMember(source);
    // From here on the layout is fixed: values can be set, but adding a member returns 0.
    ASSERT_TRUE(package.AllocateStorage());
    EXPECT_EQ(handle.AddMember(choice), 0u) << "no member once the storage exists";
    EXPECT_TRUE(handle.HasProperty("Choice"));
    EXPECT_FALSE(handle.HasProperty("choice")) << "names compare case-sensitively";
    EXPECT_EQ(handle.GetValue("Missing"), nullptr);
    const int32_t seven = 7;
    ASSERT_TRUE(handle.SetValue("Choice", &seven));
    EXPECT_EQ(*static_cast<int32_t*>(handle.GetProperty("Choice")), 7);
    EXPECT_EQ(handle.GetValue("Choice"), nullptr) << "not a pointer member";
    EXPECT_EQ(handle.GetValue("Source"), nullptr) << "an empty pointer";
    int32_t target = 9;
    int32_t* pointer = &target;
    // SetValue takes the address of the value to store, so a pointer member needs the address of
    // the pointer. GetValue then returns &target itself.
    ASSERT_TRUE(handle.SetValue("Source", &pointer));
    EXPECT_EQ(handle.GetValue("Source"), &target);
    EXPECT_FALSE(handle.SetValue("Missing", &target));
    // A handle over no package at all answers null as well, so a reader needs no check of its own
    // before asking.
    EXPECT_EQ(DataPackage(nullptr).GetProperty("Choice"), nullptr);
}
