// One parameter value on its way to a target: an effect material takes it as the engine's
// internal parameter at the record's index; any other target keeps it in the record's
// value holder.
#pragma once
#include <cstdint>

namespace ZUN {
class Object;
}

namespace RenderLib {

struct ParameterRecord {
    ZUN::Object* target = nullptr;
    uint32_t index = 0;           // in the engine's internal material-parameter table
    const void* value = nullptr;
    uint32_t size = 0;            // bytes of the value
    void* holder = nullptr;       // at least `size` bytes; written for a target that is no material

    // A material's answer, or true once the value is kept. A material refuses an index
    // outside the engine's table and a value of another size than the parameter's.
    bool Apply() const;
};

} // namespace RenderLib
