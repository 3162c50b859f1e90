// Photo mode's line of the program's run report: what the photo-mode pages of the run did
// (how far the camera went, the grading preset they opened on and the one the player ended
// on, the sliders moved, the snapshots taken and the photos saved) and the photo files the
// run's save folder holds. Nothing is printed when no photo-mode page opened.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/race/PhotoModeTally.h"

class PhotoModeRunReport {
public:
    // What the run's photo-mode pages did, as the race's orbit controller tallies it.
    using Tally = PhotoModeTally;
    static Tally& Get() { return PhotoModeTally::Get(); }
    // The photo packages' containers in the save folder ("Saves" of the save root), as
    // "Saves/NAME (N bytes), ..." in name order; "none" when there is none.
    static std::string DescribeSavedPhotos(const std::string& saveRoot);
    // "from (X, Y, Z) facing YAW, zoom ZOOM to (...) ... at the snapshot, D m apart", or
    // "no snapshot" without one.
    static std::string DescribeStands(const Tally& tally);
    // "zoom sound heard N frames (M full)" or "zoom sound none".
    static std::string DescribeZoomSound(const Tally& tally);
    // "grades C colour tables and V vignettings, at the snapshot colour table I (NAME, a
    // texture of the race world | not in the race world, the picture graded through it with
    // exposure E, gamma G, contrast K, desaturation D | not graded through it) and vignetting J
    // (on, drawn | on, not drawn | off), motion blur strength S (drawn with strength T before |
    // after the mixer, the camera's motion smearing up to L of the picture | not drawn)", or
    // "motion blur none" while the frame's motion blur is off or of no strength.
    static std::string DescribeGrade(const Tally& tally);
    // "Qel2 photo no-section objects: N drawn before the mixer: NAME (K), ..." (each name once,
    // in name order, with its count when above one; "none" without any; "after the mixer"
    // when the scene drew them past it), empty without a graded snapshot.
    static std::string DescribeNoSection(const Tally& tally);
    // "Qel2 photo mode: ..." when a photo-mode page opened in this run, then the objects of no
    // section of its snapshot.
    static void Print(std::FILE* out);
};
