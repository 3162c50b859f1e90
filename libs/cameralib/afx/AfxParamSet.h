// The after-effect values one virtual camera's data sets: one section of values per schema
// section, each value empty until data gives it, and the readers that put them into a block.
#pragma once
#include <cstddef>

#include "libs/cameralib/afx/AfterEffectsSchema.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"

class CXR_XmlElement;
class CXR_SampledSpline;

namespace cameralib {

class AfxTimeline;

class AfxParamSection {
public:
    // Values for the schema section at this index (none for an index the schema lacks).
    explicit AfxParamSection(int schemaIndex = -1);
    AfxParamSection(const AfxParamSection&) = delete;
    AfxParamSection& operator=(const AfxParamSection&) = delete;
    AfxParamSection(AfxParamSection&& other) noexcept;
    AfxParamSection& operator=(AfxParamSection&& other) noexcept;
    ~AfxParamSection();

    int GetSchemaIndex() const { return m_schemaIndex; }
    const AfxSchemaSection* GetSchema() const;
    // The value of a key of the section; empty for an unknown key or one no data set.
    const AfxValue& GetValue(const char* key) const;
    const AfxValue& GetValueAt(size_t index) const;
    void SetValueAt(size_t index, const AfxValue& value);
    size_t GetValueCount() const { return m_values.Count(); }

    // The spline controller data gave the section (owned), or null.
    AfxTimeline* GetController() const { return m_pController; }
    void SetController(AfxTimeline* controller);

    // Reads a section element: each child named after a key sets that key from its text;
    // a "SplineController" child replaces the controller, its samples placed on the spline.
    void ReadElement(const CXR_XmlElement& element, const CXR_SampledSpline* trackSpline);

private:
    int m_schemaIndex = -1;
    ZUN::CGrowableArray<AfxValue> m_values;
    AfxTimeline* m_pController = nullptr;
};

class AfxParamSet {
public:
    AfxParamSet();
    size_t GetSectionCount() const { return m_sections.Count(); }
    AfxParamSection& GetSection(size_t index) { return m_sections[index]; }
    const AfxParamSection& GetSection(size_t index) const { return m_sections[index]; }
    // The section of the schema section of that name, or null.
    AfxParamSection* FindSection(const char* name);

    // Reads a "Params" or "AfxParams" element: children named after schema sections set
    // their sections; other children are skipped.
    void ReadElement(const CXR_XmlElement& element, const CXR_SampledSpline* trackSpline);
    // Writes every value data set over the block's members; the rest stays as it was.
    void ApplyTo(RenderLib::CXR_AfterEffectsConfig& block) const;

private:
    ZUN::CGrowableArray<AfxParamSection> m_sections;
};

// Reads the colour-grading keys of one section of values into a colour-grading record, with
// the rules of the block reader.
void ReadClutSample(const AfxParamSection& values, RenderLib::CXR_Bloom::CLUTParamGroup& record);

} // namespace cameralib
