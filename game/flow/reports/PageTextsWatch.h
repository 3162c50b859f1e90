// What the pages' text fields drew, read from the movie player's log of drawn texts at each
// frame's end: for each page (its movie's name) the texts of the last frame it drew, and the
// faults of its labels a person would see. A label fault is a button whose text field draws
// nothing (a named label left empty) or two buttons of one page drawing the same label (three
// answers all "Yes"), and a page's text that a button of the button bar covers; a fault
// counts once it has stood for kSteadyFrames frames running, so a
// page filling its labels over its first frames is not blamed. The program's report prints
// them ("Qel2 drawn texts", "Qel2 label faults").
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "libs/plixplayer/DrawnTextLog.h"

class PageTextsWatch {
public:
    static constexpr int kSteadyFrames = 10;
    // The page of the button bar every menu page has under it.
    static constexpr const char* kButtonBarPage = "nav_bar";
    using Text = CXR_ZDrawnTextLog::Text;

    // Turns the player's log on (a reported run); each ended frame is then read.
    void Install();
    void OnFrame();
    // One frame's drawn texts, of every page drawn in it.
    void Read(const std::vector<Text>& texts);
    // The label faults of one page's frame, each "PAGE FIELD empty" or
    // "PAGE BUTTON and BUTTON both "LABEL"", in the order the page drew them.
    static std::vector<std::string> FindFaults(const std::string& page, const std::vector<Text>& texts);
    // The texts of the pages under the button bar that one of its buttons covers: "PAGE FIELD
    // under the button bar" (a text's laid-out box meeting a shown button's box).
    static std::vector<std::string> FindCoveredTexts(const std::vector<Text>& texts);
    // A movie's file name as its page is called here: no folders, no extension.
    static std::string PageName(const std::string& movie);

    const std::vector<std::string>& GetFaults() const { return m_faults; }
    // The texts the page drew in its last frame (empty for a page never drawn).
    const std::vector<Text>& GetLastTexts(const std::string& page) const;
    // "Qel2 drawn texts PAGE: FIELD "TEXT", ..." for each page drawn, in the order first
    // drawn, and "Qel2 label faults: none" or the faults in the order they stood.
    void Print(std::FILE* out) const;

private:
    std::vector<std::string> m_pages; // in the order first drawn
    std::map<std::string, std::vector<Text>> m_last;
    std::map<std::string, int> m_standing; // fault -> frames running
    std::vector<std::string> m_faults;
};
