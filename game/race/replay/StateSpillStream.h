// Lets a replay controller record more than its rings hold: every stored state also goes to
// a spill file, cut into slots of a fixed number of frames whose end offsets a table keeps.
// Playback refills the rings from the file slot by slot, a seek from the slot of its frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FileInputStream.h"
#include "platform/engine/FileOutputStream.h"

namespace ZUN {
class InputStream;
class OutputStream;
} // namespace ZUN

namespace Replay {

class ReplayElement;

class StateSpillStream {
public:
    // A stream recording into the named file (inside the save folder) over slotCount slots
    // of framesPerSlot frames. Null, with the reason, for fewer than 2 frames per slot (no
    // slot would ever close), no slots, or a file that cannot be made.
    static std::unique_ptr<StateSpillStream> CreateForWriting(const char* fileName, uint32_t slotCount,
                                                              uint32_t framesPerSlot, std::string& error);
    // A stream playing the named file with the table a replay file carries. Null, with the
    // reason, for a table that is cut off, unordered, or reaches past the file.
    static std::unique_ptr<StateSpillStream> CreateForReading(const char* fileName, ZUN::InputStream& table,
                                                              std::string& error);

    // Appends the element's newest stored state for the frame.
    void WriteRecord(uint32_t frame, ReplayElement& element);
    // Closes the slot after frames 1, F + 1, 2F + 1 ...; the last slot takes whatever follows.
    void EndFrame(uint32_t frame);
    // Ends the recording (the file is played from now on) and writes the table.
    bool WriteTable(ZUN::OutputStream& out);
    // Refills the emptied rings from the slot of the frame on, until some ring is full.
    void LoadSlotOf(uint32_t frame, const std::vector<ReplayElement*>& elements);
    // Reads the next slot once playback is past three quarters of the window.
    void ReadAhead(uint32_t frame, const std::vector<ReplayElement*>& elements);
    bool IsPastThreshold(uint32_t frame) const;

    // Whether the file can be played: after WriteTable, or made for reading.
    bool CanRead() const { return m_pInput != nullptr; }
    uint32_t GetCurrentSlot() const { return m_uCurrentSlot; }
    uint32_t GetSlotCount() const { return uint32_t(m_auTable.size()); }
    uint32_t GetFramesPerSlot() const { return m_uFramesPerSlot; }
    uint32_t GetWindowFirstFrame() const { return m_uWindowFirst; }
    uint32_t GetWindowLastFrame() const { return m_uWindowLast; }
    const std::vector<uint32_t>& GetTable() const { return m_auTable; }
    // Records a refused element read: the rest of their slot was passed over.
    uint32_t GetSkippedSlots() const { return m_uSkippedSlots; }

private:
    StateSpillStream() = default;
    uint32_t SlotStart(uint32_t slot) const { return slot ? m_auTable[slot - 1] : 0; }
    // Reads the records between the stream's position and end; false when some element's
    // ring filled while its own records went on beyond what was read.
    bool ReadRecords(uint32_t end, uint32_t frame, const std::vector<ReplayElement*>& elements);

    uint32_t m_uWindowFirst = 1;
    uint32_t m_uWindowLast = 0;
    uint32_t m_uFramesPerSlot = 0;
    uint32_t m_uCurrentSlot = 0;
    uint32_t m_uSkippedSlots = 0;
    std::vector<uint32_t> m_auTable;
    std::string m_fileName;
    std::unique_ptr<ZUN::FileInputStream> m_pInput;
    std::unique_ptr<ZUN::FileOutputStream> m_pOutput;
};

} // namespace Replay
