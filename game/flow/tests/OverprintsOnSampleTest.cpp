// The race HUD of the sample installation: the single-stage race's set-up shows the base
// overprint, the navigator's screen and the single-stage overprint from the sample's own
// movies, through the program's view factory; each view finds its parts in its movie and
// the texts it shows come from the sample's dictionaries.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/GDController.h"
#include "game/flow/OverprintManagerHost.h"
#include "game/flow/RaceMacroController.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/SingleStageView.h"
#include "game/registration/FrontEndCreatorRows.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/ZTextDictionary.h"
#include "ui/render/MT_Renderer.h"

namespace overprints_on_sample_test {

class OverprintsOnSample : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure()) return;
        // The menu dictionaries go into the player as the program's start-up puts them.
        director.SetUIPlayer(&player);
        director.Init();
        Registration::RegisterMovieViewCreators();
        player.AttachCBView(&Registration::MakeMovieView);
        manager.SetPlayer(&player);
        RaceMacroController::SetOverprintHost(&host);
    }
    void TearDown() override
    {
        RaceMacroController::SetOverprintHost(nullptr);
        StartedProgram::TearDown();
    }

    // The text a label shows, looked up in the player's dictionaries.
    std::u16string Shown(const Widgets::Label& label)
    {
        const char16_t* text = label.GetText().GetRawText(&player.GetTextDictionarySet());
        return text ? text : u"(none)";
    }

    CXR_ZPlayer player;
    CGDController director;
    OverprintManager manager;
    OverprintManagerHost host{&manager};
};

TEST_F(OverprintsOnSample, TheSingleStageRaceShowsTheSamplesThreeOverprintsWithTheirParts)
{
    RaceMacroController controller(nullptr, 0);
    ASSERT_EQ(controller.GetOverprintConfig().m_eHudMode, OverprintManager::kSingleStage);
    controller.SetUpRaceView();
    GenericOverprintView* base = manager.GetBaseView();
    NavigatorMapView* navigator = manager.GetNavigatorView();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(base, nullptr) << "the sample ships " << OverprintManager::kBaseMovie;
    ASSERT_NE(navigator, nullptr) << "the sample ships " << OverprintManager::kNavigatorMovie;
    ASSERT_NE(main, nullptr) << "the sample ships " << OverprintManager::kSingleStageMovie;
    EXPECT_EQ(player.GetMovieCount(), 3u);
    player.Update(0.04f);

    // Each view found its parts in the sample's movie.
    struct Part {
        const char* name;
        const CXR_ZCallbackInterface* widget;
    };
    const Part parts[] = {
        {"single stage: MOV_progress", &main->GetProgress()},
        {"single stage: MOV_standings", &main->GetStandings()},
        {"single stage: MOV_player_gap", &main->GetGap()},
        {"single stage: TXT_stage", &main->GetStageLabel()},
        {"single stage: MOV_SS", &main->GetRallyInfo()},
        {"base: MOV_wrongway", base->GetWrongWayController().GetWidget()},
        {"base: MOV_laptime", &base->GetLapTime()},
        {"base: TXT_titletime", &base->GetLapTime().GetTitleLabel()},
        {"base: Mov_Map", &base->GetTrackMapWidget()},
        {"navigator: TXT_lost_signal", &navigator->GetLostSignal()},
    };
    for (const Part& part : parts) {
        ASSERT_NE(part.widget, nullptr) << part.name;
        EXPECT_TRUE(part.widget->IsBound()) << part.name;
    }
    // The strip's player marker is the single-player one; the stage's first split bar is in.
    ASSERT_NE(main->GetProgress().GetObject(), nullptr);
    EXPECT_NE(main->GetProgress().GetObject()->FindByName("MOV_your_pos_SP"), nullptr);

    // The texts come from each movie's own dictionary, open while the movie is.
    EXPECT_EQ(Shown(main->GetStageLabel()), u"SS1") << "the first stage's acronym";
    EXPECT_EQ(Shown(base->GetLapTime().GetTitleLabel()), u"Time");
    EXPECT_EQ(Shown(navigator->GetLostSignal()), u"Signal lost");

    // Shown, the three draw over the race; hidden, only the navigator's screen still draws.
    auto drawn = [&] {
        player.Draw(0.0f);
        size_t calls = 0;
        for (const UI::MT_Renderer::Record& r : player.GetRenderer().GetRecords())
            calls += r.call == UI::MT_Renderer::kQuad || r.call == UI::MT_Renderer::kCharacter;
        return calls;
    };
    Overprints::ResetVisibility();
    const size_t shown = drawn();
    Overprints::IncrementOnlineModalCount(false);
    const size_t hidden = drawn();
    Overprints::ResetVisibility();
    EXPECT_GT(hidden, 0u) << "the navigator's screen";
    EXPECT_GT(shown, hidden) << "the base and single-stage overprints draw while the HUD is shown";

    controller.TearDownRaceView();
    EXPECT_EQ(player.GetMovieCount(), 0u);
    EXPECT_EQ(drawn(), 0u);
    EXPECT_EQ(player.GetTextDictionarySet().GetString(ZUN::CObjectId("LOST_SIGNAL"), 0),
              CXR_ZTextDictionary::GetMissingText())
        << "the navigator's texts leave with its movie";
}

} // namespace overprints_on_sample_test
