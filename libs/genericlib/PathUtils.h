// Splitting and joining file paths of the file layer (drive, folder, name, extension), and
// trimming lines read from text files.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Removes white space (isspace) at both ends, moving the text to the start of the buffer.
// Returns the new length. A null text gives 0.
size_t TrimInPlace(char* text);
// The same test without copying: the part of the text between white space at both ends.
std::string_view TrimView(std::string_view text);

namespace GenericLib {

// Splits a path into drive (up to and including the first ':'), directory (up to and
// including the last '\' or '/'), name and extension (from the last '.' of the name, the
// '.' included). Each output may be null when not wanted; a null path empties them all.
void SplitPath(const char* path, std::string* drive, std::string* directory, std::string* name,
               std::string* extension);
// The same without copying: the parts are views into `path`.
void SplitPath(std::string_view path, std::string_view* drive, std::string_view* directory, std::string_view* name,
               std::string_view* extension);

} // namespace GenericLib

// Joins the parts into out: the drive and ':' (unless it ends with one), the directory and
// '\' (unless it ends with '\' or '/'), the name, then '.' (unless the extension starts
// with one) and the extension. Empty parts add nothing. Returns the length of out.
size_t MakePath(std::string& out, std::string_view drive, std::string_view directory, std::string_view name,
                std::string_view extension);

// The path with its extension replaced. False, with out untouched, when extension is null.
bool ChangeExtension(std::string& out, const char* path, const char* extension);

// The path with every '/' turned into '\', the separator names are stored and compared with.
std::string BackslashSeparators(std::string_view path);
