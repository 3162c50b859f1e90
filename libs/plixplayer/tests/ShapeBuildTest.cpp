// Shapes built into paths and meshes: closing, starting points, curves, strokes, gradient
// and bitmap colours, triangulation and the per-frame colour transform.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/plixplayer/FillPath.h"
#include "libs/plixplayer/LinePath.h"
#include "libs/plixplayer/Mesh.h"
#include "libs/plixplayer/QuadCurve.h"
#include "libs/plixplayer/Shape.h"
#include "libs/plixplayer/Triangulate.h"
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBuffer.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

#include <cstring>

namespace {

using Record = CXR_ZShape::Record;

// A move to (0, 0) comes out with hasMove false, as a style change that carries no move. Tests
// that want a path to start without a move rely on this, so a real move to the origin can't be
// made with this helper.
Record Move(float x, float y, uint16_t fill0, uint16_t line = 0)
{
    Record r;
    r.kind = Record::kStyleChange;
    // The flag bits must agree with the fields set below: 0x20 goes with a non-zero line and 0x04
    // with the same condition as hasMove.
    r.flags = 0x08 | (line ? 0x20 : 0) | (x != 0 || y != 0 ? 0x04 : 0);
    r.x = x;
    r.y = y;
    r.hasMove = x != 0 || y != 0;
    r.fill0 = fill0;
    r.line = line;
    return r;
}

// The offsets are relative to where the pen stands: after Move(10, 10, 1), Edge(10, 0) ends at
// (20, 10).
Record Edge(float dx, float dy)
{
    Record r;
    r.kind = Record::kStraight;
    r.x = dx;
    r.y = dy;
    return r;
}

// The control is relative to the pen and the end is relative to the control. From (1, 1), Curve(5,
// 0, 5, 0) puts the control at (6, 1) and the end at (11, 1).
Record Curve(float cx, float cy, float ax, float ay)
{
    Record r;
    r.kind = Record::kCurved;
    r.controlX = cx;
    r.controlY = cy;
    r.x = ax;
    r.y = ay;
    return r;
}

// Colours are written alpha first, then red, green and blue, so 0xFF112233 is opaque with red
// 0x11.
CXR_ZShape::FillStyle Solid(uint32_t colour)
{
    CXR_ZShape::FillStyle f;
    f.type = 0x00;
    f.colour = colour;
    f.matrix = ZUN::GMatrix::IDENTITY;
    return f;
}

// Stops at the paths, before any mesh is made. The shape keeps its records here, so a test can
// still call Build on it afterwards.
std::vector<CXR_ZFillPath> Fills(CXR_ZShape& shape)
{
    std::vector<CXR_ZFillPath> paths;
    shape.BuildFills(paths);
    return paths;
}

// The area is signed: (0, 0), (10, 0), (10, 10) gives +50, and the same corners in the opposite
// order give -50. Callers can therefore check the winding as well as the size.
float TriangleArea(const ZUN::GVector2& a, const ZUN::GVector2& b, const ZUN::GVector2& c)
{
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

} // namespace

// The fourth edge lands on the starting point, which is not stored again, so four edges leave four
// points. The mesh then has six vertices because its two triangles share none.
TEST(ShapePaths, ASquareClosingExactlyGivesOnePathOfFourPoints)
{
    CXR_ZShape shape(1, nullptr);
    shape.m_aFills = {Solid(0xFF112233u)};
    shape.m_aRecords = {Move(10, 10, 1), Edge(10, 0), Edge(0, 10), Edge(-10, 0), Edge(0, -10)};
    auto paths = Fills(shape);
    ASSERT_EQ(1u, paths.size());
    ASSERT_EQ(4u, paths[0].GetPointCount());
    EXPECT_EQ(10.0f, paths[0].GetFirstPoint().x);
    EXPECT_EQ(0xFF112233u, paths[0].GetColors()[3]);
    shape.Build();
    ASSERT_EQ(1u, shape.GetFillMeshes().size());
    EXPECT_EQ(6u, shape.GetFillMeshes()[0].GetVertexCount());
    // Build uses up the records and fill styles, so anything read from them, such as the paths
    // above, has to be taken first.
    EXPECT_TRUE(shape.m_aRecords.empty());
    EXPECT_TRUE(shape.m_aFills.empty());
}

// The last edge ends at y = 10 + miss. A miss of 0.00005 is within 0.0001 and the end merges with
// the start; 0.001 is not, so the end stays as a fifth point.
TEST(ShapePaths, APathClosesOnlyWithinATenThousandthOfItsStart)
{
    struct Case {
        float miss;
        uint32_t points;
    } cases[] = {{0.00005f, 4}, {0.001f, 5}};
    for (const Case& c : cases) {
        CXR_ZShape shape(1, nullptr);
        shape.m_aFills = {Solid(0xFFFFFFFFu)};
        shape.m_aRecords = {Move(10, 10, 1), Edge(10, 0), Edge(0, 10), Edge(-10, 0), Edge(0, -10 + c.miss)};
        auto paths = Fills(shape);
        ASSERT_EQ(1u, paths.size()) << c.miss;
        EXPECT_EQ(c.points, paths[0].GetPointCount()) << c.miss;
    }
}

// The first path ends at (60, 60). The second must not carry on from there: without a move the pen
// goes back to (0, 0), and the edge of 5 then ends at x = 5. The style change also finishes the
// first path, although it never closed.
TEST(ShapePaths, AStyleChangeWithoutMoveStartsAtTheOrigin)
{
    CXR_ZShape shape(1, nullptr);
    shape.m_aFills = {Solid(0xFFFFFFFFu), Solid(0xFF0000FFu)};
    Record second = Move(0, 0, 2);
    shape.m_aRecords = {Move(50, 50, 1), Edge(10, 0), Edge(0, 10), second, Edge(5, 0), Edge(0, 5)};
    auto paths = Fills(shape);
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ(0.0f, paths[1].GetFirstPoint().x);
    EXPECT_EQ(0.0f, paths[1].GetFirstPoint().y);
    EXPECT_EQ(5.0f, paths[1].GetPositions()[1].x);
    EXPECT_EQ(0xFF0000FFu, paths[1].GetColors()[0]);
}

// From (1, 1) the control is (6, 1) and the end (11, 1), all on one line, so no points are added
// between them. The start, the curve's end and the edge's end make three.
TEST(ShapePaths, ACurveWhoseControlLiesOnTheChordGivesItsEndOnly)
{
    CXR_ZShape shape(1, nullptr);
    shape.m_aFills = {Solid(0xFFFFFFFFu)};
    shape.m_aRecords = {Move(1, 1, 1), Curve(5, 0, 5, 0), Edge(0, 10)};
    auto paths = Fills(shape);
    ASSERT_EQ(1u, paths.size());
    ASSERT_EQ(3u, paths[0].GetPointCount());
    EXPECT_EQ(11.0f, paths[0].GetPositions()[1].x);
    // A bent curve is cut into pieces flat within the tolerance.
    CXR_ZQuadCurve bent{{0, 0}, {100, 0}, {50, 80}};
    // The curve is given as start, end, control, which is why the last flattened point has x = 100
    // and not the control's 50.
    std::vector<ZUN::GVector2> flat;
    bent.Flatten(CXR_ZShape::kCurveTolerance, &flat);
    EXPECT_GT(flat.size(), 4u);
    EXPECT_EQ(100.0f, flat.back().x);
}

// Width 3 is split in whole units, 3 / 2 = 1 on the first side and the remaining 2 on the other,
// so the line is not centred on its path.
TEST(ShapeStrokes, AnOddWidthGivesItsExtraUnitToTheSecondSide)
{
    CXR_ZShape::LineStyle style{3, 0xFF00FF00u};
    CXR_ZLinePath path;
    path.AddPoint({0, 0});
    path.AddPoint({10, 0});
    // Stroke rewrites the path in place. Each point becomes a pair, one on either side, and the
    // pairs follow each other in the order a triangle strip needs.
    style.Stroke(path);
    ASSERT_EQ(4u, path.GetPointCount());
    const float expect[4][2] = {{0, -1}, {0, 2}, {10, -1}, {10, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(expect[i][0], path.GetPoint(i).x) << i;
        EXPECT_FLOAT_EQ(expect[i][1], path.GetPoint(i).y) << i;
    }
}

// A segment of no length has no direction, and the offset lines of a reversal are parallel and
// never meet, so neither can give a mitre. In the reversed case the middle point keeps the first
// segment's side, y = -1, and the end takes the returning segment's, y = 1.
TEST(ShapeStrokes, StraightReversedAndEmptySegmentsUseTheNeighbouringNormal)
{
    // The y of each pair's first point: one unit across, on the side of its normal (the
    // end of a reversed line faces back along its last segment).
    struct Case {
        const char* what;
        ZUN::GVector2 points[3];
        float y[3];
    } cases[] = {
        {"parallel", {{0, 0}, {5, 0}, {10, 0}}, {-1, -1, -1}},
        {"reversed", {{0, 0}, {10, 0}, {0, 0}}, {-1, -1, 1}},
        {"empty first", {{0, 0}, {0, 0}, {10, 0}}, {-1, -1, -1}},
        {"empty last", {{0, 0}, {10, 0}, {10, 0}}, {-1, -1, -1}},
    };
    // Width 2 puts one unit on each side, so the second point of a pair is the mirror of the first
    // and one expected y serves for both.
    for (const Case& c : cases) {
        CXR_ZShape::LineStyle style{2, 0xFFFFFFFFu};
        CXR_ZLinePath path;
        for (const ZUN::GVector2& p : c.points) path.AddPoint(p);
        style.Stroke(path);
        ASSERT_EQ(6u, path.GetPointCount()) << c.what;
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.points[i].x, path.GetPoint(2 * i).x) << c.what << i;
            EXPECT_FLOAT_EQ(c.y[i], path.GetPoint(2 * i).y) << c.what << i;
            EXPECT_FLOAT_EQ(-c.y[i], path.GetPoint(2 * i + 1).y) << c.what << i;
        }
    }
    // A right-angle corner meets on the mitre: both offset lines pass through it.
    CXR_ZShape::LineStyle style{2, 0xFFFFFFFFu};
    // The path runs along y = 0 and then along x = 10. The outer offsets y = -1 and x = 11 meet at
    // (11, -1), the inner ones y = 1 and x = 9 at (9, 1).
    CXR_ZLinePath corner;
    corner.AddPoint({0, 0});
    corner.AddPoint({10, 0});
    corner.AddPoint({10, 10});
    style.Stroke(corner);
    EXPECT_FLOAT_EQ(11.0f, corner.GetPoint(2).x);
    EXPECT_FLOAT_EQ(-1.0f, corner.GetPoint(2).y);
    EXPECT_FLOAT_EQ(9.0f, corner.GetPoint(3).x);
    EXPECT_FLOAT_EQ(1.0f, corner.GetPoint(3).y);
}

TEST(ShapeColours, GradientsInterpolateWithIntegerWeights)
{
    const uint32_t a = 0xFF2040C0u, b = 0x10F08020u;
    const std::vector<CXR_ZShape::GradientStop> g = {{0, a}, {255, b}};
    // Ratio 128 between stops 0 and 255 weighs them 127 and 128 of 256, both rounded down. For
    // red, 127 x 32 >> 8 = 15 and 128 x 240 >> 8 = 120, which gives 135.
    uint32_t expect = 0;
    for (int s = 0; s < 32; s += 8)
        expect |= ((127 * ((a >> s) & 0xFF) >> 8) + (128 * ((b >> s) & 0xFF) >> 8)) << s;
    EXPECT_EQ(expect, CXR_ZShape::ColorAt(g, 128));
    EXPECT_EQ(a, CXR_ZShape::ColorAt(g, 0));
    EXPECT_EQ(b, CXR_ZShape::ColorAt(g, 255));
    // Ratios outside the stops are not extrapolated: 3 lies before the first stop and takes its
    // colour whole, and 200 lies after the last and takes that one's.
    const std::vector<CXR_ZShape::GradientStop> upper = {{10, a}, {20, b}};
    EXPECT_EQ(a, CXR_ZShape::ColorAt(upper, 3));
    EXPECT_EQ(b, CXR_ZShape::ColorAt(upper, 200));
    // Halfway between 10 and 20 both weigh 128 of 256.
    expect = 0;
    for (int s = 0; s < 32; s += 8) expect |= ((128 * ((a >> s) & 0xFF) >> 8) + (128 * ((b >> s) & 0xFF) >> 8)) << s;
    EXPECT_EQ(expect, CXR_ZShape::ColorAt(upper, 15));
}

TEST(ShapeColours, ALinearGradientAtItsCentreTakesRatio127)
{
    CXR_ZShape::FillStyle f;
    f.type = 0x10;
    f.matrix = ZUN::GMatrix::IDENTITY;
    // The stops are one ratio apart and differ in colour, so an error of a single step shows. At
    // the centre, 16384 x 255 >> 15 = 127, which picks the middle one.
    f.gradient = {{126, 0xFF000001u}, {127, 0xFF000002u}, {128, 0xFF000003u}};
    CXR_ZFillPath path;
    path.AddPoint({0, 0});
    path.AddPoint({1000, 0});
    f.Apply(path);
    EXPECT_EQ(0xFF000002u, path.GetColors()[0]);
    // 1000 units along: (20000 + 16384) x 255 >> 15 = 283, low byte 27: before the records.
    EXPECT_EQ(0xFF000001u, path.GetColors()[1]);
}

TEST(ShapeColours, ABitmapFillWithoutBitmapDrawsUntexturedWhite)
{
    CXR_ZShape::FillStyle f;
    f.type = 0x41;
    f.bitmapId = 0xFFFF;
    // The scale of 20 and the offset of 5 would change the texture coordinates if this matrix were
    // used. A u still equal to the point's x of 3 shows that it was not.
    f.matrix.SetElements(20, 0, 0, 0, 0, 20, 0, 0, 0, 0, 1, 0, 5, 5, 0, 1);
    CXR_ZFillPath path;
    path.AddPoint({3, 4});
    f.Apply(path);
    EXPECT_EQ(0xFFFFFFFFu, path.GetColors()[0]);
    EXPECT_EQ(nullptr, path.GetTexture());
    EXPECT_EQ(3.0f, path.GetUVs()[0].x); // the identity texture matrix
}

// Two points enclose no area. The triangulator reports failure and BuildFill leaves the mesh
// empty, so a degenerate path needs no check before it is built.
TEST(ShapeMeshes, FewerThanThreePointsGiveNoVertices)
{
    CXR_ZFillPath path;
    path.AddPoint({0, 0});
    path.AddPoint({1, 1});
    CXR_ZMesh mesh;
    mesh.BuildFill(path);
    EXPECT_EQ(0u, mesh.GetVertexCount());
    std::vector<uint16_t> indices;
    EXPECT_FALSE(CXR_ZTriangulate(path.GetPositions().data(), 2, &indices));
}

// An outline of n points gives n - 2 triangles, so the collinear one gives three: its middle point
// is kept as a vertex and not dropped. A clockwise outline also comes out as triangles of positive
// area, so the index order does not follow the input's winding.
TEST(ShapeMeshes, EitherWindingTriangulatesIntoTheSameArea)
{
    const ZUN::GVector2 ccw[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const ZUN::GVector2 cw[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The first corner tried is the middle one of the three in a row.
    const ZUN::GVector2 collinear[5] = {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    struct Case {
        const char* what;
        const ZUN::GVector2* p;
        size_t n;
        size_t triangles;
    } cases[] = {{"ccw", ccw, 4, 2}, {"cw", cw, 4, 2}, {"collinear", collinear, 5, 3}};
    for (const Case& c : cases) {
        std::vector<uint16_t> indices;
        ASSERT_TRUE(CXR_ZTriangulate(c.p, c.n, &indices)) << c.what;
        ASSERT_EQ(3 * c.triangles, indices.size()) << c.what;
        float area = 0.0f;
        for (size_t t = 0; t < indices.size(); t += 3) {
            const float a = TriangleArea(c.p[indices[t]], c.p[indices[t + 1]], c.p[indices[t + 2]]);
            EXPECT_GT(a, 0.0f) << c.what << " triangle " << t / 3; // no sliver among them
            area += a;
        }
        // With each triangle positive, none can cancel another in the sum, so a total of 100 means
        // the square is covered exactly.
        EXPECT_FLOAT_EQ(100.0f, area) << c.what;
    }
}

// A false result does not mean an empty one. The indices found before clipping got stuck stay in
// the output as whole triangles, and BuildFill draws with them, so the mesh has as many vertices
// as there are indices.
TEST(ShapeMeshes, ASelfIntersectingOutlineKeepsTheTrianglesFound)
{
    // An outline crossing itself: some ears are clipped before none is left.
    const ZUN::GVector2 p[6] = {{0, 0}, {10, 0}, {10, 10}, {5, -5}, {0, 10}, {0, 5}};
    std::vector<uint16_t> indices;
    EXPECT_FALSE(CXR_ZTriangulate(p, 6, &indices));
    EXPECT_GE(indices.size(), 3u);
    EXPECT_EQ(0u, indices.size() % 3);
    CXR_ZFillPath path;
    for (const ZUN::GVector2& q : p) path.AddPoint(q);
    CXR_ZMesh mesh;
    mesh.BuildFill(path);
    EXPECT_EQ(indices.size(), mesh.GetVertexCount());
}

TEST(ShapeMeshes, ColourTransformsSaturate)
{
    CXR_ZColorTransform t;
    t.mul[0] = 512;  // red: 200 doubled
    t.add[1] = -300; // green: below zero
    t.mul[2] = 128;  // blue halved
    // Multipliers are in 256ths and the sums are clamped to a byte: red 200 x 512 / 256 = 400
    // becomes 255, green 200 - 300 becomes 0, and blue 100 x 128 / 256 = 50, or 0x32.
    EXPECT_EQ(0xFFFF0032u, CXR_ZMesh::TransformColor(0xFFC8C864u, t));
    // A mesh applies the transform once and keeps the result until it changes.
    CXR_ZLinePath line;
    line.AddPoint({0, 0});
    line.AddPoint({1, 0});
    line.SetColor(0xFFC8C864u);
    // The style's own colour is 0, but Stroke shapes the line without recolouring it, so the mesh
    // still gets the colour set on the path.
    CXR_ZShape::LineStyle{2, 0}.Stroke(line);
    CXR_ZMesh mesh;
    mesh.BuildLine(line);
    EXPECT_EQ(CXR_ZMesh::kTriangleStrip, mesh.GetKind());
    mesh.Draw(nullptr, true, t, nullptr);
    EXPECT_EQ(0xFFC8C864u, mesh.GetTransformedColors()[0]); // nothing drawn without a renderer
    mesh.SetColor(1, 0xFF000000u);
    EXPECT_EQ(0xFF000000u, mesh.GetColors()[1]);
}

// SetTexture returns the texture used until then. Null does not clear it but goes back to the one
// taken from the path, so a temporary swap can be undone without remembering the original.
TEST(ShapeMeshes, ANullTextureRestoresTheOneBuiltWith)
{
    ZUN::ITexture* a = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    ZUN::ITexture* b = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    CXR_ZFillPath path;
    path.AddPoint({0, 0});
    path.AddPoint({1, 0});
    path.AddPoint({0, 1});
    path.SetTexture(a);
    CXR_ZMesh mesh;
    mesh.BuildFill(path);
    EXPECT_EQ(a, mesh.GetTexture());
    EXPECT_EQ(a, mesh.SetTexture(b));
    EXPECT_EQ(b, mesh.GetTexture());
    EXPECT_EQ(b, mesh.SetTexture(nullptr));
    EXPECT_EQ(a, mesh.GetTexture());
    ZUN::ObjectRef::Release(a);
    ZUN::ObjectRef::Release(b);
}

TEST(ShapeMeshes, AMeshIsOneBatchOfTransformedColoursAndATransparentOneIsNone)
{
    ZUN::CEngine engine{ZUN::SEngineParams()};
    const uint32_t sizes[2] = {5000, 13000};
    UI::VertexManager pools[3];
    for (UI::VertexManager& vm : pools) ASSERT_TRUE(vm.Initialize(&engine, "ui", sizes, 2, 1));
    UI::MT_Renderer ring;
    ASSERT_TRUE(ring.Initialize(&engine, "PlixFronRenderer", sizes, 2, 1, pools));
    CXR_ZShape shape(1, nullptr);
    // The second style has alpha 0. Its path still becomes a mesh, hence the two fill meshes
    // below, and Draw still returns true for it, but it adds no command.
    shape.m_aFills = {Solid(0xFF204080u), Solid(0x00FFFFFFu)};
    Record clear = Move(0, 0, 2);
    shape.m_aRecords = {Move(10, 10, 1), Edge(10, 0), Edge(0, 10), Edge(-10, 0), Edge(0, -10),
                        clear, Edge(5, 0), Edge(0, 5), Edge(-5, 0)};
    shape.Build();
    ASSERT_EQ(2u, shape.GetFillMeshes().size());
    // The pool has to be the one at the ring's fill index. It opens before the ring's frame and
    // closes after it, so it is open whenever the ring takes vertices.
    UI::VertexManager& pool = pools[ring.GetFillIndex()];
    pool.BeginFrame();
    ring.BeginFrame();
    CXR_ZColorTransform half;
    half.mul[0] = 128;
    std::vector<CXR_ZMesh> meshes = shape.GetFillMeshes();
    for (CXR_ZMesh& mesh : meshes) EXPECT_TRUE(mesh.Draw(&ring, true, half, nullptr));
    ring.EndFrame();
    pool.EndFrame();
    const auto& commands = ring.GetRenderer(ring.GetFillIndex())->GetCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(UI::Renderer::kTriangleList, commands[0].kind);
    EXPECT_EQ(6u, commands[0].vertexCount);
    uint32_t colour = 0;
    // The colour lies 16 bytes into the first vertex and is copied out byte by byte, which needs
    // no alignment. Half of red 0x20 is 0x10; the other channels are unchanged.
    std::memcpy(&colour, commands[0].pVertexBuffer->GetData() + 16, 4);
    EXPECT_EQ(0xFF104080u, colour);
    ring.Release();
}
