#include <tuple>

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/MovieBytes.h"
#include "libs/plixplayer/TagHeader.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {
ZUN::GVector2 V(float x, float y) { return ZUN::GVector2{x, y}; }
} // namespace

TEST(Geometry, RectangleUnionAndTransform)
{
    const CXR_ZRect empty;
    const CXR_ZRect a{0, 0, 10, 10}, b{5, -5, 20, 8};
    const CXR_ZRect u1 = CXR_ZCharacter::Union(empty, a);
    EXPECT_EQ(10.0f, u1.right);
    EXPECT_EQ(0.0f, u1.left);
    const CXR_ZRect u2 = CXR_ZCharacter::Union(a, b);
    EXPECT_EQ(-5.0f, u2.top);
    EXPECT_EQ(20.0f, u2.right);
    EXPECT_EQ(10.0f, u2.bottom);
    EXPECT_TRUE(CXR_ZCharacter::Union(empty, empty).IsEmpty());
    ZUN::GMatrix m;
    m.SetIdentity();
    m.m[0][0] = 2;
    m.m[1][1] = 3;
    m.m[0][1] = 0.5f; // rotation is ignored
    m.m[3][0] = 100;
    m.m[3][1] = 50;
    const CXR_ZRect t = CXR_ZCharacter::Transform(a, m);
    EXPECT_EQ(100.0f, t.left);
    EXPECT_EQ(50.0f, t.top);
    EXPECT_EQ(120.0f, t.right);
    EXPECT_EQ(80.0f, t.bottom);
}

TEST(Geometry, QuadraticEquations)
{
    struct Case {
        float a, b, c;
        bool ok;
        float r1, r2;
    };
    const Case cases[] = {
        {1, -3, 2, true, 2, 1},  // (t - 1)(t - 2)
        {0, 2, -4, true, 2, 2},  // linear: both roots the one
        {0, 0, 1, false, 0, 0},  // no equation
        {1, 0, 1, false, 0, 0},  // no real root
    };
    for (const Case& c : cases) {
        float r1 = 0, r2 = 0;
        EXPECT_EQ(c.ok, CXR_ZCharacter::SolveEquation2(c.a, c.b, c.c, &r1, &r2)) << c.a << " " << c.b << " " << c.c;
        if (c.ok) {
            EXPECT_FLOAT_EQ(c.r1, r1);
            EXPECT_FLOAT_EQ(c.r2, r2);
        }
    }
}

TEST(Geometry, PointsInPolygonsByTheEvenOddRule)
{
    const ZUN::GVector2 square[] = {V(0, 0), V(10, 0), V(10, 10), V(0, 10)};
    const ZUN::GVector2 notch[] = {V(0, 0), V(10, 0), V(10, 10), V(5, 2), V(0, 10)};
    EXPECT_TRUE(CXR_ZCharacter::PointInPolygon(square, 4, 5, 5));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(square, 4, 15, 5));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(square, 4, 5, -1));
    EXPECT_TRUE(CXR_ZCharacter::PointInPolygon(notch, 5, 5, 1));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(notch, 5, 5, 8));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(square, 0, 5, 5));
}

TEST(Geometry, RaysAgainstSegmentsAndCurves)
{
    ZUN::GVector2 hit;
    EXPECT_TRUE(CXR_ZCharacter::SegmentIntersection(V(0, 5), V(1, 0), V(10, 0), V(10, 10), &hit));
    EXPECT_FLOAT_EQ(10.0f, hit.x);
    EXPECT_FLOAT_EQ(5.0f, hit.y);
    EXPECT_TRUE(CXR_ZCharacter::SegmentIntersection(V(5, 0), V(0, 2), V(0, 10), V(10, 10), &hit)) << "a vertical ray";
    EXPECT_FLOAT_EQ(10.0f, hit.y);
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 5), V(-1, 0), V(10, 0), V(10, 10), nullptr)) << "behind";
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 15), V(1, 0), V(10, 0), V(10, 10), nullptr)) << "past the end";
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 0), V(1, 0), V(0, 1), V(10, 1), nullptr)) << "parallel";
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 0), V(0, 0), V(0, 1), V(10, 1), nullptr)) << "no direction";
    // The curve from (0, 0) over (5, 10) to (10, 0) peaks at y = 5 for x = 5.
    EXPECT_TRUE(CXR_ZCharacter::CurveIntersection(V(5, -20), V(0, 1), V(0, 0), V(5, 10), V(10, 0), &hit));
    EXPECT_FLOAT_EQ(5.0f, hit.x);
    EXPECT_FLOAT_EQ(5.0f, hit.y);
    // A horizontal line at y = 3.2 meets it twice; the hit nearer to the point wins.
    EXPECT_TRUE(CXR_ZCharacter::CurveIntersection(V(9, 3.2f), V(1, 0), V(0, 0), V(5, 10), V(10, 0), &hit));
    EXPECT_FLOAT_EQ(8.0f, hit.x);
    EXPECT_FALSE(CXR_ZCharacter::CurveIntersection(V(0, 7), V(1, 0), V(0, 0), V(5, 10), V(10, 0), nullptr));
}

TEST(Geometry, ASpritesBoundsUniteItsPlacementsAndItsChildren)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 20, 0xFFFFFFFFu);
    w.BeginSprite(2);
    MovieWriter::Place a;
    a.character = 1;
    a.hasMatrix = true;
    a.matrix.tx = 100;
    w.PlaceObject2(a);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place s;
    s.character = 2;
    s.name = "Clip";
    s.hasMatrix = true;
    s.matrix.a = 2;
    s.matrix.tx = 5;
    w.PlaceObject2(s);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* clip = movie->GetDisplayList()->FindPlacedByName("Clip");
    ASSERT_NE(nullptr, clip);
    CXR_ZRect own, placed;
    clip->GetCharacter()->GetBounds(nullptr, &own, false);
    EXPECT_EQ(100.0f, own.left);
    EXPECT_EQ(110.0f, own.right);
    EXPECT_EQ(20.0f, own.bottom);
    clip->GetCharacter()->GetBounds(clip, &placed, false);
    EXPECT_EQ(205.0f, placed.left); // 100 * 2 + 5
    EXPECT_EQ(225.0f, placed.right);
    ZUN::GMatrix shift;
    shift.SetIdentity();
    shift.m[3][1] = 7;
    clip->SetTransformOverride(&shift);
    clip->GetCharacter()->GetBounds(clip, &placed, true);
    EXPECT_EQ(7.0f, placed.top);
    clip->SetTransformOverride(nullptr);
}

namespace {

// A character hit inside its square of side 10 at its placed object's translation.
class SquareCharacter : public CXR_ZCharacter {
public:
    using CXR_ZCharacter::CXR_ZCharacter;
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    bool HitTestPlaced(const CXR_ZPlacedObj* p, const ZUN::GVector2& q) const override
    {
        const float x = q.x - p->GetLocalMatrix().m[3][0], y = q.y - p->GetLocalMatrix().m[3][1];
        return x >= 0 && x <= 10 && y >= 0 && y <= 10;
    }
    bool IntersectRayPlaced(const CXR_ZPlacedObj* p, const ZUN::GVector2&, const ZUN::GVector2&,
                            ZUN::GVector2* out) const override
    {
        if (out) out->Set(p->GetLocalMatrix().m[3][0], p->GetLocalMatrix().m[3][1]);
        return true;
    }
    bool GetMiddlePointPlaced(const CXR_ZPlacedObj* p, ZUN::GVector2* out) const override
    {
        out->Set(p->GetLocalMatrix().m[3][0] + 5, p->GetLocalMatrix().m[3][1] + 5);
        return true;
    }
};

} // namespace

TEST(Geometry, ASpriteIsHitWhereItsChildrenAre)
{
    // Sprite 2 places character 30 (a stand-in square the test stores) at (20, 0) and (100, 40).
    MovieWriter w(1280, 720, 30.0f);
    w.BeginSprite(2);
    for (const auto& [depth, x, y] : {std::tuple{1, 20.0f, 0.0f}, std::tuple{2, 100.0f, 40.0f}}) {
        MovieBytes place;
        place.U16(30).U16(uint16_t(depth)).Matrix(1, 1, 0, 0, x, y);
        w.Tag(kTagPlaceObject, place.Get());
    }
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place clip;
    clip.character = 2;
    clip.name = "Clip";
    w.PlaceObject2(clip);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    ASSERT_TRUE(movie->GetCharacterMng()->AddCharacter(new SquareCharacter(30, movie->GetCharacterMng())));
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* clipObject = movie->GetDisplayList()->FindPlacedByName("Clip");
    ASSERT_NE(nullptr, clipObject);
    const CXR_ZCharacter* sprite = clipObject->GetCharacter();
    EXPECT_TRUE(sprite->HitTestPlaced(clipObject, V(25, 5)));
    EXPECT_TRUE(sprite->HitTestPlaced(clipObject, V(105, 45)));
    EXPECT_FALSE(sprite->HitTestPlaced(clipObject, V(60, 5)));
    ZUN::GVector2 nearest, middle;
    EXPECT_TRUE(sprite->IntersectRayPlaced(clipObject, V(0, 0), V(1, 0), &nearest));
    EXPECT_FLOAT_EQ(20.0f, nearest.x) << "the hit nearest the origin";
    EXPECT_TRUE(sprite->GetMiddlePointPlaced(clipObject, &middle));
    EXPECT_FLOAT_EQ(65.0f, middle.x); // (25 + 105) / 2
    EXPECT_FLOAT_EQ(25.0f, middle.y); // (5 + 45) / 2
    ZUN::GVector2 untouched{-1, -1};
    clipObject->RemoveChildren();
    EXPECT_FALSE(sprite->GetMiddlePointPlaced(clipObject, &untouched));
    EXPECT_FLOAT_EQ(-1.0f, untouched.x);
}
