// The page shown over the race when a stage ends: on opening it tells the player how the
// stage went (the place as an ordinal number and whether it is a win, the career objective,
// the time of a time-attack run, or the outcome of a super special stage's duel) through the
// shared end-race data view, and on its first frame after that it plays the first-place
// clip when the player won. Its buttons lead on: "CONTINUE" (to the victory page after a
// win), "REPLAY" to the replay of the stage.
#pragma once
#include <cstdint>

#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"

class IPlayerChoices;
namespace DataView {
class EndRaceDataView;
}
namespace GameData {
class EventResult;
}

class EndRaceController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kEndRaceControllerType;
    // The page's clip that plays once when the player finished first, and the action of the
    // page that plays a clip by name.
    static constexpr const char* kFirstPlaceClip = "MOV_first_pos";
    // The texts of the place: "ORDINAL_NUMBER" with "number" and "suffix", the suffix a row
    // of "NUMBER_SUFFIX" (1st, 2nd, 3rd by their own rows, every other place row 0).
    static constexpr const char* kOrdinalText = "ORDINAL_NUMBER";
    static constexpr const char* kSuffixText = "NUMBER_SUFFIX";
    static constexpr const char* kPositionText = "POSITION";
    static constexpr const char* kObjectiveText = "END_RACE_CAREER_MSG";
    static constexpr const char* kTimeFormat = "TIME_FORMAT_2";

    EndRaceController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                      CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The results summary: a time attack's time, else the stage's standings and the
    // player's place in them (a super special stage's duel outcome); then the results are
    // ready.
    void OnActivate() override;
    // Once, on the first frame the results are ready: the first-place clip plays when the
    // player won.
    void Update(float dt) override;
    // "CONTINUE" fires "VICTORY" after a win and "CONTINUE" otherwise; "REPLAY" fires
    // "REPLAY". Other names do nothing.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The time-attack banner: the time of player configuration 0 in `results` (kept when he
    // has none), and of the four visibility flags only "IsTimeAttack" up. Nothing without
    // the player's choices or the data view.
    void ShowTimeAttackTime(const IPlayerChoices* choices, const GameData::EventResult& results,
                            DataView::EndRaceDataView* view);
    // The place of the player whose turn it is, read from the page's stage standings; the
    // objective shown when the career programme rewards a place. Nothing without the
    // player's choices or the data view.
    void ShowPlayerPosition(const IPlayerChoices* choices, DataView::EndRaceDataView* view);

    // The row of "NUMBER_SUFFIX" that follows a place.
    static uint16_t SuffixRow(int32_t position);
    // "ORDINAL_NUMBER" with the place and its suffix.
    static TextLib::TextEntry OrdinalText(int32_t position);

    bool AreResultsReady() const { return m_bResultsReady; }
    bool IsFirstPlace() const { return m_bFirstPlace; }
    bool IsFirstFramePending() const { return m_bFirstFramePending; }
    DataView::SpecialStageStandings& GetStandings() { return m_standings; }

private:
    bool m_bResultsReady = false;
    bool m_bFirstPlace = false;
    bool m_bFirstFramePending = true;
    DataView::SpecialStageStandings m_standings;
    DataViewFiller m_filler;
};
