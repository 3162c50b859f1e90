// The chat lines of the session as rows: laid out once into at most three lines of the row's
// width, the sender's name cut at 140 units, the newest line on row 0 and forty lines kept.
#include "game/online/models/ChatModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionChatLog.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/plixplayer/Font.h"
#include "libs/text/TextEntry.h"

namespace chat_model_test {

// A font whose every glyph from the space to '~' is 10 units wide.
struct TenUnitFont {
    TenUnitFont()
    {
        std::string met;
        for (int code = 32; code <= 126; ++code) met += std::to_string(code) + " 0 0 10 12\r";
        font.ReadMetrics(reinterpret_cast<const uint8_t*>(met.data()), met.size());
    }
    CXR_ZFont font{"ChatTestFont", nullptr};
};

TEST(ChatWrap, TextBreaksAtSpacesIntoAtMostThreeLinesAndTooLongWordsEndWithDots)
{
    TenUnitFont f;
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"short", {u"short"}},
        {u"aaaa bbbb cccc", {u"aaaa bbbb", u" cccc"}},
        // Four lines' worth: the fourth is dropped.
        {u"aaaa bbbb cccc dddd eeee ffff gggg hhhh", {u"aaaa bbbb", u" cccc dddd", u" eeee ffff"}},
        // A first word wider than the line: what fits of it in 80 units, with "...".
        {u"abcdefghijklmnop qq", {u"abcde..."}},
        // No space at all: cut the same way rather than lost.
        {u"abcdefghijkl", {u"abcde..."}},
        // Breaking before the long second word would leave only the first: the rest is cut.
        {u"aaaa bbbbbbbbbbbbbbbbbb", {u"aaaa ..."}},
        {u"aaaa bbbb cccccccccccccccccc", {u"aaaa bbbb", u" cccc..."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatModel::WrapText(c.text, 100.0f, &f.font), c.lines) << std::string(c.text, c.text + 5);
}

TEST(ChatWrap, ColourMarksTakeNoRoomAndANameIsCutToFitWithDots)
{
    TenUnitFont f;
    EXPECT_EQ(ChatModel::MeasureWidth(u"\u00F7GRAY\u00F7ab", &f.font), 20.0f);
    EXPECT_EQ(ChatModel::FitTextToWidth(u"abcdefghijklmnop", 140.0f, &f.font), u"abcdefghijk...");
    EXPECT_EQ(ChatModel::FitTextToWidth(u"abcdefghijklmn", 140.0f, &f.font), u"abcdefghijklmn");
    EXPECT_EQ(ChatModel::FitTextToWidth(u"abcdef", 5.0f, &f.font), u"a...") << "one character is always left";
}

TEST(ChatWrap, ALineDrawnAtTwiceTheFontsHeightWrapsAtHalfTheCharacters)
{
    TenUnitFont f;
    // Glyphs 12 high in a row 24 high: drawn twice as wide, each character takes 20 units.
    EXPECT_EQ(ChatModel::MeasureWidth(u"\u00F7GRAY\u00F7ab", &f.font, 2.0f), 40.0f);
    EXPECT_EQ(ChatModel::FitTextToWidth(u"abcdefghijklmnop", 140.0f, &f.font, 2.0f), u"abcd...");
    const std::vector<std::u16string> lines = {u"aaaa bbbb", u" cccc dddd", u" eeee ffff"};
    EXPECT_EQ(ChatModel::WrapText(u"aaaa bbbb cccc dddd eeee ffff", 200.0f, &f.font, ChatModel::kMaxEntryLines, 2.0f),
              lines);
    for (const std::u16string& line : lines) EXPECT_LE(ChatModel::MeasureWidth(line, &f.font, 2.0f), 200.0f);
}

// A lobby with the local player and one whose name is 16 characters long.
class ChatRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chat lines come from the online memory pool (made once per program).
        NET::InitNetworkMemoryPool(0x200000);
        mm.state = ONLINE::OnlineSessionBase::kMMLobby;
        mm.AddPlayer(kLocal, true, true);
        mm.AddPlayer(kLongName);
    }
    bool Say(const std::u16string& text, uint64_t from = kLocal, bool log = false)
    {
        return session.GetChatLog().AddLine(text, from, 0, log);
    }
    std::u16string Row(int32_t row)
    {
        TextLib::TextEntry text;
        if (!model.GetText(row, 0, &text)) return u"<none>";
        return std::u16string(text.GetLiteralText().c_str());
    }

    static constexpr uint64_t kLocal = 16;
    // "player4886718345"
    static constexpr uint64_t kLongName = 0x123456789;
    TenUnitFont f;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::OnlineSessionBase session{&manager};
    ChatModel model{&session};
};

TEST_F(ChatRows, AnEntryShowsTheGreyNameAndTheMessageAndALongNameIsCut)
{
    model.SetLayout(400.0f, &f.font);
    ASSERT_TRUE(Say(u"hi", kLongName));
    model.AddNewest();
    ASSERT_TRUE(Say(u"notice", kLocal, true));
    model.AddNewest();
    ASSERT_EQ(model.GetLineCount(), 2u);
    EXPECT_EQ(model.GetLine(0), u"\u00F7GRAY\u00F7player48867...:\u00F7Default\u00F7 hi");
    EXPECT_EQ(model.GetLine(1), u"notice") << "a notice of the program is its text alone";
    EXPECT_EQ(Row(0), u"notice") << "row 0 is the newest";
    EXPECT_EQ(Row(1), model.GetLine(0));
    EXPECT_EQ(Row(2), u"<none>");
}

TEST_F(ChatRows, ALongMessageInARowTallerThanItsFontWrapsAtTheWidthItIsDrawnAt)
{
    // The row's text draws the 10-unit glyphs 1.5 times as large: 15 units each.
    model.SetLayout(300.0f, &f.font, 1.5f);
    ASSERT_TRUE(Say(u"one two three four five six seven eight nine ten", kLocal, true));
    model.AddNewest();
    ASSERT_EQ(model.GetLineCount(), 3u);
    EXPECT_EQ(model.GetLine(0), u"one two three four");
    EXPECT_EQ(model.GetLine(1), u" five six seven");
    EXPECT_EQ(model.GetLine(2), u" eight nine ten");
    for (size_t i = 0; i < model.GetLineCount(); ++i)
        EXPECT_LE(ChatModel::MeasureWidth(model.GetLine(i), &f.font, 1.5f), 300.0f) << i;
}

TEST_F(ChatRows, AnotherPlayersColourMarksAreShownNotObeyed)
{
    model.SetLayout(400.0f, &f.font);
    ASSERT_TRUE(Say(u"\u00F7RED\u00F7x", kLongName));
    model.AddNewest();
    ASSERT_EQ(model.GetLineCount(), 1u);
    EXPECT_NE(model.GetLine(0).find(u"/RED/x"), std::u16string::npos) << std::string(model.GetLine(0).begin(), model.GetLine(0).end());
}

TEST_F(ChatRows, TheFortyFirstLinePushesOutTheOldestAndTheRebuildLaysOutTheWholeLog)
{
    model.SetLayout(1000.0f, &f.font);
    for (int i = 0; i < 41; ++i) {
        ASSERT_TRUE(Say(u"m" + std::u16string(1, char16_t(u'0' + i % 10)) + std::u16string(1, char16_t(u'A' + i / 10)), kLocal, true));
        model.AddNewest();
    }
    ASSERT_EQ(model.GetLineCount(), ChatModel::kMaxLines);
    EXPECT_EQ(model.GetLine(0), u"m1A") << "the oldest went";
    EXPECT_EQ(Row(0), u"m0E");
    // The log keeps forty entries too; a rebuild gives the same lines.
    model.Rebuild();
    ASSERT_EQ(model.GetLineCount(), ChatModel::kMaxLines);
    EXPECT_EQ(model.GetLine(0), u"m1A");
    EXPECT_EQ(Row(0), u"m0E");
}

TEST_F(ChatRows, NothingIsLaidOutWithoutAWidthOrWithoutASession)
{
    ASSERT_TRUE(Say(u"hello"));
    model.AddNewest();
    model.Rebuild();
    EXPECT_EQ(model.GetLineCount(), 0u) << "no width yet";
    ChatModel unbound; // no online manager in this program: no session
    unbound.SetLayout(400.0f, &f.font);
    unbound.Rebuild();
    unbound.AddNewest();
    EXPECT_EQ(unbound.GetLineCount(), 0u);
    EXPECT_EQ(unbound.GetLast(), -1);
}

} // namespace chat_model_test
