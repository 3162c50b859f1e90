// The XML source of a ".bin" archive (the scene form scenetool builds from): textures,
// materials, meshes with their vertices and indices, and the objects as a tree, so that a
// world or texture list of an installation can be read, changed and built back to the same
// bytes by a modder who has only the installation. A texture's pixels go into a ".dds" file
// of their own, named in the source beside it. What the source form cannot say (a vertex
// layout with gaps or streams, a half-float the builder would round, objects not listed
// parent first, an archive stored in a higher version than its contents need) is refused
// with the record it is about, rather than listed as something else.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Archive.h"

class SceneSourceListing {
public:
    // A file the source names, with its bytes.
    using File = std::pair<std::string, std::vector<uint8_t>>;

    // The source of `contents` into `text`, and the texture files it names (as `folder`/NNN.dds,
    // the folder taken beside the source) into `files`; false with `error` naming the record.
    static bool Write(const ZUN::Archive::Contents& contents, const std::string& folder, std::string* text,
                      std::vector<File>* files, std::string* error);
};
