// Writes movie files (".mwf") the player reads: the 53-byte header, then the tags of the
// main timeline and of sprites, in the order they are given. It checks what a movie needs
// to play as written: every character defined (or imported) before it is placed or
// exported, no label on a timeline's first frame (a label is found one frame after the last
// frame end before it), labels of at most 15 characters, and instance names of at most 23
// characters once the player has stripped their prefixes. Header fields whose meaning the
// player does not use are written as zeros. Finish() ends the main timeline with a frame
// labelled "FRM_MOVIE_END" and the End tag.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/MovieActions.h"
#include "libs/plixplayer/MovieBytes.h"

class MovieWriter {
public:
    static constexpr size_t kMaxLabel = 15;
    static constexpr size_t kMaxName = 23;

    // A 2-D transform: scale, rotate-skew and translation as the file stores them.
    struct Matrix {
        float a = 1, d = 1, b = 0, c = 0, tx = 0, ty = 0;
    };
    // A PlaceObject2 tag: each optional part written when set.
    struct Place {
        uint16_t depth = 1;
        uint16_t character = 0; // 0: modifies the object at the depth
        bool move = false;
        bool hasMatrix = false;
        Matrix matrix;
        bool hasColour = false;
        CXR_ZColorTransform colour;
        bool hasRatio = false;
        uint16_t ratio = 0;
        std::string name; // written when not empty
        bool hasClip = false;
        uint16_t clipDepth = 0;
    };
    struct ButtonRecord {
        uint8_t states = 0x0F; // 0x01 up, 0x02 over, 0x04 down, 0x08 hit test
        uint16_t character = 0;
        uint16_t depth = 1;
        Matrix matrix;
        CXR_ZColorTransform colour;
    };
    // Actions a button runs on the state changes whose bits are set: bit i is the button's
    // condition i (0 idle to over-down ... 4 over-down to over-up, i.e. released inside,
    // ... 7 idle to over-up, 8 over-down to idle).
    struct ButtonCondition {
        uint16_t conditions = 0;
        MovieActions actions;
    };
    static constexpr uint16_t kOnRelease = 1u << 4;

    MovieWriter(int32_t width, int32_t height, float frameRate);

    // Definitions (each false, with GetError(), when refused).
    bool DefineBitmap(uint16_t id, std::string_view texture, uint16_t width, uint16_t height);
    // A rectangle filled with one colour (0xRRGGBBAA).
    bool DefineShape(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgba);
    // A rectangle filled with a bitmap (clipped), for pictures.
    bool DefineBitmapShape(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t bitmap);
    bool DefineText(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view font,
                    uint32_t rgba, uint16_t height, std::string_view key);
    bool DefineEditText(uint16_t id, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view font,
                        uint16_t height, uint32_t rgba, std::string_view key);
    // A button showing its records, with one click action list (on release) when not empty.
    bool DefineButton(uint16_t id, const std::vector<ButtonRecord>& records, const MovieActions& onRelease);
    // A button with condition actions, in the given order.
    bool DefineButton(uint16_t id, const std::vector<ButtonRecord>& records, const std::vector<ButtonCondition>& conditions);
    // The sounds of a button's state changes (sound ids, 0 for none): focus lost, focus
    // taken, pressed, released.
    bool DefineButtonSound(uint16_t button, const uint16_t (&sounds)[4]);
    bool DefineSound(uint16_t id, std::string_view name);
    // A sprite's own timeline: its tags go between BeginSprite and EndSprite.
    bool BeginSprite(uint16_t id);
    bool EndSprite();
    bool Export(uint16_t id, std::string_view name);
    bool Import(std::string_view movie, const std::vector<std::pair<uint16_t, std::string>>& assets);

    // Frame contents of the current timeline.
    bool SetBackground(uint32_t rgba);
    bool PlaceObject(uint16_t id, uint16_t depth, const Matrix& m, const CXR_ZColorTransform* colour = nullptr);
    bool PlaceObject2(const Place& p);
    // A new object of `character` at `depth`, named, moved to (x, y).
    bool PlaceNamed(uint16_t depth, uint16_t character, std::string_view name, float x, float y);
    bool RemoveObject(uint16_t depth);
    bool FrameLabel(std::string_view label);
    bool DoAction(const MovieActions& actions);
    bool StartSound(uint16_t id);
    void ShowFrame();
    // Any tag as it is (tests of what the player refuses).
    void Tag(uint16_t code, const std::vector<uint8_t>& payload);

    // The whole file; empty when a refusal happened or a sprite is still open.
    std::vector<uint8_t> Finish(bool endFrame = true);
    const std::string& GetError() const { return m_sError; }
    bool Failed() const { return !m_sError.empty(); }

private:
    struct Timeline {
        MovieBytes tags;
        uint16_t frames = 0;
        uint16_t spriteId = 0;
    };
    bool Refuse(std::string what);
    bool Define(uint16_t id);
    bool Known(uint16_t id, const char* use);
    static void PutMatrix(MovieBytes& b, const Matrix& m) { b.Matrix(m.a, m.d, m.b, m.c, m.tx, m.ty); }
    Timeline& Current() { return m_aTimelines.back(); }

    int32_t m_iWidth, m_iHeight;
    float m_fRate;
    std::vector<Timeline> m_aTimelines;
    std::set<uint16_t> m_oDefined;
    uint16_t m_uiMaxId = 0;
    std::string m_sError;
};
