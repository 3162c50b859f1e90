// Track files (terrains, splines) are read whole through the game's file layer by their
// data path, which resolves inside the installation's data root only.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/String.h"

namespace CollisionLib {

// Whether a file name taken from data stays inside the data root: nothing that climbs out
// of it, starts at a file-system root or names a drive.
bool StaysInDataRoot(std::string_view path);

// The bytes of the data file at the path ('\' or '/', any case). False, with the reason,
// when the path is empty, leaves the data root, or the file cannot be read.
bool ReadTrackFile(const char* path, std::vector<uint8_t>& o_data, ZUN::TString& o_error);

} // namespace CollisionLib
