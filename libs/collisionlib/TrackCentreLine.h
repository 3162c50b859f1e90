// A track's centre line described as text, for the track builder (trackgen) and the tests:
// straights and arcs walked from the origin heading +z, sampled at a fixed spacing, with a
// flat ground under it. It gives the spline tool's CSV source and the adjacency tool's text
// mesh, so a stage is made from a few lines of text by our own tools.
//
//   # comment
//   width 6              half-width of the road each side (metres, 0.5 to 50; default 6)
//   spacing 2            metres between samples (0.5 to 20; default 2)
//   ground TARMAC 60 20  the ground's material, margin round the line and cell size
//   straight 120         metres
//   arc 150 40           radius in metres, degrees turned (positive: towards +x from +z)
//   loop                 the line is a closed course: its pieces must bring it back to the
//                        origin heading +z (within 1 m and 1 degree), and its last sample,
//                        where it meets the first, is left out
//   climb 4              percent the road rises (negative: falls) over the pieces after it; the
//                        slope eases from one value to the next over a few tens of metres, so
//                        a rise turning to a fall is a crest and the other way a dip
//   surface GRAVEL       the road's material over the pieces after it (the ground's before the
//                        first): the ground under and beside those sections takes it
//   width 4              after a piece: the half-width of the pieces after it
//   bump 1960 1.2 12 8   a jump: 1960 m from the start the road rises 1.2 m (0.1 to 5) over
//                        12 m (1 to 200), its kicker, then falls back to its climb's level
//                        over 8 m (1 to 200), its landing side; the whole bump lies on the
//                        line, at most 16 of them. The ground under a bump is cut into 1 m
//                        strips, so its coarse cells do not smooth the kicker's lip away
//   split 1740           a split point, metres from the line's start: the spline's sectors
//                        change there, and the pace notes call "TIME" just past it
//   notes                the stage's pace-note file is made from this line (trackgen notes)
//   dress posts 50       the stage's look (its render scene's builder reads these; the line
//                        itself passes them by)
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace CollisionLib {

class TrackCentreLine {
public:
    static constexpr int kMaxPieces = 256;
    static constexpr float kMaxLength = 60000.0f;

    // A straight (radius 0) or an arc turning by `degrees` of the given radius.
    struct Piece {
        float length = 0.0f;
        float radius = 0.0f;
        float degrees = 0.0f;
        // Percent rise over the piece ("climb"), its half-width (0: the line's HalfWidth) and
        // its road's material (empty: the ground's).
        float climb = 0.0f;
        float halfWidth = 0.0f;
        std::string surface;
    };

    // False with the line number and the reason for an unknown word, a value that is no
    // finite number or out of its range, too many pieces or too long a line; the line is
    // then left as it was.
    bool Parse(std::string_view text, std::string* error);
    void SetPieces(const std::vector<Piece>& pieces) { m_pieces = pieces; }
    const std::vector<Piece>& Pieces() const { return m_pieces; }
    // Metres from the start where piece `index` begins.
    float PieceStart(size_t index) const;

    // The sampled centre line (its first point the origin).
    std::vector<ZUN::GVector3> Points() const;
    // The point `along` metres from the start (clamped to the line) moved `offset` metres
    // to the side of +x at the start; the heading there in `heading` when asked.
    ZUN::GVector3 PointAt(float along, float offset = 0.0f, ZUN::GVector3* heading = nullptr) const;
    float Length() const;
    // What PointAt(i * step) gives, with its heading, for every i from 0 while i * step is
    // within the line (and the line's end when it falls between): one walk of the line.
    struct Frame {
        float along = 0.0f;
        ZUN::GVector3 point; // its y the road's height there
        ZUN::GVector3 heading;
        float halfWidth = 0.0f;
        std::string surface; // the road's material there
    };
    std::vector<Frame> FramesEvery(float step) const;
    // "x,y,z,left,right,sector" lines, each sample's width its piece's, its sector the number
    // of split points at or before it (0 all along a line without splits).
    std::string SplineCsv() const;
    // The ground covering the line with the margin, two triangles a cell: each vertex at the
    // height of the nearest sample, each cell of the material of the road nearest it when that
    // road is within reach, else of the ground's.
    std::string GroundMesh() const;
    // The ground's height at each vertex of a grid of (nx + 1) by (nz + 1) vertices `cell`
    // metres apart from (x0, z0), row by row: the nearest sample's.
    std::vector<float> GroundHeights(float x0, float z0, float cell, int nx, int nz) const;
    // The material of the road at `along` metres.
    const std::string& SurfaceAt(float along) const;
    // True when some piece climbs or falls.
    bool Hilly() const;
    // Flat ground of `material` covering `points` with `margin` metres around them, in square
    // cells of `cell` metres, as a text mesh for the adjacency map.
    static std::string GroundMeshAround(const std::vector<ZUN::GVector3>& points, const std::string& material,
                                        float margin, float cell);

    // The words of one line of the text, its "#" comment left out.
    static std::vector<std::string> Words(std::string_view line);
    // A number as the made files write it: four decimals at most, no trailing zeros, never "-0".
    static std::string NumberText(float v);

    float HalfWidth = 6.0f;
    float Spacing = 2.0f;
    std::string Material = "TARMAC";
    float Margin = 60.0f;
    float Cell = 20.0f;
    // A closed course ("loop"): the spline tool builds its line closed.
    bool Loop = false;
    // The bumps ("bump"), in the order given.
    struct Bump {
        float at = 0.0f;
        float height = 0.0f;
        float rise = 0.0f;
        float fall = 0.0f;
    };
    std::vector<Bump> Bumps;
    // The bumps' height over the road's climb at `along` metres from the start.
    double BumpAt(double along) const;
    // The split points ("split"), metres from the start, in the order given.
    std::vector<float> Splits;
    // Its pace-note file is made from it ("notes").
    bool Notes = false;

private:
    struct Sample {
        ZUN::GVector3 point;
        size_t piece = 0;
    };
    std::vector<Sample> Samples() const;
    // The nearest sample's index for each vertex of the grid GroundHeights describes.
    std::vector<int> NearestSamples(const std::vector<Sample>& samples, float x0, float z0, float cell, int nx,
                                    int nz) const;
    // The same over a grid whose columns lie at `xs` and rows at `zs` (each ascending): the
    // ground's grid with its bumps' strips.
    std::vector<int> NearestSamplesOn(const std::vector<Sample>& samples, const std::vector<float>& xs,
                                      const std::vector<float>& zs) const;
    // Each bump's box on the ground: its road and a cell beside it, from a little before its
    // foot to a little past its landing.
    struct Box {
        float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
        bool Holds(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };
    std::vector<Box> BumpBoxes() const;
    // The coarse grid's lines with 1 m strips across each box added.
    static void BumpGrid(const std::vector<Box>& boxes, std::vector<float>& xs, std::vector<float>& zs);
    // The ground's height at (x, z) whose nearest sample is `k`: on a bump, the road's height
    // where (x, z) lies across from it between its neighbouring samples; elsewhere the sample's.
    float HeightBy(const std::vector<Sample>& samples, int k, float x, float z) const;
    float WidthOf(size_t piece) const;
    // Walks the pieces in steps of 5 cm; `visit` (x, z, heading, along, y, piece) after each step.
    template <class Visit>
    void Walk(Visit&& visit) const;
    std::vector<Piece> m_pieces;
};

} // namespace CollisionLib
