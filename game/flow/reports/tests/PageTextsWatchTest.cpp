// The run report's drawn texts and label faults: each page's last frame, a button drawing no
// label, two buttons of a page drawing the same, a text under the button bar, a fault only
// once it has stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/reports/PageTextsWatch.h"
#include "game/flow/tests/PrintedReport.h"

namespace {

// Builds one drawn text. The default colour is opaque white; the top byte is the alpha, so
// 0x00FFFFFF stands for a text drawn clear. The boxes are left as they are, since only the
// covering test needs them.
PageTextsWatch::Text Drawn(const char* movie, const char* field, const char* button, const char* text,
                           uint32_t colour = 0xFFFFFFFFu)
{
    PageTextsWatch::Text t;
    t.movie = movie;
    t.field = field;
    t.button = button;
    t.text = text;
    t.colour = colour;
    return t;
}

} // namespace

// FindFaults looks at a single frame and has no memory, so each case is complete in itself. An
// empty button name marks a text outside any button, which is why the empty TXT_title is no fault.
TEST(PageTextsWatchTest, ButtonsDrawingNoLabelOrOneAnotherButtonDrawsAreFaults)
{
    struct Case {
        const char* what;
        std::vector<PageTextsWatch::Text> texts;
        std::vector<std::string> faults;
    };
    // Equal labels are reported against the first button that draws them: three times "Yes" gives
    // a with b and a with c, but not b with c. Buttons holding several fields are compared by
    // their first one, so "Gear 1" and "Gear 2" differ although both rows also draw "50".
    const Case cases[] = {
        {"labels all different, an empty field outside any button",
         {Drawn("Menu\\p.mwf", "TXT_title", "", ""), Drawn("Menu\\p.mwf", "BTN_a/TXT", "BTN_a", "Yes"),
          Drawn("Menu\\p.mwf", "BTN_b/TXT", "BTN_b", "No")},
         {}},
        {"a button's label drawn empty",
         {Drawn("Menu\\p.mwf", "BTN_a/TXT_value1", "BTN_a", ""), Drawn("Menu\\p.mwf", "BTN_a/TXT_value2", "BTN_a", "5")},
         {"p BTN_a/TXT_value1 empty"}},
        {"an empty label drawn clear is not seen",
         {Drawn("Menu\\p.mwf", "BTN_a/TXT", "BTN_a", "", 0x00FFFFFFu)},
         {}},
        {"three answers all \"Yes\"",
         {Drawn("Menu\\p.mwf", "BTN_a/TXT", "BTN_a", "Yes"), Drawn("Menu\\p.mwf", "BTN_b/TXT", "BTN_b", "Yes"),
          Drawn("Menu\\p.mwf", "BTN_c/TXT", "BTN_c", "Yes")},
         {"p BTN_a and BTN_b both \"Yes\"", "p BTN_a and BTN_c both \"Yes\""}},
        {"rows told apart by their first field though their values agree",
         {Drawn("Menu\\p.mwf", "BTN_00/TXT_value1", "BTN_00", "Gear 1"), Drawn("Menu\\p.mwf", "BTN_00/TXT_value2", "BTN_00", "50"),
          Drawn("Menu\\p.mwf", "BTN_01/TXT_value1", "BTN_01", "Gear 2"), Drawn("Menu\\p.mwf", "BTN_01/TXT_value2", "BTN_01", "50")},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<PageTextsWatch::Text> texts = c.texts;
        EXPECT_EQ(PageTextsWatch::FindFaults("p", texts), c.faults) << c.what;
    }
}

TEST(PageTextsWatchTest, AFaultCountsOnceItHasStoodAndEachPageKeepsItsLastFrame)
{
    // The page's name is the movie's file name without folder and extension: "Menu\\edit.mwf" is
    // reported as "edit", and "Data\\Menu\\main.mwf" further down as "main".
    const std::vector<PageTextsWatch::Text> blank{Drawn("Menu\\edit.mwf", "BTN_ok/TXT", "BTN_ok", "")};
    const std::vector<PageTextsWatch::Text> filled{Drawn("Menu\\edit.mwf", "BTN_ok/TXT", "BTN_ok", "Done")};
    PageTextsWatch watch;
    // A page filling its label after a few frames is not blamed.
    for (int i = 0; i < PageTextsWatch::kSteadyFrames - 1; ++i) watch.Read(blank);
    // This frame has to set the count back to zero. Without that, the first blank frame of the
    // next loop would already be number kSteadyFrames and raise the fault.
    watch.Read(filled);
    EXPECT_TRUE(watch.GetFaults().empty());
    for (int i = 0; i < PageTextsWatch::kSteadyFrames - 1; ++i) watch.Read(blank);
    EXPECT_TRUE(watch.GetFaults().empty()) << "the count starts again after a frame without the fault";
    // One more blank frame makes kSteadyFrames in a row, the first moment at which the fault is
    // kept.
    watch.Read(blank);
    ASSERT_EQ(watch.GetFaults(), std::vector<std::string>{"edit BTN_ok/TXT empty"});
    // Filling the label now doesn't withdraw the fault: the report at the end still lists it
    // beside the text "Done".
    watch.Read(filled);
    watch.Read({Drawn("Data\\Menu\\main.mwf", "BTN_go/TXT", "BTN_go", "Go")});
    ASSERT_EQ(watch.GetLastTexts("edit").size(), 1u);
    EXPECT_EQ(watch.GetLastTexts("edit")[0].text, "Done") << "a page not drawn in a frame keeps its last";
    EXPECT_EQ(PrintedReport(watch), "Qel2 drawn texts edit: BTN_ok/TXT \"Done\"\n"
                                    "Qel2 drawn texts main: BTN_go/TXT \"Go\"\n"
                                    "Qel2 label faults: edit BTN_ok/TXT empty\n");
}

TEST(PageTextsWatchTest, APageTextABarButtonCoversIsAFault)
{
    // Gives a text the same rectangle for its field and for its drawn letters, so the cases don't
    // depend on which of the two is compared. The text is taken by value, leaving the caller's own
    // unchanged.
    const auto at = [](PageTextsWatch::Text t, CXR_ZRect box) {
        t.fieldBox = box;
        t.textBox = box;
        return t;
    };
    // The boxes are left, top, right, bottom, so this button spans 100 to 300 across and 640 to
    // 680 down.
    const PageTextsWatch::Text confirm =
        at(Drawn("Menu\\nav_bar.mwf", "MOV_BTN_NAV/PCBTN_confirm/TXT_menu", "MOV_BTN_NAV/PCBTN_confirm", "Confirm"),
           {100, 640, 300, 680});
    struct Case {
        const char* what;
        PageTextsWatch::Text text;
        std::vector<std::string> faults;
    };
    // The first row ends at 630, ten above the button's top. The second reaches down to 650 and
    // overlaps it by ten. The last starts at 300, exactly where the button ends: boxes that only
    // share an edge don't cover one another.
    const Case cases[] = {
        {"a row above the bar", at(Drawn("Menu\\main_menu.mwf", "TXT_mode_08", "", "Quit"), {100, 580, 300, 630}), {}},
        {"a row the bar's button covers", at(Drawn("Menu\\main_menu.mwf", "TXT_mode_08", "", "Quit"), {100, 620, 300, 650}),
         {"main_menu TXT_mode_08 under the button bar"}},
        {"a clear text under it", at(Drawn("Menu\\main_menu.mwf", "TXT_mode_08", "", "Quit", 0x00FFFFFFu), {100, 620, 300, 650}),
         {}},
        {"beside the button", at(Drawn("Menu\\main_menu.mwf", "TXT_mode_08", "", "Quit"), {300, 640, 500, 680}), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PageTextsWatch::FindCoveredTexts({confirm, c.text}), c.faults) << c.what;
    PageTextsWatch::Text hidden = confirm;
    hidden.colour = 0x00FFFFFFu;
    // cases[1] is the row reported as covered above. With only the button's alpha changed, the
    // same overlap must give nothing.
    EXPECT_TRUE(PageTextsWatch::FindCoveredTexts({hidden, cases[1].text}).empty()) << "a bar button drawn clear covers nothing";
}
