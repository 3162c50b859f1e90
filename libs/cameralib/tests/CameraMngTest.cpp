/*
 * Runs the camera manager frame by frame and checks what reaches the engine camera, the 3D world
 * and the listeners. UpdateFrame lets the selected camera write into the shared CameraContext,
 * then passes the result on and compares it with the previous frame to report cuts and flag
 * changes. Most tests therefore change a camera value, run one frame and look at the counters,
 * often running a second frame to prove that a steady state reports nothing. The remaining tests
 * build their own manager to cover tone corrections, target switches and listener lifetime.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CameraTestKinds.h"
#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

using namespace camtest;

namespace mngtest {

struct CountingListener : CXR_CameraMng::Listener {
    int cuts = 0, targets = 0, flagChanges = 0;
    CXR_CameraMng::FlagsChange lastFlags{};
    void OnCut(const void*) override { ++cuts; }
    void OnTargetChanged(const CXR_CameraMng::TargetChange&) override { ++targets; }
    void OnFrameFlagsChanged(const CXR_CameraMng::FlagsChange& c) override
    {
        ++flagChanges;
        lastFlags = c;
    }
};

// A camera that counts its activations and lets the test steer its result.
struct SteeredCamera : CXR_Camera {
    // Static, so a test can steer the camera without holding a pointer to it. The values would
    // carry over from one test to the next, which is why SetUp resets them all.
    static inline int activations = 0;
    static inline ZUN::GVector3 eye{0, 0, -5}, look{0, 0, 0};
    static inline float lodFov = -1.0f;
    static inline int flags = 0;
    static inline bool setLookBack = false;
    void Activate(CameraContext& c) override
    {
        ++activations;
        CXR_Camera::Activate(c);
    }
    void Update(CameraContext& c) override
    {
        // The base runs first so that the values written below win over its own.
        CXR_Camera::Update(c);
        c.position = eye;
        c.interest = look;
        c.lodFovDeg = lodFov;
        c.frameFlags |= flags;
        // Only ever sets the flag. With setLookBack off, whatever the context already holds stays
        // in force.
        if (setLookBack) c.lookBack = true;
    }
};

struct Frame : ::testing::Test {
    // Declared first and so destroyed last: the factories are still installed while the manager
    // and its camera go away.
    InstallFactories f;
    CXR_CameraMng::SXR_Params params;
    CXR_CameraMng mng;
    ZUN::CCamera engineCamera;
    CountingListener listener;
    void SetUp() override
    {
        SteeredCamera::activations = 0;
        SteeredCamera::eye = {0, 0, -5};
        SteeredCamera::look = {0, 0, 0};
        SteeredCamera::lodFov = -1.0f;
        SteeredCamera::flags = 0;
        SteeredCamera::setLookBack = false;
        mng.SetParams(&params);
        mng.Initialise();
        auto* cam = MemNew<SteeredCamera>();
        cam->SetParams(&camParams);
        mng.AddEntry(cam);
        // Subscribed before any frame has run, so the cut made by the first switch is included in
        // the count.
        listener.Subscribe(&mng);
        ZUN::SViewport vp;
        vp.Width = 1280;
        vp.Height = 720;
        engineCamera.SetViewport(vp);
    }
    void Run(RenderLib::Base3dWorld* world = nullptr)
    {
        mng.UpdateFrame(CameraFrameInput(&engineCamera, world, 0.02f));
    }
    CXR_Camera::SXR_Params camParams;
};

} // namespace mngtest

using namespace mngtest;

TEST_F(Frame, FirstFrameActivatesOnceAndDrivesTheEngineCamera)
{
    Run();
    Run();
    // Activation belongs to the switch to a camera, not to each frame.
    EXPECT_EQ(SteeredCamera::activations, 1);
    EXPECT_EQ(mng.GetContext().viewportWidth, 1280.0f);
    ZUN::GVector3 eye = engineCamera.GetWorldPosition();
    EXPECT_FLOAT_EQ(eye.z, -5.0f);
    EXPECT_FLOAT_EQ(engineCamera.GetLocalMatrix().m[2][2], 1.0f); // looking along +z
    // 60 degrees in radians.
    EXPECT_NEAR(engineCamera.GetFov(), 1.0471976f, 1e-6f);
    EXPECT_EQ(engineCamera.GetNear(), 1.0f);
    EXPECT_EQ(engineCamera.GetFar(), 1000.0f);
    EXPECT_EQ(listener.cuts, 1); // the first switch
}

TEST_F(Frame, TurningPastNinetyDegreesIsACut)
{
    Run();
    Run();
    ASSERT_EQ(listener.cuts, 1);
    // The view turns from +z to +x, exactly 90 degrees, where the dot product of the two
    // directions is 0. That is still not a cut.
    SteeredCamera::look = {5, 0, -5}; // a quarter turn: no cut
    Run();
    EXPECT_EQ(listener.cuts, 1);
    // Seen from the eye the direction is now (-5, 0, -1). Its dot product with +x is negative, so
    // the turn is past 90 degrees. The next frame repeats the direction and adds no cut, because
    // the comparison is with the frame before.
    SteeredCamera::look = {-5, 0, -6}; // past a quarter turn from the last frame
    Run();
    EXPECT_EQ(listener.cuts, 2);
    Run();
    EXPECT_EQ(listener.cuts, 2);
}

TEST_F(Frame, LookBackChangesCutOnceAndFrameChangesAreUndone)
{
    Run();
    // The camera sets the flag during its update and the manager restores the earlier value
    // afterwards, so no change is seen and no cut follows.
    SteeredCamera::setLookBack = true;
    Run();
    EXPECT_FALSE(mng.GetContext().lookBack);
    EXPECT_EQ(listener.cuts, 1);
    SteeredCamera::setLookBack = false;
    // Set from outside the frame, the flag stays. The first of the two frames cuts on the change
    // and the second finds it unchanged.
    mng.GetContext().lookBack = true;
    Run();
    Run();
    EXPECT_EQ(listener.cuts, 2);
    EXPECT_TRUE(mng.GetContext().lookBack);
}

TEST_F(Frame, WorldReceivesTheFrame)
{
    RenderLib::Base3dWorld* world = MemNew<RenderLib::Base3dWorld>();
    // The test keeps its own reference so that the world outlives the frames it is passed to.
    ZUN::ObjectRef::AddRef(world);
    SteeredCamera::lodFov = 50.0f;
    Run(world);
    EXPECT_EQ(world->GetFovOverride(), 50.0f);
    // The world gets the address of the context's own block, not a copy.
    EXPECT_EQ(world->GetPendingAfterEffects(), &mng.GetContext().afx);
    // The first frame is a cut and resets the temporal history once; the second frame is none, so
    // the count stays at 1.
    EXPECT_EQ(world->GetTemporalResetCount(), 1);
    EXPECT_EQ(world->GetDetailFactor(), 1.0f);
    // A negative value means the camera asks for no separate detail angle, and the world gets the
    // view angle instead, in degrees where the engine camera uses radians.
    SteeredCamera::lodFov = -1.0f;
    Run(world);
    EXPECT_NEAR(world->GetFovOverride(), 60.0f, 1e-4f);
    EXPECT_EQ(world->GetTemporalResetCount(), 1);
    EXPECT_FLOAT_EQ(world->GetListener().lookAt.z, 0.0f);
    ZUN::ObjectRef::Release(world);
}

TEST_F(Frame, TheNamedTexturesOfTheCamerasReachTheWorldAlsoWhenTheyArriveLater)
{
    RenderLib::Base3dWorld* world = MemNew<RenderLib::Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    // Add must leave the texture manager with its own reference: the one from Create is given up
    // here, while the returned pointer is still compared later.
    auto put = [world](const char* name) {
        ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        t->SetNameId(ZUN::Hash64(name));
        world->GetTextureManager().Add(t);
        ZUN::ObjectRef::Release(t);
        return t;
    };
    // A camera's resource hook names one colour table, the after-effect flow none.
    mng.GetContext().AddTextureId(ZUN::Hash64("PhotoGradeSepia"));
    // The test registers no id for this name, yet expects it in the table: it comes from the
    // manager's side and makes up the count of 2 together with the sepia table.
    ZUN::ITexture* neutral = put("NeutralRGBTable");
    Run(world);
    const RenderLib::NamedTextureTable& table = world->GetNamedTextures();
    EXPECT_EQ(mng.GetTextureWorld(), world);
    EXPECT_EQ(table.Find(ZUN::Hash64("NeutralRGBTable")), neutral);
    EXPECT_EQ(table.Find(ZUN::Hash64("PhotoGradeSepia")), nullptr) << "not loaded yet";
    // The table arrives with the track's textures: the next frame finds it.
    ZUN::ITexture* sepia = put("PhotoGradeSepia");
    Run(world);
    EXPECT_EQ(table.Find(ZUN::Hash64("PhotoGradeSepia")), sepia);
    // A texture the cameras do not name stays out.
    put("Rain");
    Run(world);
    EXPECT_EQ(table.Find(ZUN::Hash64("Rain")), nullptr);
    EXPECT_EQ(table.Count(), 2u);
    ZUN::ObjectRef::Release(world);
}

TEST_F(Frame, FlagChangesAreReported)
{
    // Changes are found against the previous frame: 0 to 4 is reported once, the second frame with
    // 4 is silent, and going back to 0 is the second report.
    SteeredCamera::flags = 4;
    Run();
    Run();
    EXPECT_EQ(listener.flagChanges, 1);
    EXPECT_EQ(listener.lastFlags.from, 0);
    EXPECT_EQ(listener.lastFlags.to, 4);
    SteeredCamera::flags = 0;
    Run();
    EXPECT_EQ(listener.flagChanges, 2);
}

TEST_F(Frame, FrozenFramesRunWithoutTime)
{
    mng.SetFrozen(true);
    Run();
    EXPECT_EQ(mng.GetContext().gameTimeStep, 0.0f);
    EXPECT_EQ(mng.GetContext().realTimeStep, 0.0f);
    // Idle time still advances by the full frame step although both time steps are zero.
    EXPECT_FLOAT_EQ(mng.GetContext().inputIdleTime, 0.02f);
}

// The race's root carries corrections that scale the frame's tone (the player's gamma option):
// each frame they scale the tone the camera starts it from, its block's or, for a camera with
// none, the look-up's own, never what they made of it the frame before.
TEST(CameraMng, EachFrameTheCorrectionsMoveTheCamerasOwnTone)
{
    InstallFactories f;
    CXR_CameraMng::SXR_Params params;
    auto* gamma = MemNew<CXR_AfxCorrectionBehaviour::SXR_Params>();
    CXR_AfxCorrectionBehaviour::SXR_Params::Parameter contrast;
    contrast.m_szParameterName = "CLUT.Contrast";
    contrast.m_fMaxMultiplier = 1.5f;
    gamma->m_aParameters.PushBack(contrast);
    // At 1 the correction applies its full maximum multiplier, here 1.5.
    gamma->m_fCurrNormalizedMultiplier = 1.0f;
    params.AddBehaviour(gamma);
    params.AddEntry(Place("Unbound", {0, 0, -5}));
    PlaceParams* bound = Place("Bound", {0, 0, -5});
    std::strcpy(bound->m_szAfxVirtualCameraName, "Hood");
    params.AddEntry(bound);
    CXR_CameraMng mng;
    mng.SetParams(&params);
    // The order matters: Initialise creates the cameras, the corrections are attached to the
    // manager, and the "Hood" block has to be in the library before BindVirtualCameras looks it up
    // by name.
    mng.Initialise();
    mng.AttachBehaviours(&mng);
    mng.GetLibrary().Add("Hood")->afx.m_Bloom.m_CLUT.m_fContrast = 2.0f;
    mng.BindVirtualCameras(mng.GetLibrary());
    ZUN::CCamera engine;
    const float own = RenderLib::CXR_Bloom::CLUTParamGroup{}.m_fContrast;
    struct Case {
        const char* camera;
        float contrast;
    } cases[] = {
        {"Unbound", own * 1.5f},
        {"Bound", 2.0f * 1.5f},
        // Back from a camera with a block: the look-up's own again, not the block's.
        {"Unbound", own * 1.5f},
    };
    // Four frames per camera expose any build-up: a contrast of 2 scaled once is 3, but scaled
    // anew from its own result each frame it would reach 2 * 1.5^4 = 10.125.
    for (const Case& c : cases) {
        ASSERT_GE(mng.SelectCamera(mng.FindCamera(c.camera)), 0) << c.camera;
        for (int frame = 0; frame < 4; ++frame) mng.UpdateFrame(CameraFrameInput(&engine, nullptr, 0.02f));
        EXPECT_FLOAT_EQ(mng.GetContext().afx.m_Bloom.m_CLUT.m_fContrast, c.contrast) << c.camera;
    }
    mng.GetContext().target = nullptr;
}

namespace {
// Accepts every target switch as a blend, where the plain manager in the test below cuts.
struct BlendingManager : CXR_CameraMng {
    bool CanBlendTargetSwitch(CXR_BaseTarget*, TransitionParams&) override { return true; }
};
} // namespace

TEST(CameraMng, TargetSwitchesCutOrBlendAndTheManagerStepsTheBlend)
{
    InstallFactories f;
    CXR_CameraMng plain;
    CountingListener l;
    l.Subscribe(&plain);
    CameraContext& c = plain.GetContext();
    CXR_BaseTarget* t = plain.GetTargetList()->GetDefaultTarget();
    c.pendingTarget = t;
    c.CommitTargetSwitch();
    EXPECT_TRUE(c.cut);
    EXPECT_EQ(c.target, t);
    EXPECT_EQ(l.targets, 1);
    // The first commit used up the pending target, so this one does nothing and tells no listener.
    c.CommitTargetSwitch(); // nothing pending
    EXPECT_EQ(l.targets, 1);

    BlendingManager blending;
    CameraContext& b = blending.GetContext();
    b.pendingTarget = blending.GetTargetList()->GetDefaultTarget();
    b.CommitTargetSwitch();
    EXPECT_FALSE(b.cut);
    EXPECT_EQ(b.transition.owner, &b);
    ZUN::CCamera engine;
    // The transition lives in the context, but time reaches it through the manager's frame: one
    // step of 0.5 s gives 0.5 elapsed.
    blending.UpdateFrame(CameraFrameInput(&engine, nullptr, 0.5f));
    EXPECT_FLOAT_EQ(b.transition.elapsed, 0.5f);
}

TEST(CameraMng, ListenersDetachWhenEitherSideGoes)
{
    // Outlives the manager, while the inner listener goes before it. Both sides must undo the
    // link, or the survivor would keep a pointer to a destroyed object.
    CountingListener outlived;
    {
        CXR_CameraMng mng;
        outlived.Subscribe(&mng);
        {
            CountingListener brief;
            brief.Subscribe(&mng);
            EXPECT_EQ(mng.GetListenerCount(), 2u);
        }
        EXPECT_EQ(mng.GetListenerCount(), 1u);
    }
    EXPECT_FALSE(outlived.IsSubscribed());
}
