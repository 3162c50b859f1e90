// The photo mode's frames page: the watermark shown only when its controller says so (career
// mode), and then given the controller's text; outside career it stays hidden.
#include "game/menu/views/PhotoModeFramesView.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

namespace photo_frames_view_test {

// Page data for the watermark, found by the view under the name "Controller". The metadata strings
// below are its lookup names, so renaming a field without its string changes nothing for the view.
struct Controller {
    bool WatermarkTextVisible = false;
    TextLib::TextEntry WatermarkText;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "photo_frames_view_test::Controller")
{
    c.Member("WatermarkTextVisible", &Controller::WatermarkTextVisible);
    c.Member("WatermarkText", &Controller::WatermarkText);
}

TEST(PhotoModeFramesView, TheWatermarkShowsTheControllersTextOnlyWhenItIsToBeSeen)
{
    for (const bool career : {false, true}) {
        SCOPED_TRACE(career);
        // Each pass builds a new view, so the career pass cannot inherit visibility or text from
        // the one before it.
        PhotoModeFramesView view(nullptr, "PhotoFrames", nullptr);
        view.AddWidget(MemNew<Widgets::Label>("TXT_watermark"));
        // The label has to be in the view before it is shown; the watermark is asked for only
        // after this call.
        view.OnShow();
        ASSERT_NE(view.GetWatermark(), nullptr);
        Controller controller;
        controller.WatermarkTextVisible = career;
        controller.WatermarkText = TextLib::TextEntry("PHOTO_MODE_WATERMARK", 0);
        ZUN::CXR_MetadataRegistryContext context;
        context.InsertObject("Controller", &controller);
        // Binding comes last because both fields must be set and the controller registered by
        // then: there is no second bind to pick up a later change.
        view.BindDataRequesters(&context);
        EXPECT_EQ(view.GetWatermark()->IsVisible(), career);
        if (career) EXPECT_EQ(view.GetWatermark()->GetText(), TextLib::TextEntry("PHOTO_MODE_WATERMARK", 0));
        else EXPECT_NE(view.GetWatermark()->GetText(), TextLib::TextEntry("PHOTO_MODE_WATERMARK", 0));
    }
}

} // namespace photo_frames_view_test
