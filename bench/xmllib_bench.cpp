// What the binary XML image is for: the same document loaded from its ".bml" image and by
// parsing its XML text (the ratio of the two is the point of the images), and the text
// look-up with parameters that widgets run whenever a shown value changes.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {


// A database-like document: n records of a dozen attributes and a few child texts.
const std::string& DocumentPath(int records)
{
    static std::string path;
    static int made = 0;
    if (made == records) return path;
    std::filesystem::path dir = std::filesystem::path(QelTest::TempFolder()) / "xmllib_bench";
    std::filesystem::create_directories(dir);
    path = (dir / ("DB_Records" + std::to_string(records) + ".xml")).string();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Records>\n";
    for (int i = 0; i < records; ++i) {
        char line[512];
        std::snprintf(line, sizeof line,
                      "  <Record Key=\"REC_%d\" Name=\"Record %d\" Length=\"%d.5\" Surface=\"Gravel\" Weather=\"Dry\" "
                      "Country=\"FIN\" Splits=\"4\" Night=\"false\" Grip=\"0.85\" Colour=\"255, 128, 0\">\n"
                      "    <Title entry=\"STAGE_%d\" row=\"0\"/>\n    <Note>\"Stage number %d\"</Note>\n"
                      "    <Best>612.345</Best>\n  </Record>\n",
                      i, i, i, i, i);
        xml += line;
    }
    xml += "</Records>\n";
    WriteXmlWithImage(path, xml);
    made = records;
    return path;
}

// Loads the document and reads every record's key, as a database list reader would.
size_t LoadAndRead(const std::string& path)
{
    size_t sum = 0;
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    if (GetXmlManager()->LoadDocument(doc, false))
        for (CXR_XmlElement* r = doc->GetRootElement()->GetFirstChild(); r; r = r->GetNextSibling())
            sum += ZUN::WideLength(r->GetAttribute(u"Key")) + r->FindChild(u"Note")->GetValue().size();
    GetXmlManager()->Close(doc);
    return sum;
}

void BM_LoadFromImage(benchmark::State& state)
{
    ZUN::SetInstallRoot("/");
    const std::string& path = DocumentPath(int(state.range(0)));
    GetXmlManager()->SetOptions(0);
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(LoadAndRead(path));
    ReportAllocations(state, before);
}
BENCHMARK(BM_LoadFromImage)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_LoadByParsingXml(benchmark::State& state)
{
    ZUN::SetInstallRoot("/");
    const std::string& path = DocumentPath(int(state.range(0)));
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(LoadAndRead(path));
    ReportAllocations(state, before);
    GetXmlManager()->SetOptions(0);
}
BENCHMARK(BM_LoadByParsingXml)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

TextDictionarySet& Texts()
{
    static TextDictionarySet set;
    static bool loaded = false;
    if (!loaded) {
        TextDictionaryBuilder builder;
        for (int i = 0; i < 2000; ++i) builder.Add("TEXT_" + std::to_string(i), u"Filler text of the menus");
        builder.Add("RESULT_LINE", u"%%POS%%. %%NAME%% %%sign%%%%mm%%:%%ss%%.%%ms%%");
        builder.Add("PLAYER", u"Player");
        std::vector<uint8_t> image;
        builder.Build(&image, nullptr);
        set.AddDictionaryImage("Bench.ztd", image.data(), image.size());
        loaded = true;
    }
    return set;
}

// A look-up that the cache answers, as for texts shown every frame.
void BM_TextLookup(benchmark::State& state)
{
    TextDictionarySet& set = Texts();
    ZUN::CObjectId id("TEXT_1234");
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(set.GetString(id, 0));
    ReportAllocations(state, before);
}
BENCHMARK(BM_TextLookup);

// A results line whose parameters change every time: position, name and a race time.
void BM_TextWithParameters(benchmark::State& state)
{
    TextDictionarySet& set = Texts();
    TextLib::TextEntry line("RESULT_LINE", 0);
    int position = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        position = position % 20 + 1;
        line.SetParamInt(u"POS", position);
        line.SetParamName(u"NAME", "PLAYER", 0);
        TextLib::TextEntry::SetRaceTime(line, 600.0f + float(position) * 1.234f, 3, "RESULT_LINE");
        line.Resolve(&set);
        benchmark::DoNotOptimize(line.GetRawText(&set));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TextWithParameters);

} // namespace

BENCHMARK_MAIN();
