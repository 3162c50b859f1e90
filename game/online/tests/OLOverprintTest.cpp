// The online overprint's widgets: what shows when it is made, the microphone's pictures per
// talk state, the join and leave messages shown one after the other (sixteen at most), the
// ghost upload clip following the upload flow's notices, and its dialog closed when it goes.
#include "game/online/race/OLOverprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/race/OLOverprintHolder.h"
#include "libs/onlinelib/PlayerData.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/FilePaths.h"

// Covers the state before any movie is bound. Names, texts and visibility belong to the widgets
// themselves, so they can be checked on an overlay built without a movie.
TEST(OLOverprintWidgets, AfterConstructionOnlyTheSyncLabelShowsAndTheVoteTimerRunsHidden)
{
    OLOverprint overprint(nullptr);
    EXPECT_TRUE(overprint.GetSyncLabel().IsVisible());
    EXPECT_STREQ(overprint.GetSyncLabel().GetName(), "TXT_sincro");
    EXPECT_TRUE(overprint.GetSyncLabel().GetText().HasId(ZUN::CObjectId("OL_GHOST_SYNC")));
    EXPECT_FALSE(overprint.GetGhostUploadClip().IsVisible());
    EXPECT_FALSE(overprint.GetSmallBackground().IsVisible());
    EXPECT_FALSE(overprint.GetMicImage().IsVisible());

    EXPECT_FALSE(overprint.GetRaceTimer().IsEnabled()) << "the race's count-down waits for the race";
    EXPECT_EQ(overprint.GetRaceTimer().GetWidget(), &overprint.GetRaceTime());
    EXPECT_FALSE(overprint.GetRaceTime().IsVisible());
    EXPECT_STREQ(overprint.GetRaceTime().GetName(), "MOV_ol_timer");
    EXPECT_TRUE(overprint.GetRaceTime().GetLabelText().HasId(ZUN::CObjectId("EMPTY_STRING")));
    EXPECT_EQ(overprint.GetRaceTime().GetTimeFormat(), "TIME_FORMAT_1");

    // Enabled and visible are separate: the vote timer may count from the start, but its widget
    // stays hidden until a count-down is asked for.
    EXPECT_TRUE(overprint.GetVoteTimer().IsEnabled());
    EXPECT_EQ(overprint.GetVoteTimer().GetWidget(), &overprint.GetVoteTime());
    EXPECT_FALSE(overprint.GetVoteTime().IsVisible());
    EXPECT_STREQ(overprint.GetVoteTime().GetName(), "MOV_vote");
    EXPECT_STREQ(overprint.GetVoteTime().GetTitleLabel().GetName(), "TXT_vote_start");
    EXPECT_TRUE(overprint.GetVoteTime().GetTitleLabel().GetText().HasId(ZUN::CObjectId("OL_LOBBY_TIMER")));
    EXPECT_STREQ(overprint.GetVoteTime().GetTimeLabel().GetName(), "TXT_timer");
    EXPECT_EQ(overprint.GetVoteTimerSource(), 0);

    EXPECT_TRUE(overprint.GetResponse().GetResponseId().IsEqual(ZUN::CObjectId("")));
    EXPECT_EQ(overprint.GetResponse().GetResponseValue().GetType(), ZUN::GVariant::kInt);
    // The overlay starts without a dialog, so one that never opened any has nothing to close when
    // it goes.
    EXPECT_EQ(overprint.GetDialogRequest(), IMessageDispatcher::kNoRequest);
}

TEST(OLOverprintWidgets, EachTalkStateShowsItsMicrophonePictureOrNone)
{
    struct Case {
        int32_t state;
        bool shown;
        const char* picture;
    };
    // Three states have a picture and two have none. One overlay runs through them in this order,
    // so the idle state after transmitting also proves that a microphone already shown is hidden
    // again.
    const Case cases[] = {
        {OLOverprint::kTalkNoDevice, true, "ol_micDIS"},
        {OLOverprint::kTalkVoiceIdle, true, "ol_micOFF"},
        {OLOverprint::kTalkTransmitting, true, "ol_micON"},
        {OLOverprint::kTalkIdle, false, nullptr},
        {OLOverprint::kTalkNoVoice, false, nullptr},
    };
    OLOverprint overprint(nullptr);
    for (const Case& c : cases) {
        overprint.ShowTalkState(c.state);
        EXPECT_EQ(overprint.GetShownTalkState(), c.state);
        EXPECT_EQ(overprint.GetMicImage().IsVisible(), c.shown) << c.state;
        // The texture is compared only where a picture is expected; for a hidden image it does not
        // matter which one is still set.
        if (c.picture) EXPECT_EQ(overprint.GetMicImage().GetTextureId(), ZUN::CObjectId(c.picture)) << c.state;
    }
}

TEST(OLOverprintWidgets, SeventeenJoinsShowSixteenMessagesOneAfterAnother)
{
    OLOverprint overprint(nullptr);
    OLMessageOverprint& messages = overprint.GetMessages();
    EXPECT_STREQ(messages.GetName(), OLOverprint::kMessageClip);
    EXPECT_TRUE(messages.GetPlayerLabel().GetText().HasId(ZUN::CObjectId("EMPTY_STRING")));
    ONLINE::PlayerData player;
    for (int i = 0; i < 17; ++i) {
        // One PlayerData is reused and its name overwritten on every turn, from driverA to
        // driverQ. The queue must therefore keep its own copy, or the messages would all show the
        // last name.
        player.m_sName = u"driver" + std::u16string(1, char16_t(u'A' + i));
        // Every third one leaves.
        overprint.AddMessage(i % 3 == 2 ? 8 : OLMessageOverprint::kConnected, player);
    }
    EXPECT_EQ(messages.GetQueuedCount(), OLMessageOverprint::kCapacity);
    // Messages come out in the order they went in: i = 0 shows driverA with the join clip, i = 2
    // shows driverC with the leave clip. The two clips must never be visible together.
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(messages.ShowNext()) << i;
        EXPECT_EQ(messages.GetPlayerLabel().GetText().GetLiteralText(), u"driver" + std::u16string(1, char16_t(u'A' + i)));
        const bool joined = i % 3 != 2;
        EXPECT_EQ(messages.GetConnectClip().IsVisible(), joined) << i;
        EXPECT_EQ(messages.GetDisconnectClip().IsVisible(), !joined) << i;
    }
    // An empty queue makes ShowNext return false. A full queue refuses the newcomer and keeps the
    // older messages, which is why driverQ is the one that never appears.
    EXPECT_FALSE(messages.ShowNext()) << "the seventeenth was dropped";
    EXPECT_EQ(messages.GetQueuedCount(), 0u);
}

TEST(OLOverprintWidgets, ClearingTheMessagesEmptiesTheQueueAndHidesTheMicrophone)
{
    OLOverprint overprint(nullptr);
    ONLINE::PlayerData player;
    player.m_sName = u"Ann";
    overprint.AddMessage(OLMessageOverprint::kConnected, player);
    overprint.AddMessage(OLMessageOverprint::kConnected, player);
    // One message is on show and the other still waits, so clearing has to reset the label as well
    // as the queue.
    ASSERT_TRUE(overprint.GetMessages().ShowNext());
    overprint.ShowTalkState(OLOverprint::kTalkTransmitting);
    overprint.ClearMessages();
    EXPECT_EQ(overprint.GetMessages().GetQueuedCount(), 0u);
    EXPECT_FALSE(overprint.GetMessages().ShowNext());
    EXPECT_TRUE(overprint.GetMessages().GetPlayerLabel().GetText().HasId(ZUN::CObjectId("EMPTY_STRING")));
    // The label held the name as literal text. It must be gone as well as the id set back, or the
    // old name could still be shown.
    EXPECT_FALSE(overprint.GetMessages().GetPlayerLabel().GetText().HasLiteralText());
    EXPECT_FALSE(overprint.GetMicImage().IsVisible());
}

// Only some of the flow's notices end the display. Event 0 depends on its argument: 0, 6 and 10
// hide the clip while 1 and 3 show it. Events 2, 4, 5, 6 and 7 hide it, and 1 and 3 leave it as it
// is.
TEST(OLOverprintWidgets, TheGhostUploadClipFollowsTheUploadFlowsNotices)
{
    struct Case {
        int32_t event;
        int32_t argument;
        bool shown;
    };
    // Each case starts from the clip shown, except the first ones that show it.
    const Case cases[] = {
        {0, 3, true}, {0, 0, false}, {0, 6, false}, {0, 10, false}, {2, 0, false}, {4, 0, false},
        {5, 0, false}, {6, 0, false}, {7, 0, false}, {1, 0, true}, {3, 0, true},
    };
    OLOverprint overprint(nullptr);
    for (const Case& c : cases) {
        // Brings the clip back up before the case's own notice, so a hidden clip afterwards can
        // only come from that notice and not from the case before.
        overprint.OnGhostUploadEvent(0, 1);
        ASSERT_TRUE(overprint.GetGhostUploadClip().IsVisible());
        overprint.OnGhostUploadEvent(c.event, c.argument);
        EXPECT_EQ(overprint.GetGhostUploadClip().IsVisible(), c.shown) << c.event << " " << c.argument;
    }
}

TEST(OLOverprintWidgets, AnOverprintThatGoesClosesItsDialog)
{
    // Declared before the overlay, which keeps a pointer to it and closes its dialog through it
    // while being destroyed.
    ScriptedMessageDispatcher dialogs;
    auto overprint = std::make_unique<OLOverprint>(nullptr, &dialogs);
    // The dialog answers into the response object, which is a member of the overlay. A dialog left
    // open after the overlay has gone would hold a pointer to freed memory, so the request is
    // remembered for the destructor to close.
    overprint->SetDialogRequest(
        dialogs.PostMessage(ZUN::CObjectId("OL_DIALOG_ERROR"), &overprint->GetResponse(), nullptr, nullptr, 0));
    ASSERT_EQ(dialogs.GetOpenCount(), 1u);
    overprint.reset();
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

namespace ol_overprint_test {

// The overprint movie with a shape placed under each name, opened by the holder.
class OverprintMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "overprint-widgets";
        std::filesystem::create_directories(root + "/Menu");
        MovieWriter writer(1280, 720, 30.0f);
        writer.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        // Raised by one for each object: a depth holds a single object, so placing the shapes at
        // the same depth would not leave them all on the stage. One shape definition serves for
        // all of them.
        uint16_t depth = 1;
        // TXT_sincro is left out on purpose of the check further down that the sync label stays
        // unbound when its object is not in the movie.
        for (const char* name : {OLOverprint::kMessageClip, "IMG_mic", "MOV_bkg_small", "MOV_ghost_upload", "MOV_other"}) {
            MovieWriter::Place place;
            place.character = 1;
            place.depth = depth++;
            place.name = name;
            writer.PlaceObject2(place);
        }
        writer.ShowFrame();
        writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    }
    void TearDown() override { ZUN::SetInstallRoot(m_savedRoot.c_str()); }

    CXR_ZPlayer player;

private:
    std::string m_savedRoot;
};

} // namespace ol_overprint_test

using ol_overprint_test::OverprintMovie;

TEST_F(OverprintMovie, ThePlacedObjectsBindToTheirWidgetsWhichKeepTheirVisibility)
{
    OLOverprintHolder holder(&player);
    std::string error;
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition, &error))
        << error;
    OLOverprint* overprint = holder.GetView();
    ASSERT_NE(overprint, nullptr);
    // The widgets are checked after this first step, which takes no time, so no count-down or
    // animation has moved on.
    player.Update(0.0f);
    EXPECT_TRUE(overprint->GetMessages().IsBound());
    EXPECT_TRUE(overprint->GetMessages().IsVisible()) << "shown once attached";
    EXPECT_TRUE(overprint->GetMicImage().IsBound());
    EXPECT_FALSE(overprint->GetMicImage().IsVisible());
    EXPECT_EQ(overprint->GetMicImage().GetTextureId(), ZUN::CObjectId("ol_micDIS")) << "picture 0 selected at attach";
    ASSERT_TRUE(overprint->GetSmallBackground().IsBound());
    // Asks the placed object and not the widget: the hidden state chosen before the movie was
    // bound must have been carried over to what is drawn.
    EXPECT_FALSE(overprint->GetSmallBackground().GetObject()->IsVisible());
    ASSERT_TRUE(overprint->GetGhostUploadClip().IsBound());
    EXPECT_FALSE(overprint->GetGhostUploadClip().GetObject()->IsVisible());
    overprint->OnGhostUploadEvent(0, 1);
    // Once bound, a change made on the widget has to reach the placed object at once, without
    // another update.
    EXPECT_TRUE(overprint->GetGhostUploadClip().GetObject()->IsVisible());
    EXPECT_FALSE(overprint->GetSyncLabel().IsBound()) << "the movie has no such object";
}

// Follows a vote count-down through its life: started by mode, counting down with Update and taken
// away by mode 0.
TEST(OLOverprintWidgets, TheVoteCountDownsStartFromTheirOwnDefaultsUnderTheirTitles)
{
    struct Case {
        int32_t mode;
        uint16_t titleRow;
        uint32_t seconds;
    };
    // Mode 1 uses title row 3 and 3 seconds, mode 2 uses title row 4 and 10 seconds.
    const Case cases[] = {{1, 3, 3}, {2, 4, 10}};
    for (const Case& c : cases) {
        OLOverprint overprint(nullptr);
        overprint.StartTimer(c.mode);
        EXPECT_TRUE(overprint.GetVoteTime().GetTitleLabel().GetText().HasId(ZUN::CObjectId("OL_VOTING_TITLES")));
        EXPECT_EQ(overprint.GetVoteTime().GetTitleLabel().GetText().GetRow(), c.titleRow);
        EXPECT_TRUE(overprint.GetVoteTime().IsVisible());
        EXPECT_EQ(overprint.GetVoteTimer().GetRemaining(), c.seconds) << c.mode;
        EXPECT_TRUE(overprint.GetVoteTimer().IsRunning());
        EXPECT_EQ(overprint.GetVoteTimerSource(), 0);
        EXPECT_TRUE(overprint.IsTimerRunning());
        // It counts by itself, frame by frame.
        overprint.Update(1.5f);
        EXPECT_EQ(overprint.GetVoteTimer().GetRemaining(), c.seconds - 1) << c.mode;

        // Mode 0 is no count-down: it hides the widget and also stops the timer.
        overprint.SetTimerMode(0);
        EXPECT_FALSE(overprint.GetVoteTime().IsVisible());
        EXPECT_FALSE(overprint.IsTimerRunning());
    }
    OLOverprint given(nullptr);
    given.StartTimer(2, 7);
    EXPECT_EQ(given.GetVoteTimer().GetRemaining(), 7u) << "a given time wins over the default";
}

TEST(OLOverprintWidgets, ThePresetTimeStandsStillAndTheLobbysTimeNeedsASession)
{
    OLOverprint overprint(nullptr);
    // Presetting puts the mode's default of 10 seconds on the timer but does not set it going,
    // unlike StartTimer.
    overprint.PresetTimer(2);
    EXPECT_EQ(overprint.GetVoteTimer().GetRemaining(), 10u);
    EXPECT_FALSE(overprint.GetVoteTimer().IsRunning());
    EXPECT_FALSE(overprint.IsTimerRunning());

    // Mode 3 is the lobby's own time, with source 1 instead of 0. The 10 seconds preset above have
    // to be dropped, because without a session there is no time to take over.
    overprint.SetTimerMode(3);
    EXPECT_TRUE(overprint.GetVoteTime().GetTitleLabel().GetText().HasId(ZUN::CObjectId("OL_LOBBY_TIMER")));
    EXPECT_EQ(overprint.GetVoteTimerSource(), 1);
    EXPECT_EQ(overprint.GetVoteTimer().GetRemaining(), 0u) << "stopped at 0";
    overprint.StartCountdown(3);
    EXPECT_FALSE(overprint.GetVoteTimer().IsRunning()) << "no session: the lobby's count-down does not start";

    // Checked through the source, which is 1 at this point: a mode that fell back to a default
    // would have put it to 0.
    overprint.SetTimerMode(7);
    EXPECT_EQ(overprint.GetVoteTimerSource(), 1) << "an unknown mode changes nothing";
}

TEST(OLOverprintWidgets, APageThatHidesTheTimerHidesItAndLeavingItShowsOnlyTheLobbysTimeLeft)
{
    OLOverprint overprint(nullptr);
    // A running and visible vote count-down is the starting point, so that the context has
    // something to hide and stop.
    overprint.StartTimer(1);
    overprint.SetTimerContext(2);
    EXPECT_EQ(overprint.GetTimerContext(), 2);
    EXPECT_FALSE(overprint.GetVoteTime().IsVisible());
    EXPECT_FALSE(overprint.IsTimerRunning());
    // Leaving the page resets the context to 0 but does not undo the stop. The timer's source is
    // still 0, a vote, and only the lobby's time would be brought back.
    overprint.ClearTimerContext();
    EXPECT_EQ(overprint.GetTimerContext(), 0);
    EXPECT_FALSE(overprint.GetVoteTime().IsVisible()) << "a vote's count-down stays hidden";
}

TEST(OLOverprintWidgets, WithoutARaceNothingIsObservedAndOtherSourcesAreNotHeard)
{
    OLOverprint overprint(nullptr);
    // There is no current race, so ObserveRace finds nothing to attach to and must leave the
    // overlay as it was.
    overprint.ObserveRace();
    EXPECT_FALSE(overprint.IsObservingRace());
    IObject stranger;
    // The event that starts the count-down when it comes from the observed race. From another
    // sender it must have no effect, so the timer stays disabled and its widget hidden.
    overprint.OnNotify(&stranger, 234, 9);
    EXPECT_FALSE(overprint.GetRaceTimer().IsEnabled());
    EXPECT_FALSE(overprint.GetRaceTime().IsVisible());
}
