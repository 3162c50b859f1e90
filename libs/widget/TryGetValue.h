// Reading a property's value without knowing its type: the family of readers bindings use.
// Each copies the value out and answers true, or answers false and leaves the output alone
// for a null model and for a property whose value has another size than the one read (a
// binding that meets a property of the wrong kind reads nothing instead of past it).
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace Widgets::DataView {

class IModel;

// The fixed 32-character text the views show.
using Text32 = ZUN::TFixedStringA<33>;

bool TryGetValue(const IModel* model, bool* out);
bool TryGetValue(const IModel* model, uint8_t* out);
bool TryGetValue(const IModel* model, int32_t* out);
bool TryGetValue(const IModel* model, uint32_t* out);
bool TryGetValue(const IModel* model, float* out);
bool TryGetValue(const IModel* model, const char** out);
bool TryGetValue(const IModel* model, ZUN::GVector2* out);
bool TryGetValue(const IModel* model, ZUN::GVector4* out);
bool TryGetValue(const IModel* model, Text32* out);
// The address of a nested record held by the property.
bool TryGetValueAddress(const IModel* model, size_t size, const void** out);

template <typename T>
bool TryGetClassValue(const IModel* model, const T** out)
{
    const void* p = nullptr;
    if (!TryGetValueAddress(model, sizeof(T), &p)) return false;
    *out = static_cast<const T*>(p);
    return true;
}

} // namespace Widgets::DataView
