// Strict word and number reading for the track tools' text sources.
#include "libs/collisionlib/TrackText.h"

#include <charconv>
#include <system_error>

namespace CollisionLib::TrackText {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// from_chars takes no leading '+'; the sources may carry one.
std::string_view WithoutPlus(std::string_view word)
{
    // "+5" becomes "5", but "+-5" keeps its plus and so fails to parse; stripped, it would read as
    // -5.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

template <typename T>
bool ToNumber(std::string_view word, T& o_value)
{
    word = WithoutPlus(word);
    if (word.empty()) return false;
    T value{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // "12x" parses as 12 but stops at the x, so it is refused. The caller's value is written only
    // after both checks pass.
    if (error != std::errc() || stop != end) return false;
    o_value = value;
    return true;
}

} // namespace

std::string_view TakeLine(std::string_view& io_text)
{
    const size_t end = io_text.find('\n');
    std::string_view line = io_text.substr(0, end);
    // A last line without a line end leaves the text empty. A blank or comment-only line can also
    // come back empty, so the end shows in io_text, not in the result.
    io_text = end == std::string_view::npos ? std::string_view{} : io_text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    return line;
}

std::vector<std::string_view> SplitWords(std::string_view line)
{
    // The words are views into the line's own characters, which must outlive them.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave i equal to start, and no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ToFloat(std::string_view word, float& o_value) { return ToNumber(word, o_value); }
bool ToInt(std::string_view word, int& o_value) { return ToNumber(word, o_value); }

} // namespace CollisionLib::TrackText
