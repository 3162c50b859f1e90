// What the movie tests share: a per-process folder for movie files, and views that record
// what a movie tells them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/View.h"

namespace MovieTest {

// This process's own folder for movie files, under the program's temporary folder, which
// goes with the process: runs side by side (plain and sanitizer) never meet.
inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::path(QelTest::TempFolder()) / "plixplayer_tests";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path p = Folder() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
}

// Records labels and transitions; answers the movie's end with `endAnswer`.
class RecordingView : public CXR_ZView {
public:
    std::vector<std::string>* labels = nullptr;
    int32_t endAnswer = -1;
    int* transitions = nullptr;
    void Release() override { delete this; }
    int32_t OnFrameLabel(const char* label) override
    {
        if (labels) labels->push_back(label);
        return 0;
    }
    int32_t OnTransition(CXR_ZTransitionSlot&) override
    {
        if (transitions) ++*transitions;
        return endAnswer;
    }
};

} // namespace MovieTest

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"

namespace MovieTest {

// Opens movie bytes in the player (with a view when given); the movie, or null.
inline CXR_ZFlashFile* Open(CXR_ZPlayer& player, const std::vector<uint8_t>& bytes, CXR_ZView* view = nullptr,
                            const char* name = "Menu\\Test.mwf")
{
    CXR_ZViewFactory factory;
    if (view) factory = [view](CXR_ZFlashFile*, const char*) { return view; };
    const int32_t key = player.OpenMovieImage(name, bytes.data(), bytes.size(), true, factory);
    EXPECT_NE(0, key) << player.GetLastError();
    return key ? player.FindMovie(key) : nullptr;
}

// Writes a movie's XML source into the test folder under `fileName`, builds it, opens it in
// the player and parses its first frame; the movie, or null.
inline CXR_ZFlashFile* OpenSource(CXR_ZPlayer& player, const char* fileName, const std::string& xml)
{
    const std::filesystem::path path = Folder() / fileName;
    std::ofstream(path) << xml;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(MovieXmlSource::BuildFile(path.string().c_str(), &bytes, &error)) << error;
    CXR_ZFlashFile* movie = Open(player, bytes);
    if (movie) movie->GetParser()->Parse(nullptr);
    return movie;
}

// A movie of `frames` empty frames at 30 frames a second.
inline std::vector<uint8_t> EmptyFrames(int frames)
{
    MovieWriter w(1280, 720, 30.0f);
    for (int i = 0; i < frames; ++i) w.ShowFrame();
    return w.Finish(false);
}

// The top-level object at a depth, or null.
inline CXR_ZPlacedObj* AtDepth(CXR_ZFlashFile* movie, uint16_t depth)
{
    for (CXR_ZPlacedObj* o = movie->GetDisplayList()->GetFirstObject(); o; o = o->GetNext())
        if (o->GetDepth() == depth) return o;
    return nullptr;
}

inline bool HasReport(const CXR_ZFlashFile* movie, const std::string& part)
{
    for (const std::string& r : movie->GetReports())
        if (r.find(part) != std::string::npos) return true;
    return false;
}

} // namespace MovieTest
