// The graphic resource manager's texture sequence: one batch at a time, the others
// waiting in arrival order with their completion targets; tearing it down empties and
// frees both queues while batches wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "platform/engine/ThreadManager.h"

using ResourceManagement::QEL_GraphicResourceManager;
using WorkSequence::SequenceData;
using WorkSequence::SequenceStep;

namespace {

// Writes a batch in one frame at the first hook, noting which batch it wrote.
class NoteStep : public SequenceStep {
public:
    NoteStep() : SequenceStep(kFirstHook) {}
    bool Run(SequenceData* data) override
    {
        written.push_back(data);
        return true;
    }
    std::vector<SequenceData*> written;
};

// A batch owner's completion target.
class BatchOwner {
public:
    void OnWritten(SequenceData* data) { done.push_back(data); }
    std::vector<SequenceData*> done;
};

TEST(TextureSequence, BatchesArrivingWhileOneRunsWaitAndRunInArrivalOrder)
{
    ZUN::CThreadManager engine; // outlives the manager's sequence
    NoteStep step;
    BatchOwner owner;
    ZUN::GFunctor1C<BatchOwner, SequenceData*> target{&owner, &BatchOwner::OnWritten};
    QEL_GraphicResourceManager manager;
    manager.GetTextureSequence().AddStep(&step);
    manager.GetTextureSequence().AttachThreadManager(&engine);
    TextureWriteData first(&manager), second(&manager), third(&manager);

    ASSERT_TRUE(manager.QueueTextureWrite(&first, &target));
    ASSERT_TRUE(manager.QueueTextureWrite(&second, nullptr));
    ASSERT_TRUE(manager.QueueTextureWrite(&third, &target));
    ASSERT_EQ(manager.GetPendingTextureWrites().Count(), 2u) << "the first runs, the others wait";
    EXPECT_EQ(manager.GetPendingTextureWrites()[0], &second);
    EXPECT_EQ(manager.GetPendingTextureWriteTargets().Count(), 2u);
    EXPECT_EQ(manager.GetPendingTextureWriteTargets()[1], &target);

    engine.RunFrame();
    EXPECT_EQ(first.m_uiFinished, 1u);
    EXPECT_EQ(second.m_uiFinished, 0u);
    EXPECT_EQ(manager.GetPendingTextureWrites().Count(), 1u) << "the first waiting batch left the queue";
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_EQ(second.m_uiFinished, 1u);
    EXPECT_EQ(third.m_uiFinished, 1u);
    EXPECT_EQ(step.written, (std::vector<SequenceData*>{&first, &second, &third}));
    EXPECT_EQ(owner.done, (std::vector<SequenceData*>{&first, &third})) << "each batch's own target";
    EXPECT_TRUE(manager.GetPendingTextureWrites().Empty());
    manager.DestroyTextureSequence();
}

TEST(TextureSequence, TearingDownEmptiesAndFreesBothQueuesWhileBatchesWait)
{
    BatchOwner owner;
    ZUN::GFunctor1C<BatchOwner, SequenceData*> target{&owner, &BatchOwner::OnWritten};
    NoteStep step;
    // The batches are their creators': heap blocks here, so that the address sanitizer
    // sees whether anything keeps or frees them.
    std::vector<TextureWriteData*> batches;
    {
        QEL_GraphicResourceManager manager;
        manager.GetTextureSequence().AddStep(&step);
        // No thread manager: the first batch stays running and the others wait.
        for (int i = 0; i < 20; ++i) {
            batches.push_back(new TextureWriteData(&manager));
            ASSERT_TRUE(manager.QueueTextureWrite(batches.back(), i % 2 ? &target : nullptr));
        }
        ASSERT_EQ(manager.GetPendingTextureWrites().Count(), 19u);
        ASSERT_GT(manager.GetPendingTextureWrites().Capacity(), 0u);
        manager.DestroyTextureSequence();
        EXPECT_EQ(manager.GetPendingTextureWrites().Count(), 0u);
        EXPECT_EQ(manager.GetPendingTextureWrites().Capacity(), 0u) << "the storage is freed";
        EXPECT_EQ(manager.GetPendingTextureWriteTargets().Count(), 0u);
        EXPECT_EQ(manager.GetPendingTextureWriteTargets().Capacity(), 0u);
        EXPECT_EQ(manager.GetTextureSequence().GetStepCount(), 0u);
        EXPECT_EQ(manager.GetTextureSequence().GetData(), nullptr);
        // Batches queued before the tear-down wait in their own manager's queues.
        QEL_GraphicResourceManager other;
        ASSERT_TRUE(other.QueueTextureWrite(batches[0]));
        ASSERT_TRUE(other.QueueTextureWrite(batches[1]));
        EXPECT_EQ(other.GetPendingTextureWrites().Count(), 1u);
        // Its destructor tears the sequence down with a batch waiting.
    }
    EXPECT_TRUE(step.written.empty());
    EXPECT_TRUE(owner.done.empty()) << "a torn-down batch is not reported written";
    for (TextureWriteData* b : batches) {
        EXPECT_EQ(b->m_uiFinished, 0u);
        delete b;
    }
}

} // namespace
