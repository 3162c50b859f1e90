// What the sample's page tests share: the sample's files read as text, its movies built into
// the bench's folder with the descriptors naming them there, the menus' list models
// published, and the main menu's flow entered on one of its states.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "game/dataviews/PTK_ModelFactory.h"
#include "game/menu/testing/MenuTestBench.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/widget/IModelFactory.h"

namespace SampleMenuFiles {

inline std::string SampleText(const std::string& relative)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The descriptors' movie names point at the movies built into the bench's folder.
inline bool BuildMovies(FrontEnd::MenuTestBench& bench, std::string& pages, std::initializer_list<const char*> movies)
{
    for (const char* movie : movies) {
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string source = std::string(QEL_SAMPLE_FILES) + "/Menu/" + movie + ".mwf.xml";
        if (!MovieXmlSource::BuildFile(source.c_str(), &bytes, &error)) {
            ADD_FAILURE() << source << ": " << error;
            return false;
        }
        const std::string path = bench.WriteFile(std::string(movie) + ".mwf", bytes);
        const std::string named = std::string("Menu\\") + movie + ".mwf";
        const size_t at = pages.find(named);
        if (at == std::string::npos) {
            ADD_FAILURE() << named << " is not in the pages";
            return false;
        }
        pages.replace(at, named.size(), path);
    }
    return true;
}

// The menus' list models, as the game director publishes them, while it lives.
struct PublishedModels {
    PublishedModels() { SetModelFactory(PTK_ModelFactory::GetInstance()); }
    ~PublishedModels() { SetModelFactory(nullptr); }
};

// The menus' pads, the front end's pages with the nav bar and the options pages with the
// movie of one of them, and the main menu's flow entered on `state` (the bench has no save
// system, whose state loads the progression first in the game). False, with the reason
// reported, when a step fails.
inline bool OpenOptionsPage(FrontEnd::MenuTestBench& bench, const char* movie, const char* state)
{
    std::string error;
    if (!bench.LoadActionMaps(SampleText("Data/JoyMenuScript.tml"), &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    std::string frontEnd = SampleText("Data/UI/FrontEnd.xml");
    std::string options = SampleText("Data/UI/OptionsPages.xml");
    if (!BuildMovies(bench, frontEnd, {"nav_bar"}) || !BuildMovies(bench, options, {movie})) return false;
    if (!bench.LoadPages(frontEnd) || !bench.LoadPages(options)) {
        ADD_FAILURE() << (bench.GetReports().empty() ? "pages refused" : bench.GetReports().front());
        return false;
    }
    std::string flow = SampleText("Data/FSM/MainMenu.xml");
    const std::string entry = "<Property Name=\"EntryPoint\" Value=\"LoadProgression\"/>";
    const size_t where = flow.find(entry);
    if (where == std::string::npos) {
        ADD_FAILURE() << "the main menu's flow has no entry state to replace";
        return false;
    }
    flow.replace(where, entry.size(), std::string("<Property Name=\"EntryPoint\" Value=\"") + state + "\"/>");
    if (!bench.LoadFlow(flow) || !bench.Start("MainMenu")) return false;
    bench.RunUntilRunning();
    if (bench.GetStateName() != state) {
        ADD_FAILURE() << "the flow runs " << bench.GetStateName() << ", not " << state;
        return false;
    }
    return true;
}

// The position of the layer showing the page of that name; -1 when none does.
inline int32_t PositionOf(const FrontEnd::MenuTestBench& bench, const char* page)
{
    for (int32_t p = 0; p < 10; ++p)
        if (bench.PageAt(p) && bench.PageAt(p)->GetName() == page) return p;
    return -1;
}

} // namespace SampleMenuFiles
