// What the legal notices at start-up showed the player, read at each frame's end: how often
// their page came, the frames it was up and how far the game's clock ran meanwhile (from its
// first frame up to its last), and its texts as the player read them. The program's report
// prints them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class LegalScreenWatch {
public:
    // The page the start-up flow shows the notices on, and its labels in reading order.
    static constexpr const char* kPage = "LegalsView";
    static constexpr const char* kLabels[] = {"TXT_title", "TXT_legal_00", "TXT_legal_01", "TXT_legal_02",
                                              "TXT_legal_03"};

    // One ended frame: the page is looked for on the layers.
    void OnFrame();
    // One frame's reading: whether the page is up, the game's clock in milliseconds
    // (GetTickCount) and the texts it shows then (kept when not empty).
    void Read(bool up, uint32_t tickMillis, const std::vector<std::string>& texts);

    int GetVisits() const { return m_iVisits; }
    int GetFrames() const { return m_iFrames; }
    // The game's clock over the frames up, each visit from its first frame to its last.
    uint32_t GetUpMillis() const { return m_uiUpMillis; }
    const std::vector<std::string>& GetTexts() const { return m_texts; }
    // "Qel2 legal screen: up 1 time, N frames, S.SS s of the game's clock; "TITLE" | "LINE"
    // ..."; nothing for a run that never showed the page.
    void Print(std::FILE* out) const;

private:
    bool m_bUp = false;
    int m_iVisits = 0;
    int m_iFrames = 0;
    uint32_t m_uiLastTick = 0;
    uint32_t m_uiUpMillis = 0;
    std::vector<std::string> m_texts;
};
