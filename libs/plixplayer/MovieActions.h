// An action list under construction for a movie file: each call appends one action
// record in the player's encoding; the writer ends the list with its 0 code.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/plixplayer/MovieBytes.h"

class MovieActions {
public:
    MovieActions& NextFrame() { return Code(0x04); }
    MovieActions& PrevFrame() { return Code(0x05); }
    MovieActions& Play() { return Code(0x06); }
    MovieActions& Stop() { return Code(0x07); }
    MovieActions& StopSounds() { return Code(0x09); }
    MovieActions& Pop() { return Code(0x17); }
    MovieActions& GetVariable() { return Code(0x1C); }
    MovieActions& GetMember() { return Code(0x4E); }
    MovieActions& CallMethod() { return Code(0x52); }
    MovieActions& GoToFrame(uint16_t frame)
    {
        m_bytes.U8(0x81).U16(2).U16(frame);
        return *this;
    }
    // Labels of go-to actions hold at most 15 characters; a longer one marks the list bad.
    MovieActions& GoToLabel(std::string_view label)
    {
        if (label.size() > 15) m_bBad = true;
        m_bytes.U8(0x8C).U16(uint32_t(label.size() + 3)).String(label);
        return *this;
    }
    MovieActions& GetURL(std::string_view url, std::string_view target)
    {
        m_bytes.U8(0x83).U16(uint32_t(url.size() + target.size() + 6)).String(url).String(target);
        return *this;
    }
    MovieActions& PushString(std::string_view s)
    {
        m_bytes.U8(0x96).U8(0).String(s);
        return *this;
    }
    MovieActions& PushInteger(int32_t v)
    {
        m_bytes.U8(0x96).U8(7).I32(v);
        return *this;
    }
    MovieActions& PushFloat(float v)
    {
        m_bytes.U8(0x96).U8(1).Float(v);
        return *this;
    }
    MovieActions& PushNull()
    {
        m_bytes.U8(0x96).U8(2);
        return *this;
    }
    // Any record as raw bytes (tests of codes the player refuses).
    MovieActions& Raw(uint8_t byte)
    {
        m_bytes.U8(byte);
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes.Get(); }
    bool IsBad() const { return m_bBad; }
    bool IsEmpty() const { return m_bytes.Size() == 0; }

private:
    MovieActions& Code(uint8_t code)
    {
        m_bytes.U8(code);
        return *this;
    }
    MovieBytes m_bytes;
    bool m_bBad = false;
};
