// The photo-mode page's view: key releases become its controller's events by the page's
// state; a controller that locks the input gets none; in the effects state the arrows reach
// ordinary navigation unless the small editor is up, where they step through the effect
// controls; the interface fades out after two idle seconds and comes back at a key; the first
// snapshot becomes the page's photo sprite and a second one keeps it. The effects panel's
// switches list the presets, frames and colour tables in order, its controls show the
// selected preset's values, and a player's step sends the current control's command.
#include "game/menu/views/OrbitView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/LabelSwitch.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Slider.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

namespace orbit_view_test {

using Code = CXR_ZInputMng::eCode;

// What the photo-mode page's controller publishes as "Controller".
struct Controller {
    DataView::PhotoMode PhotoMode;
    bool CustomPreset = false;
    ZUN::CGrowableArray<DataView::PhotoAfxPreset> PresetList;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "orbit_view_test::Controller")
{
    c.Member("PhotoMode", &Controller::PhotoMode);
    c.Member("CustomPreset", &Controller::CustomPreset);
    c.Member("PresetList", &Controller::PresetList);
}

// The events the view sends, in order, with the values they carry.
struct Events : Widgets::IActionController {
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        names.push_back(name);
        values.push_back(value.GetInt());
    }
    std::vector<std::string> names;
    std::vector<int32_t> values;
};

// The page's widgets as its descriptor gives them: the fade clip, the camera options, both
// bars with their buttons, the effects panel with its eight controls, the small editor and
// its arrows; none of them placed by a movie.
struct OrbitPage {
    OrbitPage()
    {
        view.AddWidget(MemNew<Widgets::Widget>("MOV_fade"));
        view.AddWidget(MemNew<Widgets::Widget>("MOV_flash"));
        view.AddWidget(MemNew<Widgets::Bitmap>("IMG_photo"));
        view.AddWidget(MemNew<Widgets::Label>("TXT_scrolling"));
        auto* options = MemNew<Widgets::Widget>("MOV_BTN_cam_op");
        for (const char* name : {"BTN_move", "BTN_move_dis", "BTN_updown", "BTN_updown_dis", "BTN_camera",
                                 "BTN_frame_car_dis"})
            options->AddChild(MemNew<Widgets::Button>(name));
        auto* frameCar = MemNew<Widgets::Button>("BTN_frame_car");
        frameCar->AddChild(MemNew<Widgets::Bitmap>("IMG_check"));
        options->AddChild(frameCar);
        view.AddWidget(options);
        auto* review = MemNew<Widgets::Widget>("MOV_BTN_switch_cam");
        for (const char* name : {"PCBTN_back", "PCBTN_confirm", "PCBTN_confirm_dis", "PCBTN_toggle", "PCBTN_toggle_dis"})
            review->AddChild(MemNew<Widgets::Button>(name));
        view.AddWidget(review);
        auto* camera = MemNew<Widgets::Widget>("MOV_BTN_show_cam");
        for (const char* name :
             {"PCBTN_back", "PCBTN_confirm", "PCBTN_toggle", "PCBTN_effect", "PCBTN_effect_dis", "PCBTN_reset"})
            camera->AddChild(MemNew<Widgets::Button>(name));
        view.AddWidget(camera);
        auto* panel = MemNew<Widgets::Widget>("MOV_photo_set");
        for (const char* control : OrbitView::kControls) panel->AddChild(MemNew<Widgets::Widget>(control));
        view.AddWidget(panel);
        auto* resize = MemNew<Widgets::Widget>("MOV_resize");
        resize->AddChild(MemNew<Widgets::Widget>("AFX_mini_slide"));
        resize->AddChild(MemNew<Widgets::Widget>("AFX_mini_switch"));
        view.AddWidget(resize);
        view.AddWidget(MemNew<Widgets::Button>("BTN_up"));
        view.AddWidget(MemNew<Widgets::Button>("BTN_down"));
        view.OnShow();
        view.SetController(&events);
        context.InsertObject("Controller", &controller);
    }
    void Publish() { view.ReceiveData(&context); }
    void State(DataView::PhotoModeState state)
    {
        controller.PhotoMode.State = state;
        Publish();
    }
    bool Release(int code)
    {
        SInputMessage message;
        message.code = int8_t(code);
        message.state = 1;
        return view.OnInputRelease(message);
    }
    bool Shown(const char* path) const
    {
        const Widgets::Widget* widget = view.FindWidgetByPath(path);
        return widget && widget->IsVisible();
    }

    OrbitView view{nullptr, "PhotoMode", nullptr};
    Events events;
    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
};

TEST(OrbitView, EachStatesButtonsSendTheirEventAndGoNoFurther)
{
    const struct Case {
        DataView::PhotoModeState state;
        int code;
        bool cockpit;
        const char* event; // null: swallowed without an event
    } cases[] = {
        {DataView::eAIMING_CAMERA, Code::kButtonOk, false, "SNAPSHOT"},
        {DataView::eAIMING_CAMERA, Code::kButtonBack, false, "BACK"},
        {DataView::eAIMING_CAMERA, Code::kButtonSelect, false, "RESET_CAM"},
        {DataView::eAIMING_CAMERA, Code::kButton1, false, "TOGGLE_CAM_OPT"},
        {DataView::eAIMING_CAMERA, Code::kButton7, false, "PREV_CAM"},
        {DataView::eAIMING_CAMERA, Code::kButton8, false, "NEXT_CAM"},
        {DataView::eAIMING_CAMERA, Code::kButton9, false, "CENTER_CAR"},
        {DataView::eAIMING_CAMERA, Code::kButton9, true, nullptr},
        // Only a button on the screen can be pressed: the effects button is not placed.
        {DataView::eAIMING_CAMERA, Code::kButton2, false, nullptr},
        {DataView::eAFTER_EFFECTS, Code::kButtonOk, false, "SNAPSHOT"},
        {DataView::eAFTER_EFFECTS, Code::kButtonBack, false, "GOTO_AIM"},
        {DataView::eAFTER_EFFECTS, Code::kButton1, false, nullptr},
        {DataView::eAFTER_EFFECTS, Code::kButton2, false, nullptr},
        {DataView::eSNAPSHOT, Code::kButtonBack, false, "BACK"},
        {DataView::eSNAPSHOT, Code::kButtonOk, false, nullptr},
        {DataView::eSNAPSHOT, Code::kButton1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.state)) + " code " + std::to_string(c.code));
        OrbitPage page;
        page.controller.PhotoMode.IsInCockpit = c.cockpit;
        page.State(c.state);
        EXPECT_FALSE(page.Release(c.code));
        if (c.event) EXPECT_EQ(page.events.names, std::vector<std::string>{c.event});
        else EXPECT_TRUE(page.events.names.empty());
    }
}

TEST(OrbitView, WhileTheControllerLocksTheInputEveryReleaseIsSwallowed)
{
    for (const DataView::PhotoModeState state : {DataView::eAIMING_CAMERA, DataView::eAFTER_EFFECTS, DataView::eSNAPSHOT}) {
        SCOPED_TRACE(int(state));
        OrbitPage page;
        page.controller.PhotoMode.LockInputCommands = true;
        page.State(state);
        for (int code = 0; code < CXR_ZInputMng::kCodeCount; ++code) EXPECT_FALSE(page.Release(code)) << code;
        EXPECT_TRUE(page.events.names.empty());
        EXPECT_EQ(page.view.GetLockedReleaseCount(), CXR_ZInputMng::kCodeCount) << "each release counted once";
        // Unlocked, the same page answers again.
        page.controller.PhotoMode.LockInputCommands = false;
        page.Publish();
        page.Release(Code::kButtonBack);
        EXPECT_EQ(page.events.names.size(), 1u);
        EXPECT_EQ(page.view.GetLockedReleaseCount(), CXR_ZInputMng::kCodeCount);
    }
}

TEST(OrbitView, WithoutItsFadeClipThePageTakesNoInput)
{
    OrbitView view(nullptr, "PhotoMode", nullptr);
    view.AddWidget(MemNew<Widgets::Widget>("MOV_flash"));
    view.OnShow();
    Events events;
    view.SetController(&events);
    SInputMessage message;
    message.state = 1;
    message.code = Code::kButtonOk;
    EXPECT_FALSE(view.OnInputRelease(message));
    EXPECT_FALSE(view.IsBound());
    EXPECT_TRUE(events.names.empty());
}

// In the effects state the arrows of the big panel are ordinary navigation between its
// controls; in the small editor they step through the controls, each step choosing its
// editor and command, the arrows shown while there is a control that way.
TEST(OrbitView, TheArrowsNavigateTheBigPanelAndStepTheSmallEditor)
{
    OrbitPage page;
    page.State(DataView::eAFTER_EFFECTS);
    SInputMessage down;
    down.code = Code::kPovDown;
    down.state = 1;
    Widgets::View plain(nullptr, "Plain", nullptr);
    const bool navigation = plain.OnInputRelease(down);
    for (const int code : {int(Code::kPovUp), int(Code::kPovDown), int(Code::kJoy1Up), int(Code::kJoy1Down)}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(page.Release(code), navigation) << "as the base view answers";
        EXPECT_EQ(page.view.GetCurrentIndex(), 0);
    }
    EXPECT_TRUE(page.events.names.empty());

    // The small editor is up.
    page.view.OnFrameLabel("FRM_small");
    ASSERT_TRUE(page.view.IsSmallMode());
    page.events.names.clear();
    EXPECT_EQ(page.Release(Code::kPovUp), navigation) << "above the first control the base view answers";
    EXPECT_EQ(page.view.GetCurrentIndex(), 0);
    EXPECT_FALSE(page.Shown("BTN_up"));
    const struct Step {
        int code;
        int index;
        const char* command;
        int kind;
        bool up, down;
    } steps[] = {{Code::kPovDown, 1, "SETAFX_Clut", OrbitView::kSwitchEditor, true, true},
                 {Code::kJoy1Down, 2, "SETAFX_Contrast", OrbitView::kSliderEditor, true, true},
                 {Code::kPovUp, 1, "SETAFX_Clut", OrbitView::kSwitchEditor, true, true},
                 {Code::kPovDown, 2, "SETAFX_Contrast", OrbitView::kSliderEditor, true, true},
                 {Code::kPovDown, 3, "SETAFX_Saturation", OrbitView::kSliderEditor, true, true},
                 {Code::kPovDown, 4, "SETAFX_Gamma", OrbitView::kSliderEditor, true, true},
                 {Code::kPovDown, 5, "SETAFX_Exposition", OrbitView::kSliderEditor, true, true},
                 {Code::kPovDown, 6, "SETAFX_MotionBlur", OrbitView::kSliderEditor, true, true},
                 {Code::kPovDown, 7, "SETAFX_Vignetting", OrbitView::kSwitchEditor, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        page.events.names.clear();
        EXPECT_FALSE(page.Release(s.code));
        EXPECT_EQ(page.view.GetCurrentIndex(), s.index);
        EXPECT_EQ(page.view.GetPendingCommand(), s.command);
        EXPECT_EQ(page.view.GetEditorKind(), s.kind);
        EXPECT_EQ(page.Shown("BTN_up"), s.up);
        EXPECT_EQ(page.Shown("BTN_down"), s.down);
        EXPECT_EQ(page.Shown("MOV_resize/AFX_mini_slide"), s.kind == OrbitView::kSliderEditor);
        EXPECT_EQ(page.events.names, std::vector<std::string>{"REFRESH"});
    }
    page.events.names.clear();
    EXPECT_EQ(page.Release(Code::kPovDown), navigation);
    EXPECT_EQ(page.view.GetCurrentIndex(), 7) << "nothing below the last control";
    EXPECT_FALSE(page.Shown("BTN_down"));
    EXPECT_TRUE(page.events.names.empty());

    // The big panel again: the arrows hidden, the panel shown, the editors hidden.
    page.view.OnFrameLabel("FRM_big");
    EXPECT_FALSE(page.view.IsSmallMode());
    EXPECT_FALSE(page.Shown("BTN_up"));
    EXPECT_FALSE(page.Shown("BTN_down"));
    EXPECT_TRUE(page.Shown("MOV_photo_set"));
    EXPECT_FALSE(page.Shown("MOV_resize"));
    EXPECT_EQ(page.events.names, std::vector<std::string>{"REFRESH"});
}

// Each state shows its own bar: the camera bar while aiming and grading, the review bar with
// the photo count over a snapshot, its confirm and toggle only where a photo may be saved.
TEST(OrbitView, EachStateShowsItsBarAndTheReviewCountsThePhotos)
{
    OrbitPage page;
    page.State(DataView::eAIMING_CAMERA);
    EXPECT_TRUE(page.Shown("MOV_BTN_show_cam"));
    EXPECT_FALSE(page.Shown("MOV_BTN_switch_cam"));
    EXPECT_FALSE(page.Shown("IMG_photo"));
    const auto* help = dynamic_cast<const Widgets::Label*>(page.view.FindWidget("TXT_scrolling"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->GetText().HasId(ZUN::CObjectId("EMPTY_STRING")));

    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        page.controller.PhotoMode.SaveAllowed = allowed;
        page.controller.PhotoMode.NumPhotos = 3;
        page.controller.PhotoMode.NumMaxPhotos = 40;
        page.State(DataView::eSNAPSHOT);
        EXPECT_FALSE(page.Shown("MOV_BTN_show_cam"));
        EXPECT_TRUE(page.Shown("MOV_BTN_switch_cam"));
        EXPECT_EQ(page.Shown("MOV_BTN_switch_cam/PCBTN_confirm"), allowed);
        EXPECT_EQ(page.Shown("MOV_BTN_switch_cam/PCBTN_confirm_dis"), !allowed);
        EXPECT_EQ(page.Shown("MOV_BTN_switch_cam/PCBTN_toggle"), allowed);
        EXPECT_EQ(page.Shown("MOV_BTN_switch_cam/PCBTN_toggle_dis"), !allowed);
        EXPECT_TRUE(help->GetText().HasId(ZUN::CObjectId("PHOTO_SNAPSHOT_INFO")));
        const TextLib::TextEntryParam* num = help->GetText().FindParam(u"num");
        const TextLib::TextEntryParam* max = help->GetText().FindParam(u"max");
        ASSERT_NE(num, nullptr);
        ASSERT_NE(max, nullptr);
        EXPECT_EQ(num->text, u"3");
        EXPECT_EQ(max->text, u"40");
    }
}

// Two idle seconds leave the interface whole, the third fades it out, then it is hidden; a
// key brings it back whole.
TEST(OrbitView, TheInterfaceFadesAfterTwoIdleSecondsAndAKeyBringsItBack)
{
    OrbitPage page;
    page.State(DataView::eAIMING_CAMERA);
    const Widgets::Widget* fade = page.view.FindWidget("MOV_fade");
    const struct Step {
        float dt;
        bool shown;
        int alpha;
    } steps[] = {{1.0f, true, 255}, {1.0f, true, 255}, {0.25f, true, 192}, {0.5f, true, 64}, {0.5f, false, -1}};
    for (const Step& s : steps) {
        page.view.Update(s.dt);
        SCOPED_TRACE(page.view.GetInactivityTime());
        EXPECT_EQ(fade->IsVisible(), s.shown);
        if (s.alpha >= 0) EXPECT_EQ(int(fade->GetColorTransform().mul[3]), s.alpha);
    }
    page.Release(Code::kButton7);
    EXPECT_EQ(page.view.GetInactivityTime(), 0.0f);
    page.view.Update(0.1f);
    EXPECT_TRUE(fade->IsVisible());
    EXPECT_EQ(int(fade->GetColorTransform().mul[3]), 255);
}

// The snapshot the photo mode hands over becomes the page's "PhotoTexture" sprite; a second
// one does not replace it.
// The page's movie: "MOV_fade", "IMG_photo" and the effects panel "MOV_photo_set" with its
// eight controls, each a placed shape; the view bound to it.
struct PhotoMovie {
    PhotoMovie()
    {
        MovieWriter w(1280, 720, 30.0f);
        w.DefineShape(1, 0, 0, 4, 4, 0xFFFFFFFFu);
        w.BeginSprite(2);
        uint16_t depth = 1;
        for (const char* control : OrbitView::kControls) Place(w, depth++, 1, control);
        w.ShowFrame();
        w.EndSprite();
        // The camera bar with its toggle button, which opens the small effects editor.
        MovieWriter::ButtonRecord look;
        look.character = 1;
        w.DefineButton(3, {look}, MovieActions());
        w.BeginSprite(4);
        Place(w, 1, 3, "PCBTN_toggle");
        w.ShowFrame();
        w.EndSprite();
        Place(w, 1, 1, "MOV_fade");
        Place(w, 2, 1, "IMG_photo");
        Place(w, 3, 2, "MOV_photo_set");
        Place(w, 4, 4, "MOV_BTN_show_cam");
        for (int i = 0; i < 3; ++i) w.ShowFrame();
        bytes = w.Finish(false);
        EXPECT_FALSE(w.Failed()) << w.GetError();
        const int32_t key = player.OpenMovieImage("Menu\\photo_mode.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        if (!movie) return;
        movie->GetParser()->Parse(nullptr);
        view = static_cast<OrbitView*>(Widgets::Descriptors::CreateViewObject<OrbitView>(movie, "PhotoMode", nullptr));
        view->AddWidget(MemNew<Widgets::Widget>("MOV_fade"));
        view->AddWidget(MemNew<Widgets::Bitmap>("IMG_photo"));
        auto* panel = MemNew<Widgets::Widget>("MOV_photo_set");
        for (const char* control : OrbitView::kControls) panel->AddChild(MemNew<Widgets::Widget>(control));
        view->AddWidget(panel);
        auto* bar = MemNew<Widgets::Widget>("MOV_BTN_show_cam");
        bar->AddChild(MemNew<Widgets::Button>("PCBTN_toggle"));
        view->AddWidget(bar);
        view->SetPlayer(&player);
        view->OnShow();
        movie->SetView(view, 0);
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    ~PhotoMovie()
    {
        if (view) MemDeleteObject(view);
    }
    static void Place(MovieWriter& w, uint16_t depth, uint16_t character, const char* name)
    {
        MovieWriter::Place p;
        p.depth = depth;
        p.character = character;
        p.name = name;
        w.PlaceObject2(p);
    }
    std::vector<uint8_t> bytes;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    OrbitView* view = nullptr;
};

// The control whose object takes the focus is the current one, with its editor's command;
// another object's focus changes nothing.
TEST(OrbitView, TheFocusedEffectControlBecomesTheCurrentOne)
{
    PhotoMovie page;
    ASSERT_NE(page.view, nullptr);
    const Widgets::Widget* panel = page.view->FindWidget("MOV_photo_set");
    const Widgets::Widget* saturation = panel->FindChild("AFX_saturation");
    ASSERT_NE(saturation->GetObject(), nullptr);
    page.view->OnFocusChanged(CXR_ZPlacedObjRef(saturation->GetObject()));
    EXPECT_EQ(page.view->GetCurrentIndex(), 3);
    EXPECT_EQ(page.view->GetPendingCommand(), "SETAFX_Saturation");
    EXPECT_STREQ(page.view->GetEditorTitle(), "PHOTO_AFX_SATURATION");
    page.view->OnFocusChanged(CXR_ZPlacedObjRef(page.view->FindWidget("MOV_fade")->GetObject()));
    EXPECT_EQ(page.view->GetCurrentIndex(), 3);
    page.view->OnFocusChanged(CXR_ZPlacedObjRef(panel->FindChild("AFX_vignetting")->GetObject()));
    EXPECT_EQ(page.view->GetCurrentIndex(), 7);
    EXPECT_EQ(page.view->GetPendingCommand(), "SETAFX_Vignetting");
}

TEST(OrbitView, TheFirstSnapshotBecomesThePhotoSpriteAndASecondKeepsIt)
{
    PhotoMovie page;
    ASSERT_NE(page.view, nullptr);
    OrbitView* view = page.view;
    CXR_ZFlashFile* movie = page.movie;
    ASSERT_TRUE(view->IsBound());

    ZUN::ITexture* shots[2];
    for (ZUN::ITexture*& shot : shots) {
        auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        texture->Create(16, 16, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
        shot = texture;
    }
    // The photo mode tells its subscribers; the view heard it once attached.
    FrontEnd::GetPhotoModePublisher().NotifyAll(&FrontEnd::IPhotoModeObserver::OnPhotoTaken, shots[0]);
    FrontEnd::GetPhotoModePublisher().NotifyAll(&FrontEnd::IPhotoModeObserver::OnPhotoTaken, shots[1]);
    EXPECT_TRUE(view->HasPhotoSprite());
    UI::TextureEntry* entry = nullptr;
    ASSERT_TRUE(movie->GetTextureManager()->FindTexture(ZUN::CObjectId(OrbitView::kPhotoTextureName), &entry));
    EXPECT_EQ(entry->GetTexture(), shots[0]);
    EXPECT_EQ(view->GetPhotoTexture(), shots[0]);
    for (ZUN::ITexture* shot : shots) ZUN::ObjectRef::Release(shot);
}

// A size change the movie never reports ends itself only once more than a second has gone
// by; a label reported within the second ends it and nothing fires later.
TEST(OrbitView, AnUnreportedSizeChangeEndsItselfAfterMoreThanASecond)
{
    for (const bool labelInTime : {false, true}) {
        SCOPED_TRACE(labelInTime);
        PhotoMovie page;
        ASSERT_NE(page.view, nullptr);
        OrbitView& view = *page.view;
        Events events;
        view.SetController(&events);
        Controller controller;
        controller.PhotoMode.State = DataView::eAFTER_EFFECTS;
        controller.PhotoMode.ShowAfxOptions = true;
        ZUN::CXR_MetadataRegistryContext context;
        context.InsertObject("Controller", &controller);
        view.ReceiveData(&context);
        SInputMessage toggle;
        toggle.code = int8_t(Code::kButton1);
        toggle.state = 1;
        view.OnInputRelease(toggle);
        ASSERT_TRUE(view.IsResizing());
        events.names.clear();
        view.Update(0.5f);
        if (labelInTime) {
            view.OnFrameLabel("FRM_small");
            EXPECT_FALSE(view.IsResizing());
            EXPECT_TRUE(view.IsSmallMode());
            events.names.clear();
        }
        view.Update(0.5f);
        EXPECT_EQ(view.IsResizing(), !labelInTime) << "a whole second is not past it";
        view.Update(0.1f);
        EXPECT_FALSE(view.IsResizing());
        // Timed out, the view acts as if the big panel's label had come: the panel stays big.
        EXPECT_EQ(view.IsSmallMode(), labelInTime);
        EXPECT_EQ(events.names, labelInTime ? std::vector<std::string>{} : std::vector<std::string>{"REFRESH"});
        context.Unregister("Controller");
    }
}

// The effects panel as the sample page gives it: the eight controls and the small editor's two
// as switch and slider plug-ins, each with its root button.
struct PanelPage {
    PanelPage()
    {
        view.AddWidget(MemNew<Widgets::Widget>("MOV_fade"));
        view.AddWidget(MemNew<Widgets::Widget>("MOV_photo_set"));
        view.AddWidget(MemNew<Widgets::Widget>("MOV_resize"));
        for (const char* control : OrbitView::kControls) Add(control, IsSwitch(control));
        Add("AFX_mini_slide", false);
        Add("AFX_mini_switch", true);
        view.OnShow();
        view.SetController(&events);
        context.InsertObject("Controller", &controller);
    }
    ~PanelPage() { context.Unregister("Controller"); }
    static bool IsSwitch(const char* control)
    {
        return std::string(control) == "AFX_preset" || std::string(control) == "AFX_clut" ||
               std::string(control) == "AFX_vignetting";
    }
    void Add(const char* name, bool labelSwitch)
    {
        Widgets::Switch* control = labelSwitch ? static_cast<Widgets::Switch*>(MemNew<Widgets::LabelSwitch>(name, &view))
                                               : MemNew<Widgets::Slider>(name, &view);
        control->SetRootWidgetName(name);
        control->AddWidget(MemNew<Widgets::Button>(name));
        view.AddPlugin(control);
    }
    void AddPreset(const char* name, int32_t base)
    {
        DataView::PhotoAfxPreset preset;
        preset.Name = TextLib::TextEntry(name, 0);
        preset.Contrast = base;
        preset.Saturation = base + 1;
        preset.ColorSetting = base % 5;
        preset.Vignetting = base % 3;
        preset.Gamma = base + 2;
        preset.MotionBlur = base + 3;
        preset.Exposition = base + 4;
        controller.PresetList.PushBack(preset);
    }
    // The first data, then one reception.
    void Open()
    {
        view.BindDataRequesters(&context);
        view.ReceiveData(&context);
    }
    // The text ids a switch lists, in order.
    static std::vector<uint64_t> Ids(const std::vector<std::string>& names)
    {
        std::vector<uint64_t> ids;
        for (const std::string& name : names) ids.push_back(ZUN::CObjectId(std::string_view(name)).Get64());
        return ids;
    }
    std::vector<uint64_t> Entries(Widgets::Switch* control) const
    {
        std::vector<uint64_t> ids;
        PTK_ListModel* model = control ? control->GetModel() : nullptr;
        if (!model || model->GetFirst() < 0) return ids;
        for (int32_t row = model->GetFirst(); row <= model->GetLast(); ++row) {
            TextLib::TextEntry text;
            model->GetTextAt(row, 0, &text);
            ids.push_back(text.GetId().Get64());
        }
        return ids;
    }
    Widgets::Switch* Control(const char* name) const { return view.FindControlSwitch(name); }

    OrbitView view{nullptr, "PhotoMode", nullptr};
    Events events;
    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
};

// The preset switch lists the published presets in their order (the database's, then the
// player's), the frame and colour-table switches one numbered entry per frame and table; an
// empty player list leaves the stock presets alone and no frames leave the frame switch empty.
TEST(OrbitView, ThePanelsSwitchesListTheirEntriesInOrder)
{
    const struct Case {
        std::vector<const char*> presets;
        int32_t frames;
        int32_t tables;
        std::vector<std::string> framesListed;
        std::vector<std::string> tablesListed;
    } cases[] = {
        {{"DB_PHOTO_VINTAGE", "DB_PHOTO_ACTION", "PHOTO_AFX_CUSTOM_PRESET_2"},
         3,
         2,
         {"PHOTO_MODE_FRAME_00", "PHOTO_MODE_FRAME_01", "PHOTO_MODE_FRAME_02"},
         {"PHOTO_MODE_COLOR_PRESET_00", "PHOTO_MODE_COLOR_PRESET_01"}},
        // No player preset, no frame, one table.
        {{"DB_PHOTO_VINTAGE", "DB_PHOTO_ACTION"}, 0, 1, {}, {"PHOTO_MODE_COLOR_PRESET_00"}},
        // Nothing published at all.
        {{}, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presets.size());
        PanelPage page;
        int32_t base = 0;
        for (const char* name : c.presets) page.AddPreset(name, base += 5);
        page.controller.PhotoMode.NumVignettingPresets = c.frames;
        page.controller.PhotoMode.NumColorPresets = c.tables;
        page.Open();
        EXPECT_EQ(page.Entries(page.Control("AFX_preset")),
                  PanelPage::Ids(std::vector<std::string>(c.presets.begin(), c.presets.end())));
        EXPECT_EQ(page.Entries(page.Control("AFX_vignetting")), PanelPage::Ids(c.framesListed));
        EXPECT_EQ(page.Entries(page.Control("AFX_clut")), PanelPage::Ids(c.tablesListed));
        ASSERT_EQ(page.view.GetPresetList().Count(), c.presets.size());
        for (size_t i = 0; i < c.presets.size(); ++i)
            EXPECT_EQ(page.view.GetPresetList()[i].Name.GetId(), ZUN::CObjectId(c.presets[i]));
        // The sliders step 0 to 40.
        const PTK_ListModel* range = page.Control("AFX_gamma")->GetModel();
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->GetFirst(), 0);
        EXPECT_EQ(range->GetLast(), OrbitView::kSliderLast);
    }
}

// In the grading each control shows the selected preset's value; when the controller changes
// the preset after an event, the next reception shows the new value. A player's step of a
// control sends the current control's command with the new value.
TEST(OrbitView, TheControlsShowTheSelectedPresetsValues)
{
    PanelPage page;
    page.AddPreset("DB_PHOTO_VINTAGE", 10);
    page.AddPreset("DB_PHOTO_ACTION", 21);
    page.controller.PhotoMode.NumVignettingPresets = 3;
    page.controller.PhotoMode.NumColorPresets = 5;
    page.controller.PhotoMode.State = DataView::eAFTER_EFFECTS;
    page.controller.PhotoMode.ShowAfxOptions = true;
    page.controller.PhotoMode.PresetIndex = 1;
    page.Open();
    const struct {
        const char* control;
        int32_t value;
    } shown[] = {{"AFX_preset", 1},      {"AFX_clut", 21 % 5},   {"AFX_contrast", 21},   {"AFX_saturation", 22},
                 {"AFX_gamma", 23},      {"AFX_exposition", 25}, {"AFX_motionblur", 24}, {"AFX_vignetting", 21 % 3}};
    for (const auto& s : shown) EXPECT_EQ(page.Control(s.control)->GetValue(), s.value) << s.control;

    // The controller takes "SETAFX_Contrast" 30 into the preset and publishes it again; the
    // preset switch keeps its model while the names stay, and takes a new one when they change.
    const PTK_ListModel* presets = page.Control("AFX_preset")->GetModel();
    page.controller.PresetList[1].Contrast = 30;
    page.view.ReceiveData(&page.context);
    EXPECT_EQ(page.Control("AFX_preset")->GetModel(), presets);
    EXPECT_EQ(page.Control("AFX_contrast")->GetValue(), 30);
    EXPECT_EQ(page.Control("AFX_saturation")->GetValue(), 22);
    page.controller.PresetList[1].Name = TextLib::TextEntry("CUSTOM_AFX_PRESET", 0);
    page.view.ReceiveData(&page.context);
    EXPECT_NE(page.Control("AFX_preset")->GetModel(), presets);
    EXPECT_EQ(page.Entries(page.Control("AFX_preset")), PanelPage::Ids({"DB_PHOTO_VINTAGE", "CUSTOM_AFX_PRESET"}));
    EXPECT_EQ(page.Control("AFX_preset")->GetValue(), 1);
    // Outside the grading the controls keep what they show.
    page.controller.PresetList[1].Contrast = 5;
    page.controller.PhotoMode.State = DataView::eAIMING_CAMERA;
    page.view.ReceiveData(&page.context);
    EXPECT_EQ(page.Control("AFX_contrast")->GetValue(), 30);

    // The current control is the preset switch: the player's steps to the first preset and
    // back to the second.
    page.events.names.clear();
    page.events.values.clear();
    page.Control("AFX_preset")->SetValue(0);
    page.Control("AFX_preset")->SetValue(1);
    EXPECT_EQ(page.events.names, (std::vector<std::string>{"SETAFX_Preset", "SETAFX_Preset"}));
    EXPECT_EQ(page.events.values, (std::vector<int32_t>{0, 1}));
}

// The small editor of a switch control holds that control's list and shows its value; of a
// slider, the slider shows the control's value; the big controls keep theirs meanwhile.
TEST(OrbitView, TheSmallEditorShowsTheCurrentControlsListAndValue)
{
    const struct Case {
        std::vector<int> arrows;
        int32_t index;
        const char* control;
        bool slider;
        int32_t entries;
        int32_t value;
    } cases[] = {{{Code::kPovDown, Code::kPovUp}, 0, "AFX_preset", false, 2, 1},
                 {{Code::kPovDown}, 1, "AFX_clut", false, 5, 21 % 5},
                 {{Code::kPovDown, Code::kJoy1Down}, 2, "AFX_contrast", true, 0, 21},
                 {std::vector<int>(7, Code::kPovDown), 7, "AFX_vignetting", false, 3, 21 % 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        PanelPage page;
        page.AddPreset("DB_PHOTO_VINTAGE", 10);
        page.AddPreset("DB_PHOTO_ACTION", 21);
        page.controller.PhotoMode.NumVignettingPresets = 3;
        page.controller.PhotoMode.NumColorPresets = 5;
        page.controller.PhotoMode.State = DataView::eAFTER_EFFECTS;
        page.controller.PhotoMode.ShowAfxOptions = true;
        page.controller.PhotoMode.PresetIndex = 1;
        page.Open();
        // The small editor up, then its arrows step to the control.
        page.view.OnFrameLabel("FRM_small");
        ASSERT_TRUE(page.view.IsSmallMode());
        SInputMessage key;
        key.state = 1;
        for (int code : c.arrows) {
            key.code = int8_t(code);
            page.view.OnInputRelease(key);
        }
        ASSERT_EQ(page.view.GetCurrentIndex(), c.index);
        page.Control(c.control)->ChangeValue(0, false);
        page.view.ReceiveData(&page.context);
        Widgets::Switch* editor = c.slider ? page.view.GetMiniSlider() : page.view.GetMiniSwitch();
        EXPECT_EQ(editor->GetValue(), c.value);
        if (!c.slider) EXPECT_EQ(int32_t(page.Entries(editor).size()), c.entries);
        EXPECT_EQ(page.Control(c.control)->GetValue(), 0) << "in small mode only the editor takes the value";
    }
}

// A selected preset the list does not hold leaves the controls as they were.
TEST(OrbitView, ASelectedPresetOutsideTheListShowsNothingNew)
{
    PanelPage page;
    page.AddPreset("DB_PHOTO_VINTAGE", 10);
    page.controller.PhotoMode.State = DataView::eAFTER_EFFECTS;
    page.controller.PhotoMode.PresetIndex = 4;
    page.Open();
    EXPECT_EQ(page.Control("AFX_contrast")->GetValue(), 0);
    page.controller.PhotoMode.PresetIndex = -1;
    page.view.ReceiveData(&page.context);
    EXPECT_EQ(page.Control("AFX_gamma")->GetValue(), 0);
}

} // namespace orbit_view_test
