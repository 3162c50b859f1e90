// A scene description file (".scn"): an ini file naming, for each role of a scene (geometry,
// environment, render pipe, ...), the data file that plays it. The owner declares the roles
// it understands, loads the file, then asks for each role's path.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class SceneFile {
public:
    static constexpr size_t kMaxPath = 259;

    SceneFile() = default;

    // Duplicate names get entries of their own that lookups never reach.
    void AddKey(const char* name, const char* extension, int32_t section);
    bool Load(const char* path);
    // The same with the file's text given (the path still names the scene's folder).
    bool LoadFromText(const char* path, const char* text, size_t size);
    // The resolved path of the key; empty when it was never added or the file had none.
    const char* GetValue(const char* name) const;

    // The path the file was loaded from (empty before a load).
    const char* GetPath() const { return m_scenePath.c_str(); }
    // Why the last load failed (empty after a success).
    const std::string& GetLastError() const { return m_lastError; }
    // Text that replaces "[GamePath]"; empty: the working folder.
    void SetBaseFolder(std::string_view folder) { m_baseFolder = folder; }

    // A value of the file made into a path; empty when it would lead out of the data
    // (an absolute path, a ".." past the top) or past the path length.
    static std::string ResolvePath(std::string_view scenePath, std::string_view baseFolder, std::string_view text);

private:
    bool Read(const char* path, const char* text, size_t size);

    struct Key {
        uint64_t hash = 0;
        int32_t section = 0;
        ZUN::TFixedStringA<33> name;
        ZUN::TFixedStringA<260> value;
        ZUN::TFixedStringA<9> extension;
    };

    ZUN::CGrowableArray<Key> m_keys;
    ZUN::TFixedStringA<261> m_scenePath;
    std::string m_baseFolder;
    std::string m_lastError;
};
