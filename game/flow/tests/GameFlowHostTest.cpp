// The application reaches the game flow as its host: handed down from the director to the
// start-up controller and the quit question, asked only while it is the published one, and
// the published one asked by whatever was made without a host.
#include <gtest/gtest.h>

#include "game/flow/director/GDController.h"
#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/QuitGameDialog.h"

namespace {

// Counts what the game flow asks of its host, so a test can tell which of two hosts was reached.
struct FlowHostCounter : IGameFlowHost {
    ZUN::CEngine* GetEngine() const override { return nullptr; }
    void SetLoadingMark() override { ++marks; }
    void ClearLoadingMark() override { --marks; }
    bool LoadGameData() override
    {
        ++loads;
        // False differs from the true a controller gives when no host serves, so the result shows
        // whether the host was asked.
        return false;
    }
    bool RequestQuit(const int32_t*) override { return ++quits, true; }
    void RequestFrameTimeReset() override {}
    void RefreshMenuInput() override {}

    int marks = 0;
    int loads = 0;
    int quits = 0;
};

// Publishes a host for the test's length.
struct Published {
    // The host must outlive this object, which withdraws it on destruction.
    explicit Published(IGameFlowHost* host) : host(host) { IGameFlowHost::Publish(host); }
    ~Published() { IGameFlowHost::Withdraw(host); }
    IGameFlowHost* host;
};

} // namespace

TEST(GameFlowHost, TheHandedHostServesWhileItIsThePublishedOne)
{
    FlowHostCounter handed, other;
    EXPECT_EQ(IGameFlowHost::Serving(nullptr), nullptr) << "none published";
    EXPECT_EQ(IGameFlowHost::Serving(&handed), nullptr) << "handed, never published";
    {
        Published on(&handed);
        EXPECT_EQ(IGameFlowHost::Serving(&handed), &handed);
        EXPECT_EQ(IGameFlowHost::Serving(nullptr), &handed) << "none handed: the published one";
        IGameFlowHost::Withdraw(&other);
        EXPECT_EQ(IGameFlowHost::GetPublished(), &handed) << "another's withdrawal changes nothing";
        // Publishing replaces the current host. At the end of the block this object goes first and
        // withdraws the other host; the earlier one then withdraws a host that is no longer
        // published, and none is left.
        Published next(&other);
        EXPECT_EQ(IGameFlowHost::Serving(&handed), nullptr) << "another took over";
        EXPECT_EQ(IGameFlowHost::Serving(nullptr), &other);
    }
    EXPECT_EQ(IGameFlowHost::GetPublished(), nullptr);
}

TEST(GameFlowHost, TheStartUpControllerAsksItsOwnHostOrThePublishedOne)
{
    FlowHostCounter handed, other;
    Published on(&handed);
    CInitPhaseMacroController own(nullptr, &handed);
    EXPECT_FALSE(own.LoadGameData()) << "the host's answer";
    EXPECT_EQ(handed.loads, 1);
    {
        Published next(&other);
        // The controller does not fall back to the published host when its own was replaced, so
        // neither counter moves.
        EXPECT_TRUE(own.LoadGameData()) << "no host serves: nothing to load";
        CInitPhaseMacroController plain;
        EXPECT_FALSE(plain.LoadGameData());
        EXPECT_EQ(other.loads, 1) << "made without a host: the published one";
    }
    // Still 1: the two loads made while the other host was published did not reach this one.
    EXPECT_EQ(handed.loads, 1);
}

TEST(GameFlowHost, TheDirectorHandsItsHostToTheQuitQuestion)
{
    FlowHostCounter handed;
    Published on(&handed);
    CGDController director(&handed);
    director.BuildStateMachine();
    // The cast gives null for a missing state and for one of another type, so the check below
    // covers both.
    auto* quit = dynamic_cast<QuitGameDialog*>(director.GetQuitDialogState());
    ASSERT_NE(quit, nullptr);
    // Leaving the dialog asks the host to quit only once the director's quit flag is set: the
    // first exit leaves the count at 0, the second, after SetQuit, makes it 1.
    quit->OnExit();
    EXPECT_EQ(handed.quits, 0) << "the player did not confirm";
    director.SetQuit();
    quit->OnExit();
    EXPECT_EQ(handed.quits, 1);
}
