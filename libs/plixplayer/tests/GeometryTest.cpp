/*
 * Checks the geometry the player uses to find things on the stage: first the static helpers for
 * rectangles, roots, polygons and rays, then the bounds, hit tests, ray hits and middle points of
 * placed characters. The later tests build small movies in memory, run them so that the display
 * list fills, look an object up by name and question its character, passing the placed object
 * along because that carries the position. Expected numbers are in stage units with y growing
 * downwards. The last test builds a shape and a text by hand and gives them a matrix directly.
 */
#include <tuple>

#include "libs/plixplayer/Button.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/MovieBytes.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Shape.h"
#include "libs/plixplayer/TagHeader.h"
#include "libs/plixplayer/Text.h"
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
    // An empty rectangle adds nothing, so the union is a itself. For a and b each side is taken on
    // its own: top -5 and right 20 come from b, bottom 10 from a.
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
    // Scale comes first, then translation: right is 10 * 2 + 100 = 120 and bottom is 10 * 3 + 50 =
    // 80. Had the 0.5 off the diagonal counted, bottom would be 85.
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
    // The order of the roots matters: for t * t - 3t + 2 the larger root, 2, is expected first.
    // With a = 0 the equation 2t - 4 = 0 has the single root 2, which must be written to both
    // outputs so that a caller can read either.
    const Case cases[] = {
        {1, -3, 2, true, 2, 1},  // (t - 1)(t - 2)
        {0, 2, -4, true, 2, 2},  // linear: both roots the one
        {0, 0, 1, false, 0, 0},  // no equation
        {1, 0, 1, false, 0, 0},  // no real root
    };
    for (const Case& c : cases) {
        float r1 = 0, r2 = 0;
        EXPECT_EQ(c.ok, CXR_ZCharacter::SolveEquation2(c.a, c.b, c.c, &r1, &r2)) << c.a << " " << c.b << " " << c.c;
        // Without a solution only the return value is checked; the outputs carry no meaning then.
        if (c.ok) {
            EXPECT_FLOAT_EQ(c.r1, r1);
            EXPECT_FLOAT_EQ(c.r2, r2);
        }
    }
}

TEST(Geometry, PointsInPolygonsByTheEvenOddRule)
{
    const ZUN::GVector2 square[] = {V(0, 0), V(10, 0), V(10, 10), V(0, 10)};
    // The vertex (5, 2) cuts a wedge into the square from the side of large y. At y = 8 the wedge
    // runs from x = 1.25 to 8.75, so going right from (5, 8) crosses edges at 8.75 and 10: an even
    // count, outside. From (5, 1), below the tip in value, only x = 10 is crossed: inside.
    const ZUN::GVector2 notch[] = {V(0, 0), V(10, 0), V(10, 10), V(5, 2), V(0, 10)};
    EXPECT_TRUE(CXR_ZCharacter::PointInPolygon(square, 4, 5, 5));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(square, 4, 15, 5));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(square, 4, 5, -1));
    EXPECT_TRUE(CXR_ZCharacter::PointInPolygon(notch, 5, 5, 1));
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(notch, 5, 5, 8));
    // With a count of 0 there is no polygon, so no point is inside, whatever the array holds.
    EXPECT_FALSE(CXR_ZCharacter::PointInPolygon(square, 0, 5, 5));
}

TEST(Geometry, RaysAgainstSegmentsAndCurves)
{
    ZUN::GVector2 hit;
    EXPECT_TRUE(CXR_ZCharacter::SegmentIntersection(V(0, 5), V(1, 0), V(10, 0), V(10, 10), &hit));
    EXPECT_FLOAT_EQ(10.0f, hit.x);
    EXPECT_FLOAT_EQ(5.0f, hit.y);
    // The direction need not have unit length: (0, 2) reaches y = 10 after 5 steps.
    EXPECT_TRUE(CXR_ZCharacter::SegmentIntersection(V(5, 0), V(0, 2), V(0, 10), V(10, 10), &hit)) << "a vertical ray";
    EXPECT_FLOAT_EQ(10.0f, hit.y);
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 5), V(-1, 0), V(10, 0), V(10, 10), nullptr)) << "behind";
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 15), V(1, 0), V(10, 0), V(10, 10), nullptr)) << "past the end";
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 0), V(1, 0), V(0, 1), V(10, 1), nullptr)) << "parallel";
    EXPECT_FALSE(CXR_ZCharacter::SegmentIntersection(V(0, 0), V(0, 0), V(0, 1), V(10, 1), nullptr)) << "no direction";
    // The curve from (0, 0) over (5, 10) to (10, 0) peaks at y = 5 for x = 5.
    EXPECT_TRUE(CXR_ZCharacter::CurveIntersection(V(5, -20), V(0, 1), V(0, 0), V(5, 10), V(10, 0), &hit));
    // The curve is x = 10t, y = 20t(1 - t), so x = 5 means t = 0.5 and y = 5.
    EXPECT_FLOAT_EQ(5.0f, hit.x);
    EXPECT_FLOAT_EQ(5.0f, hit.y);
    // A horizontal line at y = 3.2 meets it twice; the hit nearer to the point wins.
    EXPECT_TRUE(CXR_ZCharacter::CurveIntersection(V(9, 3.2f), V(1, 0), V(0, 0), V(5, 10), V(10, 0), &hit));
    // 20t(1 - t) = 3.2 gives t = 0.2 and 0.8, so x = 2 and 8. From x = 9 the distances are 7 and
    // 1, so 8 wins. Both hits lie against the direction (1, 0): unlike the segment test above,
    // this one treats the direction as a whole line.
    EXPECT_FLOAT_EQ(8.0f, hit.x);
    // The curve never rises above y = 5, so at y = 7 the quadratic has no real root.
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
    // Runs the first frame, which places Clip; the lookup by name must come after it.
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* clip = movie->GetDisplayList()->FindPlacedByName("Clip");
    ASSERT_NE(nullptr, clip);
    CXR_ZRect own, placed;
    // Without a placed object the bounds stay in the sprite's own units: the shape of 10 x 20
    // moved right by 100. Given the clip, its scale and translation are applied as well.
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
    // With the override set and the last argument true, the top moves from 0 to the override's 7.
    clip->GetCharacter()->GetBounds(clip, &placed, true);
    EXPECT_EQ(7.0f, placed.top);
    // Taken back so that the clip has no override left when shift goes out of scope.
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
    // The four edges count as inside. Only the object's own translation is subtracted, so q must
    // be in the coordinates of the sprite that holds it.
    bool HitTestPlaced(const CXR_ZPlacedObj* p, const ZUN::GVector2& q) const override
    {
        const float x = q.x - p->GetLocalMatrix().m[3][0], y = q.y - p->GetLocalMatrix().m[3][1];
        return x >= 0 && x <= 10 && y >= 0 && y <= 10;
    }
    // Ignores the ray and reports a hit at the object's corner, so a test sees purely how the
    // parent chooses among its children's hits.
    bool IntersectRayPlaced(const CXR_ZPlacedObj* p, const ZUN::GVector2&, const ZUN::GVector2&,
                            ZUN::GVector2* out) const override
    {
        if (out) out->Set(p->GetLocalMatrix().m[3][0], p->GetLocalMatrix().m[3][1]);
        return true;
    }
    // Unlike the ray answer, this one needs a place to write to: out must not be null.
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
    // The placements are written as raw tags: character, depth, then a matrix of unit scale, no
    // skew and the translation. Each has its own depth so that both stay on the sprite's list.
    for (const auto& [depth, x, y] : {std::tuple{1, 20.0f, 0.0f}, std::tuple{2, 100.0f, 40.0f}}) {
        MovieBytes place;
        place.U16(30).U16(uint16_t(depth)).Matrix(1, 1, 0, 0, x, y);
        w.Tag(kTagPlaceObject, place.Get());
    }
    w.ShowFrame();
    w.EndSprite();
    // Clip gets no matrix, so stage and sprite coordinates are the same numbers in the checks
    // below.
    MovieWriter::Place clip;
    clip.character = 2;
    clip.name = "Clip";
    w.PlaceObject2(clip);
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    // The movie's data never defines character 30. It has to be stored before Parse runs the
    // placements that refer to it.
    ASSERT_TRUE(movie->GetCharacterMng()->AddCharacter(new SquareCharacter(30, movie->GetCharacterMng())));
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* clipObject = movie->GetDisplayList()->FindPlacedByName("Clip");
    ASSERT_NE(nullptr, clipObject);
    const CXR_ZCharacter* sprite = clipObject->GetCharacter();
    EXPECT_TRUE(sprite->HitTestPlaced(clipObject, V(25, 5)));
    EXPECT_TRUE(sprite->HitTestPlaced(clipObject, V(105, 45)));
    // (60, 5) lies within the rectangle around both squares, 20 to 110 by 0 to 50, but in neither
    // square. A test against the sprite's bounds alone would wrongly accept it.
    EXPECT_FALSE(sprite->HitTestPlaced(clipObject, V(60, 5)));
    ZUN::GVector2 nearest, middle;
    // The children report (20, 0) and (100, 40). Seen from (0, 0) the first is 20 away and the
    // second about 108, so the first is returned.
    EXPECT_TRUE(sprite->IntersectRayPlaced(clipObject, V(0, 0), V(1, 0), &nearest));
    EXPECT_FLOAT_EQ(20.0f, nearest.x) << "the hit nearest the origin";
    EXPECT_TRUE(sprite->GetMiddlePointPlaced(clipObject, &middle));
    EXPECT_FLOAT_EQ(65.0f, middle.x); // (25 + 105) / 2
    EXPECT_FLOAT_EQ(25.0f, middle.y); // (5 + 45) / 2
    // With its children gone the sprite has no middle. It must return false and leave the output
    // alone, which the -1 shows.
    ZUN::GVector2 untouched{-1, -1};
    clipObject->RemoveChildren();
    EXPECT_FALSE(sprite->GetMiddlePointPlaced(clipObject, &untouched));
    EXPECT_FLOAT_EQ(-1.0f, untouched.x);
}

namespace {

// A page of the shapes the menus are drawn with: a box of 360 x 56 at (100, 200), a text
// field of bounds (16, 8)-(344, 48) at (460, 360), and a button at (0, 500) whose hit area
// (the box) is drawn only while it is idle, a lighter box when focused or pressed.
CXR_ZFlashFile* OutlinePage(CXR_ZPlayer& player)
{
    // On the stage the box covers (100, 200) to (460, 256), the field (476, 368) to (804, 408) and
    // the button (0, 500) to (360, 556). The field's bounds do not start at its origin, so code
    // that drops the offset (16, 8) gives other numbers.
    return OpenSource(player, "Outlines.mwf.xml", R"(<movie width="1280" height="720" rate="30">
  <shape id="1" rect="0 0 360 56" color="204060E0"/>
  <shape id="2" rect="0 0 360 56" color="4080C0F0"/>
  <edittext id="3" rect="16 8 344 48" font="Main" color="FFFFFFFF" height="24" key="BACK"/>
  <button id="4">
    <record char="1" depth="1" states="9"/>
    <record char="2" depth="1" states="6"/>
  </button>
  <frame>
    <place depth="1" char="1" name="Box" x="100" y="200"/>
    <place depth="2" char="3" name="Field" x="460" y="360"/>
    <place depth="3" char="4" name="Item" x="0" y="500"/>
  </frame>
</movie>)");
}

} // namespace

TEST(Geometry, ShapesAndTextFieldsAnswerRaysMiddlePointsAndPointsWhereTheyArePlaced)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = OutlinePage(player);
    ASSERT_NE(nullptr, movie);
    struct Case {
        const char* name;
        ZUN::GVector2 middle;  // in stage units
        float top, bottom;      // where a ray down through the middle crosses it
        ZUN::GVector2 outside; // a point beside it
    };
    // The field's middle point is ((width + left) / 2, (height + top) / 2): (172, 24) here.
    const Case cases[] = {{"Box", V(280, 228), 200, 256, V(90, 228)}, {"Field", V(632, 384), 368, 408, V(470, 384)}};
    // The field's point beside it, x = 470, is right of its origin at 460 but left of its bounds
    // at 476, so it must miss. Its middle on the stage is (460 + 172, 360 + 24) = (632, 384).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXR_ZPlacedObj* placed = movie->GetDisplayList()->FindPlacedByName(c.name);
        ASSERT_NE(nullptr, placed);
        const CXR_ZCharacter* character = placed->GetCharacter();
        ZUN::GVector2 middle, hit;
        ASSERT_TRUE(character->GetMiddlePointPlaced(placed, &middle));
        EXPECT_FLOAT_EQ(c.middle.x, middle.x);
        EXPECT_FLOAT_EQ(c.middle.y, middle.y);
        ASSERT_TRUE(character->IntersectRayPlaced(placed, V(c.middle.x, 0), V(0, 1), &hit));
        EXPECT_FLOAT_EQ(c.middle.x, hit.x);
        // Either edge, or a point between them, is accepted; what counts is that the hit lies on
        // the object and keeps the ray's x.
        EXPECT_GE(hit.y, c.top);
        EXPECT_LE(hit.y, c.bottom);
        EXPECT_FALSE(character->IntersectRayPlaced(placed, V(c.outside.x, 0), V(0, -1), nullptr)) << "it lies below";
        // This ray is level with the middle and would cross the object if followed backwards, so
        // only its direction makes it miss.
        EXPECT_FALSE(character->IntersectRayPlaced(placed, V(2000, c.middle.y), V(1, 0), nullptr)) << "it lies left";
        EXPECT_TRUE(character->HitTestPlaced(placed, c.middle));
        EXPECT_FALSE(character->HitTestPlaced(placed, c.outside));
    }
}

TEST(Geometry, AButtonIsFoundThroughItsHitAreaWhetherOrNotItsStateShowsIt)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = OutlinePage(player);
    ASSERT_NE(nullptr, movie);
    auto* item = static_cast<CXR_ZNavigationObj*>(movie->GetDisplayList()->FindPlacedByName("Item"));
    ASSERT_NE(nullptr, item);
    // A static_cast checks nothing at run time, so the kind of object is confirmed here, and the
    // kind of character below, before either is used as such.
    ASSERT_TRUE(item->IsNavigationObject());
    auto* button = static_cast<CXR_ZButton*>(item->GetCharacter());
    ASSERT_EQ(CXR_ZCharacter::kButton, button->GetType());
    for (uint8_t state : {CXR_ZNavigationObj::kNormal, CXR_ZNavigationObj::kFocused, CXR_ZNavigationObj::kPressed}) {
        SCOPED_TRACE(int(state));
        item->SetState(state);
        // The appearance is brought in line with the new state first, so that the questions below
        // meet the button as it is drawn in that state.
        button->UpdateAppearance(item);
        ASSERT_EQ(state, item->GetDisplayedState());
        ZUN::GVector2 middle, hit;
        ASSERT_TRUE(button->GetMiddlePointPlaced(item, &middle)) << "the hit area's middle, shown or not";
        // Half of 360, and 500 plus half of 56. Both boxes have the same size, so the numbers hold
        // for all three states.
        EXPECT_FLOAT_EQ(180.0f, middle.x);
        EXPECT_FLOAT_EQ(528.0f, middle.y);
        ASSERT_TRUE(button->IntersectRayPlaced(item, V(180, 0), V(0, 1), &hit));
        EXPECT_GE(hit.y, 500.0f);
        EXPECT_LE(hit.y, 556.0f);
        EXPECT_FALSE(button->IntersectRayPlaced(item, V(400, 0), V(0, 1), nullptr)) << "beside it";
    }
}

namespace {

// Two buttons side by side as the dialogs draw them: each button's hit area is a sprite
// (a box with the button's text) shown only while idle, a lighter box when focused.
CXR_ZFlashFile* SpriteButtonPage(CXR_ZPlayer& player)
{
    // Both buttons are placements of one character 5, so what differs between them, state and
    // position, has to come from the placed object. First covers x from 280 to 500 and Second from
    // 520 to 740, in the same rows, 460 to 516.
    return OpenSource(player, "SpriteButtons.mwf.xml", R"(<movie width="1280" height="720" rate="30">
  <shape id="1" rect="0 0 220 56" color="204060E0"/>
  <shape id="2" rect="0 0 220 56" color="4080C0F0"/>
  <edittext id="3" rect="8 8 212 48" font="Main" color="FFFFFFFF" height="28" key="MENU_YES"/>
  <sprite id="4">
    <frame><place depth="1" char="1"/><place depth="2" char="3" name="TXT_menu"/></frame>
  </sprite>
  <button id="5">
    <record char="4" depth="1" states="9"/>
    <record char="2" depth="1" states="6"/>
  </button>
  <frame>
    <place depth="10" char="5" name="First" x="280" y="460"/>
    <place depth="11" char="5" name="Second" x="520" y="460"/>
  </frame>
</movie>)");
}

} // namespace

TEST(Geometry, AButtonWhoseHitAreaIsASpriteIsFoundInEveryStateAndTheFocusMovesOffIt)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = SpriteButtonPage(player);
    ASSERT_NE(nullptr, movie);
    auto* first = static_cast<CXR_ZNavigationObj*>(movie->GetDisplayList()->FindPlacedByName("First"));
    auto* second = static_cast<CXR_ZNavigationObj*>(movie->GetDisplayList()->FindPlacedByName("Second"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    auto* button = static_cast<CXR_ZButton*>(first->GetCharacter());
    for (uint8_t state : {CXR_ZNavigationObj::kNormal, CXR_ZNavigationObj::kFocused, CXR_ZNavigationObj::kPressed}) {
        SCOPED_TRACE(int(state));
        first->SetState(state);
        button->UpdateAppearance(first);
        ZUN::GVector2 middle, hit;
        // Within the box of 220 x 56 at (280, 460), shown or not.
        ASSERT_TRUE(button->GetMiddlePointPlaced(first, &middle));
        // The sprite's two parts have different middles, (110, 28) for the box and (106, 24) for
        // the text field, so the test asks for a point within the box and not for an exact one.
        EXPECT_GT(middle.x, 280.0f);
        EXPECT_LT(middle.x, 500.0f);
        EXPECT_GT(middle.y, 460.0f);
        EXPECT_LT(middle.y, 516.0f);
        ASSERT_TRUE(button->IntersectRayPlaced(first, V(390, 0), V(0, 1), &hit));
        EXPECT_GE(hit.y, 460.0f);
        EXPECT_LE(hit.y, 516.0f);
        EXPECT_FALSE(button->IntersectRayPlaced(first, V(900, 0), V(0, 1), nullptr)) << "beside it";
    }

    // Focused, its box is not shown: the pad's right still leads to the second, left back.
    CXR_ZNavigationMng* navigation = movie->GetNavigationMng();
    // The loop left the first button pressed; from here the focus manager sets the states. An
    // update follows each change of focus before the neighbours are read.
    navigation->SetFocus(first);
    movie->Update(1.0f / 30.0f);
    EXPECT_EQ(second, first->GetNeighbour(CXR_ZNavigationMng::kRight));
    EXPECT_EQ(nullptr, first->GetNeighbour(CXR_ZNavigationMng::kLeft)) << "nothing lies to the left";
    navigation->SetFocus(second);
    movie->Update(1.0f / 30.0f);
    // The way back is asked for after the focus has moved, so each button is tested as the focused
    // one.
    EXPECT_EQ(first, second->GetNeighbour(CXR_ZNavigationMng::kLeft));
}

TEST(Geometry, AShapeNotYetBuiltAnswersFromItsRecordsAndATextThroughItsOwnMatrix)
{
    // A square of side 10 outlined by its records, never referenced, so never built.
    CXR_ZShape shape(1, nullptr);
    // The outline starts with a move that puts the pen at (0, 0); the edges after it have no other
    // starting point.
    CXR_ZShape::Record move;
    move.kind = CXR_ZShape::Record::kStyleChange;
    move.hasMove = true;
    move.x = 0;
    move.y = 0;
    shape.m_aRecords.push_back(move);
    // Edges are steps from the current point, not positions. The four add up to (0, 0), which
    // closes the square.
    for (const auto& [dx, dy] : {std::pair{10.0f, 0.0f}, std::pair{0.0f, 10.0f}, std::pair{-10.0f, 0.0f}, std::pair{0.0f, -10.0f}}) {
        CXR_ZShape::Record edge;
        edge.kind = CXR_ZShape::Record::kStraight;
        edge.x = dx;
        edge.y = dy;
        shape.m_aRecords.push_back(edge);
    }
    // Set by hand to agree with the records, since no movie data supplies the bounds here.
    shape.m_oBounds = CXR_ZRect{0, 0, 10, 10};
    ASSERT_FALSE(shape.IsBuilt());
    ZUN::GMatrix at;
    at.SetIdentity();
    at.m[3][0] = 100;
    at.m[3][1] = 50;
    ZUN::GVector2 hit, middle;
    // The square now covers (100, 50) to (110, 60). A ray down at x = 105 crosses y = 50 and y =
    // 60, and x = 120 passes it by.
    ASSERT_TRUE(shape.IntersectRay(at, V(105, 0), V(0, 1), &hit));
    EXPECT_FLOAT_EQ(50.0f, hit.y) << "the nearest of the two edges crossed";
    EXPECT_FALSE(shape.IntersectRay(at, V(120, 0), V(0, 1), nullptr));
    ASSERT_TRUE(shape.GetMiddlePoint(at, &middle));
    EXPECT_FLOAT_EQ(105.0f, middle.x);
    EXPECT_FLOAT_EQ(55.0f, middle.y);

    // A text's rays go through its own matrix (20 to the right) before the given one.
    CXR_ZText text(2, nullptr);
    text.SetBounds(CXR_ZRect{0, 0, 10, 10});
    ZUN::GMatrix own;
    own.SetIdentity();
    own.m[3][0] = 20;
    text.SetMatrix(own);
    // The text's own shift of 20 and the given 100 put it at x from 120 to 130. If its own matrix
    // were skipped, x = 105 would hit and x = 125 would miss.
    EXPECT_FALSE(text.IntersectRay(at, V(105, 0), V(0, 1), nullptr));
    ASSERT_TRUE(text.IntersectRay(at, V(125, 0), V(0, 1), &hit));
    EXPECT_FLOAT_EQ(125.0f, hit.x);
    EXPECT_FLOAT_EQ(50.0f, hit.y);
}
