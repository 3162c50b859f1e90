// The three steps that paint a batch of car textures: render textures from the pool (the
// renderer's auxiliaries only when the batch names them), items defaulted to the batch's
// texture and given the finest meshes of the batch's materials; each composed texture
// projected from the projection object and painted (its flat layers laid into the target on
// the processor while the device only records); the result converted into the target
// once, the step repeated while the conversion is pending, a converted target left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/Layer2D.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextureConversion.h"

using namespace ResourceManagement;
using ZUN::CObjectId;
using ZUN::CTextureConversion;

namespace {

// The caller takes over the reference that Create returns and has to release it. One level is
// enough here, and the render target usage lets the steps paint into the texture.
ZUN::ITexture* NewTexture(uint32_t size)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    static_cast<ZUN::CTexture2D*>(t)->Create(size, size, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

// A texture held by the test alone.
ZUN::TRef<ZUN::ITexture> Owned(uint32_t size)
{
    ZUN::ITexture* t = NewTexture(size);
    // The TRef adds a reference of its own, so the one from Create is released right after: 1,
    // then 2, then 1 again. The reference counts checked further down rely on starting from
    // exactly 1.
    ZUN::TRef<ZUN::ITexture> held(t);
    ZUN::ObjectRef::Release(t);
    return held;
}

// A reference for an item, which gives its references back with its batch.
template <typename T>
T* Held(T* object)
{
    // Pairs with ReleaseItems or with the batch's destructor. An object put into an item without
    // this extra reference would be released once too often, while the test's own TRef still
    // counts on it.
    ZUN::ObjectRef::AddRef(object);
    return object;
}

// Sets up a resource manager without an engine, a device that only records, and a renderer
// painting on that device. No frames run here: the tests call Run on the fixture's own three
// steps, one by one, instead of queuing batches in the manager's sequence.
class TextureSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared by the whole process, so its options are saved here and put
        // back in TearDown; otherwise the parsing option would leak into later tests.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The counter grows with each test of the run, so that no test reads the Types.xml another
        // one wrote.
        m_root = QelTest::TempFolder() + "texture-steps-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root);
        ZUN::SetInstallRoot(m_root.c_str());
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // flushed and closed before Initialize reads it two lines below.
        std::ofstream(m_root + "Types.xml") << "<Resources><Resource Type=\"CustomTexturePool\"/></Resources>";
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        // The temporary folder holds no shader files, so the effects are declared to the device by
        // name. This has to come before InitWithTargets, whose success the set-up asserts.
        device.DeclareEffect("CTProjectUV.fx", "ConstAlphaAsMask\nGeneric_tileUV\nGeneric_tileU\nGeneric_tileV\nGeneric_border");
        device.DeclareEffect("CTExpand.fx", "ExpandAlphaMask:2\nExpand");
        device.DeclareEffect("CTBlend.fx", "Normal");
        ASSERT_TRUE(renderer.InitWithTargets(&device, "Media/Shaders/", ZUN::kClassTexture2D, 64));
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // Creating the pool is left to the tests that want it, because one test checks what happens to
    // a batch that needs the pool when there is none. Callers check the result for null before
    // relying on it.
    CustomTexturePoolResource* Pool()
    {
        return static_cast<CustomTexturePoolResource*>(graphics.CreateCustomTexturePool(CObjectId("Pool")));
    }

    // The order of these members matters at the end of a test: they are destroyed in reverse, so
    // the steps go before the manager they point to, and the renderer before the device it was
    // initialised with.
    ZUN::CRenderDevice device;
    CComposedTextureRender renderer;
    QEL_GraphicResourceManager graphics;
    TextureSetupStep setup{&graphics};
    TextureWriting writing;
    TextureCompression compression{&graphics};

private:
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

TEST_F(TextureSteps, TheSequenceRunsSetUpOnTheWorkerWritingInTheSecondHookAndCompressionOnTheWorker)
{
    const WorkSequence::Sequence& sequence = graphics.GetTextureSequence();
    ASSERT_EQ(sequence.GetStepCount(), 3u);
    EXPECT_NE(dynamic_cast<TextureSetupStep*>(sequence.GetStep(0)), nullptr);
    EXPECT_NE(dynamic_cast<TextureWriting*>(sequence.GetStep(1)), nullptr);
    EXPECT_NE(dynamic_cast<TextureCompression*>(sequence.GetStep(2)), nullptr);
    EXPECT_EQ(sequence.GetStep(0)->GetKind(), 3);
    EXPECT_EQ(sequence.GetStep(1)->GetKind(), 1);
    EXPECT_EQ(sequence.GetStep(2)->GetKind(), 3);
    // Initialize has already given the sequence its steps in SetUp. If a second call appended them
    // again there would be 6, and each batch would be set up, painted and converted twice.
    graphics.SetUpTextureSequence(nullptr);
    EXPECT_EQ(sequence.GetStepCount(), 3u) << "given once";
}

TEST_F(TextureSteps, ABatchWithoutAuxiliarySlotsLeavesTheRenderersAuxiliaryTextures)
{
    CustomTexturePoolResource* pool = Pool();
    ASSERT_NE(pool, nullptr);
    // The textures the renderer made for itself in InitWithTargets, kept to tell whether the
    // set-up step swaps them.
    ZUN::ITexture* before[2] = {renderer.GetAuxiliaryTexture(0), renderer.GetAuxiliaryTexture(1)};
    ASSERT_NE(before[0], nullptr);
    // With a number as first argument the batch names a pool slot, here slot 0, instead of
    // bringing a texture. Its auxiliary indices stay as constructed, which must count as "none
    // named".
    TextureWriteData plain(0, nullptr, 1);
    plain.m_pRenderer = &renderer;
    EXPECT_TRUE(setup.Run(&plain));
    EXPECT_FALSE(plain.IsFailed());
    EXPECT_EQ(plain.m_pSourceTexture, pool->GetTextureSlot(0));
    EXPECT_EQ(renderer.GetAuxiliaryTexture(0), before[0]);
    EXPECT_EQ(renderer.GetAuxiliaryTexture(1), before[1]);

    // The half-size set: asking for it replaces the full-size set in the pool.
    TextureWriteData half(3, nullptr, 1);
    // Index 1 feeds the renderer's auxiliary texture 0 and index 2 its auxiliary texture 1, so
    // slots 4 and 5 end up there. Index 0 is the source slot, given as 3 to the constructor.
    half.m_aPoolIndices[1] = 4;
    half.m_aPoolIndices[2] = 5;
    half.m_pRenderer = &renderer;
    EXPECT_TRUE(setup.Run(&half));
    EXPECT_FALSE(half.IsFailed());
    EXPECT_EQ(half.m_pSourceTexture, pool->GetTextureSlot(3));
    // Slot 0 is empty from here on, so a texture pointer taken from the full-size set, such as the
    // one in `plain`, must not be used after the second Run.
    EXPECT_EQ(pool->GetTextureSlot(0), nullptr);
    EXPECT_EQ(renderer.GetAuxiliaryTexture(0), pool->GetTextureSlot(4));
    EXPECT_EQ(renderer.GetAuxiliaryTexture(1), pool->GetTextureSlot(5));
    EXPECT_EQ(renderer.GetAuxiliaryTexture(0)->GetWidth(), 1024u);
}

TEST_F(TextureSteps, ItemsWithoutComposedTextureStillGetTheBatchTexture)
{
    ASSERT_NE(Pool(), nullptr);
    ZUN::TRef<ZUN::ITexture> own = Owned(16);
    TextureWriteData batch(6, nullptr, 2);
    batch.m_items.PushBack(TextureWriteItem{});
    TextureWriteItem kept;
    // Set without Held: the item borrows this texture, and `own`, declared before the batch, keeps
    // it alive until the batch is gone.
    kept.m_pBatchTexture = own.Get();
    batch.m_items.PushBack(kept);
    EXPECT_TRUE(setup.Run(&batch));
    ASSERT_NE(batch.m_pSourceTexture, nullptr);
    EXPECT_EQ(batch.m_items[0].m_pBatchTexture, batch.m_pSourceTexture);
    EXPECT_EQ(batch.m_items[1].m_pBatchTexture, own.Get()) << "an item's own texture stays";
}

TEST(TextureBatch, ItemsGiveTheirReferencesBackOnceWhetherWrittenOrDropped)
{
    ZUN::TRef<ZUN::ITexture> chassis = Owned(8);
    // An object made with new starts without a reference, so the TRef alone brings it to 1. A
    // texture from Create already has one, which is why Owned needs its extra release and this
    // line does not.
    ZUN::TRef<ZUN::CObject3d> car(new ZUN::CObject3d());
    {
        TextureWriteData batch(0, nullptr, 1);
        TextureWriteItem item;
        item.m_pVehicleObject = Held(car.Get());
        item.m_pChassisTexture = Held(chassis.Get());
        batch.m_items.PushBack(item);
        EXPECT_EQ(chassis->GetRefCount(), 2);
        // Gives both references back and clears the item's pointers. The cleared pointers are what
        // keeps the batch's destructor, at the end of this block, from releasing them again and
        // taking the count from 1 to 0 under the TRef.
        batch.ReleaseItems();
        EXPECT_EQ(chassis->GetRefCount(), 1);
        EXPECT_EQ(car->GetRefCount(), 1);
        EXPECT_EQ(batch.m_items[0].m_pChassisTexture, nullptr);
    }
    EXPECT_EQ(chassis->GetRefCount(), 1) << "not given back twice";
    {
        // ReleaseItems is not called for this batch, so its destructor alone has to bring the
        // count from 2 back to 1.
        TextureWriteData dropped(0, nullptr, 1);
        TextureWriteItem item;
        item.m_pChassisTexture = Held(chassis.Get());
        dropped.m_items.PushBack(item);
    }
    EXPECT_EQ(chassis->GetRefCount(), 1) << "a batch dropped unwritten gives its references back";
}

TEST_F(TextureSteps, WithoutThePoolABatchThatNeedsItFailsAndOneWithItsOwnTexturesDoesNot)
{
    TextureWriteData needy(0, nullptr, 1);
    // Run answers true although the batch fails: the result tells the sequence that the step needs
    // no further call, while the failure itself is carried by the data.
    EXPECT_TRUE(setup.Run(&needy));
    EXPECT_TRUE(needy.IsFailed());
    ZUN::TRef<ZUN::ITexture> source = Owned(16);
    TextureWriteData own(source.Get(), nullptr, 1);
    EXPECT_TRUE(setup.Run(&own));
    EXPECT_FALSE(own.IsFailed());
}

TEST_F(TextureSteps, ComposedItemsGetTheFinestMeshesOfTheBatchsMaterialsTheirBaseAndTheirTarget)
{
    auto material = [](const char* name) {
        auto* m = new ZUN::Material();
        // Materials are matched by the hash of their name, so this must be the same text as the id
        // put into m_materialIds below.
        m->SetNameId(CObjectId::HashOf(name));
        return ZUN::TRef<ZUN::Material>(m);
    };
    ZUN::TRef<ZUN::Material> body = material("CHASSIS@Car7"), glass = material("GLASS_FRONT@Car7");
    auto mesh = [](ZUN::Material* m) { return ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m)); };
    ZUN::TRef<ZUN::CObject3d> car(new ZUN::CObject3d());
    ZUN::TRef<ZUN::CLODModel3d> shell(new ZUN::CLODModel3d());
    // A model made with the second class id. The search has to treat it as a level-of-detail model
    // too, or door0 would be missing from the result.
    ZUN::TRef<ZUN::CLODModel3d> doors(new ZUN::CLODModel3d(ZUN::CLODModel3d::kClassLODModelSecond));
    ZUN::TRef<ZUN::CObject3d> plain(new ZUN::CObject3d());
    ZUN::TRef<ZUN::CMesh> shell0 = mesh(body.Get()), shellGlass = mesh(glass.Get()), shell1 = mesh(body.Get()),
                          door0 = mesh(body.Get()), loose = mesh(body.Get()), looseGlass = mesh(glass.Get());
    // The tree is car > shell > doors and car > plain. Six meshes hang in it: two of them fail on
    // the material, one on its level, and three remain.
    shell->AddLODMesh(0, shell0.Get());
    shell->AddLODMesh(0, shellGlass.Get());
    shell->AddLODMesh(1, shell1.Get());
    doors->AddLODMesh(0, door0.Get());
    plain->AddMesh(loose.Get());
    plain->AddMesh(looseGlass.Get());
    car->AddChild(shell.Get());
    shell->AddChild(doors.Get());
    car->AddChild(plain.Get());

    ZUN::TRef<ZUN::ITexture> source = Owned(64), chassis = Owned(32);
    ZUN::TRef<CComposedTexture> composed(new CComposedTexture());
    TextureWriteData batch(source.Get(), nullptr, 1);
    // The glass material is left out on purpose, so that the glass meshes show whether the filter
    // works.
    batch.m_materialIds.push_back(CObjectId("CHASSIS@Car7"));
    TextureWriteItem item;
    item.m_pVehicleObject = Held(car.Get());
    item.m_pChassisTexture = Held(chassis.Get());
    item.m_pComposedTexture = Held(composed.Get());
    batch.m_items.PushBack(item);

    std::vector<ZUN::CObject3d*> objects;
    std::vector<ZUN::CMesh*> meshes;
    TextureSetupStep::CollectMeshes(batch, car.Get(), &objects, &meshes);
    // The models' finest levels and the plain object's own mesh, each with the body's
    // material (the glass meshes and the shell's coarser level stay out).
    EXPECT_EQ(meshes, (std::vector<ZUN::CMesh*>{shell0.Get(), door0.Get(), loose.Get()}));
    // The two lists run in parallel: entry i of the objects owns entry i of the meshes. The order
    // is depth first, so the shell comes before its child, the doors, and both before the plain
    // object.
    EXPECT_EQ(objects, (std::vector<ZUN::CObject3d*>{shell.Get(), doors.Get(), plain.Get()}));

    EXPECT_TRUE(setup.Run(&batch));
    EXPECT_EQ(composed->GetSourceTexture(), chassis.Get());
    // The item named no texture of its own, so it was first given the batch's source texture, and
    // that became the target the composed texture is painted into.
    EXPECT_EQ(composed->GetTargetTexture(), source.Get());
}

TEST_F(TextureSteps, WritingProjectsFromTheInverseOfTheProjectionObjectAndPaintsEachItem)
{
    ZUN::TRef<ZUN::ITexture> source = Owned(64), chassis = Owned(64);
    ZUN::TRef<CComposedTexture> composed(new CComposedTexture());
    TextureWriteData batch(source.Get(), nullptr, 2);
    TextureWriteItem item;
    item.m_pChassisTexture = Held(chassis.Get());
    item.m_pComposedTexture = Held(composed.Get());
    batch.m_items.PushBack(item);
    // An item without a composed texture has nothing to paint. The writing step must pass over it
    // without failing the batch.
    batch.m_items.PushBack(TextureWriteItem{});
    ZUN::TRef<ZUN::CObject3d> projector(new ZUN::CObject3d());
    ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
    // The projection uses the inverse of this placement, so the translation (2, 0.5, -3) comes out
    // as (-2, -0.5, 3). It sits in row 3 of the matrix, where the checks below read x and z.
    placed.SetTranslation({2.0f, 0.5f, -3.0f});
    projector->SetLocalMatrix(placed);
    batch.m_pProjectionObject = projector.Get();
    batch.m_pRenderer = &renderer;
    // Set-up has to run before writing, since it gives the composed texture the source and target
    // that the painting uses.
    ASSERT_TRUE(setup.Run(&batch));

    device.BeginFrame();
    // Read after the set-up, so that a higher count can come only from the writing step.
    const uint32_t writes = source->GetWriteCount();
    EXPECT_TRUE(writing.Run(&batch));
    EXPECT_FALSE(batch.IsFailed());
    EXPECT_EQ(composed->GetReferenceTransform().m[3][0], -2.0f);
    EXPECT_EQ(composed->GetReferenceTransform().m[3][2], 3.0f);
    EXPECT_GT(source->GetWriteCount(), writes) << "the item was painted into the batch's texture";

    // This renderer has not been through InitWithTargets, so it has no device to paint with. The
    // step still answers true, and the batch is marked failed.
    CComposedTextureRender bare;
    batch.m_pRenderer = &bare;
    EXPECT_TRUE(writing.Run(&batch));
    EXPECT_TRUE(batch.IsFailed()) << "a renderer that cannot paint fails the batch";
}

namespace {

// A plain texture of 8-bit colour keeping `argb` in every texel of its one level, or (a
// `stripe` wide) a transparent picture with an opaque white band down its middle.
ZUN::TRef<ZUN::ITexture> Picture(uint32_t size, uint32_t argb, uint32_t stripe = 0)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    static_cast<ZUN::CTexture2D*>(t)->Create(size, size, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
    // The locked memory is filled as rows of size * 4 bytes without padding, and the pointer is
    // not used after UnlockLevel.
    auto* bytes = static_cast<uint8_t*>(t->LockLevel(0));
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // For a size of 16 and a stripe of 4 the band covers columns 6 to 9. With a stripe
            // given, `argb` is ignored.
            const bool band = stripe && x >= (size - stripe) / 2 && x < (size + stripe) / 2;
            const uint32_t c = stripe ? (band ? 0xFFFFFFFFu : 0u) : argb;
            uint8_t* p = bytes + (size_t(y) * size + x) * 4;
            // The bytes go in as blue, green, red, alpha: 0xFFC81E1E is stored as 1E, 1E, C8, FF.
            // The texel lambda in the test below puts them together in the same order.
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = uint8_t(c >> 24);
        }
    t->UnlockLevel(0);
    ZUN::TRef<ZUN::ITexture> held(t);
    ZUN::ObjectRef::Release(t);
    return held;
}

// A backend that draws nothing: the device is no longer one that only records.
class SilentBackend : public ZUN::IRenderBackend {
public:
    // Its mere presence on the device is what counts: the writing step then leaves the painting to
    // the GPU path, and no texel changes.
    void OnRecorded(ZUN::CRenderDevice&, const ZUN::RenderEvent&, ZUN::ITexture*) override {}
    bool Present(ZUN::CRenderDevice&) override { return false; }
};

} // namespace

// On a device that only records, a target keeping 8-bit colour (the work texture the car's
// body shows) gets the flat layers laid into it on the processor and then needs no
// conversion; a device with a backend paints on the GPU, and its painting, like that of a
// target of another format, is left to the conversion.
TEST_F(TextureSteps, WritingLaysTheFlatLayersIntoAnEightBitColourTarget)
{
    ZUN::TRef<ZUN::ITexture> chassis = Picture(16, 0xFFC81E1Eu), stripe = Picture(16, 0, 4);
    SilentBackend backend;
    // Only the first case meets both conditions for painting on the processor. Each of the others
    // breaks one of them.
    const struct {
        const char* what;
        uint32_t format;
        bool withBackend;
        bool painted;
    } cases[] = {
        {"a recording device, an 8-bit colour target", ZUN::kFormatColor, false, true},
        {"a device with a backend, an 8-bit colour target", ZUN::kFormatColor, true, false},
        {"a grey target", ZUN::kFormatL8, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A full chain for 32 texels has six levels, 32 down to 1, so level 5 checked at the end
        // is the last one.
        ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        static_cast<ZUN::CTexture2D*>(t)->Create(32, 32, ZUN::CTexture2D::kFullChain, c.format, 0, 0,
                                                 ZUN::kUsageMipTexture, 0, 0);
        ZUN::TRef<ZUN::ITexture> target(t);
        ZUN::ObjectRef::Release(t);
        ZUN::TRef<ZUN::ITexture> source = Owned(32);
        ZUN::TRef<CComposedTexture> composed(new CComposedTexture());
        CLayer2D band;
        band.SetTexture(stripe.Get());
        band.m_bEnabled = true;
        composed->AddLayerCopy(&band);
        TextureWriteData batch(source.Get(), target.Get(), 1);
        TextureWriteItem item;
        item.m_pChassisTexture = Held(chassis.Get());
        item.m_pComposedTexture = Held(composed.Get());
        batch.m_items.PushBack(item);
        batch.m_pRenderer = &renderer;
        ASSERT_TRUE(setup.Run(&batch));
        // Set for the writing step alone and taken off again right after it, so that the
        // conversion below runs on the same recording device in all three cases.
        device.SetBackend(c.withBackend ? &backend : nullptr);
        // The counts are totals that keep growing over the run, so the checks compare differences.
        // For the grey target neither total rises.
        const TextureWriting::PaintCounts before = TextureWriting::GetPaintCounts();
        EXPECT_TRUE(writing.Run(&batch));
        device.SetBackend(nullptr);
        EXPECT_FALSE(batch.IsFailed());
        EXPECT_EQ(batch.m_bPaintedOnProcessor, c.painted);
        const uint8_t* level = target->GetLevelData(0);
        EXPECT_EQ(level != nullptr, c.painted);
        const TextureWriting::PaintCounts after = TextureWriting::GetPaintCounts();
        EXPECT_EQ(after.onGpu - before.onGpu, c.withBackend ? 1u : 0u) << "painted on the GPU";
        EXPECT_EQ(after.onProcessor - before.onProcessor, c.painted ? 1u : 0u) << "painted on the processor";
        // Painted here, the target needs no conversion; otherwise the device converts into it.
        const size_t started = CTextureConversion::GetStartedCount();
        // True at once means the step found the target already painted. In the other cases the
        // first call starts one conversion and answers false because it is pending.
        EXPECT_EQ(compression.Run(&batch), c.painted);
        EXPECT_EQ(CTextureConversion::GetStartedCount(), started + (c.painted ? 0 : 1));
        // Finishes the conversion before its batch and textures go out of scope at the end of this
        // round.
        CTextureConversion::CompleteConversions(&device);
        // Without processor painting the target has no level data, and the lambda below would read
        // through a null pointer.
        if (!c.painted || !level) continue;
        const auto texel = [&](uint32_t x, uint32_t y) {
            const uint8_t* p = level + (size_t(y) * 32 + x) * 4;
            return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        };
        // The 16-texel pictures are stretched over 32 texels, so the band covers columns 12 to 19.
        // Column 3 lies well outside it and column 16 well inside, away from edges that filtering
        // could blend. The row does not matter, as both pictures are the same from top to bottom.
        EXPECT_EQ(texel(3, 20), 0xFFC81E1Eu) << "the chassis colour";
        EXPECT_EQ(texel(16, 20), 0xFFFFFFFFu) << "the layer's band";
        EXPECT_NE(target->GetLevelData(5), nullptr) << "every level painted";
    }
}

TEST_F(TextureSteps, CompressionConvertsEachBatchOnceAndRepeatsWhilePending)
{
    ZUN::TRef<ZUN::ITexture> source = Owned(64), target = Owned(64);
    TextureWriteData batch(source.Get(), target.Get(), 1);
    batch.m_pRenderer = &renderer;
    // A total over the whole run, so the test counts from its present value.
    const size_t started = CTextureConversion::GetStartedCount();
    EXPECT_FALSE(compression.Run(&batch)) << "pending: run again";
    EXPECT_TRUE(batch.m_bConversionPending);
    EXPECT_FALSE(compression.Run(&batch));
    EXPECT_EQ(CTextureConversion::GetStartedCount(), started + 1) << "not started again while pending";
    // Nothing finishes a conversion until this call. The next Run then sees the result, clears the
    // pending flag and answers true.
    CTextureConversion::CompleteConversions(&device);
    EXPECT_TRUE(compression.Run(&batch));
    EXPECT_FALSE(batch.m_bConversionPending);
    EXPECT_FALSE(batch.IsFailed());
    EXPECT_EQ(CTextureConversion::GetEngineState(target.Get()), 2);

    // A later batch into the same target (the livery after the chassis) converts its own
    // painting: the target converted before is no reason to keep the earlier one.
    TextureWriteData again(source.Get(), target.Get(), 1);
    again.m_pRenderer = &renderer;
    EXPECT_FALSE(compression.Run(&again)) << "the second painting is converted in its turn";
    EXPECT_EQ(CTextureConversion::GetStartedCount(), started + 2);
    CTextureConversion::CompleteConversions(&device);
    EXPECT_TRUE(compression.Run(&again));
    EXPECT_FALSE(again.IsFailed());
    EXPECT_EQ(CTextureConversion::GetStartedCount(), started + 2);

    TextureWriteData nowhere(source.Get(), nullptr, 1);
    EXPECT_TRUE(compression.Run(&nowhere)) << "no target: nothing to convert";
    EXPECT_FALSE(nowhere.IsFailed());
}

TEST_F(TextureSteps, ACompressionTheDeviceRefusesFailsTheBatch)
{
    ZUN::TRef<ZUN::ITexture> source = Owned(64), target = Owned(64);
    const size_t started = CTextureConversion::GetStartedCount();
    // The step can get its device from the batch's renderer or from the manager's engine. This
    // batch has neither.
    TextureWriteData noDevice(source.Get(), target.Get(), 1);
    EXPECT_TRUE(compression.Run(&noDevice));
    EXPECT_TRUE(noDevice.IsFailed()) << "no renderer, and the manager has no engine";
    // The cast selects the constructor taking a source texture, here none; a plain 0 would name
    // pool slot 0 instead.
    TextureWriteData unpainted(static_cast<ZUN::ITexture*>(nullptr), target.Get(), 1);
    unpainted.m_pRenderer = &renderer;
    EXPECT_TRUE(compression.Run(&unpainted));
    EXPECT_TRUE(unpainted.IsFailed()) << "nothing was painted to convert";
    // Both batches were refused before any conversion started, so the total has not moved and the
    // target's status word is still 0.
    EXPECT_EQ(CTextureConversion::GetStartedCount(), started);
    EXPECT_EQ(CTextureConversion::GetStatusWord(target.Get()), 0u);
}

} // namespace
