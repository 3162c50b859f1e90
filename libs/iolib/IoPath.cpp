// Path splitting and joining for the file layer.
#include "libs/iolib/IoPath.h"

namespace IoPath {

// Each step works on what the one before left over: "C:Data\car.tar.gz" gives "C:", "Data\",
// "car.tar" and ".gz".
void SplitPath(std::string_view path, std::string_view* drive, std::string_view* folder, std::string_view* name,
               std::string_view* extension)
{
    std::string_view d, f, n, e;
    size_t colon = path.find(':');
    std::string_view rest = path;
    if (colon != std::string_view::npos) {
        d = path.substr(0, colon + 1);
        rest = path.substr(colon + 1);
    }
    size_t sep = rest.find_last_of("\\/");
    if (sep != std::string_view::npos) {
        f = rest.substr(0, sep + 1);
        rest = rest.substr(sep + 1);
    }
    // Searched only after the folder is cut off, so the dot in "v1.2\readme" does not start an
    // extension. A name such as ".cfg" is all extension, with an empty name.
    size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        n = rest.substr(0, dot);
        e = rest.substr(dot);
    } else {
        n = rest;
    }
    // A part that the path lacks is written as an empty view, so no output keeps an old value.
    if (drive) *drive = d;
    if (folder) *folder = f;
    if (name) *name = n;
    if (extension) *extension = e;
}

// No separator is put between drive and folder: "C", "Data", "car" and "txt" give
// "C:Data\car.txt". The result is not checked against kMaxPath.
std::string MakePath(std::string_view drive, std::string_view folder, std::string_view name,
                     std::string_view extension)
{
    std::string out;
    // The 3 covers the ':', '\' and '.' that may be added.
    out.reserve(drive.size() + folder.size() + name.size() + extension.size() + 3);
    if (!drive.empty()) {
        out.append(drive);
        if (drive.back() != ':') out.push_back(':');
    }
    if (!folder.empty()) {
        out.append(folder);
        if (folder.back() != '\\' && folder.back() != '/') out.push_back('\\');
    }
    out.append(name);
    if (!extension.empty()) {
        if (extension.front() != '.') out.push_back('.');
        out.append(extension);
    }
    return out;
}

// Does not depend on the locale.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string ToUpperAscii(std::string_view text)
{
    std::string r(text);
    for (char& c : r) c = UpperAscii(c);
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Equal lengths let one index run over both texts.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

std::string BackslashSeparators(std::string_view text)
{
    std::string r(text);
    for (char& c : r)
        if (c == '/') c = '\\';
    return r;
}

} // namespace IoPath
