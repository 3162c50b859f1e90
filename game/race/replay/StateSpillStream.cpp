/*
 * Moves recorded states to a file and back, grouped in slots of a fixed number of frames, with a
 * table of the byte offset at which each slot ends. While writing, WriteRecord appends states and
 * EndFrame closes slots; WriteTable then ends the writing and reopens the file for reading.
 * LoadSlotOf fills the rings from a chosen frame on, and ReadAhead adds further slots as playback
 * nears the end of the loaded window.
 */
#include "game/race/replay/StateSpillStream.h"

#include <algorithm>

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayElement.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

namespace Replay {

std::unique_ptr<StateSpillStream> StateSpillStream::CreateForWriting(const char* fileName, uint32_t slotCount,
                                                                     uint32_t framesPerSlot, std::string& error)
{
    // With 1 frame per slot the remainder in EndFrame could never be 1, so no slot would ever
    // close; 0 would divide by zero.
    if (framesPerSlot < 2 || slotCount == 0) {
        error = "a spill file needs at least 2 frames per slot and one slot (" + std::to_string(framesPerSlot) +
                " frames, " + std::to_string(slotCount) + " slots)";
        return nullptr;
    }
    std::unique_ptr<StateSpillStream> stream(new StateSpillStream());
    if (!ReplayController::ResolveReplayPath(fileName, stream->m_fileName, error)) return nullptr;
    stream->m_pOutput = std::make_unique<ZUN::FileOutputStream>();
    if (!stream->m_pOutput->Open(stream->m_fileName)) {
        error = "spill file " + stream->m_fileName + " cannot be made";
        return nullptr;
    }
    stream->m_uFramesPerSlot = framesPerSlot;
    stream->m_auTable.assign(slotCount, 0);
    return stream;
}

std::unique_ptr<StateSpillStream> StateSpillStream::CreateForReading(const char* fileName, ZUN::InputStream& table,
                                                                     std::string& error)
{
    const size_t at = table.GetPosition();
    uint32_t count = 0, framesPerSlot = 0;
    if (!table.ReadUInt32(count) || !table.ReadUInt32(framesPerSlot)) {
        error = "offset " + std::to_string(at) + ": the spill table is cut off";
        return nullptr;
    }
    if (framesPerSlot < 2 || count == 0) {
        error = "offset " + std::to_string(at) + ": a spill table of " + std::to_string(count) + " slots of " +
                std::to_string(framesPerSlot) + " frames";
        return nullptr;
    }
    std::unique_ptr<StateSpillStream> stream(new StateSpillStream());
    if (!ReplayController::ResolveReplayPath(fileName, stream->m_fileName, error)) return nullptr;
    stream->m_pInput = std::make_unique<ZUN::FileInputStream>();
    if (!stream->m_pInput->Open(stream->m_fileName)) {
        error = "spill file " + stream->m_fileName + " cannot be opened";
        return nullptr;
    }
    // Entries are read one by one: a count larger than the bytes that follow fails at their end.
    uint32_t previous = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const size_t entryAt = table.GetPosition();
        uint32_t end = 0;
        if (!table.ReadUInt32(end)) {
            error = "offset " + std::to_string(entryAt) + ": spill slot " + std::to_string(k) + " is cut off";
            return nullptr;
        }
        // Equal ends are allowed and mean a slot without records.
        if (end < previous || end > stream->m_pInput->GetSize()) {
            error = "offset " + std::to_string(entryAt) + ": spill slot " + std::to_string(k) + " ends at " +
                    std::to_string(end) + ", outside the file of " + std::to_string(stream->m_pInput->GetSize()) +
                    " bytes or before the slot before it";
            return nullptr;
        }
        stream->m_auTable.push_back(end);
        previous = end;
    }
    stream->m_uFramesPerSlot = framesPerSlot;
    return stream;
}

void StateSpillStream::WriteRecord(uint32_t frame, ReplayElement& element)
{
    if (!m_pOutput || !element.GetNewestStoredState()) return;
    const uint32_t size = element.WriteRecord(m_pOutput.get(), *element.GetNewestStoredState(), frame);
    // The slot's end before the addition is where this record starts. ReadRecords compares this
    // offset with its read position.
    element.SetSpillOffset(m_auTable[m_uCurrentSlot]);
    m_auTable[m_uCurrentSlot] += size;
}

// Frame 1 closes slot 0 alone, then each slot takes a full group: with 10 frames per slot, frame
// 11 closes slot 1, which holds frames 2 to 11.
void StateSpillStream::EndFrame(uint32_t frame)
{
    // The last slot stays open: recording past the table adds to it rather than run off it.
    if (frame % m_uFramesPerSlot != 1 || m_uCurrentSlot + 1 >= m_auTable.size()) return;
    ++m_uCurrentSlot;
    // Ends are offsets in the whole file, so a new slot begins empty at the end of the one before.
    m_auTable[m_uCurrentSlot] = m_auTable[m_uCurrentSlot - 1];
}

bool StateSpillStream::WriteTable(ZUN::OutputStream& out)
{
    // Closing comes before reopening so that the records written are there to read. From here
    // WriteRecord does nothing, and if the reopening fails, neither do the loads.
    if (m_pOutput) {
        m_pOutput->Close();
        m_pOutput.reset();
        m_pInput = std::make_unique<ZUN::FileInputStream>();
        if (!m_pInput->Open(m_fileName)) m_pInput.reset();
    }
    // Slots that were never reached are left out. The cap is needed because ReadAhead can move the
    // current slot one past the table.
    const uint32_t n = std::min<uint32_t>(m_uCurrentSlot + 1, uint32_t(m_auTable.size()));
    bool ok = out.WriteUInt32(n) && out.WriteUInt32(m_uFramesPerSlot);
    for (uint32_t k = 0; k < n; ++k) ok = ok && out.WriteUInt32(m_auTable[k]);
    return ok;
}

bool StateSpillStream::IsPastThreshold(uint32_t frame) const
{
    // Doubles keep a frame before the window from wrapping round. For a window of 2 to 11 the
    // limit is 6.75 frames, so frame 8 is not past it and frame 9 is.
    return double(frame) - double(m_uWindowFirst) > 0.75 * (double(m_uWindowLast) - double(m_uWindowFirst));
}

// Reads records up to the offset end and hands each to the element with its index. False means
// that a ring is full with more of its element's records to come, or that the slot had to be
// skipped.
bool StateSpillStream::ReadRecords(uint32_t end, uint32_t frame, const std::vector<ReplayElement*>& elements)
{
    bool room = true;
    while (m_pInput->GetPosition() < end) {
        uint32_t index = 0;
        if (!m_pInput->ReadUInt32(index)) return room;
        ReplayElement* element = nullptr;
        for (ReplayElement* e : elements)
            if (e->GetIndex() == index) element = e;
        const uint32_t size = element ? element->ReadRecord(*m_pInput, frame) : 0;
        if (size == 0) {
            // A record no ring takes (or of no element) cannot be measured from here: the rest
            // of the slot is passed over so that the next slot starts in step.
            ++m_uSkippedSlots;
            m_pInput->SetPosition(end);
            return false;
        }
        const StateBuffer* ring = element->GetStateBuffer();
        // A full ring does not stop the loop: the slot is still read to its end, and only the
        // result tells the caller to read no more.
        if (ring && ring->IsFull() && element->GetSpillOffset() > m_pInput->GetPosition()) room = false;
    }
    return room;
}

void StateSpillStream::LoadSlotOf(uint32_t frame, const std::vector<ReplayElement*>& elements)
{
    if (!m_pInput || m_auTable.empty()) return;
    // Frame 0 counts as 1, since f - 1 would otherwise wrap round.
    const uint32_t f = frame ? frame : 1;
    // This gives the frame's slot or the one before it, never a later one: with 10 frames per
    // slot, frame 11 gives slot 1, which holds it, and frame 5 gives slot 0, just before its own.
    m_uCurrentSlot = std::min<uint32_t>((f - 1) / m_uFramesPerSlot, uint32_t(m_auTable.size()) - 1);
    m_pInput->SetPosition(SlotStart(m_uCurrentSlot));
    // The slot's first frame: slot 0 holds frame 1, slot k frames 2 + (k - 1) F on. The
    // records read are the frames from there.
    m_uWindowFirst = m_uWindowLast = m_uCurrentSlot == 0 ? 1 : 2 + (m_uCurrentSlot - 1) * m_uFramesPerSlot;
    for (;;) {
        const bool room = ReadRecords(m_auTable[m_uCurrentSlot], m_uWindowFirst, elements);
        // The window ends with the last frame of the slot just read.
        m_uWindowLast = 1 + m_uCurrentSlot * m_uFramesPerSlot;
        if (m_uCurrentSlot + 1 >= m_auTable.size()) return;
        // The step comes before the test for room, so that a full ring leaves the current slot at
        // the next one to read.
        ++m_uCurrentSlot;
        if (!room) return;
    }
}

// At most one slot is read per call, and only after three quarters of the window are played. Both
// window ends then move on by one slot's frames, which puts the next read off again.
void StateSpillStream::ReadAhead(uint32_t frame, const std::vector<ReplayElement*>& elements)
{
    if (!m_pInput || m_uCurrentSlot >= m_auTable.size() || !IsPastThreshold(frame)) return;
    m_pInput->SetPosition(SlotStart(m_uCurrentSlot));
    ReadRecords(m_auTable[m_uCurrentSlot], frame, elements);
    ++m_uCurrentSlot;
    m_uWindowFirst += m_uFramesPerSlot;
    m_uWindowLast += m_uFramesPerSlot;
}

} // namespace Replay
