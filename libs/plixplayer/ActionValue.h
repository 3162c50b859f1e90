// One value of a movie's script stack: the push types of the movie format (0 string,
// 1 float, 2 null, 3 undefined, 4 register, 5 boolean, 6 double, 7 integer, 8 and 9
// constant indexes) and 10, a reference to an object of the stage.
#pragma once
#include <cstdint>

class IXR_ZActionScriptInterface;

struct CXR_ZActionValue {
    enum Type : uint32_t {
        kString = 0, kFloat = 1, kNull = 2, kUndefined = 3, kRegister = 4, kBool = 5, kDouble = 6, kInteger = 7,
        kConstant8 = 8, kConstant16 = 9, kObject = 10,
    };
    uint32_t type = kNull;
    union {
        double d;
        float f;
        int32_t i;
        uint32_t u;
        const char* s; // in place in the movie buffer
        IXR_ZActionScriptInterface* object;
    };
    CXR_ZActionValue() : d(0) {}
};
