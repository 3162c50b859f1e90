/*
 * Turns the tournament pages' data views into text while the pages are up and keeps that text for
 * the end of the run. OnFrame looks through the layers for the two pages, ReadBracket and ReadDuel
 * format what their views hold, and the results go into one static record. Print and the getters
 * only read that record, so they still answer after the pages and their views are gone.
 */
#include "game/flow/reports/TournamentPagesWatch.h"

#include <cstring>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/dataviews/TournamentResultsDataView.h"
#include "game/dataviews/TournamentStandingsDataView.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/widget/View.h"

namespace {

struct Seen {
    std::vector<std::string> brackets;
    // Whether the last frame read had the bracket page up; while true, brackets holds at least one
    // entry.
    bool bracketUp = false;
    std::string duel;
};

Seen& TournamentPagesSeen()
{
    // Made at the first call, so it doesn't depend on the order in which statics of different
    // files start.
    static Seen s_seen;
    return s_seen;
}

std::string Named(const DataView::TournamentPhaseResults& entry, CXR_ZPlayer* player)
{
    return InRacePagesWatch::Shown(entry.Driver.Get(), player) + (entry.IsPlayer.Get() ? "*" : "");
}

std::string JoinedTournamentParts(const std::vector<std::string>& parts)
{
    if (parts.empty()) return "none";
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : ", ") + part;
    return line;
}

} // namespace

std::string TournamentPagesWatch::ReadBracket(const DataView::TournamentStandingsDataView& view, CXR_ZPlayer* player)
{
    std::vector<std::string> pairs;
    std::vector<std::string> through;
    std::vector<std::string> players;
    // Entries 2r and 2r+1 form a duel, so five entries give the pairs 0-1 and 2-3 and the fifth is
    // left out.
    for (size_t r = 0; 2 * r + 1 < view.Phase1.GetCount(); ++r) {
        const DataView::TournamentPhaseResults& a = view.Phase1[2 * r].GetRecord();
        const DataView::TournamentPhaseResults& b = view.Phase1[2 * r + 1].GetRecord();
        const std::string left = InRacePagesWatch::Shown(a.Driver.Get(), player);
        const std::string right = InRacePagesWatch::Shown(b.Driver.Get(), player);
        // A "-" counts as an unnamed driver and ends the list, even if later pairs are named.
        if (left == "-" || right == "-") break;
        pairs.push_back(Named(a, player) + " - " + Named(b, player));
        for (const DataView::TournamentPhaseResults* entry : {&a, &b}) {
            // The name is taken without its star here, since the star belongs to the pairs alone.
            const std::string name = InRacePagesWatch::Shown(entry->Driver.Get(), player);
            if (entry->IsPhaseWinner.Get()) through.push_back(name);
            if (entry->IsPlayer.Get()) players.push_back(name);
        }
    }
    const DataView::TournamentPhaseResults& champion = view.Winner.GetRecord();
    // The winner's record is shown only once the view says the tournament is finished; until then
    // it reads "none".
    const std::string winner = view.IsFinished.Get() ? InRacePagesWatch::Shown(champion.Driver.Get(), player) : "none";
    return std::string(view.IsTableBigEnabled.Get() ? "big" : "small") + " table, " + JoinedTournamentParts(pairs) +
           "; through: " + JoinedTournamentParts(through) + "; player " + JoinedTournamentParts(players) + "; winner " + winner;
}

std::string TournamentPagesWatch::ReadDuel(const DataView::TournamentResultsDataView& view, CXR_ZPlayer* player)
{
    std::vector<std::string> rows;
    for (size_t i = 0; i < view.Participants.GetCount(); ++i) {
        const DataView::TournamentParticipantResults& row = view.Participants[i].GetRecord();
        const std::string name = InRacePagesWatch::Shown(row.Driver.Get(), player);
        // Rows are taken in the view's own order up to the first without a driver.
        if (name == "-") break;
        rows.push_back(name + (row.IsPlayer.Get() ? " (player) " : " ") + InRacePagesWatch::Shown(row.Time.Get(), player) +
                       " " + InRacePagesWatch::Shown(row.Gap.Get(), player));
    }
    return "rally " + InRacePagesWatch::Shown(view.RallyName.Get(), player) + ", stage " +
           InRacePagesWatch::Shown(view.StageName.Get(), player) + ": " + JoinedTournamentParts(rows);
}

void TournamentPagesWatch::OnFrame()
{
    if (!Layers::LayerManager::HasInstance()) return;
    Seen& seen = TournamentPagesSeen();
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    // Gathered afresh over all layers, then stored after the loop for the next frame to compare
    // with.
    bool bracketUp = false;
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const Widgets::View* page = layer ? layer->GetPage() : nullptr;
        // A page on a layer in any other state than shown is passed over, so it neither opens an
        // entry nor updates one.
        if (!page || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        const char* name = layer->GetRequest().view.c_str();
        if (std::strcmp(name, "TournamentStandings") == 0) {
            const auto* view = dynamic_cast<const DataView::TournamentStandingsDataView*>(
                layers->FindDataView(DataView::TournamentStandingsDataView::ClassId()));
            if (!view) continue;
            // A new entry each time the page comes.
            if (!seen.bracketUp) seen.brackets.emplace_back();
            bracketUp = true;
            // Rewritten each frame the page is up, so an entry ends as the page last stood. A page
            // up in frames 10 to 50 and again from 60 leaves two entries, the first as of frame
            // 50.
            seen.brackets.back() = ReadBracket(*view, page->GetPlayer());
        } else if (std::strcmp(name, "TournamentResults") == 0) {
            if (const auto* view = dynamic_cast<const DataView::TournamentResultsDataView*>(
                    layers->FindDataView(DataView::TournamentResultsDataView::ClassId())))
                seen.duel = ReadDuel(*view, page->GetPlayer());
        }
    }
    // A frame without the bracket page clears the flag, which makes its next showing a new entry.
    seen.bracketUp = bracketUp;
}

void TournamentPagesWatch::Print(std::FILE* out)
{
    const Seen& seen = TournamentPagesSeen();
    for (size_t i = 0; i < seen.brackets.size(); ++i)
        std::fprintf(out, "Qel2 tournament bracket %zu: %s\n", i + 1, seen.brackets[i].c_str());
    if (!seen.duel.empty()) std::fprintf(out, "Qel2 tournament duel: %s\n", seen.duel.c_str());
}

// Refers to the live record, so its contents change as later frames are read.
const std::vector<std::string>& TournamentPagesWatch::GetBrackets() { return TournamentPagesSeen().brackets; }

const std::string& TournamentPagesWatch::GetDuel() { return TournamentPagesSeen().duel; }

namespace {

const bool s_tournamentPagesAdded = ProgramReportLines::Add(&TournamentPagesWatch::Print);

} // namespace
