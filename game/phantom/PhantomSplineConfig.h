// How a ghost's driving line is sampled into a trail: read once per process from
// "Data/PhantomSplineConfiguration.xml", the defaults standing when the file does not say.
#pragma once

struct PhantomSplineConfig {
    // Seconds between two candidate samples.
    float samplesTimeDistance = 0.5f;
    // Metres: a candidate nearer than this to the last kept sample is dropped.
    float minSamplesSpaceDistance = 1.0f;
    // Metres above the ground past which a sample counts as in the air.
    float minJumpHeight = 0.2f;
};

inline constexpr const char* kPhantomSplineConfigFile = "Data/PhantomSplineConfiguration.xml";

// The program's one record; the first call reads the file (whatever comes of it), later
// calls never read it again.
const PhantomSplineConfig& GetPhantomSplineConfig();
