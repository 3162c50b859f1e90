// The credits page's controller: the credits file's rows (text before id, the depth's
// default colour, the row time the view divides by, pictures by texture name only), the
// window of rows the page shows with its blank rows, one row forward or back per request,
// and "WatchAllCredits" reported once per whole pass (never for credits without a row).
#include "game/menu/controllers/CreditsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

namespace {

// The credits read from that text (a file of the RAM drive of its own).
bool Read(const std::string& text, CreditsController::Credits& credits, std::string* error)
{
    // The counter gives each call a file name of its own (credits0.xml, credits1.xml and so on),
    // so a text read later in the run cannot replace one stored by an earlier call.
    static int serial = 0;
    const std::string name = "CreditsTest/credits" + std::to_string(serial++) + ".xml";
    if (!PutXmlDocument(name.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size())) return false;
    return CreditsController::LoadCredits(name.c_str(), credits, error);
}

// Gives only a row's literal text, as UTF-8; for a row that shows a text id the tests expect an
// empty result here and check the id separately.
std::string Literal(const CreditsRow& row) { return ZUN::Utf16ToUtf8(row.Text.GetLiteralText()); }

// Rows "0" ... "n-1", for the window's tests.
std::vector<CreditsRow> Rows(int n)
{
    std::vector<CreditsRow> rows(static_cast<size_t>(n));
    // Each text equals the row's index, so a token in the output of Window names the row that
    // stands on that line.
    for (int i = 0; i < n; ++i) rows[size_t(i)].SetText(ZUN::Utf8ToUtf16(std::to_string(i)));
    return rows;
}

// The window as text: "-" for a blank line, else the row's text.
std::string Window(const CreditsController& controller)
{
    // Every line adds exactly one token, with a space before all but the first. The order of the
    // tokens is the order of the lines, and a null pointer in RowPtr stands for a blank line.
    std::string shown;
    for (const CreditsRow* row : controller.GetRowsToDisplay().RowPtr)
        shown += (shown.empty() ? "" : " ") + (row ? Literal(*row) : std::string("-"));
    return shown;
}

} // namespace

TEST(CreditsController, AFileGivesItsRowsDepthFirstWithTheirTextsAndColours)
{
    CreditsController::Credits credits;
    std::string error;
    // The nesting gives the depth: HEAD is at 0, Lead at 1 and Deep at 2, while Own is again at 1
    // as Lead's sibling. HEAD holds only white space before its first child, which must count as
    // no text. With two default colours, depth 0 takes Gold, depth 1 takes Silver and depth 2
    // stays on Silver.
    ASSERT_TRUE(Read("<Credits><DefaultColorNames><C>Gold</C><C>Silver</C></DefaultColorNames>"
                     "<Entry id=\"TEAM\">  Team \n</Entry>"
                     "<Entry id=\"HEAD\">\t \n<Entry>Lead<Entry>Deep</Entry></Entry><Entry color=\"Red\">Own</Entry></Entry>"
                     "<Entry/></Credits>",
                     credits, &error))
        << error;
    EXPECT_EQ(error, "");
    const struct {
        const char* literal; // "" when the row shows a text id
        const char* id;
        int32_t depth;
        const char* color;
    } expected[] = {
        {"Team", "", 0, "Gold"},          // text wins over "id", trimmed
        {"", "HEAD", 0, "Gold"},          // blank text takes the id
        {"Lead", "", 1, "Silver"},
        {"Deep", "", 2, "Silver"},        // deeper than the list: its last
        {"Own", "", 1, "Red"},            // a colour of its own
        {"", "EMPTY_STRING", 0, "Gold"},  // neither text nor id
    };
    // Fatal on a mismatch, because the loop below uses the row index on the expected table as
    // well.
    ASSERT_EQ(credits.rows.size(), std::size(expected));
    for (size_t i = 0; i < credits.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const CreditsRow& row = credits.rows[i];
        EXPECT_EQ(Literal(row), expected[i].literal);
        // The id is compared only where the table has one. For those rows the check above also
        // proves that the literal text stayed empty, so a row shows one or the other.
        if (*expected[i].id) EXPECT_TRUE(row.Text.HasId(ZUN::CObjectId(expected[i].id)));
        EXPECT_EQ(row.Hierarchy, expected[i].depth);
        EXPECT_EQ(row.Color, expected[i].color);
    }
    EXPECT_FLOAT_EQ(credits.rowScrollingTime, 1.0f) << "no row time reads 1.0";
}

TEST(CreditsController, TheRowTimeIsReadPositiveAndARowKeeps127Characters)
{
    // Only a number above zero is kept. Zero, a negative number and a word that is no number all
    // fall back to 1.0, the same value a file without the element gives.
    const struct {
        const char* time;
        float expected;
    } cases[] = {{"0.5", 0.5f}, {"0", 1.0f}, {"-2", 1.0f}, {"none", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        CreditsController::Credits credits;
        // The error argument may be null; the loader then has nowhere to write a reason, and the
        // result alone tells success. Each case reads into fresh credits, so no time is carried
        // over from the case before.
        ASSERT_TRUE(Read(std::string("<Credits><ScrollingTimeRow>") + c.time + "</ScrollingTimeRow></Credits>", credits,
                         nullptr));
        EXPECT_FLOAT_EQ(credits.rowScrollingTime, c.expected);
    }
    CreditsController::Credits credits;
    // 200 characters go in and the first 127 come out: an overlong text is cut, and its file is
    // still accepted.
    ASSERT_TRUE(Read("<Credits><Entry>" + std::string(200, 'x') + "</Entry></Credits>", credits, nullptr));
    ASSERT_EQ(credits.rows.size(), 1u);
    EXPECT_EQ(Literal(credits.rows[0]), std::string(127, 'x'));
}

TEST(CreditsController, PicturesAreTextureNamesAndARefusedFileSaysWhyAndChangesNothing)
{
    CreditsController::Credits credits;
    std::string error;
    // Both picture elements belong to the entry around them and become that row's actions in
    // document order: the start at index 0, the stop at index 1. Neither adds a row.
    ASSERT_TRUE(Read("<Credits><Entry>A<PictureStart image=\"LOGO\" where=\"IMG_credits\"/>"
                     "<PictureStop where=\"IMG_other\"/></Entry></Credits>",
                     credits, &error));
    ASSERT_EQ(credits.rows.size(), 1u);
    ASSERT_EQ(credits.rows[0].Actions.size(), 2u);
    EXPECT_EQ(credits.rows[0].Actions[0].kind, CreditsPictureAction::kStart);
    EXPECT_EQ(credits.rows[0].Actions[0].image, "LOGO");
    EXPECT_EQ(credits.rows[0].Actions[1].where, "IMG_other");

    // One text for each way to be refused: an image given as a path with an extension, a picture
    // element that lacks its "where", and XML that ends inside an entry. The reason is only a part
    // of the message, so the wording around it may change.
    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {"<Credits><Entry><PictureStart image=\"..\\Data\\secret.dds\" where=\"IMG\"/></Entry></Credits>", "no texture name"},
        {"<Credits><Entry><PictureStop/></Entry></Credits>", "without \"where\""},
        {"<Credits><Entry>cut", "cannot be read"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        // Each case works on a copy of the credits read above, which hold one row. A load must
        // therefore finish its checks before it writes to the caller's credits.
        CreditsController::Credits kept = credits;
        EXPECT_FALSE(Read(c.text, kept, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(kept.rows.size(), 1u) << "a refused file leaves the credits as they were";
    }
    // Builds one level more than kMaxDepth. The two loops must run equally often: with an end tag
    // short, the document would be malformed and could be refused for that instead of for its
    // depth.
    std::string deep = "<Credits>";
    for (int i = 0; i < CreditsController::kMaxDepth + 1; ++i) deep += "<Entry>x";
    for (int i = 0; i < CreditsController::kMaxDepth + 1; ++i) deep += "</Entry>";
    EXPECT_FALSE(Read(deep + "</Credits>", credits, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

// No credits file: no rows, and credits already read stay as they were.
TEST(CreditsController, AMissingFileGivesNoRowsAndSaysWhichFile)
{
    CreditsController::Credits credits;
    std::string error;
    // The row time of 2 differs from the fallback of 1.0, so a failed load that reset the credits
    // would show in the time as well as in the rows.
    ASSERT_TRUE(Read("<Credits><ScrollingTimeRow>2</ScrollingTimeRow><Entry>Kept</Entry></Credits>", credits, &error));
    EXPECT_FALSE(CreditsController::LoadCredits("CreditsTest/none.xml", credits, &error));
    EXPECT_NE(error.find("CreditsTest/none.xml: cannot be read"), std::string::npos) << error;
    ASSERT_EQ(credits.rows.size(), 1u);
    EXPECT_EQ(Literal(credits.rows[0]), "Kept");
    EXPECT_FLOAT_EQ(credits.rowScrollingTime, 2.0f);

    CreditsController::Credits none;
    EXPECT_FALSE(CreditsController::LoadCredits(nullptr, none, nullptr)) << "no name, no file";
    EXPECT_TRUE(none.rows.empty());
}

TEST(CreditsController, TheFirstPageEndsWithTheFirstRowsAndEachRequestMovesTheWindowOneRow)
{
    // The window needs neither a registry nor a flow nor an owner; the rows come from SetRows
    // instead of a file.
    CreditsController controller(nullptr, nullptr, nullptr, nullptr);
    controller.SetRows(Rows(25));
    controller.HandleEvent("INIT_ROWS_COUNT", ZUN::GVariant::FromInt(25));
    // The value counts the rows visible at the start, not an index: with 25 lines and 6 rows the
    // window begins at 6 - 25 = -19. Line i shows row first + i, and a negative index is a blank
    // line. The line count is sent first because the start depends on it.
    controller.HandleEvent("INIT_INITIAL_FIRST", ZUN::GVariant::FromInt(6));
    EXPECT_EQ(Window(controller), "- - - - - - - - - - - - - - - - - - - 0 1 2 3 4 5") << "19 blank rows, then rows 0 to 5";
    // True moves the window forward: first goes from -19 to -18, and the last line shows row -18 +
    // 24 = 6.
    controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(true));
    EXPECT_EQ(controller.GetFirst(), -18);
    EXPECT_EQ(Window(controller).substr(Window(controller).size() - 3), "5 6");
    controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(false));
    // Two steps back from -18 give -20, one row before the starting position, so the start is no
    // lower limit.
    controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(false));
    EXPECT_EQ(controller.GetFirst(), -20) << "a step back asks for the previous row";
    // More lines than the page has are never published.
    controller.HandleEvent("INIT_ROWS_COUNT", ZUN::GVariant::FromInt(40));
    EXPECT_EQ(controller.GetRowsToDisplay().RowPtr.Count(), size_t(CreditsController::kMaxRowsToDisplay));
}

using CreditsOnTheSample = EventSetupTest::EventSetupPages;

TEST_F(CreditsOnTheSample, TheSampleCreditsLoopWithTenBlankRowsAndEachPassIsReportedOnce)
{
    CreditsController controller(nullptr, &registry, &flow, &owner);
    // The test never calls LoadCredits: the constructor has read the sample's credits by itself,
    // and GetLoadError keeps the outcome.
    EXPECT_EQ(controller.GetLoadError(), "");
    ASSERT_EQ(controller.GetRows().size(), 30u) << "the sample's credits: 30 rows";
    EXPECT_GT(controller.GetRowScrollingTime(), 0.0f);
    dblib::UnlockableMng* achievements = DB::GetAchievements();
    ASSERT_NE(achievements, nullptr);
    // The checks count from this value, so reports made before this test do not matter.
    const uint32_t before = achievements->GetReportedCount(CreditsController::kWatchedEvent);
    controller.HandleEvent("INIT_ROWS_COUNT", ZUN::GVariant::FromInt(25));
    controller.HandleEvent("INIT_INITIAL_FIRST", ZUN::GVariant::FromInt(6));
    // From first -19 to the last row's passing: 49 rows forward, one pass.
    for (int i = 0; i < 48; ++i) controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(true));
    // After 48 steps first is -19 + 48 = 29, so the last row, 29, still stands on the top line and
    // the pass is not over.
    EXPECT_EQ(achievements->GetReportedCount(CreditsController::kWatchedEvent), before);
    // This step brings first to 30, the number of rows. That ends the pass: it is reported once
    // and first goes back to -10.
    controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(true));
    EXPECT_EQ(achievements->GetReportedCount(CreditsController::kWatchedEvent), before + 1);
    EXPECT_EQ(controller.GetFirst(), -CreditsController::kGap) << "the next pass starts 10 blank rows above row 0";
    // The window then wraps: its last line is row 14 of the next pass.
    const CreditsRow* last = controller.GetRowsToDisplay().RowPtr[24];
    ASSERT_NE(last, nullptr);
    // Compares addresses, not texts: the window points into the controller's own rows, so its
    // pointers are good only as long as that storage is.
    EXPECT_EQ(last, &controller.GetRows()[14]);
    // A later pass is shorter than the first one: from -10 it takes 10 blank rows and 30 rows, 40
    // steps in all, to reach 30 again.
    for (int i = 0; i < 40; ++i) controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(true));
    EXPECT_EQ(achievements->GetReportedCount(CreditsController::kWatchedEvent), before + 2);
    controller.HandleEvent("BACK", ZUN::GVariant());
    ASSERT_FALSE(flow.labels.empty());
    EXPECT_EQ(flow.labels.back(), "BACK");
}

TEST_F(CreditsOnTheSample, CreditsWithoutARowShowBlankLinesAndReportNoPass)
{
    CreditsController controller(nullptr, &registry, &flow, &owner);
    // Replaces the 30 rows the constructor read from the sample, while the achievements stay
    // available, so a wrong report would be counted.
    controller.SetRows({});
    dblib::UnlockableMng* achievements = DB::GetAchievements();
    ASSERT_NE(achievements, nullptr);
    const uint32_t before = achievements->GetReportedCount(CreditsController::kWatchedEvent);
    controller.HandleEvent("INIT_ROWS_COUNT", ZUN::GVariant::FromInt(25));
    controller.HandleEvent("INIT_INITIAL_FIRST", ZUN::GVariant::FromInt(6));
    // With no rows the window still moves and wraps among the blank positions -10 to -1. 100 steps
    // from -19 pass the wrap several times, and none of them may count as a watched pass.
    for (int i = 0; i < 100; ++i) controller.HandleEvent("FILL_NEW_ROWS", ZUN::GVariant::FromBool(true));
    EXPECT_EQ(achievements->GetReportedCount(CreditsController::kWatchedEvent), before) << "nothing to watch";
    // The page keeps its 25 lines without rows; the lines are null pointers, not a shorter list.
    ASSERT_EQ(controller.GetRowsToDisplay().RowPtr.Count(), 25u);
    for (const CreditsRow* row : controller.GetRowsToDisplay().RowPtr) EXPECT_EQ(row, nullptr);
    EXPECT_GE(controller.GetFirst(), -CreditsController::kGap) << "the window keeps wrapping";
    EXPECT_LT(controller.GetFirst(), 0);
}
