// One frame of the in-race HUD's widgets on their overprint movie: 21 standings lines filled
// again (names, numbers, positions, times and gaps), the split-time bar's sector progress
// and 15 opponent markers moved, four gauge needles turned, and the standings' pending
// labels checked, then the movie's own update. Goal: no allocation after the first frame, 50,000 frames a second or more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/racing/Needle.h"
#include "libs/widget/racing/SplitTimeBar.h"
#include "libs/widget/racing/Standings.h"
#include "libs/widget/tests/RacingMovie.h"

namespace RacingHudBench {

constexpr int kRows = 21;

// Hands the movie's named objects to the HUD's widgets.
class HudView : public CXR_ZView {
public:
    std::vector<CXR_ZCallbackInterface*> roots;
    void Release() override { delete this; }
    bool OnObjectEvent(CXR_ZPlacedObj* o) override
    {
        for (CXR_ZCallbackInterface* r : roots)
            if (r->Attach(o) || r->Offer(o)) return true;
        return false;
    }
};

struct Hud {
    CXR_ZPlayer player;
    HudView* view = new HudView; // the movie's once opened
    Widgets::Racing::Standings standings{uint8_t(kRows)};
    Widgets::Racing::SplitTimeBar bar{"MOV_split_bar"};
    Widgets::Racing::Needle needles[4] = {Widgets::Racing::Needle("IMG_lancetta"),
                                          Widgets::Racing::Needle("IMG_lancetta_turbo"),
                                          Widgets::Racing::Needle("IMG_needle_00"), Widgets::Racing::Needle("IMG_needle_01")};
    TextLib::TextEntry names[kRows];
    bool open = false;

    Hud()
    {
        standings.SetName("MOV_standings");
        for (int i = 0; i < kRows; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "DRIVER %02d", i);
            std::u16string wide(name, name + std::char_traits<char>::length(name));
            names[i].SetText(wide);
        }
        standings.SetNameList(names, kRows);
        bar.SetSectors(5);
        bar.Setup(15);
        for (Widgets::Racing::Needle& n : needles) {
            n.SetMinAngle(-120.0f);
            n.SetMaxAngle(120.0f);
        }
        view->roots = {&standings, &bar, &needles[0], &needles[1], &needles[2], &needles[3]};
        const std::vector<uint8_t> bytes = RacingTest::OverprintMovie(kRows, 2);
        HudView* v = view;
        const int32_t key = player.OpenMovieImage("Menu\\Overprint.mwf", bytes.data(), bytes.size(), true,
                                                  [v](CXR_ZFlashFile*, const char*) { return v; });
        CXR_ZFlashFile* movie = key ? player.FindMovie(key) : nullptr;
        if (!movie) return;
        movie->GetParser()->Parse(nullptr);
        if (auto* field = dynamic_cast<CXR_ZEditText*>(movie->GetCharacterMng()->GetCharacter(1)))
            field->SetFont(TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.'+-/", 10, 10));
        player.Update(1.0f / 30.0f);
        open = standings.IsBound() && bar.IsBound() && needles[3].IsBound();
    }

    void Frame(int frame)
    {
        const float t = float(frame % 600) * 0.05f;
        for (int r = 0; r < kRows; ++r) {
            Widgets::Racing::PilotEvent::Record record;
            record.participantKey = uint32_t(r + 2);
            record.nameIndex = (r + frame) % kRows;
            record.number = r + 1;
            record.position = r + 1;
            record.time = r == 0 ? 60.0f + t : t * 0.1f * float(r);
            record.isGap = r == 0 ? 0 : 1;
            standings.UpdateRow(record, r);
        }
        bar.SetSectorProgress(uint32_t(frame % 5), float(frame % 100) * 0.01f);
        for (int m = 0; m < 15; ++m) bar.MoveMarker(m, uint32_t((frame + m) % 5), float((frame * 7 + m) % 100) * 0.01f);
        for (int n = 0; n < 4; ++n) needles[n].SetValue(float((frame + n * 13) % 120) / 100.0f);
        standings.Update(1.0f / 60.0f);
        // The movie plays the lines' restarts and places the objects.
        player.Update(1.0f / 60.0f);
    }
};

void BM_RacingHudFrame(benchmark::State& state)
{
    Hud hud;
    if (!hud.open) {
        state.SkipWithError("the overprint movie did not bind the HUD's widgets");
        return;
    }
    // The first frames size the texts and parameter lists.
    for (int f = 0; f < 700; ++f) hud.Frame(f);
    int frame = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        hud.Frame(frame++);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RacingHudFrame);

} // namespace RacingHudBench

BENCHMARK_MAIN();
