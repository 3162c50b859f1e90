// The XML source of a movie file: the elements of libs/plixplayer/MovieXmlSource.h that
// build the same bytes again, so that a movie of an installation can be read, changed and
// built back by a modder who has only the installation. Every tag is read back as the
// writer would write it; a tag the source form cannot say (a matrix that rotates, a colour
// transform other than an alpha, several actions in one tag, a frame count that does not
// follow the frames) is refused, naming the tag's offset, rather than listed as something
// else.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MovieSourceListing {
public:
    // The source of the movie `bytes` into `out`; false with `error` naming the tag and why.
    static bool Write(const std::vector<uint8_t>& bytes, std::string* out, std::string* error);
};
