// Whole files as save files.
#include "libs/savesystem/FileElementTarget.h"

#include <new>

#include "platform/engine/FilePaths.h"
#include "platform/engine/LocalFiles.h"

namespace SaveSystem {

namespace {

// Larger files are not save data.
constexpr size_t kMaxFileBytes = size_t(1) << 30;

// Strips blanks, tabs and line ends from both ends and keeps those inside: for "  a b " the first
// kept index is 2 and the last 4, so 3 characters, "a b", come back.
std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    // A string of blanks alone has to leave here, because substr throws when its start is npos.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

} // namespace

bool FileElementTarget::IsReady() const
{
    return !Trimmed(m_path).empty();
}

bool FileElementTarget::Resolve(std::string& native)
{
    if (!IsReady() || !ZUN::ResolveGamePath(Trimmed(m_path).c_str(), native)) {
        m_lastError = "\"" + m_path + "\" is not a path inside the game's folders";
        return false;
    }
    return true;
}

// Measures by reading the whole file and dropping the bytes. Begin reads it again and sets the
// size anew, so a file that changes in between is saved with its later size.
bool FileElementTarget::PrepareSize()
{
    std::string native;
    if (!Resolve(native)) return false;
    std::vector<uint8_t> bytes;
    bool truncated = false;
    if (ZUN::ReadLocalFile(native, bytes, kMaxFileBytes, &truncated, &m_lastError) != ZUN::LocalReadStatus::Read ||
        truncated)
        return false;
    m_uiOwnSize = bytes.size();
    return true;
}

EResult FileElementTarget::Begin(Direction direction, uint8_t** buffer)
{
    // Cleared before the first check, so that a failing return leaves the caller with null and not
    // a stale pointer.
    if (buffer) *buffer = nullptr;
    std::string native;
    if (!Resolve(native)) return kResultUnavailable;
    if (direction == kSource) {
        bool truncated = false;
        if (ZUN::ReadLocalFile(native, m_buffer, kMaxFileBytes, &truncated, &m_lastError) !=
                ZUN::LocalReadStatus::Read ||
            truncated)
            return kResultUnavailable;
        // The device writes exactly the bytes read now.
        m_uiOwnSize = m_buffer.size();
    } else {
        const std::string root = ZUN::GetSaveRoot();
        // A matching prefix is not enough: with the root "/save", the path "/saves/x" also starts
        // with it, but its next character is "s" and not "/", so it is refused. The root itself is
        // refused too, since the path must be longer.
        const bool inside = !root.empty() && native.size() > root.size() && native.compare(0, root.size(), root) == 0 &&
                            (root.back() == '/' || native[root.size()] == '/');
        if (!inside) {
            m_lastError = "\"" + m_path + "\" is not under the save folder";
            return kResultUnavailable;
        }
        try {
            // The incoming size must be set before Begin. The file itself is not touched until
            // End.
            m_buffer.assign(size_t(m_uiIncomingSize), 0);
        } catch (const std::bad_alloc&) {
            m_lastError = "no memory for the stored bytes";
            return kResultUnavailable;
        }
    }
    m_bOpen = true;
    m_eDirection = direction;
    // For an empty file this is null although the result is success.
    if (buffer) *buffer = GetBuffer();
    return kResultSuccess;
}

// Writes the file for a load; for a save it just drops the bytes. The path is resolved again here,
// so it must not change after Begin. The buffer is released even when the write fails, so another
// try needs a new Begin.
EResult FileElementTarget::End()
{
    if (!m_bOpen) return kResultUnavailable;
    EResult result = kResultSuccess;
    if (m_eDirection == kDestination) {
        std::string native;
        if (!Resolve(native) || !ZUN::ReplaceLocalFile(native, m_buffer.data(), m_buffer.size(), 0600, &m_lastError))
            result = kResultUnavailable;
    }
    m_buffer.clear();
    m_bOpen = false;
    m_eDirection = kIdle;
    return result;
}

} // namespace SaveSystem
