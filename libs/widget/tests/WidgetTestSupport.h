// What the widget tests share: a test page movie written with the movie writer, a view that
// hands the page's named objects to its widgets as a page view does, and behaviours that
// record what they see.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/widget/BehaviourInterface.h"
#include "libs/widget/Widget.h"

namespace WidgetTest {

// Frame 1 places the clip "Clip" (a four-frame sprite showing "Inner", its third frame
// labelled "Half") at (100, 50), the shape "Box" and the button "Btn"; frame 6 removes "Box"
// and frame 8 places it again; 30 frames in all.
inline std::vector<uint8_t> PageMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    w.BeginSprite(2);
    MovieWriter::Place inner;
    inner.character = 1;
    inner.name = "Inner";
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.ShowFrame();
    w.FrameLabel("Half");
    w.ShowFrame();
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::ButtonRecord record;
    record.character = 1;
    w.DefineButton(3, {record}, MovieActions());
    MovieWriter::Place clip;
    clip.character = 2;
    clip.name = "Clip";
    clip.hasMatrix = true;
    clip.matrix.tx = 100;
    clip.matrix.ty = 50;
    w.PlaceObject2(clip);
    MovieWriter::Place box;
    box.character = 1;
    box.depth = 2;
    box.name = "Box";
    w.PlaceObject2(box);
    MovieWriter::Place button;
    button.character = 3;
    button.depth = 3;
    button.name = "Btn";
    w.PlaceObject2(button);
    for (int i = 1; i <= 5; ++i) w.ShowFrame();
    w.RemoveObject(2);
    w.ShowFrame();
    w.ShowFrame();
    w.PlaceObject2(box);
    w.ShowFrame();
    for (int i = 8; i < 30; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// Top-level named objects go to the page's widgets and down their chains.
class PageView : public CXR_ZView {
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

// The player with the page movie open; the widgets given bind as it plays.
struct Page {
    static constexpr float kFrame = 1.0f / 30.0f;
    CXR_ZPlayer player;
    PageView* view = new PageView; // the movie's once opened
    CXR_ZFlashFile* movie = nullptr;
    int32_t key = 0;

    void Open(std::vector<CXR_ZCallbackInterface*> roots)
    {
        view->roots = std::move(roots);
        const std::vector<uint8_t> bytes = PageMovie();
        PageView* v = view;
        key = player.OpenMovieImage("Menu\\WidgetPage.mwf", bytes.data(), bytes.size(), true,
                                    [v](CXR_ZFlashFile*, const char*) { return v; });
        ASSERT_NE(0, key) << player.GetLastError();
        movie = player.FindMovie(key);
        Step();
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            player.Update(kFrame);
            player.Draw(kFrame);
        }
    }
    // Steps until the condition holds; false when it did not within `frames` frames.
    bool StepUntil(const std::function<bool()>& condition, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    CXR_ZPlacedObj* Find(const char* name) const { return movie->GetDisplayList()->FindPlacedByName(name); }
};

// Runs a function when the event fires.
class Call : public Widgets::IBehaviourInterface {
public:
    explicit Call(std::function<void()> f) : m_f(std::move(f)) {}
    void Execute() override { m_f(); }

private:
    std::function<void()> m_f;
};

// Records the event names it is registered under when they fire.
class Recorder {
public:
    std::vector<std::string> fired;
    Widgets::IBehaviourInterface* For(const std::string& name)
    {
        m_calls.emplace_back(std::make_unique<Call>([this, name] { fired.push_back(name); }));
        return m_calls.back().get();
    }

private:
    std::vector<std::unique_ptr<Call>> m_calls;
};

} // namespace WidgetTest
