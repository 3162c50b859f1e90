// The dependency table's reading and its rules.
#include "tools/depcheck/FolderTable.h"

#include <sstream>

namespace {

// Reading with >> splits on runs of blanks, so no word is empty, and the carriage return of a
// Windows line ending vanishes as a blank too.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// True only for a path strictly inside the folder; FolderOf tests equality itself. The size test
// comes first so that path[folder.size()] is in range, and the slash keeps "game" from holding
// "gamelib/X.h".
bool Holds(const std::string& folder, const std::string& path)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

// Fills the members while it reads, so a refused text leaves behind what its earlier lines gave,
// and a second call adds to the first. Use a fresh table for each text.
bool FolderTable::Parse(const std::string& text, const std::string& fileName, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    // The uses lines wait here until the whole text is read, so one may stand above the areas it
    // names. No line number is kept with them, which is why their errors name the file alone.
    std::vector<std::pair<std::string, std::vector<std::string>>> uses;
    std::set<std::string> areas;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = fileName + ":" + std::to_string(number) + ": ";
        std::string comment;
        // The comment is cut off before the line is split, so a "#" ends the line's words wherever
        // it stands. Its text is kept because an area line turns it into the area's description.
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            comment = line.substr(hash + 1);
            line.erase(hash);
        }
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string kind = words[0];
        words.erase(words.begin());
        if (kind == "area" || kind == "uses") {
            // The colon must be attached to a name of at least one character: "base:" gives
            // "base", while ":" alone and "base :" are refused.
            if (words.empty() || words[0].size() < 2 || words[0].back() != ':') {
                error = where + "\"" + kind + " NAME: ...\" expected";
                return false;
            }
            const std::string name = words[0].substr(0, words[0].size() - 1);
            words.erase(words.begin());
            if (kind == "uses") {
                uses.emplace_back(name, words);
                continue;
            }
            if (!areas.insert(name).second) {
                error = where + "area " + name + " given twice";
                return false;
            }
            m_areas.push_back(name);
            // Trims the blanks around the comment; an area line without a comment gets an empty
            // description.
            const size_t from = comment.find_first_not_of(" \t"), to = comment.find_last_not_of(" \t\r");
            m_description[name] = from == std::string::npos ? std::string() : comment.substr(from, to - from + 1);
            for (const std::string& folder : words)
                if (!m_areaOfFolder.emplace(folder, name).second) {
                    error = where + folder + " is in two areas";
                    return false;
                }
        } else if (kind == "common:" || kind == "tests:" || kind == "top:") {
            // These kinds carry their colon as part of the first word, with no name between.
            // Several lines of one kind add up, as each inserts into the same set.
            std::set<std::string>& into = kind == "common:" ? m_common : kind == "tests:" ? m_testOnly : m_top;
            into.insert(words.begin(), words.end());
        } else if (kind == "known") {
            // The arrow has to be a word of its own, so "a->b" without blanks is one word and is
            // refused.
            if (words.size() != 3 || words[1] != "->") {
                error = where + "\"known FROM -> TO\" expected";
                return false;
            }
            m_exceptions.emplace(words[0], words[2]);
        } else if (kind == "circle:") {
            if (words.size() < 2) {
                error = where + "a circle of at least two folders expected";
                return false;
            }
            m_circles.emplace_back(words.begin(), words.end());
        } else {
            error = where + "\"" + kind + "\" is not a kind of line of the table";
            return false;
        }
    }
    // With every area known, both sides of each uses line can be checked. Uses relies on this:
    // every name in m_uses is also in m_areas.
    for (auto& [area, used] : uses) {
        if (!areas.count(area)) {
            error = fileName + ": uses of " + area + ", which is no area";
            return false;
        }
        for (const std::string& u : used)
            if (!areas.count(u)) {
                error = fileName + ": " + area + " uses " + u + ", which is no area";
                return false;
            }
        // Inserting rather than assigning lets an area have several uses lines, whose areas are
        // joined.
        m_uses[area].insert(used.begin(), used.end());
    }
    return true;
}

// Two different folders that hold the same path always differ in length, so the longest is unique
// and the order of the visits does not matter. With "game" and "game/menu" listed,
// "game/menu/Page.h" goes to the second, 9 characters against 4.
std::string FolderTable::FolderOf(const std::string& path) const
{
    std::string best;
    auto consider = [&](const std::string& folder) {
        if ((path == folder || Holds(folder, path)) && folder.size() > best.size()) best = folder;
    };
    for (const auto& [folder, area] : m_areaOfFolder) consider(folder);
    for (const std::set<std::string>* set : {&m_common, &m_testOnly, &m_top})
        for (const std::string& folder : *set) consider(folder);
    return best;
}

// The order of the tests is the rule: top folders are settled first, then common ones, then test
// helpers, and areas only for what is left. Moving the area test up would refuse common folders,
// which have no area.
bool FolderTable::MayInclude(const std::string& from, const std::string& to, bool test) const
{
    if (from == to || m_top.count(from)) return true;
    if (m_top.count(to)) return false;
    if (m_common.count(to)) return true;
    if (m_testOnly.count(to)) return test || m_testOnly.count(from);
    const std::string fromArea = AreaOf(from), toArea = AreaOf(to);
    // A folder in no area gets no further than this, so a common folder may include itself and
    // other common folders but no folder of an area.
    if (fromArea.empty() || toArea.empty()) return false;
    if (fromArea == toArea) return true;
    auto used = m_uses.find(fromArea);
    // Only areas named directly count; uses are not followed onward. If menu uses race and race
    // uses base, menu must still name base to include it.
    return used != m_uses.end() && used->second.count(toArea);
}

// The pair is ordered, so an exception for one direction says nothing of the other.
bool FolderTable::IsKnownException(const std::string& from, const std::string& to) const
{
    return m_exceptions.count({from, to}) != 0;
}

std::vector<std::string> FolderTable::Folders() const
{
    std::set<std::string> all;
    for (const auto& [folder, area] : m_areaOfFolder) all.insert(folder);
    for (const std::set<std::string>* set : {&m_common, &m_testOnly, &m_top}) all.insert(set->begin(), set->end());
    return {all.begin(), all.end()};
}

std::string FolderTable::AreaOf(const std::string& folder) const
{
    auto found = m_areaOfFolder.find(folder);
    return found == m_areaOfFolder.end() ? std::string() : found->second;
}

// Walking the map gives the folders sorted, whatever order the area's line lists them in.
std::vector<std::string> FolderTable::FoldersOf(const std::string& area) const
{
    std::vector<std::string> folders;
    for (const auto& [folder, owner] : m_areaOfFolder)
        if (owner == area) folders.push_back(folder);
    return folders;
}

std::string FolderTable::Description(const std::string& area) const
{
    auto found = m_description.find(area);
    return found == m_description.end() ? std::string() : found->second;
}

// Walks m_areas instead of the stored set, because the set is sorted by name and the caller is
// promised the table's order.
std::vector<std::string> FolderTable::Uses(const std::string& area) const
{
    std::vector<std::string> used;
    auto found = m_uses.find(area);
    if (found == m_uses.end()) return used;
    for (const std::string& a : m_areas)
        if (found->second.count(a)) used.push_back(a);
    return used;
}
