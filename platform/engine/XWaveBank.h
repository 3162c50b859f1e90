// The engine's wave bank: the table of one ".xwb" file (our wave-bank format), whose entries
// voices and streams bind to by index. Indices are device-wide and start at 1, so that 0
// always means "not in any bank": each bank that loads takes the next free run of indices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/WaveBankFile.h"

namespace ZUN {

class CXWaveBank : public Object {
public:
    CXWaveBank();
    ~CXWaveBank() override;

    // Loads the table of the bank beside `path`: the path itself when it ends in ".xwb",
    // else the path with its extension replaced (a pack "X.xml" has its bank "X.xwb"). The
    // flag is the engine's and is not used. False, with the reason kept, when the file
    // cannot be read or its table is damaged; a bank loads once.
    bool Load(const char* path, bool flag);
    bool IsLoaded() const { return m_loaded; }
    // The index of the first entry of that name (ASCII case ignored), 0 when the bank does
    // not hold it.
    int32_t GetIndex(const char* name) const;
    size_t GetEntryCount() const { return m_entries.size(); }
    const WaveBankFile::Entry& GetEntry(size_t i) const { return m_entries[i]; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetLoadError() const { return m_error; }

    // The loaded bank holding a device-wide index and its entry, or null.
    static CXWaveBank* FindIndex(int32_t index, const WaveBankFile::Entry** o_entry);

private:
    std::vector<WaveBankFile::Entry> m_entries;
    std::string m_path;
    std::string m_error;
    int32_t m_firstIndex = 0;
    bool m_loaded = false;
};

} // namespace ZUN
