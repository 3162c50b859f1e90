// Setting texts into fields: breaking at spaces, shrinking until a text fits, and the
// launcher's own texts in every language it offers.
#include "startdeck/ui/LauncherWindow.h"
#include "startdeck/ui/TextFit.h"

#include "startdeck/tests/StartdeckTestSupport.h"

#include "platform/window/SkinWindow.h"

#include <gtest/gtest.h>

using namespace Startdeck;

namespace {

// A face whose letters are `pixels / 2` wide and whose lines are `pixels + 2` apart.
int Width(const std::string& text, int pixels) { return int(text.size()) * pixels / 2; }
int Line(int pixels) { return pixels + 2; }

} // namespace

TEST(TextFit, BreaksAtSpacesAndLineEnds)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 1000, {"one two three"}},
        {"one two three", 70, {"one two", "three"}}, // 7 letters of 10 pixels
        {"one two three", 30, {"one", "two", "three"}},
        {"unbreakable", 20, {"unbreakable"}},
        {"first\nsecond line", 1000, {"first", "second line"}},
        {"a  b", 1000, {"a b"}},
        {"trailing\n", 1000, {"trailing"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, 20, Width), c.lines) << c.text << " in " << c.width;
}

TEST(TextFit, ShrinksUntilTheTextFits)
{
    struct Case {
        const char* text;
        int width, height, pixels;
        bool wrap;
        int fittedPixels;
        size_t lines;
        bool fits;
    };
    const Case cases[] = {
        {"ten letter", 100, 30, 16, false, 16, 1, true}, // 80 pixels wide
        {"ten letter", 60, 30, 16, false, 12, 1, true},  // 5 pixels a letter at 10
        {"ten letter", 40, 30, 16, false, 10, 1, false}, // cannot get smaller
        {"ten letter", 50, 40, 16, true, 16, 2, true},   // two lines of 18
        {"ten letter", 50, 30, 16, true, 13, 2, true},   // two lines of 15 fit 30
        {"a rather long sentence", 90, 20, 16, true, 10, 2, false},
        {"one line", 200, 12, 16, false, 12, 1, true}, // one line may use the whole height
    };
    for (const Case& c : cases) {
        const FittedText f = FitText(c.text, c.width, c.height, c.pixels, c.wrap, Width, Line);
        EXPECT_EQ(f.pixels, c.fittedPixels) << c.text << " in " << c.width << "x" << c.height;
        EXPECT_EQ(f.lines.size(), c.lines) << c.text;
        EXPECT_EQ(f.fits, c.fits) << c.text;
        for (const std::string& line : f.lines)
            if (c.fits) EXPECT_LE(Width(line, f.pixels), c.width) << line;
    }
}

TEST(TextFit, EveryTextOfTheWindowFitsItsFieldInEveryLanguage)
{
    StartdeckTest::OpenDialog open;
    ASSERT_TRUE(open.Open());
    // No display is needed: the window sets its texts with the face alone.
    LauncherWindow window(open.dialog);
    if (!window.Window().HasFont()) GTEST_SKIP() << "the launcher's face is not installed";
    CLauncherDialog& d = open.dialog;
    for (int language : CLanguageSettingsDlg::kLanguageIds) {
        d.LanguagePage().SelectLanguage(language);
        for (int page = 0; page < CLauncherDialog::kPageButtonCount; ++page) {
            d.OnPageButton(page);
            window.Paint();
            ASSERT_FALSE(window.TextFields().empty());
            for (const LauncherWindow::TextField& f : window.TextFields()) {
                EXPECT_TRUE(f.fitted.fits) << "language " << language << ", page " << page << ": \"" << f.text
                                           << "\" in " << f.field.right - f.field.left << "x"
                                           << f.field.bottom - f.field.top << " at " << f.fitted.pixels << " px";
                for (const std::string& line : f.fitted.lines)
                    EXPECT_LE(window.Window().TextWidth(line, f.fitted.pixels), f.field.right - f.field.left) << line;
            }
        }
    }
}
