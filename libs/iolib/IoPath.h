// Path pieces for the file layer: splitting a game path into drive, folder, name and
// extension and joining them again, with '\' or '/' as separators. Kept here until the
// shared path utilities of the generic library take them over.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace IoPath {

// The longest path the file layer composes or keeps (characters, without the terminator).
constexpr size_t kMaxPath = 259;

// Splits at the first ':' (the drive keeps it), at the last '\' or '/' (the folder keeps it)
// and at the last '.' after that (the extension keeps it). Views point into `path`; a null
// output is skipped.
void SplitPath(std::string_view path, std::string_view* drive, std::string_view* folder, std::string_view* name,
               std::string_view* extension);

// Joins: the drive (':' added when missing), the folder ('\' added when it does not end with
// a separator), the name and the extension ('.' added when missing). Empty parts add nothing.
std::string MakePath(std::string_view drive, std::string_view folder, std::string_view name,
                     std::string_view extension);

// ASCII letters folded; other bytes kept.
char UpperAscii(char c);
std::string ToUpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Every '/' turned into '\'.
std::string BackslashSeparators(std::string_view text);

} // namespace IoPath
