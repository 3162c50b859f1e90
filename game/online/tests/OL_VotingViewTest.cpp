// The voting page against a hosted game session's stage vote: the options with the most
// votes are the leaders (two tied ones both), a row pressed casts the local player's vote
// and a negative one none, and the page takes the controller's winner in once the vote is
// decided: the winner's row marked, the check gone, the voting display over.
#include "game/online/views/OL_VotingView.h"

#include <gtest/gtest.h>

#include "game/online/controllers/OL_VotingController.h"
#include "game/online/session/OnlineSession.h"
#include "game/online/tests/HostedVote.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OLVotingManager.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "ui/render/TextureManager.h"
#include "ui/render/tests/UiTextureTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Named: the test sources share one unity file.
namespace VotingViewTest {

using HostedVoteTest::HostedVote;

TEST(OL_VotingView, TheOptionsWithTheMostVotesLeadTiedOnesBoth)
{
    HostedVote m;
    ASSERT_EQ(m.vote->GetPhase(), ONLINE::VotingTask::kPhaseOpen);
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    EXPECT_EQ(page.ColourLeaders(), 0) << "no vote yet: nobody leads";
    const struct Step {
        bool local;
        int32_t option;
        int32_t leaders;
    } steps[] = {
        {true, 0, 1},  // 1 0 0
        {false, 2, 2}, // 1 0 1: tied, both
        {true, 2, 1},  // 0 0 2: the local vote moved
    };
    for (const Step& s : steps) {
        if (s.local) ASSERT_TRUE(page.CastVote(s.option));
        else m.RivalVotes(s.option);
        EXPECT_EQ(page.ColourLeaders(), s.leaders) << s.option;
    }
}

TEST(OL_VotingView, ARowPressedCastsTheVoteANegativeOneNone)
{
    HostedVote m;
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    EXPECT_FALSE(page.CastVote(-1));
    EXPECT_EQ(m.vote->GetLocalChoice(), ONLINE::VotingTask::kNone);
    EXPECT_TRUE(page.CastVote(1));
    EXPECT_EQ(m.vote->GetLocalChoice(), 1);
    EXPECT_EQ(m.vote->GetCounts(), (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(OL_VotingView::GetRecord().castRow, 1);

    OL_VotingView alone(nullptr, ZUN::TString("OnlineVoting"), nullptr, nullptr);
    EXPECT_FALSE(alone.CastVote(0)) << "no session (and the process has none): nothing to vote in";
}

// The players' vote opens on the host's clock and the page enters on this machine's frames: a
// row pressed before the entry's end showed the vote still casts the open vote, and the vote
// itself refuses a press outside its voting phase (announced, or decided).
TEST(OL_VotingView, ARowPressedWhileThePageIsStillEnteringCastsTheOpenVote)
{
    const auto press = [](OL_VotingView& page, const char* row) {
        CXR_ZTransitionSlot slot;
        slot.Set(row, CXR_ZTransitionMng::kButtonKind, nullptr);
        return page.OnTransition(slot);
    };
    HostedVote m;
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    ASSERT_FALSE(page.IsVoting()) << "the entry has not shown the vote yet";
    ASSERT_EQ(m.vote->GetPhase(), ONLINE::VotingTask::kPhaseOpen);
    EXPECT_EQ(press(page, "BTN_voting01"), 0) << "a row's press is the page's";
    EXPECT_EQ(m.vote->GetLocalChoice(), 1);
    EXPECT_EQ(m.vote->GetCounts(), (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(OL_VotingView::GetRecord().castRow, 1);

    // Decided, the vote keeps what was cast.
    m.Close();
    ASSERT_EQ(m.vote->GetPhase(), ONLINE::VotingTask::kPhaseDecided);
    press(page, "BTN_voting02");
    EXPECT_EQ(m.vote->GetLocalChoice(), 1);
    EXPECT_EQ(m.vote->GetCounts(), (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(OL_VotingView::GetRecord().castRow, 1) << "a refused press is no vote of the player's";

    // Announced and not yet open: the press is not a vote either.
    ONLINE::VotingTask* rally = m.session.StartVote(ONLINE::VotingTask::kKeyRallyVote);
    m.session.GetVotingManager().Begin(ONLINE::VotingTask::kKeyRallyVote);
    rally->SetOptions({41, 42});
    rally->Announce();
    ASSERT_EQ(rally->GetPhase(), ONLINE::VotingTask::kPhaseAnnounced);
    press(page, "BTN_voting00");
    EXPECT_EQ(rally->GetLocalChoice(), ONLINE::VotingTask::kNone);
    EXPECT_EQ(rally->GetCounts(), (std::vector<uint32_t>{0, 0}));
}

TEST(OL_VotingView, TheDecidedVotesWinnerIsTakenInFromTheController)
{
    HostedVote m;
    OL_VotingController controller(nullptr, &m.registry, nullptr, nullptr, &m.session);
    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    controller.HandleEvent("VOTING_START", ZUN::GVariant());
    page.GetModel().SetShowMyVote(true);
    page.ReceiveData(&m.registry);
    EXPECT_EQ(page.GetVotingKind(), ONLINE::VotingTask::kKeyStageVote);
    EXPECT_FALSE(page.IsWinnerShown());

    ASSERT_TRUE(page.CastVote(2));
    m.RivalVotes(2);
    m.Close();
    ASSERT_TRUE(controller.IsWinnerShown());
    page.ReceiveData(&m.registry);
    EXPECT_TRUE(page.IsWinnerShown());
    EXPECT_FALSE(page.IsVoting());
    EXPECT_EQ(page.GetModel().GetMarkedRow(), 2) << "the winner's look";
    EXPECT_EQ(page.GetModel().GetRowState(2), OL_VotingView::kWinnerRowState);
    EXPECT_FALSE(page.GetModel().GetShowMyVote()) << "the check goes with the vote";
    EXPECT_EQ(page.GetSecondsLeft(), 0) << "the count-down stopped";
    EXPECT_EQ(OL_VotingView::GetRecord().winnerRow, 2);
}

TEST(OL_VotingView, TheEntryShowsTheVoteAndTheStageVoteAfterTheRallyVoteShowsInTurn)
{
    HostedVote m;
    // This match votes its rally first.
    ONLINE::OLVotingManager& voting = m.session.GetVotingManager();
    ONLINE::VotingTask* rally = m.OpenRallyVote();
    ASSERT_EQ(rally->GetPhase(), ONLINE::VotingTask::kPhaseOpen);

    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    OL_VotingController controller(&page, &m.registry, nullptr, nullptr, &m.session);
    page.SetController(&controller);
    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_FALSE(page.IsVoting()) << "told to the controller at the next update";
    page.Update(0.0f);
    ASSERT_TRUE(page.IsVoting());
    EXPECT_EQ(page.GetVotingKind(), ONLINE::VotingTask::kKeyRallyVote);

    // The rally decided, the host's page moves on to the stage vote on the same page.
    m.Close();
    EXPECT_TRUE(page.IsWinnerShown());
    controller.Update(0.0f);
    ASSERT_EQ(voting.GetCurrentKind(), ONLINE::VotingTask::kKeyStageVote) << "announced";
    m.clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
    m.session.UpdateTasks();
    page.Update(0.0f);
    EXPECT_TRUE(page.IsVoting()) << "the page entered again";
    EXPECT_EQ(page.GetVotingKind(), ONLINE::VotingTask::kKeyStageVote);
    EXPECT_FALSE(page.IsWinnerShown());
    EXPECT_EQ(page.GetSecondsLeft(), int32_t(OL_VotingView::kVotingSeconds));
}

// The page's preview panel in its movie: the track clip and its twin, each with the stage
// picture and the three backgrounds; the pictures' files under a data root of the test's own.
class PreviewPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"StageA.dds", "PrevA.dds", "PrevB.dds", "BkgA.dds", "BkgB.dds", "BkgC.dds"})
            root.WriteTexture(std::string("GfxPak/") + name, 8, 8);
        MovieWriter writer(1280, 720, 30.0f);
        writer.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
        writer.ShowFrame();
        m_bytes = writer.Finish(false);
        ASSERT_FALSE(writer.Failed()) << writer.GetError();
        const int32_t key = player.OpenMovieImage("Menu\\online_voting.mwf", m_bytes.data(), m_bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        page = Build(nullptr);
    }
    void TearDown() override { MemDeleteObject(page); }
    // The page over that session's vote (null: the process's), its panel's clips in place.
    OL_VotingView* Build(ONLINE::CXR_OnlineSession* session)
    {
        auto* built = MemNew<OL_VotingView>(movie, ZUN::TString("OnlineVoting"), nullptr, session);
        built->SetPlayer(&player);
        auto* preview = MemNew<Widgets::Widget>("MOV_rally_preview");
        for (const char* clip : {"MOV_track0", "MOV_track1"}) {
            auto* track = MemNew<Widgets::Widget>(clip);
            for (const char* image : {"IMG_stage", "IMG_bkg_track1", "IMG_bkg_track2", "IMG_bkg_track3"})
                track->AddChild(MemNew<Widgets::Bitmap>(image));
            preview->AddChild(track);
        }
        built->AddWidget(preview);
        built->OnShow();
        return built;
    }
    // Whether both clips show their stage picture.
    static bool StagePicturesShown(OL_VotingView& on)
    {
        const ImageTextureSlots2::Slot& slot = on.GetStagePictures().GetSlot(OL_VotingView::kStagePictureSlot);
        return slot.image && slot.second && slot.image->IsVisible() && slot.second->IsVisible();
    }
    bool Loaded(const char* name) const { return movie->GetTextureManager()->IsLoaded(ZUN::CObjectId(name)); }
    // The texture both track clips' image of that name show.
    bool BothShow(const char* image, const char* texture) const
    {
        for (const char* clip : {"MOV_track0", "MOV_track1"}) {
            auto* bitmap = dynamic_cast<Widgets::Bitmap*>(page->FindWidget("MOV_rally_preview")->FindChild(clip)->FindChild(image));
            if (!bitmap || !(bitmap->GetTextureId() == ZUN::CObjectId(texture))) return false;
        }
        return true;
    }

    UiTextureTest::DataRoot root{"olvotingpreview"};
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    CXR_ZFlashFile* movie = nullptr;
    OL_VotingView* page = nullptr;
};

// A stage's first picture and its preview show in both clips, each loaded once; the next stage
// lets go of the ones it does not show; the page leaving its movie lets go of the rest.
TEST_F(PreviewPage, AStagesPictureAndPreviewShowInBothClipsAndTheOnesBeforeAreLetGo)
{
    DataView::Stage first;
    first.Images.PushBack("StageA.dds");
    first.Preview = "PrevA.dds";
    page->FillStagePreview(first);
    EXPECT_EQ(page->GetStagePictures().GetSlot(OL_VotingView::kStagePictureSlot).texture, "StageA.dds");
    EXPECT_TRUE(BothShow("IMG_stage", "StageA.dds"));
    EXPECT_TRUE(BothShow("IMG_bkg_track1", "PrevA.dds"));
    EXPECT_TRUE(Loaded("StageA.dds"));
    EXPECT_TRUE(Loaded("PrevA.dds"));
    const size_t held = movie->GetTextureManager()->GetEntryCount();
    page->FillStagePreview(first);
    EXPECT_EQ(movie->GetTextureManager()->GetEntryCount(), held) << "the same pictures are not loaded again";

    DataView::Stage second;
    second.Preview = "PrevB.dds";
    page->FillStagePreview(second);
    EXPECT_FALSE(Loaded("StageA.dds")) << "no picture of its own: the one before goes";
    EXPECT_FALSE(Loaded("PrevA.dds"));
    EXPECT_TRUE(Loaded("PrevB.dds"));
    EXPECT_EQ(page->GetStagePictures().GetSlot(OL_VotingView::kStagePictureSlot).texture, "");
    EXPECT_TRUE(BothShow("IMG_bkg_track1", "PrevB.dds"));

    DataView::Stage missing;
    missing.Preview = "NoSuchPicture.dds";
    page->FillStagePreview(missing);
    EXPECT_FALSE(Loaded("PrevB.dds"));
    EXPECT_EQ(page->GetStagePictures().GetSlot(OL_VotingView::kStagePreviewSlot).texture, "")
        << "a picture that cannot be read leaves its place empty";

    const std::vector<std::string>& seen = OL_VotingView::GetRecord().stagePictures;
    for (const char* name : {"StageA.dds", "PrevA.dds", "PrevB.dds"})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 1) << name;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "NoSuchPicture.dds"), 0);

    page->FillStagePreview(first);
    page->OnDetach();
    EXPECT_FALSE(Loaded("StageA.dds"));
    EXPECT_FALSE(Loaded("PrevA.dds"));
}

// A rally's three backgrounds take the three background images of both clips; a rally of one
// keeps that one and lets the other two go, and the page's end lets go of the last.
TEST_F(PreviewPage, ARallysBackgroundsTakeTheThreeImagesAndARallyOfOneLetsTheOthersGo)
{
    DataView::Rally three;
    for (const char* name : {"BkgA.dds", "BkgB.dds", "BkgC.dds"}) three.Backgrounds.PushBack(name);
    page->FillRallyPreview(three);
    EXPECT_TRUE(BothShow("IMG_bkg_track1", "BkgA.dds"));
    EXPECT_TRUE(BothShow("IMG_bkg_track2", "BkgB.dds"));
    EXPECT_TRUE(BothShow("IMG_bkg_track3", "BkgC.dds"));

    DataView::Rally one;
    one.Backgrounds.PushBack("BkgA.dds");
    page->FillRallyPreview(one);
    EXPECT_TRUE(Loaded("BkgA.dds"));
    EXPECT_FALSE(Loaded("BkgB.dds"));
    EXPECT_FALSE(Loaded("BkgC.dds"));
    EXPECT_EQ(page->GetRallyPictures().GetSlot(2).texture, "");
    page->OnDetach();
    EXPECT_FALSE(Loaded("BkgA.dds"));
}

// The stage picture belongs to a stage: a rally vote hides it in both clips, the stage vote
// that follows shows it again.
TEST_F(PreviewPage, ARallyVoteHidesTheStagePictureAndTheStageVoteShowsIt)
{
    HostedVote m;
    m.OpenRallyVote();

    OL_VotingView* voted = Build(&m.session);
    {
        OL_VotingController controller(voted, &m.registry, nullptr, nullptr, &m.session);
        voted->SetController(&controller);
        voted->OnFrameLabel("FRM_NAV_EN");
        voted->Update(0.0f);
        EXPECT_EQ(voted->GetVotingKind(), ONLINE::VotingTask::kKeyRallyVote);
        EXPECT_FALSE(StagePicturesShown(*voted));

        m.Close();
        controller.Update(0.0f);
        m.clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
        m.session.UpdateTasks();
        voted->Update(0.0f);
        EXPECT_EQ(voted->GetVotingKind(), ONLINE::VotingTask::kKeyStageVote);
        EXPECT_TRUE(StagePicturesShown(*voted));
        voted->SetController(nullptr);
    }
    // Both pages stand on the fixture's one movie, which the second closes as it goes: the
    // fixture's page lets go of it first.
    page->Widgets::View::Release();
    MemDeleteObject(voted);
}

// The shared nav bar the page's scrolling text goes to.
struct NavBarSource : Widgets::Descriptors::IDataViewSource {
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId()) ? &nav : nullptr;
    }
    Widgets::DataView::NavBarDataView nav;
};

// Each vote shown tells the nav bar what is voted: the rally vote its text, the stage vote
// that follows on the same page its own; the result in between leaves the bar as it is. A page
// without a nav bar keeps no text.
TEST(OL_VotingView, EachVoteShownTellsTheNavBarWhatIsVoted)
{
    NavBarSource source;
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&source);
    HostedVote m;
    m.OpenRallyVote();

    OL_VotingView page(nullptr, ZUN::TString("OnlineVoting"), nullptr, &m.session);
    OL_VotingController controller(&page, &m.registry, nullptr, nullptr, &m.session);
    page.SetController(&controller);
    const auto entered = [&] { page.OnFrameLabel("FRM_NAV_EN"); page.Update(0.0f); };
    const auto decided = [&] { m.Close(); };
    const auto nextVote = [&] {
        controller.Update(0.0f);
        m.clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
        m.session.UpdateTasks();
        page.Update(0.0f);
    };
    const struct Step {
        const char* what;
        std::function<void()> run;
        int32_t kind;
        const char* text;
    } steps[] = {
        {"the rally vote shown", entered, OL_VotingView::kKindRally, OL_VotingView::kRallyVoteDescription},
        {"the rally decided", decided, OL_VotingView::kKindRally, "EMPTY_STRING"},
        {"the stage vote shown", nextVote, OL_VotingView::kKindStage, OL_VotingView::kStageVoteDescription},
        {"the stage decided", decided, OL_VotingView::kKindStage, "EMPTY_STRING"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        source.nav.Description.GetValue().SetFromName("EMPTY_STRING", 0);
        s.run();
        EXPECT_EQ(page.GetVotingKind(), s.kind);
        EXPECT_TRUE(source.nav.Description.Get().HasId(ZUN::CObjectId(s.text)));
        EXPECT_EQ(source.nav.Description.Get().GetRow(), 0);
    }
    EXPECT_TRUE(page.GetShownDescription().HasId(ZUN::CObjectId(OL_VotingView::kStageVoteDescription)));
    EXPECT_EQ(OL_VotingView::GetRecord().navBarKind, OL_VotingView::kKindStage);
    EXPECT_EQ(OL_VotingView::GetRecord().navBarPage, "OnlineVoting");
    page.SetController(nullptr);

    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    HostedVote alone;
    OL_VotingView bare(nullptr, ZUN::TString("OnlineVoting"), nullptr, &alone.session);
    OL_VotingController its(&bare, &alone.registry, nullptr, nullptr, &alone.session);
    bare.SetController(&its);
    bare.OnFrameLabel("FRM_NAV_EN");
    bare.Update(0.0f);
    EXPECT_TRUE(bare.IsVoting()) << "the vote shows without a nav bar";
    EXPECT_FALSE(bare.GetShownDescription().HasId(ZUN::CObjectId(OL_VotingView::kStageVoteDescription)))
        << "no nav bar, no text kept";
    bare.SetController(nullptr);
}

} // namespace VotingViewTest
