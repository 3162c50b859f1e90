// The table of which folders the code of each folder may include ("Folders.txt" beside the
// check): the game's areas, each a list of folders, the areas each one builds on, the folders
// every area may include, the folders only tests may include, the folders that sit on top
// (tools and benchmarks, which may include anything and which nothing includes), and today's
// exceptions: includes between folders the areas do not give, and folders already in one
// include circle. A line it does not understand refuses the whole table, naming the line.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

class FolderTable {
public:
    // Reads the table's text; false and `error` "FILE:LINE: why" for a line it refuses.
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);

    // The listed folder a path (relative to the checkout, with "/") lies in, the longest one
    // that holds it; empty when no listed folder holds it.
    std::string FolderOf(const std::string& path) const;
    // Whether code of folder `from` may include a file of folder `to`; `test` for code under a
    // "tests" or "fuzz" folder, which may also include the test helpers.
    bool MayInclude(const std::string& from, const std::string& to, bool test) const;
    // Whether an include between the two folders is one of today's named exceptions.
    bool IsKnownException(const std::string& from, const std::string& to) const;
    // Today's named exceptions, each an including folder and the folder it includes.
    const std::set<std::pair<std::string, std::string>>& KnownExceptions() const { return m_exceptions; }
    // Today's include circles, each a set of folders.
    const std::vector<std::set<std::string>>& KnownCircles() const { return m_circles; }
    // Every listed folder, and the area a folder of an area belongs to (empty for the others).
    std::vector<std::string> Folders() const;
    std::string AreaOf(const std::string& folder) const;

    // The areas in the order the table gives them, each with its folders (sorted), the comment
    // its line carries (what the area is) and the areas it builds on (in the table's order).
    const std::vector<std::string>& Areas() const { return m_areas; }
    std::vector<std::string> FoldersOf(const std::string& area) const;
    std::string Description(const std::string& area) const;
    std::vector<std::string> Uses(const std::string& area) const;
    // The folders any code may include, those only tests may include, and those on top.
    const std::set<std::string>& Common() const { return m_common; }
    const std::set<std::string>& TestOnly() const { return m_testOnly; }
    const std::set<std::string>& Top() const { return m_top; }

private:
    std::vector<std::string> m_areas;                           // in the table's order
    std::map<std::string, std::string> m_description;           // area -> its line's comment
    std::map<std::string, std::string> m_areaOfFolder;          // folder -> area
    std::map<std::string, std::set<std::string>> m_uses;        // area -> areas it builds on
    std::set<std::string> m_common;                             // any code may include
    std::set<std::string> m_testOnly;                           // tests may include
    std::set<std::string> m_top;                                // include anything, included by none
    std::set<std::pair<std::string, std::string>> m_exceptions; // from -> to
    std::vector<std::set<std::string>> m_circles;
};
