// The dependency rule applied to the includes found.
#include "tools/depcheck/DependencyCheck.h"

#include <algorithm>
#include <set>

namespace {

std::string Joined(const std::set<std::string>& folders)
{
    std::string text;
    for (const std::string& f : folders) text += (text.empty() ? "" : " ") + f;
    return text;
}

} // namespace

std::vector<std::string> DependencyCheck::Faults(const FolderTable& table, const IncludeGraph& graph)
{
    std::vector<std::string> faults;
    std::set<IncludeGraph::Key> seen;
    for (bool test : {false, true})
        for (const auto& [key, edge] : graph.Edges(test)) {
            seen.insert(key);
            if (table.MayInclude(key.first, key.second, test) || table.IsKnownException(key.first, key.second)) continue;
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
        const bool inside = std::any_of(known.begin(), known.end(), [&](const std::set<std::string>& k) {
            return std::includes(k.begin(), k.end(), circle.begin(), circle.end());
        });
        if (!inside) faults.push_back("a new include circle: " + Joined(circle));
    }
    return faults;
}

std::vector<std::string> DependencyCheck::Listing(const FolderTable& table, const IncludeGraph& graph)
{
    std::vector<std::string> lines;
    for (bool test : {false, true})
        for (const auto& [key, edge] : graph.Edges(test)) {
            const char* verdict = table.MayInclude(key.first, key.second, test) ? "allowed"
                                  : table.IsKnownException(key.first, key.second) ? "exception"
                                                                                  : "refused";
            lines.push_back(key.first + " -> " + key.second + (test ? " (tests)" : "") + "  " +
                            std::to_string(edge.count) + "  " + verdict);
        }
    return lines;
}
