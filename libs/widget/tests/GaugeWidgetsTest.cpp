// The rev-counter gauge's widgets on its movie: two needles placed by their offsets, the
// gear read-out with reverse and the speed read-out, bound by instance name ignoring case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieInterface.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/racing/Gear.h"
#include "libs/widget/racing/Needle.h"
#include "libs/widget/racing/Speed.h"
#include "libs/widget/tests/DialogTestSupport.h"
#include "libs/widget/tests/WidgetTestSupport.h"

namespace {

using namespace Widgets::Racing;

// The gauge's widgets as its view names them.
struct GaugeOnScreen : ::testing::Test {
    CXR_ZPlayer player;
    WidgetTest::PageView* view = new WidgetTest::PageView; // the movie's once opened
    CXR_ZMovieInterface pivot{"IMG_pivot"};
    CXR_ZMovieInterface turboPivot{"IMG_pivotturbo"};
    // The movie spells this name "IMG_Lancetta". It is also the beginning of the turbo needle's
    // name, so binding has to compare whole names while ignoring case.
    Needle engine{"IMG_lancetta"};
    Needle turbo{"IMG_lancetta_turbo"};
    Gear gear{"TXT_gear", true};
    Speed speed{"TXT_Speed"};

    void SetUp() override
    {
        // The offsets are set before the movie is opened, and the matrix test expects to find them
        // again as the needles' translation.
        engine.SetOffset(-72.5f, -0.5f);
        turbo.SetOffset(-25.5f, -1.0f);
        std::vector<uint8_t> bytes;
        std::string error;
        {
            // The parser object has to live while BuildFile runs, and the block ends it right
            // after.
            DialogTest::ParseXmlText parse;
            ASSERT_TRUE(MovieXmlSource::BuildFile(QEL_TEST_DATA "/Gauge.mwf.xml", &bytes, &error)) << error;
        }
        // The roots are listed before opening, because the movie gets its view through the
        // callback passed to OpenMovieImage.
        view->roots = {&pivot, &turboPivot, &engine, &turbo, &gear, &speed};
        WidgetTest::PageView* v = view;
        const int32_t key = player.OpenMovieImage("Menu\\Gauge.mwf", bytes.data(), bytes.size(), true,
                                                  [v](CXR_ZFlashFile*, const char*) { return v; });
        // A key of 0 means the movie did not open. Stopping here keeps FindMovie's result from
        // being used below.
        ASSERT_NE(0, key) << player.GetLastError();
        player.FindMovie(key)->GetParser()->Parse(nullptr);
        player.Update(1.0f / 30.0f);
    }
};

TEST_F(GaugeOnScreen, EachNeedleBindsOnlyItsOwnObjectIgnoringLetterCase)
{
    ASSERT_TRUE(engine.IsBound());
    ASSERT_TRUE(turbo.IsBound());
    EXPECT_STREQ(engine.GetObject()->GetInstanceName(), "IMG_Lancetta");
    EXPECT_STREQ(turbo.GetObject()->GetInstanceName(), "img_LANCETTA_TURBO");
    EXPECT_TRUE(pivot.IsBound());
    EXPECT_TRUE(turboPivot.IsBound());
    EXPECT_NE(pivot.GetObject(), turboPivot.GetObject());
    EXPECT_TRUE(gear.IsBound());
    EXPECT_TRUE(speed.IsBound());
    // The two unit images are not among the view's roots. They are bound through the speed widget
    // that holds them.
    EXPECT_TRUE(speed.GetKmhImage().IsBound());
    EXPECT_TRUE(speed.GetMphImage().IsBound());
}

TEST_F(GaugeOnScreen, TheNeedleMatrixReachesItsObjectFromTheOffset)
{
    const struct {
        Needle* needle;
        float x, y;
    } cases[] = {{&engine, -72.5f, -0.5f}, {&turbo, -25.5f, -1.0f}};
    for (const auto& c : cases) {
        // With a range from -120 to 120, the value 0.5 is -120 + 0.5 x 240 = 0 degrees and the
        // value 1 is 120 degrees.
        c.needle->SetMinAngle(-120.0f);
        c.needle->SetMaxAngle(120.0f);
        c.needle->SetValue(0.5f);
        const ZUN::GMatrix& m = c.needle->GetObject()->GetLocalMatrix();
        EXPECT_TRUE(m.Equals(c.needle->GetNeedleTransform())) << c.needle->GetName();
        // Row 3 of the matrix holds the translation, so the offset arrives there unchanged.
        EXPECT_FLOAT_EQ(m(3, 0), c.x) << c.needle->GetName();
        EXPECT_FLOAT_EQ(m(3, 1), c.y) << c.needle->GetName();
        c.needle->SetValue(1.0f);
        EXPECT_TRUE(c.needle->GetObject()->GetLocalMatrix().Equals(c.needle->GetNeedleTransform()));
        // Element (0, 0) is the cosine of the angle, and cos 120 degrees is -0.5. The tolerance
        // allows for rounding in the trigonometry.
        EXPECT_NEAR(c.needle->GetObject()->GetLocalMatrix()(0, 0), -0.5f, 1e-5f) << "120 degrees";
    }
}

TEST_F(GaugeOnScreen, TheGearShowsReverse)
{
    gear.SetGear(-1);
    // The gear's own text and the literal text of its label are checked separately, since a change
    // has to reach both.
    EXPECT_STREQ(gear.GetGearText(), "R");
    EXPECT_EQ(ZUN::Utf16ToLatin1(gear.GetText().GetLiteralText().c_str()), "R");
    gear.SetGear(2);
    EXPECT_EQ(ZUN::Utf16ToLatin1(gear.GetText().GetLiteralText().c_str()), "2");
}

} // namespace
