// One property a set-up slider scales, with the slider's factors at its two ends.
#pragma once
#include "game/components/PropertyScaleTarget.h"

class PropertyModifier {
public:
    PropertyModifier() = default;
    ~PropertyModifier();
    PropertyModifier(const PropertyModifier&) = delete;
    PropertyModifier& operator=(const PropertyModifier&) = delete;

    // Takes the path and the two factors.
    bool Bind(const char* path, float left, float right);
    bool Resolve(const ZUN::Metadata::Class* recordClass, void* record);
    // Scales the property by left + (right - left) * t.
    void Apply(float t);
    const PropertyScaleTarget* GetTarget() const { return m_pTarget; }
    float GetLeft() const { return m_fLeft; }
    float GetRight() const { return m_fRight; }

private:
    PropertyScaleTarget* m_pTarget = nullptr; // owned
    float m_fLeft = 1.0f;
    float m_fRight = 1.0f;
};
