// The blit and screen-capture sections: the off-screen image drawn onto the output, the
// one-time depth copy only for entries that read depth, and photo mode's one-shot picture
// into two textures with the waiting side told once.
#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/sections/BlitTextureToViewportRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/ScreenCaptureRenderSection.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"

using namespace RenderLib;
using ZUN::RenderEventKind;

namespace {

// Stands in for the side that waits for a picture. It counts how often it was told and keeps a
// reference to the last texture, so a test can still inspect that texture after Render has
// returned. A null picture is recorded as a failure.
struct Waiter {
    void OnPicture(ZUN::ITexture* picture)
    {
        ++calls;
        ZUN::AssignRef(last, picture);
        failed = picture == nullptr;
    }
    ~Waiter() { ZUN::ObjectRef::Release(last); }
    int calls = 0;
    bool failed = false;
    ZUN::ITexture* last = nullptr;
};

// Fixture for sections that draw onto whatever the device has bound. SetUp binds m_output as the
// colour target, the helpers build sections and textures, and both vectors hold one reference per
// entry that TearDown gives back. Nothing made through the helpers may be released by a test
// itself.
class CaptureSections : public TWorldFixture<> {
protected:
    void SetUp() override
    {
        TWorldFixture<>::SetUp();
        // Must run before the first NewSection, which looks its section up by class id.
        RegisterWorldConstructionKinds();
        m_output = NewTexture(1024, 576);
        m_input = NewTexture(1024, 576);
        m_icon = NewTexture(320, 176);
        m_upload = NewTexture(1280, 720);
        m_context.Open(&m_device);
        // Colour only, with no depth target. The sections under test are given no output colour of
        // their own, so this binding is where their draws land.
        m_context.SetRenderTarget(m_output, nullptr);
    }
    void TearDown() override
    {
        // The order matters: the target context lets go while its texture is still alive, then
        // each section drops its links before its last fixture reference goes, then the textures,
        // and the world that the sections were initialised with comes down last.
        m_context.Close();
        for (CWorldRenderSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        for (ZUN::ITexture* t : m_textures) ZUN::ObjectRef::Release(t);
        TWorldFixture<>::TearDown();
    }
    ZUN::ITexture* NewTexture(uint32_t w, uint32_t h)
    {
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. The texture is still recorded afterwards, so it is released even when the check
        // fails.
        EXPECT_EQ(t->Create(w, h, 1, ZUN::kFormatColor, 0, 1, ZUN::kUsageTexture, 0, 0), 1);
        m_textures.push_back(t);
        return t;
    }
    template <typename Section>
    Section* NewSection()
    {
        auto* s = static_cast<Section*>(CreateRenderSectionById(Section::kClassId, kPlugInSort, kSorterNone, 0));
        EXPECT_NE(s, nullptr);
        // This is the reference TearDown releases; it is taken before the pointer goes into the
        // vector.
        ZUN::ObjectRef::AddRef(s);
        m_sections.push_back(s);
        // Both bits are on from the start, so a test that wants a section not to draw has to clear
        // kEnableRender itself.
        s->SetEnableFlags(kEnableUpdate | kEnableRender);
        s->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        return s;
    }
    // Hands a section its textures for the coming frames. The colour is the image to draw, depth
    // is the output depth, and a non-null inputDepth makes the section an entry that reads depth.
    // Null leaves a slot empty.
    void Inputs(CWorldRenderSection* s, ZUN::ITexture* colour, ZUN::ITexture* depth, ZUN::ITexture* inputDepth)
    {
        TargetSet set;
        ZUN::AssignRef(set.inputColour, colour);
        ZUN::AssignRef(set.depth, depth);
        ZUN::AssignRef(set.inputDepth, inputDepth);
        s->SetTargets(&m_device, set);
    }
    int RenderFrame(CWorldRenderSection* s)
    {
        // Starts a fresh event list, so the events and counts read after this call belong to this
        // one frame.
        m_device.BeginFrame();
        return s->Render(&m_device, nullptr, nullptr, 0, 0.0f, 0.0f);
    }
    // Collects the frame's events of one kind in the order they happened. The pointers lead into
    // the device's own list, so they have to be read before the next RenderFrame.
    std::vector<const ZUN::RenderEvent*> Events(RenderEventKind kind) const
    {
        std::vector<const ZUN::RenderEvent*> out;
        for (const ZUN::RenderEvent& e : m_device.GetEvents())
            if (e.kind == kind) out.push_back(&e);
        return out;
    }
    bool WrittenThisFrame(const ZUN::ITexture* t) const
    {
        // The write count is checked first because the frame number of the last write means
        // nothing for a texture that was never written.
        return t->GetWriteCount() > 0 && t->GetLastWriteFrame() == m_device.GetFrame();
    }

    ZUN::CRenderDevice m_device;
    ZUN::CRenderDeviceTargetContext m_context;
    std::vector<ZUN::ITexture*> m_textures;
    std::vector<CWorldRenderSection*> m_sections;
    ZUN::ITexture* m_output = nullptr;
    ZUN::ITexture* m_input = nullptr;
    ZUN::ITexture* m_icon = nullptr;
    ZUN::ITexture* m_upload = nullptr;
};

TEST_F(CaptureSections, BothKindsAreMadeByTheirClassIdWithNothingHeld)
{
    auto* blit = NewSection<BlitTextureToViewportRenderSection>();
    auto* capture = NewSection<ScreenCaptureRenderSection>();
    // Literal ids, because NewSection already goes through kClassId: comparing with that constant
    // would not notice if its value changed.
    EXPECT_EQ(blit->GetClassId(), 0xCC79C4D9u);
    EXPECT_EQ(capture->GetClassId(), 0xDB3C4933u);
    EXPECT_TRUE(blit->HasTrait());
    EXPECT_TRUE(capture->HasTrait());
    EXPECT_EQ(capture->GetCaptureTexture(), nullptr);
    EXPECT_EQ(capture->GetSecondCaptureTexture(), nullptr);
    EXPECT_EQ(capture->m_pCompletion, nullptr);
}

TEST_F(CaptureSections, TheBlitDrawsTheInputOverTheWholeOutputOnlyWhileTheRenderBitIsSet)
{
    auto* blit = NewSection<BlitTextureToViewportRenderSection>();
    Inputs(blit, m_input, nullptr, nullptr);
    EXPECT_EQ(RenderFrame(blit), 1);
    auto draws = Events(RenderEventKind::kDraw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->source, m_input->GetSerial());
    EXPECT_EQ(draws[0]->targets[0], m_output->GetSerial());
    const ZUN::SUserQuad& q = draws[0]->GetQuad();
    EXPECT_EQ(q.colour.ToARGB(), 0xFFFFFFFFu);
    // Corners 0 and 3 sit at -1 and 1, the two edges of clip space, so the quad spans the full
    // width.
    EXPECT_EQ(q.x[0], -1.0f);
    EXPECT_EQ(q.x[3], 1.0f);
    EXPECT_EQ(q.filters[0], 2u);
    EXPECT_EQ(q.address[1], 2u);

    blit->SetEnableFlags(kEnableUpdate);
    // Render answers 1 although nothing is drawn, so the result alone does not prove a draw; the
    // event count below does.
    EXPECT_EQ(RenderFrame(blit), 1);
    EXPECT_EQ(m_device.GetEventCount(), 0u);
}

TEST_F(CaptureSections, TheDepthCopyIsAskedOnlyByEntriesThatReadDepth)
{
    ZUN::ITexture* noAA = m_targets->GetTarget(kTargetSceneDepthNoAA);
    ZUN::ITexture* scene = m_targets->GetTarget(kTargetSceneDepth);
    ASSERT_NE(noAA, nullptr);
    ASSERT_NE(scene, nullptr);
    ZUN::TextureUtils* utils = m_targets->GetTextureUtils();
    struct Row {
        bool readsDepth;
        ZUN::ITexture* outputDepth;
        uint32_t copies;
    };
    // A copy needs both halves: an entry that reads depth and an output depth that is one of the
    // two scene depth targets. The icon texture is neither of them, so the third row expects 0
    // even though it reads depth.
    const Row rows[] = {
        {true, noAA, 1},     {true, scene, 1},      {true, m_icon, 0},
        {false, noAA, 0},    {false, scene, 0},     {true, nullptr, 0},
    };
    for (const Row& row : rows) {
        auto* blit = NewSection<BlitTextureToViewportRenderSection>();
        Inputs(blit, m_input, row.outputDepth, row.readsDepth ? m_input : nullptr);
        // Forgets the copies of earlier rows. The depth copy is made once, so without this the
        // second row could count 0 just because the first had already asked for it.
        m_targets->ResetDepthBlits();
        // The blit counter keeps running across rows, so only the difference is compared.
        const uint32_t before = utils->GetBlitCount();
        RenderFrame(blit);
        EXPECT_EQ(utils->GetBlitCount() - before, row.copies)
            << "reads depth " << row.readsDepth << ", output depth " << (row.outputDepth ? row.outputDepth->GetSerial() : 0);
    }
}

TEST_F(CaptureSections, AnArmedCaptureFillsBothTexturesInOneFrameAndMustBeArmedAgain)
{
    auto* capture = NewSection<ScreenCaptureRenderSection>();
    Inputs(capture, m_input, nullptr, nullptr);
    Waiter waiter;
    ScreenCaptureRenderSection::Completion* done =
        MemNew<ZUN::GFunctor1C<Waiter, ZUN::ITexture*>>(&waiter, &Waiter::OnPicture);
    // Setting this texture is what arms the section. A functor alone does not, as the unarmed test
    // below shows.
    capture->SetCaptureTexture(m_icon);
    capture->SetSecondCaptureTexture(m_upload);
    capture->m_pCompletion = done;
    EXPECT_TRUE(capture->IsArmed());

    EXPECT_EQ(RenderFrame(capture), 1);
    EXPECT_TRUE(WrittenThisFrame(m_icon));
    EXPECT_TRUE(WrittenThisFrame(m_upload));
    EXPECT_EQ(waiter.calls, 1);
    ASSERT_NE(waiter.last, nullptr);
    // A copy, not the output the next frame draws over.
    EXPECT_NE(waiter.last, m_output);
    EXPECT_EQ(waiter.last->GetWidth(), m_output->GetWidth());
    EXPECT_EQ(waiter.last->GetHeight(), m_output->GetHeight());
    EXPECT_TRUE(WrittenThisFrame(waiter.last));
    // Disarmed: render bit clear, first texture and functor gone, the second kept.
    EXPECT_FALSE(capture->IsArmed());
    EXPECT_EQ(capture->GetEnableFlags() & kEnableRender, 0u);
    EXPECT_EQ(capture->GetCaptureTexture(), nullptr);
    EXPECT_EQ(capture->m_pCompletion, nullptr);
    EXPECT_EQ(capture->GetSecondCaptureTexture(), m_upload);

    // Drawn again without arming: the textures are left alone and nobody is told.
    capture->SetEnableFlags(kEnableUpdate | kEnableRender);
    // The render bit had to be set again first, since disarming cleared it; otherwise the frame
    // would be skipped and prove nothing. m_upload is still attached, yet without the first
    // texture it is not written either.
    RenderFrame(capture);
    EXPECT_FALSE(WrittenThisFrame(m_icon));
    EXPECT_FALSE(WrittenThisFrame(m_upload));
    EXPECT_EQ(waiter.calls, 1);
    // The section only dropped its pointer to the functor, so the test still owns it and frees it
    // here.
    MemDeleteObject(done);
}

TEST_F(CaptureSections, TheCapturedPictureIsOpaqueWithOrWithoutAnInputImage)
{
    // With an input: cleared to opaque black with every channel writable, then the colour
    // channels only.
    auto* withInput = NewSection<ScreenCaptureRenderSection>();
    Inputs(withInput, m_input, nullptr, nullptr);
    withInput->SetCaptureTexture(m_icon);
    // No functor is set in this test: a capture works without a waiting side.
    RenderFrame(withInput);
    auto clears = Events(RenderEventKind::kClear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]->colour.ToARGB(), 0xFF000000u);
    EXPECT_EQ(clears[0]->targets[0], m_output->GetSerial());
    EXPECT_EQ(clears[0]->flags, uint32_t(ZUN::kClearColor));
    auto draws = Events(RenderEventKind::kDraw);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0]->source, m_input->GetSerial());
    // The mask is a bit set: 7 is the three colour channels, 8 is alpha and 15 is all four. The
    // clear to 0xFF000000 left alpha at 255, and mask 7 keeps it there whatever alpha the input
    // image holds.
    EXPECT_EQ(draws[0]->GetQuad().colourWrite, 7u) << "alpha masked off while the image is drawn";
    // The copy into the texture writes every channel.
    EXPECT_EQ(draws[1]->targets[0], m_icon->GetSerial());
    EXPECT_EQ(draws[1]->source, m_output->GetSerial());
    EXPECT_EQ(draws[1]->GetQuad().colourWrite, 15u);

    // Without an input: an untextured opaque quad into the alpha channel only.
    auto* noInput = NewSection<ScreenCaptureRenderSection>();
    Inputs(noInput, nullptr, nullptr, nullptr);
    noInput->SetCaptureTexture(m_icon);
    RenderFrame(noInput);
    // With no input, what the output already shows is the picture, and a clear would wipe it out.
    EXPECT_TRUE(Events(RenderEventKind::kClear).empty());
    draws = Events(RenderEventKind::kDraw);
    ASSERT_GE(draws.size(), 1u);
    EXPECT_EQ(draws[0]->source, 0u);
    EXPECT_EQ(draws[0]->GetQuad().colour.a, 255u);
    EXPECT_EQ(draws[0]->GetQuad().colourWrite, 8u);
    EXPECT_EQ(draws[0]->targets[0], m_output->GetSerial());
    // Every state the capture changed is back afterwards.
    EXPECT_EQ(m_device.GetOpenStateContexts(), 0);
    // The copy had m_icon bound as its target in between, so finding m_output here shows that the
    // binding was put back.
    EXPECT_EQ(m_device.GetBoundColor(0), m_output);
}

TEST_F(CaptureSections, AnUnarmedCaptureDrawsNothingAndTellsAWaitingSideItFailed)
{
    auto* capture = NewSection<ScreenCaptureRenderSection>();
    Inputs(capture, m_input, nullptr, nullptr);
    Waiter waiter;
    ScreenCaptureRenderSection::Completion* done =
        MemNew<ZUN::GFunctor1C<Waiter, ZUN::ITexture*>>(&waiter, &Waiter::OnPicture);
    // Only the waiting side is set, with no texture to fill. It must still get an answer, or it
    // would wait forever.
    capture->m_pCompletion = done;
    EXPECT_EQ(RenderFrame(capture), 1);
    EXPECT_EQ(m_device.GetEventCount(), 0u);
    EXPECT_EQ(capture->GetEnableFlags() & kEnableRender, 0u);
    EXPECT_EQ(waiter.calls, 1);
    EXPECT_TRUE(waiter.failed);
    EXPECT_EQ(capture->m_pCompletion, nullptr);
    MemDeleteObject(done);
}

TEST_F(CaptureSections, ACaptureWithNothingBoundFailsInsteadOfHandingOnNothing)
{
    // Leaves no colour target bound, so the armed capture has no output to copy from. The texture
    // and functor are set as usual, which makes the missing output the only cause of the failure.
    m_context.Close();
    auto* capture = NewSection<ScreenCaptureRenderSection>();
    Inputs(capture, nullptr, nullptr, nullptr);
    Waiter waiter;
    ScreenCaptureRenderSection::Completion* done =
        MemNew<ZUN::GFunctor1C<Waiter, ZUN::ITexture*>>(&waiter, &Waiter::OnPicture);
    capture->SetCaptureTexture(m_icon);
    capture->m_pCompletion = done;
    RenderFrame(capture);
    EXPECT_EQ(waiter.calls, 1);
    EXPECT_TRUE(waiter.failed);
    // A failed capture is disarmed as well, so it is not tried again on the next frame.
    EXPECT_FALSE(capture->IsArmed());
    MemDeleteObject(done);
}

} // namespace
