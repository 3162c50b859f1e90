// One float member of a vehicle's physics record, named by its member path and found in
// a given record, and the factor to scale it by.
#pragma once
#include "libs/genericlib/MetadataClass.h"

class PropertyScaleTarget {
public:
    static constexpr size_t kPathCapacity = 256;

    // Longer paths are cut (and then resolve to nothing).
    void SetPath(const char* path);
    const char* GetPath() const { return m_path; }
    // True when the path leads to a float member of the record; the member is kept.
    bool Resolve(const ZUN::Metadata::Class* recordClass, void* record);
    float* GetTarget() const { return m_pTarget; }
    // Multiplies the resolved member by the factor; nothing without one.
    void Apply(float factor);

private:
    float m_fFactor = 1.0f;
    char m_path[kPathCapacity] = {};
    float* m_pTarget = nullptr;
};
