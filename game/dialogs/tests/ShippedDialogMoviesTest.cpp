// The sample's message dialog movies as the game shows them: each button's text stands on
// the button in every state, the focused default one too, and the pad's confirm on the
// focused button answers with its choice and closes the dialog.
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
