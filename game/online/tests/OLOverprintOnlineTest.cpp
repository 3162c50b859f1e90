// The online overlay with the program's online manager: it hears the lobby hosted and left,
// follows the session's chat, hides its chat outside its own chat mode, asks the page to end
// the race when the race ends and loads the online menus' icons into its movie.
#include "game/online/race/OLOverprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/online/race/OLOverprintHolder.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionChatLog.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/engine/FilePaths.h"
#include "ui/render/TextureManager.h"

namespace ol_overprint_online_test {

using ONLINE::OnlineManagerBase;
using ONLINE::OnlineSessionBase;

// The program's online manager over a host's match maker, not yet in a lobby.
class OverlayOnline : public ::testing::Test {
protected:
    void SetUp() override
    {
        NET::InitNetworkMemoryPool(0x200000);
        auto owned = std::make_unique<SessionTest::ScriptedMatchMaker>();
        // Ownership moves to the manager a few lines below. This raw pointer is kept so that the
        // tests can go on scripting the match maker, and it must not be used once TearDown has
        // destroyed the manager.
        mm = owned.get();
        mm->host = true;
        mm->AddPlayer(kLocal, true, true);
        mm->AddPlayer(kOther);
        manager = ONLINE::CreateOnlineManager(std::move(owned));
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { ONLINE::DestroyOnlineManager(); }
    // Stands for a state change reported by the match maker. The new state is stored before the
    // manager is told, so the two agree while the manager handles the change.
    void State(int32_t state)
    {
        mm->state = state;
        manager->OnStateChanged(state);
    }
    // Goes through creating to the lobby, as a host does, and returns the session the manager then
    // holds. An overlay that is to hear the hosting has to exist before this call; callers check
    // the result for null before using it.
    OnlineSessionBase* HostLobby()
    {
        State(OnlineManagerBase::kMMCreating);
        State(OnlineManagerBase::kMMLobby);
        return manager->GetSession();
    }

    static constexpr uint64_t kLocal = 0x10;
    // Hexadecimal 20 is 32 in decimal, which is where the "player32" looked for in the chat line
    // comes from.
    static constexpr uint64_t kOther = 0x20;
    SessionTest::ScriptedMatchMaker* mm = nullptr;
    ONLINE::CXR_OnlineManager* manager = nullptr;
};

TEST_F(OverlayOnline, AHostedLobbyBringsTheSessionsChatAndLeavingHidesIt)
{
    // Built before the lobby is hosted, because it learns of the session from the manager's event.
    OLOverprint overprint(nullptr);
    EXPECT_TRUE(overprint.IsObservingManager());
    OnlineSessionBase* session = HostLobby();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(overprint.GetObservedSession(), session) << "event 1: the lobby is hosted";

    // A chat line of the session joins the overlay's chat (laid out in a 10-unit font).
    CXR_ZFont font("OverlayChatFont", nullptr);
    // One glyph to a line, starting with its character code: 32 is the space, 104 is "h" and 105
    // is "i", the letters of the line sent below.
    const std::string met = "32 0 0 10 10\r104 0 0 10 10\r105 0 0 10 10\r";
    font.ReadMetrics(reinterpret_cast<const uint8_t*>(met.data()), met.size());
    // No chat table is bound in this test, so the width and the font are handed over directly.
    // With a movie, hosting the lobby takes the width from the first row's text.
    overprint.GetChat().SetLayout(300.0f, &font);
    // The log gets the line before the event goes out, because the event carries only a number and
    // the text has to be found in the log.
    ASSERT_TRUE(session->GetChatLog().AddLine(u"hi", kOther, 0, false));
    session->Notify(OnlineSessionBase::kEventChatLine, 0);
    ASSERT_EQ(overprint.GetChat().GetLineCount(), 1u);
    EXPECT_NE(overprint.GetChat().GetLine(0).find(u"player32"), std::u16string::npos);

    // Mode 1 is set first so that falling back to 0 on leaving is a real change and not just the
    // starting value.
    overprint.SetChatMode(1);
    ASSERT_EQ(overprint.GetChatMode(), 1);
    session->LeaveSession();
    EXPECT_EQ(overprint.GetObservedSession(), nullptr) << "event 5: leaving";
    EXPECT_EQ(overprint.GetChatMode(), 0);
    EXPECT_FALSE(overprint.GetChatClip().IsVisible());
    // Leaving does not end the session object, so the same event can be sent again through the
    // same pointer. The count staying at 1 shows that the overlay has stopped listening.
    session->Notify(OnlineSessionBase::kEventChatLine, 0);
    EXPECT_EQ(overprint.GetChat().GetLineCount(), 1u) << "no longer heard";
}

TEST_F(OverlayOnline, ASessionThatClosesWithoutLeavingIsLetGo)
{
    // Held by pointer so that the test decides when the overlay is destroyed: after the session
    // has closed, but while the manager is still there.
    auto overprint = std::make_unique<OLOverprint>(nullptr);
    ASSERT_NE(HostLobby(), nullptr);
    ASSERT_NE(overprint->GetObservedSession(), nullptr);
    // Going idle makes the manager drop its session without LeaveSession being called. The overlay
    // must clear its own pointer at that moment, or its destructor would later reach for a session
    // that is gone.
    State(OnlineManagerBase::kMMIdle);
    EXPECT_EQ(manager->GetSession(), nullptr);
    EXPECT_EQ(overprint->GetObservedSession(), nullptr) << "the closing session's event 3";
    // Going now touches no session (the address-sanitizer run would see one).
    overprint.reset();
    EXPECT_EQ(manager->GetObserverCount(), 0u) << "the manager is left too";
}

TEST_F(OverlayOnline, OnlyTheOverlaysOwnChatModeShowsTheChatAndOnlyWhileTheManagerAllowsChat)
{
    // A row gives the mode asked for, whether the manager allows chat, the mode that is then kept
    // and whether the chat shows. Keeping a mode and showing the chat are separate: mode 3 with
    // chat allowed stays 3 but shows nothing, while modes 1 and 2 without permission both fall
    // back to 0.
    struct Case {
        int32_t mode;
        bool chatAllowed;
        int32_t kept;
        bool shown;
    };
    const Case cases[] = {
        {1, true, 1, true}, {0, true, 0, false}, {2, true, 2, false}, {3, true, 3, false},
        {1, false, 0, false}, {2, false, 0, false},
    };
    // One overlay goes through the whole table, so a case starts from the mode the case before it
    // left. The fifth, for example, begins in mode 3 and has to end in 0.
    OLOverprint overprint(nullptr);
    EXPECT_EQ(overprint.GetChatMode(), 0) << "set at construction";
    for (const Case& c : cases) {
        // The permission is set before the mode, since the mode that is kept depends on the
        // permission in force when it is asked for.
        manager->SetChatEnabled(c.chatAllowed);
        overprint.SetChatMode(c.mode);
        EXPECT_EQ(overprint.GetChatMode(), c.kept) << c.mode << c.chatAllowed;
        EXPECT_EQ(overprint.GetChatClip().IsVisible(), c.shown) << c.mode << c.chatAllowed;
        EXPECT_EQ(overprint.GetSmallBackground().IsVisible(), c.shown) << c.mode << c.chatAllowed;
    }
    // The last case left chat forbidden and the mode at 0. Both are put right first, so that the
    // refused mode 7 has a value other than 0 to leave alone.
    manager->SetChatEnabled(true);
    overprint.SetChatMode(1);
    overprint.SetChatMode(7);
    EXPECT_EQ(overprint.GetChatMode(), 1) << "an unknown mode changes nothing";
}

// A plain TEST without the online fixture, so there is no manager to observe or to ask. The
// overlay treats that like a refusal: mode 1 is asked for and 0 is kept.
TEST(OverlayWithoutManager, TheChatStaysHiddenWhenNoOnlineManagerAllowsIt)
{
    OLOverprint overprint(nullptr);
    EXPECT_FALSE(overprint.IsObservingManager());
    overprint.SetChatMode(1);
    EXPECT_EQ(overprint.GetChatMode(), 0);
    EXPECT_FALSE(overprint.GetChatClip().IsVisible());
}

// A race that steps nothing: only its observers matter here.
struct QuietRace : CAbsRace {
    void StepVehicle(int) override {}
};

// The overlay's movie and the online menus' icon set (a sheet of the three microphone
// pictures), opened by the holder in this run's own installation.
class OverlayMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "overlay-online";
        std::filesystem::create_directories(root + "/Menu");
        std::filesystem::create_directories(root + "/GfxPak/IconsOlMenu");
        // The header announces one texture and three sprites, so the list of icons below must stay
        // three long. The sprites are 16 wide and start at 0, 16 and 32; the last ends at 48,
        // inside the sheet's width of 64.
        std::string set = "TXT1\nNumTex\n1\nNumSpr\n3\n";
        int32_t x = 0;
        for (const char* icon : {"ol_micDIS", "ol_micOFF", "ol_micON"}) {
            set += std::string("szSprite ") + icon + "\niTexNr 0\naiX " + std::to_string(x) + " " +
                   std::to_string(x + 16) + "\naiY 0 16\nbRot 0\nbSkinned 0\nEndStruct\n";
            x += 16;
        }
        std::ofstream(root + "/GfxPak/IconsOlMenu.lib", std::ios::binary) << set;
        std::vector<uint8_t> dds = DdsHeader::Make(64, 16);
        // Adds 64 * 16 * 4 = 4096 bytes, four for a texel, behind the header.
        dds.resize(dds.size() + 64 * 16 * 4, 0x40); // its texels: a texture file is read whole
        std::ofstream(root + "/GfxPak/IconsOlMenu/IconsOlMenu00.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(dds.data()), std::streamsize(dds.size()));
        MovieWriter writer(1280, 720, 30.0f);
        writer.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        MovieWriter::Place place;
        place.character = 1;
        // The overlay's microphone image finds its object by this name.
        place.name = "IMG_mic";
        writer.PlaceObject2(place);
        writer.ShowFrame();
        writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    }
    void TearDown() override
    {
        // The global may still point at a race that was a local of the test body and is already
        // destroyed. Clearing it here also covers a test that an assertion ended early.
        CurrentRace = nullptr;
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

    CXR_ZPlayer player;

private:
    std::string m_savedRoot;
};

TEST_F(OverlayMovie, TheOnlineMenusIconsAreLoadedIntoTheOverlaysMovie)
{
    OLOverprintHolder holder(&player);
    std::string error;
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition, &error))
        << error;
    // The icons are looked for in the movie's own texture manager, because that is where the
    // overlay has to load them for its pictures to find them.
    UI::TextureManager* textures = holder.GetMovie()->GetTextureManager();
    ASSERT_NE(textures, nullptr);
    // The set and its icons are checked separately: a set that counts as loaded does not yet prove
    // that the three names the microphone uses are in it.
    EXPECT_TRUE(textures->IsSetLoaded(ZUN::CObjectId(OLOverprint::kIconLibrary))) << textures->GetLastError();
    for (const char* icon : {"ol_micDIS", "ol_micOFF", "ol_micON"})
        EXPECT_TRUE(textures->IsLoaded(ZUN::CObjectId(icon))) << icon;
}

TEST_F(OverlayMovie, TheRaceEndHidesTheRaceCountDownAndAsksThePageToEndTheRace)
{
    OLOverprintHolder holder(&player);
    std::string error;
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition, &error))
        << error;
    OLOverprint* overprint = holder.GetView();
    CXR_ZTransitionMng* transitions = holder.GetMovie()->GetTransitionMng();
    ASSERT_NE(transitions, nullptr);
    QuietRace race;
    // ObserveRace takes no argument and finds the race through this global, so it has to be set
    // before the call.
    CurrentRace = &race;
    overprint->ObserveRace();
    ASSERT_TRUE(overprint->IsObservingRace());

    // Event 234 starts the race's count-down, 235 cancels it and 200 is the end of the race.
    race.Notify(234, 12);
    EXPECT_TRUE(overprint->GetRaceTimer().IsEnabled());
    // Opening the movie may have left transitions pending, so the checks compare with this count
    // and not with zero.
    const int32_t before = transitions->GetPendingCount();
    race.Notify(235, 0);
    EXPECT_EQ(transitions->GetPendingCount(), before) << "a cancelled count-down asks nothing";
    // The count-down is started again so that the timer is enabled when the race ends; otherwise
    // finding it disabled afterwards would prove nothing.
    race.Notify(234, 12);
    race.Notify(200, 0);
    EXPECT_FALSE(overprint->GetRaceTimer().IsEnabled());
    ASSERT_EQ(transitions->GetPendingCount(), before + 1);
    bool asked = false;
    // The request may sit in any slot, so the whole table is searched. A name is compared only in
    // a used slot, and the kind is checked on the matching one.
    for (int32_t i = 0; i < XR_MAX_TRANSITION_PENDING; ++i) {
        const CXR_ZTransitionSlot& slot = transitions->GetSlot(i);
        if (slot.used && std::string(slot.name) == OLOverprint::kForceEndRace) {
            asked = true;
            EXPECT_EQ(slot.kind, CXR_ZTransitionMng::kActionKind);
        }
    }
    EXPECT_TRUE(asked);
    // The race was declared after the holder and is therefore destroyed before it. The overlay has
    // to stop observing here, while the race still exists.
    overprint->StopObservingRace();
}

// The overlay's movie with its chat table: a first row holding the chat text, 400 wide.
class OverlayChatMovie : public OverlayOnline {
protected:
    void SetUp() override
    {
        // The base fixture creates the match maker and the manager that HostLobby works with, so
        // it runs before this class adds its movie.
        OverlayOnline::SetUp();
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "overlay-chat";
        std::filesystem::create_directories(root + "/Menu");
        MovieWriter writer(1280, 720, 30.0f);
        writer.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        // The text field is 400 wide, and that is where the chat's line width comes from. It has
        // to be defined before the sprite that places it.
        writer.DefineEditText(2, 0, 0, 400, 20, "NoSuchFont", 200, 0xFFFFFFFFu, "");
        // What is placed between BeginSprite and EndSprite goes into the sprite's own timeline.
        // TXT_chat thus becomes a child of the row and not of the stage, and the sprite needs its
        // own ShowFrame to have a frame at all.
        writer.BeginSprite(3);
        MovieWriter::Place text;
        text.character = 2;
        text.name = "TXT_chat";
        writer.PlaceObject2(text);
        writer.ShowFrame();
        writer.EndSprite();
        MovieWriter::Place table;
        table.character = 1;
        table.depth = 1;
        table.name = OLOverprint::kChatTable;
        writer.PlaceObject2(table);
        MovieWriter::Place row;
        row.character = 3;
        // A depth in one timeline holds one object, so the row takes 2 beside the table shape at
        // 1.
        row.depth = 2;
        row.name = "MOV_row00";
        writer.PlaceObject2(row);
        writer.ShowFrame();
        writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    }
    void TearDown() override
    {
        // By now the test body's holder is gone and with it the overlay, so nothing is observing
        // the manager when the base destroys it.
        ZUN::SetInstallRoot(m_savedRoot.c_str());
        OverlayOnline::TearDown();
    }

    // Destroyed with the fixture, which is after TearDown and so after the online manager.
    CXR_ZPlayer player;

private:
    std::string m_savedRoot;
};

TEST_F(OverlayChatMovie, AHostedLobbyLaysTheChatOutInTheFirstRowsTextAndItsRowsShowTheNewestLine)
{
    OLOverprintHolder holder(&player);
    std::string error;
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition, &error))
        << error;
    OLOverprint* overprint = holder.GetView();
    // A step of no time, taken before the binding is checked and before the lobby is hosted: the
    // width can only be read from a row that is already bound.
    player.Update(0.0f);
    EXPECT_TRUE(overprint->GetChatClip().IsBound());
    EXPECT_EQ(overprint->GetChat().GetLineWidth(), 0.0f) << "nothing laid out before a lobby";

    OnlineSessionBase* session = HostLobby();
    // Hosting is what lays the chat out. The width was 0 up to this point and comes from the text
    // field in the first row.
    ASSERT_NE(session, nullptr);
    EXPECT_GT(overprint->GetChat().GetLineWidth(), 0.0f) << "the first row's text gave its width";
    // The movie names a font the installation lacks: the lines are then not measured, only
    // kept to their count.
    ASSERT_TRUE(session->GetChatLog().AddLine(u"hello", kOther, 0, false));
    session->Notify(OnlineSessionBase::kEventChatLine, 0);
    ASSERT_EQ(overprint->GetChat().GetLineCount(), 1u);
    // With a single line in the chat, the first row has to show it. The pointer is checked because
    // a row without its text would give no label.
    Widgets::Label* first = overprint->GetChatTable().GetRow(0).GetCell().GetLabel(0);
    ASSERT_NE(first, nullptr);
    // The label's text is copied into a standard string so that the comparison is of characters
    // and not of pointers.
    EXPECT_EQ(std::u16string(first->GetText().GetLiteralText().c_str()), overprint->GetChat().GetLine(0));
    // Leaving comes first, while the overlay still listens; the holder then closes the movie
    // before TearDown destroys the manager.
    session->LeaveSession();
    holder.Close();
}

} // namespace ol_overprint_online_test
