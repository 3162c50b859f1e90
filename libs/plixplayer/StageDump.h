// A text listing of a movie's stage, one placed object a line, indented by nesting: depth,
// character kind and id, instance name, position, alpha, flags (the navigation's focus
// among them) and a sprite's frame. What
// tools print to show a page's state.
#pragma once
#include <string>

class CXR_ZFlashFile;

class StageDump {
public:
    static std::string Dump(const CXR_ZFlashFile& movie);
};
