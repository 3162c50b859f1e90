// The respawn notice: the race's respawn event (245) while the notice page is shown plays
// its clip "MOV_change" once; a refresh without the event, another event or another race's
// event plays nothing. Played on a movie shaped as the shipped page.
#include "game/menu/controllers/RespawnController.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/menu/views/RespawnView.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieActions.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Widget.h"

namespace {

// A race that is never stepped: only its observers are used.
class QuietRace : public CAbsRace {
public:
    void StepVehicle(int) override {}
};

// "MOV_change": a clip stopped on its first frame, with two more to play.
std::vector<uint8_t> NoticeMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    // Each character is defined before it is placed: shape 1 goes into sprite 2, and sprite 2 onto
    // the movie's own timeline.
    w.DefineShape(1, 0, 0, 10, 10, 0xFF00FF00u);
    w.BeginSprite(2);
    MovieWriter::Place shape;
    shape.depth = 1;
    shape.character = 1;
    w.PlaceObject2(shape);
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place clip;
    clip.depth = 1;
    clip.character = 2;
    // The same name is given to the widget in NoticePage; the two must match for the notice to be
    // found.
    clip.name = "MOV_change";
    w.PlaceObject2(clip);
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // A non-fatal check, because a function returning a value can't use gtest's ASSERT macros.
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

struct NoticePage {
    NoticePage() : bytes(NoticeMovie())
    {
        const int32_t key = player.OpenMovieImage("Menu\\respawn.mwf", bytes.data(), bytes.size(), false);
        movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        // A constructor can't use ASSERT either, so it stops here with `view` still null, and the
        // test checks that pointer before going on.
        if (!movie) return;
        movie->GetParser()->Parse(nullptr);
        view = static_cast<RespawnView*>(Widgets::Descriptors::CreateViewObject<RespawnView>(movie, "Respawn", nullptr));
        // Added before OnShow, so that the clip's widget is already there when the view is shown.
        view->AddWidget(MemNew<Widgets::Widget>("MOV_change"));
        view->SetPlayer(&player);
        view->OnShow();
        movie->SetView(view, 0);
        // One frame at the movie's rate of 30 a second, so the clip is placed and has stopped on
        // its first frame before any event arrives.
        player.Update(1.0f / 30.0f);
    }
    ~NoticePage()
    {
        // Runs before the members are destroyed, so the view goes while the player and its movie
        // still exist.
        if (view) MemDeleteObject(view);
    }
    // Declared ahead of the player and so destroyed after it: the movie image stays valid for the
    // player's whole life.
    std::vector<uint8_t> bytes;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    RespawnView* view = nullptr;
};

} // namespace

TEST(RespawnNotice, TheRacesRespawnEventPlaysTheNoticeOnceAndNothingElseDoes)
{
    QuietRace race;
    QuietRace other;
    // Must be set before the controller is built, which takes the race it observes from here.
    CurrentRace = &race;
    NoticePage page;
    ASSERT_NE(page.view, nullptr);
    ZUN::CXR_MetadataRegistryContext registry;
    {
        // The inner block ends the controller's life early, so that the race's observer count can
        // be checked while race and view still exist.
        RespawnController controller(page.view, &registry, nullptr, nullptr);
        EXPECT_EQ(controller.GetObservedRace(), static_cast<IObject*>(&race));
        controller.SendEvent(ViewController::kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(page.view->GetPlayCount(), 0) << "a refresh without the event";
        race.Notify(RaceEvent_RespawnRequest, 0);
        // The right event number, but from a race the controller doesn't observe.
        other.Notify(RespawnController::kRespawnEvent, 0);
        EXPECT_EQ(page.view->GetPlayCount(), 0) << "another event, another race";
        race.Notify(RespawnController::kRespawnEvent, 0);
        EXPECT_EQ(page.view->GetPlayCount(), 1);
        EXPECT_FALSE(controller.IsPlayingRespawn()) << "the flag is set only while the page reads it";
        // The flag was already cleared after the view read it, so a plain refresh finds nothing to
        // play.
        controller.SendEvent(ViewController::kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(page.view->GetPlayCount(), 1) << "played once";
    }
    EXPECT_EQ(race.GetObserverCount(), 0u) << "the page closed stops listening";
    // With the observer removed, this event reaches no destroyed controller and the count stays at
    // 1.
    race.Notify(RespawnController::kRespawnEvent, 0);
    EXPECT_EQ(page.view->GetPlayCount(), 1);
    // The pointer is global while the race is a local, so it is cleared before the race goes out
    // of scope.
    CurrentRace = nullptr;
}

TEST(RespawnNotice, WithoutARaceThePageListensToNothing)
{
    CurrentRace = nullptr;
    ZUN::CXR_MetadataRegistryContext registry;
    RespawnController controller(nullptr, &registry, nullptr, nullptr);
    EXPECT_EQ(controller.GetObservedRace(), nullptr);
    // Even with neither race nor view the controller publishes itself.
    EXPECT_NE(registry.Find(RespawnController::kPublishedName), nullptr);
}
