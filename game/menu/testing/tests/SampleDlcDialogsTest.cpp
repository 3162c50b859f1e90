// The sample installation's downloadable-content step on the bench, with its own states,
// page descriptors and movies: the packs load on the worker behind the loading dialog; with
// packs loaded and failed the result dialog shows both lists in its movie, reading them
// from the loading dialog's output package, until the step goes on; with none installed
// the step is skipped at once.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/views/DialogDlcResult.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/savesystem/ContentHelper.h"
#include "libs/widget/Label.h"
#include "libs/widget/View.h"
#include "platform/engine/Thread.h"
#include "platform/engine/ThreadManager.h"

namespace sample_dlc_test {

std::string SampleText(const std::string& relative)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample's page descriptors, the dialogs' movies built from their sources into the
// bench's folder and the descriptors naming them there.
bool DialogPages(const FrontEnd::MenuTestBench& bench, std::string* pages)
{
    *pages = SampleText("Data/UI/FrontEnd.xml");
    for (const char* movie : {"dialog_dlc", "dialog_dlc_loading"}) {
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string source = std::string(QEL_SAMPLE_FILES) + "/Menu/" + movie + ".mwf.xml";
        if (!MovieXmlSource::BuildFile(source.c_str(), &bytes, &error)) {
            ADD_FAILURE() << source << ": " << error;
            return false;
        }
        const std::string named = std::string("Menu\\") + movie + ".mwf\"";
        const size_t at = pages->find(named);
        if (at == std::string::npos) {
            ADD_FAILURE() << named << " is not in the sample's pages";
            return false;
        }
        pages->replace(at, named.size(), bench.WriteFile(std::string(movie) + ".mwf", bytes) + "\"");
    }
    return true;
}

// The start-up flow's two downloadable-content states as the sample has them, in a flow of
// their own (the start-up's other states need the whole game).
std::string DlcFlow()
{
    const std::string flow = SampleText("Data/FSM/InitFlow.xml");
    std::string states;
    for (const char* name : {"DlcLoad", "DlcResult"}) {
        const std::regex state(std::string("<State Type=\"[A-Za-z]+\" Name=\"") + name + "\">[\\s\\S]*?</State>");
        std::smatch found;
        if (std::regex_search(flow, found, state)) states += found.str();
        else ADD_FAILURE() << name << " is not in the sample's start-up flow";
    }
    return "<F><FSM Type=\"MenuFSM\" Name=\"InitFlow\"><Property Name=\"EntryPoint\" Value=\"DlcLoad\"/>"
           "<Property Name=\"ExitTransition\" Value=\"EXIT_PROCEED\"/>" +
           states + "</FSM></F>";
}

ContentHelper::LoadResult Result(const std::u16string& folder, int32_t flags)
{
    ContentHelper::LoadResult r;
    r.flags = flags;
    r.package = ZUN::CObjectId("PACK");
    for (size_t i = 0; i < folder.size() && i < ContentHelper::kFolderLength; ++i) r.folder[i] = folder[i];
    return r;
}

// Installed packs as a list of results.
class Packs : public ContentHelper {
public:
    std::vector<LoadResult> results;
    int32_t ScanFolders() override { return int32_t(results.size()); }
    bool LoadAll(ILoadResult* listener) override
    {
        for (const LoadResult& r : results) listener->OnPackageResult(r);
        return true;
    }
};

struct DlcBench {
    explicit DlcBench(const char* prefix) : bench(prefix)
    {
        ContentHelper::SetInstance(&packs);
        std::string pages;
        ready = DialogPages(bench, &pages) && bench.LoadPages(pages) && bench.LoadFlow(DlcFlow());
    }
    ~DlcBench()
    {
        WorkingThread::GetInstance().Stop();
        ContentHelper::SetInstance(nullptr);
    }
    // Frames until the flow leaves `state` (at most `limit`), the worker's completions
    // handed over between them.
    void PlayWhileIn(const char* state, int limit)
    {
        for (int i = 0; i < limit && bench.GetStateName() == state; ++i) {
            engine.RunFrame();
            bench.Frame();
            ZUN::Sleep(1);
        }
    }
    // The flow took its exit label and went idle.
    bool Left() const
    {
        const std::string idle = ">__Idle__";
        for (const std::string& e : bench.GetFlowEvents())
            if (e.rfind("changed ", 0) == 0 && e.size() > idle.size() &&
                e.compare(e.size() - idle.size(), idle.size(), idle) == 0)
                return true;
        return false;
    }
    Widgets::View* Page(const char* name) const
    {
        for (int32_t p = 0; p < 10; ++p)
            if (bench.PageAt(p) && bench.PageAt(p)->GetName() == name) return bench.PageAt(p);
        return nullptr;
    }

    ZUN::CThreadManager engine;
    Packs packs;
    FrontEnd::MenuTestBench bench;
    bool ready = false;
};

std::u16string Shown(const Widgets::View* page, const char* path)
{
    const auto* label = dynamic_cast<const Widgets::Label*>(page->FindWidgetByPath(path));
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

} // namespace sample_dlc_test

using sample_dlc_test::DlcBench;

TEST(SampleDlcDialogs, LoadedAndFailedPacksShowBothListsThenTheStepEndsByItself)
{
    DlcBench dlc("sample_dlc_");
    ASSERT_TRUE(dlc.ready) << (dlc.bench.GetReports().empty() ? "" : dlc.bench.GetReports().front());
    for (const char16_t* folder : {u"Pack1", u"Pack2"})
        dlc.packs.results.push_back(sample_dlc_test::Result(folder, ContentHelper::kLoaded));
    for (const char16_t* folder : {u"Broken1", u"Broken2"})
        dlc.packs.results.push_back(sample_dlc_test::Result(folder, ContentHelper::kFailed));
    ASSERT_TRUE(WorkingThread::GetInstance().Start(&dlc.engine));
    ASSERT_TRUE(dlc.bench.Start("InitFlow"));
    dlc.bench.RunUntilRunning();
    ASSERT_NE(dlc.Page("DlcLoading"), nullptr) << "the loading dialog shows while the packs load";
    dlc.PlayWhileIn("DlcLoad", 600);
    ASSERT_EQ(dlc.bench.GetStateName(), "DlcResult");
    dlc.bench.RunUntilRunning();
    auto* result = dynamic_cast<DialogDlcResult*>(dlc.Page("DlcResult"));
    ASSERT_NE(result, nullptr) << "the sample's result page is the result view";
    EXPECT_EQ(result->GetPanel(), DialogDlcResult::Panel::kBoth);
    EXPECT_TRUE(result->FindWidget("MOV_dlc_dualrep")->IsVisible());
    EXPECT_FALSE(result->FindWidget("MOV_dlc_success")->IsVisible());
    EXPECT_TRUE(result->FindWidget("MOV_dlc_dualrep")->IsBound()) << "the sample's movie has the panel";
    EXPECT_EQ(sample_dlc_test::Shown(result, "MOV_dlc_dualrep/TXT_dlc_succ_00"), u"Pack1");
    EXPECT_EQ(sample_dlc_test::Shown(result, "MOV_dlc_dualrep/TXT_dlc_succ_01"), u"Pack2");
    EXPECT_TRUE(result->FindWidgetByPath("MOV_dlc_dualrep/TXT_dlc_succ_01")->IsBound());
    EXPECT_FALSE(result->FindWidgetByPath("MOV_dlc_dualrep/TXT_dlc_succ_02")->IsVisible());
    // Every name label of every panel is the page's and bound to the movie.
    for (const char* panel : {"MOV_dlc_success/TXT_dlc_", "MOV_dlc_fail/TXT_dlc_", "MOV_dlc_dualrep/TXT_dlc_succ_",
                              "MOV_dlc_dualrep/TXT_dlc_fail_"})
        for (int i = 0; i < DialogDlcResult::kShownNames; ++i) {
            const std::string path = panel + std::string(i < 10 ? "0" : "") + std::to_string(i);
            const Widgets::Widget* label = result->FindWidgetByPath(path);
            ASSERT_NE(label, nullptr) << path;
            EXPECT_TRUE(label->IsBound()) << path;
        }
    const auto* failed = dynamic_cast<const Widgets::Label*>(result->FindWidgetByPath("MOV_dlc_dualrep/TXT_info_fail"));
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->GetText().HasId(ZUN::CObjectId("DLC_CORRUPT_INFO_2"))) << "two failed";
    // The result stays (the state's own timer ends it after eight seconds of wall time);
    // its "PROCEED" ends the step.
    dlc.PlayWhileIn("DlcResult", 30);
    EXPECT_FALSE(dlc.Left());
    dlc.bench.SetScript({{dlc.bench.GetFrameCount(), FrontEnd::MenuTestBench::kLabel, "PROCEED"}});
    dlc.PlayWhileIn("DlcResult", 30);
    EXPECT_TRUE(dlc.Left());
}

TEST(SampleDlcDialogs, WithoutAnyPackInstalledTheStepIsSkippedAtOnce)
{
    DlcBench dlc("sample_nodlc_");
    ASSERT_TRUE(dlc.ready);
    ASSERT_TRUE(dlc.bench.Start("InitFlow"));
    dlc.bench.RunUntilRunning();
    dlc.PlayWhileIn("DlcLoad", 60);
    EXPECT_TRUE(dlc.Left());
    EXPECT_EQ(dlc.Page("DlcResult"), nullptr);
}
