// The graphic resource manager's texture sequence: one batch at a time, the others
// waiting in arrival order with their completion targets; tearing it down empties and
// frees both queues while batches wait; the start-up attaches it to the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Threads.h"
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"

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

TEST(TextureSequence, TheStartUpAttachesTheSequenceToTheEngineSoThatBatchesRunAtItsFrames)
{
    ZUN::CEngine engine{ZUN::SEngineParams{}}; // outlives the manager's sequence
    WorkingThread worker;
    ZUN::ITexture* source = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    {
        // Painted into a texture of its own with nothing to convert: the three steps run
        // and the batch finishes, without any pool.
        TextureWriteData batch(source, nullptr, 0);
        QEL_GraphicResourceManager manager;
        manager.GetResourcesManager().Initialize(nullptr, 16);
        manager.GetTextureSequence().SetWorker(&worker);
        ASSERT_TRUE(worker.Start(engine.GetThreadManager()));
        manager.Initialize("Missing.xml", &engine);
        EXPECT_TRUE(manager.GetTextureSequence().IsAttached());
        EXPECT_EQ(manager.GetTextureSequence().GetStepCount(), 3u);

        ASSERT_TRUE(manager.QueueTextureWrite(&batch));
        for (int frame = 0; frame < 2000 && batch.m_uiFinished == 0; ++frame) {
            ZUN::Sleep(frame > 20 ? 1 : 0);
            engine.GetThreadManager()->RunFrame();
        }
        EXPECT_EQ(batch.m_uiFinished, 1u) << "the batch ran at the engine's hooks and on the worker";
        EXPECT_FALSE(batch.IsFailed());

        worker.Stop();
        manager.DestroyTextureSequence();
        EXPECT_FALSE(manager.GetTextureSequence().IsAttached()) << "torn down before the engine goes";
        GfxFontRegistry::GetInstance().SetRenderDevice(nullptr);
    }
    ZUN::ObjectRef::Release(source);
}

} // namespace
