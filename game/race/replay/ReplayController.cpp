/*
 * Drives a set of replay elements in step through recording, playback, seeking, saving and
 * loading. RecordStep lets the elements store the current frame in their rings and, when there is
 * a spill file, writes it there too, while the frame counters follow. Save and Load handle a whole
 * replay in memory: header, race settings, then either the elements' states or a table that leads
 * into the spill file. A load checks header, check value and settings before it changes live
 * state, and puts the old recordings back if an element's block is refused.
 */
#include "game/race/replay/ReplayController.h"

#include <algorithm>

#include "game/race/replay/ReplayElement.h"
#include "game/race/replay/StateSpillStream.h"
#include "libs/db/ObjectIdSerializer.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/Crc32.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/engine/MemInputStream.h"
#include "platform/engine/SaveFileReader.h"
#include "platform/engine/VectorOutputStream.h"

namespace Replay {

// maxReplayElements is both the element limit and, as the first value of m_uHighlightIndex, the
// mark for having no highlight element. The three strings become 64-bit hashes, which CheckHeader
// compares with the ids in a file.
ReplayController::ReplayController(uint32_t maxReplayElements, uint32_t framesPerSlot, uint32_t slotCount,
                                   const char* magic, const char* gameName, const char* version,
                                   const char* spillFileName)
    : m_spillName(spillFileName ? spillFileName : ""),
      m_uHighlightIndex(maxReplayElements),
      m_uFramesPerSlot(framesPerSlot),
      m_uSlotCount(slotCount),
      m_uElementLimit(maxReplayElements),
      m_auIdHashes{ZUN::Hash64(magic), ZUN::Hash64(gameName), ZUN::Hash64(version)}
{
    m_apElements.reserve(maxReplayElements);
    m_apElementList.reserve(maxReplayElements);
    // A null m_pSpill is a working state: the recording then lives in the rings alone, and
    // WriteReplay puts the states into the replay itself. If creation fails, the reason is left in
    // m_spillError.
    if (!m_spillName.empty()) m_pSpill = StateSpillStream::CreateForWriting(m_spillName.c_str(), slotCount, framesPerSlot, m_spillError);
    m_header.m_uMagicId = m_auIdHashes[0];
    m_header.m_uGameId = m_auIdHashes[1];
    m_header.m_uVersionId = m_auIdHashes[2];
}

// Defined here, where ReplayElement and StateSpillStream are complete types, as the owning
// pointers need to delete them.
ReplayController::~ReplayController() = default;

// Takes ownership of the element and makes its position in the list its index. False means that it
// has no ring, not that it was refused: it has been added by then.
bool ReplayController::AddElement(ReplayElement* element, bool highlight)
{
    element->SetIndex(uint32_t(m_apElements.size()));
    if (highlight) m_uHighlightIndex = uint32_t(m_apElements.size());
    // Both lists grow before the raw pointer is handed over, so emplace_back has no reallocation
    // left that could throw and leak the element. A full list of 4 grows to 16, a full list of 20
    // to 40.
    if (m_apElements.size() == m_apElements.capacity()) {
        m_apElements.reserve(std::max<size_t>(16, 2 * m_apElements.size()));
        m_apElementList.reserve(m_apElements.capacity());
    }
    // States that leave the ring are still in the spill file.
    if (m_pSpill) element->SetOverwritable(true);
    m_apElements.emplace_back(element);
    m_apElementList.push_back(element);
    const bool hasRing = element->GetStateBuffer() != nullptr;
    if (!hasRing) m_bHasStateBuffers = false;
    return hasRing;
}

void ReplayController::ResetElements()
{
    for (auto& element : m_apElements) element->Reset();
}

void ReplayController::Reset()
{
    // A last frame below the first stands for an empty recording. The next RecordStep runs as
    // frame 1 and, with no ring full, leaves first 1, last 1, current 2.
    m_uCurrentFrame = 1;
    m_uLastFrame = 0;
    m_uFirstFrame = 1;
    ResetElements();
}

void ReplayController::ResetToFrame(uint32_t frame)
{
    Reset();
    // After ResetToFrame(100) the last frame is still 0, so the recording counts as empty until a
    // step raises it to 100.
    m_uCurrentFrame = m_uFirstFrame = frame;
}

void ReplayController::RecordStep()
{
    // Collects the latest of the elements' first held frames, where the stretch common to all of
    // them begins: 40 and 55 give 55. Starting from m_uFirstFrame keeps the first frame from
    // moving back.
    uint32_t maxFirst = m_uFirstFrame;
    bool anyFull = false, anyOverwritable = false;
    for (auto& element : m_apElements) {
        if (element->Record(m_uCurrentFrame) && m_pSpill) m_pSpill->WriteRecord(m_uCurrentFrame, *element);
        const StateBuffer* ring = element->GetStateBuffer();
        if (ring && ring->IsFull()) anyFull = true;
        if (element->IsOverwritable()) anyOverwritable = true;
        maxFirst = std::max(maxFirst, element->GetFirstHeldFrame());
    }
    // Closes the frame once per step, after all of its records, and also when no element stored
    // anything.
    if (m_pSpill) m_pSpill->EndFrame(m_uCurrentFrame);
    // One overwritable element is enough to keep the window sliding: the last frame follows each
    // step, and the first frame moves up once a ring is full. With none, a full ring freezes the
    // last frame while the current one goes on: from last 300 and current 301, the next step gives
    // 300 and 302.
    if (anyOverwritable) {
        m_uLastFrame = m_uCurrentFrame;
        ++m_uCurrentFrame;
        if (anyFull) m_uFirstFrame = maxFirst;
    } else {
        if (!anyFull) m_uLastFrame = m_uCurrentFrame;
        ++m_uCurrentFrame;
    }
}

bool ReplayController::StepForward()
{
    bool any = false;
    // The call stands to the left of the || so that every element plays the frame. The other way
    // round, the first true would skip the remaining elements and leave them behind.
    for (auto& element : m_apElements) any = element->PlayForward(m_uCurrentFrame) || any;
    if (any && m_pSpill) m_pSpill->ReadAhead(m_uCurrentFrame, m_apElementList);
    ++m_uCurrentFrame;
    // Tells whether the next frame can be played as well. With last frame 10, playing 9 moves on
    // to 10 and gives true; playing 10 moves on to 11 and gives false.
    return m_uCurrentFrame <= m_uLastFrame && any;
}

bool ReplayController::StepBackward()
{
    bool any = false;
    for (auto& element : m_apElements) any = element->PlayBackward(m_uCurrentFrame) || any;
    --m_uCurrentFrame;
    // With first frame 1, playing frame 1 backward leaves the position at 0 and gives false.
    // Another step back from there would wrap the unsigned position, so the false has to be
    // heeded.
    return m_uCurrentFrame >= m_uFirstFrame && any;
}

void ReplayController::Seek(uint32_t frame)
{
    // Frames count from 1: frame 0 would leave the play position before every recording.
    if (frame == 0) frame = 1;
    m_uCurrentFrame = frame;
    // A frame recorded but no longer in a ring comes back from the spill file; the elements
    // keep the range they recorded.
    for (auto& element : m_apElements) {
        // A reload is due only if an element recorded the frame and no longer holds it. The first
        // such element has the slot loaded for all elements, which is why the loop then ends.
        if (!m_pSpill || !m_pSpill->CanRead() || element->Holds(frame) || !element->HasRecorded(frame)) continue;
        std::vector<SpilledElement>& kept = m_aKeptRanges;
        kept.clear();
        for (auto& e : m_apElements)
            kept.push_back({e->GetSpillOffset(), e->GetFirstRecordedFrame(), e->GetLastRecordedFrame()});
        ResetElements();
        // The spill offsets tell the reload where each element's records end.
        for (size_t k = 0; k < m_apElements.size(); ++k) m_apElements[k]->SetSpillOffset(kept[k].offset);
        m_pSpill->LoadSlotOf(frame, m_apElementList);
        // The ranges go back after the slot load, so that they describe the whole recording
        // whatever the load noted in the elements.
        for (size_t k = 0; k < m_apElements.size(); ++k) m_apElements[k]->SetRecordedRange(kept[k].first, kept[k].last);
        break;
    }
    // An element that does not hold the frame, for instance because it began recording later, goes
    // to its first recorded frame instead.
    for (auto& element : m_apElements)
        element->Seek(element->Holds(frame) ? frame : element->GetFirstRecordedFrame());
}

// Makes frame the next one to record: Truncate(50) leaves last frame 49. An element holding the
// frame is cut there, and one that began later is cut at its own first frame; one that began
// earlier but does not hold the frame is left alone. The frame must be at least 1, since 0 would
// wrap the last frame.
void ReplayController::Truncate(uint32_t frame)
{
    m_uCurrentFrame = frame;
    m_uLastFrame = frame - 1;
    for (auto& element : m_apElements) {
        if (element->Holds(frame)) element->Truncate(frame);
        else if (element->GetFirstRecordedFrame() > frame) element->Truncate(element->GetFirstRecordedFrame());
    }
}

void ReplayController::BlendForward(uint32_t frame, float fraction)
{
    for (auto& element : m_apElements) element->BlendForward(frame, fraction);
}

void ReplayController::BlendBackward(uint32_t frame, float fraction)
{
    for (auto& element : m_apElements) element->BlendBackward(frame, fraction);
}

bool ReplayController::IsAnyBufferFull() const
{
    // The flag is cleared by adding an element without a ring and by giving the rings away in
    // AdoptStateBuffers. While it is clear, no ring is looked at and nothing is reported full.
    if (!m_bHasStateBuffers) return false;
    for (auto& element : m_apElements)
        if (element->GetStateBuffer() && element->GetStateBuffer()->IsFull()) return true;
    return false;
}

// Returns the frame kept, or 0 for none, which is unambiguous because frames count from 1. The
// kept state is stored outside RecordStep, so it has to be written to the spill file here.
uint32_t ReplayController::KeepHighlight(uint32_t frame)
{
    if (m_uHighlightIndex >= m_uElementLimit || m_uHighlightIndex >= m_apElements.size()) return 0;
    const uint32_t kept = m_apElements[m_uHighlightIndex]->KeepHighlight(frame);
    if (kept && m_pSpill) m_pSpill->WriteRecord(kept, *m_apElements[m_uHighlightIndex]);
    return kept;
}

bool ReplayController::DropHighlight(uint32_t frame)
{
    if (m_uHighlightIndex >= m_uElementLimit || m_uHighlightIndex >= m_apElements.size()) return false;
    return m_apElements[m_uHighlightIndex]->DropHighlight(frame);
}

// Matches by the index an element carries, not by its place in the list. AdoptStateBuffers passes
// over an element for which this gives null.
ReplayElement* ReplayController::FindPartner(uint32_t index) const
{
    for (auto& element : m_apElements)
        if (element->GetIndex() == index) return element.get();
    return nullptr;
}

bool ReplayController::AdoptStateBuffers(ReplayController& other, std::string& error)
{
    // Every pair is checked first, so a refusal exchanges nothing.
    for (auto& element : m_apElements)
        if (ReplayElement* partner = other.FindPartner(element->GetIndex()))
            if (!element->CanExchangeStateBuffers(*partner, error)) return false;
    // The other controller starts over before its rings change hands, while the frame counters of
    // this one stay as they are. Elements without a partner take no part in the exchange.
    other.Reset();
    for (auto& element : m_apElements)
        if (ReplayElement* partner = other.FindPartner(element->GetIndex()))
            element->ExchangeStateBuffers(*partner, error);
    m_bHasStateBuffers = true;
    other.m_bHasStateBuffers = false;
    return true;
}

namespace {

// The race settings go into a replay as a stored object, object ids as their 64-bit hash.
struct SettingsCodec {
    // The codec is built on the table, and the table is given the address of objectIds, so the
    // three live in one object. The declaration order matters: members are destroyed in reverse,
    // the codec first and objectIds last.
    SettingsCodec() { table.Register(ZUN::Metadata::GetObjectIdClass(), &objectIds); }
    DB::ObjectIdSerializer objectIds;
    SaveSystem::SerializerTable table;
    SaveSystem::BinaryObjectCodec codec{table};
};

// Bytes after the race settings before the first element: last frame, element count, layout.
constexpr uint32_t kRecordingHeadSize = 4 + 4 + 1;
// The header's second reserved word holds the CRC-32 of every byte after the header.
constexpr size_t kCheckValueField = 1;
// 8 + 8 + 8 + 4 * 1 = 28, counted from the start of the file. SealReplay writes to this place, so
// it has to move along with the header's layout.
constexpr size_t kCheckValueOffset = 8 + 8 + 8 + 4 * kCheckValueField;

// Reads a stored race-settings image. The stored participants read into those the settings
// have, and the array takes the stored length: participants it drops are freed here.
uint32_t ReadSettings(SettingsCodec& codec, CAbsRaceSettings& settings, const uint8_t* block, uint32_t size)
{
    // The pointers are noted before the read because the array no longer lists the dropped
    // participants afterwards. With 8 participants before and 3 stored, the 5 that are missing
    // from the array are deleted, whatever the result of the read.
    std::vector<CVehicleCfg*> before;
    for (size_t k = 0; k < settings.Partecipant.Count(); ++k) before.push_back(settings.Partecipant[k]);
    const uint32_t result = codec.codec.Read(CAbsRaceSettings::GetMetaClass(), &settings, block, size);
    for (CVehicleCfg* cfg : before) {
        bool kept = false;
        for (size_t k = 0; k < settings.Partecipant.Count() && !kept; ++k) kept = settings.Partecipant[k] == cfg;
        if (!kept) MemDeleteObject(cfg);
    }
    return result;
}

std::string Offset(size_t at)
{
    return "offset " + std::to_string(at);
}

} // namespace

// Turns a replay name into a path below the save root. Refused are names that are empty, end in a
// slash, start with one, contain a colon or have a \"..\" component. native is set only on
// success.
bool ReplayController::ResolveReplayPath(const char* name, std::string& native, std::string& error)
{
    std::string path = name ? name : "";
    // Backslashes are turned first, so that the checks below see a single kind of separator.
    // Otherwise \"a\\..\\b\" would pass as one component.
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || path.back() == '/') {
        error = "replay name \"" + path + "\" names no file";
        return false;
    }
    if (path[0] == '/' || path.find(':') != std::string::npos) {
        error = "replay name \"" + path + "\" is not inside the save folder";
        return false;
    }
    // Walks the components between slashes. In \"a/../b\" the second one spans 2 to 4 and is
    // refused, while \"a..b\" is a single component and passes. Without a further slash, end is
    // the path's size and start then moves beyond it, which ends the loop.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) {
            error = "replay name \"" + path + "\" leads out of the save folder";
            return false;
        }
        start = end + 1;
    }
    const std::string root = ZUN::GetSaveRoot();
    if (root.empty()) {
        error = "no save folder to keep replays in";
        return false;
    }
    native = root + "/" + path;
    return true;
}

// Builds the complete file image: header, settings block, last frame, element count, a layout
// byte, and then what the layout calls for. Layout 1 lists spill positions and the slot table,
// layout 0 holds the states themselves.
bool ReplayController::WriteReplay(CAbsRaceSettings& settings, std::vector<uint8_t>& bytes, std::string& error)
{
    SettingsCodec codec;
    const ZUN::Metadata::Class* cls = CAbsRaceSettings::GetMetaClass();
    const size_t size = codec.codec.ComputeSize(cls, &settings);
    // CheckHeader applies the same limits, so a replay written here is not refused later for the
    // size of its settings.
    if (size < ReplayFileHeader::kMinSettingsSize || size > ReplayFileHeader::kMaxSettingsSize) {
        error = "race settings of " + std::to_string(size) + " bytes do not fit a replay (" +
                std::to_string(ReplayFileHeader::kMinSettingsSize) + " to " +
                std::to_string(ReplayFileHeader::kMaxSettingsSize) + ")";
        return false;
    }
    std::vector<uint8_t> block(size);
    if (codec.codec.Write(cls, &settings, block.data(), size) != 0) {
        error = "race settings: " + codec.codec.GetLastError();
        return false;
    }
    // A copy is filled in, so neither a save nor a refused one alters m_header.
    ReplayFileHeader header = m_header;
    header.m_uSettingsSize = uint32_t(size);
    header.m_uDataOffset = ReplayFileHeader::GetSize() + uint32_t(size);
    ZUN::VectorOutputStream out;
    header.Write(out);
    out.Write(block.data(), size);
    out.WriteUInt32(m_uLastFrame);
    out.WriteUInt32(uint32_t(m_apElements.size()));
    if (m_pSpill) {
        // The states stay in the spill file: where each element's begin, what it recorded,
        // and the table of the file's slots. The file is played from now on.
        out.WriteBool(true);
        for (auto& element : m_apElements) {
            out.WriteUInt32(element->GetSpillOffset());
            out.WriteUInt32(element->GetFirstRecordedFrame());
            out.WriteUInt32(element->GetLastRecordedFrame());
        }
        if (!m_pSpill->WriteTable(out)) {
            error = "the spill file " + m_spillName + " cannot be played back";
            return false;
        }
    } else {
        out.WriteBool(false);
        for (size_t k = 0; k < m_apElements.size(); ++k) {
            // Each block is preceded by its element's index, by which LoadReplay finds the element
            // to fill.
            out.WriteUInt32(uint32_t(k));
            m_apElements[k]->Save(out);
        }
    }
    bytes = std::move(out.GetBytes());
    // The check value covers everything after the header; the header's own copy of the
    // loaded reserved fields is replaced by the value of these bytes.
    return SealReplay(bytes);
}

// Stores the CRC in the header in place. The sum starts after the header and so does not cover
// itself; any later change to the bytes it covers calls for sealing again. False means that the
// bytes do not even fill a header.
bool ReplayController::SealReplay(std::vector<uint8_t>& bytes)
{
    const uint32_t headerSize = ReplayFileHeader::GetSize();
    if (bytes.size() < headerSize) return false;
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + kCheckValueOffset,
                                     SaveSystem::Crc32(SaveSystem::Crc32Start(), bytes.data() + headerSize,
                                                       bytes.size() - headerSize));
    return true;
}

int32_t ReplayController::Save(CAbsRaceSettings& settings, const char* fileName, std::string& error)
{
    std::string native;
    std::vector<uint8_t> bytes;
    // The image is complete before the writer begins, so settings that do not fit or an unplayable
    // spill file are reported without the replay file being touched.
    if (!ResolveReplayPath(fileName, native, error) || !WriteReplay(settings, bytes, error)) return kNotOpen;
    ZUN::AtomicFileWriter writer;
    std::string reason;
    // The player's own data: readable by the player alone, as the saves are.
    if (writer.Begin(native, 0600, &reason) != ZUN::SaveIoError::None ||
        writer.Write(bytes.data(), bytes.size(), &reason) != ZUN::SaveIoError::None ||
        writer.Commit(&reason) != ZUN::SaveIoError::None) {
        error = "replay " + native + ": " + reason;
        return kNotOpen;
    }
    return kLoaded;
}

// Tests the fields in an order that lets later steps build on earlier ones: the settings size is
// bounded before the data offset is compared with it, and both before the file's length is judged.
int32_t ReplayController::CheckHeader(ZUN::InputStream& in, uint64_t size, ReplayFileHeader& header,
                                      std::string& error) const
{
    const uint32_t headerSize = ReplayFileHeader::GetSize();
    if (size < headerSize || !header.Read(in)) {
        error = "a file of " + std::to_string(size) + " bytes is shorter than a replay header (" +
                std::to_string(headerSize) + ")";
        return kTooShort;
    }
    // The game is judged before the version: another game's file is that, whatever its version.
    if (header.m_uGameId != m_header.m_uGameId) {
        error = "the replay was written by another game";
        return kOtherGame;
    }
    if (header.m_uVersionId != m_header.m_uVersionId) {
        error = "the replay was written by another version";
        return kOtherVersion;
    }
    if (header.m_uMagicId != m_header.m_uMagicId || header.m_uFormatTag != ReplayFileHeader::kFormatTag) {
        error = "offset 0: not a replay file";
        return kDamaged;
    }
    if (header.m_uSettingsSize < ReplayFileHeader::kMinSettingsSize ||
        header.m_uSettingsSize > ReplayFileHeader::kMaxSettingsSize) {
        error = "offset 44: race settings of " + std::to_string(header.m_uSettingsSize) + " bytes";
        return kDamaged;
    }
    if (header.m_uDataOffset != headerSize + header.m_uSettingsSize) {
        error = "offset 52: data offset " + std::to_string(header.m_uDataOffset) + " does not follow the settings";
        return kDamaged;
    }
    // Summed in 64 bits, because a reserved size near the 32-bit maximum would wrap to a small
    // number and let a short file pass. The recording head is counted in, so LoadReplay can read
    // it without testing each field.
    const uint64_t needed = uint64_t(header.m_uDataOffset) + header.m_uReservedSize + kRecordingHeadSize;
    if (size < needed) {
        error = "the file ends at " + std::to_string(size) + ", its header announces at least " +
                std::to_string(needed) + " bytes";
        return kTooShort;
    }
    return kLoaded;
}

// Needs CheckHeader to have passed first: with fewer bytes than a header, size - headerSize would
// wrap. The range summed must stay the same as in SealReplay.
int32_t ReplayController::CheckValue(const uint8_t* data, size_t size, const ReplayFileHeader& header,
                                     std::string& error)
{
    const uint32_t headerSize = ReplayFileHeader::GetSize();
    const uint32_t computed = SaveSystem::Crc32(SaveSystem::Crc32Start(), data + headerSize, size - headerSize);
    if (computed == header.m_auReserved[kCheckValueField]) return kLoaded;
    // A replay written before replays carried a check value holds 0 there: it cannot be
    // told from a damaged one and is refused as well.
    error = Offset(kCheckValueOffset) + ": the check value does not match the " + std::to_string(size - headerSize) +
            " bytes after the header";
    return kDamaged;
}

int32_t ReplayController::ReadSpilled(ZUN::MemInputStream& body, uint32_t count, std::vector<SpilledElement>& spilled,
                                      std::unique_ptr<StateSpillStream>& spill, std::string& error) const
{
    // The stream stands just behind the 9-byte recording head. The messages count back from here:
    // 1 byte to the layout, 5 bytes to the element count.
    const size_t listAt = body.GetPosition();
    if (m_spillName.empty()) {
        error = Offset(listAt - 1) + ": the states are in a spill file, and this recording names none";
        return kDamaged;
    }
    if (count != m_apElements.size()) {
        error = Offset(listAt - 5) + ": " + std::to_string(count) + " elements, the controller has " +
                std::to_string(m_apElements.size());
        return kDamaged;
    }
    spilled.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = body.GetPosition();
        SpilledElement& e = spilled[k];
        if (!body.ReadUInt32(e.offset) || !body.ReadUInt32(e.first) || !body.ReadUInt32(e.last)) {
            error = Offset(at) + ": element " + std::to_string(k) + " is cut off";
            return kDamaged;
        }
        // Nothing recorded is 0 to 0; otherwise a range of frames from 1.
        if ((e.first == 0) != (e.last == 0) || e.first > e.last) {
            // The range begins 4 bytes into the entry, behind the spill offset. A range of 0 to 0
            // or 5 to 20 is accepted; 0 to 20 and 20 to 5 are refused.
            error = Offset(at + 4) + ": element " + std::to_string(k) + " recorded frames " + std::to_string(e.first) +
                    " to " + std::to_string(e.last);
            return kDamaged;
        }
    }
    std::string why;
    const size_t tableAt = body.GetPosition();
    // Opened into the caller's pointer rather than m_pSpill, so a table that is refused leaves the
    // current spill stream in use.
    spill = StateSpillStream::CreateForReading(m_spillName.c_str(), body, why);
    if (!spill) {
        error = "spill table at " + Offset(tableAt) + ": " + why;
        return kDamaged;
    }
    return kLoaded;
}

int32_t ReplayController::LoadReplay(CAbsRaceSettings& settings, const uint8_t* data, size_t size,
                                     std::string& error, uint32_t frame)
{
    ZUN::MemInputStream in(data, size);
    ReplayFileHeader header;
    // kLoaded is 0, so any other result goes straight back to the caller.
    if (int32_t result = CheckHeader(in, size, header, error)) return result;
    if (int32_t result = CheckValue(data, size, header, error)) return result;

    // The settings are read into a record of their own first: the live ones change last.
    SettingsCodec codec;
    // CheckHeader has shown that the file reaches past the settings, so the whole block lies
    // within data.
    const uint8_t* block = data + ReplayFileHeader::GetSize();
    size_t storedParticipants = 0;
    {
        // Room for every participant a race can have; the image says how many it holds.
        CAbsRaceSettings scratch;
        for (int k = 0; k < kMaxRaceVehicles; ++k) scratch.AddParticipant();
        if (ReadSettings(codec, scratch, block, header.m_uSettingsSize) != 0) {
            error = "race settings at " + Offset(ReplayFileHeader::GetSize()) + ": " + codec.codec.GetLastError();
            return kDamaged;
        }
        storedParticipants = scratch.Partecipant.Count();
    }
    // The recording is of a race with these cars: another field is another race.
    if (storedParticipants != settings.Partecipant.Count()) {
        error = "race settings at " + Offset(ReplayFileHeader::GetSize()) + ": " + std::to_string(storedParticipants) +
                " participants, the race has " + std::to_string(settings.Partecipant.Count());
        return kDamaged;
    }
    // A second stream starts at the top again and reads header and settings into a throwaway
    // buffer, which brings it to the recording head.
    ZUN::MemInputStream body(data, size);
    std::vector<uint8_t> skipped(header.m_uDataOffset);
    body.Read(skipped.data(), skipped.size());
    uint32_t lastFrame = 0, count = 0;
    uint8_t layout = 0;
    body.ReadUInt32(lastFrame);
    body.ReadUInt32(count);
    body.ReadUInt8(layout);
    if (count != m_apElements.size()) {
        error = Offset(header.m_uDataOffset + 4) + ": " + std::to_string(count) + " elements, the controller has " +
                std::to_string(m_apElements.size());
        return kDamaged;
    }
    if (layout == 1) {
        std::vector<SpilledElement> spilled;
        std::unique_ptr<StateSpillStream> spill;
        if (int32_t result = ReadSpilled(body, count, spilled, spill, error)) return result;
        uint32_t recorded = 0;
        for (const SpilledElement& e : spilled) recorded = std::max(recorded, e.last);
        // The last frame may lie below what was recorded but not above it: with elements recorded
        // up to 280 and 300, 300 is accepted and 301 refused.
        if (lastFrame > recorded) {
            error = Offset(header.m_uDataOffset) + ": last frame " + std::to_string(lastFrame) +
                    ", the elements recorded up to frame " + std::to_string(recorded);
            return kDamaged;
        }
        // Every refusal for this layout lies above; from here on live state changes. The same
        // image has already been read into scratch and has as many participants as the race, so
        // its result is not tested again.
        ReadSettings(codec, settings, block, header.m_uSettingsSize);
        m_header = header;
        m_pSpill = std::move(spill);
        ResetElements();
        for (uint32_t k = 0; k < count; ++k) m_apElements[k]->SetSpillOffset(spilled[k].offset);
        // Frame 0 stands for frame 1. The frame only chooses the slot that is loaded; the play
        // position set below is 1 in any case.
        m_pSpill->LoadSlotOf(frame ? frame : 1, m_apElementList);
        for (uint32_t k = 0; k < count; ++k) m_apElements[k]->SetRecordedRange(spilled[k].first, spilled[k].last);
        m_uCurrentFrame = m_uFirstFrame = 1;
        m_uLastFrame = lastFrame;
        return kLoaded;
    }
    if (layout != 0) {
        error = Offset(header.m_uDataOffset + 8) + ": layout " + std::to_string(layout) + " is unknown";
        return kDamaged;
    }

    // Every element's recording is kept aside, so that a block refused half-way through the
    // file can be undone.
    std::vector<ZUN::VectorOutputStream> kept(m_apElements.size());
    // Only elements with a ring are saved. The others leave an empty stream, by which the undo
    // below knows to pass over them.
    for (size_t k = 0; k < m_apElements.size(); ++k)
        if (m_apElements[k]->GetStateBuffer()) m_apElements[k]->Save(kept[k]);
    ResetElements();
    std::string why;
    // why serves as both message and failure flag: the first block that fails sets it and ends the
    // loop, since the position in the stream means nothing after that.
    for (uint32_t n = 0; n < count && why.empty(); ++n) {
        const size_t at = body.GetPosition();
        uint32_t index = 0;
        if (!body.ReadUInt32(index)) why = Offset(at) + ": element " + std::to_string(n) + " of " +
                                           std::to_string(count) + " is cut off";
        else if (index >= m_apElements.size())
            why = Offset(at) + ": element index " + std::to_string(index) + ", the controller has " +
                  std::to_string(m_apElements.size());
        else if (!m_apElements[index]->Load(body, why))
            why = "element " + std::to_string(index) + ": " + why;
    }
    if (why.empty()) {
        uint32_t recorded = 0;
        for (const auto& element : m_apElements) recorded = std::max(recorded, element->GetLastRecordedFrame());
        if (lastFrame > recorded)
            why = Offset(header.m_uDataOffset) + ": last frame " + std::to_string(lastFrame) +
                  ", the elements recorded up to frame " + std::to_string(recorded);
    }
    // Puts the saved recordings back into freshly reset elements. Settings, header and frame
    // counters have not been touched at this point, so they need no undoing, and error names why
    // the file was refused.
    if (!why.empty()) {
        ResetElements();
        for (size_t k = 0; k < m_apElements.size(); ++k) {
            if (kept[k].GetBytes().empty()) continue;
            ZUN::MemInputStream back(kept[k].GetBytes().data(), kept[k].GetBytes().size());
            std::string ignored;
            m_apElements[k]->Load(back, ignored);
        }
        error = why;
        return kDamaged;
    }
    // Reached only when every block has loaded and the last frame fits, so the settings, header
    // and counters change together with the recordings.
    ReadSettings(codec, settings, block, header.m_uSettingsSize);
    m_header = header;
    m_uCurrentFrame = m_uFirstFrame = 1;
    m_uLastFrame = lastFrame;
    return kLoaded;
}

int32_t ReplayController::Load(CAbsRaceSettings& settings, const char* fileName, std::string& error, uint32_t frame)
{
    std::string native, reason;
    if (!ResolveReplayPath(fileName, native, error)) return kNotOpen;
    ZUN::SaveFileReader reader;
    if (reader.Open(native, &reason) != ZUN::SaveIoError::None) {
        error = "replay " + native + ": " + reason;
        return kNotOpen;
    }
    std::vector<uint8_t> bytes(size_t(reader.GetSize()));
    // An empty file skips the read and goes on to CheckHeader, which reports it as too short.
    if (!bytes.empty() && reader.ReadAt(0, bytes.data(), bytes.size(), &reason) != ZUN::SaveIoError::None) {
        error = "replay " + native + ": " + reason;
        return kNotOpen;
    }
    const int32_t result = LoadReplay(settings, bytes.data(), bytes.size(), error, frame);
    // The messages from LoadReplay speak of offsets and elements only, so the path is put in front
    // here.
    if (result != kLoaded) error = "replay " + native + ": " + error;
    return result;
}

} // namespace Replay
