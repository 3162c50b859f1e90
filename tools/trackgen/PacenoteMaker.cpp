#include "tools/trackgen/PacenoteMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 9.81f;
// Arcs this open are no bend to call: the road just drifts.
constexpr float kOpenestBend = 400.0f;
// A bend is long from this many degrees, short below that many.
constexpr float kLongDegrees = 120.0f;
constexpr float kShortDegrees = 30.0f;
// A bend tightens when its last arc is this much tighter than its first (opens: the inverse).
constexpr float kTightens = 0.75f;
// "Caution": a bend of severity 2 or tighter after one of 4 or more open, or after this long a
// run of straight.
constexpr float kCautionRun = 250.0f;
// A crest: the climb falls by this many points from a rise. The line's slope eases by 0.25
// points a metre, so the top lies that far past the change.
constexpr float kCrestDrop = 4.0f;
constexpr float kEasePointsPerMetre = 0.25f;
// Bends this close after another are linked: called with it ("L4 Into R3").
constexpr float kLinkedGap = 40.0f;
// A split's "TIME" point lies past its line: by the car's grid place behind the start line
// (the file counts from the start line, the race from the car's grid place), and a little.
constexpr float kTimePast = 15.0f;

struct Event {
    float at = 0.0f;       // where it begins
    float after = 0.0f;    // how far it follows the bend before it
    float speed = 0.0f;    // at the call point
    std::vector<std::string> words;
    bool bend = false;
};

float Duration(const PacenoteMaker::Call& c)
{
    return float(c.notes.size()) * PacenoteMaker::kNoteSeconds;
}

float Rounded(float v)
{
    return std::round(v * 10.0f) / 10.0f;
}

// A distance as the file writes it: to a decimetre, "240" rather than "240.0".
std::string Metres(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", double(v));
    std::string s = buffer;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

} // namespace

std::string PacenoteMaker::Severity(float radius)
{
    if (radius < 15.0f) return "Hair";
    const float limits[] = {25.0f, 45.0f, 70.0f, 110.0f, 170.0f, 260.0f};
    for (int i = 0; i < 6; ++i)
        if (radius < limits[i]) return std::to_string(i + 1);
    return radius < kOpenestBend ? "Flat" : "";
}

std::vector<std::string> PacenoteMaker::AllWords()
{
    std::vector<std::string> words;
    for (const char* side : {"L", "R"}) {
        for (int i = 1; i <= 6; ++i) words.push_back(side + std::to_string(i));
        words.push_back(std::string("Hair") + side);
        words.push_back(std::string("Flat") + side);
    }
    for (const char* w : {"Long", "Short", "Tightns", "Opens", "Caution", "Into", "Crest", "Finish"}) words.push_back(w);
    return words;
}

void PacenoteMaker::Make(const CollisionLib::TrackCentreLine& line, float start, float finish)
{
    m_calls.clear();
    m_icons.clear();
    const auto& pieces = line.Pieces();
    std::vector<Event> events;
    // The bends: runs of arcs turning the same way.
    float lastBendEnd = start, lastSpeed = kTopSpeed;
    int lastSeverity = 6;
    for (size_t i = 0; i < pieces.size();) {
        const auto& p = pieces[i];
        if (!(p.radius > 0.0f) || p.radius >= kOpenestBend) {
            ++i;
            continue;
        }
        const float begin = line.PieceStart(i);
        const bool left = p.degrees < 0.0f;
        float tightest = p.radius, degrees = 0.0f;
        const float first = p.radius;
        float last = p.radius;
        size_t j = i;
        for (; j < pieces.size() && pieces[j].radius > 0.0f && pieces[j].radius < kOpenestBend &&
               (pieces[j].degrees < 0.0f) == left;
             ++j) {
            tightest = std::min(tightest, pieces[j].radius);
            degrees += std::fabs(pieces[j].degrees);
            last = pieces[j].radius;
        }
        const float end = line.PieceStart(j);
        i = j;
        if (begin < start || begin >= finish) {
            lastBendEnd = std::max(lastBendEnd, end);
            continue;
        }
        const std::string severity = Severity(tightest);
        const std::string side = left ? "L" : "R";
        const bool hairpin = severity == "Hair", flat = severity == "Flat";
        const int rank = hairpin ? 0 : flat ? 7 : std::stoi(severity);
        Event e;
        e.bend = true;
        e.at = begin;
        e.after = begin - lastBendEnd;
        e.words.push_back(hairpin || flat ? severity + side : side + severity);
        if (degrees >= kLongDegrees && !hairpin) e.words.push_back("Long");
        else if (degrees < kShortDegrees && !flat) e.words.push_back("Short");
        if (last < first * kTightens) e.words.push_back("Tightns");
        else if (first < last * kTightens) e.words.push_back("Opens");
        if (rank <= 2 && (lastSeverity >= 4 || begin - lastBendEnd >= kCautionRun)) e.words.push_back("Caution");
        // The speed at the call: what the car carries into the bend, raised by what it can shed
        // braking over the run from the last bend, at most its top speed.
        const float grip = line.SurfaceAt(begin).rfind("TARMAC", 0) == 0 ? kTarmacGrip : kLooseGrip;
        const float inBend = std::min(kTopSpeed, std::sqrt(grip * kGravity * tightest));
        e.speed = std::min(kTopSpeed, std::sqrt(inBend * inBend + 2.0f * kBraking * std::max(0.0f, begin - lastBendEnd)));
        events.push_back(e);
        m_icons.push_back({std::string(left ? "Left" : "Right") + std::to_string(hairpin ? 1 : flat ? 6 : rank), begin});
        lastBendEnd = end;
        lastSpeed = inBend;
        lastSeverity = rank;
    }
    // The crests: where a rise turns to a fall.
    for (size_t i = 1; i < pieces.size(); ++i) {
        const float before = pieces[i - 1].climb, after = pieces[i].climb;
        if (before > 0.0f && before - after >= kCrestDrop) {
            const float top = line.PieceStart(i) + before / kEasePointsPerMetre;
            if (top < start || top >= finish) continue;
            Event e;
            e.at = top;
            e.after = kLinkedGap * 2.0f;
            e.speed = kTopSpeed;
            e.words = {"Crest"};
            events.push_back(e);
        }
    }
    (void)lastSpeed;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    Event end;
    end.at = finish;
    end.after = kLinkedGap * 2.0f;
    end.speed = kTopSpeed;
    end.words = {"Finish"};
    events.push_back(end);

    // Each call ahead of what it announces; a bend linked to the one before, or a call that
    // would start while the last is still spoken, joins it when the words fit, else waits for
    // it to end.
    bool lastWasBend = false;
    for (const Event& e : events) {
        const float lead = e.speed * (kLeadSeconds + float(e.words.size()) * kNoteSeconds);
        float at = std::max(start, e.at - lead);
        const bool linked = e.bend && lastWasBend && e.after < kLinkedGap;
        lastWasBend = e.bend;
        if (!m_calls.empty()) {
            Call& prev = m_calls.back();
            const float spokenTo = prev.distance + prev.speed * Duration(prev);
            if (at < spokenTo || linked) {
                const size_t joined = prev.notes.size() + (e.bend ? 1 : 0) + e.words.size();
                if (joined <= kMaxNotes) {
                    if (e.bend) prev.notes.push_back("Into");
                    prev.notes.insert(prev.notes.end(), e.words.begin(), e.words.end());
                    // The longer call starts earlier, but not into the one before it.
                    float earliest = start;
                    if (m_calls.size() >= 2) {
                        const Call& before = m_calls[m_calls.size() - 2];
                        earliest = std::max(earliest, before.distance + before.speed * Duration(before));
                    }
                    prev.distance = std::max(earliest, prev.bendAt - prev.speed * (kLeadSeconds + Duration(prev)));
                    continue;
                }
                at = std::max(at, spokenTo);
            }
        }
        Call c;
        c.distance = at;
        c.notes = e.words;
        c.bendAt = e.at;
        c.speed = e.speed;
        m_calls.push_back(c);
    }
    for (Call& c : m_calls) c.distance = Rounded(c.distance);
    // The split points, not spoken: the co-driver's split-time check.
    for (float split : line.Splits) {
        Call t;
        t.distance = Rounded(split + kTimePast);
        t.notes = {"TIME"};
        const auto at = std::upper_bound(m_calls.begin(), m_calls.end(), t.distance,
                                         [](float d, const Call& c) { return d < c.distance; });
        m_calls.insert(at, t);
    }
}

std::string PacenoteMaker::Xml(const std::string& source, float origin) const
{
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<!-- Made by trackgen notes from " + source +
                    ": the co-driver's call points along the stage and the HUD's curve icons. -->\n"
                    "<Pacenotes>\n  <PacenotesList>\n";
    for (const Call& c : m_calls) {
        s += "    <Pacenotes distance=\"" + Metres(Rounded(c.distance - origin)) + "\">";
        for (const std::string& n : c.notes) s += "<Note type=\"" + n + "\"/>";
        s += "</Pacenotes>\n";
    }
    s += "  </PacenotesList>\n  <CurveFlagList>\n";
    for (const Icon& i : m_icons)
        s += "    <CurveFlag type=\"" + i.type + "\" distance=\"" +
             Metres(Rounded(i.distance - origin)) + "\"/>\n";
    s += "  </CurveFlagList>\n</Pacenotes>\n";
    return s;
}
