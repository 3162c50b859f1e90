// The buffered file through which the game and the engine read game data: found in the RAM
// drive, the archives or on disk, read through a cache from a pool of ten, with binary reads,
// text lines, tokens and numbers in narrow and 16-bit characters.
#pragma once
#include <cstddef>
#include <cstdint>

class IFileWrapper;
class CFileCache;
namespace ZUN {
struct GFile;
}

class CEnFile {
public:
    // At most this many buffered files are open at once (one per cache of the pool).
    static constexpr int kMaxOpenFiles = 10;

    CEnFile() = default;
    virtual ~CEnFile();
    CEnFile(const CEnFile&) = delete;
    CEnFile& operator=(const CEnFile&) = delete;

    // Destroys an object made by CreateEnFile.
    virtual void Release();
    virtual const char* GetName() const;
    // Closes an open file, then reads the memory block (not owned) as a file.
    virtual bool OpenFromBuffer(const void* data, int64_t size);
    // Opens for reading (or writing, when the mode has '+', 'w' or 'W'); text mode when the mode
    // has 't' or 'T' or has no 'b' or 'B'. `source` 0 takes the thread's, then the global file
    // source. False when the name is found nowhere or all ten caches are in use.
    virtual bool Open(const char* name, const char* mode, int source = 0, bool ramDriveForbidden = false);
    virtual bool Close();
    virtual bool IsOpen() const;
    virtual bool IsReadOnly() const;
    virtual bool IsTextMode() const { return m_bTextMode; }
    virtual const void* GetData() const;
    virtual ZUN::GFile* GetFileHandle() const;
    // Origin 0 the offset, 1 the position plus the offset, 2 the size minus the offset.
    virtual bool Seek(int64_t offset, int origin);
    virtual int64_t Tell() const;
    virtual bool IsEof() const;
    virtual int64_t GetSize() const;
    virtual bool Truncate();
    // Writes past the cache; the elements written.
    virtual int64_t Write(const void* data, int64_t size, int64_t count);
    virtual int PutString(const char* text);
    virtual int PutChar(int c);
    virtual int Printf(const char* format, ...);
    // A line into the buffer (at most count - 1 characters, the LF kept); null when nothing
    // was read or count is below 2.
    virtual char16_t* GetStringT(char16_t* buffer, int count);
    virtual char* GetString(char* buffer, int count);
    // One character, -1 at the end. In text mode CR LF counts as one LF.
    virtual int GetCharT();
    virtual int GetChar();
    // The elements read.
    virtual int64_t Read(void* buffer, int64_t size, int64_t count);
    // Characters up to one of `set` (mode 0) or up to one not in `set` (mode 1); the ending
    // character stays unread. At most size - 1 stored unless `noLimit`. The number taken.
    virtual int ReadTextT(char16_t* buffer, int size, const char16_t* set, int mode, bool noLimit);
    virtual int ReadText(char* buffer, int size, const char* set, int mode, bool noLimit);
    virtual bool ReadTokenT(char16_t* buffer, int size);
    virtual bool ReadToken(char* buffer, int size);
    virtual bool ReadFloatT(float* out);
    virtual bool ReadFloat(float* out);
    virtual bool ReadDoubleT(double* out);
    virtual bool ReadDouble(double* out);
    virtual bool ReadIntT(int* out);
    virtual bool ReadInt(int* out);
    virtual bool ReadHexT(int* out);
    virtual bool ReadHex(int* out);
    virtual bool ReadCharT(char16_t* out);
    virtual bool ReadChar(char* out);
    virtual int SkipChars(const char* set, int mode);
    virtual int SkipCharsT(const char16_t* set, int mode);

    // The loading-progress pump: the callback, called on the registering thread about every
    // 4096 bytes read while enabled, keeps a loading screen moving.
    static void SetReadProgressCallback(void (*callback)());
    static void EnableReadProgress(bool enable);

    // How many caches of the pool are attached to open files.
    static int GetOpenCount();
    // The pool of ten read caches (made on first need; the archive file system makes it at
    // start-up).
    static bool CreateCachePool();
    static bool IsCachePoolReady();

protected:
    bool AttachWrapper(IFileWrapper* wrapper);

    IFileWrapper* m_pWrapper = nullptr; // the shared fake wrapper while nothing is open
    CFileCache* m_pCache = nullptr;
    bool m_bTextMode = false;

private:
    IFileWrapper* Wrapper() const;
    template <typename Ch>
    int GetCharOf();
    template <typename Ch>
    Ch* GetStringOf(Ch* buffer, int count);
    template <typename Ch>
    int ReadTextOf(Ch* buffer, int size, const Ch* set, int mode, bool noLimit);
    template <typename Ch>
    bool ReadTokenOf(Ch* buffer, int size);
    template <typename Ch>
    bool ReadNumberText(char* text, int capacity, bool fraction, bool& any);
    template <typename Ch, typename T>
    bool ReadNumberOf(T* out, bool fraction, T (*convert)(const char*));
    template <typename Ch>
    bool ReadHexOf(int* out);
    template <typename Ch>
    bool ReadCharOf(Ch* out);
    void Unread(int bytes);
    int64_t Position() const;
};

// A buffered file from the engine allocator (closed); give it back with Release().
CEnFile* CreateEnFile();

// The whole of a file just opened, in a new 32-byte aligned block of the engine allocator
// (MemFreeAligned frees it; an empty file gives a block of one byte). Null when the size is
// unknown, the block cannot be had or the file cannot be read whole. `size` is set to the
// file's size in every case.
uint8_t* ReadWholeFileBlock(CEnFile& file, int64_t* size);
