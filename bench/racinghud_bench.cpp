// One frame of the in-race HUD's widgets on their overprint movie: 21 standings lines given
// their records (names, numbers, positions, times and gaps; every line's record new each
// frame, or in a race's frame one line's), the split-time bar's sector progress
// and 15 opponent markers moved, four gauge needles turned, and the standings' pending
// labels checked, then the movie's own update; with it, a 50-widget metadata page (rows of
// queried texts, bitmaps and needles turned by effect behaviours) updated, bound, laid out
// and recorded by its page manager. Goal: no allocation after the first frame, 50,000
// frames a second or more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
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
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"
#include "ui/page/PageLoader.h"
#include "ui/page/PageManger.h"
#include "ui/page/ResourceCache.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureManager.h"
#include "ui/render/VertexManager.h"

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

    // Every line's record changes every frame, or (in a race) one line's a frame: a driver
    // passes a split and his line shows his new time, the other lines stay as they are.
    void Frame(int frame, bool everyLine = true)
    {
        for (int r = 0; r < kRows; ++r) {
            const int pass = everyLine ? frame : (frame + r) / kRows;
            const float t = float(pass % 600) * 0.05f;
            Widgets::Racing::PilotEvent::Record record;
            record.participantKey = uint32_t(r + 2);
            record.nameIndex = (r + pass) % kRows;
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

// What the metadata page reads: the drivers' names, the lap and the speed.
struct PageValues {
    ZUN::CGrowableArray<ZUN::TString> Names;
    int32_t Lap = 1;
    float Speed = 0.0f;
    ZUN_METADATA_DECLARE(PageValues);
};

constexpr int kPageRows = 7;

// Seven rows of seven widgets under one column: a row container, a queried name, the lap, a
// fixed label, a flag, and a needle (a transform widget turned by an effect behaviour) with
// its bitmap: 50 widgets.
std::string PageDocument()
{
    std::string xml = "<Page Size=\"400,0,0\" Pivot=\"0.5,0.5,0\"><Widget ClassID=\"Container\">"
                      "<Layout ClassID=\"VerticalStreamLayout\" Border=\"4,4,0\" Gap=\"0,2,0\"/>";
    for (int r = 0; r < kPageRows; ++r) {
        const std::string i = std::to_string(r);
        xml += "<Widget ClassID=\"Container\"><Layout ClassID=\"HorizontalStreamLayout\" Gap=\"3,0,0\"/>"
               "<Widget ClassID=\"TextWidget\" Font=\"Main\" TextQuery=\"BenchPage/Names[" + i + "]\"/>"
               "<Widget ClassID=\"TextWidget\" Font=\"Main\" Scale=\"0.5\" TextQuery=\"BenchPage/Lap\"/>"
               "<Widget ClassID=\"TextWidget\" Font=\"Main\" Text=\"KMH\" HorizontalAlignment=\"AlignRight\"/>"
               "<Widget ClassID=\"BitmapWidget\" Bitmap=\"Flag\" MirrorX=\"true\"/>"
               "<Widget ClassID=\"TransformWidget\" Pivot=\"1,1,0\">"
               "<Behaviours ClassID=\"EffectTransformBehaviour\" Query=\"BenchPage/Speed\" MaxValue=\"300\" "
               "Linearity=\"2\" MaxRotation=\"3\" FirstColor=\"0,255,0,255\" SecondColor=\"255,0,0,255\"/>"
               "<Widget ClassID=\"BitmapWidget\" Bitmap=\"Needle\"/></Widget></Widget>";
    }
    return xml + "</Widget></Page>";
}

// The page, its manager with an initialised renderer, and the fonts and sprites it finds.
struct MetadataPage {
    static constexpr uint32_t kPools[2] = {20000, 40000};
    ZUN::CEngine engine{ZUN::SEngineParams()};
    UI::VertexManager vms[3];
    UI::PageManger manager;
    PageValues values;
    ZUN::ITexture* sheet = nullptr;
    bool open = false;

    MetadataPage()
    {
        for (int r = 0; r < kRows; ++r) values.Names.PushBack(ZUN::TString("DRIVER ") + std::to_string(r));
        GetGlobalMetadataRegistry()->InsertObject("BenchPage", &values);
        CXR_ZFont* font = TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.'+-/", 10, 10);
        UI::ResourceCache::Instance().AddFont("Main", font);
        font->Release();
        auto* sprites = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        sprites->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
        sheet = sprites;
        auto* textures = new UI::TextureManager(nullptr, "BenchPage", nullptr);
        textures->AddSprite(sheet, ZUN::CObjectId("Flag"), {0, 0}, {0.5f, 0.5f}, false, false);
        textures->AddSprite(sheet, ZUN::CObjectId("Needle"), {0.5f, 0}, {1, 0.25f}, false, false);
        UI::ResourceCache::Instance().SetTextureManager(textures);
        for (UI::VertexManager& vm : vms)
            if (!vm.Initialize(&engine, "BenchPage", kPools, 2, 1)) return;
        if (!manager.GetRenderer().Initialize(&engine, "BenchPage", kPools, 2, 1, vms)) return;
        const std::string xml = PageDocument();
        if (!PutXmlDocument("BenchPage.xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size())) return;
        std::string error;
        UI::Page* page = UI::PageLoader::LoadPage("BenchPage.xml", &error);
        CXR_RamDrive::GetInstance()->RemoveFile("BenchPage.xml");
        if (!page) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        page->Initialize(&engine);
        manager.AddPage(page);
        open = true;
    }
    ~MetadataPage()
    {
        manager.ClearPages();
        manager.GetRenderer().Release();
        for (UI::VertexManager& vm : vms) vm.Release();
        UI::ResourceCache::Instance().Clear();
        ZUN::ObjectRef::Release(sheet);
        GetGlobalMetadataRegistry()->Unregister("BenchPage");
    }

    void Frame(int frame)
    {
        values.Lap = 1 + frame % 9;
        values.Speed = float(frame % 300);
        UI::VertexManager& pools = vms[manager.GetRenderer().GetFillIndex()];
        pools.BeginFrame();
        manager.Render(1.0f / 60.0f);
        pools.EndFrame();
        // The render side's synchronisation point: the ring moves on and the frame before
        // is let go.
        engine.GetThreadManager()->RunThirdHooks();
    }
};

// The HUD's frames, with or without the metadata page drawn beside it; every standings line
// gets a new record each frame, or (a race's frame) one line does and the others stay.
void RunHudFrames(benchmark::State& state, bool everyLine, bool withPage)
{
    Hud hud;
    std::optional<MetadataPage> page;
    if (withPage) page.emplace();
    if (!hud.open || (page && !page->open)) {
        state.SkipWithError(hud.open ? "the metadata page did not load" : "the overprint movie did not bind the HUD's widgets");
        return;
    }
    // The first frames size the texts and parameter lists.
    for (int f = 0; f < 700; ++f) {
        hud.Frame(f, everyLine);
        if (page) page->Frame(f);
    }
    int frame = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        hud.Frame(frame, everyLine);
        if (page) page->Frame(frame);
        ++frame;
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RacingHudFrame(benchmark::State& state) { RunHudFrames(state, true, false); }
BENCHMARK(BM_RacingHudFrame);
void BM_RacingHudFrameWithMetadataPage(benchmark::State& state) { RunHudFrames(state, true, true); }
BENCHMARK(BM_RacingHudFrameWithMetadataPage);
void BM_RacingHudRaceFrame(benchmark::State& state) { RunHudFrames(state, false, false); }
BENCHMARK(BM_RacingHudRaceFrame);
void BM_RacingHudRaceFrameWithMetadataPage(benchmark::State& state) { RunHudFrames(state, false, true); }
BENCHMARK(BM_RacingHudRaceFrameWithMetadataPage);

} // namespace RacingHudBench

ZUN_METADATA_DEFINE(RacingHudBench::PageValues, "RacingHudBench::PageValues")
{
    c.Member("Names", &RacingHudBench::PageValues::Names);
    c.Member("Lap", &RacingHudBench::PageValues::Lap);
    c.Member("Speed", &RacingHudBench::PageValues::Speed);
}

BENCHMARK_MAIN();
