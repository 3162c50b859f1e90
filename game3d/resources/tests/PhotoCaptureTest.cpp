// Photo mode's capture graph on a world: the entries and their first values, a capture from
// preparation to the three compressed images, the refusals that keep a running capture's
// textures, and the teardown when photo mode ends.
#include <gtest/gtest.h>

#include "platform/render/TextureFromMemory.h"

#include "game3d/resources/CompressTexture.h"
#include "game3d/resources/GetScreenShotCommand.h"
#include "game3d/resources/PhotoCapture.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/genericlib/BufferMemoryAllocator.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/tests/WorldFixture.h"

using namespace RenderLib;

namespace {

// Hashes of the names SetUp gives the scene and the section. Prepare finds both by these values,
// so the texts have to stay equal to those passed to SetName.
const uint64_t kScene = ZUN::Hash64("PhotoScene");
const uint64_t kSection = ZUN::Hash64("PhotoMode");

class PhotoCaptureTest : public TWorldFixture<> {
protected:
    // Builds a world with one scene whose entry draws the capture section, and draws one frame so
    // that a test starts from a world that has already run.
    void SetUp() override
    {
        TWorldFixture<>::SetUp();
        // Picture, icon and upload image compressed side by side (the program's first
        // initialisation sizes the shared allocator).
        ASSERT_TRUE(ZUN::CBufferMemoryAllocator::GetInstance()->Initialise(16 * 1024 * 1024));
        // Checked apart from Initialise, because an earlier initialisation in the same program may
        // have fixed a smaller size.
        ASSERT_GE(ZUN::CBufferMemoryAllocator::GetInstance()->GetBufferSize(), size_t(8 * 1024 * 1024));
        m_worker.Start(m_engine->GetThreadManager());
        // A scene drawing an opaque section, then the capture section reading its image.
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        // The factory is asked for this class by its id, which is what makes the downcast valid;
        // the id and the cast type have to change together.
        m_capture = static_cast<ScreenCaptureRenderSection*>(
            CreateRenderSectionById(kSectionScreenCapture, kPlugInNone, kSorterNone, kReflectionNone));
        ASSERT_NE(m_capture, nullptr);
        m_capture->SetName("PhotoMode");
        m_world->AttachRenderSection("Photo", m_capture);
        entries.EmplaceBack(m_capture, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
        m_scene = MemNew<CDefaultWorldScene>();
        m_scene->SetName("PhotoScene");
        m_world->AddScene(m_scene, entries, nullptr);
        m_world->SetEnabledAll(ZUN::kWorldAll);
        Frame();
    }
    // Photo mode goes first, while the worker and the world it uses still exist. The worker stops
    // before the allocator is emptied, so no compression is still at work in its memory, and the
    // base fixture goes last.
    void TearDown() override
    {
        m_photo.Shutdown();
        Frame();
        m_worker.Stop();
        ZUN::CBufferMemoryAllocator::GetInstance()->Reset();
        TWorldFixture<>::TearDown();
    }
    // Frames until the executor stops running, a millisecond apart so that a loaded machine's
    // worker gets to the compressions (bounded at about ten seconds).
    int RunCapture(int maxFrames = 10000)
    {
        // Reaching the limit is not reported here: the loop just ends. Callers therefore check for
        // kFinished afterwards instead of relying on the return.
        int frames = 0;
        while (frames < maxFrames && m_photo.IsRunning()) {
            Frame();
            ++frames;
            ZUN::Sleep(1);
        }
        return frames;
    }

    WorkingThread m_worker;
    PhotoCapture m_photo;
    ScreenCaptureRenderSection* m_capture = nullptr;
    CWorldScene* m_scene = nullptr;
};

TEST_F(PhotoCaptureTest, SetupMakesTheFourteenEntriesAndASecondSetupChangesNothing)
{
    EXPECT_TRUE(m_photo.Reset()) << "a reset before any set-up has nothing to reset";
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    CommandsExecutor* executor = m_photo.GetExecutor();
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->GetCommandCount(), 4u);
    EXPECT_EQ(executor->GetState(), CommandsExecutor::kReady);
    CommandData* table = m_photo.GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 14u);
    // Find gives the table's entry and m_value its content. After set-up the entry exists but
    // holds no texture, so the two are checked separately.
    for (const char* name : {"OutputTexture", "IconTexture", "UploadOutputTexture"}) {
        ASSERT_NE(m_photo.Find<ZUN::ITexture*>(name), nullptr) << name;
        EXPECT_EQ(m_photo.Find<ZUN::ITexture*>(name)->m_value, nullptr) << name;
    }
    EXPECT_NE(m_photo.Find<SceneEntry*>("WRSScreenCapture"), nullptr);
    EXPECT_NE(m_photo.Find<CWorldScene*>("SceneScreenCapture"), nullptr);
    for (const char* name : {"OutputBufferSize", "IconOutputBufferSize", "UploadOutputBufferSize"})
        EXPECT_NE(m_photo.Find<uint32_t>(name), nullptr) << name;

    // A repeated set-up succeeds without building anew: the same executor and table remain, and
    // neither commands nor entries are added twice.
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    EXPECT_EQ(m_photo.GetExecutor(), executor);
    EXPECT_EQ(m_photo.GetTable(), table);
    EXPECT_EQ(table->GetCount(), 14u);
    EXPECT_EQ(executor->GetCommandCount(), 4u);
}

TEST_F(PhotoCaptureTest, APreparationMakesBothTexturesAndSetsTheFormatsAndClearsTheOutputs)
{
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    // A leftover value, so that the zero expected below has to come from the preparation and not
    // from the first set-up.
    m_photo.Find<uint32_t>("OutputBufferSize")->m_value = 77;
    // Cleared first, so that the 3 read after the preparation shows that Prepare switched the
    // scene on.
    m_scene->SetFlags(0);
    ASSERT_EQ(m_photo.Prepare(m_world, kScene, kSection), 0);
    EXPECT_EQ(m_scene->GetFlags(), 3u);
    EXPECT_EQ(m_photo.Find<CWorldScene*>("SceneScreenCapture")->m_value, m_scene);
    ASSERT_NE(m_photo.Find<SceneEntry*>("WRSScreenCapture")->m_value, nullptr);
    EXPECT_EQ(m_photo.Find<SceneEntry*>("WRSScreenCapture")->m_value->section, m_capture);
    EXPECT_EQ(m_photo.Find<ZUN::eSaveTexture>("TextureFormat")->m_value, 3);
    EXPECT_EQ(m_photo.Find<ZUN::eSaveTexture>("IconTextureFormat")->m_value, 2);
    EXPECT_EQ(m_photo.Find<ZUN::eSaveTexture>("UploadTextureFormat")->m_value, 4) << "the upload image is packed";
    for (const char* name : {"OutputBufferSize", "IconOutputBufferSize", "UploadOutputBufferSize"})
        EXPECT_EQ(m_photo.Find<uint32_t>(name)->m_value, 0u) << name;
    for (const char* name : {"OutputBuffer", "IconOutputBuffer", "UploadOutputBuffer"})
        EXPECT_EQ(m_photo.Find<uint8_t*>(name)->m_value, nullptr) << name;
    // The icon and upload textures exist as soon as Prepare returns. The picture's own texture is
    // looked at after a finished run, in the next test.
    ZUN::ITexture* icon = m_photo.Find<ZUN::ITexture*>("IconTexture")->m_value;
    ZUN::ITexture* upload = m_photo.Find<ZUN::ITexture*>("UploadOutputTexture")->m_value;
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(icon->GetWidth(), 320u);
    EXPECT_EQ(icon->GetHeight(), 176u);
    EXPECT_EQ(upload->GetWidth(), 1280u);
    EXPECT_EQ(upload->GetHeight(), 720u);
    EXPECT_EQ(icon->GetClassId(), 0x5DF033FBu);
    EXPECT_EQ(icon->GetFormat(), 2u);
    EXPECT_EQ(icon->GetUsage(), 4u);
}

TEST_F(PhotoCaptureTest, ACaptureRunsFromPreparationToTheThreeCompressedImages)
{
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    // The second round shows that a finished graph can be prepared again without another set-up or
    // a reset.
    for (int photo = 0; photo < 2; ++photo) {
        SCOPED_TRACE(photo);
        ASSERT_EQ(m_photo.Prepare(m_world, kScene, kSection), 0);
        RunCapture();
        ASSERT_EQ(m_photo.GetExecutor()->GetState(), CommandsExecutor::kFinished);
        ZUN::ITexture* picture = m_photo.Find<ZUN::ITexture*>("OutputTexture")->m_value;
        ASSERT_NE(picture, nullptr);
        // The picture is not packed: its size is 24 bytes plus three for each pixel. At 1280 x 720
        // that would be 24 + 2764800 = 2764824 bytes.
        const uint32_t pictureBytes = 24u + picture->GetWidth() * picture->GetHeight() * 3u;
        EXPECT_EQ(m_photo.Find<uint32_t>("OutputBufferSize")->m_value, pictureBytes);
        // The photo site's upload image is packed: a 1280 x 720 picture under the site's 1 MiB,
        // read back to its size.
        const uint32_t uploadBytes = m_photo.Find<uint32_t>("UploadOutputBufferSize")->m_value;
        EXPECT_GT(uploadBytes, 24u);
        // The limit is 1048576 bytes, well under the 2764824 that the same picture takes at three
        // bytes a pixel, so an unpacked upload image fails here.
        EXPECT_LE(uploadBytes, 1u << 20);
        ZUN::SMemoryImageInfo upload;
        EXPECT_TRUE(ZUN::ReadMemoryImageInfo(m_photo.Find<uint8_t*>("UploadOutputBuffer")->m_value, uploadBytes, &upload));
        EXPECT_EQ(upload.width, 1280u);
        EXPECT_EQ(upload.height, 720u);
        EXPECT_GT(m_photo.Find<uint32_t>("IconOutputBufferSize")->m_value, 24u);
        for (const char* name : {"OutputBuffer", "IconOutputBuffer", "UploadOutputBuffer"})
            EXPECT_NE(m_photo.Find<uint8_t*>(name)->m_value, nullptr) << name;
        // The picture was taken once and the scene handed back.
        EXPECT_FALSE(m_capture->IsArmed());
        EXPECT_EQ(m_capture->m_pCompletion, nullptr);
        EXPECT_EQ(m_scene->GetFlags(), 0u);
        EXPECT_EQ(m_capture->GetEnableFlags(), 0u);
        // Emptied after the checks that read the images, so that the second round finds the whole
        // buffer free again.
        ZUN::CBufferMemoryAllocator::GetInstance()->Reset();
    }
    EXPECT_TRUE(m_photo.Reset());
}

TEST_F(PhotoCaptureTest, PreparationsWithoutTheSceneTheSectionOrWhileACaptureRunsAreRefused)
{
    EXPECT_EQ(m_photo.Prepare(m_world, kScene, kSection), PhotoCapture::kPrepareRefused) << "before set-up";
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    // Three refusals with one thing missing in each: the scene, the section, then the world.
    EXPECT_EQ(m_photo.Prepare(m_world, ZUN::Hash64("Elsewhere"), kSection), PhotoCapture::kPrepareRefused);
    EXPECT_EQ(m_photo.Prepare(m_world, kScene, ZUN::Hash64("Nothing")), PhotoCapture::kPrepareRefused);
    EXPECT_EQ(m_photo.Prepare(nullptr, kScene, kSection), PhotoCapture::kPrepareRefused);
    EXPECT_EQ(m_photo.Find<CWorldScene*>("SceneScreenCapture")->m_value, nullptr) << "a refusal changes nothing";
    EXPECT_EQ(m_photo.Find<ZUN::ITexture*>("IconTexture")->m_value, nullptr);

    ASSERT_EQ(m_photo.Prepare(m_world, kScene, kSection), 0);
    // Kept to compare with after the refused call: a preparation that went ahead would have put a
    // new texture into the entry.
    ZUN::ITexture* icon = m_photo.Find<ZUN::ITexture*>("IconTexture")->m_value;
    ASSERT_TRUE(m_photo.IsRunning());
    EXPECT_EQ(m_photo.Prepare(m_world, kScene, kSection), PhotoCapture::kPrepareRefused);
    EXPECT_EQ(m_photo.Find<ZUN::ITexture*>("IconTexture")->m_value, icon) << "the running capture keeps its textures";
    // Running to the end shows that the refused call did not disturb the capture under way.
    RunCapture();
    EXPECT_EQ(m_photo.GetExecutor()->GetState(), CommandsExecutor::kFinished);
}

TEST_F(PhotoCaptureTest, ATextureThatCannotBeMadeRefusesThePreparation)
{
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    // The second argument is the width, so this refuses the 1280 wide upload texture and lets the
    // 320 wide icon through. The filter is shared by the whole program, hence the saved old one.
    ZUN::ITexture::CreateFilter old = ZUN::ITexture::SetCreateFilter(
        [](uint32_t, uint32_t w, uint32_t, uint32_t, uint32_t) { return w != 1280u; });
    // An expectation and not an assertion, so that the filter is put back even when this fails.
    EXPECT_EQ(m_photo.Prepare(m_world, kScene, kSection), PhotoCapture::kPrepareRefused);
    ZUN::ITexture::SetCreateFilter(old);
    // The icon could be made, yet its entry stays empty: the preparation takes effect as a whole
    // or not at all.
    EXPECT_EQ(m_photo.Find<ZUN::ITexture*>("IconTexture")->m_value, nullptr);
    EXPECT_FALSE(m_photo.IsRunning());
}

TEST_F(PhotoCaptureTest, ShutdownOfAFreshObjectOrTwiceDeletesNothingAndLeavesItReusable)
{
    m_photo.Shutdown();
    EXPECT_EQ(m_photo.GetExecutor(), nullptr);
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    ASSERT_EQ(m_photo.Prepare(m_world, kScene, kSection), 0);
    RunCapture();
    m_photo.Shutdown();
    EXPECT_EQ(m_photo.GetExecutor(), nullptr);
    EXPECT_EQ(m_photo.GetTable(), nullptr);
    // With the table gone Find returns no entry at all, unlike after set-up, where the entry
    // exists with an empty value.
    EXPECT_EQ(m_photo.Find<ZUN::ITexture*>("IconTexture"), nullptr);
    m_photo.Shutdown();
    // Set up again, it captures again.
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    ASSERT_EQ(m_photo.Prepare(m_world, kScene, kSection), 0);
    RunCapture();
    EXPECT_EQ(m_photo.GetExecutor()->GetState(), CommandsExecutor::kFinished);
}

TEST_F(PhotoCaptureTest, EndingPhotoModeMidCaptureDisarmsTheSectionBeforeTheCommandGoes)
{
    ASSERT_TRUE(m_photo.Setup(m_engine->GetThreadManager(), &m_worker));
    // Hooks without drawing: the armed section waits for a frame that never comes.
    ASSERT_EQ(m_photo.Prepare(m_world, kScene, kSection), 0);
    // Runs the thread manager's commands without the fixture's Frame, so the section is armed but
    // not drawn. It stops as soon as the completion is set and gives up after twenty rounds.
    for (int i = 0; i < 20 && !m_capture->m_pCompletion; ++i) m_engine->GetThreadManager()->RunFrame();
    ASSERT_NE(m_capture->m_pCompletion, nullptr) << "the screenshot command armed the section";
    EXPECT_TRUE(m_capture->IsArmed());
    m_photo.Shutdown();
    // The section belongs to the world and outlives the command that armed it. A completion left
    // here would point at a deleted object and be called on the next draw.
    EXPECT_EQ(m_capture->m_pCompletion, nullptr);
    EXPECT_EQ(m_capture->GetCaptureTexture(), nullptr);
    // Drawn later, the section calls nobody.
    m_scene->SetFlags(3);
    m_capture->SetEnableFlags(3);
    Frame();
    Frame();
}

} // namespace
