// What music a run of the program played and where: read at the end of every frame, the
// jukebox's album usage ("Menu", "Game", ..., "none" when it plays nothing) and the page on
// the lowest menu layer; each change of usage is kept with the page it came on. The
// program's report prints them.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class MusicWatch {
public:
    // One ended frame: the jukebox's usage (none without audio) and the lowest page.
    void OnFrame();
    // One frame's reading: a usage other than the last one read is kept, as "Menu at
    // Start" ("no page" when no menu page is up). Nothing is kept until music first plays.
    void Read(int usage, const std::string& page);

    const std::vector<std::string>& GetChanges() const { return m_changes; }
    // "Qel2 music: Menu at Start, none at Loading, ..." ("none" when nothing played).
    void Print(std::FILE* out) const;

private:
    std::vector<std::string> m_changes;
    int m_lastUsage = -1;
};
