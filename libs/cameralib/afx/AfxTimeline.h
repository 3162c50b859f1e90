// After-effect values placed along the track: samples at distances along the track spline,
// each with its own colour grading, between which a camera's grading follows the followed
// vehicle. A sample fades in before it (when it faces the way the track runs) or out after it.
#pragma once
#include "libs/cameralib/afx/AfxParamSet.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Math.h"

class CXR_XmlElement;
class CXR_SampledSpline;

namespace cameralib {

struct AfxTimelineSample {
    explicit AfxTimelineSample(int schemaIndex) : values(schemaIndex) {}

    // Distance along the track spline; -1 while not placed.
    float key = -1.0f;
    ZUN::GVector3 position{0, 0, 0};
    ZUN::GVector3 direction{0, 0, 1};
    float fadeLength = 10.0f;
    AfxParamSection values;
    RenderLib::CXR_AfterEffectsConfig afx;
    // The direction points the way the track runs at the key.
    bool forward = false;
};

class AfxTimeline {
public:
    // Samples farther than this from the spline (squared, 20 m) are not placed.
    static constexpr float kMaxPlacementDistanceSq = 400.0f;

    AfxTimeline(int schemaIndex, const CXR_SampledSpline* trackSpline);
    AfxTimeline(const AfxTimeline&) = delete;
    AfxTimeline& operator=(const AfxTimeline&) = delete;
    ~AfxTimeline();

    // Reads the "SplineSample" children of a "SplineController" element, places them on the
    // spline, sorts them by their key (unplaced ones last) and reads their colour grading.
    void ReadElement(const CXR_XmlElement& element);
    // The block at the distance x along the spline blended into `out`; false (nothing
    // written) where no placed sample reaches.
    bool Evaluate(float x, RenderLib::CXR_AfterEffectsConfig& out) const;

    int GetSchemaIndex() const { return m_schemaIndex; }
    const CXR_SampledSpline* GetTrackSpline() const { return m_pTrackSpline; }
    size_t GetSampleCount() const { return m_samples.Count(); }
    const AfxTimelineSample& GetSample(size_t index) const { return *m_samples[index]; }
    int GetKeyedCount() const { return m_keyedCount; }

private:
    void Place();

    int m_schemaIndex;
    const CXR_SampledSpline* m_pTrackSpline;
    ZUN::CGrowableArray<AfxTimelineSample*> m_samples;
    int m_keyedCount = 0;
};

} // namespace cameralib
