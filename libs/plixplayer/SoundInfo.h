// How a sound starts (from a start-sound tag or a button's transition slot): in and out
// points, loops, envelope, no-multiple and stop; each value with its own presence flag.
#pragma once
#include <cstdint>
#include <vector>

struct CXR_ZSoundInfo {
    struct EnvelopePoint {
        uint32_t position;
        uint16_t left;
        uint16_t right;
    };
    bool hasInPoint = false, hasOutPoint = false, hasLoops = false, hasEnvelope = false;
    bool noMultiple = false, stop = false;
    uint32_t inPoint = 0, outPoint = 0;
    uint16_t loops = 0;
    std::vector<EnvelopePoint> envelope;
};

// The movie's stream sound format (the stream head tag).
struct CXR_ZStreamSound {
    uint8_t playbackRate = 0, playbackBits = 0, playbackChannels = 0, compression = 0;
    uint8_t streamRate = 0, streamBits = 0, streamChannels = 0;
    int16_t sampleCount = 0;
    int16_t latencySeek = 0;
    bool set = false;
};
