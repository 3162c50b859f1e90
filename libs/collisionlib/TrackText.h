// The words and numbers of the track tools' text sources (text meshes, centre-line CSVs):
// a number is the whole word or nothing, so "0junk" or "x" is an error and never a zero.
#pragma once
#include <string_view>
#include <vector>

namespace CollisionLib::TrackText {

// Takes the next line off the text, without its line end and its comment ('#' to the end).
std::string_view TakeLine(std::string_view& io_text);
// The words of a line, split at blanks (spaces, tabs, carriage returns).
std::vector<std::string_view> SplitWords(std::string_view line);
// The whole word as a number (an optional sign, digits, and for floats a fraction and an
// exponent); false for anything else, and for a value out of the type's range.
bool ToFloat(std::string_view word, float& o_value);
bool ToInt(std::string_view word, int& o_value);

} // namespace CollisionLib::TrackText
