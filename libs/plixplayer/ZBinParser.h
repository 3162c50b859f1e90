// The parser of a UI movie file (".mwf"): a 53-byte header, then a stream of tags (16-bit
// code, 32-bit payload length, payload). It reads the whole file once through the file
// layer, checks the stream's structure once (every tag and nested sprite stream inside
// its bounds and ended by an End tag), and then walks it frame by frame for the main
// timeline and for every placed sprite's nested timeline, offering each tag to its
// readers. Readers report what they refuse; nothing is read past a payload.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/plixplayer/TagHeader.h"

class CXR_ZFlashFile;
class CXR_ZBookMark;
class CXR_ZPlacedObj;
class CXR_ZBinBaseParserObj;
class CXR_ZBinDisplayList;
class CXR_ZBinSound;
class CXR_ZBinAction;

class CXR_ZBinParser {
public:
    // Sprites nest at most this deep in a file, and placed objects below the stage.
    static constexpr uint32_t kMaxNesting = 16;
    // Reports kept per movie; later ones are counted only.
    static constexpr size_t kMaxReports = 64;

    explicit CXR_ZBinParser(CXR_ZFlashFile* movie);
    ~CXR_ZBinParser();
    CXR_ZBinParser(const CXR_ZBinParser&) = delete;
    CXR_ZBinParser& operator=(const CXR_ZBinParser&) = delete;

    // Loads and checks the file (or, with `image`, those bytes under that name, still read
    // through the file layer). False with GetError() naming the file and what was wrong.
    bool Open(const char* name, const void* image = nullptr, size_t imageSize = 0);
    // One frame of the timeline (null: the main one); its current frame after, or -1 when it
    // stood on its End tag and nothing was read.
    int Parse(CXR_ZBookMark* bookmark);
    void GoToFrame(uint32_t target, CXR_ZBookMark* bookmark);
    // A sprite's timeline that ran past its last frame goes back to its start, as a rewind
    // does, but the children its first frame places again (the same character at the same
    // depth) stay on stage: that frame's tags reset their placement instead of making them
    // anew, so what is bound to them stays bound and nothing is made or freed. A kept sprite
    // starts its own timeline again the same way and shows its first frame at once, as a new
    // one would. Then the first frame is shown; its frame number, or -1 as Parse.
    int LoopToStart(CXR_ZBookMark* bookmark);
    int FindFrameLabel(const char* name, CXR_ZBookMark* bookmark);
    void GoToLabel(const char* name, CXR_ZBookMark* bookmark);
    int32_t OnFrameLabel(const char* name);
    void Restart();
    void Close();
    void CreateBookMark(CXR_ZPlacedObj* placed);

    uint16_t GetCurrentFrame() const { return m_uiCurrentFrame; }
    void SetCurrentFrame(uint16_t frame) { m_uiCurrentFrame = frame; }
    bool IsStopped() const { return m_bStopped; }
    void SetStopped(bool stopped) { m_bStopped = stopped; }
    void BeginSeek() { m_bSeeking = true; }
    void EndSeek();
    bool IsSeeking() const { return m_bSeeking; }
    CXR_ZBookMark* GetCurrentBookMark() const { return m_pCurrentBookMark; }
    bool IsOpen() const { return m_pBuffer != nullptr; }
    const uint8_t* GetBuffer() const { return m_pBuffer; }
    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetCursor() const { return m_uiCursor; }
    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }
    CXR_ZBinAction* GetActionReader() const { return m_pAction; }
    CXR_ZBinSound* GetSoundReader() const { return m_pSound; }

    // The tag at `offset` of a stream ending at `limit`; false when its header or payload
    // does not fit.
    bool ReadTagAt(uint32_t offset, uint32_t limit, CXR_ZTagHeader* out) const;

    // "offset N: what" kept for the movie's owner (file name first).
    [[gnu::format(printf, 3, 4)]] void Report(uint32_t offset, const char* format, ...);
    const std::vector<std::string>& GetReports() const { return m_aReports; }
    size_t GetReportCount() const { return m_uiReportCount; }
    const std::string& GetError() const { return m_sError; }

    // Header values that the player only keeps.
    const uint16_t* GetHeaderTriples() const { return m_auiTriples; }

private:
    bool Fail(uint32_t offset, const std::string& what);
    bool CheckTimeline(uint32_t start, uint32_t limit, uint32_t depth);
    bool Offer(const CXR_ZTagHeader& tag, bool seeking);
    uint32_t TimelineLimit(const CXR_ZBookMark* bookmark) const;
    // Back to the start without showing a frame (LoopToStart's first part), `depth` levels
    // below the looping timeline.
    void RewindKeeping(CXR_ZBookMark* bookmark, uint32_t depth);

    CXR_ZFlashFile* m_pMovie;
    uint16_t m_uiCurrentFrame = 0;
    bool m_bStopped = false;
    bool m_bSeeking = false;
    CXR_ZBookMark* m_pCurrentBookMark = nullptr;
    uint8_t* m_pBuffer = nullptr;
    uint32_t m_uiSize = 0;
    std::vector<std::unique_ptr<CXR_ZBinBaseParserObj>> m_aReaders; // in parse order
    CXR_ZBinDisplayList* m_pDisplayList = nullptr;
    CXR_ZBinAction* m_pAction = nullptr;
    CXR_ZBinSound* m_pSound = nullptr;
    std::vector<CXR_ZBinBaseParserObj*> m_aSeekReaders; // skipping order, sound last
    uint32_t m_uiCursor = 0;
    uint32_t m_uiMark = 0;
    uint16_t m_auiTriples[6] = {};
    std::string m_sName;
    std::string m_sError;
    std::vector<std::string> m_aReports;
    size_t m_uiReportCount = 0;
};
