// The co-driver's pace notes of a stage, made from its centre line (trackgen notes): each
// bend's direction and severity, its length, whether it tightens or opens, "Caution" where it
// is much tighter than the road before it, crests where the climb turns to a fall, bends that
// follow close linked into one call, the "TIME" split points and the finish. Each call is
// placed ahead of its bend so that, at the speed a computer driver carries there, its words
// end about two seconds before the bend; a call never starts while the one before is still
// being spoken (the co-driver would drop it).
#pragma once
#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"

class PacenoteMaker {
public:
    // How long the voice bank takes to say one note word, and how early the words end
    // before the bend.
    static constexpr float kNoteSeconds = 0.8f;
    static constexpr float kLeadSeconds = 2.0f;
    // The co-driver keeps at most this many words a call point.
    static constexpr size_t kMaxNotes = 8;
    // The speed model of the computer drivers' line: their top speed (the sample car's, some
    // 205 km/h), the side grip they corner on (g units, less on loose surfaces) and how hard
    // they brake.
    static constexpr float kTopSpeed = 57.0f;
    static constexpr float kTarmacGrip = 1.0f;
    static constexpr float kLooseGrip = 0.8f;
    static constexpr float kBraking = 7.0f;

    struct Call {
        float distance = 0.0f; // metres from the line's start
        std::vector<std::string> notes;
        float bendAt = -1.0f; // where the first thing it announces begins (-1 for "TIME")
        float speed = 0.0f;   // the speed the car carries at the call point (m/s)
    };
    struct Icon {
        std::string type; // "Left4", "Right1"
        float distance = 0.0f;
    };

    // The calls between `start` and `finish` (metres along the line).
    void Make(const CollisionLib::TrackCentreLine& line, float start, float finish);
    const std::vector<Call>& Calls() const { return m_calls; }
    const std::vector<Icon>& Icons() const { return m_icons; }
    // The pace-note file the co-driver reads ("PacenotesList", "CurveFlagList"), its distances
    // counted from `origin` metres along the line: the race's stage distance counts from the
    // car's grid place, just behind the start line, not from the line's beginning.
    std::string Xml(const std::string& source, float origin = 0.0f) const;

    // A bend's severity word from its tightest radius: "1" (tightest) to "6", "Hair" for a
    // hairpin, "Flat" for a kink taken flat out, "" for a bend too open to call.
    static std::string Severity(float radius);
    // Every word a call may hold, each at most 7 characters: the voice bank says them all.
    static std::vector<std::string> AllWords();

private:
    std::vector<Call> m_calls;
    std::vector<Icon> m_icons;
};
