// Reading one archive entry: stored bytes through the archive's cache, compressed ones
// through a raw deflate decoder fed from the archive.
#include "libs/iolib/MixerWrapper.h"

#include "libs/genericlib/Memory.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/iolib/RawInflater.h"

// Serves one archive entry as a read-only file and holds a use of the archive for as long as the
// reader lives. For stored entries Seek only sets two numbers, and Read borrows the archive's
// shared cache between BeginRead and EndRead, keeping in m_physical where to resume. Compressed
// entries go through Decode, which refills the decoder from the archive piece by piece. A decoder
// cannot step back, so an earlier position means RestartDecoder and decoding again. The entry
// record is kept as a pointer and must outlive the reader.
CMixerWrapper::CMixerWrapper(CMixerRTLib* archive, const MixEntry* entry, const char* entryPath)
    : m_path(entryPath ? entryPath : ""), m_entry(entry), m_archive(archive)
{
    m_physical = entry->dataOffset;
    if (entry->compressed) {
        m_decoder = MemNew<CRawInflater>();
        m_bFailed = !m_decoder || !m_decoder->Init();
    }
    if (m_archive) m_archive->AddUse();
}

CMixerWrapper::~CMixerWrapper()
{
    MemDeleteObject(m_decoder);
    if (m_archive) m_archive->ReleaseUse();
}

void CMixerWrapper::Release() { MemDeleteObject(this); }

int64_t CMixerWrapper::Read(void* buffer, int64_t count)
{
    if (!m_archive || !buffer) return 0;
    int64_t n = m_entry->size - m_position;
    if (count < n) n = count;
    if (n < 1) return 0;
    if (m_entry->compressed && m_bFailed) return 0;
    m_archive->BeginRead(this, m_physical);
    int64_t got = m_entry->compressed ? Decode(static_cast<unsigned char*>(buffer), n) : m_archive->Read(buffer, n);
    // Other readers move the same cache between calls, so the place is saved before the lock is
    // left. It comes from the cache and not from `got`, because a compressed read takes a
    // different number of stored bytes than it returns.
    m_physical = m_archive->CachePosition();
    m_archive->EndRead();
    if (got < 0) got = 0;
    m_position += got;
    return got;
}

// Called between BeginRead and EndRead: the archive's cache stands at the next stored byte.
int64_t CMixerWrapper::Decode(unsigned char* out, int64_t count)
{
    int64_t produced = 0;
    while (produced < count) {
        if (m_decoder->InputLeft() == 0) {
            // Counts down the entry's own stored bytes, so the decoder is not fed bytes that lie
            // behind this entry in the archive.
            int64_t want = m_entry->storedSize - m_consumed;
            if (want > int64_t(CRawInflater::kInputSize)) want = int64_t(CRawInflater::kInputSize);
            int64_t got = want > 0 ? m_archive->Read(m_decoder->InputBuffer(), want) : 0;
            if (got < 0) got = 0;
            m_consumed += got;
            m_decoder->SetInput(size_t(got));
        }
        size_t step = 0;
        CRawInflater::EResult r = m_decoder->Step(out + produced, size_t(count - produced), step);
        produced += int64_t(step);
        if (r == CRawInflater::kStreamEnd) {
            m_decoder->End();
            return produced;
        }
        if (r != CRawInflater::kProduced) {
            // Damaged, or the stored bytes ran out before the entry's size: a read error.
            m_decoder->End();
            m_bFailed = true;
            return 0;
        }
    }
    return produced;
}

bool CMixerWrapper::RestartDecoder()
{
    m_position = 0;
    m_physical = m_entry->dataOffset;
    m_consumed = 0;
    m_bFailed = !m_decoder || !m_decoder->Init();
    return !m_bFailed;
}

bool CMixerWrapper::Seek(int64_t position)
{
    if (!m_archive) return false;
    if (position < 0) position = 0;
    if (position > m_entry->size) position = m_entry->size;
    if (!m_entry->compressed) {
        m_position = position;
        m_physical = m_entry->dataOffset + position;
        return true;
    }
    if (position == m_position) return true;
    if (position < m_position && !RestartDecoder()) return false;
    // The bytes in between are decoded and thrown away. Going from 9000 back to 5000 restarts the
    // decoder at 0, then reads 4096 and 904 bytes here.
    unsigned char scratch[4096];
    while (m_position < position) {
        int64_t step = position - m_position;
        if (step > int64_t(sizeof scratch)) step = int64_t(sizeof scratch);
        if (Read(scratch, step) <= 0) return false;
    }
    return true;
}

CMixerWrapper* CreateEntryWrapper(CMixerRTLib* archive, const char* entryPath, bool readOnly)
{
    if (!readOnly || !archive || !entryPath) return nullptr;
    const MixEntry* e = archive->FindEntry(entryPath);
    if (!e || e->external) return nullptr; // an external entry's bytes are not in the archive
    return MemNew<CMixerWrapper>(archive, e, entryPath);
}
