// Reading the includes of the checkout and finding its include circles.
#include "tools/depcheck/IncludeGraph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl";
}

// Folders no library code lives in: the build's own, the sample installation (data made by
// the tools), and hidden ones (.git, .ci).
bool IsSkipped(const std::string& name)
{
    // The empty test guards name[0]. Looking for "build" at position 0 alone makes it a prefix
    // test, so "build-debug" is skipped and "rebuild" is not.
    return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "sample";
}

bool IsTestPath(const std::string& path)
{
    // The slashes on both sides make this match a whole folder name, so "libs/contests/A.cpp" is
    // no test.
    return path.find("/tests/") != std::string::npos || path.find("/fuzz/") != std::string::npos;
}

// The quoted path of an include line, or empty.
std::string IncludedPath(const std::string& line)
{
    // Blanks are allowed before and after the "#", as the preprocessor allows them. An include in
    // angle brackets has no quote to find and comes back empty.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    const size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return {};
    const size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

} // namespace

// A new pair starts with a count of 0, so only its first include sets the place; later ones just
// raise the count.
void IncludeGraph::Add(const std::string& from, const std::string& to, bool test, const std::string& place)
{
    Edge& edge = (test ? m_testEdges : m_edges)[{from, to}];
    if (edge.count++ == 0) edge.firstPlace = place;
}

// Lines are taken as plain text with no preprocessing, so an include under an #if counts whether
// or not its condition holds.
void IncludeGraph::ScanFile(const std::string& relative, const std::string& text, const FolderTable& table)
{
    const std::string from = table.FolderOf(relative);
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string included = IncludedPath(line);
        if (included.empty()) continue;
        // The checkout's includes name their file from the checkout's top; one that names a
        // file beside the includer, or a generated header, stays in its folder.
        const std::string to = table.FolderOf(included);
        if (to.empty() || to == from) continue;
        Add(from, to, IsTestPath(relative), relative + ":" + std::to_string(number));
    }
}

bool IncludeGraph::Scan(const std::string& root, const FolderTable& table, std::string& error)
{
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms report a failed step in ec instead of throwing; the loop then stops,
    // and the test after it tells a failure from a normal end.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory() && IsSkipped(it->path().filename().string())) {
            // Without this the next increment would go down into the skipped folder.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsSource(it->path())) continue;
        // The generic form has "/" on every platform, which is how the table's folders are
        // compared.
        const std::string relative = fs::relative(it->path(), root).generic_string();
        if (!table.FolderOf(relative).empty()) files.push_back(relative);
    }
    if (ec) {
        error = root + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting makes the first place of each pair the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& relative : files) {
        std::ifstream in(fs::path(root) / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file passes: inserting no characters sets the fail bit of text, not of in. A
        // file that could not be opened has it set on in.
        if (!in) {
            error = relative + ": cannot be read";
            return false;
        }
        ScanFile(relative, text.str(), table);
    }
    return true;
}

// Takes m_edges only, so test includes never close a circle. It knows nothing of the table either:
// an allowed or excepted include counts like any other.
std::vector<std::set<std::string>> IncludeGraph::Circles() const
{
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [key, edge] : m_edges) {
        next[key.first].push_back(key.second);
        // Gives a folder that is only included an empty list, so visit finds an entry for each
        // folder and adds none while the loop below walks the map.
        next[key.second];
    }
    // Tarjan's strongly connected components; the graph is a few dozen folders.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::set<std::string>> circles;
    int counter = 0;
    // index is the order of first visit, low the smallest index found to be reachable. For menu ->
    // race -> base -> menu the indexes are 0, 1 and 2; base sees menu on the stack and gets low 0,
    // which passes back to race and menu, so all three leave the stack together.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : next[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                // A visited folder no longer on the stack belongs to a finished part and cannot
                // lead back to v, so it must not lower v.
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Only the first visited folder of a part keeps low equal to index; the others stay on the
        // stack until that one collects them.
        if (low[v] != index[v]) return;
        std::set<std::string> part;
        for (std::string w; w != v;) {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.insert(w);
        }
        // A part of one folder is no circle, and ScanFile adds no include of a folder by itself.
        if (part.size() > 1) circles.push_back(part);
    };
    for (const auto& [v, unused] : next)
        if (!index.count(v)) visit(v);
    // Only sizes are compared, so circles of equal size have no promised order.
    std::sort(circles.begin(), circles.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return circles;
}
