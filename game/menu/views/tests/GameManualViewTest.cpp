// The game manual's view: the page's picture, the first page without "previous", the last
// without "next".
#include "game/menu/views/GameManualView.h"

#include <gtest/gtest.h>

#include "game/dataviews/OptionRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"

namespace game_manual_view_test {

// Gives one manual view three page records and moves the controller's CurrentPage through them.
// After each ReceiveData the test reads the two nav buttons and the background picture back from
// the view.
struct Controller {
    int32_t CurrentPage = 0;
    int32_t NumPages = 0;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "game_manual_view_test::Controller")
{
    c.Member("CurrentPage", &Controller::CurrentPage);
    c.Member("NumPages", &Controller::NumPages);
}

} // namespace game_manual_view_test

TEST(GameManualView, TheFirstPageHidesPreviousAndTheLastHidesNext)
{
    GameManualView page(nullptr, "Manual", nullptr);
    auto* picture = MemNew<Widgets::Bitmap>("IMG_bkg");
    page.AddWidget(picture);
    // "PCBTN_extra3" is the button for the previous page, "PCBTN_extra4" the one for the next.
    page.AddWidget(MemNew<Widgets::Widget>("PCBTN_extra3"));
    page.AddWidget(MemNew<Widgets::Widget>("PCBTN_extra4"));
    page.OnShow();
    game_manual_view_test::Controller controller;
    DataView::GameManual manual;
    const char* pictures[3] = {"page_a", "page_b", "page_c"};
    for (int i = 0; i < 3; ++i) {
        DataView::GameManualPage* record = manual.Pages.EmplaceBack();
        record->PageDDS = pictures[i];
        // PageNumber counts from 1 while CurrentPage counts from 0, so CurrentPage 2 means the
        // record numbered 3, with "page_c".
        record->PageNumber = i + 1;
    }
    // The page count is published apart from the list and has to agree with its three records; it
    // makes index 2 the last page.
    controller.NumPages = 3;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    context.InsertObject("Controller.Manual", &manual);
    const struct {
        int32_t page;
        bool previous;
        bool next;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The same view serves all cases, so "previous", hidden on page 0, must come back on page
        // 1.
        controller.CurrentPage = c.page;
        page.ReceiveData(&context);
        EXPECT_EQ(page.FindNavButton("PCBTN_extra3")->IsVisible(), c.previous);
        EXPECT_EQ(page.FindNavButton("PCBTN_extra4")->IsVisible(), c.next);
        EXPECT_TRUE(picture->GetTextureId().IsEqual(ZUN::CObjectId(pictures[c.page])));
    }
}
