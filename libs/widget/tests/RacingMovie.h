// A race overprint movie written with the movie writer, for the racing HUD widget tests and
// benchmark: a standings list of twelve lines and twelve own lines, a split-time bar, a split
// time, a speed read-out with its unit pictures, a gauge with two needles and the gear, and
// the pace-note strip.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/plixplayer/MovieActions.h"
#include "libs/plixplayer/MovieWriter.h"

namespace RacingTest {

constexpr int kLines = 12;
// Where the bar's ends stand in the bar clip (y, in the movie's units).
constexpr int32_t kBarEndY = -400;
constexpr int32_t kBarStartY = 100;

inline std::string Numbered(const char* format, int i)
{
    char name[40];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

// `lines` lines in each set; `needles` more needle pictures "IMG_needle_00" ... at the top.
inline std::vector<uint8_t> OverprintMovie(int lines = kLines, int needles = 0)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineEditText(1, 0, 0, 400, 20, "NoSuchFont", 200, 0xFFFFFFFFu, "");
    w.DefineShape(2, 0, 0, 10, 10, 0xFF00FF00u);
    auto place = [&w](uint16_t depth, uint16_t character, const std::string& name, int32_t y = 0) {
        MovieWriter::Place p;
        p.depth = depth;
        p.character = character;
        p.name = name;
        if (y != 0) {
            p.hasMatrix = true;
            p.matrix.ty = y;
        }
        w.PlaceObject2(p);
    };
    // A split time: its time text.
    w.BeginSprite(3);
    place(1, 1, "TXT_time");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    // A standings line.
    w.BeginSprite(4);
    place(1, 1, "TXT_opponent");
    place(2, 1, "TXT_number");
    place(3, 1, "TXT_pos");
    place(4, 2, "IMG_hot_seat");
    place(5, 3, "MOV_diff_time");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    // The standings list.
    w.BeginSprite(5);
    uint16_t depth = 1;
    for (int i = 0; i < lines; ++i) place(depth++, 4, Numbered("MOV_row%02d", i));
    for (int i = 0; i < lines; ++i) place(depth++, 4, Numbered("MOV_row_your%02d", i));
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    // An opponent marker: its position text.
    w.BeginSprite(6);
    place(1, 1, "TXT_pos");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    // The split-time bar: its ends first, then the sectors, the separators, the markers.
    w.BeginSprite(7);
    depth = 1;
    place(depth++, 2, "IMG_bar_end", kBarEndY);
    place(depth++, 2, "IMG_bar_start", kBarStartY);
    for (int i = 0; i < 5; ++i) {
        place(depth++, 2, Numbered("IMG_bar_%02d", i));
        place(depth++, 2, Numbered("IMG_gradientbar_%02d", i));
    }
    for (int i = 0; i < 4; ++i) place(depth++, 2, Numbered("IMG_tacca_%02d", i));
    for (int i = 0; i < 15; ++i) place(depth++, 6, Numbered("MOV_opponent_%02d", i));
    place(depth++, 6, "MOV_your_pos_SP");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    // A gauge with the engine and turbo needles and the gear.
    w.BeginSprite(8);
    place(1, 2, "IMG_lancetta");
    place(2, 2, "IMG_lancetta_turbo");
    place(3, 1, "TXT_gear");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    // The pace-note strip: three slots, each holding its sign.
    for (int i = 0; i < 3; ++i) {
        w.BeginSprite(uint16_t(9 + i));
        place(1, 2, Numbered("IMG_sign_%02d", i + 1));
        w.DoAction(MovieActions().Stop());
        w.ShowFrame();
        w.EndSprite();
    }
    w.BeginSprite(12);
    for (int i = 0; i < 3; ++i) place(uint16_t(1 + i), uint16_t(9 + i), Numbered("MOV_%02d", i + 1));
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.EndSprite();
    place(1, 5, "MOV_standings");
    place(2, 7, "MOV_split_bar");
    place(3, 3, "MOV_split");
    place(4, 1, "TXT_speed");
    place(5, 2, "IMG_kmh");
    place(6, 2, "IMG_mph");
    place(7, 8, "MOV_gauge");
    for (int i = 0; i < needles; ++i) place(uint16_t(8 + i), 2, Numbered("IMG_needle_%02d", i));
    place(100, 12, "MOV_arrows");
    for (int i = 0; i < 9; ++i) w.ShowFrame();
    // The overprint stands on its last frame; its clips play when told.
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    // An empty image when the writer failed: the movie does not open.
    if (w.Failed()) return {};
    return w.Finish(false);
}

} // namespace RacingTest
