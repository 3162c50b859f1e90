// The sample's prizes movie as the prizes view drives it: a jump to one of the table's labels
// keeps the table's timeline stopped or playing as it was, so each prize label's own first
// frame plays the table on, through its frames to the label where the movie stops it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Widget.h"
#include "libs/widget/tests/WidgetTestSupport.h"
#include "libs/xmllib/XmlMng.h"

namespace career_prizes_movie_test {

// Hands "MOV_table" to its widget and hears every frame label the movie reaches.
class TableView : public WidgetTest::PageView {
public:
    std::vector<std::string>* labels = nullptr;
    int32_t OnFrameLabel(const char* label) override
    {
        if (labels && label) labels->push_back(label);
        return 0;
    }
};

class CareerPrizesMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint8_t> bytes;
        std::string error;
        {
            const uint32_t options = GetXmlManager()->GetOptions();
            GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
            const bool built = MovieXmlSource::BuildFile(QEL_SAMPLE_FILES "/Menu/career_prizes.mwf.xml", &bytes, &error);
            GetXmlManager()->SetOptions(options);
            ASSERT_TRUE(built) << error;
        }
        view->roots = {&table};
        view->labels = &labels;
        TableView* v = view;
        const int32_t key = player.OpenMovieImage("Menu\\career_prizes.mwf", bytes.data(), bytes.size(), true,
                                                  [v](CXR_ZFlashFile*, const char*) { return v; });
        ASSERT_NE(key, 0) << player.GetLastError();
        Step(5);
        ASSERT_TRUE(table.IsBound());
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            player.Update(1.0f / 30.0f);
            player.Draw(1.0f / 30.0f);
        }
    }
    CXR_ZBookMark* Timeline() { return table.GetObject()->GetBookMark(); }

    CXR_ZPlayer player;
    TableView* view = new TableView; // the movie's once opened
    Widgets::Widget table{"MOV_table"};
    std::vector<std::string> labels;
};

// Each label played on the stopped table: the labels the table passes until it stands still
// again (a movie second at most), and whether it moved on from the label at all.
TEST_F(CareerPrizesMovie, EachPrizeLabelPlaysTheStoppedTableOnToItsEnd)
{
    const struct {
        const char* label;
        std::vector<std::string> passed;
    } cases[] = {
        {"FRM_slow_start", {"FRM_slow_start", "FRM_start", "FRM_slow_end"}},
        {"FRM_ffw_start", {"FRM_ffw_start", "FRM_ffw_end"}},
        {"FRM_slow_skip", {"FRM_slow_skip", "FRM_ffw_start", "FRM_ffw_end"}},
        {"FRM_last_start", {"FRM_last_start", "FRM_start", "FRM_last_end"}},
        // Browsing shows the prize browsed to and stays there.
        {"FRM_switch", {"FRM_switch"}},
        // A label whose frame does not play the table on shows that frame, the table still.
        {"FRM_start", {"FRM_start"}},
    };
    EXPECT_TRUE(Timeline()->IsStopped()) << "the table waits for its first prize";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        table.StopAnimation();
        ASSERT_TRUE(Timeline()->IsStopped());
        labels.clear();
        ASSERT_TRUE(table.PlayLabel(c.label));
        Step(1);
        for (int i = 0; i < 30 && !Timeline()->IsStopped(); ++i) Step(1);
        EXPECT_TRUE(Timeline()->IsStopped()) << "stopped again by the movie";
        EXPECT_EQ(labels, c.passed);
    }
}

} // namespace career_prizes_movie_test
