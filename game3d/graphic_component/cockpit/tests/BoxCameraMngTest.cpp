// The showroom's camera manager: its playlist set found among its sets, the showroom's
// parameters handed to the playlist cameras, frames of one menu time step, its set-up from
// the showroom's camera file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "libs/cameralib/behaviours/ExternalSetBehav.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Camera.h"

namespace {

using cameralib::CXR_Camera;
using cameralib::CXR_CameraSet;

// A set of the kind the record names, with `count` cameras of their own parameters.
template <typename Set>
Set* MakeSet(const CXR_Camera::SXR_Params* setParams, const CXR_Camera::SXR_Params* cameraParams, int count)
{
    // The parameter records are pointed to, not copied, so they have to outlive the set.
    Set* set = MemNew<Set>();
    set->SetParams(setParams);
    for (int i = 0; i < count; ++i) {
        auto* camera = MemNew<CXR_Camera>();
        camera->SetParams(cameraParams);
        set->AddEntry(camera);
    }
    return set;
}

std::string WriteText(const std::string& name, const char* text)
{
    const std::string path = QelTest::TempFolder() + name;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // its path is handed out.
    std::ofstream(path) << text;
    return path;
}

// While one lives, data paths are taken from `root` (the file-system root by default), files
// are read through the disk file system and XML documents are parsed from their text.
struct ShowroomXmlText {
    // The member initialisers run before the constructor body, so these hold the settings from
    // before the change.
    uint32_t saved = GetXmlManager()->GetOptions();
    ZUN::IFileSystem* savedFileSystem = ZUN::IFileSystem::GetCurrentFileSystem();
    explicit ShowroomXmlText(const std::string& root = "/")
    {
        ZUN::SetInstallRoot(root.c_str());
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~ShowroomXmlText()
    {
        // The options and the file system go back to what they were, so a test that ends early
        // through an ASSERT still leaves them restored for the next.
        GetXmlManager()->SetOptions(saved);
        ZUN::IFileSystem::SetCurrentFileSystem(savedFileSystem);
        // The disk file system stays once made: the root stays wide enough for the
        // absolute sample paths the other tests read.
        ZUN::SetInstallRoot("/");
    }
    // A copy would restore the global settings a second time, when it is destroyed.
    ShowroomXmlText(const ShowroomXmlText&) = delete;
    ShowroomXmlText& operator=(const ShowroomXmlText&) = delete;
};

// The tests check that this function's address reaches the gamma record; the 0.5 it returns is not
// checked.
float PlayersGamma(const cameralib::CXR_AfxCorrectionBehaviour&)
{
    return 0.5f;
}

} // namespace

TEST(BoxCameraMng, TheShippedSetUpEndsWithTheGammaCorrectionThenTheExternalSet)
{
    // The sample folder becomes the data root, so the relative path given to Initialize is found
    // below it.
    ShowroomXmlText root(QEL_SAMPLE_FILES);
    // A made-up address that only serves as a non-null world pointer; nothing may dereference it.
    auto* world = reinterpret_cast<RenderLib::Base3dWorld*>(uintptr_t(0x1000));
    CXR_BoxCameraMng manager;
    // Set ahead of Initialize, which makes the gamma record that is expected to carry this source.
    manager.SetGammaValueSource(&PlayersGamma);
    manager.Initialize(world, "menu3d", "data\\BoxCameraAnim.xml");
    ASSERT_NE(manager.GetPlaylistSetParams(), nullptr);

    const auto& records = manager.GetOwnParams().m_oBehaviours;
    // An ASSERT, since the two records are indexed right below.
    ASSERT_EQ(records.Count(), 2u);
    // GetClassId answers a pointer here, so it is dereferenced to compare the ids by value.
    EXPECT_EQ(*records[0]->GetClassId(), cameralib::AfxCorrectionBehaviourClassId());
    EXPECT_EQ(*records[1]->GetClassId(), cameralib::ExternalSetBehavClassId());
    const auto* gamma = static_cast<const cameralib::CXR_AfxCorrectionBehaviour::SXR_Params*>(records[0]);
    EXPECT_EQ(gamma->multiplierSource, &PlayersGamma) << "the gamma record follows the player's value";
    EXPECT_EQ(gamma->m_aParameters.Count(), 4u) << "read from the shipped file";
    ASSERT_EQ(manager.GetBehaviourCount(), 2u);
    // The casts check the real type of each behaviour made, in the same order as the records.
    EXPECT_NE(dynamic_cast<cameralib::CXR_AfxCorrectionBehaviour*>(manager.GetBehaviour(0)), nullptr);
    EXPECT_NE(dynamic_cast<cameralib::CXR_ExternalSetBehav*>(manager.GetBehaviour(1)), nullptr);

    // The shipped after-effect flow is read and resolved: the car-select look takes the
    // showroom's grading and changes its exposure.
    EXPECT_EQ(manager.GetAfxFlowError(), "");
    const cameralib::VirtualCameraLibrary& flow = manager.GetLibrary();
    const cameralib::VirtualCamera* showroom = flow.Find("Showroom");
    const cameralib::VirtualCamera* carSelect = flow.Find("CarSelect");
    ASSERT_NE(showroom, nullptr);
    ASSERT_NE(carSelect, nullptr);
    EXPECT_NE(flow.Find("ShowroomDetail"), nullptr);
    EXPECT_EQ(flow.FindDefault(), showroom);
    EXPECT_TRUE(carSelect->computed);
    // The parent link is compared by address: the car-select camera has to point at the very entry
    // that Find answered.
    EXPECT_EQ(carSelect->parent, showroom);
    EXPECT_FLOAT_EQ(carSelect->afx.m_Bloom.m_CLUT.m_fExposure, 1.2f);
    EXPECT_FLOAT_EQ(carSelect->afx.m_Bloom.m_CLUT.m_fContrast, 1.05f);
    EXPECT_TRUE(showroom->afx.m_Bloom.m_Bloom.BloomEnable);
}

TEST(BoxCameraMng, WithoutItsGammaFileTheSetUpLeavesOnlyTheGammaCorrectionOut)
{
    // A data root holding the showroom's playlists and no gamma correction.
    const std::string dataRoot = QelTest::TempFolder() + "NoGamma/";
    // Only the playlist file is written below this root, so both the gamma file and the
    // after-effect flow are missing.
    std::filesystem::create_directories(dataRoot + "data");
    std::ofstream(dataRoot + "data/BoxCameraAnim.xml") << "<Playlists Default=\"Orbit\"/>";
    ShowroomXmlText root(dataRoot);
    CXR_BoxCameraMng manager;
    manager.SetGammaValueSource(&PlayersGamma);
    manager.Initialize(nullptr, "menu3d", "data\\BoxCameraAnim.xml");
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_NE(manager.GetPlaylistSetParams(), nullptr) << "the rest of the set-up runs";
    const auto& records = manager.GetOwnParams().m_oBehaviours;
    // One record here against two with the shipped files: the gamma record is absent and the
    // external set moves up to index 0.
    ASSERT_EQ(records.Count(), 1u);
    EXPECT_EQ(*records[0]->GetClassId(), cameralib::ExternalSetBehavClassId());
    EXPECT_EQ(manager.GetBehaviourCount(), 1u);
    // Nor is there a flow: the set-up says why and the library stays empty.
    EXPECT_NE(manager.GetAfxFlowError().find("AfxFlowMenu"), std::string::npos) << manager.GetAfxFlowError();
    EXPECT_EQ(manager.GetLibrary().GetCount(), 0u);
}

TEST(BoxCameraMng, TheSetUpResolvesItsFlowAndGivesTheViewCameraTheContextsView)
{
    const std::string dataRoot = QelTest::TempFolder() + "OwnFlow/";
    std::filesystem::create_directories(dataRoot + "data");
    // On a case-sensitive file system "data" and "Data" are two folders, and the playlists and the
    // flow are each written under their own spelling; elsewhere the second call finds the folder
    // already there.
    std::filesystem::create_directories(dataRoot + "Data");
    std::ofstream(dataRoot + "data/BoxCameraAnim.xml") << "<Playlists Default=\"Orbit\"/>";
    std::ofstream(dataRoot + "Data/AfxFlowMenu.afl")
        << "<AfxFlow><VirtualCamera Name=\"Look\"><Params><CLUT><Exposure>3</Exposure></CLUT></Params>"
           "<VirtualCamera Name=\"Closer\"/></VirtualCamera></AfxFlow>";
    ShowroomXmlText root(dataRoot);
    // Declared before the manager, so this reference is still held when the manager is destroyed.
    ZUN::TRef<ZUN::CCamera> view(new ZUN::CCamera());
    CXR_BoxCameraMng manager;
    // The view has to be set before Initialize, because the checks below expect the set-up itself
    // to write to it.
    manager.SetView(view.Get(), nullptr);
    const cameralib::CameraContext& context = manager.GetContext();
    // Shows that the two differ beforehand; without this, the equality checked after Initialize
    // could hold by chance.
    ASSERT_NE(view->GetFov(), context.verticalFov) << "the view starts elsewhere";
    manager.Initialize(nullptr, "menu3d", "data\\BoxCameraAnim.xml");

    EXPECT_EQ(manager.GetAfxFlowError(), "");
    const cameralib::VirtualCamera* closer = manager.GetLibrary().Find("Closer");
    ASSERT_NE(closer, nullptr);
    EXPECT_TRUE(closer->computed) << "the flow is started: every entry resolved";
    // "Closer" has no parameters of its own, so the 3 can only come from "Look", the camera it is
    // nested in.
    EXPECT_FLOAT_EQ(closer->afx.m_Bloom.m_CLUT.m_fExposure, 3.0f);

    EXPECT_FLOAT_EQ(view->GetFov(), context.verticalFov);
    EXPECT_FLOAT_EQ(view->GetNear(), context.nearPlane);
    EXPECT_FLOAT_EQ(view->GetFar(), context.farPlane);
    ZUN::GMatrix expected = ZUN::GMatrix::IDENTITY;
    // The expected matrix is built from the context's own position, interest and up vector, so the
    // test does not depend on their values.
    expected.SetLookAt(context.position, context.interest, context.up);
    // A failure prints row and column side by side: "32" means m[3][2].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(view->GetLocalMatrix().m[r][c], expected.m[r][c]) << r << c;
}

TEST(BoxCameraMng, LoadingTheCameraSetKeepsThePlaylistAndNamesTheSetMenu)
{
    // With the default root "/" the absolute paths of the temporary folder can be opened.
    ShowroomXmlText text;
    const std::string showroom = WriteText("BoxCameraAnim.xml", "<Playlists Default=\"Orbit\"/>");
    // One readable playlist, one well-formed file with another root element, and one path where no
    // file exists.
    const struct {
        std::string file;
        bool loads;
    } cases[] = {
        {showroom, true},
        {WriteText("NotAPlaylist.xml", "<Cameras/>"), false},
        {QelTest::TempFolder() + "Missing.xml", false},
    };
    for (const auto& c : cases) {
        // A new manager for each case, so nothing loaded by the one before can hide a failure.
        CXR_BoxCameraMng manager;
        EXPECT_STREQ(manager.GetCameraSetName(), "");
        manager.LoadCameraSet(c.file.c_str(), "menu3d");
        EXPECT_STREQ(manager.GetCameraSetName(), "Menu") << c.file << ": named in every case";
        // An ASSERT, as the next check dereferences the record whenever the case is meant to load.
        ASSERT_EQ(manager.GetPlaylistSetParams() != nullptr, c.loads) << c.file;
        if (c.loads) EXPECT_EQ(manager.GetPlaylistSetParams()->defaultEntryName, "Orbit");
        EXPECT_EQ(static_cast<const CXR_CameraSet::SXR_Params&>(manager.GetOwnParams()).psCameras.Count(),
                  c.loads ? 1u : 0u)
            << c.file << ": a generic camera record only for a loaded set";
    }
}

TEST(BoxCameraMng, SetUpOnceWithTheExternalSetBehaviourLastAndTheFirstWorld)
{
    ShowroomXmlText text;
    const std::string showroom = WriteText("BoxCameraAnimOnce.xml", "<Playlists Default=\"Orbit\"/>");
    // Two different made-up addresses, never dereferenced, so that the world kept after both calls
    // can be told apart.
    auto* first = reinterpret_cast<RenderLib::Base3dWorld*>(uintptr_t(0x1000));
    auto* second = reinterpret_cast<RenderLib::Base3dWorld*>(uintptr_t(0x2000));
    CXR_BoxCameraMng manager;
    EXPECT_FALSE(manager.IsInitialized());
    manager.Initialize(first, "menu3d", showroom.c_str());
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetWorld(), first);
    EXPECT_NE(manager.GetPlaylistSetParams(), nullptr);
    EXPECT_STREQ(manager.GetCameraSetName(), "Menu");

    const auto& records = manager.GetOwnParams().m_oBehaviours;
    // Count() is unsigned: on an empty list the Count() - 1 below would wrap round, so the test
    // stops here.
    ASSERT_GE(records.Count(), 1u);
    EXPECT_EQ(*records[records.Count() - 1]->GetClassId(), cameralib::ExternalSetBehavClassId())
        << "the external-set record ends the list";
    EXPECT_EQ(manager.GetParams(), &manager.GetOwnParams()) << "the manager runs on its own records";
    ASSERT_EQ(manager.GetBehaviourCount(), records.Count()) << "one behaviour per record";
    EXPECT_NE(dynamic_cast<cameralib::CXR_ExternalSetBehav*>(manager.GetBehaviour(manager.GetBehaviourCount() - 1)),
              nullptr);
    // Taken before the second call, to be compared with the count after it.
    const size_t entries = manager.GetEntryCount();

    // A second set-up changes nothing, whatever it is given.
    manager.Initialize(second, "other", (QelTest::TempFolder() + "Missing.xml").c_str());
    EXPECT_EQ(manager.GetWorld(), first);
    // records is a reference to the manager's own list, so this sees any record the second call
    // might have added.
    EXPECT_EQ(records.Count(), manager.GetBehaviourCount());
    EXPECT_EQ(manager.GetBehaviourCount(), 1u) << "behaviours made once";
    EXPECT_EQ(manager.GetEntryCount(), entries);
}

TEST(BoxCameraMng, ShowroomParametersReachOnlyThePlaylistCameras)
{
    // The records are declared before the manager, so they outlive the cameras that point at them.
    CXR_CameraSet::SXR_Params plainSet;
    cameralib::CXR_PlaylistSet::SXR_Params playlistSet;
    CXR_Camera::SXR_Params own, showroom;
    CXR_BoxCameraMng manager;
    EXPECT_EQ(manager.FindPlaylistSet(), nullptr);

    // The plain set is added first, so FindPlaylistSet has to go by the kind of set and not simply
    // take the first entry.
    CXR_CameraSet* plain = MakeSet<CXR_CameraSet>(&plainSet, &own, 1);
    CXR_CameraSet* first = MakeSet<cameralib::CXR_PlaylistSet>(&playlistSet, &own, 2);
    CXR_CameraSet* second = MakeSet<cameralib::CXR_PlaylistSet>(&playlistSet, &own, 1);
    manager.AddEntry(plain);
    manager.AddEntry(first);
    manager.AddEntry(second);
    EXPECT_EQ(manager.FindPlaylistSet(), first) << "the first playlist set in order";

    manager.ApplyParamsToPlaylistSets();
    // Without showroom parameters the call has to leave the cameras' own record in place and not
    // replace it with null.
    EXPECT_EQ(first->GetEntry(0)->GetParams(), &own) << "no showroom parameters yet";

    manager.SetShowroomParams(&showroom);
    manager.ApplyParamsToPlaylistSets();
    // Both playlist sets are checked, since the parameters go to all of them and not just to the
    // one FindPlaylistSet answers.
    for (CXR_CameraSet* set : {first, second})
        for (size_t i = 0; i < set->GetEntryCount(); ++i) EXPECT_EQ(set->GetEntry(i)->GetParams(), &showroom);
    // The plain set's camera still points at its own record.
    EXPECT_EQ(plain->GetEntry(0)->GetParams(), &own);
}

TEST(BoxCameraMng, AFrameIsOneMenuStepOnBothClocks)
{
    CXR_BoxCameraMng manager;
    // The step of 0.5 differs from the 0.25 used later, so a value left over from this call would
    // show.
    manager.Update(0.5f);
    EXPECT_EQ(manager.GetContext().realTimeStep, 0.0f) << "no view camera: no frame";

    ZUN::TRef<ZUN::CCamera> view(new ZUN::CCamera());
    manager.SetView(view.Get(), nullptr);
    manager.Update(0.25f);
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(manager.GetContext().realTimeStep, 0.25f);
    EXPECT_EQ(manager.GetContext().gameTimeStep, 0.25f);
}

TEST(BoxCameraMng, TheHandHeldViewEndsEveryFrameUntilItIsCleared)
{
    CXR_BoxCameraMng manager;
    // The eye's z of -4 differs from the context's starting z of -1, which is how the test sees
    // whether a frame wrote the position.
    const ZUN::GVector3 eye{0.0f, 1.5f, -4.0f}, target{0.0f, 0.5f, 0.0f};
    manager.SetLookAtOverride(eye, target);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetContext().position.z, -1.0f) << "no view camera: no frame, nothing written";

    ZUN::TRef<ZUN::CCamera> view(new ZUN::CCamera());
    manager.SetView(view.Get(), nullptr);
    // The override was set before the view; it is kept and takes effect in the first frame that
    // runs.
    manager.Update(0.1f);
    EXPECT_TRUE(manager.HasLookAtOverride());
    EXPECT_EQ(manager.GetContext().position.z, eye.z);
    EXPECT_EQ(manager.GetContext().interest.y, target.y);

    manager.ClearLookAtOverride();
    // Moves the position off the eye by hand, so that a z of -4 after the next frame could only
    // mean the override was still being applied.
    manager.GetContext().position = ZUN::GVector3{5.0f, 0.0f, 0.0f};
    manager.Update(0.1f);
    EXPECT_FALSE(manager.HasLookAtOverride());
    EXPECT_NE(manager.GetContext().position.z, eye.z) << "the playlists' view again";
}

// The menu states pick their cameras in the playlist set the set-up made of its file.
TEST(BoxCameraMng, TheSetUpMakesThePlaylistSetTheManagerShows)
{
    ShowroomXmlText root(QEL_SAMPLE_FILES);
    CXR_BoxCameraMng manager;
    // Nothing is there before Initialize, so the set found afterwards was made by it.
    EXPECT_EQ(manager.FindPlaylistSet(), nullptr);
    manager.Initialize(nullptr, "menu3d", "data\\BoxCameraAnim.xml");
    cameralib::CXR_CameraSet* set = manager.FindPlaylistSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetParams(), manager.GetPlaylistSetParams()) << "the set reads the kept record";
    // Indices start at 0, so count - 1 is the manager's last entry.
    EXPECT_EQ(manager.GetRequestedIndex(), int(manager.GetEntryCount()) - 1) << "the set is the one shown";
    // One camera for each record read from the file.
    ASSERT_EQ(set->GetEntryCount(), manager.GetPlaylistSetParams()->psCameras.Count());
    // Guards the count - 1 below, which would wrap round on an empty set.
    ASSERT_GT(set->GetEntryCount(), 0u);
    // The last camera is asked for by the name in its own record, so the test needs no name from
    // the shipped file.
    set->SelectCameraByName(set->GetEntry(set->GetEntryCount() - 1)->GetParams()->m_szCameraName);
    EXPECT_EQ(set->GetRequestedIndex(), int(set->GetEntryCount()) - 1);

    // A file that does not read leaves no set.
    CXR_BoxCameraMng none;
    // A second manager is needed, because Initialize does its work only once for each.
    none.Initialize(nullptr, "menu3d", (QelTest::TempFolder() + "NoSuchPlaylists.xml").c_str());
    EXPECT_EQ(none.FindPlaylistSet(), nullptr);
}
