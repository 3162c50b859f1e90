// What the photo-mode pages of a run did, tallied by the orbit camera's controller as they
// happen: how far the camera went and where it stood, the grading presets and sliders, the
// snapshots and photos, the zoom's sound and how the snapshot's frame was graded. One tally
// for the process; the run report prints it (PhotoModeRunReport).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PhotoModeTally {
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
    static PhotoModeTally& Get();
};
