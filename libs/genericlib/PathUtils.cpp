// Splitting and joining file paths, and trimming text lines.
#include "libs/genericlib/PathUtils.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {
// isspace accepts only unsigned char values and EOF, so a negative char must be cast first.
bool IsTrimmedSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

// The result points into the given text and lives no longer than it does. A text of white space
// alone gives an empty view.
std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsTrimmedSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmedSpace(text.back())) text.remove_suffix(1);
    return text;
}

size_t TrimInPlace(char* text)
{
    if (!text) return 0;
    const std::string_view trimmed = TrimView(text);
    // Source and target overlap, hence memmove: for "  ab " two bytes move down by two, and the
    // terminator then goes to index 2.
    std::memmove(text, trimmed.data(), trimmed.size());
    text[trimmed.size()] = 0;
    return trimmed.size();
}

namespace GenericLib {

// The order of the cuts matters: drive, then directory, then extension. The last dot is sought
// only in what follows the last separator, so a dot in a folder name is not taken for an
// extension: "C:\a.b\c" gives "C:", "\a.b\", "c" and no extension.
void SplitPath(std::string_view path, std::string_view* drive, std::string_view* directory, std::string_view* name,
               std::string_view* extension)
{
    std::string_view d, f, e;
    std::string_view rest = path;
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        d = rest.substr(0, colon + 1);
        rest.remove_prefix(colon + 1);
    }
    const size_t slash = rest.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        f = rest.substr(0, slash + 1);
        rest.remove_prefix(slash + 1);
    }
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz", while ".cfg" gives an
    // empty name and the extension ".cfg".
    const size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        e = rest.substr(dot);
        rest = rest.substr(0, dot);
    }
    if (drive) *drive = d;
    if (directory) *directory = f;
    if (name) *name = rest;
    if (extension) *extension = e;
}

// The views still point into the path while the outputs are written one by one, so no output may
// be the string that holds the path.
void SplitPath(const char* path, std::string* drive, std::string* directory, std::string* name,
               std::string* extension)
{
    std::string_view d, f, n, e;
    if (path) SplitPath(std::string_view(path), &d, &f, &n, &e);
    if (drive) drive->assign(d);
    if (directory) directory->assign(f);
    if (name) name->assign(n);
    if (extension) extension->assign(e);
}

} // namespace GenericLib

// Clears out before reading the parts, so none of them may be a view into out. "D", "data", "car",
// "xml" gives "D:data\car.xml": no separator is put after the drive's colon.
size_t MakePath(std::string& out, std::string_view drive, std::string_view directory, std::string_view name,
                std::string_view extension)
{
    out.clear();
    if (!drive.empty()) {
        out.append(drive);
        if (drive.back() != ':') out.push_back(':');
    }
    if (!directory.empty()) {
        out.append(directory);
        if (directory.back() != '\\' && directory.back() != '/') out.push_back('\\');
    }
    out.append(name);
    if (!extension.empty()) {
        if (extension.front() != '.') out.push_back('.');
        out.append(extension);
    }
    return out.size();
}

bool ChangeExtension(std::string& out, const char* path, const char* extension)
{
    // An empty extension is allowed and removes the old one: "a\b.xml" becomes "a\b". A null path
    // counts as empty, so only the new extension remains.
    if (!extension) return false;
    std::string_view drive, directory, name;
    if (path) GenericLib::SplitPath(std::string_view(path), &drive, &directory, &name, nullptr);
    // The parts are views into `path`, which `out` may be.
    std::string joined;
    MakePath(joined, drive, directory, name, extension);
    out = std::move(joined);
    return true;
}

std::string BackslashSeparators(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}
