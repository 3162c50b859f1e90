// The file cache beneath the resources: every scene or texture file is loaded once into
// a world of its own (its file world), shared by handle, moved to a released list while
// still in use after removal, revived by a later load of the same path, and emptied by
// collection once nothing else holds its engine objects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game3d/resources/WorkBase.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/World.h"

namespace ZUN {
class CEngine;
}

namespace ResourceManagement {
struct FileEntry;
}

class ResourcesManager {
public:
    // The seven object lists of a file world, by kind index.
    enum eKind : int { kObjects = 0, kAlphaObjects, kTextures, kMeshes, kMaterials, kAnimations, kAnimators };
    static constexpr int kKindCount = 7;

    struct FileHandle {
        int32_t index = -1;
        int32_t serial = -1;
        bool IsInvalid() const { return index == -1 && serial == -1; }
        bool operator==(const FileHandle& o) const { return index == o.index && serial == o.serial; }
    };
    static constexpr FileHandle kInvalidHandle{-1, -1};

    // One loaded file: its path id and its file world (one reference held).
    class CachedFile {
    public:
        CachedFile();
        explicit CachedFile(ZUN::CWorld* world);
        CachedFile(const CachedFile& other);
        CachedFile& operator=(const CachedFile& other) { return Assign(other); }
        ~CachedFile() { ReleaseWorld(); }

        CachedFile& Assign(const CachedFile& other);
        int32_t ReleaseWorld();
        // True when the record no longer has a world, dropping it when only the record
        // holds it and it could be emptied.
        bool TryUnload();
        bool PurgeWorld();
        bool IsEmpty() const;
        // Adds the objects of another world whose names the record's world lacks.
        uint32_t MergeWorld(ZUN::CWorld* other);

        int32_t GetSerial() const { return m_serial; }
        const ZUN::CObjectId& GetPathId() const { return m_pathId; }
        void SetPathId(const ZUN::CObjectId& id) { m_pathId = id; }
        ZUN::CWorld* GetWorld() const { return m_pWorld; }

    private:
        int32_t m_serial;
        ZUN::CObjectId m_pathId;
        ZUN::CWorld* m_pWorld = nullptr;
    };

    // Record slots handed out as (slot index, serial); storage never moves once made.
    class HandleTable {
    public:
        struct Slot {
            uint32_t cleared = 0;
            CachedFile record;
            bool inUse = false;
            int32_t bucketIndex = -1;
            int32_t slotIndex = -1;
            uint32_t generation = 0xFFFFFFFFu;
            Slot* nextFree = nullptr;
        };
        struct Bucket {
            Slot* freeList = nullptr;
            std::unique_ptr<Slot[]> slots;
            size_t slotCount = 0;
            std::vector<Slot*> used;
        };

        explicit HandleTable(uint32_t generation) : m_generation(generation) {}
        bool Initialize(size_t bucketCount, float factor);
        void CreateSlots(size_t bucket, size_t count);
        Slot* Allocate(size_t* bucketIndex);
        // Frees the slot and clears the caller's pointer; false for a slot not in use or
        // of another table.
        bool Free(Slot*& slot);

        uint32_t GetGeneration() const { return m_generation; }
        size_t GetBucketCount() const { return m_buckets.size(); }
        Bucket& GetBucket(size_t i) { return m_buckets[i]; }
        const Bucket& GetBucket(size_t i) const { return m_buckets[i]; }

    private:
        uint32_t m_generation;
        float m_factor = 1.0f;
        std::vector<Bucket> m_buckets;
    };

    // For one collection pass: each engine object of the released worlds, with the
    // released and the live worlds holding it.
    class ObjectIndex {
    public:
        struct Holders {
            std::vector<ZUN::CWorld*> released;
            std::vector<ZUN::CWorld*> live;
        };

        void Prepare();
        void Clear();
        void AddReleasedWorld(ZUN::CWorld* world);
        void AddLiveWorld(ZUN::CWorld* world);
        // Takes the objects that only released worlds hold (or that a live world holds too)
        // out of the released worlds; answers the entries removed.
        uint32_t PurgeReleased();
        bool IsPrepared() const { return m_bInitialised; }
        size_t GetEntryCount() const;

    private:
        std::map<ZUN::Object*, Holders> m_maps[kKindCount];
        int m_mapCount = 0;
        bool m_bInitialised = false;
    };

    // Reads files into engine objects; the engine's archive and texture readers unless a
    // caller puts its own in place. A refusal sets `error` (never null) to its reason: the
    // file and what was wrong with it.
    class FileLoader {
    public:
        virtual ~FileLoader() = default;
        // A new file world (one reference for the caller), or null.
        virtual ZUN::CWorld* LoadWorldArchive(const char* path, bool keepLights, std::string* error);
        // Fills the world's texture list from a texture archive.
        virtual bool LoadTextureArchive(ZUN::CWorld* world, const char* path, std::string* error);
        // One texture with one reference for the caller, or null.
        virtual ZUN::ITexture* LoadTexture(const char* path, const char* name, std::string* error);
    };

    ResourcesManager();
    virtual ~ResourcesManager();
    ResourcesManager(const ResourcesManager&) = delete;
    ResourcesManager& operator=(const ResourcesManager&) = delete;

    virtual bool Initialize(ZUN::CEngine* engine, uint32_t capacity);
    bool IsInitialized() const { return m_bInitialized; }
    // Not owned; null restores the engine's readers.
    void SetFileLoader(FileLoader* loader);
    // The readers in use (the engine's unless a caller put its own in place).
    FileLoader* GetFileLoader() const { return m_pLoader; }

    // The invalid handle for a refused load, with its reason in `error` when given (what
    // the reader found in a damaged file, a file that cannot be read, an unknown kind).
    FileHandle LoadFile(const ResourceManagement::FileEntry& file, std::string* error = nullptr);
    FileHandle LoadWorldFile(const char* path, bool keepLights, std::string* error = nullptr);
    FileHandle LoadTextureArchiveFile(const char* path, std::string* error = nullptr);
    // Reads the scene again, past the cache, and files the new world under `name` (a
    // second user that must not share the first one's objects).
    FileHandle LoadWorldFileCopy(const char* path, bool keepLights, const char* name, std::string* error = nullptr);
    FileHandle FindFile(const ZUN::CObjectId& pathId);
    bool IsValidHandle(const FileHandle& handle);
    ZUN::CWorld* AcquireFileWorld(const FileHandle& handle);
    ZUN::CWorld* GetFileWorld(const FileHandle& handle);
    FileHandle AddFileWorld(ZUN::CWorld* world, const char* path);
    // Filed under an id of its own (a world built here rather than read).
    FileHandle AddFileWorld(ZUN::CWorld* world, const ZUN::CObjectId& id);
    // True when the file was dropped at once, false when it went to the released list
    // (or the handle did not resolve).
    bool RemoveFile(const FileHandle& handle);
    void ListFiles(std::vector<FileHandle>& handles);
    uint32_t Collect();
    // Frees every released file that nothing else holds any more, pass after pass (freeing
    // one may let go of what another held) until a pass frees none; answers how many were
    // freed. Files still in the cache stay: their users hold them by handle.
    uint32_t PurgeUnused();

    size_t GetReleasedCount();
    // The file name without drive, folders and extension.
    static std::string FileBaseName(std::string_view path);

    // The engine world class that holds loaded files.
    static constexpr uint32_t kFileWorldClassId = 0x2A22B0F8u;

private:
    enum class Kind { World, TextureArchive };

    FileHandle LoadCached(const char* path, Kind kind, bool keepLights, std::string& error);
    FileHandle LoadDdsFile(const char* path, std::string& error);
    bool Revive(const char* path, Kind kind, bool keepLights, std::string& error);
    ZUN::CWorld* LoadWorld(const char* path, bool keepLights, std::string& error);
    ZUN::CWorld* LoadTextures(const char* path, std::string& error);
    FileHandle Register(const CachedFile& record);
    HandleTable::Slot* Resolve(const FileHandle& handle);
    void DropUnloadableReleased();

    HandleTable m_cache;
    uint32_t m_generation;
    std::vector<ZUN::Object*> m_heldObjects;
    std::vector<CachedFile> m_released;
    ObjectIndex m_index;
    CriticalSection m_cacheLock;
    CriticalSection m_loadLock;
    bool m_bInitialized = false;
    uint32_t m_capacity = 0;
    ZUN::CEngine* m_pEngine = nullptr;
    FileLoader m_engineLoader;
    FileLoader* m_pLoader = &m_engineLoader;
};

// Takes the object out of the world's list of that kind; false for an unknown kind.
bool RemoveObjectByKind(ZUN::CWorld* world, ZUN::Object* object, int kind);

// The work that runs a collection on the worker thread.
class CollectFilesWork : public WorkWP<int, ResourcesManager> {
public:
    static constexpr uint64_t kTypeId = 0xB51851FF314750FBull;
    uint64_t GetTypeId() const override { return kTypeId; }

protected:
    bool DoWork() override;
};
