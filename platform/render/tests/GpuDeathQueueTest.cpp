// Render objects dying leave word for the drawing backends: each kind by its serial, on any
// thread, for every backend that listens and only while one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "platform/render/Effect.h"
#include "platform/render/GpuDeathQueue.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBuffer.h"

namespace {

using eKind = ZUN::GpuDeathQueue::eKind;
using SDeath = ZUN::GpuDeathQueue::SDeath;

// One position of three floats per vertex; the `kTypeEnd` element closes the list.
const ZUN::SVertexElement kLayout[] = {
    {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
    {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};

// One object of each kind made and dropped: the deaths it leaves, in that order.
std::vector<SDeath> MakeAndDropOneOfEach()
{
    std::vector<SDeath> deaths;
    ZUN::ITexture* texture = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    // The serial is read before the release, because that drops the only reference and the object
    // may not be touched afterwards.
    deaths.push_back({eKind::kTexture, texture->GetSerial()});
    ZUN::ObjectRef::Release(texture);
    // A depth buffer is a texture too, so its death is expected under the same kind.
    ZUN::ITexture* depth = ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer);
    deaths.push_back({eKind::kTexture, depth->GetSerial()});
    ZUN::ObjectRef::Release(depth);
    auto* vertices = new ZUN::IVertexBuffer(0, 3, kLayout, 0);
    // Unlike the textures from `Create`, a buffer made with `new` is given its reference here, so
    // that the release below has one to drop.
    ZUN::ObjectRef::AddRef(vertices);
    deaths.push_back({eKind::kVertexBuffer, vertices->GetSerial()});
    ZUN::ObjectRef::Release(vertices);
    auto* indices = new ZUN::IIndexBuffer(0, 3, 0, ZUN::IIndexBuffer::kFormatIndex16);
    ZUN::ObjectRef::AddRef(indices);
    deaths.push_back({eKind::kIndexBuffer, indices->GetSerial()});
    ZUN::ObjectRef::Release(indices);
    auto effect = std::make_unique<ZUN::CEffect>("Dying.fx");
    deaths.push_back({eKind::kEffect, effect->GetSerial()});
    // The effect is owned by the pointer rather than counted, so resetting it is what destroys it.
    effect.reset();
    return deaths;
}

class GpuDeaths : public ::testing::Test {
protected:
    // The queue is shared by the whole process. Leaving for both addresses, whether or not a test
    // listened with them, keeps lists from reaching the next test, also when an assertion fails.
    void TearDown() override
    {
        Queue().Leave(&m_first);
        Queue().Leave(&m_second);
    }
    static ZUN::GpuDeathQueue& Queue() { return ZUN::GpuDeathQueue::Instance(); }
    // Only the addresses matter, as keys that tell two listeners apart; the values are not read.
    int m_first = 0, m_second = 0; // the listeners' addresses
};

} // namespace

TEST_F(GpuDeaths, EveryKindIsNotedByItsSerialForEachListenerInTheOrderTheyDied)
{
    Queue().Listen(&m_first);
    Queue().Listen(&m_second);
    Queue().Listen(&m_first); // listening twice keeps one list
    const std::vector<SDeath> deaths = MakeAndDropOneOfEach();
    EXPECT_EQ(deaths.size(), Queue().GetPending(&m_first));
    EXPECT_EQ(deaths, Queue().Take(&m_first));
    EXPECT_EQ(0u, Queue().GetPending(&m_first)) << "taken once";
    EXPECT_TRUE(Queue().Take(&m_first).empty());
    EXPECT_EQ(deaths, Queue().Take(&m_second)) << "the second listener's list is its own";
    // Serials of one kind differ from object to object.
    const std::vector<SDeath> more = MakeAndDropOneOfEach();
    // Both lists hold the kinds in the same order, so comparing by index compares like with like.
    // Serials of different kinds are not compared, which is why a death carries its kind as well.
    for (size_t i = 0; i < more.size(); ++i) EXPECT_NE(deaths[i].serial, more[i].serial) << i;
}

TEST_F(GpuDeaths, NothingIsKeptWhileNoOneListensOrForAListenerThatLeft)
{
    MakeAndDropOneOfEach();
    Queue().Listen(&m_first);
    EXPECT_EQ(0u, Queue().GetPending(&m_first)) << "deaths before it listened";
    MakeAndDropOneOfEach();
    // Leaving discards the five deaths noted since listening; asking for an absent listener's list
    // then gives nothing rather than failing.
    Queue().Leave(&m_first);
    EXPECT_EQ(0u, Queue().GetPending(&m_first));
    EXPECT_TRUE(Queue().Take(&m_first).empty());
    MakeAndDropOneOfEach();
    Queue().Listen(&m_first);
    EXPECT_EQ(0u, Queue().GetPending(&m_first)) << "what died while it was away";
}

// Workers drop what they made while the listener takes on its own thread: every death
// arrives once.
TEST_F(GpuDeaths, DeathsOnManyThreadsAllArriveOnce)
{
    // Listening starts before any worker does, so no death can come too early to be noted.
    Queue().Listen(&m_first);
    constexpr int kWorkers = 4, kRounds = 50;
    // Each worker appends only to its own list, and the outer vector is sized beforehand and not
    // resized, so no lock is needed.
    std::vector<std::vector<SDeath>> died(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&died, w] {
            for (int r = 0; r < kRounds; ++r)
                for (const SDeath& d : MakeAndDropOneOfEach()) died[size_t(w)].push_back(d);
        });
    std::vector<SDeath> taken;
    // These takes run alongside the workers, so how many deaths each one gets varies from run to
    // run, and some may get none.
    for (int i = 0; i < 20; ++i)
        for (const SDeath& d : Queue().Take(&m_first)) taken.push_back(d);
    // Joining first means nothing can die after the final take, which collects whatever the
    // earlier ones left.
    for (std::thread& t : workers) t.join();
    for (const SDeath& d : Queue().Take(&m_first)) taken.push_back(d);
    size_t expected = 0;
    for (const auto& list : died) {
        expected += list.size();
        // A count of 0 would be a lost death and 2 a repeated one. The total compared below, 4
        // workers × 50 rounds × 5 objects = 1000, also rules out deaths that no worker recorded.
        for (const SDeath& d : list) EXPECT_EQ(1, std::count(taken.begin(), taken.end(), d));
    }
    EXPECT_EQ(expected, taken.size());
}
