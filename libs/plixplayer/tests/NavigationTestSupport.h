// A movie with buttons made by hand for the navigation tests: each button's character is a
// box that answers the ray, centre and point queries in stage units.
#pragma once
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObjName.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

namespace NavTest {

class Box : public CXR_ZCharacter {
public:
    Box(uint16_t id, CXR_ZCharacterMng* m, float l, float t, float r, float b)
        : CXR_ZCharacter(id, m), left(l), top(t), right(r), bottom(b)
    {
    }
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    // The entry point of the ray into the box (slabs), the origin when it starts inside.
    bool IntersectRayPlaced(const CXR_ZPlacedObj*, const ZUN::GVector2& o, const ZUN::GVector2& d,
                            ZUN::GVector2* nearest) const override
    {
        float t0 = 0.0f, t1 = 1e30f;
        const float lo[2] = {left, top}, hi[2] = {right, bottom}, org[2] = {o.x, o.y}, dir[2] = {d.x, d.y};
        for (int i = 0; i < 2; ++i) {
            if (dir[i] == 0.0f) {
                if (org[i] < lo[i] || org[i] > hi[i]) return false;
                continue;
            }
            float a = (lo[i] - org[i]) / dir[i], b = (hi[i] - org[i]) / dir[i];
            if (a > b) std::swap(a, b);
            if (a > t0) t0 = a;
            if (b < t1) t1 = b;
        }
        if (t0 > t1) return false;
        if (nearest) nearest->Set(o.x + d.x * t0, o.y + d.y * t0);
        return true;
    }
    bool HitTestPlaced(const CXR_ZPlacedObj*, const ZUN::GVector2& p) const override
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    bool GetMiddlePointPlaced(const CXR_ZPlacedObj*, ZUN::GVector2* out) const override
    {
        out->Set((left + right) * 0.5f, (top + bottom) * 0.5f);
        return true;
    }

    float left, top, right, bottom;
};

struct Movie {
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    CXR_ZNavigationMng* nav = nullptr;
    uint16_t nextId = 1;
    uint16_t nextDepth = 1;

    explicit Movie(CXR_ZView* view = nullptr)
    {
        movie = MovieTest::Open(player, MovieTest::EmptyFrames(2), view);
        nav = movie ? movie->GetNavigationMng() : nullptr;
    }
    // A button (a navigable object) named `name` over the box, at the next depth.
    CXR_ZNavigationObj* Button(const char* name, float l, float t, float r, float b, CXR_ZPlacedObj* parent = nullptr,
                               uint16_t depth = 0, uint16_t id = 0)
    {
        if (!id) id = nextId++;
        if (!movie->GetCharacterMng()->HasCharacter(id)) {
            auto* box = new Box(id, movie->GetCharacterMng(), l, t, r, b);
            EXPECT_TRUE(movie->GetCharacterMng()->AddCharacter(box));
        }
        auto* o = static_cast<CXR_ZNavigationObj*>(movie->NewPlacedObject(true, depth ? depth : nextDepth++, parent));
        o->SetCharacter(id);
        o->ApplyNameFlags(CXR_ZPlacedObjName::Parse(name));
        return o;
    }
    // A plain object (a sprite's place in the tree).
    CXR_ZPlacedObj* Holder(uint16_t depth, CXR_ZPlacedObj* parent = nullptr)
    {
        return movie->NewPlacedObject(false, depth, parent);
    }
    void Remove(CXR_ZPlacedObj* o)
    {
        o->Uninit();
        movie->ReleasePlacedObject(o);
    }
    void Post(int8_t code, uint8_t state = 0, int8_t pad = 0, uint8_t repeat = 0)
    {
        SInputMessage m;
        m.pad = pad;
        m.code = code;
        m.repeat = repeat;
        m.state = state;
        m.value = state == 0 ? 127 : 0;
        player.GetInputMng().QueueMessage(m);
    }
    // One frame of the navigation with the messages posted since the last.
    void Frame()
    {
        nav->Update();
        player.GetInputMng().ClearMessages();
    }
    CXR_ZPlacedObj* Focus() const { return nav->GetFocusObject(); }
};

} // namespace NavTest
