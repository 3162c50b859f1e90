// The player and car information dialogs: one player dialog per helper while it is open, the
// caller's name kept only when shorter than 32 characters, the dialog filled by the answer
// to its own read only, and the car sheet's power-to-weight of a car without weight.
#include "game/online/dialogs/PlayerInfoDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/dialogs/OL_CarInfo.h"
#include "game/online/dialogs/PlayerInfoDialogHelper.h"
#include "libs/db/OnlineRanks.h"
#include "libs/db/VehicleRecords.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/statistics/StatsResultSet.h"

namespace player_info_test {

std::string Param(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetType() == ZUN::GVariant::kWString ? "<wide>" : p.second.GetStringRef();
    return "<none>";
}

TEST(PlayerInfoHelper, ASecondShowWhileOpenPostsNothingAndHideClosesTheOpenOne)
{
    ScriptedMessageDispatcher dialogs;
    PlayerInfoDialogHelper helper(&dialogs);
    // One flag is false and the other true, so swapping RETRIEVE_STATS and KILOMETERS would fail
    // the checks below. The id does not fit in 32 bits, so cutting it down anywhere on the way to
    // the text would show too.
    helper.ShowPlayerInfo(true, false, 1234567890123ull, true, u"Marc");
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    const auto& posted = dialogs.GetRequests()[0];
    EXPECT_TRUE(posted.dialog.EqualsName("ONLINE_PLAYER_INFO"));
    EXPECT_EQ(Param(posted, "PLAYER_GUID"), "1234567890123");
    EXPECT_EQ(Param(posted, "RETRIEVE_STATS"), "TRUE");
    EXPECT_EQ(Param(posted, "KILOMETERS"), "FALSE");
    EXPECT_EQ(Param(posted, "PLAYER_NICK"), "<wide>");
    EXPECT_TRUE(helper.IsOpen());

    helper.ShowPlayerInfo(true, true, 42, false, nullptr);
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "one dialog while it is open";

    // With the first argument false the same call hides the dialog. Both the helper's flag and the
    // dispatcher's open count have to drop, as that is what lets the next show post a second
    // request.
    helper.ShowPlayerInfo(false, true, 0, false, nullptr);
    EXPECT_FALSE(helper.IsOpen());
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
    helper.ShowPlayerInfo(true, true, 42, false, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_EQ(Param(dialogs.GetRequests()[1], "PLAYER_NICK"), "<none>") << "no nick given";
}

// Makes OnShow public and inherits the constructors, so the fixture can open the dialog directly.
struct Opened : ONLINE::PlayerInfoDialog {
    using PlayerInfoDialog::OnShow;
    using PlayerInfoDialog::PlayerInfoDialog;
};

// Plays the statistics service: the queue callback numbers and keeps each reader, Open shows the
// dialog, and Answer fills the newest reader and reports its end under an id the test chooses.
class PlayerInfo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { NET::InitNetworkMemoryPool(0x200000); }
    void SetUp() override
    {
        dialog.SetQueue([this](SharedHandle<ONLINE::StatsReadingHelper>& reader) {
            // Numbers start at 1, so after a read `requests` is the id of the newest one. Passing
            // it to Answer matches the dialog's own read, and any other number does not.
            reader->SetRequestId(++requests);
            readers.push_back(reader);
        });
    }
    void Open(const std::u16string& nick)
    {
        Widgets::DialogTextParams params{{u"PLAYER_GUID", u"5"}, {u"RETRIEVE_STATS", u"TRUE"}};
        if (!nick.empty()) params.push_back({u"PLAYER_NICK", nick});
        dialog.OnShow(params, 0);
    }
    // The service's answer: the player's row under his recorded name.
    void Answer(int32_t requestId)
    {
        NET::StatsResultSet rows;
        NET::StatsResultRow& row = rows.AddRow();
        // The id has to be the PLAYER_GUID that Open sends, so that the row belongs to the player
        // asked for.
        row.m_uiPlayerId = 5;
        row.m_iRank = 3;
        row.m_sName = u"Recorded";
        row.m_aValues.resize(11);
        // The rows go into the reader before the dialog hears that the read ended, as the dialog
        // takes its content from the reader at that moment.
        readers.back()->ReadResult(rows);
        dialog.OnReadEnded(requestId);
    }
    std::u16string Shown(const char* label) { return std::u16string(dialog.GetLabel(label).GetText().GetLiteralText()); }

    // Declared before the dialog, which is given its address, so the ranks are built first and
    // destroyed last.
    DB::OnlineRanks ranks;
    Opened dialog{nullptr, nullptr, &ranks};
    int32_t requests = 0;
    std::vector<SharedHandle<ONLINE::StatsReadingHelper>> readers;
};

TEST_F(PlayerInfo, ANickOfThirtyTwoCharactersIsIgnoredForTheRecordsName)
{
    // 32 is the shortest length refused; the next test takes 31, the longest one kept.
    const std::u16string longNick(32, u'x');
    Open(longNick);
    EXPECT_TRUE(dialog.GetNick().empty());
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(readers[0]->GetQuery().m_iKind, ONLINE::StatsReadQuery::kListedPlayers);
    EXPECT_EQ(readers[0]->GetQuery().GetPlayerId(0), 5u);
    Answer(requests);
    EXPECT_EQ(Shown("TXT_player"), u"Recorded");
}

TEST_F(PlayerInfo, ANickShorterThanThirtyTwoCharactersIsShown)
{
    const std::u16string nick(31, u'y');
    Open(nick);
    Answer(requests);
    EXPECT_EQ(Shown("TXT_player"), nick);
}

TEST_F(PlayerInfo, AnAnswerToAnotherReadKeepsTheDialogLoading)
{
    Open(u"");
    EXPECT_TRUE(dialog.IsLoading());
    // One read was queued, so its id is 1 and this answer carries 8. The rows are already in the
    // reader, so the id alone keeps the dialog loading.
    Answer(requests + 7);
    EXPECT_TRUE(dialog.IsLoading()) << "another read's answer";
    EXPECT_TRUE(dialog.GetLabel("TXT_player").GetText().GetId().EqualsName("EMPTY_STRING"));
    Answer(requests);
    EXPECT_FALSE(dialog.IsLoading());
    EXPECT_EQ(Shown("TXT_player"), u"Recorded");
}

TEST_F(PlayerInfo, WithoutThePlayerNothingIsAsked)
{
    // Statistics are requested but no PLAYER_GUID is given, so no reader is queued. The loading
    // state must stay off too, since no answer would come to end it.
    dialog.OnShow(Widgets::DialogTextParams{{u"RETRIEVE_STATS", u"TRUE"}}, 0);
    EXPECT_TRUE(readers.empty());
    EXPECT_FALSE(dialog.IsLoading());
}

std::u16string ParamText(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    return param ? std::u16string(param->text) : u"<none>";
}

TEST(CarInfo, PowerToWeightIsTheRatioWithTwoDecimalsAndOneForAWeightOfZero)
{
    DB::Vehicle car;
    car.m_iPowerCV = 300;
    car.m_fWeight = 1200.0f;
    // 300 / 1200 = 0.25. The weight of zero below cannot be divided by and gives the fixed 1.00.
    EXPECT_EQ(ParamText(OL_CarInfo::PowerToWeightText(car), u"param"), u"0.25");
    car.m_fWeight = 0.0f;
    EXPECT_EQ(ParamText(OL_CarInfo::PowerToWeightText(car), u"param"), u"1.00");
    car.m_fWeight = 1234.9f;
    EXPECT_EQ(ParamText(OL_CarInfo::WeightText(car), u"param"), u"1234") << "truncated";
}

TEST(CarInfo, AnUnknownCarLeavesTheSheetAsBuilt)
{
    struct Shown : OL_CarInfo {
        using OL_CarInfo::OnShow;
    } sheet;
    sheet.OnShow(Widgets::DialogTextParams{{u"CAR", u"987654"}}, 0);
    EXPECT_EQ(sheet.GetCar(), nullptr);
    // A text that starts with digits but is not a number leaves the car null, as the unknown
    // number above does.
    sheet.OnShow(Widgets::DialogTextParams{{u"CAR", u"12abc"}}, 0);
    EXPECT_EQ(sheet.GetCar(), nullptr);
}

} // namespace player_info_test
