// What the lobby's scrolling information line is built from: the texts of its headers and
// entries and two fixed buffers of 2048 characters (at most 2047 and the end), into which
// resolved texts are appended one after the other; what does not fit is dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libs/text/TextEntry.h"

class ScrolledResultFiller {
public:
    static constexpr size_t kBufferSize = 2048;
    // The texts the lobby controller sets, in the order it gives them.
    enum TextSlot : uint32_t {
        kLobbyInfo = 0,
        kLastStage,
        kLastStageEntry,
        kHallOfFame,
        kHallOfFameEntry,
        kCategory,
        kCategoryEntry,
        kTextSlotCount
    };

    ScrolledResultFiller();
    ~ScrolledResultFiller();
    ScrolledResultFiller(const ScrolledResultFiller&) = delete;
    ScrolledResultFiller& operator=(const ScrolledResultFiller&) = delete;

    void SetTextId(uint32_t slot, const char* id);
    TextLib::TextEntry& GetText(uint32_t slot) { return m_aTexts[slot < kTextSlotCount ? slot : 0]; }

    // Buffer 0 is the line; buffer 1 holds one entry while it is made.
    void Clear(uint32_t buffer);
    // Appends as much of the text as fits; false when something was dropped.
    bool Append(uint32_t buffer, std::u16string_view text);
    std::u16string_view GetBuffer(uint32_t buffer) const;
    size_t GetLength(uint32_t buffer) const { return m_aLengths[buffer & 1]; }

private:
    TextLib::TextEntry m_aTexts[kTextSlotCount + 1];
    char16_t m_aBuffers[2][kBufferSize];
    size_t m_aLengths[2] = {0, 0};
};
