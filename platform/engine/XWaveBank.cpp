// Wave banks of the recording sound device: their tables and the device-wide entry indices.
#include "platform/engine/XWaveBank.h"

#include <climits>
#include <cstdint>
#include <mutex>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace ZUN {

namespace {

// One table for all banks of the process, with `lock` guarding both fields. `next` only grows, so
// the indices of a destroyed bank are not handed out again and a stale index finds nothing.
struct BankIndex {
    std::mutex lock;
    std::vector<CXWaveBank*> loaded;
    int32_t next = 1;
};

BankIndex& Banks()
{
    static BankIndex index;
    return index;
}

// A dot counts as the start of an extension only after the last separator: "X.xml" gives "X.xwb",
// while "a.b/pack" keeps its folder name and gives "a.b/pack.xwb".
std::string BankPathFor(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    std::string base = (dot != std::string::npos && (sep == std::string::npos || dot > sep)) ? path.substr(0, dot) : path;
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep) && EqualsNoCaseAscii(path.substr(dot), ".xwb"))
        return path;
    return base + ".xwb";
}

} // namespace

CXWaveBank::CXWaveBank() { SoundDevice::CountObject(1); }

CXWaveBank::~CXWaveBank()
{
    // The manager hears of the release first, while this bank's entries still exist.
    CSoundManager::OnBankReleased(this);
    if (m_loaded) {
        BankIndex& banks = Banks();
        std::lock_guard<std::mutex> g(banks.lock);
        std::erase(banks.loaded, this);
    }
    SoundDevice::CountObject(-1);
}

bool CXWaveBank::Load(const char* path, bool /*flag*/)
{
    // A loaded bank answers true whatever the path, and keeps its entries and indices.
    if (m_loaded) return true;
    m_error.clear();
    CSoundManager* device = CSoundManager::GetCurrent();
    if (device && (device->GetFailures() & CSoundManager::kFailBankLoad)) {
        m_error = "bank load failure injected";
        return false;
    }
    if (!path || !*path) {
        m_error = "wave bank: empty file name";
        return false;
    }
    m_path = BankPathFor(path);
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    // The file is read in two steps: the header tells how long the table is, then a second read
    // fetches everything up to the table's end.
    if (!SoundDevice::ReadFileStart(m_path.c_str(), WaveBankFile::kHeaderSize, bytes, size, m_error)) return false;
    ByteReader head(bytes.data(), bytes.size());
    WaveBankFile::Header header;
    std::vector<WaveBankFile::Entry> entries;
    bool ok = WaveBankFile::ReadHeader(head, size, header, m_error);
    if (ok) {
        // The table's end lies inside the file (checked with the header): read up to it.
        const size_t tableEnd = header.tableOffset + size_t(header.entryCount) * WaveBankFile::kRecordSize;
        ok = SoundDevice::ReadFileStart(m_path.c_str(), tableEnd, bytes, size, m_error);
        ByteReader reader(bytes.data(), bytes.size());
        ok = ok && WaveBankFile::ReadTable(reader, header, size, entries, m_error);
    }
    if (!ok) {
        m_error += " (" + m_path + ")";
        return false;
    }
    m_entries = std::move(entries);
    BankIndex& banks = Banks();
    std::lock_guard<std::mutex> g(banks.lock);
    // The sum is made in 64 bits because in int32_t it could overflow before being compared. On
    // refusal the entries are dropped again, so the bank stays empty and unloaded.
    if (int64_t(banks.next) + int64_t(m_entries.size()) > INT32_MAX) {
        m_entries.clear();
        m_error = "wave bank: the device has run out of entry indices (" + m_path + ")";
        return false;
    }
    m_firstIndex = banks.next;
    banks.next += int32_t(m_entries.size());
    banks.loaded.push_back(this);
    m_loaded = true;
    return true;
}

int32_t CXWaveBank::GetIndex(const char* name) const
{
    if (!m_loaded || !name) return 0;
    // An entry's index is its place plus the bank's first index: place 2 in a bank starting at 5
    // gives 7.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (EqualsNoCaseAscii(m_entries[i].name, name)) return m_firstIndex + int32_t(i);
    return 0;
}

CXWaveBank* CXWaveBank::FindIndex(int32_t index, const WaveBankFile::Entry** o_entry)
{
    if (index <= 0) return nullptr;
    BankIndex& banks = Banks();
    std::lock_guard<std::mutex> g(banks.lock);
    for (CXWaveBank* b : banks.loaded)
        if (index >= b->m_firstIndex && index - b->m_firstIndex < int32_t(b->m_entries.size())) {
            // The entry is handed out as a pointer into the bank's own table, so it lasts no
            // longer than the bank.
            if (o_entry) *o_entry = &b->m_entries[size_t(index - b->m_firstIndex)];
            return b;
        }
    return nullptr;
}

} // namespace ZUN
