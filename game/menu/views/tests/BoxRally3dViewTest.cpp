// The 3D service-box page: the box data view's stage picture is loaded into the page's movie
// once per new name and the one shown before let go, the box turns only when asked with
// true, and the page leaving its movie lets go of the picture on show.
#include "game/menu/views/BoxRally3dView.h"

#include <gtest/gtest.h>

#include <vector>

#include "PhotoPageTestSupport.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Bitmap.h"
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
        m_bytes = photo_page_test::PageMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Box.mwf", m_bytes.data(), m_bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        view = static_cast<BoxRally3dView*>(Widgets::Descriptors::CreateViewObject<BoxRally3dView>(movie, "Box", nullptr));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        view->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Bitmap>("IMG_stage"));
        view->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_3D_01"));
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

TEST(BoxRally3dView, APageWithoutTheStagePictureOrAMovieLoadsNothing)
{
    DataView::BoxRally3dDataView box;
    BoxRally3dView bare(nullptr, "Box", nullptr);
    bare.OnShow();
    bare.AttachModel(&box);
    box.StageImg.Set("StageA.dds");
    box.CommitChanges();
    EXPECT_EQ(bare.GetStageShown(), "") << "no \"IMG_stage\"";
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
