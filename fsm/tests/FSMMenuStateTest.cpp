// A flow hosted by a state of the game director's machine: its exits become the director's
// events, coming back returns it to where it left, and a reset package has it built afresh.
#include <gtest/gtest.h>

#include <string>

#include "fsm/FSMMenuState.h"
#include "fsm/LayerManager.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/flow/machine/FSMMachine.h"

using namespace FlowTest;

namespace {

// Builds its flow on the first entry and resumes it on the later ones, as the director's
// phase states do.
class HostState : public FSMMenuState {
public:
    // The pointer is stored as given and the text is not copied, so the name must outlive the
    // state; the fixture passes string literals.
    explicit HostState(const char* name) : m_name(name) {}
    const char* GetName() const override { return m_name; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override
    {
        // The flow is made or resumed before the base class handles the entry. A host whose flow
        // was deleted at its exit holds null here, so it takes the creating branch again.
        if (!GetFlow()) CreateFlow();
        else ResumeFlow();
        FSMMenuState::OnEnter(label, package);
    }

private:
    const char* m_name;
};

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process's own factory is used here, so each test reads "Hosted" into it again and
        // the later reading replaces the earlier.
        CFSMFactory& factory = *CFSMFactory::GetInstance();
        Registration::RegisterStateCreators(factory);
        ASSERT_TRUE(Read(factory, "Hosted.xml", R"(<F><FSM Type="MenuFSM" Name="Hosted">
            <Property Name="EntryPoint" Value="A"/><Property Name="ExitTransition" Value="EXIT_DONE"/>
            <State Type="DefaultState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="DefaultState" Name="B"><Property Name="Transition" Value="LEAVE,EXIT_DONE"/></State>
            </FSM></F>)"));
        m_flowHost.SetFlowName("Hosted");
        m_flowHost.SetNameId("FlowHost");
        m_other.SetNameId("Other");
        m_machine.SetInitialState(&m_flowHost);
        m_machine.AddState(&m_flowHost);
        m_machine.AddState(&m_other);
        m_flowHost.AddTransition("EXIT_DONE", nullptr, &m_other);
        m_other.AddTransition("AGAIN", nullptr, &m_flowHost);
        m_machine.Init();
        // After Init and this frame the director stands in FlowHost with its flow in A, which both
        // tests take as their starting point.
        Frames(1);
    }

    void Frames(int n)
    {
        // Update is called again within the same frame for as long as it returns true, so one
        // frame can carry the director through several steps.
        for (int i = 0; i < n; ++i)
            while (m_machine.Update(1.0f / 30.0f)) {
            }
    }
    std::string Phase() const
    {
        CFSMState* s = m_machine.GetCurrentState();
        return s ? s->GetName() : "";
    }
    std::string FlowState() const
    {
        const MenuFSM* flow = m_flowHost.GetFlow();
        return flow && flow->GetCurrentState() ? flow->GetCurrentState()->GetName() : "";
    }

    CFSMMachine m_machine;
    HostState m_flowHost{"FlowHost"};
    HostState m_other{"Other"};
};

} // namespace

TEST_F(Host, AnExitBecomesTheDirectorsEventAndComingBackReturnsWhereItLeft)
{
    ASSERT_EQ(Phase(), "FlowHost");
    ASSERT_NE(m_flowHost.GetFlow(), nullptr);
    EXPECT_EQ(FlowState(), "A");
    EXPECT_EQ(Layers::LayerManager::GetInstance()->GetMachine(), m_flowHost.GetFlow());
    EXPECT_EQ(m_other.GetFlow(), nullptr) << "a name of no flow leaves the host without one";

    m_flowHost.GetFlow()->FireLabel("NEXT");
    Frames(3);
    EXPECT_EQ(FlowState(), "B");
    // LEAVE leads to EXIT_DONE, the flow's exit transition. The host hands that name to the
    // director as an event, and the transition added in SetUp takes it to Other. Two frames are
    // too few for this, four are enough.
    m_flowHost.GetFlow()->FireLabel("LEAVE");
    Frames(2);
    EXPECT_EQ(Phase(), "FlowHost") << "the flow takes its frames to leave";
    Frames(2);
    EXPECT_EQ(Phase(), "Other");
    EXPECT_EQ(FlowState(), "__Idle__") << "the flow stays parked while the director is elsewhere";

    // Kept so that the check after the return can tell the same flow resumed from a new one built
    // alike.
    MenuFSM* parked = m_flowHost.GetFlow();
    m_machine.SetEvent("AGAIN", 1);
    Frames(4);
    EXPECT_EQ(Phase(), "FlowHost");
    EXPECT_EQ(m_flowHost.GetFlow(), parked);
    EXPECT_EQ(FlowState(), "B");
    std::string history;
    // The history runs from the newest state to the oldest: B was entered after A.
    for (const State* s : parked->GetHistory()) history += std::string(s->GetName()) + " ";
    EXPECT_EQ(history, "B A ") << "__Idle__ is dropped on the way back";
}

TEST_F(Host, AResetPackageHasTheFlowBuiltAfreshAndTheOldOneForgotten)
{
    m_flowHost.GetFlow()->FireLabel("NEXT");
    Frames(3);
    ASSERT_EQ(FlowState(), "B");
    // The reset only marks the flow for rebuilding. It still stands in B and answers LEAVE below,
    // and it is deleted when the director leaves the host.
    m_flowHost.ResetDataPackage();
    EXPECT_TRUE(m_flowHost.IsRebuildPending());
    m_flowHost.GetFlow()->FireLabel("LEAVE");
    Frames(4);
    ASSERT_EQ(Phase(), "Other");
    EXPECT_EQ(m_flowHost.GetFlow(), nullptr) << "deleted at the exit";
    EXPECT_EQ(Layers::LayerManager::GetInstance()->GetMachine(), nullptr);

    m_machine.SetEvent("AGAIN", 1);
    Frames(2);
    ASSERT_NE(m_flowHost.GetFlow(), nullptr);
    EXPECT_EQ(FlowState(), "A") << "built again from its entry point";
    EXPECT_FALSE(m_flowHost.IsRebuildPending());
}
