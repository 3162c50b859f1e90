// The textures of one UI owner (the player, a movie): library loads and requests recorded by
// name, and counted entries handed to the bitmaps that show them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"

namespace UI {

class TextureManagerAsyncLoader;

class TextureManager {
public:
    // One texture in use: its id and how many holders share it.
    struct TextureEntry {
        ZUN::CObjectId id;
        int32_t refs = 0;
    };
    // A library or single file asked for, as it was asked.
    struct Request {
        std::string name;
        int32_t kind = 0;
        bool asynchronous = false;
        bool set = false; // a texture set (a library) rather than one texture file
    };

    TextureManager(const char* name, TextureManagerAsyncLoader* loader);
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // A texture set (library) of that kind. Without a render device nothing is read: the
    // request is kept and the answer is false, as for a library that is not there.
    bool LoadTexture(const char* name, int32_t kind);
    // One texture file, now or through the asynchronous loader.
    bool RequestTexture(const char* name, int32_t kind, bool asynchronous);
    // Turns finished asynchronous loads into textures (none can finish headless).
    void ProcessCompletedLoads();

    // The entry of that id with one more holder (made on first need).
    TextureEntry* AcquireTexture(const ZUN::CObjectId& id);
    // One holder fewer; the entry goes when none is left.
    void ReleaseTexture(TextureEntry* entry);
    void ReleaseAll();

    const std::string& GetName() const { return m_name; }
    size_t GetEntryCount() const { return m_entries.size(); }
    const TextureEntry* FindEntry(const ZUN::CObjectId& id) const;
    const std::vector<Request>& GetRequests() const { return m_requests; }

private:
    std::string m_name;
    TextureManagerAsyncLoader* m_pLoader;
    std::vector<std::unique_ptr<TextureEntry>> m_entries;
    std::vector<Request> m_requests;
};

} // namespace UI
