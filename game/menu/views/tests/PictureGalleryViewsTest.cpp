// The picture gallery's two views: the thumbnail strip (the no-photo text, wrapping from six
// photos, the input held while the controller locks it, the previews as sprites, the
// picture view taking over once a photo is shown full size, the deleted photo's refresh) and
// the full-size view (input held while the big photo loads, the counter, the nav bar's fade
// after two idle seconds and its return at any input, back leaving the view).
#include "game/menu/views/PictureGalleryView.h"
#include "game/menu/views/PictureView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhotoPageTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Plugin.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ValueFormatters.h"
#include "platform/render/Texture.h"

namespace picture_gallery_views_test {

// What the gallery's controller publishes as "Controller" and "Controller.PhotoList".
struct Controller {
    // The part before the slash is the name SetUp registers the list under, and the part after it
    // is the list's Photo member; the three have to agree for the menu bar to find its items.
    const char* MenuBarQuery = "Controller.PhotoList/Photo";
    // Counts from zero, while the page counter shown to the player counts from one.
    int32_t SelectedItem = 0;
    bool LockInput = false;
    bool ViewingBigPhoto = false;
    bool Loading = false;
    // Fill raises this for a single publish and lowers it again, so later publishes do not
    // announce a new count.
    bool UpdateCount = false;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "picture_gallery_views_test::Controller")
{
    c.Member("MenuBarQuery", &Controller::MenuBarQuery);
    c.Member("SelectedItem", &Controller::SelectedItem);
    c.Member("LockInput", &Controller::LockInput);
    c.Member("ViewingBigPhoto", &Controller::ViewingBigPhoto);
    c.Member("Loading", &Controller::Loading);
    c.Member("UpdateCount", &Controller::UpdateCount);
}

using photo_page_test::Events;
using photo_page_test::PageMovie;
using photo_page_test::Press;

using photo_page_test::MakePicture;

// Puts a gallery and its child picture view on one player, with the controller's data and the
// photo list in a registry. Tests edit the data in place, call Publish to send it through the
// gallery, then run Update or press inputs and read the event names. Work put off to the next
// frame is not seen until Update is called on the view concerned.
class GalleryPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Widgets::RegisterDefaultValueFormatters();
        registry.InsertObject("Controller", &controller);
        registry.InsertObject("Controller.PhotoList", &photos);
        m_bytes = PageMovie();
        // The same two-frame image backs both movies. Each is opened under its own name and found
        // again through the key the player returns.
        const int32_t key = player.OpenMovieImage("Menu\\Gallery.mwf", m_bytes.data(), m_bytes.size(), true);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        gallery = static_cast<PictureGalleryView*>(
            Widgets::Descriptors::CreateViewObject<PictureGalleryView>(movie, "Gallery", nullptr));
        gallery->SetPlayer(&player);
        movie->SetView(gallery, 0);
        // This name has to match the plugin added on the next line, since that is how the view's
        // GetMenuBar comes to return it.
        gallery->SetMenuBarName("MenuBar");
        gallery->AddPlugin(Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", gallery));
        gallery->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_no_photo"));
        gallery->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_load_main"));

        const int32_t pictureKey = player.OpenMovieImage("Menu\\Picture.mwf", m_bytes.data(), m_bytes.size(), false);
        CXR_ZFlashFile* pictureMovie = player.FindMovie(pictureKey);
        // The picture view takes its name from the gallery's own constant and has the gallery as
        // parent, so the gallery can recognise it among its children.
        picture = static_cast<PictureView*>(
            Widgets::Descriptors::CreateViewObject<PictureView>(pictureMovie, PictureGalleryView::kPictureViewName, gallery));
        picture->SetPlayer(&player);
        pictureMovie->SetView(picture, 0);
        picture->SetMenuBarName("MenuBar");
        picture->AddPlugin(Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", picture));
        picture->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_pagecount"));
        auto* navBar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>("NavBar", picture);
        navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("MOV_BTN_NAV"));
        picture->AddPlugin(navBar);
        gallery->AddChildView(picture);
        // One frame at the movies' rate of 30 per second runs before either view is shown.
        player.Update(1.0f / 30.0f);
        gallery->OnShow();
        picture->OnShow();
        // Both views send to the same list, so a test reads the events in the order they were
        // sent, whichever view sent them.
        gallery->SetController(&events);
        picture->SetController(&events);
    }
    void TearDown() override
    {
        // Clears both texture pointers of each photo before the views go. A picture from
        // MakePicture belongs to the test that made it, so the list must not be left pointing at
        // one.
        for (size_t i = 0; i < photos.Photo.Count(); ++i) photos.Photo[i].Preview = photos.Photo[i].BigTexture = nullptr;
        // Deletes the gallery alone, as the picture view was handed to it by AddChildView.
        MemDeleteObject(gallery);
    }
    // Replaces the whole list with count loaded photos and publishes it, so a caller needs no
    // Publish of its own. Names follow the index: a count of 3 gives PhotoGallery_IMG_0 to
    // PhotoGallery_IMG_2. The selected item is left as it was.
    void Fill(size_t count)
    {
        photos.Photo.Clear();
        for (size_t i = 0; i < count; ++i) {
            DataView::Photo* photo = photos.Photo.EmplaceBack();
            std::snprintf(photo->Icon, sizeof photo->Icon, "PhotoGallery_IMG_%u", unsigned(i));
            std::snprintf(photo->BigIcon, sizeof photo->BigIcon, "PhotoViewImage_%u", unsigned(i));
            photo->Loaded = true;
        }
        controller.UpdateCount = true;
        Publish();
        controller.UpdateCount = false;
    }
    // Data enters through the gallery alone; the picture view gets it as the gallery's child,
    // which is why tests can check both views after one call.
    void Publish() { gallery->ReceiveData(&registry); }
    // A missing widget counts as not shown, so a false result does not prove that the widget
    // exists. Tests that expect false should first make sure it was found.
    bool Shown(Widgets::Widget* widget) const { return widget && widget->IsVisible(); }
    Widgets::Widget* NavButtons() const
    {
        return picture->FindPlugin("NavBar")->FindChildByName("MOV_BTN_NAV");
    }

    Events events;
    Controller controller;
    DataView::PhotoList photos;
    // Holds the addresses of controller and photos, so a field changed after SetUp is seen at the
    // next Publish without registering anything again.
    ZUN::CXR_MetadataRegistryContext registry;
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    PictureGalleryView* gallery = nullptr;
    PictureView* picture = nullptr;
};

using Code = CXR_ZInputMng;

TEST_F(GalleryPage, AnEmptyListShowsTheNoPhotoTextAndTheStripWrapsFromSixPhotos)
{
    Widgets::Widget* noPhoto = gallery->FindWidget("TXT_no_photo");
    // Five and six sit on either side of the wrapping limit. The cases run on one gallery in this
    // order, so the no-photo text shown for 0 must also go away again when the first photo
    // arrives.
    const struct Case {
        size_t photos;
        bool noPhoto;
        bool wraps;
    } cases[] = {{0, true, false}, {1, false, false}, {5, false, false}, {6, false, true}, {9, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photos);
        Fill(c.photos);
        EXPECT_EQ(gallery->GetPhotos().size(), c.photos);
        EXPECT_EQ(Shown(noPhoto), c.noPhoto);
        EXPECT_EQ(gallery->GetMenuBar()->IsCircular(), c.wraps);
    }
}

TEST_F(GalleryPage, WhileTheControllerLocksTheInputTheStripTakesNone)
{
    Fill(3);
    controller.LockInput = true;
    Publish();
    // Right would move the selection and the other two would act on it. Press and release must
    // both be refused, and the index checked below must still be 0.
    for (const int code : {int(Code::kPovRight), int(Code::kButtonOk), int(Code::kButtonBack)}) {
        EXPECT_FALSE(gallery->OnInputPress(Press(code))) << code;
        EXPECT_FALSE(gallery->OnInputRelease(Press(code))) << code;
    }
    EXPECT_EQ(gallery->GetMenuBar()->GetSelectedIndex(), 0);
    EXPECT_TRUE(gallery->IsInputLocked());
    // Lowering the flag does nothing by itself; the view's lock follows at the next publish.
    controller.LockInput = false;
    Publish();
    EXPECT_FALSE(gallery->IsInputLocked());
}

TEST_F(GalleryPage, AJustLoadedPreviewBecomesASpriteAndAJustUnloadedOneGoes)
{
    Fill(2);
    ZUN::ITexture* preview = MakePicture();
    photos.Photo[1].Preview = preview;
    // JustLoaded marks a change, not a state: it is raised for one publish and lowered right
    // after, so that the next publish does not report the same load again.
    photos.Photo[1].JustLoaded = true;
    Publish();
    photos.Photo[1].JustLoaded = false;
    EXPECT_EQ(gallery->GetSpriteCount(), 1u);
    // A corrupted photo never gets one.
    photos.Photo[0].Preview = preview;
    // Photo 0 gets the same preview and the same JustLoaded flag as photo 1 had, so the corrupted
    // flag is what keeps the sprite count at 1.
    photos.Photo[0].Corrupted = true;
    photos.Photo[0].JustLoaded = true;
    Publish();
    photos.Photo[0].JustLoaded = false;
    EXPECT_EQ(gallery->GetSpriteCount(), 1u);
    // Photo 1 holds the only sprite, so its unloading takes the count from 1 to 0.
    photos.Photo[1].JustUnloaded = true;
    Publish();
    EXPECT_EQ(gallery->GetSpriteCount(), 0u);
    // Both photos point at the one texture, so both pointers are cleared before its single
    // release.
    photos.Photo[0].Preview = photos.Photo[1].Preview = nullptr;
    ZUN::ObjectRef::Release(preview);
}

TEST_F(GalleryPage, AFullSizePhotoHandsTheScreenToThePictureViewAndBackAgain)
{
    Fill(3);
    controller.ViewingBigPhoto = true;
    Publish();
    EXPECT_TRUE(events.names.empty()) << "the thumbnail's zoom comes first";
    // Publishing only records the request; the event to the controller goes out from this update.
    gallery->Update(1.0f / 30.0f);
    EXPECT_EQ(events.names, std::vector<std::string>{"GOTO_PHOTO"});
    EXPECT_TRUE(gallery->IsViewingBigPhoto());
    EXPECT_FALSE(picture->IsInputLocked()) << "the picture view takes input while a photo is shown";

    // The picture view's back: the next frame tells the controller.
    events.names.clear();
    // Back returns false although it is acted on: the view locks its input at once and leaves the
    // event to its next update. The return value therefore cannot tell a working back from a
    // refused one.
    EXPECT_FALSE(picture->OnInputPress(Press(Code::kButtonBack)));
    EXPECT_TRUE(picture->IsInputLocked());
    picture->Update(1.0f / 30.0f);
    EXPECT_EQ(events.names, std::vector<std::string>{"GO_BACK_FROM_VIEW"});
    // The event does not end the viewing by itself. The test answers as the controller does,
    // lowering the flag and publishing, and only then does the gallery drop its full-size state.
    controller.ViewingBigPhoto = false;
    Publish();
    EXPECT_FALSE(gallery->IsViewingBigPhoto());
    EXPECT_TRUE(picture->IsInputLocked());
}

TEST_F(GalleryPage, ADeletedPhotoIsRefreshedTheNextFrameWhichAsksTheControllerToRemoveIt)
{
    Fill(3);
    controller.SelectedItem = 1;
    // Raised for one publish, as with JustLoaded. The gallery has to remember the deletion until
    // its next update, because by then the flag is already down.
    photos.Photo[1].JustDeleted = true;
    Publish();
    photos.Photo[1].JustDeleted = false;
    EXPECT_TRUE(events.names.empty());
    gallery->Update(1.0f / 30.0f);
    EXPECT_EQ(events.names, std::vector<std::string>{"DO_DELETE_PHOTO"});
    gallery->Update(1.0f / 30.0f);
    EXPECT_EQ(events.names.size(), 1u) << "once";
}

TEST_F(GalleryPage, ThePictureViewTakesNoInputWhileTheBigPhotoLoads)
{
    Fill(2);
    controller.ViewingBigPhoto = true;
    controller.Loading = true;
    Publish();
    EXPECT_TRUE(picture->IsLoading());
    // Idle time runs on during loading. Starting the presses from 2.5 seconds lets a refused one,
    // which leaves the time alone, be told from an accepted one, which sets it to zero.
    picture->Update(2.5f);
    for (const int code : {int(Code::kPovRight), int(Code::kButtonOk), int(Code::kButtonBack)})
        EXPECT_FALSE(picture->OnInputPress(Press(code))) << code;
    EXPECT_GE(picture->GetIdleTime(), 2.5f) << "an input refused does not count";
    controller.Loading = false;
    Publish();
    picture->OnInputPress(Press(Code::kPovRight));
    EXPECT_FLOAT_EQ(picture->GetIdleTime(), 0.0f);
}

TEST_F(GalleryPage, TheNavBarFadesAfterTwoIdleSecondsIsGoneAfterThreeAndAnyInputBringsItBack)
{
    // The alpha falls in a straight line from 255 at two seconds to 0 at three. At 2.5 that is
    // 127.5, hence the tolerance of 1 around 128. Past three seconds the result is -1, which is
    // kept apart from an alpha of 0 and stands for a hidden bar.
    EXPECT_EQ(PictureView::NavBarAlpha(0.0f), 255);
    EXPECT_EQ(PictureView::NavBarAlpha(2.0f), 255);
    EXPECT_NEAR(PictureView::NavBarAlpha(2.5f), 128, 1);
    EXPECT_EQ(PictureView::NavBarAlpha(3.0f), 0);
    EXPECT_EQ(PictureView::NavBarAlpha(3.01f), -1);

    Fill(2);
    controller.ViewingBigPhoto = true;
    Publish();
    Widgets::Widget* nav = NavButtons();
    ASSERT_NE(nav, nullptr);
    picture->Update(2.5f);
    EXPECT_TRUE(Shown(nav));
    // Brings the idle time to 2.5 + 0.6 = 3.1 seconds, just past the end of the fade, so the
    // buttons are hidden and not merely transparent.
    picture->Update(0.6f);
    EXPECT_FALSE(Shown(nav));
    picture->OnInputPress(Press(Code::kPovRight));
    EXPECT_TRUE(Shown(nav));
    EXPECT_FLOAT_EQ(picture->GetIdleTime(), 0.0f);
}

TEST_F(GalleryPage, TheCounterReadsTheSelectedPhotoOfTheCount)
{
    auto* counter = static_cast<Widgets::Label*>(picture->FindWidget("TXT_pagecount"));
    ASSERT_NE(counter, nullptr);
    // The label needs its text entry before the data comes, since the view writes the numbers as
    // the parameters num and max of that entry.
    counter->SetTextById("PICTURE_PAGE_COUNT", 0);
    Fill(4);
    // Returns "(none)" for a missing parameter, so a failed check prints that word and no null
    // pointer is read.
    const auto param = [&](const char16_t* name) {
        const TextLib::TextEntryParam* p = counter->GetText().FindParam(name);
        return p ? std::u16string(p->text.c_str()) : u"(none)";
    };
    EXPECT_EQ(param(u"num"), u"1") << "the first photo";
    EXPECT_EQ(param(u"max"), u"4");
    // Index 2 of the four photos reads as 3 of 4.
    controller.SelectedItem = 2;
    Publish();
    EXPECT_EQ(picture->GetSelected(), 2);
    EXPECT_EQ(param(u"num"), u"3");
    EXPECT_EQ(param(u"max"), u"4");
}

} // namespace picture_gallery_views_test
