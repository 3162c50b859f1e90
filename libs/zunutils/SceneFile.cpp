#include "libs/zunutils/SceneFile.h"

#include "libs/iolib/IniFile.h"
#include "libs/zunutils/DataRoot.h"
#include "platform/engine/Hash.h"

namespace {

const char* const kSections[] = {"SceneDatabase", "GameCustom"};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && ZUN::EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

} // namespace

void SceneFile::AddKey(const char* name, const char* extension, int32_t section)
{
    Key key;
    key.hash = ZUN::Hash64(name ? name : "");
    key.section = section;
    key.name.Assign(name ? name : "");
    key.extension.Assign(extension ? extension : "");
    m_keys.PushBack(key);
}

std::string SceneFile::ResolvePath(std::string_view scenePath, std::string_view baseFolder, std::string_view text)
{
    // Data paths never leave the installation: a drive or a leading separator means a file
    // elsewhere on the machine.
    if (text.find(':') != std::string_view::npos || (!text.empty() && IsSeparator(text.front()))) return {};
    std::string result;
    if (StartsWithNoCase(text, "[GamePath]")) {
        text.remove_prefix(10);
        if (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
        result = baseFolder;
        if (!result.empty() && !IsSeparator(result.back())) result += '\\';
        result.append(text);
        // A game-path value is relative to the installation: no climbing out of it.
        if (!IsInsideDataRoot(text)) return {};
        return result.size() <= kMaxPath ? result : std::string();
    }
    size_t sep = scenePath.find_last_of("\\/");
    if (sep != std::string_view::npos) result.assign(scenePath.substr(0, sep + 1));
    // Data files are written on either system: "../" climbs as "..\\" does, and so does a
    // ".." that ends the value after a separator (which leaves the folder above).
    auto climbs = [&](size_t i) {
        if (text.compare(i, 2, "..") != 0) return size_t(0);
        if (i + 2 < text.size() && IsSeparator(text[i + 2])) return size_t(3);
        if (i + 2 == text.size() && (i == 0 || IsSeparator(text[i - 1]))) return size_t(2);
        return size_t(0);
    };
    for (size_t i = 0; i < text.size();) {
        if (const size_t step = climbs(i)) {
            // Cut back to just after the separator before the last folder, never past the
            // start of the result.
            if (!result.empty()) {
                size_t end = result.size() - 1; // the folder's closing separator
                size_t before = end == 0 ? std::string::npos : result.find_last_of("\\/", end - 1);
                result.resize(before == std::string::npos ? 0 : before + 1);
            } else {
                // ".." past the top of the data.
                return {};
            }
            i += step;
        } else if (text.compare(i, 1, ".") == 0 && i + 2 < text.size() && IsSeparator(text[i + 1])) {
            i += 2;
        } else {
            result += text[i++];
        }
        if (result.size() > kMaxPath) return {};
    }
    // What is copied as written (a "..\\" that ends the value, a ".." inside a name) must not
    // lead out of the data either. The scene's own folder is the program's and may be
    // absolute: the check starts below its leading separators.
    const size_t inside = result.find_first_not_of("\\/");
    if (!IsInsideDataRoot(inside == std::string::npos ? std::string_view() : std::string_view(result).substr(inside)))
        return {};
    return result;
}

bool SceneFile::Load(const char* path) { return Read(path, nullptr, 0); }

bool SceneFile::LoadFromText(const char* path, const char* text, size_t size)
{
    return text ? Read(path, text, size) : false;
}

bool SceneFile::Read(const char* path, const char* text, size_t size)
{
    if (!path || !*path) return false;
    std::string_view p(path);
    if (p.size() > 260) {
        m_lastError = "Scene path too long";
        return false;
    }
    size_t dot = p.find_last_of('.');
    size_t sep = p.find_last_of("\\/");
    std::string_view ext = dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)
                               ? std::string_view()
                               : p.substr(dot + 1);
    if (!ZUN::EqualsNoCaseAscii(ext, "scn")) {
        m_lastError = "Unable to detect the type of the file from the extension \"" + std::string(ext) + "\"";
        return false;
    }
    CXR_IniFile ini;
    if (text ? !ini.LoadFromText(text, size) : !ini.Load(path)) {
        m_lastError = "Unable to read " + std::string(p);
        return false;
    }
    m_scenePath.Assign(p);
    for (Key& key : m_keys) {
        key.value.Assign("");
        if (key.section < 0 || size_t(key.section) >= std::size(kSections)) continue;
        char text[kMaxPath + 1] = {};
        if (!ini.GetString(kSections[key.section], key.name.c_str(), text, sizeof text) || !text[0]) continue;
        std::string resolved = ResolvePath(m_scenePath.view(), m_baseFolder, text);
        if (resolved.size() <= kMaxPath) key.value.Assign(resolved);
    }
    m_lastError.clear();
    return true;
}

const char* SceneFile::GetValue(const char* name) const
{
    const uint64_t hash = ZUN::Hash64(name ? name : "");
    for (const Key& key : m_keys)
        if (key.hash == hash) return key.value.c_str();
    return "";
}
