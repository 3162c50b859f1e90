// The 2D manager: the 16:9 viewport and its bars, the render-texture pool and its budget,
// the fade quad, the nested movie transform, its registration, and the player drawing its
// movies into the manager's layers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlixBackgroundRenderSection.h"
#include "libs/plixplayer/PlixRenderSection.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"
#include "ui/render/Renderer.h"

namespace {

// Returns a colour texture that can be bound as a render target. The caller holds a reference and
// gives it back with ObjectRef::Release, once the manager or the movie no longer uses the texture.
ZUN::ITexture* MakeTarget(uint32_t w, uint32_t h)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(w, h, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

// Copies the device's events of one kind in recorded order. The counts are per frame because
// callers begin a device frame before the pass they examine: in the fade test the last two cases
// each find one draw, not one and then two.
std::vector<ZUN::RenderEvent> EventsOf(const ZUN::CRenderDevice& device, ZUN::RenderEventKind kind)
{
    std::vector<ZUN::RenderEvent> out;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == kind) out.push_back(e);
    return out;
}

// The manager's frame drawn: the synchronisation point passed, then the manager's pass in a
// new frame of the engine's device, which it returns.
ZUN::CRenderDevice& RenderFrame(ZUN::CEngine& engine, CXR_Z2dManager& manager)
{
    // The hooks run before the pass because the pass draws what was handed over at this point.
    // Anything set later waits for the next one, as the unsynchronised fade case shows.
    engine.GetThreadManager()->RunThirdHooks();
    ZUN::CRenderDevice& device = *engine.GetRenderDevice();
    device.BeginFrame();
    manager.Render(&device, 0.0f, 0.016f);
    return device;
}

} // namespace

class Z2dManager : public ::testing::Test {
protected:
    // Makes the manager through the world registry by class id, so each fixture test also
    // exercises the registration. The dynamic_cast gives null if the id belongs to another class,
    // and the assertion then stops the set-up before Init.
    void SetUp() override
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        ZUN::CWorld* world = ZUN::CWorldManager::Create(CXR_Z2dManager::kClassId);
        m_manager = dynamic_cast<CXR_Z2dManager*>(world);
        ASSERT_NE(nullptr, m_manager);
        ZUN::ObjectRef::AddRef(m_manager);
        ASSERT_TRUE(m_manager->Init(m_engine.get()));
        m_manager->CreateCamera();
    }
    void TearDown() override
    {
        // The fixture's reference is expected to be the last one: after it goes, GetInstance must
        // be null, so a reference leaked by a test shows up here. The engine is destroyed
        // afterwards because the manager was initialised with it.
        ZUN::ObjectRef::Release(m_manager);
        EXPECT_EQ(nullptr, CXR_Z2dManager::GetInstance());
        m_engine.reset();
    }
    ZUN::CRenderDevice& Device() { return *m_engine->GetRenderDevice(); }
    // One quad recorded into the layer's frame, then the synchronisation point: the frame
    // is the one the render side draws next.
    void RecordQuadInto(UI::MT_Renderer* layer)
    {
        // The vertex pools open before the layers' frames and close after them. Each layer gets a
        // frame although one is drawn into, so the others hand over a frame without this quad
        // instead of keeping an earlier one.
        m_manager->BeginVertexPools();
        for (size_t i = 0; i < m_manager->GetLayerCount(); ++i) m_manager->GetLayerAt(i)->BeginFrame();
        // The corners are x, y, z triples in strip order: top left, top right, bottom left, bottom
        // right of a 1280 x 720 area. The texture coordinates follow the same order.
        const float corners[12] = {0, 0, 0, 1280, 0, 0, 0, 720, 0, 1280, 720, 0};
        const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not
        // the calling test.
        ASSERT_TRUE(layer->DrawQuad(corners, uvs, 0xFF336699u, nullptr));
        for (size_t i = 0; i < m_manager->GetLayerCount(); ++i) m_manager->GetLayerAt(i)->EndFrame();
        m_manager->EndVertexPools();
        m_engine->GetThreadManager()->RunThirdHooks();
    }

    std::unique_ptr<ZUN::CEngine> m_engine;
    CXR_Z2dManager* m_manager = nullptr;
};

namespace {

// Counts the notifications, so that a test can tell a release the pool acted on from one it
// ignored.
struct TextureCounter : CXR_Z2dManager::ZRTTextureObserver {
    int acquired = 0, released = 0;
    void OnRenderTextureAcquired(ZUN::ITexture*&) override { ++acquired; }
    void OnRenderTextureReleased(ZUN::ITexture*&) override { ++released; }
};

} // namespace

TEST_F(Z2dManager, IsTheRegisteredSingleWorldWithThreeLayersAndTheUiSections)
{
    EXPECT_EQ(m_manager, CXR_Z2dManager::GetInstance());
    EXPECT_EQ(0x76A2EEE7u, m_manager->GetClassId());
    ASSERT_EQ(3u, m_manager->GetLayerCount());
    for (const ZUN::CObjectId* id : {&CXR_Z2dManager::BackgroundLayerId(), &CXR_Z2dManager::FrontLayerId(),
                                     &CXR_Z2dManager::RenderTextureLayerId()}) {
        UI::MT_Renderer* layer = m_manager->GetLayer(*id);
        ASSERT_NE(nullptr, layer);
        EXPECT_NE(nullptr, layer->GetRenderer(0)); // its ring was made
    }
    // Unknown names and indices past the end give null, not a fallback layer. With three layers
    // the valid indices are 0 to 2.
    EXPECT_EQ(nullptr, m_manager->GetLayer(ZUN::CObjectId("NO_SUCH_SECTION")));
    EXPECT_EQ(nullptr, m_manager->GetLayerAt(3));
    auto* sections = RenderLib::SectionRegistry::GetInstance();
    EXPECT_NE(nullptr, sections->Find(0x63FCDDE2u));
    EXPECT_NE(nullptr, sections->Find(0x4EC230BEu));
    ASSERT_NE(nullptr, m_manager->Get2dCamera());
    EXPECT_TRUE(m_manager->Get2dCamera()->IsOrtho2d());
    EXPECT_EQ(m_manager->Get2dCamera(), m_manager->GetCurrentCamera());
}

TEST_F(Z2dManager, TheUiViewportIsTheCentredSixteenByNineAreaAndTheBarsAreClearedAroundIt)
{
    // The area is the largest 16:9 rectangle that fits. At 1280 x 1024 the width decides: 1280 * 9
    // / 16 = 720 rows, and (1024 - 720) / 2 = 152 rows stay free above and below. At 2560 x 1080
    // the height decides: 1080 * 16 / 9 = 1920 columns, leaving 320 on either side. The first bar
    // reaches one pixel into the area (153 and 321), while the second starts exactly at its end
    // (152 + 720 = 872, 320 + 1920 = 2240).
    struct Case {
        uint32_t w, h;
        ZUN::SViewport viewport;
        // The two scissor rectangles of the bars (none when both are empty).
        std::vector<ZUN::SViewport> bars;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720, 0.0f, 1.0f}, {}},
        {1280, 1024, {0, 152, 1280, 720, 0.0f, 1.0f}, {{0, 0, 1280, 153}, {0, 872, 1280, 152}}},
        {2560, 1080, {320, 0, 1920, 1080, 0.0f, 1.0f}, {{0, 0, 321, 1080}, {2240, 0, 320, 1080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        ZUN::ITexture* target = MakeTarget(c.w, c.h);
        m_manager->SetUiTarget(target, nullptr);
        EXPECT_EQ(c.viewport, m_manager->GetUiViewport());
        Device().BeginFrame();
        {
            // ClearBars is given a device and a colour but no target, so the target has to be
            // bound around the call. The inner scope ends the binding before the target is
            // released below.
            ZUN::CRenderDeviceTargetContext bound(&Device());
            bound.SetRenderTarget(target, nullptr);
            m_manager->ClearBars(&Device(), ZUN::GColor::FromARGB(0xFF000000u));
        }
        const auto scissors = EventsOf(Device(), ZUN::RenderEventKind::kScissor);
        const auto clears = EventsOf(Device(), ZUN::RenderEventKind::kClear);
        // This has to be fatal: the loop below indexes the scissor and clear events by bar number.
        // An exact 16:9 target expects neither kind of event.
        ASSERT_EQ(c.bars.size(), scissors.size());
        EXPECT_EQ(c.bars.size(), clears.size());
        for (size_t i = 0; i < c.bars.size(); ++i) {
            EXPECT_EQ(c.bars[i], scissors[i].viewport) << "bar " << i;
            EXPECT_EQ(uint32_t(ZUN::kClearColor), clears[i].flags);
            EXPECT_EQ(0xFF000000u, clears[i].colour.ToARGB());
            EXPECT_EQ(target->GetSerial(), clears[i].targets[0]);
        }
        // The manager is given null first, so that it no longer names the target when the test's
        // reference goes.
        m_manager->SetUiTarget(nullptr, nullptr);
        ZUN::ObjectRef::Release(target);
    }
}

TEST_F(Z2dManager, TheFourthSquareRenderTextureIsMadeAndTheFifthRefused)
{
    std::vector<ZUN::ITexture*> taken;
    for (int i = 0; i < 4; ++i) {
        ZUN::ITexture* t = m_manager->AcquireRenderTexture(1024, 1024, "Movie");
        ASSERT_NE(nullptr, t) << "texture " << i;
        EXPECT_EQ(1024u, t->GetWidth());
        EXPECT_EQ(2, t->GetRefCount()); // the pool's and the caller's
        // Textures still lent out must not be handed out twice, even though size and name are the
        // same.
        for (ZUN::ITexture* other : taken) EXPECT_NE(other, t);
        taken.push_back(t);
    }
    EXPECT_EQ(nullptr, m_manager->AcquireRenderTexture(1024, 1024, "Movie"));
    // A small one does not fit either: the budget is spent, whatever the size.
    EXPECT_EQ(nullptr, m_manager->AcquireRenderTexture(16, 16, "Small"));
    // Given back, a texture of the same size is handed out again without a new one.
    m_manager->ReleaseRenderTexture(taken[2]);
    // The texture is already in the list, so the loop below gives each of the four back exactly
    // once.
    EXPECT_EQ(taken[2], m_manager->AcquireRenderTexture(1024, 1024, "Again"));
    for (ZUN::ITexture* t : taken) m_manager->ReleaseRenderTexture(t);
}

TEST_F(Z2dManager, AReleasedRenderTextureIsReusedWithItsCameraAndObserversHearOfIt)
{
    TextureCounter observer;
    // Declared after the observer it points to, so it is destroyed before it when the test ends.
    SubscriberHelper<CXR_Z2dManager::ZRTTextureObserver> link(&observer);
    m_manager->SubscribeRenderTextures(link);
    ZUN::ITexture* a = m_manager->AcquireRenderTexture(256, 128, "Map");
    ASSERT_NE(nullptr, a);
    ZUN::CCamera* camera = m_manager->GetRenderTextureCamera(a);
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ((ZUN::SViewport{0, 0, 256, 128, 0.0f, 1.0f}), camera->GetViewport());
    EXPECT_EQ(ZUN::CObjectId("Map").Get64(), a->GetNameId());
    m_manager->ReleaseRenderTexture(a);
    // The remaining reference is the pool's. It keeps the texture alive, which is why it can still
    // be read here after the release.
    EXPECT_EQ(1, a->GetRefCount());
    EXPECT_EQ(ZUN::CObjectId("UNUSED").Get64(), a->GetNameId());
    // A second release of the same texture takes nothing from the pool.
    m_manager->ReleaseRenderTexture(a);
    EXPECT_EQ(1, a->GetRefCount());
    ZUN::ITexture* b = m_manager->AcquireRenderTexture(256, 128, "Map");
    EXPECT_EQ(a, b);
    EXPECT_EQ(camera, m_manager->GetRenderTextureCamera(b));
    // The first texture is lent out again and has another size, so this request needs a second
    // texture, which comes with a camera of its own.
    ZUN::ITexture* other = m_manager->AcquireRenderTexture(128, 128, "Other");
    ASSERT_NE(nullptr, other);
    EXPECT_NE(a, other);
    EXPECT_NE(camera, m_manager->GetRenderTextureCamera(other));
    // Three acquisitions: the new texture, its reuse and the other one, so a reuse is reported
    // like a creation. The repeated release was not reported, which leaves one.
    EXPECT_EQ(3, observer.acquired);
    EXPECT_EQ(1, observer.released);
    ZUN::CTexture2D outside;
    m_manager->ReleaseRenderTexture(&outside); // not the pool's: ignored
    m_manager->ReleaseRenderTexture(nullptr);
    EXPECT_EQ(1, observer.released);
    m_manager->ReleaseRenderTexture(b);
    m_manager->ReleaseRenderTexture(other);
    EXPECT_EQ(3, observer.released);
}

TEST_F(Z2dManager, TheFadeQuadIsDrawnOnlyWithAlphaAfterTheSynchronisationPoint)
{
    // The first colour is white with zero alpha, so the case shows that alpha alone decides
    // whether the quad is drawn. The second is opaque but never passes the synchronisation point.
    struct Case {
        uint32_t argb;
        bool sync;
        size_t fadeDraws;
    } cases[] = {
        {0x00FFFFFFu, true, 0},  // transparent: nothing
        {0xFF000000u, false, 0}, // not handed over yet
        {0xFF000000u, true, 1},
        {0x80102030u, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.argb << " sync " << c.sync);
        // Hands over a transparent colour first, so the render side starts each case without a
        // fade. In the unsynchronised case that transparent colour is the one still in force when
        // the pass runs.
        m_manager->SetFadeColor(ZUN::GColor::FromARGB(0));
        m_engine->GetThreadManager()->RunThirdHooks();
        m_manager->SetFadeColor(ZUN::GColor::FromARGB(c.argb));
        if (c.sync) m_engine->GetThreadManager()->RunThirdHooks();
        Device().BeginFrame();
        EXPECT_EQ(1, m_manager->Render(&Device(), 0.0f, 0.016f));
        const auto draws = EventsOf(Device(), ZUN::RenderEventKind::kDraw);
        ASSERT_EQ(c.fadeDraws, draws.size());
        if (c.fadeDraws) {
            EXPECT_EQ(2u, draws[0].value); // one strip of two triangles
            // Kept as a quad over the whole target in the fade's colour, so that a window's
            // device draws it too.
            ASSERT_TRUE(draws[0].HasQuad());
            const ZUN::SUserQuad& q = draws[0].GetQuad();
            // Corner 0 is the top left and corner 3 the bottom right, in coordinates from -1 to 1
            // with y pointing up.
            EXPECT_EQ(q.x[0], -1.0f);
            EXPECT_EQ(q.x[3], 1.0f);
            EXPECT_EQ(q.y[0], 1.0f);
            EXPECT_EQ(q.y[3], -1.0f);
            EXPECT_EQ(q.colour.ToARGB(), c.argb);
            EXPECT_EQ(draws[0].source, 0u) << "untextured";
        }
        EXPECT_FALSE(Device().IsInScene());
    }
}

TEST_F(Z2dManager, TheMovieTransformEnabledTwicePushesOnceAndPopsOnce)
{
    UI::MT_Renderer* front = m_manager->GetLayer(CXR_Z2dManager::FrontLayerId());
    m_manager->SetCurrentLayer(front);
    // The transform is pushed on the renderer being filled in the current layer. The pointer is
    // fetched once, and the test passes no synchronisation point, so all depths are read from the
    // same matrix stack.
    UI::Renderer* filling = front->GetRenderer(front->GetFillIndex());
    const size_t depth = filling->GetMatrixDepth();
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[3][0] = 40.0f;
    m_manager->SetMovieTransform(m);
    m_manager->EnableMovieTransform(true);
    // Enables are counted: the count goes 1, 2, 1, 0 over these four calls. Only the step from 0
    // to 1 pushes the matrix, and only the step from 1 to 0 pops it.
    m_manager->EnableMovieTransform(true);
    EXPECT_EQ(depth + 1, filling->GetMatrixDepth());
    m_manager->EnableMovieTransform(false);
    EXPECT_EQ(depth + 1, filling->GetMatrixDepth());
    m_manager->EnableMovieTransform(false);
    EXPECT_EQ(depth, filling->GetMatrixDepth());
    // An unmatched disable changes nothing, and the next enable pushes again.
    m_manager->EnableMovieTransform(false);
    EXPECT_EQ(0, m_manager->GetMovieTransformDepth());
    // Had the unmatched disable taken the count to -1, this enable would only bring it back to 0
    // and push nothing.
    m_manager->EnableMovieTransform(true);
    EXPECT_EQ(depth + 1, filling->GetMatrixDepth());
    m_manager->EnableMovieTransform(false);
    m_manager->SetCurrentLayer(nullptr);
}

TEST_F(Z2dManager, ItsOwnPassDrawsTheFrontLayerButNeverTheBackgroundLayer)
{
    ZUN::ITexture* target = MakeTarget(1280, 720);
    m_manager->SetUiTarget(target, nullptr);
    // The quad is handed over like any other, so the empty draw list below comes from the pass
    // skipping this layer, not from a missing frame.
    RecordQuadInto(m_manager->GetLayer(CXR_Z2dManager::BackgroundLayerId()));
    Device().BeginFrame();
    m_manager->Render(&Device(), 0.0f, 0.016f);
    EXPECT_TRUE(EventsOf(Device(), ZUN::RenderEventKind::kDraw).empty());

    RecordQuadInto(m_manager->GetLayer(CXR_Z2dManager::FrontLayerId()));
    Device().BeginFrame();
    m_manager->Render(&Device(), 0.0f, 0.016f);
    const auto draws = EventsOf(Device(), ZUN::RenderEventKind::kDraw);
    ASSERT_EQ(1u, draws.size());
    // The four corners are recorded as two separate triangles, hence six vertices.
    EXPECT_EQ(6u, draws[0].GetBufferDraw().vertexCount);
    EXPECT_EQ(target->GetSerial(), draws[0].targets[0]);
    // The UI target is then copied, letterboxed, to the display.
    const auto sprites = EventsOf(Device(), ZUN::RenderEventKind::kSprite2d);
    ASSERT_EQ(1u, sprites.size());
    EXPECT_EQ(target->GetSerial(), sprites[0].source);
    m_manager->SetUiTarget(nullptr, nullptr);
    ZUN::ObjectRef::Release(target);
}

namespace {

// Builds the image of a one-frame movie that places a single 10 x 10 square. The placement finds
// the shape through the id 1 given to both.
std::vector<uint8_t> OneShapeMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    MovieWriter::Place p;
    p.character = 1;
    w.PlaceObject2(p);
    w.ShowFrame();
    return w.Finish(false);
}

// Sums the vertices over the commands of the renderer being filled. It is called before the
// synchronisation point, while the movies' frame is still on that side.
size_t RecordedVertices(UI::MT_Renderer* layer)
{
    size_t n = 0;
    for (const UI::Renderer::Command& c : layer->GetRenderer(layer->GetFillIndex())->GetCommands())
        n += c.vertexCount;
    return n;
}

} // namespace

// Uses no fixture, because the player makes the manager itself in InitRendering and GetInstance
// knows a single one. The suite has its own name since googletest does not allow TEST and TEST_F
// to share one.
TEST(Z2dPlayer, ThePlayerDrawsEachMovieIntoTheLayerOfItsRenderSection)
{
    // Declared before the player, so it is destroyed after it.
    ZUN::CEngine engine{ZUN::SEngineParams()};
    CXR_ZPlayer player;
    ASSERT_TRUE(player.InitRendering(&engine)) << player.GetLastError();
    CXR_Z2dManager* manager = player.Get2dManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(&player, manager->GetPlayer());
    EXPECT_EQ(manager, CXR_Z2dManager::GetInstance());
    const std::vector<uint8_t> bytes = OneShapeMovie();
    const int32_t front = player.OpenMovieImage("Menu\\Front.mwf", bytes.data(), bytes.size(), true);
    const int32_t back = player.OpenMovieImage("Menu\\Back.mwf", bytes.data(), bytes.size(), false);
    ASSERT_NE(0, front) << player.GetLastError();
    ASSERT_NE(0, back) << player.GetLastError();
    // Only this movie is moved to a section. The other stays where opening it put it, which the
    // vertex counts below show to be the front layer.
    player.SetMovieRenderSection(player.FindMovie(back), CXR_Z2dManager::BackgroundLayerId());
    player.Update(0.0f);
    player.Draw(0.0f);
    UI::MT_Renderer* frontLayer = manager->GetLayer(CXR_Z2dManager::FrontLayerId());
    UI::MT_Renderer* backLayer = manager->GetLayer(CXR_Z2dManager::BackgroundLayerId());
    UI::MT_Renderer* textureLayer = manager->GetLayer(CXR_Z2dManager::RenderTextureLayerId());
    // Each layer holds the one square of its own movie: two triangles.
    EXPECT_EQ(6u, RecordedVertices(frontLayer));
    EXPECT_EQ(6u, RecordedVertices(backLayer));
    EXPECT_EQ(0u, RecordedVertices(textureLayer));
    // Draw selects a layer for each movie and must leave none selected afterwards.
    EXPECT_EQ(nullptr, manager->GetCurrentLayer());
    // The frame reaches the device through the manager's pass after the synchronisation
    // point: the front square only.
    ZUN::CRenderDevice& device = RenderFrame(engine, *manager);
    const auto draws = EventsOf(device, ZUN::RenderEventKind::kDraw);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(6u, draws[0].GetBufferDraw().vertexCount);
}

// A movie of the render-texture layer whose stage names a texture as its target: a texture
// of the manager's pool is drawn into, through the pool's camera over it; a texture the pool
// does not know is only noted, and the movie draws where the layer draws.
TEST(Z2dPlayer, AMovieDrawsIntoItsStagesTargetWhenThePoolLentIt)
{
    struct Case {
        bool pooled;
    } const cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pooled ? "pooled" : "foreign");
        // Each case gets a fresh engine and player, so no pool texture or recorded frame carries
        // over from the one before.
        ZUN::CEngine engine{ZUN::SEngineParams()};
        CXR_ZPlayer player;
        ASSERT_TRUE(player.InitRendering(&engine)) << player.GetLastError();
        CXR_Z2dManager* manager = player.Get2dManager();
        ZUN::ITexture* target = c.pooled ? manager->AcquireRenderTexture(128, 128, "GPS") : MakeTarget(128, 128);
        ASSERT_NE(nullptr, target);
        const std::vector<uint8_t> bytes = OneShapeMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Screen.mwf", bytes.data(), bytes.size(), true);
        ASSERT_NE(0, key) << player.GetLastError();
        CXR_ZFlashFile* movie = player.FindMovie(key);
        player.SetMovieRenderSection(movie, CXR_Z2dManager::RenderTextureLayerId());
        movie->GetDisplayList()->SetRenderTarget(0, target);
        player.Update(0.0f);
        player.Draw(0.0f);
        ZUN::CRenderDevice& device = RenderFrame(engine, *manager);
        const auto draws = EventsOf(device, ZUN::RenderEventKind::kDraw);
        ASSERT_EQ(1u, draws.size());
        // Six vertices are expected in both cases: a foreign target changes where the movie is
        // drawn, not whether it is.
        EXPECT_EQ(6u, draws[0].GetBufferDraw().vertexCount);
        // Compares two truth values, so the foreign case also proves that its texture was not
        // drawn into. The clear check below works the same way.
        EXPECT_EQ(c.pooled, draws[0].targets[0] == target->GetSerial());
        bool clearedTarget = false;
        for (const ZUN::RenderEvent& e : EventsOf(device, ZUN::RenderEventKind::kClear))
            clearedTarget |= e.targets[0] == target->GetSerial();
        EXPECT_EQ(c.pooled, clearedTarget);
        if (c.pooled) {
            // Drawn through the pool's camera over the texture: its 128 x 128 viewport.
            bool viewport = false;
            for (const ZUN::RenderEvent& e : EventsOf(device, ZUN::RenderEventKind::kViewport))
                viewport |= e.viewport.Width == 128 && e.viewport.Height == 128;
            EXPECT_TRUE(viewport);
        }
        // The display list drops the target before the movie closes and the texture is given back.
        // A lent texture returns to the pool, while one from MakeTarget loses the test's own
        // reference.
        movie->GetDisplayList()->SetRenderTarget(0, nullptr);
        player.CloseMovie(key);
        if (c.pooled) manager->ReleaseRenderTexture(target);
        else ZUN::ObjectRef::Release(target);
    }
}
