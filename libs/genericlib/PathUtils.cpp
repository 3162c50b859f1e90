// Splitting and joining file paths, and trimming text lines.
#include "libs/genericlib/PathUtils.h"

#include <cctype>
#include <cstring>

namespace {
bool IsTrimmedSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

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
    std::memmove(text, trimmed.data(), trimmed.size());
    text[trimmed.size()] = 0;
    return trimmed.size();
}

namespace GenericLib {

void SplitPath(const char* path, std::string* drive, std::string* directory, std::string* name,
               std::string* extension)
{
    auto put = [](std::string* out, std::string_view v) {
        if (out) out->assign(v);
    };
    if (!path) {
        put(drive, {});
        put(directory, {});
        put(name, {});
        put(extension, {});
        return;
    }
    std::string_view rest(path);
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        put(drive, rest.substr(0, colon + 1));
        rest.remove_prefix(colon + 1);
    } else {
        put(drive, {});
    }
    const size_t slash = rest.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        put(directory, rest.substr(0, slash + 1));
        rest.remove_prefix(slash + 1);
    } else {
        put(directory, {});
    }
    const size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        put(name, rest.substr(0, dot));
        put(extension, rest.substr(dot));
    } else {
        put(name, rest);
        put(extension, {});
    }
}

} // namespace GenericLib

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
    if (!extension) return false;
    std::string drive, directory, name;
    GenericLib::SplitPath(path, &drive, &directory, &name, nullptr);
    MakePath(out, drive, directory, name, extension);
    return true;
}
