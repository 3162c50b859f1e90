// The sample installation's phone page on the bench, with its own page descriptor and
// movie: the page is the phone view with every part bound to the movie; it opens when the
// phone's clip reaches "FRM_open", measures its scroll track, and confirm plays the phone
// out to "FRM_closed".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/views/DialogPhoneView.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/widget/View.h"

namespace sample_phone_test {

// Reads the whole file in binary, so its line ends stay as they are. A file that can't be opened
// gives an empty string and no error; here the search for the phone's movie name then fails the
// test.
std::string SampleText(const std::string& relative)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace sample_phone_test

TEST(SamplePhoneDialog, ThePhonePageOpensWithItsClipMeasuresItsTrackAndConfirmPlaysItOut)
{
    using FrontEnd::MenuTestBench;
    MenuTestBench bench("sample_phone_");
    std::string pages = sample_phone_test::SampleText("Data/UI/FrontEnd.xml");
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string source = std::string(QEL_SAMPLE_FILES) + "/Menu/dialog_phone.mwf.xml";
    ASSERT_TRUE(MovieXmlSource::BuildFile(source.c_str(), &bytes, &error)) << error;
    // The name is searched with its closing quote, so a longer name that merely begins the same is
    // not matched. The replacement puts the quote back, and the written file's path takes the
    // name's place before the pages are loaded.
    const std::string named = "Menu\\dialog_phone.mwf\"";
    const size_t at = pages.find(named);
    ASSERT_NE(at, std::string::npos) << "the sample's pages have the phone";
    pages.replace(at, named.size(), bench.WriteFile("dialog_phone.mwf", bytes) + "\"");
    // The reports are tested for emptiness first because front() on an empty list is undefined.
    ASSERT_TRUE(bench.LoadPages(pages)) << (bench.GetReports().empty() ? "" : bench.GetReports().front());
    // A flow of one state, entered directly, so the phone needs no other page before it. Start
    // takes the machine's name, and the entry point names the state; both are "Phone" here.
    ASSERT_TRUE(bench.LoadFlow("<F><FSM Type=\"MenuFSM\" Name=\"Phone\">" + MenuTestBench::Prop("EntryPoint", "Phone") +
                               "<State Type=\"ViewState\" Name=\"Phone\">" + MenuTestBench::Prop("View", "DialogPhone") +
                               MenuTestBench::Prop("Controller", "ViewController") + "</State></FSM></F>"));
    ASSERT_TRUE(bench.Start("Phone"));
    bench.RunUntilRunning();
    DialogPhoneView* phone = nullptr;
    // The layer is found by the view's type, not by the page's name: a layer with another page
    // casts to null and the search goes on, stopping at the first phone view.
    for (int32_t p = 0; p < 10 && !phone; ++p) phone = dynamic_cast<DialogPhoneView*>(bench.PageAt(p));
    ASSERT_NE(phone, nullptr) << "the sample's phone page is the phone view";
    for (const char* part : {"MOV_phone", "MOV_phone/MOV_codriver_male", "MOV_phone/MOV_codriver_female",
                             "MOV_phone/TXT_title", "MOV_phone/TXT_msg", "MOV_phone/MOV_scroll/BTN_up",
                             "MOV_phone/MOV_scroll/BTN_down", "MOV_phone/MOV_scroll/MOV_scroll_start",
                             "MOV_phone/MOV_scroll/MOV_scroll_end"}) {
        // Finding a widget is not enough, since it can exist without being bound to the movie. A
        // null one ends the test before it is used, while an unbound one is reported and the other
        // parts are still checked.
        const Widgets::Widget* widget = phone->FindWidgetByPath(part);
        ASSERT_NE(widget, nullptr) << part;
        EXPECT_TRUE(widget->IsBound()) << part;
    }
    bench.Play(10);
    EXPECT_TRUE(phone->IsOpen()) << "the phone's clip reached FRM_open";
    EXPECT_TRUE(phone->IsTrackMeasured());
    EXPECT_FLOAT_EQ(phone->GetTrackHeight(), 120.0f);
    SInputMessage confirm;
    confirm.code = DialogPhoneView::kConfirmButton;
    confirm.state = CXR_ZInputMng::kRelease;
    // The release goes straight to the view, with no pad script. False is expected although this
    // same release plays the phone out, so the result can't be read as "nothing happened"; the
    // closing shows in IsOpen after the next frames.
    EXPECT_FALSE(phone->OnInputRelease(confirm));
    bench.Play(10);
    EXPECT_FALSE(phone->IsOpen()) << "played out to FRM_closed";
}
