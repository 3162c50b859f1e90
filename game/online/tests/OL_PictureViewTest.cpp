// The online photo page's full-screen picture: the downloaded picture is registered under its
// name once and shown (the one before it let go), the nav bar stays whole for two idle
// seconds, fades over the third and is hidden after it until the next input, and back or the
// exit clip's end returns to the list.
#include "game/online/views/OL_PictureView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/views/tests/PhotoPageTestSupport.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Plugin.h"
#include "ui/render/TextureManager.h"

namespace ol_picture_view_test {

// What the photo page's controller publishes as "Controller".
struct Controller {
    DataView::Photo Photo;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "ol_picture_view_test::Controller")
{
    // The string is the lookup name for the field: the record can be found as "Photo" inside the
    // object the fixture inserts as "Controller", so the two names have to match what the view
    // asks for.
    c.Member("Photo", &Controller::Photo);
}

// Runs the view inside a real player and movie, with the smallest page it needs: a "NavBar" plugin
// holding one button, and one bitmap for the photo. The record is written directly by the tests
// and reaches the view only through ReceiveData, so a change to it has no effect until that call.
class OnlinePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.InsertObject("Controller", &controller);
        m_bytes = photo_page_test::PageMovie();
        const int32_t key = player.OpenMovieImage("Menu\\OnlinePicture.mwf", m_bytes.data(), m_bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        view = static_cast<OL_PictureView*>(
            Widgets::Descriptors::CreateViewObject<OL_PictureView>(movie, "OL_PictureView", nullptr));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        auto* navBar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>("NavBar", view);
        navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_BTN_NAV"));
        view->AddPlugin(navBar);
        view->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Bitmap>("IMG_photo"));
        // One movie frame runs before the page is shown. Its thirtieth of a second must not count
        // as idle time, since the fade test expects exactly half alpha after 2.5 seconds of its
        // own updates.
        player.Update(1.0f / 30.0f);
        view->OnShow();
        view->SetController(&events);
    }
    void TearDown() override
    {
        // The record's pointer is cleared before the pictures are released below, so it never
        // points at a texture that is gone. The view goes before the pictures too, as it may still
        // be showing the last one.
        controller.Photo.BigTexture = nullptr;
        MemDeleteObject(view);
        // Gives back the one reference the fixture took for each MakePicture call.
        for (ZUN::ITexture* t : pictures) ZUN::ObjectRef::Release(t);
    }
    // Puts the record in the state of a finished download and hands it to the view. The picture's
    // name comes from the file number, so ShowPicture(3) publishes "PhotoViewImage_3".
    void ShowPicture(unsigned file)
    {
        pictures.push_back(photo_page_test::MakePicture());
        controller.Photo.BigTexture = pictures.back();
        controller.Photo.BigLoaded = true;
        std::snprintf(controller.Photo.BigIcon, sizeof controller.Photo.BigIcon, "PhotoViewImage_%u", file);
        view->ReceiveData(&registry);
    }
    // Asks the movie's own texture manager, so it tells whether the name is really registered
    // there and not merely what the view remembers.
    bool Registered(const char* name) const
    {
        return movie->GetTextureManager()->FindTexture(ZUN::CObjectId(name), nullptr);
    }
    // Relies on SetUp having added the plugin, as the result of FindPlugin is used unchecked. The
    // button itself may come back null, and the caller asserts on it.
    Widgets::Widget* NavButtons() const { return view->FindPlugin("NavBar")->FindChildByName("MOV_BTN_NAV"); }

    ZUN::CXR_MetadataRegistryContext registry;
    Controller controller;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    OL_PictureView* view = nullptr;
    photo_page_test::Events events;
    std::vector<ZUN::ITexture*> pictures;
    std::vector<uint8_t> m_bytes;
};

TEST_F(OnlinePicture, TheDownloadedPictureIsRegisteredUnderItsNameOnceAndTheOneBeforeGoes)
{
    // The loaded flag is set while the record has no texture, so the flag alone must not be enough
    // to register a picture.
    controller.Photo.BigLoaded = true;
    view->ReceiveData(&registry);
    EXPECT_EQ(view->GetPicturesRegistered(), 0) << "no texture yet: nothing shown";
    ShowPicture(3);
    EXPECT_TRUE(Registered("PhotoViewImage_3"));
    auto* picture = dynamic_cast<Widgets::Bitmap*>(view->FindWidget("IMG_photo"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTextureId(), ZUN::CObjectId("PhotoViewImage_3"));
    // The record is unchanged here. The counter is checked because a second registration under the
    // same name would still leave the name findable.
    view->ReceiveData(&registry);
    EXPECT_EQ(view->GetPicturesRegistered(), 1) << "the same picture is not registered again";
    ShowPicture(4);
    EXPECT_TRUE(Registered("PhotoViewImage_4"));
    EXPECT_FALSE(Registered("PhotoViewImage_3")) << "the picture before is let go";
    EXPECT_EQ(view->GetShownPicture(), ZUN::CObjectId("PhotoViewImage_4"));
    // Detaching has to let go of the last picture as well, because no later picture comes to push
    // it out.
    view->OnDetach();
    EXPECT_FALSE(Registered("PhotoViewImage_4"));
}

TEST_F(OnlinePicture, TheNavBarFadesBetweenTwoAndThreeIdleSecondsAndAReleaseBringsItBack)
{
    Widgets::Widget* nav = NavButtons();
    ASSERT_NE(nav, nullptr);
    // The steps add up, so their order matters: idle time reaches 1, 2, 2.5, 3 and 3.1 seconds. At
    // 2.5 half of the fading second is gone, and 255 * 0.5 = 127.5 lies within the tolerance of
    // 128. At exactly 3 the bar is fully transparent but still visible; it is hidden only past 3,
    // where the alpha is expected around -1.
    const struct Step {
        float dt;
        bool shown;
        int32_t alpha;
    } steps[] = {{1.0f, true, 255}, {1.0f, true, 255}, {0.5f, true, 128}, {0.5f, true, 0}, {0.1f, false, -1}};
    for (const Step& s : steps) {
        view->Update(s.dt);
        SCOPED_TRACE(view->GetIdleTime());
        EXPECT_EQ(nav->IsVisible(), s.shown);
        EXPECT_NEAR(view->GetNavBarAlpha(), s.alpha, 1);
    }
    // A release that has nothing to do with going back is enough to wake the bar. It returns at
    // full alpha at once, with no fade in, and sends no event to the page.
    EXPECT_TRUE(view->OnInputRelease(photo_page_test::Press(CXR_ZInputMng::kPovRight)));
    EXPECT_TRUE(nav->IsVisible());
    EXPECT_EQ(view->GetNavBarAlpha(), 255);
    EXPECT_TRUE(events.names.empty());
}

TEST_F(OnlinePicture, BackOrTheExitClipsEndReturnsToTheList)
{
    // The press itself sends the event, without waiting for the release. Both calls return false,
    // unlike the release of the direction button in the fade test, which returns true.
    EXPECT_FALSE(view->OnInputPress(photo_page_test::Press(CXR_ZInputMng::kButtonBack))) << "back is the view's";
    EXPECT_EQ(events.names, std::vector<std::string>{"GO_BACK_FROM_VIEW"});
    EXPECT_FALSE(view->OnInputRelease(photo_page_test::Press(CXR_ZInputMng::kButtonBack)));
    EXPECT_EQ(events.names.size(), 1u) << "its release goes back no further";
    // The clip's end sends the event again although the press has already sent it: the view does
    // not remember an earlier one, so the list grows to two.
    view->OnFrameLabel("frm_EXIT_end");
    EXPECT_EQ(events.names, (std::vector<std::string>{"GO_BACK_FROM_VIEW", "GO_BACK_FROM_VIEW"}));
    view->OnFrameLabel("FRM_NAV_EN");
    EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "GO_BACK_FROM_VIEW"), 2) << "no other label goes back";
}

} // namespace ol_picture_view_test
