// Builds ".mix" archives: the archive tool packs folders with it, and tests and benchmarks
// make their archives with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CMixWriter {
public:
    // Adds an entry whose bytes are stored as given: `content` is the stored bytes (a raw
    // deflate stream when `compressed`), `size` the size readers see.
    void AddStored(const std::string& name, std::vector<uint8_t> stored, uint32_t size, bool compressed,
                   bool external = false);
    // Adds a file's content; with `compress` the content is deflated unless that does not
    // make it smaller. False when the deflater failed.
    bool AddFile(const std::string& name, const std::vector<uint8_t>& content, bool compress);
    // The archive: header, the entries' bytes in the order added, then the table (followed by
    // a zero word when there are no entries, so that readers accept it). Empty when
    // a name does not fit the table (longer than 259 bytes) or the archive would pass 4 GiB.
    std::vector<uint8_t> Build() const;
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> stored;
        uint32_t size;
        bool compressed;
        bool external;
    };
    std::vector<Entry> m_entries;
};
