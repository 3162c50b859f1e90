// A menu flow's named switches ("IsLastStage", "IsPlayerRetired" ...): kept sorted by
// name, read and set by the pages, the flow's conditions and the game flow's controllers.
#pragma once
#include <cstddef>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class FSMParameterList {
public:
    // Names are cut to 63 characters.
    static constexpr size_t kNameCapacity = 64;
    static constexpr size_t kReserved = 16;

    struct Parameter {
        char Name[kNameCapacity] = {};
        bool Value = false;
        ZUN_METADATA_DECLARE(Parameter);
    };

    FSMParameterList();

    // Sets the value, adding the name in its place when it is new; false when it could not
    // be added.
    bool Set(std::string_view name, bool value);
    // False when the list has no such name.
    bool Get(std::string_view name, bool& o_value) const;
    size_t Count() const { return Parameters.Count(); }
    const Parameter& At(size_t index) const { return Parameters[index]; }
    void Clear() { Parameters.Clear(); }

    ZUN_METADATA_DECLARE(FSMParameterList);

private:
    // The first place whose name is not before `name`.
    size_t LowerBound(std::string_view name) const;

    ZUN::CGrowableArray<Parameter> Parameters;
};
