// The dependency rule applied to the includes found.
#include "tools/depcheck/DependencyCheck.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

std::string Joined(const std::set<std::string>& folders)
{
    std::string text;
    for (const std::string& f : folders) text += (text.empty() ? "" : " ") + f;
    return text;
}

// Asks the general rule first, so a pair reads "exception" only when the rule alone would refuse
// it. Faults reports the pairs that come out as "refused" here.
std::string Verdict(const FolderTable& table, const IncludeGraph::Key& key, bool test)
{
    return table.MayInclude(key.first, key.second, test) ? "allowed"
           : table.IsKnownException(key.first, key.second) ? "exception"
                                                           : "refused";
}

// Puts the separator between words and the quote on both sides of each: "a" and "b" with ", " and
// no quote give "a, b". No words give an empty string.
std::string Listed(const std::vector<std::string>& words, const char* separator, const char* quote = "")
{
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : separator) + std::string(quote) + w + quote;
    return text;
}

} // namespace

// Collects faults in three passes: refused includes, known exceptions that no include uses, and
// include circles the table does not cover. The first pass must run before the second, because it
// gathers the pairs the second looks up. An empty result means the includes agree with the table.
std::vector<std::string> DependencyCheck::Faults(const FolderTable& table, const IncludeGraph& graph)
{
    std::vector<std::string> faults;
    std::set<IncludeGraph::Key> seen;
    for (bool test : {false, true})
        for (const auto& [key, edge] : graph.Edges(test)) {
            // Recorded before the verdict and for both code and tests, so an exception used only
            // by tests, or one the rule now allows anyway, does not count as stale.
            seen.insert(key);
            if (table.MayInclude(key.first, key.second, test) || table.IsKnownException(key.first, key.second)) continue;
            // The part in brackets appears only when the including folder belongs to an area. An
            // included folder without an area is given by its own name instead.
            const std::string area = table.AreaOf(key.first);
            faults.push_back(edge.firstPlace + ": " + key.first + " may not include " + key.second +
                             (area.empty() ? std::string() : " (area " + area + " does not build on " +
                                                                 (table.AreaOf(key.second).empty() ? key.second : "area " + table.AreaOf(key.second)) + ")") +
                             "; " + std::to_string(edge.count) + " include" + (edge.count == 1 ? "" : "s"));
        }
    for (const auto& [from, to] : table.KnownExceptions())
        if (!seen.count({from, to}))
            faults.push_back("known " + from + " -> " + to + ": no longer included; take the line out of the table");
    for (const std::set<std::string>& circle : graph.Circles()) {
        const auto& known = table.KnownCircles();
        // A circle is covered when all its folders lie within one known circle: a known a, b, c
        // covers a, b but not a, b, d. std::includes needs sorted ranges, which std::set provides.
        const bool inside = std::any_of(known.begin(), known.end(), [&](const std::set<std::string>& k) {
            return std::includes(k.begin(), k.end(), circle.begin(), circle.end());
        });
        if (!inside) faults.push_back("a new include circle: " + Joined(circle));
    }
    return faults;
}

// Gives one line to each pair of folders, code first and tests after, so a pair found in both
// appears twice, each with its own count and verdict.
std::vector<std::string> DependencyCheck::Listing(const FolderTable& table, const IncludeGraph& graph)
{
    std::vector<std::string> lines;
    for (bool test : {false, true})
        for (const auto& [key, edge] : graph.Edges(test)) {
            lines.push_back(key.first + " -> " + key.second + (test ? " (tests)" : "") + "  " +
                            std::to_string(edge.count) + "  " + Verdict(table, key, test));
        }
    return lines;
}

// Resolves the path to the table's folder that holds it, then appends what the folder is, what any
// code may include, its own includes and last its includers. Lines are added to what the vector
// already holds; an unknown path sets the error and adds none.
bool DependencyCheck::Explain(const FolderTable& table, const IncludeGraph& graph, const std::string& path,
                              std::vector<std::string>& lines, std::string& error)
{
    const std::string folder = table.FolderOf(path);
    if (folder.empty()) {
        error = path + ": no folder of the table holds it";
        return false;
    }
    const std::string area = table.AreaOf(folder);
    if (!area.empty()) {
        lines.push_back(folder + ": area " + area + " (" + table.Description(area) + "): " +
                        Listed(table.FoldersOf(area), " "));
        std::vector<std::string> uses;
        for (const std::string& used : table.Uses(area)) uses.push_back(used + " (" + Listed(table.FoldersOf(used), " ") + ")");
        lines.push_back("builds on: " + (uses.empty() ? std::string("nothing") : Listed(uses, ", ")));
    } else if (table.Top().count(folder)) {
        lines.push_back(folder + ": on top: may include any folder, and none includes it");
    } else {
        lines.push_back(folder + ": " + (table.Common().count(folder) ? "any code may include it" : "only tests may include it"));
    }
    // Listed takes a vector, so the braces build one from each range.
    lines.push_back("any code may include: " + Listed({table.Common().begin(), table.Common().end()}, " ") +
                    "; tests also: " + Listed({table.TestOnly().begin(), table.TestOnly().end()}, " "));
    for (bool test : {false, true})
        for (const auto& [key, edge] : graph.Edges(test))
            if (key.first == folder)
                lines.push_back(std::string("includes") + (test ? " (tests) " : " ") + key.second + "  " + std::to_string(edge.count) +
                                "  " + Verdict(table, key, test) + "  " + edge.firstPlace);
    for (bool test : {false, true})
        for (const auto& [key, edge] : graph.Edges(test))
            if (key.second == folder)
                lines.push_back(std::string("included by") + (test ? " (tests) " : " ") + key.first + "  " + std::to_string(edge.count) +
                                "  " + Verdict(table, key, test) + "  " + edge.firstPlace);
    return true;
}

// Draws the heading, the rule below it and one row an area, in the order Areas gives. PageFaults
// compares a page with these rows as exact text and finds the table by the first, so a change of
// spacing or wording here puts existing pages out of step.
std::vector<std::string> DependencyCheck::Drawn(const FolderTable& table)
{
    std::vector<std::string> rows{"| Area | Folders | Builds on |", "|---|---|---|"};
    for (const std::string& area : table.Areas()) {
        const std::string description = table.Description(area);
        rows.push_back("| " + area + (description.empty() ? "" : " (" + description + ")") + " | " +
                       Listed(table.FoldersOf(area), ", ", "`") + " | " + Listed(table.Uses(area), ", ") + " |");
    }
    return rows;
}

std::vector<std::string> DependencyCheck::PageFaults(const FolderTable& table, const std::string& doc, const std::string& docName)
{
    const std::vector<std::string> drawn = Drawn(table);
    std::istringstream in(doc);
    std::vector<std::pair<int, std::string>> rows; // the page's table: line number, text
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Skips lines until one equals the heading exactly; from there the table runs to the first
        // line that does not start with a bar. Later tables on the page are not read.
        if (rows.empty() && line != drawn[0]) continue;
        if (line.empty() || line[0] != '|') break;
        rows.emplace_back(number, line);
    }
    if (rows.empty()) return {docName + ": no line \"" + drawn[0] + "\" starts the table of areas"};
    std::vector<std::string> faults;
    // Rows are compared by position, so one row inserted in the middle also makes the rows after
    // it differ.
    for (size_t i = 0; i < std::max(rows.size(), drawn.size()); ++i) {
        const std::string where = docName + ":" + std::to_string(i < rows.size() ? rows[i].first : rows.back().first + 1) + ": ";
        if (i >= rows.size()) faults.push_back(where + "a row is missing: " + drawn[i]);
        else if (i >= drawn.size()) faults.push_back(where + "a row the table does not have: " + rows[i].second);
        else if (rows[i].second != drawn[i]) faults.push_back(where + "the table has " + drawn[i]);
    }
    return faults;
}
