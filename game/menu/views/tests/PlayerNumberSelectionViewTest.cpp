// The player-count page's box: the face the page data names shows alone with the page
// data's two pictures; page data without a face, or naming a face past the two, changes
// nothing.
#include "game/menu/views/PlayerNumberSelectionView.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"

namespace player_number_view_test {

// Page data that does name a face, together with the ids of the two pictures to put on it.
struct Controller {
    int32_t CurrentDrawingFace = 0;
    const char* Image1 = "count_2";
    const char* Image2 = "count_2_back";
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "player_number_view_test::Controller")
{
    c.Member("CurrentDrawingFace", &Controller::CurrentDrawingFace);
    c.Member("Image1", &Controller::Image1);
    c.Member("Image2", &Controller::Image2);
}

// What the player-count controller publishes: nothing the box reads.
struct Silent {
    // Gives the object a member to publish while leaving out CurrentDrawingFace, which is how the
    // box meets page data that names no face.
    int32_t InitialFocus = 0;
    ZUN_METADATA_DECLARE(Silent);
};
ZUN_METADATA_DEFINE(Silent, "player_number_view_test::Silent")
{
    c.Member("InitialFocus", &Silent::InitialFocus);
}

// Builds one face as the page has it: the first picture sits a level deeper, inside
// MOV_number_sel, and the second directly under the face. A search of the face's direct children
// alone would miss the first.
Widgets::Widget* Face(const char* name)
{
    auto* face = MemNew<Widgets::Widget>(name);
    auto* number = MemNew<Widgets::Widget>("MOV_number_sel");
    number->AddChild(MemNew<Widgets::Bitmap>("IMG_preview01"));
    face->AddChild(number);
    face->AddChild(MemNew<Widgets::Bitmap>("IMG_preview02"));
    return face;
}

} // namespace player_number_view_test

TEST(PlayerNumberSelectionView, TheNamedFaceShowsAloneWithThePageDatasPictures)
{
    Widgets::View page{nullptr, "PlayerNumber", nullptr};
    // The box is a child of the page, so data given to the page below reaches it. It is allocated
    // with MemNew and handed over by AddChildView.
    auto* box = MemNew<PlayerNumberSelectionView>(nullptr, "PlayerNumberBox", &page);
    box->AddWidget(player_number_view_test::Face("MOV_3D_03"));
    box->AddWidget(player_number_view_test::Face("MOV_3D_04"));
    page.AddChildView(box);
    box->OnShow();
    for (int f = 0; f < PlayerNumberSelectionView::kFaces; ++f) {
        ASSERT_NE(box->GetFace(f).first, nullptr) << f;
        ASSERT_NE(box->GetFace(f).second, nullptr) << f;
    }

    // The player-count controller's own data: nothing changes.
    player_number_view_test::Silent silent;
    ZUN::CXR_MetadataRegistryContext quiet;
    quiet.InsertObject("Controller", &silent);
    page.ReceiveData(&quiet);
    // -1 means that no face has been chosen yet; until one is, both stay visible as they were
    // built.
    EXPECT_EQ(box->GetShownFace(), -1);
    EXPECT_TRUE(box->GetFace(0).clip->IsVisible());
    EXPECT_TRUE(box->GetFace(1).clip->IsVisible());

    player_number_view_test::Controller controller;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    // The steps run on one box, so each starts from the face the last one left. Faces 1 and 0 are
    // taken; 2 and -1 lie outside the two faces and leave 0 showing.
    struct Step {
        int32_t face;
        int32_t shown; // the face shown afterwards
    } steps[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.face);
        controller.CurrentDrawingFace = step.face;
        page.ReceiveData(&context);
        EXPECT_EQ(box->GetShownFace(), step.shown);
        EXPECT_EQ(box->GetFace(0).clip->IsVisible(), step.shown == 0);
        EXPECT_EQ(box->GetFace(1).clip->IsVisible(), step.shown == 1);
    }
    // Face 0 is the one left showing. Image1 goes to its first picture and Image2 to its second.
    EXPECT_TRUE(box->GetFace(0).first->GetTextureId().IsEqual(ZUN::CObjectId("count_2")));
    EXPECT_TRUE(box->GetFace(0).second->GetTextureId().IsEqual(ZUN::CObjectId("count_2_back")));
}
