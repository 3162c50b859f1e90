// The video, graphics and language pages as the window shows them: the photo-upload warning
// the two first share, the window sizes and refresh-rate texts of the video page, and the
// flags of the language page.
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/SettingsFile.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

using namespace Startdeck;
using StartdeckTest::FakeDesktop;
using StartdeckTest::OpenDialog;
using Switch = CGraphicSettingsDlg::Switch;

namespace {

// A dialog over "Config.ini" asking for 1280x720 with antialiasing, on an adapter that also
// offers 1152x864, and over a record whose fog switch is `fog`.
struct PhotoDialog : OpenDialog {
    // Hides the base Open, which it calls last: the ini, the record and the extra mode all have to
    // be in place before start-up reads them. Returns false when the record cannot be saved or the
    // launcher's own start-up fails.
    bool Open(int fog = 1)
    {
        // Write also creates the settings folder, so SaveSettingsFile below finds it. The file
        // names no RefreshRate, which leaves that choice to the launcher.
        scratch.Write(scratch.Ini(), "[Video Configuration]\nWidth=1280\nHeight=720\nMultisampleQuality=2\n");
        LauncherSettings stored;
        MakeFreshSettings(stored);
        stored.fog = fog;
        if (!SaveSettingsFile(scratch.Record(), stored, nullptr)) return false;
        // MakeDevices has no 1152x864, so it is added here at 60 Hz alone. RunStartup gets a
        // pointer to this same `devices` member, so changes made before the base Open count.
        devices.m_vVideoAdapters[0].m_vModes.push_back({1152, 864, 60});
        return OpenDialog::Open();
    }
    // Compares the two pages on each call, so every test that asks for the warning also checks
    // that neither page was left behind. A mismatch is recorded as a failure and the graphics
    // page's answer is returned.
    bool Warned() const
    {
        // Both pages show the same state.
        EXPECT_EQ(video().IsPhotoWarningShown(), graphics().IsPhotoWarningShown());
        return graphics().IsPhotoWarningShown();
    }
    // The dialog is const inside a const method, but VideoPage() needs a dialog that can change.
    // The cast lets Warned() stay const, and is well defined because the PhotoDialog objects in
    // these tests are not const themselves.
    CVideoSettingsDlg& video() const { return const_cast<CLauncherDialog&>(dialog).VideoPage(); }
    CGraphicSettingsDlg& graphics() const { return const_cast<CLauncherDialog&>(dialog).GraphicsPage(); }
};

} // namespace

// Tests the rule by itself first, then the same rule through an open dialog, where the record is
// filled from the pages and must follow each change of size or antialiasing.
TEST(Pages, PhotoUploadNeedsTheSizeAndEverySwitch)
{
    // Width and height sit exactly on the limit, 1280 by 720, and the six ones are the switches
    // cleared in turn below. Lowering one value is therefore enough to turn the answer.
    PhotoUploadRequirements all{1280, 720, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(IsPhotoUploadAvailable(all));
    // Walks the switches through pointers to members. Each round starts from a new copy of `all`
    // with one field cleared, so a switch the rule ignored would show up by itself.
    for (uint8_t PhotoUploadRequirements::*field :
         {&PhotoUploadRequirements::antialias, &PhotoUploadRequirements::fog, &PhotoUploadRequirements::motionBlur,
          &PhotoUploadRequirements::depthOfField, &PhotoUploadRequirements::shadows,
          &PhotoUploadRequirements::hiResTextures}) {
        PhotoUploadRequirements r = all;
        r.*field = 0;
        EXPECT_FALSE(IsPhotoUploadAvailable(r));
    }
    PhotoUploadRequirements small = all;
    // 1152x864 has 995328 pixels against 921600 for 1280x720, and is taller too. Refusing it shows
    // that width is judged separately and not by area.
    small.width = 1152;
    small.height = 864;
    EXPECT_FALSE(IsPhotoUploadAvailable(small)) << "1152 is narrower than 1280 whatever the height";
    small = all;
    // The width is back at 1280 and the height is one line short of 720, which pins the lower edge
    // of the height rule.
    small.height = 719;
    EXPECT_FALSE(IsPhotoUploadAvailable(small));

    PhotoDialog d;
    ASSERT_TRUE(d.Open());
    // The record already holds the pages' state after opening: the width comes from the ini, and
    // antialias is 1 because MultisampleQuality was stored as 2.
    EXPECT_EQ(d.dialog.PhotoRecord().width, 1280);
    EXPECT_EQ(d.dialog.PhotoRecord().antialias, 1);
    EXPECT_FALSE(d.Warned());
    // The return value tells whether the size is in the list. The switches stay on throughout, so
    // the warning comes and goes with the size alone.
    EXPECT_TRUE(d.video().SelectResolution(1152, 864));
    EXPECT_TRUE(d.Warned());
    EXPECT_TRUE(d.video().SelectResolution(1280, 720));
    EXPECT_FALSE(d.Warned());
    // The size is 1280x720 again at this point, so the warning that follows can come from
    // antialiasing alone.
    d.video().SetAntialias(false);
    EXPECT_TRUE(d.Warned());
}

// Drives the page as its window would: a test changes a control, then calls the page's handler for
// that control id. The steps build on each other, and the ini check at the end expects the sum of
// them.
TEST(Pages, VideoControlsShowAndChangeThePageChoices)
{
    PhotoDialog d;
    // A second, unusable adapter before a usable one: the list skips it, the choice keeps
    // the device-list index.
    ZUN::VideoAdapterInfo unusable = d.devices.m_vVideoAdapters[0];
    // Both copies are taken before anything is pushed, and the unusable one is pushed first. The
    // device list becomes 0 usable, 1 unusable, 2 usable, while the adapter list has rows 0 and 1.
    unusable.m_szDescription = "Old adapter";
    unusable.m_bUnusable = true;
    ZUN::VideoAdapterInfo second = d.devices.m_vVideoAdapters[0];
    second.m_szDescription = "Second adapter";
    // Two sizes replace the copied modes, so the size list must shrink on a change of adapter. The
    // refresh rate 0 stands for the adapter's own default rate.
    second.m_vModes = {{800, 600, 60}, {1280, 720, 0}};
    d.devices.m_vVideoAdapters.push_back(unusable);
    d.devices.m_vVideoAdapters.push_back(second);
    // Opening comes after the adapters are added, since start-up builds the lists from the devices
    // it is handed.
    ASSERT_TRUE(d.Open());
    CVideoSettingsDlg& v = d.video();
    ASSERT_TRUE(v.HasControls());
    using V = CVideoSettingsDlg;

    // Every control stands inside the page, between the page buttons and the bottom row.
    auto inside = [](const CTransparentStatic::Rect& r) {
        // The lower bound works out at 512 - 109 - 70 = 333. A control that touches an edge still
        // counts as inside.
        return r.left >= 0 && r.top >= 0 && r.right <= 575 && r.bottom <= 512 - 109 - 70;
    };
    for (const auto& c : v.Statics()) EXPECT_TRUE(inside(c.WindowRect())) << c.Id();
    for (const auto& c : v.CheckBoxes()) EXPECT_TRUE(inside(c.WindowRect())) << c.Id();
    for (const auto& c : v.Lists()) EXPECT_TRUE(inside(c->WindowRect())) << c->Id();

    CComboBox& adapters = *v.List(V::kAdapterList);
    // Three adapters were handed over and one is unusable, which leaves two rows. Row 1 must then
    // be the second usable adapter, not the unusable one at device index 1.
    ASSERT_EQ(adapters.GetCount(), 2);
    EXPECT_EQ(adapters.GetLBText(1), "Second adapter");
    EXPECT_EQ(adapters.GetCurSel(), 0);
    CComboBox& sizes = *v.List(V::kResolutionList);
    // The size list has one row for each entry of the page, and a size with several rates is still
    // one entry.
    ASSERT_EQ(sizes.GetCount(), int(v.Entries().size()));
    EXPECT_EQ(sizes.GetLBText(sizes.GetCurSel()), "1280x720");
    CComboBox& rates = *v.List(V::kRateList);
    EXPECT_EQ(rates.GetLBText(rates.GetCurSel()), "60 Hz");
    EXPECT_TRUE(v.CheckBox(V::kAntialiasSwitch)->GetCheck());
    // The level list is enabled because the ini's quality of 2 means antialiasing is on.
    EXPECT_TRUE(v.List(V::kLevelList)->IsEnabled());
    EXPECT_TRUE(v.CheckBox(V::kVSyncSwitch)->GetCheck());
    EXPECT_FALSE(v.CheckBox(V::kWideScreenSwitch)->IsVisible()) << "hidden as in its template";
    EXPECT_EQ(v.CheckBox(V::kVSyncSwitch)->Text(), "Vertical Sync");
    EXPECT_EQ(v.Static(V::kRateLabel)->Text(), "Refresh rate");
    EXPECT_FALSE(v.Static(V::kPhotoWarning)->IsVisible());
    EXPECT_EQ(v.Static(V::kPhotoWarning)->TextColour(), Rgb(255, 0, 0));
    // Masks the format first, so other drawing flags may be set beside the centring without
    // failing the check.
    EXPECT_EQ(v.Static(V::kPhotoWarning)->Format() & CTransparentStatic::kDrawCenter, CTransparentStatic::kDrawCenter);

    // The rate list, then the size list, as the user picks from them.
    rates.SetCurSel(1);
    v.OnListSelected(V::kRateList);
    EXPECT_EQ(v.RefreshRate(), 75u);
    const int small = 0;
    // Makes sure that row 0 really is 800x600 before it is picked. At 800 wide it is below the
    // 1280 that photo upload needs, so the warning must appear.
    ASSERT_EQ(sizes.GetLBText(small), "800x600");
    sizes.SetCurSel(small);
    v.OnListSelected(V::kResolutionList);
    EXPECT_EQ(v.Width(), 800u);
    EXPECT_TRUE(d.Warned());
    EXPECT_TRUE(v.Static(V::kPhotoWarning)->IsVisible()) << "the warning shows with the choice";

    // The antialiasing switch enables its level list; the level list picks 4.
    CTransparentCheckBox& fsaa = *v.CheckBox(V::kAntialiasSwitch);
    // The check box is set before its click is reported, in the same order as for the lists. With
    // antialiasing off the quality reads 0 and the level list is disabled.
    fsaa.SetCheck(false);
    v.OnCheckClicked(V::kAntialiasSwitch);
    EXPECT_EQ(v.MultisampleQuality(), 0);
    EXPECT_FALSE(v.List(V::kLevelList)->IsEnabled());
    fsaa.SetCheck(true);
    v.OnCheckClicked(V::kAntialiasSwitch);
    // The level is picked after antialiasing is on again, when the list is enabled. Row 1 gives
    // quality 4, a value different from the stored 2.
    v.List(V::kLevelList)->SetCurSel(1);
    v.OnListSelected(V::kLevelList);
    EXPECT_EQ(v.MultisampleQuality(), 4);
    v.CheckBox(V::kVSyncSwitch)->SetCheck(false);
    v.OnCheckClicked(V::kVSyncSwitch);
    EXPECT_FALSE(v.IsVSync());

    // The second listed adapter is the third of the device list; its sizes and its
    // adapter-default rate come with it.
    adapters.SetCurSel(1);
    v.OnListSelected(V::kAdapterList);
    EXPECT_EQ(v.AdapterIndex(), 2);
    EXPECT_EQ(sizes.GetCount(), 2);
    // Row 1 is 1280x720, whose one rate is 0. The rate list therefore starts with the default-rate
    // text, shown as its id.
    sizes.SetCurSel(1);
    v.OnListSelected(V::kResolutionList);
    EXPECT_EQ(rates.GetLBText(0), "DEFAULT_HZ") << "the tables lack the text";

    // Windowed through its check box; the ini gets what the controls chose.
    v.CheckBox(V::kWindowedSwitch)->SetCheck(true);
    v.OnCheckClicked(V::kWindowedSwitch);
    EXPECT_TRUE(v.IsWindowed());
    EXPECT_TRUE(v.SaveToIni());
    const std::string ini = d.scratch.Read(d.scratch.Ini());
    // DeviceID is the device-list index and not the row. VSync and the antialiasing level were
    // chosen before the change of adapter, so finding them here shows that the change kept them.
    for (const char* line : {"DeviceID=2", "VSync=0", "Windowed=1", "MultisampleQuality=4", "Width=1280", "Height=720"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST(Pages, GraphicsCheckBoxesFollowTheSwitches)
{
    PhotoDialog d;
    ASSERT_TRUE(d.Open());
    CGraphicSettingsDlg& g = d.graphics();
    ASSERT_TRUE(g.HasControls());
    using G = CGraphicSettingsDlg;
    // Pairs each switch with the id of its check box. A null text means that the label is not
    // compared for that row.
    const struct {
        G::Switch which;
        int id;
        bool visible;
        const char* text;
    } boxes[] = {{G::Fog, 1031, false, "Fog *"},
                 {G::DepthOfField, 1032, false, "Depth of Field *"},
                 {G::Particles, 1034, true, "Particles"},
                 {G::WetEffects, 1038, false, "Wet Effects"},
                 {G::DynamicShadows, 1035, true, nullptr},
                 {G::MotionBlur, 1036, true, nullptr},
                 {G::HiResTextures, 1055, true, nullptr}};
    for (const auto& b : boxes) {
        const CTransparentCheckBox* box = g.CheckBox(b.id);
        // Stops the test when a box is missing, because the checks after it use the pointer.
        ASSERT_NE(box, nullptr) << b.id;
        EXPECT_EQ(box->IsVisible(), b.visible) << b.id;
        EXPECT_EQ(box->GetCheck(), g.IsChecked(b.which)) << b.id;
        if (b.text) {
            EXPECT_EQ(box->Text(), b.text) << b.id;
        }
    }
    EXPECT_FALSE(g.Static(G::kPhotoWarning)->IsVisible());

    // A click on the shadows box turns the switch off and brings the warning at once.
    CTransparentCheckBox& shadows = *g.CheckBox(1035);
    // Sets the box, then reports the click under its control id. The video settings still meet the
    // photo rule, so the warning that follows is due to the shadows.
    shadows.SetCheck(false);
    g.OnCheckClicked(1035);
    EXPECT_FALSE(g.IsChecked(G::DynamicShadows));
    EXPECT_TRUE(d.Warned());
    EXPECT_TRUE(g.Static(G::kPhotoWarning)->IsVisible());
    EXPECT_TRUE(d.video().Static(CVideoSettingsDlg::kPhotoWarning)->IsVisible()) << "both pages warn";
    // The switch set from elsewhere shows on the box at the next update.
    g.SetCheck(G::Particles, false);
    g.UpdateControls();
    EXPECT_FALSE(g.CheckBox(1034)->GetCheck());
}

TEST(Pages, StarredSwitchesRefreshTheWarningAndParticlesDoNot)
{
    PhotoDialog d;
    ASSERT_TRUE(d.Open());
    ASSERT_FALSE(d.Warned());
    // OnSwitchClicked flips the switch, which was on. Particles is no field of the photo
    // requirements, so the warning stays hidden.
    d.graphics().OnSwitchClicked(Switch::Particles);
    EXPECT_FALSE(d.graphics().IsChecked(Switch::Particles));
    EXPECT_FALSE(d.Warned());
    d.graphics().OnSwitchClicked(Switch::DynamicShadows);
    EXPECT_TRUE(d.Warned()) << "shadows show the warning at once";
    EXPECT_EQ(d.dialog.PhotoRecord().shadows, 0);
    // A second click flips the shadows on again, and the warning goes without any further call.
    d.graphics().OnSwitchClicked(Switch::DynamicShadows);
    EXPECT_FALSE(d.Warned());
}

TEST(Pages, OldRecordWithoutFogWarnsUntilDefaultsAndTheNextRefresh)
{
    PhotoDialog d;
    // The photo rule is met in every other respect, so the stored fog value of 0 is what raises
    // the warning, although the fog box is not visible to the user.
    ASSERT_TRUE(d.Open(/*fog=*/0));
    EXPECT_FALSE(d.graphics().IsChecked(Switch::Fog));
    EXPECT_TRUE(d.Warned()) << "the hidden fog switch is off";
    d.dialog.OnDefault();
    EXPECT_TRUE(d.graphics().IsChecked(Switch::Fog));
    // DEFAULT also put the video page back to 1024x768 without antialiasing: choose again as
    // the user would; that refresh finds every switch on.
    EXPECT_TRUE(d.Warned());
    // Size and antialiasing must both be restored before the warning can go, since each is a
    // condition of its own.
    EXPECT_TRUE(d.video().SelectResolution(1280, 720));
    d.video().SetAntialias(true);
    EXPECT_FALSE(d.Warned());
    EXPECT_EQ(d.dialog.OnOK(), 1);
    LauncherSettings saved;
    std::vector<std::string> notes;
    // `saved` was not filled beforehand, so the load has to succeed before its fields mean
    // anything. They then show what OnOK wrote, not what the dialog held in memory.
    ASSERT_EQ(LoadSettingsFile(d.scratch.Record(), saved, notes), SettingsFileState::Loaded);
    EXPECT_EQ(saved.fog, 1);
    EXPECT_EQ(saved.bloom, 1);
}

TEST(Pages, WindowedSizesFitTheScreen)
{
    // Each case gives a screen and the sizes it should add in windowed mode. A 1024x768 screen
    // leaves room for 848x480 alone, and with no known screen nothing is added.
    const struct {
        std::optional<ScreenMode> screen;
        std::vector<std::pair<int, int>> added;
    } cases[] = {
        {ScreenMode{1920, 1080, 60}, {{848, 480}, {1152, 864}, {1280, 720}, {1280, 960}}},
        {ScreenMode{1024, 768, 75}, {{848, 480}}},
        {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        OpenDialog open;
        FakeDesktop desktop;
        desktop.screen = c.screen;
        // The desktop is set before start-up so that the page can ask for the screen when it works
        // out the window sizes.
        open.dialog.SetDesktop(&desktop);
        // Cuts the adapter down to two sizes, so whatever else appears in windowed mode was added.
        // 1024x768 is listed at two rates yet makes one entry.
        open.devices.m_vVideoAdapters[0].m_vModes = {{800, 600, 60}, {1024, 768, 60}, {1024, 768, 75}};
        ASSERT_TRUE(open.Open());
        CVideoSettingsDlg& video = open.dialog.VideoPage();
        video.SetWindowed(true);
        std::vector<std::pair<int, int>> added;
        for (const auto& e : video.Entries()) {
            if ((e.width == 800 && e.height == 600) || (e.width == 1024 && e.height == 768)) continue;
            added.emplace_back(e.width, e.height);
            // An added size has a single rate, that of the screen, for example 75 Hz on the
            // 1024x768 screen. The count is checked before the first rate is read.
            ASSERT_EQ(e.rates.size(), 1u);
            EXPECT_EQ(e.rates[0], c.screen->refreshRate);
        }
        // Compares whole vectors, so the order counts as well: by width, then by height, as in
        // 1280x720 before 1280x960.
        EXPECT_EQ(added, c.added);
        // Leaving windowed mode must take the added sizes out again, not just stop adding them.
        video.SetWindowed(false);
        EXPECT_EQ(video.Entries().size(), 2u) << "full screen offers only the adapter's modes";
    }
}

TEST(Pages, RefreshRateTexts)
{
    OpenDialog open;
    // One size with three rates, the first being 0 for the adapter's own. With no ini the page
    // chooses 60 Hz, which is row 1 and not row 0.
    open.devices.m_vVideoAdapters[0].m_vModes = {{1024, 768, 0}, {1024, 768, 60}, {1024, 768, 85}};
    ASSERT_TRUE(open.Open());
    CVideoSettingsDlg& video = open.dialog.VideoPage();
    // The tables have no text for the adapter's own rate, so its id shows.
    EXPECT_EQ(video.RateTexts(), (std::vector<std::string>{"DEFAULT_HZ", "60 Hz", "85 Hz"}));
    EXPECT_EQ(video.SelectedRateIndex(), 1);
    // The rate texts must still be there, in the same order, after the tables change to French.
    open.dialog.OnChangeLanguage(12);
    EXPECT_EQ(video.RateTexts()[2], "85 Hz");
}

TEST(Pages, LanguageFlags)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLanguageSettingsDlg& page = open.dialog.LanguagePage();
    EXPECT_EQ(page.FlagBitmap(0), 173) << "English is selected at first";

    // The flag ids run on from kFirstFlagId, so adding 3 gives the fourth flag, German.
    page.OnLanguageClicked(CLanguageSettingsDlg::kFirstFlagId + 3);
    EXPECT_EQ(open.dialog.Localizator()->Language(), 7u) << "German sends 7";
    // Bitmaps after the choice of German: 175 is the selected picture of flag 3, the others are
    // unselected ones. Flag 0 has gone from 173 to 168.
    const int expected[] = {168, 172, 169, 175, 171};
    for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i) {
        EXPECT_EQ(page.FlagBitmap(i), expected[i]) << i;
        EXPECT_EQ(page.IsRadioChecked(i), i == 3) << i;
    }
    page.OnLanguageClicked(20510);
    EXPECT_EQ(open.dialog.Localizator()->Language(), 9u);
    EXPECT_EQ(page.FlagBitmap(0), 173);

    // The page is as wide as the window right of the page buttons: all five flags in a row.
    const int pageWidth = CLauncherDialog::kWindowWidth - CLauncherDialog::kPageX;
    // Flags are 112 wide and stand side by side from 4 on, so flag i starts at 4 + 112 * i; flag 4
    // starts at 452.
    const int xs[] = {4, 116, 228, 340, 452};
    for (int i = 0; i < 5; ++i) {
        const auto flag = CLanguageSettingsDlg::FlagRect(i, pageWidth, 112, 231);
        EXPECT_EQ(flag.left, xs[i]);
        EXPECT_EQ(flag.top, 61);
        EXPECT_EQ(flag.bottom - flag.top, 231);
        EXPECT_EQ(CLanguageSettingsDlg::RadioRect(i, pageWidth, 112, 231).top, 800);
    }
    // A narrower page wraps after what fits.
    EXPECT_EQ(CLanguageSettingsDlg::FlagRect(2, 230, 112, 231).left, 0);
    EXPECT_EQ(CLanguageSettingsDlg::FlagRect(2, 230, 112, 231).top, 61 + 231 + 147);
}

TEST(Pages, FlagsAreShapedButtonsThatFollowTheChoice)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLanguageSettingsDlg& page = open.dialog.LanguagePage();
    ASSERT_TRUE(page.HasFlagButtons());
    EXPECT_EQ(CLanguageSettingsDlg::kPageWidth, CLauncherDialog::kWindowWidth - CLauncherDialog::kPageX);
    const int xs[] = {4, 116, 228, 340, 452};
    for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i) {
        const CxSkinButton& flag = page.FlagButton(i);
        // The right edge of one flag is the left edge of the next, for example 4 + 112 = 116, so
        // the rectangles touch without overlapping.
        EXPECT_EQ(flag.WindowRect(), (CxSkinButton::Rect{xs[i], 61, xs[i] + 112, 61 + 231})) << i;
        EXPECT_EQ(flag.MaskBitmap(), 167);
        EXPECT_EQ(flag.DrawMode(), 0);
        EXPECT_EQ(flag.CurrentBitmap(), page.FlagBitmap(i)) << i;
    }
    // Clicks land on a flag's shape: not in its cut-off corner, nor between flags.
    EXPECT_EQ(page.FlagAt(4 + 56, 61 + 100), CLanguageSettingsDlg::kFirstFlagId);
    // The point lies one pixel inside the rectangle of flag 1 but outside its shape, so FlagAt
    // answers 0, as it does at x = 2, left of the first flag.
    EXPECT_EQ(page.FlagAt(116 + 1, 61 + 1), 0) << "round corner";
    EXPECT_EQ(page.FlagAt(2, 100), 0);
    // 61 + 230 = 291 is the last row of the flag, whose rectangle ends before 292.
    EXPECT_EQ(page.FlagAt(340 + 56, 61 + 230), CLanguageSettingsDlg::kFirstFlagId + 3);

    // Feeds the hit test's answer straight into the click handler, the way a mouse click travels.
    // Any id other than that of flag 3 would select another language.
    page.OnLanguageClicked(page.FlagAt(340 + 56, 61 + 100));
    EXPECT_EQ(page.FlagButton(3).CurrentBitmap(), 175);
    // The choice lives in the radio buttons below the page, tagged with their LanguageIDs.
    for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i) {
        const CTransparentCheckBox* radio = page.CheckBox(CLanguageSettingsDlg::kFirstControlId + i);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->Tag(), CLanguageSettingsDlg::kLanguageIds[i]);
        EXPECT_EQ(radio->GetCheck(), i == 3) << i;
        // 512 - 109 = 403, so the radio buttons start at or below that line.
        EXPECT_GE(radio->WindowRect().top, 512 - 109) << "out of sight";
    }
    EXPECT_EQ(page.FlagButton(0).CurrentBitmap(), 168);
    EXPECT_EQ(page.FlagButton(3).WindowRect().left, 340) << "reskinning keeps the place";
}

TEST(Pages, StoredFrenchOpensInFrench)
{
    OpenDialog open;
    // The ini has to be written before Open, which reads the language once at start-up. Flag 1
    // then shows 177, its selected picture, in place of the unselected 172.
    open.scratch.Write(open.scratch.Ini(), "[Language]\nLanguageID=12\n");
    ASSERT_TRUE(open.Open());
    EXPECT_EQ(open.dialog.LanguagePage().FlagBitmap(1), 177);
    EXPECT_EQ(open.dialog.Localizator()->Language(), 12u);
}
