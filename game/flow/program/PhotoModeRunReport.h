// Photo mode's line of the program's run report: what the photo-mode pages of the run did
// (how far the camera went, the grading preset they opened on and the one the player ended
// on, the sliders moved, the snapshots taken and the photos saved) and the photo files the
// run's save folder holds. Nothing is printed when no photo-mode page opened.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class PhotoModeRunReport {
public:
    struct Tally {
        uint32_t pages = 0;
        float cameraTravel = 0.0f;
        uint32_t cameraSwitches = 0;
        // Where the camera stood and looked on the first page's first frame, and when the
        // last snapshot was taken: position (m), yaw and zoom (degrees).
        struct Stand {
            bool seen = false;
            float x = 0.0f, y = 0.0f, z = 0.0f;
            float yaw = 0.0f, zoom = 0.0f;
        };
        Stand opening;
        Stand atSnapshot;
        std::string firstPreset;
        std::string lastPreset;
        uint32_t sliderChanges = 0;
        std::string lastSlider;
        float lastSliderEffect = 0.0f;
        uint32_t snapshots = 0;
        uint32_t capturesDone = 0;
        uint32_t photosSaved = 0;
        uint32_t savesFailed = 0;
        int32_t photoCount = -1;
        // The zoom's loop: whether the page found its sound, the frames it was heard in, and
        // the frames it played at full volume.
        bool zoomSound = false;
        uint32_t zoomFramesHeard = 0;
        uint32_t zoomFramesFull = 0;
        // The grading's choices the page offered (colour tables, vignettings) and how the
        // frame of the last snapshot was graded.
        int32_t colourTables = -1;
        int32_t vignettings = -1;
        bool gradeSeen = false;
        int32_t clutPreset = -1;
        int32_t vignettingPreset = -1;
        std::string clutTexture;
        bool clutTextureInWorld = false;
        bool clutTextureDrawn = false;
        float drawnExposure = 1.0f;
        float drawnGamma = 1.0f;
        float drawnContrast = 1.0f;
        float drawnDesaturation = 0.0f;
        float motionBlur = 0.0f;
        bool motionBlurDrawn = false;
        float drawnMotionBlur = 0.0f;
        bool motionBlurBeforeMixer = false;
        float motionBlurLongestStep = 0.0f;
        bool vignettingOn = false;
        bool vignettingDrawn = false;
        // The objects of no section drawn into the snapshot's picture, and whether before
        // the effect mixer graded it.
        std::vector<std::string> noSectionDrawn;
        bool noSectionBeforeMixer = false;
    };
    static Tally& Get();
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
