// The texts the movies drew in the frame being drawn, as the player reads them: each edit
// text field's text, where it lands on the stage and the colour it is drawn in. Kept only
// while recording is on (a reported run), so a plain run pays nothing; the log is emptied
// as each frame's drawing begins. Both the window's device and the headless one draw
// through the same fields, so both leave the same log.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/plixplayer/Rect.h"

class CXR_ZDrawnTextLog {
public:
    // Texts kept a frame at most: a page drawing more is cut there (counted in GetDropped).
    static constexpr size_t kMaxTexts = 1024;

    struct Text {
        std::string movie;  // the movie's file name
        std::string field;  // the placed names from the movie down to the field, '/' between
        std::string button; // the names down to the nearest button holding the field ("" none)
        std::string text;   // UTF-8, colour markers left out
        CXR_ZRect fieldBox; // the field's box on the stage
        CXR_ZRect textBox;  // the laid-out text's box on the stage (empty for an empty text)
        uint32_t colour = 0; // ARGB, through the field's colour transform
    };

    // Whether the logs made from now on record from their start (a reported run turns it on
    // before the player is made, so that every field's first text is noted).
    static void SetRecordingFromStart(bool on) { s_bRecordingFromStart = on; }
    CXR_ZDrawnTextLog() : m_bRecording(s_bRecordingFromStart) {}

    void SetRecording(bool on) { m_bRecording = on; }
    bool IsRecording() const { return m_bRecording; }
    void BeginFrame()
    {
        m_aTexts.clear();
        m_uiDropped = 0;
    }
    void Add(Text text);
    // The text a field's placed object was last given to lay out, noted as its renderer takes
    // it: what it draws from then on, read without looking its key up again (a page's
    // dictionary may have gone since while the laid-out text stays).
    void NoteText(const void* placed, const char16_t* text);
    // Null when nothing was noted for the placed object.
    const std::string* FindNotedText(const void* placed) const;
    const std::vector<Text>& GetTexts() const { return m_aTexts; }
    size_t GetDropped() const { return m_uiDropped; }
    // A text from a field's UTF-16 characters: UTF-8, with the colour markers' names (the
    // characters between two markers) left out.
    static std::string Readable(const char16_t* text);

private:
    // Past this many placed objects noted the notes start again (objects come and go).
    static constexpr size_t kMaxNoted = 65536;
    static inline bool s_bRecordingFromStart = false;
    bool m_bRecording = false;
    std::vector<Text> m_aTexts;
    std::unordered_map<const void*, std::string> m_noted;
    size_t m_uiDropped = 0;
};
