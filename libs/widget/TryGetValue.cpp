// The value readers of data-view properties.
#include "libs/widget/TryGetValue.h"

#include <cstring>

#include "libs/widget/Model.h"

namespace Widgets::DataView {

namespace {

// The size is the only check on the kind of value: a 4-byte integer property can be read as a
// float, bit for bit. T must be a type that may be copied as raw bytes.
template <typename T>
bool Copy(const IModel* model, T* out)
{
    if (!model || !out || model->GetValueSize() != sizeof(T) || !model->GetValueAddress()) return false;
    std::memcpy(static_cast<void*>(out), model->GetValueAddress(), sizeof(T));
    return true;
}

} // namespace

bool TryGetValue(const IModel* model, bool* out)
{
    // Read as a byte because a bool holding anything but 0 or 1 is undefined; here 2 simply reads
    // as true.
    uint8_t byte = 0;
    if (!Copy(model, &byte)) return false;
    *out = byte != 0;
    return true;
}

bool TryGetValue(const IModel* model, uint8_t* out) { return Copy(model, out); }
bool TryGetValue(const IModel* model, int32_t* out) { return Copy(model, out); }
bool TryGetValue(const IModel* model, uint32_t* out) { return Copy(model, out); }
bool TryGetValue(const IModel* model, float* out) { return Copy(model, out); }
// Copies the pointer, not the characters, which stay where the model has them.
bool TryGetValue(const IModel* model, const char** out) { return Copy(model, out); }
bool TryGetValue(const IModel* model, ZUN::GVector2* out) { return Copy(model, out); }
bool TryGetValue(const IModel* model, ZUN::GVector4* out) { return Copy(model, out); }

bool TryGetValue(const IModel* model, Text32* out)
{
    if (!model || !out || model->GetValueSize() != sizeof(Text32) || !model->GetValueAddress()) return false;
    *out = *static_cast<const Text32*>(model->GetValueAddress());
    return true;
}

bool TryGetValueAddress(const IModel* model, size_t size, const void** out)
{
    // Hands out the model's own address instead of a copy, so the caller may use it only while the
    // value stays in place.
    if (!model || !out || model->GetValueSize() != size || !model->GetValueAddress()) return false;
    *out = model->GetValueAddress();
    return true;
}

} // namespace Widgets::DataView
