// One scaled parameter of the damage model: a float member of a vehicle's reflected data,
// named by a member path, multiplied by a factor the damage level sets.
#pragma once
#include "platform/engine/String.h"

namespace ZUN::Metadata {
class Class;
}

namespace Physics {

class ParameterModifier {
public:
    static constexpr size_t kPathCapacity = 256;

    // Keeps the member path and the factor; the binding is dropped. A path longer than the
    // capacity is not kept (it binds nothing).
    void Set(const char* path, float factor);
    void SetFactor(float factor) { m_fFactor = factor; }
    // Binds the value the path names in root, an object of that class: only a single
    // stored float member qualifies (not an integer, a record, a computed value or an
    // array of floats reached whole). False, unbound, for any other path.
    bool Bind(void* root, const ZUN::Metadata::Class* cls);
    void Unbind() { m_pValue = nullptr; }
    // The bound float times the factor; nothing while unbound.
    void Apply() const;

    float GetFactor() const { return m_fFactor; }
    const char* GetPath() const { return m_szPath.c_str(); }
    float* GetBoundValue() const { return m_pValue; }

private:
    float m_fFactor = 1.0f;
    ZUN::TFixedStringA<kPathCapacity> m_szPath;
    float* m_pValue = nullptr;
};

} // namespace Physics
