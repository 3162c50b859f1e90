// The heart of replay and rewind: drives a list of replay elements in lock-step over one
// frame counter. Each fixed race step it lets every element record the current frame; in
// playback it steps all elements forwards or backwards, blends between frames, seeks, or cuts
// the recording after a frame so that the race can go on from there. It keeps the range of
// frames that can be replayed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/race/replay/ReplayFileHeader.h"

class CAbsRaceSettings;

namespace ZUN {
class InputStream;
class MemInputStream;
} // namespace ZUN

namespace Replay {

class ReplayElement;
class StateSpillStream;

class ReplayController {
public:
    // What loading a replay file found.
    enum ELoadResult : int32_t {
        kLoaded = 0,
        kNotOpen = -1,
        kDamaged = -2,     // not a replay file of this format, or its contents do not fit
        kTooShort = -3,    // ends before what its header announces
        kOtherVersion = -4,
        kOtherGame = -5,
    };

    // maxReplayElements: room reserved for elements, and the mark of no highlight element.
    // framesPerSlot and slotCount are kept for the state spill stream. The three texts
    // identify the game and version a replay file belongs to. With a spill-file name (inside
    // the save folder) every stored state also goes to that file, and elements added drop
    // their oldest states; a name the stream refuses leaves the controller without one
    // (GetSpillError says why).
    ReplayController(uint32_t maxReplayElements, uint32_t framesPerSlot, uint32_t slotCount, const char* magic,
                     const char* gameName, const char* version, const char* spillFileName = nullptr);
    ReplayController(const ReplayController&) = delete;
    ReplayController& operator=(const ReplayController&) = delete;
    virtual ~ReplayController();

    // Plays the current frame forwards on every element and advances; true while more
    // recorded frames follow.
    virtual bool StepForward();
    // Plays the current frame backwards on every element and steps back; true while earlier
    // frames remain.
    virtual bool StepBackward();
    virtual void Seek(uint32_t frame);
    // Makes the frame current and drops everything recorded for it and after it.
    virtual void Truncate(uint32_t frame);
    // Records the current frame on every element and advances.
    virtual void RecordStep();

    // Takes ownership of the element and appends it; returns whether it owns a ring.
    bool AddElement(ReplayElement* element, bool highlight);
    void ResetElements();
    void Reset();
    void ResetToFrame(uint32_t frame);
    void BlendForward(uint32_t frame, float fraction);
    void BlendBackward(uint32_t frame, float fraction);
    bool IsAnyBufferFull() const;
    bool HasStateBuffers() const { return m_bHasStateBuffers; }
    uint32_t GetKeyFrameInterval() const { return m_uKeyFrameInterval; }
    void SetKeyFrameInterval(uint32_t interval) { m_uKeyFrameInterval = interval; }
    uint32_t GetCurrentFrame() const { return m_uCurrentFrame; }
    uint32_t GetFirstFrame() const { return m_uFirstFrame; }
    uint32_t GetLastFrame() const { return m_uLastFrame; }
    // The frame the highlight element kept for this frame, or 0 (also without one).
    uint32_t KeepHighlight(uint32_t frame);
    bool DropHighlight(uint32_t frame);
    // Resets the other controller and exchanges rings with it, element by element of the same
    // index: this controller receives the other's emptied rings, the other this one's with
    // their contents. Refused, with the reason and nothing exchanged, when an element has no
    // partner of its kind and record size.
    bool AdoptStateBuffers(ReplayController& other, std::string& error);

    // Writes a replay file of the race settings and every element's recording; the file is
    // named inside the save folder. 0 when written, -1 (the reason in error) when not; an
    // earlier file of the name stays whole until the new one is complete.
    int32_t Save(CAbsRaceSettings& settings, const char* fileName, std::string& error);
    // The bytes of that file.
    bool WriteReplay(CAbsRaceSettings& settings, std::vector<uint8_t>& bytes, std::string& error);
    // Reads a replay file into the race settings and the elements. The whole file is checked
    // first: any refusal (an ELoadResult, the reason in error) leaves the settings, the
    // recording and the header record as they were.
    // A file whose states are in a spill file is read with this controller's spill-file
    // name, and the rings are filled from the slot of `frame`.
    int32_t Load(CAbsRaceSettings& settings, const char* fileName, std::string& error, uint32_t frame = 0);
    int32_t LoadReplay(CAbsRaceSettings& settings, const uint8_t* data, size_t size, std::string& error,
                       uint32_t frame = 0);
    // Reads a header from a file of `size` bytes and judges it against this controller.
    int32_t CheckHeader(ZUN::InputStream& in, uint64_t size, ReplayFileHeader& header, std::string& error) const;
    // The check value the header carries against the bytes after it (-2 when they differ).
    static int32_t CheckValue(const uint8_t* data, size_t size, const ReplayFileHeader& header, std::string& error);
    // Writes the check value of the bytes after the header into the header (WriteReplay, and
    // tools, tests and fuzzing that build images by hand); false for bytes shorter than a header.
    static bool SealReplay(std::vector<uint8_t>& bytes);
    const ReplayFileHeader& GetHeader() const { return m_header; }
    // A replay name inside the save folder: '\' or '/' separated, never absolute or with "..".
    static bool ResolveReplayPath(const char* name, std::string& native, std::string& error);

    size_t GetElementCount() const { return m_apElements.size(); }
    ReplayElement* GetElement(size_t index) const { return m_apElements[index].get(); }
    uint32_t GetFramesPerSlot() const { return m_uFramesPerSlot; }
    uint32_t GetSlotCount() const { return m_uSlotCount; }
    // The 64-bit hashes of the three identification texts, in the order given.
    const uint64_t* GetIdentificationHashes() const { return m_auIdHashes; }
    StateSpillStream* GetSpillStream() const { return m_pSpill.get(); }
    const std::string& GetSpillError() const { return m_spillError; }

private:
    ReplayElement* FindPartner(uint32_t index) const;
    // Where a spilled element's states begin in the spill file and what it recorded.
    struct SpilledElement {
        uint32_t offset, first, last;
    };
    // The rest of a file whose states are in a spill file: each element's spill offset and
    // recorded range, then the spill table, checked whole into `spilled` and `spill`.
    int32_t ReadSpilled(ZUN::MemInputStream& body, uint32_t count, std::vector<SpilledElement>& spilled,
                        std::unique_ptr<StateSpillStream>& spill, std::string& error) const;

    std::vector<std::unique_ptr<ReplayElement>> m_apElements;
    // The same elements as the spill stream takes them.
    std::vector<ReplayElement*> m_apElementList;
    std::unique_ptr<StateSpillStream> m_pSpill;
    std::string m_spillName;
    std::string m_spillError;
    std::vector<SpilledElement> m_aKeptRanges; // kept across a reload
    uint32_t m_uHighlightIndex;
    uint32_t m_uCurrentFrame = 1;
    uint32_t m_uFramesPerSlot;
    uint32_t m_uSlotCount;
    uint32_t m_uElementLimit;
    uint32_t m_uFirstFrame = 1;
    uint32_t m_uLastFrame = 0;
    uint32_t m_uKeyFrameInterval = 0;
    bool m_bHasStateBuffers = true;
    uint64_t m_auIdHashes[3];
    ReplayFileHeader m_header;
};

} // namespace Replay
