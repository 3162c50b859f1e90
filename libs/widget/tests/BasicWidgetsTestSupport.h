// What the basic widget tests share: a page of edit texts, shapes and buttons written with
// the movie writer, opened in a player whose view hands named objects to the widgets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/widget/tests/WidgetTestSupport.h"

namespace WidgetTest {

// Edit texts "TXT" (a 200 x 20 box, authored text key "AUTHORED") and "TXT_empty" (no
// authored text), the shape "Pic", the button "Btn" with the label "TXT_menu" and the icon
// "IMG_icon" inside (the shape "Pic" alone placed away from x 0), a clip "Bar" holding
// "IMG_slider" and "MOV_bar_1" to "MOV_bar_3", a clip "Clock" holding the edit texts
// "TXT_time" and "TXT_title", a clip "Frame" holding the five parts of a box.
inline std::vector<uint8_t> WidgetMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    // Height 10: the fields draw the page's 10 x 10 font at its own size.
    w.DefineEditText(1, 0, 0, 200, 20, "NoSuchFont", 10, 0xFFFFFFFFu, "AUTHORED");
    w.DefineEditText(2, 0, 0, 4000, 400, "NoSuchFont", 10, 0xFFFFFFFFu, "");
    w.DefineShape(3, 0, 0, 200, 200, 0xFF00FF00u);
    // A button whose shape holds the label and the icon.
    w.BeginSprite(4);
    MovieWriter::Place inner;
    inner.character = 2;
    inner.name = "TXT_menu";
    w.PlaceObject2(inner);
    inner.depth = 2;
    inner.character = 3;
    inner.name = "IMG_icon";
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::ButtonRecord record;
    record.character = 4;
    w.DefineButton(5, {record}, MovieActions());
    w.BeginSprite(6);
    MovieWriter::Place part;
    part.character = 3;
    part.name = "IMG_slider";
    w.PlaceObject2(part);
    for (uint16_t i = 1; i <= 3; ++i) {
        part.depth = uint16_t(i + 1);
        part.name = "MOV_bar_" + std::to_string(i);
        w.PlaceObject2(part);
    }
    w.ShowFrame();
    w.EndSprite();
    w.BeginSprite(7);
    MovieWriter::Place clock;
    clock.character = 2;
    clock.name = "TXT_time";
    w.PlaceObject2(clock);
    clock.depth = 2;
    clock.name = "TXT_title";
    w.PlaceObject2(clock);
    w.ShowFrame();
    w.EndSprite();
    // A frame: left and right edges 10 wide beside a centre 100 x 20, a top and a bottom 5
    // high over and under it.
    w.DefineShape(8, 0, 0, 10, 20, 0xFF000000u);
    w.DefineShape(9, 0, 0, 100, 20, 0xFF000000u);
    w.DefineShape(10, 0, 0, 100, 5, 0xFF000000u);
    w.BeginSprite(11);
    struct PartRow {
        const char* name;
        uint16_t character;
        int32_t x, y;
    };
    const PartRow parts[] = {{"MOV_left", 8, 0, 0},  {"MOV_Center", 9, 10, 0}, {"MOV_right", 8, 110, 0},
                             {"MOV_top", 10, 10, -5}, {"MOV_bottom", 10, 10, 20}};
    uint16_t depth = 1;
    for (const PartRow& r : parts) {
        MovieWriter::Place p;
        p.depth = depth++;
        p.character = r.character;
        p.name = r.name;
        p.hasMatrix = true;
        p.matrix.tx = r.x;
        p.matrix.ty = r.y;
        w.PlaceObject2(p);
    }
    w.ShowFrame();
    w.EndSprite();
    const char* names[] = {"TXT", "TXT_empty", "Pic", "Btn", "Bar", "Clock", "Frame"};
    const uint16_t characters[] = {1, 2, 3, 5, 6, 7, 11};
    for (uint16_t i = 0; i < 7; ++i) {
        MovieWriter::Place p;
        p.depth = uint16_t(i + 1);
        p.character = characters[i];
        p.name = names[i];
        if (i == 2) { // the picture stands apart from the shapes inside the others
            p.hasMatrix = true;
            p.matrix.tx = 400;
        }
        w.PlaceObject2(p);
    }
    for (int i = 0; i < 10; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// The widget movie open with the widgets given; fonts in memory for its edit texts.
struct WidgetPage {
    static constexpr float kFrame = 1.0f / 30.0f;
    CXR_ZPlayer player;
    PageView* view = new PageView; // the movie's once opened
    CXR_ZFlashFile* movie = nullptr;
    CXR_ZFont* font = nullptr;

    void Open(std::vector<CXR_ZCallbackInterface*> roots)
    {
        view->roots = std::move(roots);
        const std::vector<uint8_t> bytes = WidgetMovie();
        PageView* v = view;
        const int32_t key = player.OpenMovieImage("Menu\\WidgetBasics.mwf", bytes.data(), bytes.size(), true,
                                                  [v](CXR_ZFlashFile*, const char*) { return v; });
        ASSERT_NE(0, key) << player.GetLastError();
        movie = player.FindMovie(key);
        movie->GetParser()->Parse(nullptr);
        for (uint16_t id : {1, 2}) {
            auto* field = dynamic_cast<CXR_ZEditText*>(movie->GetCharacterMng()->GetCharacter(id));
            ASSERT_NE(field, nullptr);
            field->SetFont(TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.'+-/", 10, 10));
        }
        Step();
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            player.Update(kFrame);
            player.Draw(kFrame);
        }
    }
    CXR_ZPlacedObj* Find(const char* name) const { return movie->GetDisplayList()->FindPlacedByName(name); }
    CXR_ZEditText* Field(const char* name) const
    {
        CXR_ZPlacedObj* o = Find(name);
        return o ? dynamic_cast<CXR_ZEditText*>(o->GetCharacter()) : nullptr;
    }
};

// Records the scroll notifications an object sends.
class NotifyRecorder : public IObject {
public:
    struct Heard {
        int32_t event;
        int32_t direction;
    };
    std::vector<Heard> heard;
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        heard.push_back({event, int32_t(intptr_t(argument))});
    }
};

} // namespace WidgetTest
