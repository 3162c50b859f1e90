#include "libs/collisionlib/TrackCentreLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace CollisionLib {

namespace {

constexpr float kPi = 3.14159265f;
constexpr double kPiD = 3.14159265358979323846;
constexpr float kStep = 0.05f;

bool Number(const std::string& word, float low, float high, float& out)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
    out = float(v);
    return true;
}

std::string Text(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", double(v));
    // Trailing zeros go: the files stay short and "-0" never appears.
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

} // namespace

std::vector<std::string> TrackCentreLine::Words(std::string_view line)
{
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string TrackCentreLine::NumberText(float v)
{
    return Text(v);
}

bool TrackCentreLine::Parse(std::string_view text, std::string* error)
{
    TrackCentreLine read = *this;
    read.m_pieces.clear();
    float total = 0.0f;
    int lineNumber = 0, loopLine = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    size_t at = 0;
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
            if (!count(2) || !Number(words[1], 0.5f, 50.0f, read.HalfWidth)) return fail("width takes one number, 0.5 to 50");
        } else if (w == "spacing") {
            if (!count(2) || !Number(words[1], 0.5f, 20.0f, read.Spacing)) return fail("spacing takes one number, 0.5 to 20");
        } else if (w == "ground") {
            if (!count(4) || words[1].size() > 32 || !Number(words[2], 0.0f, 1000.0f, read.Margin) ||
                !Number(words[3], 1.0f, 1000.0f, read.Cell))
                return fail("ground takes a material name, a margin (0 to 1000) and a cell size (1 to 1000)");
            read.Material = words[1];
        } else if (w == "straight" || w == "arc") {
            Piece p;
            if (w == "straight") {
                if (!count(2) || !Number(words[1], 0.1f, kMaxLength, p.length))
                    return fail("straight takes one length, 0.1 to 60000");
            } else if (!count(3) || !Number(words[1], 1.0f, 10000.0f, p.radius) ||
                       !Number(words[2], -3600.0f, 3600.0f, p.degrees) || p.degrees == 0.0f) {
                return fail("arc takes a radius (1 to 10000) and a turn in degrees (not 0, within 3600)");
            }
            total += p.radius > 0.0f ? p.radius * std::fabs(p.degrees) * kPi / 180.0f : p.length;
            if (total > kMaxLength) return fail("the line is longer than 60 km");
            if (read.m_pieces.size() >= size_t(kMaxPieces)) return fail("more than 256 pieces");
            read.m_pieces.push_back(p);
        } else if (w == "loop") {
            if (!count(1)) return fail("loop takes no value");
            read.Loop = true;
            loopLine = lineNumber;
        } else if (w != "dress") {
            return fail("unknown word \"" + w.substr(0, 32) + "\"");
        }
    }
    // The ground must stay a mesh the adjacency tool builds in moments: at most a million cells.
    const float side = (total + 2.0f * read.Margin) / read.Cell;
    if (side * side > 1e6f) return fail("the ground would need more than a million cells: a larger cell size");
    if (read.Loop) {
        // A closed course ends where it began, facing the same way.
        ZUN::GVector3 heading;
        const ZUN::GVector3 end = read.PointAt(read.Length(), 0.0f, &heading);
        const float gap = std::sqrt(end.x * end.x + end.z * end.z);
        if (read.m_pieces.empty() || gap > 1.0f || heading.z < std::cos(kPi / 180.0f)) {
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
    for (const Piece& p : m_pieces) {
        const bool arc = p.radius > 0.0f;
        const double length = arc ? double(p.radius) * std::fabs(double(p.degrees)) * kPiD / 180.0 : double(p.length);
        const double turn = arc ? (p.degrees > 0.0f ? 1.0 : -1.0) / double(p.radius) : 0.0;
        // The step count of the piece's length in float, as the stages were made with.
        const float lengthF = arc ? p.radius * std::fabs(p.degrees) * kPi / 180.0f : p.length;
        const int steps = std::max(1, int(lengthF / kStep));
        const double ds = length / double(steps);
        for (int i = 0; i < steps; ++i) {
            heading += turn * ds * 0.5;
            x += std::sin(heading) * ds;
            z += std::cos(heading) * ds;
            heading += turn * ds * 0.5;
            along += ds;
            if (!visit(x, z, heading, along)) return;
        }
    }
}

std::vector<ZUN::GVector3> TrackCentreLine::Points() const
{
    std::vector<ZUN::GVector3> points{{0.0f, 0.0f, 0.0f}};
    double carry = 0.0, last = 0.0;
    Walk([&](double x, double z, double, double along) {
        carry += along - last;
        last = along;
        if (carry >= double(Spacing) - 1e-4) {
            carry -= double(Spacing);
            points.push_back({float(x), 0.0f, float(z)});
        }
        return true;
    });
    // A closed course's last sample falls on its first: the closed line joins them itself.
    if (Loop && points.size() > 2) {
        const ZUN::GVector3 last = points.back();
        if (std::sqrt(last.x * last.x + last.z * last.z) < 0.5f * Spacing) points.pop_back();
    }
    return points;
}

float TrackCentreLine::Length() const
{
    float length = 0.0f;
    for (const Piece& p : m_pieces) length += p.radius > 0.0f ? p.radius * std::fabs(p.degrees) * kPi / 180.0f : p.length;
    return length;
}

ZUN::GVector3 TrackCentreLine::PointAt(float along, float offset, ZUN::GVector3* heading) const
{
    double px = 0.0, pz = 0.0, ph = 0.0;
    Walk([&](double x, double z, double h, double a) {
        if (a > double(along) + double(kStep) * 0.5) return false;
        px = x, pz = z, ph = h;
        return true;
    });
    if (heading) *heading = {float(std::sin(ph)), 0.0f, float(std::cos(ph))};
    // Across the road: +x when heading +z.
    return {float(px + std::cos(ph) * offset), 0.0f, float(pz - std::sin(ph) * offset)};
}

std::vector<TrackCentreLine::Frame> TrackCentreLine::FramesEvery(float step) const
{
    std::vector<Frame> frames;
    const float length = Length();
    if (!(step > 0.0f)) return frames;
    const int whole = int(std::floor(length / step + 1e-4f));
    std::vector<float> targets;
    for (int i = 0; i <= whole; ++i) targets.push_back(float(i) * step);
    if (length - targets.back() > 1e-3f) targets.push_back(length);
    // PointAt's rule: the last step walked within half a step past the distance asked.
    double px = 0.0, pz = 0.0, ph = 0.0;
    size_t next = 0;
    auto emit = [&](float along) {
        Frame f;
        f.along = along;
        f.point = {float(px), 0.0f, float(pz)};
        f.heading = {float(std::sin(ph)), 0.0f, float(std::cos(ph))};
        frames.push_back(f);
    };
    Walk([&](double x, double z, double h, double a) {
        while (next < targets.size() && a > double(targets[next]) + double(kStep) * 0.5) emit(targets[next++]);
        if (next == targets.size()) return false;
        px = x, pz = z, ph = h;
        return true;
    });
    while (next < targets.size()) emit(targets[next++]);
    return frames;
}

std::string TrackCentreLine::SplineCsv() const
{
    std::string text = "x,y,z,left,right,sector\n";
    const std::string w = Text(HalfWidth);
    for (const ZUN::GVector3& p : Points()) text += Text(p.x) + ",0," + Text(p.z) + "," + w + "," + w + ",0\n";
    return text;
}

std::string TrackCentreLine::GroundMesh() const
{
    return GroundMeshAround(Points(), Material, Margin, Cell);
}

std::string TrackCentreLine::GroundMeshAround(const std::vector<ZUN::GVector3>& points, const std::string& material,
                                              float margin, float cell)
{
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
            text += "t " + std::to_string(at(i, j)) + " " + std::to_string(at(i + 1, j)) + " " +
                    std::to_string(at(i + 1, j + 1)) + "\n";
            text += "t " + std::to_string(at(i, j)) + " " + std::to_string(at(i + 1, j + 1)) + " " +
                    std::to_string(at(i, j + 1)) + "\n";
        }
    return text;
}

} // namespace CollisionLib
