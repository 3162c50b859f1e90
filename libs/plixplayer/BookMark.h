// The timeline of one placed sprite: where its nested tags start (the sprite definition)
// and how far this instance has played them (the bookmark).
#pragma once
#include <cstdint>

class CXR_ZPlacedObj;

// Built by the sprite tag: the frame count and the nested stream inside the movie buffer
// (first tag, and the end of the sprite's payload, which its End tag lies inside).
struct CXR_ZSpriteDefinition {
    uint32_t frameCount = 0;
    uint32_t firstTag = 0;
    uint32_t end = 0;
};

class CXR_ZBookMark {
public:
    // A new bookmark's clock: the first step shows the first frame at once.
    static constexpr float kStartTime = -0.01f;

    void Init();
    // Empties the instance's own display list, back to the first nested tag at frame 0.
    void Rewind(bool stopped);

    bool IsStopped() const { return m_bStopped; }
    void SetStopped(bool stopped) { m_bStopped = stopped; }
    uint16_t GetFrame() const { return m_uiFrame; }
    void SetFrame(uint16_t frame) { m_uiFrame = frame; }
    float GetTime() const { return m_fTime; }
    void SetTime(float t) { m_fTime = t; }
    uint32_t GetCursor() const { return m_uiCursor; }
    void SetCursor(uint32_t cursor) { m_uiCursor = cursor; }
    const CXR_ZSpriteDefinition* GetDefinition() const { return m_pDefinition; }
    void SetDefinition(const CXR_ZSpriteDefinition* d) { m_pDefinition = d; }
    const char* GetName() const { return m_szName; }
    void SetName(const char* name) { m_szName = name; }
    CXR_ZPlacedObj* GetOwner() const { return m_pOwner; }
    void SetOwner(CXR_ZPlacedObj* owner) { m_pOwner = owner; }

private:
    bool m_bStopped = false;
    uint16_t m_uiFrame = 0;
    float m_fTime = kStartTime;
    const CXR_ZSpriteDefinition* m_pDefinition = nullptr;
    const char* m_szName = nullptr;
    CXR_ZPlacedObj* m_pOwner = nullptr;
    uint32_t m_uiCursor = 0;
};
