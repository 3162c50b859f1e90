// The sample's message dialog movies as the game shows them: each button's text stands on
// the button in every state, the focused default one too, and the pad's confirm on the
// focused button answers with its choice and closes the dialog. The on-screen keyboard's
// buttons each carry a name of their own.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "game/dialogs/CDUN_ZView.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/widget/tests/DialogTestSupport.h"

using namespace DialogTest;

namespace {

// The sample's "Menu\dialog_1" to "Menu\dialog_3" built from their sources; an empty image
// for one that fails.
std::vector<std::vector<uint8_t>> BuildSampleDialogs(std::string& error)
{
    std::vector<std::vector<uint8_t>> movies(3);
    ParseXmlText parse;
    // Read from the sample's files as the installation, whatever an earlier test left it at.
    const std::string previous = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    for (int n = 1; n <= 3; ++n) {
        const std::string source = "Menu/dialog_" + std::to_string(n) + ".mwf.xml";
        if (!MovieXmlSource::BuildFile(source.c_str(), &movies[size_t(n - 1)], &error)) movies[size_t(n - 1)].clear();
    }
    ZUN::SetInstallRoot(previous.c_str());
    return movies;
}

struct ShippedDialogMovies : testing::Test {
    std::string buildError;
    std::vector<std::vector<uint8_t>> movies = BuildSampleDialogs(buildError);
    Heard asker;
    DialogPlayer ui;
    PlixMovieSlot slot;

    void SetUp() override
    {
        for (const std::vector<uint8_t>& movie : movies) ASSERT_FALSE(movie.empty()) << buildError;
        InstallGenericFamily([this](int n) { return movies[size_t(n - 1)]; });
    }
    void TearDown() override { CXR_ZPlayerCfg::ResetOptions(); }

    // The text drawn on button `index` now, or "<none>" when its state shows no text.
    std::u16string ButtonText(int index)
    {
        CXR_ZPlacedObj* button = slot.GetMovie() ? slot.GetMovie()->GetDisplayList()->FindPlacedByName(
                                                       Widgets::DialogView::ChoiceButtonName(index).c_str())
                                                 : nullptr;
        CXR_ZPlacedObj* label = button ? button->FindByName("TXT_menu") : nullptr;
        TextLib::TextEntry* text = label && label->IsVisible() ? label->GetBoundText() : nullptr;
        if (!text) return u"<none>";
        text->Resolve(&ui.player.GetTextDictionarySet());
        const char16_t* raw = text->GetRawText(&ui.player.GetTextDictionarySet());
        return raw ? raw : u"";
    }
};

// One, two and three choices, the focus on the last: each button shows its text while the
// dialog waits (the focused one in its highlighted look), and the confirm answers with the
// focused choice once the exit has played.
TEST_F(ShippedDialogMovies, EachButtonShowsItsTextAndTheConfirmOnTheFocusedOneAnswersAndCloses)
{
    const char* answers[] = {"CONTINUE", "YES", "NO"};
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        DialogInfo info;
        info.SetFamily("generic");
        TextLib::TextEntry main;
        main.SetText(u"HINT");
        info.SetMainText(main);
        for (int i = 0; i < count; ++i) {
            TextLib::TextEntry label;
            label.SetText(ZUN::Utf8ToUtf16(answers[i]));
            info.AddChoice(label, ZUN::CObjectId(answers[i]), ZUN::GVariant());
        }
        info.SetDefaultChoice(count - 1);
        asker.ids.clear();
        std::string why;
        ASSERT_TRUE(DialogSlot::OpenDialog(slot, info, &asker, {}, 0, &why)) << why;
        EXPECT_EQ(slot.GetName(), "Menu\\dialog_" + std::to_string(count) + ".mwf");
        ui.Step(6);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(ButtonText(i), ZUN::Utf8ToUtf16(answers[i])) << "button " << i << (i == count - 1 ? ", focused" : "");
        ui.Press();
        ui.Step(8);
        EXPECT_EQ(slot.GetMovie(), nullptr) << "the exit played to the end and the dialog closed";
        ASSERT_EQ(asker.ids.size(), 1u);
        EXPECT_TRUE(asker.ids[0].IsEqual(ZUN::CObjectId(answers[count - 1])));
    }
}

} // namespace

// The on-screen keyboard's movie ("Menu\keyboard"): its confirm, back and clear buttons each
// show a name of their own, a text of the sample's dictionaries.
TEST(ShippedKeyboardMovie, TheConfirmBackAndClearButtonsEachShowTheirOwnName)
{
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::filesystem::path files = QEL_SAMPLE_FILES;
    const std::string movie = read(files / "Menu" / "keyboard.mwf.xml");
    ASSERT_FALSE(movie.empty());
    std::string texts;
    for (const auto& entry : std::filesystem::directory_iterator(files / "Menu" / "Text")) texts += read(entry.path());
    // A character's first match of `pattern` (its id in the pattern's first group).
    const auto find = [&](const std::string& pattern) {
        std::smatch m;
        return std::regex_search(movie, m, std::regex(pattern)) ? std::string(m[1]) : std::string();
    };
    std::set<std::string> names;
    for (const char* button : {"PCBTN_CONFIRM", "PCBTN_back", "PCBTN_EXTRA1"}) {
        SCOPED_TRACE(button);
        const std::string character = find("char=\"([0-9]+)\" name=\"" + std::string(button) + "\"");
        ASSERT_FALSE(character.empty());
        // The button's look, its label's sprite, the label's text.
        const std::string look = find("<button id=\"" + character + "\">\\s*<record char=\"([0-9]+)\"");
        ASSERT_FALSE(look.empty());
        const std::string label = find("<sprite id=\"" + look + "\">\\s*<frame>[^\\n]*char=\"([0-9]+)\" name=\"TXT_menu\"");
        ASSERT_FALSE(label.empty());
        const std::string key = find("<edittext id=\"" + label + "\"[^>]*key=\"([A-Z_]+)\"");
        ASSERT_FALSE(key.empty());
        std::smatch m;
        ASSERT_TRUE(std::regex_search(texts, m, std::regex("(^|\\n)" + key + " = ([^\\n]+)"))) << key;
        EXPECT_TRUE(names.insert(m[2]).second) << "a repeated name: " << m[2];
    }
}

// The sample's plain dialog background ("Menu\sfondo_dialog") shown through its own view: the
// title and the text on "TXT_title" and "TXT_info", the dialog's two choices on the confirm
// and back buttons, the four extra buttons hidden; the pad's confirm answers with the first
// choice and closes the dialog.
TEST(ShippedDialogBackground, TheChoicesGoToTheConfirmAndBackButtonsAndTheConfirmAnswersTheFirst)
{
    std::string error;
    std::vector<uint8_t> movie;
    {
        ParseXmlText parse;
        const std::string previous = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        ASSERT_TRUE(MovieXmlSource::BuildFile("Menu/sfondo_dialog.mwf.xml", &movie, &error)) << error;
        ZUN::SetInstallRoot(previous.c_str());
    }
    DialogPlayer ui;
    ui.make = [](CXR_ZFlashFile* file, const char*) { return new CDUN_ZView(file, "Menu\\menu_bar_default.mwf"); };
    WriteBytes("Menu/sfondo_dialog.mwf", movie);
    Write("Data/ZOptions.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<PlixConfig>
  <Dialog>
    <Family Name="background">
      <Model Name="Menu\sfondo_dialog.mwf" MainTextFont="DialogFont" MainTextWidth="600" MainTextHeight="100" NButtons="6"/>
    </Family>
  </Dialog>
</PlixConfig>
)");
    CXR_ZPlayerCfg::ResetOptions();
    {
        ParseXmlText parse;
        std::string notes;
        ASSERT_TRUE(CXR_ZPlayerCfg::LoadOptions("Data\\ZOptions.xml", &notes)) << notes;
    }
    DialogInfo info;
    info.SetFamily("background");
    TextLib::TextEntry main;
    main.SetText(u"HINT");
    info.SetMainText(main);
    for (const char* answer : {"YES", "NO"}) {
        TextLib::TextEntry label;
        label.SetText(ZUN::Utf8ToUtf16(answer));
        info.AddChoice(label, ZUN::CObjectId(answer), ZUN::GVariant());
    }
    Heard asker;
    PlixMovieSlot slot;
    ASSERT_TRUE(DialogSlot::OpenDialog(slot, info, &asker, {}, 0, &error)) << error;
    auto* view = dynamic_cast<CDUN_ZView*>(slot.GetView());
    ASSERT_NE(view, nullptr);
    ui.Step(6);
    ASSERT_TRUE(view->GetPcButton(0).IsBound());
    EXPECT_TRUE(view->GetPcButton(0).IsVisible());
    EXPECT_TRUE(view->GetPcButton(1).IsVisible());
    for (int32_t i = 2; i < CDUN_ZView::kButtonCount; ++i) EXPECT_FALSE(view->GetPcButton(i).IsVisible()) << i;
    EXPECT_TRUE(view->GetInfoLabel().IsBound());
    ui.Press();
    ui.Step(8);
    ASSERT_EQ(asker.ids.size(), 1u);
    EXPECT_TRUE(asker.ids[0].IsEqual(ZUN::CObjectId("YES")));
    EXPECT_EQ(slot.GetMovie(), nullptr) << "the exit played to the end and the dialog closed";
    CXR_ZPlayerCfg::ResetOptions();
}
