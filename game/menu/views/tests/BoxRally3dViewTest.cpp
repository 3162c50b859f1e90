// The 3D service-box page: the box data view's stage picture is loaded into the page's movie
// once per new name and the one shown before let go, the box turns only when asked with
// true, and the page leaving its movie lets go of the picture on show. The event's pictures
// go round the slide show one stop at a time, each handed over once it is loaded; a new list
// lets the old pictures go; with the slide show off only the first picture is shown.
#include "game/menu/views/BoxRally3dView.h"

#include <gtest/gtest.h>

#include <vector>

#include "PhotoPageTestSupport.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Bitmap.h"
#include "game/menu/views/SlideShow.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/PageCreators.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace box_rally_3d_view_test {

class BoxPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.WriteTexture("GfxPak/StageA.dds", 16, 8);
        root.WriteTexture("GfxPak/StageB.dds", 16, 8);
        for (const char* slide : {"SlideA.dds", "SlideB.dds", "SlideC.dds"}) root.WriteTexture(std::string("GfxPak/") + slide, 8, 8);
        m_bytes = photo_page_test::PageMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Box.mwf", m_bytes.data(), m_bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        view = static_cast<BoxRally3dView*>(Widgets::Descriptors::CreateViewObject<BoxRally3dView>(movie, "Box", nullptr));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        view->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Bitmap>("IMG_stage"));
        view->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_3D_01"));
        // The slide clip's two picture slots; its frames are played by hand below.
        auto* slides = static_cast<Widgets::SlideShow*>(Widgets::Descriptors::CreateWidgetObject<Widgets::SlideShow>("MOV_track"));
        slides->SetAnimationStopLabel("FRM_slide_");
        for (const char* slot : {"IMG_slide_00", "IMG_slide_01"}) slides->AddChild(MemNew<Widgets::Bitmap>(slot));
        slides->OnAttached();
        view->AddWidget(slides);
        player.Update(1.0f / 30.0f);
        view->OnShow();
        view->AttachModel(&box);
    }
    void TearDown() override
    {
        view->DetachModel(&box);
        MemDeleteObject(view);
    }
    void ShowStage(const char* name)
    {
        box.StageImg.Set(name);
        box.CommitChanges();
    }
    void ShowPictures(std::vector<const char*> names)
    {
        box.Images.Clear();
        box.Images.Resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) box.Images[i].Set(names[i]);
        box.CommitChanges();
    }
    // The loads the page asked for have finished (this movie loads nothing by itself).
    void FinishLoad(const char* name) { ASSERT_TRUE(movie->GetTextureManager()->RequestTexture(name, UI::TextureManager::kDefaultKind, false)); }
    // One frame: the page, then the slide clip's own frame.
    void Frame()
    {
        view->Update(1.0f / 30.0f);
        view->GetSlideShow()->Update(1.0f / 30.0f);
    }
    bool Loaded(const char* name) const { return movie->GetTextureManager()->IsLoaded(ZUN::CObjectId(name)); }
    // The holds on the picture's texture (0 when it is not there).
    int32_t Holds(const char* name) const
    {
        UI::TextureEntry* entry = nullptr;
        return movie->GetTextureManager()->FindTexture(ZUN::CObjectId(name), &entry) && entry ? entry->GetReferenceCount() : 0;
    }

    UiTextureTest::DataRoot root{"boxrally3dview"};
    DataView::BoxRally3dDataView box;
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    CXR_ZFlashFile* movie = nullptr;
    BoxRally3dView* view = nullptr;
};

TEST_F(BoxPage, ANewStagePictureIsLoadedOnceAndTheOneBeforeIsLetGo)
{
    ASSERT_NE(view->GetStageImage(), nullptr);
    ShowStage("StageA.dds");
    EXPECT_TRUE(Loaded("StageA.dds")) << movie->GetTextureManager()->GetLastError();
    EXPECT_EQ(view->GetStageShown(), "StageA.dds");
    EXPECT_TRUE(view->GetStageImage()->GetTextureId() == ZUN::CObjectId("StageA.dds"));
    const size_t held = movie->GetTextureManager()->GetEntryCount();
    const int32_t holds = Holds("StageA.dds");
    EXPECT_GT(holds, 0);

    ShowStage("StageA.dds"); // the same name: nothing loaded again
    EXPECT_EQ(movie->GetTextureManager()->GetEntryCount(), held);
    EXPECT_EQ(Holds("StageA.dds"), holds);
    ShowStage(""); // no name: the picture stays
    EXPECT_EQ(view->GetStageShown(), "StageA.dds");

    ShowStage("StageB.dds");
    EXPECT_TRUE(Loaded("StageB.dds"));
    EXPECT_FALSE(Loaded("StageA.dds")) << "the picture shown before is let go";
    EXPECT_EQ(movie->GetTextureManager()->GetEntryCount(), held);
    EXPECT_TRUE(view->GetStageImage()->GetTextureId() == ZUN::CObjectId("StageB.dds"));

    // The page leaving its movie lets go of the picture on show.
    view->OnDetach();
    EXPECT_FALSE(Loaded("StageB.dds"));
    EXPECT_EQ(view->GetStageShown(), "");
}

TEST_F(BoxPage, TheBoxTurnsOnlyWhenAskedWithTrue)
{
    const struct {
        bool play;
        uint32_t turns;
    } steps[] = {{false, 0}, {true, 1}, {false, 1}, {true, 2}};
    for (const auto& s : steps) {
        box.PlayBoxAnimation.Set(s.play);
        box.PlayBoxAnimation.SetChanged(true);
        box.CommitChanges();
        EXPECT_EQ(view->GetBoxTurns(), s.turns) << s.play;
    }
    EXPECT_EQ(view->GetBox(), view->FindWidget("MOV_3D_01"));
}

// The box hidden for a turn counts its while from nothing again when the page is shown again:
// the time it waited before the page went does not bring it back sooner.
TEST_F(BoxPage, AShownPageWaitsTheBoxsWholeWhileAgain)
{
    using FrontEnd::MovieClipAnimator;
    const MovieClipAnimator& animator = view->GetAnimator();
    view->OnFrameLabel(MovieClipAnimator::kStartEndLabel);
    box.PlayBoxAnimation.Set(true);
    box.PlayBoxAnimation.SetChanged(true);
    box.CommitChanges();
    view->OnFrameLabel(MovieClipAnimator::kExitEndLabel);
    ASSERT_EQ(animator.GetPhase(), MovieClipAnimator::kPhaseHidden);
    ASSERT_TRUE(animator.IsTimerArmed());
    view->Update(0.2f);
    EXPECT_FLOAT_EQ(animator.GetElapsed(), 0.2f);

    view->OnShow();
    EXPECT_EQ(animator.GetElapsed(), 0.0f);
    view->Update(0.15f);
    EXPECT_EQ(animator.GetPhase(), MovieClipAnimator::kPhaseHidden) << "0.15 s of the 0.3 s while";
    view->Update(0.15f);
    EXPECT_EQ(animator.GetPhase(), MovieClipAnimator::kPhaseStarting) << "the whole while waited";
}

TEST_F(BoxPage, TheSlideShowTakesEachLoadedPictureInTurnOneStopAtATime)
{
    ASSERT_NE(view->GetSlideShow(), nullptr);
    ShowPictures({"SlideA.dds", "SlideB.dds"});
    ASSERT_EQ(view->GetSlides(), (std::vector<std::string>{"SlideA.dds", "SlideB.dds"}));
    EXPECT_EQ(view->GetSlideShow()->GetPendingSlot(), 0) << "a new list starts the show again at slot 0";
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(view->GetSlidesQueued().empty()) << "nothing is handed over before it is loaded";

    FinishLoad("SlideA.dds");
    FinishLoad("SlideB.dds");
    Frame();
    Frame();
    EXPECT_EQ(view->GetSlidesQueued(), (std::vector<std::string>{"SlideA.dds"}));
    EXPECT_EQ(view->GetSlidesShown(), (std::vector<std::string>{"SlideA.dds in IMG_slide_00"}));
    Frame();
    EXPECT_EQ(view->GetSlidesQueued().size(), 1u) << "the next waits for the clip's next stop";

    // Each stop takes the next picture, and the list goes round.
    const struct {
        const char* stop;
        const char* shown;
    } stops[] = {{"FRM_slide_1", "SlideB.dds in IMG_slide_01"}, {"FRM_slide_0", "SlideA.dds in IMG_slide_00"},
                 {"FRM_slide_3", "SlideB.dds in IMG_slide_01"}};
    for (const auto& s : stops) {
        EXPECT_TRUE(view->GetSlideShow()->OnLabel(s.stop));
        Frame();
        Frame();
        ASSERT_FALSE(view->GetSlidesShown().empty());
        EXPECT_EQ(view->GetSlidesShown().back(), s.shown) << s.stop;
    }
    EXPECT_EQ(view->GetSlidesQueued(), (std::vector<std::string>{"SlideA.dds", "SlideB.dds", "SlideA.dds", "SlideB.dds"}));
    EXPECT_EQ(view->GetSlidesShown().size(), 4u);
}

TEST_F(BoxPage, ANewListLetsTheOldPicturesGoAndAnEmptyOneEmptiesTheShow)
{
    ShowPictures({"SlideA.dds", "SlideB.dds"});
    FinishLoad("SlideA.dds");
    FinishLoad("SlideB.dds");
    Frame();
    Frame();
    ASSERT_EQ(view->GetSlidesQueued().size(), 1u);
    ASSERT_TRUE(view->GetSlideShow()->HasWaitingImage());

    // Only names of pictures are slides; the others stay as empty slides in their place.
    ShowPictures({"SlideC.dds", "caption", "", "SlideA.dds.old"});
    EXPECT_EQ(view->GetSlides(), (std::vector<std::string>{"SlideC.dds", "", "", "SlideA.dds.old"}));
    EXPECT_FALSE(Loaded("SlideA.dds")) << "the old list's pictures are let go";
    EXPECT_FALSE(Loaded("SlideB.dds"));
    EXPECT_FALSE(view->GetSlideShow()->HasWaitingImage()) << "the show starts again";
    EXPECT_EQ(view->GetSlideShow()->GetPendingSlot(), 0);
    EXPECT_EQ(view->GetSlideWindow().GetItemCount(), 4u);
    FinishLoad("SlideC.dds");
    Frame();
    Frame();
    EXPECT_EQ(view->GetSlidesShown().back(), "SlideC.dds in IMG_slide_00");

    ShowPictures({});
    EXPECT_TRUE(view->GetSlides().empty());
    EXPECT_FALSE(view->GetSlideShow()->HasWaitingImage());
    EXPECT_EQ(view->GetSlideShow()->GetPendingSlot(), 0) << "the next list starts at slot 0";
    EXPECT_EQ(view->GetSlideWindow().GetItemCount(), 0u);
    const size_t queued = view->GetSlidesQueued().size();
    Frame();
    Frame();
    EXPECT_EQ(view->GetSlidesQueued().size(), queued) << "nothing to hand over";
}

TEST_F(BoxPage, WithTheSlideShowOffOnlyTheFirstPictureIsShownLoadedOncePerName)
{
    Widgets::NamedParameters params;
    params.Set("SlideShowEnabled", ZUN::GVariant::FromBool(false));
    view->SetViewParameters(&params);
    Widgets::Bitmap* slot = view->GetSlideShow()->GetSlot(0);

    ShowPictures({"SlideA.dds", "SlideB.dds"});
    EXPECT_TRUE(view->GetSlides().empty()) << "no slide show";
    EXPECT_EQ(view->GetPictureShown(), "SlideA.dds");
    EXPECT_TRUE(Loaded("SlideA.dds"));
    EXPECT_FALSE(Loaded("SlideB.dds"));
    EXPECT_EQ(slot->GetTextureId(), ZUN::CObjectId("SlideA.dds"));
    const int32_t holds = Holds("SlideA.dds");

    // The same first picture again: still one hold on it.
    ShowPictures({"SlideA.dds", "SlideC.dds"});
    EXPECT_EQ(Holds("SlideA.dds"), holds);
    EXPECT_EQ(view->GetPictureShown(), "SlideA.dds");

    ShowPictures({"SlideC.dds"});
    EXPECT_TRUE(Loaded("SlideC.dds"));
    EXPECT_FALSE(Loaded("SlideA.dds")) << "the picture shown before is let go";
    EXPECT_EQ(slot->GetTextureId(), ZUN::CObjectId("SlideC.dds"));

    // The page leaving its movie lets it go too.
    view->OnDetach();
    EXPECT_FALSE(Loaded("SlideC.dds"));
    EXPECT_EQ(view->GetPictureShown(), "");
}

TEST(BoxRally3dView, APageWithoutTheStagePictureOrAMovieLoadsNothing)
{
    DataView::BoxRally3dDataView box;
    BoxRally3dView bare(nullptr, "Box", nullptr);
    bare.OnShow();
    bare.AttachModel(&box);
    box.StageImg.Set("StageA.dds");
    box.CommitChanges();
    EXPECT_EQ(bare.GetStageShown(), "") << "no \"IMG_stage\"";
    box.Images.Resize(1);
    box.Images[0].Set("SlideA.dds");
    box.CommitChanges();
    bare.Update(0.1f);
    EXPECT_EQ(bare.GetSlides().size(), 1u);
    EXPECT_TRUE(bare.GetSlidesQueued().empty()) << "no \"MOV_track\" to hand it to";
    bare.DetachModel(&box);

    BoxRally3dView movieless(nullptr, "Box", nullptr);
    movieless.AddWidget(MemNew<Widgets::Bitmap>("IMG_stage"));
    movieless.OnShow();
    movieless.AttachModel(&box);
    box.StageImg.Set("StageB.dds");
    box.CommitChanges();
    EXPECT_EQ(movieless.GetStageShown(), "StageB.dds") << "named, with nothing to load it into";
    EXPECT_TRUE(movieless.GetStageImage()->GetTextureId() == ZUN::CObjectId("StageB.dds"));
    movieless.DetachModel(&box);
}

} // namespace box_rally_3d_view_test
