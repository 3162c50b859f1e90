// Whether the career's season end (the staff's yearly contracts paid, the date put back to
// 1 January) has already run for the programme the career stands at the end of, as a career
// save carries it in its SafeBuffer right after the tournament blocks: the tag ("SeasonEND",
// no terminator) stands there when it has, nothing when it has not. A save from before the
// tag holds none, so its season end runs when the season's end is reached.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace GameData {

class CareerSeasonEndBlock {
public:
    static constexpr std::string_view kTag = "SeasonEND";

    // Writes the tag at `offset` when the season end has run and returns the offset after
    // it; otherwise writes nothing and returns `offset`, zeroing a tag an earlier save left
    // there so that it is not read back. A tag that does not fit is not written.
    static size_t Write(std::span<uint8_t> buffer, size_t offset, bool ended);

    // Sets `ended` to whether the tag stands at `offset`; answers the offset after it, or
    // `offset` when it does not stand there.
    static size_t Read(std::span<const uint8_t> buffer, size_t offset, bool& ended);
};

} // namespace GameData
