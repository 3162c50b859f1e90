/*
 * Reads a track's centre line from lines of words and turns it into samples, frames, a spline
 * table and a ground mesh written as text. Parse fills a copy of the object and takes it over once
 * the whole text has passed. Walk steps along the pieces from the origin, heading +z, and hands
 * position, heading, distance and height to a visitor; Samples, PointAt and FramesEvery are built
 * on it, and the table and mesh methods on those. Samples lie Spacing apart, so a sample's index
 * times Spacing stands for its distance along the line in SplineCsv and HeightBy.
 */
#include "libs/collisionlib/TrackCentreLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace CollisionLib {

namespace {

// The float value goes into piece lengths, so that Parse, Length, PieceStart, SurfaceAt and Walk's
// step count agree to the bit; the double one below serves Walk's own distances.
constexpr float kCentreLinePi = 3.14159265f;
constexpr double kPiD = 3.14159265358979323846;
// Target length in metres of one step of Walk. Half of it is also the tolerance with which PointAt
// and FramesEvery match a distance to a step.
constexpr float kStep = 0.05f;
// How fast the slope eases from one piece's climb to the next: its rise a metre changes by
// this much a metre, so 6 % up to 6 % down takes 48 m of crest.
constexpr double kClimbEase = 0.0025;

// Takes the word only if strtod uses it up to its last character, so "12m" and an empty word fail,
// as do infinities and NaN. The bounds themselves are accepted. On failure out keeps its old
// value.
bool Number(const std::string& word, float low, float high, float& out)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
    out = float(v);
    return true;
}

// Four decimals at most: 1.5 gives "1.5000" and then "1.5", while 100 gives "100.0000", then
// "100." and "100". The decimal point stops the stripping, so zeros before it survive.
std::string Text(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", double(v));
    // Trailing zeros go: the files stay short and "-0" never appears.
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 prints as "-0.0000" and arrives here as "-0".
    return s == "-0" ? "0" : s;
}

} // namespace

// Splits at spaces, tabs and carriage returns, so text with CRLF line ends reads the same as text
// with LF. Everything from the first # on is dropped; a blank or comment line gives an empty list,
// which Parse skips.
std::vector<std::string> TrackCentreLine::Words(std::string_view line)
{
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Separators at the line's end leave j equal to i, and no empty word is added.
        if (j > i) words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string TrackCentreLine::NumberText(float v)
{
    return Text(v);
}

// Works on a copy, so a failure at any line leaves this object as it was. Margin, Cell, Spacing,
// HalfWidth and Material start from the object's present values and keep them where the text gives
// none. The error text names the line at fault, counted from 1, and is written only on failure.
bool TrackCentreLine::Parse(std::string_view text, std::string* error)
{
    TrackCentreLine read = *this;
    read.m_pieces.clear();
    read.Splits.clear();
    read.Notes = false;
    // These carry over from line to line: climb, halfWidth and surface apply to the pieces that
    // follow until they are set again. A halfWidth of 0 means the piece has no width of its own,
    // and WidthOf then falls back to the line's.
    float total = 0.0f, climb = 0.0f, halfWidth = 0.0f;
    std::string surface;
    int lineNumber = 0, loopLine = 0;
    // Runs parallel to read.Bumps, since a bump can be checked against the line's length only
    // after the last piece is read, and the error should still name the bump's own line.
    std::vector<int> bumpLines;
    read.Bumps.clear();
    // Captures lineNumber by reference: the checks after the loop set it back to the line they
    // blame before calling this.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    size_t at = 0;
    // The bound is inclusive so that a last line without a newline is read and an empty text still
    // ends: end becomes text.size(), and at then steps one past it. A text that ends in a newline
    // gives one more, empty line.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string& w = words[0];
        auto count = [&](size_t n) { return words.size() == n; };
        if (w == "width") {
            // The number is stored as a half width: "width 5" puts 5 m of road on either side of
            // the centre line.
            float width = 0.0f;
            if (!count(2) || !Number(words[1], 0.5f, 50.0f, width)) return fail("width takes one number, 0.5 to 50");
            // Before the first piece the line's; after one, the pieces' that follow.
            if (read.m_pieces.empty()) read.HalfWidth = width;
            else halfWidth = width;
        } else if (w == "climb") {
            if (!count(2) || !Number(words[1], -20.0f, 20.0f, climb)) return fail("climb takes one percent, -20 to 20");
        } else if (w == "surface") {
            if (!count(2) || words[1].size() > 32) return fail("surface takes one material name of up to 32 characters");
            surface = words[1];
        } else if (w == "split") {
            float at = 0.0f;
            if (!count(2) || !Number(words[1], 0.0f, kMaxLength, at)) return fail("split takes one distance, 0 to 60000");
            if (read.Splits.size() >= 16) return fail("more than 16 splits");
            read.Splits.push_back(at);
        } else if (w == "bump") {
            Bump b;
            if (!count(5) || !Number(words[1], 0.0f, kMaxLength, b.at) || !Number(words[2], 0.1f, 5.0f, b.height) ||
                !Number(words[3], 1.0f, 200.0f, b.rise) || !Number(words[4], 1.0f, 200.0f, b.fall))
                return fail("bump takes a distance (0 to 60000), a height (0.1 to 5), a rise and a fall (1 to 200 each)");
            if (read.Bumps.size() >= 16) return fail("more than 16 bumps");
            read.Bumps.push_back(b);
            bumpLines.push_back(lineNumber);
        } else if (w == "notes") {
            if (!count(1)) return fail("notes takes no value");
            read.Notes = true;
        } else if (w == "spacing") {
            if (!count(2) || !Number(words[1], 0.5f, 20.0f, read.Spacing)) return fail("spacing takes one number, 0.5 to 20");
        } else if (w == "ground") {
            // Margin and Cell may already be overwritten when a later value fails; that harms
            // nothing because they belong to the copy.
            if (!count(4) || words[1].size() > 32 || !Number(words[2], 0.0f, 1000.0f, read.Margin) ||
                !Number(words[3], 1.0f, 1000.0f, read.Cell))
                return fail("ground takes a material name, a margin (0 to 1000) and a cell size (1 to 1000)");
            read.Material = words[1];
        } else if (w == "straight" || w == "arc") {
            // A radius above 0 is what marks a piece as an arc in all the length sums and in Walk;
            // an arc's length is derived from radius and degrees instead of being stored. Positive
            // degrees turn from +z towards +x.
            Piece p;
            if (w == "straight") {
                if (!count(2) || !Number(words[1], 0.1f, kMaxLength, p.length))
                    return fail("straight takes one length, 0.1 to 60000");
            } else if (!count(3) || !Number(words[1], 1.0f, 10000.0f, p.radius) ||
                       !Number(words[2], -3600.0f, 3600.0f, p.degrees) || p.degrees == 0.0f) {
                return fail("arc takes a radius (1 to 10000) and a turn in degrees (not 0, within 3600)");
            }
            p.climb = climb;
            p.halfWidth = halfWidth;
            p.surface = surface;
            // An arc of radius 100 through 90 degrees adds about 157.08 m. The sum must use the
            // same formula as Length, as bumps are checked against this total.
            total += p.radius > 0.0f ? p.radius * std::fabs(p.degrees) * kCentreLinePi / 180.0f : p.length;
            if (total > kMaxLength) return fail("the line is longer than 60 km");
            if (read.m_pieces.size() >= size_t(kMaxPieces)) return fail("more than 256 pieces");
            read.m_pieces.push_back(p);
        } else if (w == "loop") {
            if (!count(1)) return fail("loop takes no value");
            read.Loop = true;
            loopLine = lineNumber;
        } else if (w != "dress") {
            // A line that starts with "dress" is accepted with whatever follows it, and nothing of
            // it is stored. The unknown word is cut to 32 characters to keep the message short.
            return fail("unknown word \"" + w.substr(0, 32) + "\"");
        }
    }
    // The ground must stay a mesh the adjacency tool builds in moments: at most a million cells.
    const float side = (total + 2.0f * read.Margin) / read.Cell;
    // The line cannot reach further from its start than its own length, so a square of that length
    // plus both margins bounds the coarse grid. A 60000 m line with no margin passes at a cell
    // size of 60 (1000 x 1000 cells) and fails at 50 (1200 x 1200). It is tested after the loop
    // because ground may follow the pieces.
    if (side * side > 1e6f) return fail("the ground would need more than a million cells: a larger cell size");
    // A bump off the line's end would be cut short without a word.
    for (size_t i = 0; i < read.Bumps.size(); ++i) {
        const Bump& b = read.Bumps[i];
        // On a 100 m line a bump at 90 with a rise and a fall of 6 each would end at 102, and
        // fails.
        if (b.at + b.rise + b.fall > total) {
            lineNumber = bumpLines[i];
            return fail("bump runs past the line's end (" + Text(total) + " m)");
        }
    }
    if (read.Loop) {
        // A closed course ends where it began, facing the same way.
        ZUN::GVector3 heading;
        // Asks the copy, as this object still holds the old pieces. The start is the origin
        // heading +z, so the end's x and z are the gap themselves, and the heading's z is the
        // cosine of the angle between end and start: up to 1 m and one degree are let through.
        const ZUN::GVector3 end = read.PointAt(read.Length(), 0.0f, &heading);
        const float gap = std::sqrt(end.x * end.x + end.z * end.z);
        if (read.m_pieces.empty() || gap > 1.0f || heading.z < std::cos(kCentreLinePi / 180.0f)) {
            char why[96];
            std::snprintf(why, sizeof why, "a loop must end at its start heading +z: it ends %.1f m off, heading %.4f,%.4f",
                          double(gap), double(heading.x), double(heading.z));
            lineNumber = loopLine;
            return fail(why);
        }
    }
    *this = read;
    return true;
}

template <class Visit>
void TrackCentreLine::Walk(Visit&& visit) const
{
    // Walked in double: 0.05 m steps added to a float position tens of kilometres out lose
    // most of their bits (a bend 30 km up a line came out a third wider).
    double x = 0.0, z = 0.0, heading = 0.0, along = 0.0; // heading: from +z towards +x
    // The slope runs on from piece to piece, so a piece too short for the easing ends before its
    // climb is reached and the next one starts from there. From flat to 5 % takes 0.05 / 0.0025 =
    // 20 m, over which the line rises 0.5 m.
    double y = 0.0, slope = 0.0;
    for (size_t index = 0; index < m_pieces.size(); ++index) {
        const Piece& p = m_pieces[index];
        const double target = double(p.climb) / 100.0;
        const bool arc = p.radius > 0.0f;
        const double length = arc ? double(p.radius) * std::fabs(double(p.degrees)) * kPiD / 180.0 : double(p.length);
        const double turn = arc ? (p.degrees > 0.0f ? 1.0 : -1.0) / double(p.radius) : 0.0;
        // The step count of the piece's length in float, as the stages were made with.
        const float lengthF = arc ? p.radius * std::fabs(p.degrees) * kCentreLinePi / 180.0f : p.length;
        // Rounded down, so a step is a little longer than kStep unless the length divides evenly:
        // 0.12 m gives 2 steps of 0.06 m. An arc of radius 1 through 1 degree is about 0.017 m
        // long and would give 0 steps; the floor of 1 keeps the division below valid.
        const int steps = std::max(1, int(lengthF / kStep));
        const double ds = length / double(steps);
        for (int i = 0; i < steps; ++i) {
            // Half the turn comes before the move and half after, so each step follows the heading
            // at its middle. Turning wholly before or after would push the points of a bend to one
            // side of the arc.
            heading += turn * ds * 0.5;
            x += std::sin(heading) * ds;
            z += std::cos(heading) * ds;
            heading += turn * ds * 0.5;
            // The slope eases towards the piece's climb: half the change before the step's
            // rise, half after, as the heading turns.
            const double ease = std::clamp(target - slope, -kClimbEase * ds, kClimbEase * ds);
            // ease never passes the remaining difference, so the slope settles on the target
            // instead of swinging round it.
            slope += ease * 0.5;
            y += slope * ds;
            slope += ease * 0.5;
            along += ds;
            // The bump is added to the height handed out and not to y, so it leaves the slope and
            // the heights after it untouched.
            if (!visit(x, z, heading, along, Bumps.empty() ? y : y + BumpAt(along), index)) return;
        }
    }
}

// Starts with the origin, then adds a point each time Spacing metres have been walked. A tail
// shorter than Spacing gets no sample of its own, so the last sample may lie short of the line's
// end. A line without pieces gives the origin alone, with piece 0.
std::vector<TrackCentreLine::Sample> TrackCentreLine::Samples() const
{
    std::vector<Sample> samples{{{0.0f, 0.0f, 0.0f}, 0}};
    double carry = 0.0, last = 0.0;
    Walk([&](double x, double z, double, double along, double y, size_t piece) {
        carry += along - last;
        last = along;
        if (carry >= double(Spacing) - 1e-4) {
            // The overshoot is carried on and not cleared, so errors do not add up: with a spacing
            // of 2 and steps of 0.06 the samples fall at 2.04 and 4.02, not at 2.04 and 4.08. This
            // is what lets other methods take index times Spacing as the distance.
            carry -= double(Spacing);
            samples.push_back({{float(x), float(y), float(z)}, piece});
        }
        return true;
    });
    // A closed course's last sample falls on its first: the closed line joins them itself.
    if (Loop && samples.size() > 2) {
        // Within half a spacing of the origin the last sample would double the first. One further
        // off is a point in its own right and stays.
        const ZUN::GVector3 last = samples.back().point;
        if (std::sqrt(last.x * last.x + last.z * last.z) < 0.5f * Spacing) samples.pop_back();
    }
    return samples;
}

std::vector<ZUN::GVector3> TrackCentreLine::Points() const
{
    std::vector<ZUN::GVector3> points;
    for (const Sample& s : Samples()) points.push_back(s.point);
    return points;
}

// Falls back to the line's half width for a piece without its own and for an index past the end,
// which is what piece 0 is on a line without pieces.
float TrackCentreLine::WidthOf(size_t piece) const
{
    return piece < m_pieces.size() && m_pieces[piece].halfWidth > 0.0f ? m_pieces[piece].halfWidth : HalfWidth;
}

// An index at or past the piece count gives the length of the whole line.
float TrackCentreLine::PieceStart(size_t index) const
{
    float start = 0.0f;
    for (size_t i = 0; i < index && i < m_pieces.size(); ++i) {
        const Piece& p = m_pieces[i];
        start += p.radius > 0.0f ? p.radius * std::fabs(p.degrees) * kCentreLinePi / 180.0f : p.length;
    }
    return start;
}

// The result refers to a string inside this object, so it holds only while the pieces and Material
// stay unchanged.
const std::string& TrackCentreLine::SurfaceAt(float along) const
{
    float start = 0.0f;
    for (const Piece& p : m_pieces) {
        start += p.radius > 0.0f ? p.radius * std::fabs(p.degrees) * kCentreLinePi / 180.0f : p.length;
        // Strictly less: a distance exactly on a joint belongs to the piece that begins there.
        // Distances below 0 give the first piece.
        if (along < start) return p.surface.empty() ? Material : p.surface;
    }
    // At or past the end the last piece's surface goes on.
    return m_pieces.empty() || m_pieces.back().surface.empty() ? Material : m_pieces.back().surface;
}

double TrackCentreLine::BumpAt(double along) const
{
    // The kicker a straight ramp to its lip, the landing side a straight fall from it.
    double height = 0.0;
    for (const Bump& b : Bumps) {
        const double from = along - double(b.at);
        if (from <= 0.0 || from >= double(b.rise) + double(b.fall)) continue;
        height += double(b.height) *
                  (from < double(b.rise) ? from / double(b.rise) : 1.0 - (from - double(b.rise)) / double(b.fall));
    }
    return height;
}

// GroundMesh asks this to choose between a flat sheet and a mesh with heights. Descents count as
// well as climbs.
bool TrackCentreLine::Hilly() const
{
    if (!Bumps.empty()) return true;
    for (const Piece& p : m_pieces)
        if (p.climb != 0.0f) return true;
    return false;
}

float TrackCentreLine::Length() const
{
    float length = 0.0f;
    for (const Piece& p : m_pieces) length += p.radius > 0.0f ? p.radius * std::fabs(p.degrees) * kCentreLinePi / 180.0f : p.length;
    return length;
}

// Walks from the start on each call, so the cost grows with the distance; FramesEvery gets many
// points from one walk. A distance of 0 or less gives the origin heading +z, one past the end
// gives the line's end. The heading lies flat, with y 0, even on a climb.
ZUN::GVector3 TrackCentreLine::PointAt(float along, float offset, ZUN::GVector3* heading) const
{
    double px = 0.0, pz = 0.0, ph = 0.0, py = 0.0;
    Walk([&](double x, double z, double h, double a, double y, size_t) {
        // The step is refused before it is stored, so the values kept are those of the last step
        // inside the limit. Half a step of slack takes up rounding: asked for 10 m with 0.05 m
        // steps, it accepts the step at 10.00 and refuses the one at 10.05.
        if (a > double(along) + double(kStep) * 0.5) return false;
        px = x, pz = z, ph = h, py = y;
        return true;
    });
    if (heading) *heading = {float(std::sin(ph)), 0.0f, float(std::cos(ph))};
    // Across the road: +x when heading +z.
    return {float(px + std::cos(ph) * offset), float(py), float(pz - std::sin(ph) * offset)};
}

// Gives a frame at 0, at each multiple of step and at the line's end: a 10 m line with a step of 4
// gives 0, 4, 8 and 10. A step that is zero, negative or NaN gives an empty list, and a line
// without pieces gives one frame at the origin.
std::vector<TrackCentreLine::Frame> TrackCentreLine::FramesEvery(float step) const
{
    std::vector<Frame> frames;
    const float length = Length();
    if (!(step > 0.0f)) return frames;
    // The small addition lets a quotient that rounding left just below a whole number count as
    // that number. The end is then added separately below only if it lies more than 1 mm past the
    // last multiple.
    const int whole = int(std::floor(length / step + 1e-4f));
    std::vector<float> targets;
    for (int i = 0; i <= whole; ++i) targets.push_back(float(i) * step);
    if (length - targets.back() > 1e-3f) targets.push_back(length);
    // PointAt's rule: the last step walked within half a step past the distance asked.
    double px = 0.0, pz = 0.0, ph = 0.0, py = 0.0;
    // The piece is that of the last step accepted, so a frame on a joint can still carry the width
    // and surface of the piece that ends there, where SurfaceAt would name the next one.
    size_t piece = 0, next = 0;
    auto emit = [&](float along) {
        Frame f;
        f.along = along;
        f.point = {float(px), float(py), float(pz)};
        f.heading = {float(std::sin(ph)), 0.0f, float(std::cos(ph))};
        f.halfWidth = WidthOf(piece);
        f.surface = piece < m_pieces.size() && !m_pieces[piece].surface.empty() ? m_pieces[piece].surface : Material;
        frames.push_back(f);
    };
    // Targets are emitted before the new step is stored, because the stored step is the one
    // PointAt would have answered with. The inner loop lets several targets share one step when
    // they lie closer together than the steps. Targets the walk does not pass are emitted after
    // it, from the line's last step.
    Walk([&](double x, double z, double h, double a, double y, size_t index) {
        while (next < targets.size() && a > double(targets[next]) + double(kStep) * 0.5) emit(targets[next++]);
        if (next == targets.size()) return false;
        px = x, pz = z, ph = h, py = y, piece = index;
        return true;
    });
    while (next < targets.size()) emit(targets[next++]);
    return frames;
}

// One row per sample. The half width stands in both the left and the right column, as the road is
// the same on either side of its centre line.
std::string TrackCentreLine::SplineCsv() const
{
    std::string text = "x,y,z,left,right,sector\n";
    const std::vector<Sample> samples = Samples();
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const std::string w = Text(WidthOf(s.piece));
        // The sector: how many split points lie at or before the sample.
        int sector = 0;
        // With splits at 100 and 200 a sample at 150 m is in sector 1. The splits are counted, so
        // their order in the text does not matter; the 1 mm slack puts a sample that rounding left
        // just short of a split on its far side.
        for (float split : Splits) sector += float(i) * Spacing >= split - 1e-3f;
        text += Text(s.point.x) + "," + Text(s.point.y) + "," + Text(s.point.z) + "," + w + "," + w + "," +
                std::to_string(sector) + "\n";
    }
    return text;
}

// Returns a sample index for each of the (nx + 1) * (nz + 1) vertices, row by row with x running
// fastest. An entry stays -1 if no sample reached the grid.
std::vector<int> TrackCentreLine::NearestSamples(const std::vector<Sample>& samples, float x0, float z0, float cell,
                                                 int nx, int nz) const
{
    // Each sample marks the vertices of the cells round it; the rest take the nearest their
    // neighbours found, swept over the grid forwards and back until nothing changes (a far
    // corner's nearest may come out a near one, which is all its height needs).
    const int w = nx + 1;
    std::vector<int> nearest(size_t(w) * size_t(nz + 1), -1);
    std::vector<float> best(nearest.size(), 1e30f);
    auto d2 = [&](int vertex, int sample) {
        const float dx = x0 + cell * float(vertex % w) - samples[size_t(sample)].point.x;
        const float dz = z0 + cell * float(vertex / w) - samples[size_t(sample)].point.z;
        return dx * dx + dz * dz;
    };
    // Reports whether the vertex took the sample, which drives the sweeps. A tie is refused:
    // accepting equal distances could pass two samples back and forth without end, while strict
    // improvement must run out.
    auto offer = [&](int vertex, int sample) {
        if (sample < 0) return false;
        const float d = d2(vertex, sample);
        if (d >= best[size_t(vertex)]) return false;
        best[size_t(vertex)] = d;
        nearest[size_t(vertex)] = sample;
        return true;
    };
    for (size_t k = 0; k < samples.size(); ++k) {
        const int ci = int(std::floor((samples[k].point.x - x0) / cell)), cj = int(std::floor((samples[k].point.z - z0) / cell));
        // A sample in cell 5 marks vertices 4 to 7 on that axis: the two sides of its cell and one
        // more either way, clipped to the grid.
        for (int j = std::max(0, cj - 1); j <= std::min(nz, cj + 2); ++j)
            for (int i = std::max(0, ci - 1); i <= std::min(nx, ci + 2); ++i) offer(j * w + i, int(k));
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int v = 0; v < int(nearest.size()); ++v) {
            const int i = v % w;
            // The column test keeps a row's first vertex from taking the last one of the row
            // before, which is its neighbour in the array but not on the ground. The |= runs the
            // offer even when changed is already true; a short-circuiting || would skip it.
            if (i > 0) changed |= offer(v, nearest[size_t(v - 1)]);
            if (v >= w) changed |= offer(v, nearest[size_t(v - w)]);
        }
        // The forward pass carries samples towards higher x and z, this one towards lower, so a
        // sample crosses long stretches of grid in one round.
        for (int v = int(nearest.size()) - 1; v >= 0; --v) {
            const int i = v % w;
            if (i < nx) changed |= offer(v, nearest[size_t(v + 1)]);
            if (v + w < int(nearest.size())) changed |= offer(v, nearest[size_t(v + w)]);
        }
    }
    return nearest;
}

// One box per bump, square to the axes, round the stretch of road it lies on. GroundMesh refines
// the grid inside these boxes and takes road heights there.
std::vector<TrackCentreLine::Box> TrackCentreLine::BumpBoxes() const
{
    std::vector<Box> boxes;
    const std::vector<Frame> frames = FramesEvery(1.0f);
    for (const Bump& b : Bumps) {
        // Begins inside out so that the first point sets all four sides. If no frame falls in the
        // stretch it stays that way and is left out at the end.
        Box box{1e30f, -1e30f, 1e30f, -1e30f};
        for (const Frame& f : frames) {
            // The same two spacings before and after the bump as in HeightBy. For a bump at 100
            // with rise 4 and fall 8 and a spacing of 2, frames from 96 to 116 count.
            if (f.along < b.at - 2.0f * Spacing || f.along > b.at + b.rise + b.fall + 2.0f * Spacing) continue;
            const float side = f.halfWidth + Cell;
            for (float s : {-side, side}) {
                // Across the road: +x when heading +z.
                const float x = f.point.x + f.heading.z * s, z = f.point.z - f.heading.x * s;
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x), box.z0 = std::min(box.z0, z),
                box.z1 = std::max(box.z1, z);
            }
        }
        if (box.x0 <= box.x1) boxes.push_back(box);
    }
    return boxes;
}

// Adds grid lines at whole metres where a box lies. A line runs across the entire ground, so a box
// refines full strips and not just its own area. xs and zs must come in ascending and with at
// least two evenly spaced lines, and go out sorted.
void TrackCentreLine::BumpGrid(const std::vector<Box>& boxes, std::vector<float>& xs, std::vector<float>& zs)
{
    // Read before the loops, since the lines appended below change what back() returns.
    const float x0 = xs.front(), x1 = xs.back(), z0 = zs.front(), z1 = zs.back();
    for (const Box& box : boxes) {
        for (float x = std::ceil(std::max(box.x0, x0)); x < std::min(box.x1, x1); x += 1.0f) xs.push_back(x);
        for (float z = std::ceil(std::max(box.z0, z0)); z < std::min(box.z1, z1); z += 1.0f) zs.push_back(z);
    }
    // Lines closer than a few centimetres are one; the coarse grid's own lines stay.
    for (std::vector<float>* lines : {&xs, &zs}) {
        // Must be read before the sort: the coarse lines still come first here, so the second
        // minus the first is the coarse cell. After sorting, the second may be a metre line.
        const float first = lines->front(), cell = (*lines)[1] - first;
        std::sort(lines->begin(), lines->end());
        std::vector<float> kept;
        for (float v : *lines) {
            // Rounding can leave a coarse line's remainder just above 0 or just below the cell
            // size, hence the two tests that follow.
            const float r = std::fmod(v - first, cell);
            const bool coarse = r < 1e-3f || cell - r < 1e-3f;
            // With a metre line at 2 and a coarse line at 2.02, the 2 is kept first and then
            // replaced by 2.02. In the other order the metre line is dropped. This also removes
            // the doubles that overlapping boxes add.
            if (kept.empty() || v - kept.back() > 0.05f) kept.push_back(v);
            else if (coarse) kept.back() = v;
        }
        *lines = kept;
    }
}

// For the uneven lines that BumpGrid makes. w and h count vertices here, where NearestSamples
// takes counts of cells. Both lists must be sorted for the binary searches.
std::vector<int> TrackCentreLine::NearestSamplesOn(const std::vector<Sample>& samples, const std::vector<float>& xs,
                                                   const std::vector<float>& zs) const
{
    // As NearestSamples: each sample marks the vertices within a cell and a half of it, the
    // rest take the nearest their neighbours found, swept until nothing changes.
    const int w = int(xs.size()), h = int(zs.size());
    std::vector<int> nearest(size_t(w) * size_t(h), -1);
    std::vector<float> best(nearest.size(), 1e30f);
    auto offer = [&](int vertex, int sample) {
        if (sample < 0) return false;
        const float dx = xs[size_t(vertex % w)] - samples[size_t(sample)].point.x;
        const float dz = zs[size_t(vertex / w)] - samples[size_t(sample)].point.z;
        const float d = dx * dx + dz * dz;
        if (d >= best[size_t(vertex)]) return false;
        best[size_t(vertex)] = d;
        nearest[size_t(vertex)] = sample;
        return true;
    };
    // A distance and not a number of lines, as the lines lie close together in the strips and a
    // cell apart elsewhere.
    const float reach = 1.5f * Cell;
    for (size_t k = 0; k < samples.size(); ++k) {
        const ZUN::GVector3& p = samples[k].point;
        const int i0 = int(std::lower_bound(xs.begin(), xs.end(), p.x - reach) - xs.begin());
        const int i1 = int(std::upper_bound(xs.begin(), xs.end(), p.x + reach) - xs.begin());
        const int j0 = int(std::lower_bound(zs.begin(), zs.end(), p.z - reach) - zs.begin());
        const int j1 = int(std::upper_bound(zs.begin(), zs.end(), p.z + reach) - zs.begin());
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) offer(j * w + i, int(k));
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int v = 0; v < int(nearest.size()); ++v) {
            if (v % w > 0) changed |= offer(v, nearest[size_t(v - 1)]);
            if (v >= w) changed |= offer(v, nearest[size_t(v - w)]);
        }
        for (int v = int(nearest.size()) - 1; v >= 0; --v) {
            if (v % w < w - 1) changed |= offer(v, nearest[size_t(v + 1)]);
            if (v + w < int(nearest.size())) changed |= offer(v, nearest[size_t(v + w)]);
        }
    }
    return nearest;
}

// Height of the road beside (x, z), given its nearest sample k, which must be a valid index. Away
// from bumps this is the sample's own height; near one it is interpolated, since a ramp a few
// metres long would otherwise come out as steps one spacing wide.
float TrackCentreLine::HeightBy(const std::vector<Sample>& samples, int k, float x, float z) const
{
    const float along = float(k) * Spacing;
    bool onBump = false;
    for (const Bump& b : Bumps) onBump |= along >= b.at - 2.0f * Spacing && along <= b.at + b.rise + b.fall + 2.0f * Spacing;
    const ZUN::GVector3& s = samples[size_t(k)].point;
    if (!onBump) return s.y;
    // Of the two pieces of line either side of the sample, the one (x, z) lies across from,
    // its height there; off both ends, the sample's.
    float bestD = 1e30f, y = s.y;
    for (int n : {k - 1, k + 1}) {
        if (n < 0 || n >= int(samples.size())) continue;
        const ZUN::GVector3& o = samples[size_t(n)].point;
        const float ex = o.x - s.x, ez = o.z - s.z, len2 = ex * ex + ez * ez;
        // Two samples at the same spot give no direction to project on, and the division below
        // would fail.
        if (!(len2 > 0.0f)) continue;
        // The share of the way from the sample to its neighbour at which the point lies. At a
        // quarter of the way between heights 0.2 and 0.6 the result is 0.3.
        const float t = ((x - s.x) * ex + (z - s.z) * ez) / len2;
        if (t < 0.0f || t > 1.0f) continue;
        const float px = s.x + t * ex - x, pz = s.z + t * ez - z, d = px * px + pz * pz;
        // In a bend the point can project onto both pieces of line; the one that passes closer
        // gives the height.
        if (d < bestD) bestD = d, y = s.y + t * (o.y - s.y);
    }
    return y;
}

// One height per grid vertex, in the order of NearestSamples; 0 where no sample was found.
std::vector<float> TrackCentreLine::GroundHeights(float x0, float z0, float cell, int nx, int nz) const
{
    const std::vector<Sample> samples = Samples();
    std::vector<float> heights;
    for (int k : NearestSamples(samples, x0, z0, cell, nx, nz)) heights.push_back(k < 0 ? 0.0f : samples[size_t(k)].point.y);
    return heights;
}

// Writes the mesh as text: "v" lines with positions, "g" lines that open a material's group and
// "t" lines with three vertex numbers, counted from 0 in the order of the "v" lines. Heights and
// materials are first settled on the coarse grid; bumps then replace that grid with a finer one.
std::string TrackCentreLine::GroundMesh() const
{
    // A piece that names the ground's own material does not count as different.
    bool surfaces = false;
    for (const Piece& p : m_pieces) surfaces |= !p.surface.empty() && p.surface != Material;
    // A flat line of one material: the plain ground.
    if (!surfaces && !Hilly()) return GroundMeshAround(Points(), Material, Margin, Cell);
    const std::vector<Sample> samples = Samples();
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (const Sample& s : samples) {
        x0 = std::min(x0, s.point.x), x1 = std::max(x1, s.point.x), z0 = std::min(z0, s.point.z), z1 = std::max(z1, s.point.z);
    }
    x0 -= Margin, x1 += Margin, z0 -= Margin, z1 += Margin;
    // Rounded up so the grid covers the margins in full, and at least one cell wide: a straight
    // line along z with no margin has no width in x.
    const int nx = std::max(1, int(std::ceil((x1 - x0) / Cell))), nz = std::max(1, int(std::ceil((z1 - z0) / Cell)));
    const std::vector<int> nearest = NearestSamples(samples, x0, z0, Cell, nx, nz);
    std::vector<float> heights;
    for (int k : nearest) heights.push_back(k < 0 ? 0.0f : samples[size_t(k)].point.y);
    // Each cell's material: the road's of the sample nearest its middle when the road reaches
    // within a cell of it, so a section's surface lies under the whole road there.
    std::vector<std::string> names{Material};
    // Takes the samples found for a cell's corners and picks the one closest to its middle.
    // Returns an index into names, adding the surface when it is new; 0 is the ground's material.
    // With a half width of 5 and a cell of 10, a middle 12 m from the sample still gets the road's
    // surface, one 16 m away does not.
    auto materialOf = [&](float cx, float cz, std::initializer_list<int> corners) {
        float bestD = 1e30f;
        int bestK = -1;
        for (int k : corners) {
            if (k < 0) continue;
            const float dx = samples[size_t(k)].point.x - cx, dz = samples[size_t(k)].point.z - cz;
            if (dx * dx + dz * dz < bestD) bestD = dx * dx + dz * dz, bestK = k;
        }
        size_t group = 0;
        if (bestK >= 0) {
            const size_t piece = samples[size_t(bestK)].piece;
            const float reach = WidthOf(piece) + Cell;
            const std::string& surface = piece < m_pieces.size() ? m_pieces[piece].surface : Material;
            if (!surface.empty() && bestD <= reach * reach) {
                group = size_t(std::find(names.begin(), names.end(), surface) - names.begin());
                if (group == names.size()) names.push_back(surface);
            }
        }
        return group;
    };
    // w is the number of cells in a row, so a row has w + 1 vertices. Pass nx for the coarse grid
    // and gx for the one that is written.
    auto at = [](int i, int j, int w) { return j * (w + 1) + i; };
    std::vector<size_t> coarse;
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            coarse.push_back(materialOf(x0 + Cell * (float(i) + 0.5f), z0 + Cell * (float(j) + 0.5f),
                                        {nearest[size_t(at(i, j, nx))], nearest[size_t(at(i + 1, j, nx))],
                                         nearest[size_t(at(i, j + 1, nx))], nearest[size_t(at(i + 1, j + 1, nx))]}));
    std::string text;
    std::vector<std::vector<std::pair<int, int>>> cells;
    // The grid that is written out. It equals the coarse one unless bumps refine it below; the
    // triangles at the end rely on these two.
    int gx = nx, gz = nz;
    if (Bumps.empty()) {
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i)
                text += "v " + std::to_string(x0 + Cell * float(i)) + " " + Text(heights[size_t(at(i, j, nx))]) + " " +
                        std::to_string(z0 + Cell * float(j)) + "\n";
        // Sized only now, since the calls to materialOf above may have added names.
        cells.resize(names.size());
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) cells[coarse[size_t(j * nx + i)]].push_back({i, j});
    } else {
        // Over bumps the grid is cut into strips: inside a bump's box its vertices take the
        // road's heights, its cells the road's material; outside they lie on the coarse
        // cells' triangles and take their material, so the ground elsewhere keeps its shape.
        std::vector<float> xs, zs;
        for (int i = 0; i <= nx; ++i) xs.push_back(x0 + Cell * float(i));
        for (int j = 0; j <= nz; ++j) zs.push_back(z0 + Cell * float(j));
        const std::vector<Box> boxes = BumpBoxes();
        BumpGrid(boxes, xs, zs);
        // One cell fewer than there are lines.
        gx = int(xs.size()) - 1, gz = int(zs.size()) - 1;
        // The coarse result cannot be reused: the vertices are others, and so is their numbering.
        const std::vector<int> fine = NearestSamplesOn(samples, xs, zs);
        auto inBox = [&](float x, float z) {
            for (const Box& b : boxes)
                if (b.Holds(x, z)) return true;
            return false;
        };
        // Finds the coarse cell of a point and its place in it, from 0 to 1. The clamps put points
        // on the far edge into the last cell with u or v at 1, where the bare quotient would name
        // a cell outside the grid.
        auto coarseCell = [&](float x, float z, int& i, int& j, float& u, float& v) {
            i = std::clamp(int(std::floor((x - x0) / Cell)), 0, nx - 1);
            j = std::clamp(int(std::floor((z - z0) / Cell)), 0, nz - 1);
            u = std::clamp((x - (x0 + Cell * float(i))) / Cell, 0.0f, 1.0f);
            v = std::clamp((z - (z0 + Cell * float(j))) / Cell, 0.0f, 1.0f);
        };
        for (int j = 0; j <= gz; ++j)
            for (int i = 0; i <= gx; ++i) {
                const float x = xs[size_t(i)], z = zs[size_t(j)];
                const int k = fine[size_t(at(i, j, gx))];
                float y = 0.0f;
                if (inBox(x, z)) {
                    y = k < 0 ? 0.0f : HeightBy(samples, k, x, z);
                } else {
                    // On the coarse cell's triangles, split along its (i, j) to (i + 1, j + 1)
                    // diagonal as the triangles below are.
                    int ci = 0, cj = 0;
                    float u = 0.0f, v = 0.0f;
                    coarseCell(x, z, ci, cj, u, v);
                    const float h00 = heights[size_t(at(ci, cj, nx))], h10 = heights[size_t(at(ci + 1, cj, nx))];
                    const float h01 = heights[size_t(at(ci, cj + 1, nx))], h11 = heights[size_t(at(ci + 1, cj + 1, nx))];
                    // u >= v is the triangle through h00, h10 and h11. With those at 0, 1 and 3, u
                    // 0.5 and v 0.25 give 0 + 0.5 * 1 + 0.25 * 2 = 1. On the diagonal both forms
                    // give the same height, so no crack opens there.
                    y = u >= v ? h00 + u * (h10 - h00) + v * (h11 - h10) : h00 + v * (h01 - h00) + u * (h11 - h01);
                }
                text += "v " + std::to_string(x) + " " + Text(y) + " " + std::to_string(z) + "\n";
            }
        std::vector<size_t> groups;
        for (int j = 0; j < gz; ++j)
            for (int i = 0; i < gx; ++i) {
                // A cell is judged by its middle, so one that straddles a box's edge goes wholly
                // to one side.
                const float cx = 0.5f * (xs[size_t(i)] + xs[size_t(i + 1)]), cz = 0.5f * (zs[size_t(j)] + zs[size_t(j + 1)]);
                if (inBox(cx, cz)) {
                    groups.push_back(materialOf(cx, cz,
                                                {fine[size_t(at(i, j, gx))], fine[size_t(at(i + 1, j, gx))],
                                                 fine[size_t(at(i, j + 1, gx))], fine[size_t(at(i + 1, j + 1, gx))]}));
                } else {
                    int ci = 0, cj = 0;
                    float u = 0.0f, v = 0.0f;
                    coarseCell(cx, cz, ci, cj, u, v);
                    groups.push_back(coarse[size_t(cj * nx + ci)]);
                }
            }
        // Again after the last materialOf call, because cells in the boxes can bring in a surface
        // that the coarse cells lacked.
        cells.resize(names.size());
        for (int j = 0; j < gz; ++j)
            for (int i = 0; i < gx; ++i) cells[groups[size_t(j * gx + i)]].push_back({i, j});
    }
    for (size_t g = 0; g < names.size(); ++g) {
        // A material that won no cell gets no group, which can happen to the ground's own as well.
        if (cells[g].empty()) continue;
        text += "g " + names[g] + "\n";
        for (const auto& [i, j] : cells[g]) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and wind the same
            // way. The interpolation outside the boxes assumes this diagonal; change one and the
            // other must follow.
            text += "t " + std::to_string(at(i, j, gx)) + " " + std::to_string(at(i + 1, j, gx)) + " " +
                    std::to_string(at(i + 1, j + 1, gx)) + "\n";
            text += "t " + std::to_string(at(i, j, gx)) + " " + std::to_string(at(i + 1, j + 1, gx)) + " " +
                    std::to_string(at(i, j + 1, gx)) + "\n";
        }
    }
    return text;
}

// The flat version at height 0, with one group. It uses no state of an object, so points from
// another source work too; cell must be above 0.
std::string TrackCentreLine::GroundMeshAround(const std::vector<ZUN::GVector3>& points, const std::string& material,
                                              float margin, float cell)
{
    // Starting at 0 keeps the origin inside the ground even if the points lie elsewhere. Without
    // points the ground is a square reaching the margin to each side of the origin.
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (const ZUN::GVector3& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    x0 -= margin, x1 += margin, z0 -= margin, z1 += margin;
    const int nx = std::max(1, int(std::ceil((x1 - x0) / cell))), nz = std::max(1, int(std::ceil((z1 - z0) / cell)));
    std::string text = "g " + material + "\n";
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            text += "v " + std::to_string(x0 + cell * float(i)) + " 0 " + std::to_string(z0 + cell * float(j)) + "\n";
    auto at = [&](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // The same diagonal and winding as in GroundMesh.
            text += "t " + std::to_string(at(i, j)) + " " + std::to_string(at(i + 1, j)) + " " +
                    std::to_string(at(i + 1, j + 1)) + "\n";
            text += "t " + std::to_string(at(i, j)) + " " + std::to_string(at(i + 1, j + 1)) + " " +
                    std::to_string(at(i, j + 1)) + "\n";
        }
    return text;
}

} // namespace CollisionLib
