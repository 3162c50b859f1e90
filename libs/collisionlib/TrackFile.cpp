// Reading track files whole through the game's file layer (archives, then loose files),
// with data paths kept inside the data root.
#include "libs/collisionlib/TrackFile.h"

#include <string_view>

#include "libs/iolib/EnFile.h"

namespace CollisionLib {

// Track file names come from track data ("AdjFile" and the like).
bool StaysInDataRoot(std::string_view path)
{
    if (path.empty() || path.front() == '\\' || path.front() == '/') return false;
    if (path.find(':') != std::string_view::npos) return false;
    // Each part between separators is compared whole: "a/../b" is refused at its second part,
    // while "a..b" passes as an ordinary name.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        // When no separator is left, end is the path's size, so start passes it and the loop
        // stops.
        start = end + 1;
    }
    return true;
}

bool ReadTrackFile(const char* path, std::vector<uint8_t>& o_data, ZUN::TString& o_error)
{
    // Cleared before any check, so a refused name does not leave the caller with an earlier file's
    // bytes.
    o_data.clear();
    if (!path || !*path) {
        o_error = "empty track file name";
        return false;
    }
    if (!StaysInDataRoot(path)) {
        o_error = ZUN::TString("track file name leaves the data root: ") + path;
        return false;
    }
    CEnFile* file = CreateEnFile();
    if (!file) {
        o_error = "out of memory";
        return false;
    }
    bool ok = file->Open(path, "rb");
    if (!ok) {
        o_error = ZUN::TString("cannot open track file ") + path;
    } else {
        const int64_t size = file->GetSize();
        if (size < 0) {
            o_error = ZUN::TString("cannot read track file ") + path;
            ok = false;
        } else {
            o_data.resize(size_t(size));
            // An empty file skips the read and succeeds with no bytes.
            if (size > 0 && file->Read(o_data.data(), 1, size) != size) {
                o_error = ZUN::TString("track file shorter than its size: ") + path;
                ok = false;
            }
        }
        file->Close();
    }
    // Reached on every path once the file object exists, whereas Close runs only after a
    // successful Open.
    file->Release();
    // A short read has already filled part of the buffer, which must not pass for a whole file.
    if (!ok) o_data.clear();
    return ok;
}

} // namespace CollisionLib
