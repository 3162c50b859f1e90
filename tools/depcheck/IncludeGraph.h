// The includes between folders of the checkout: every quoted include of every source and
// header under the table's folders, counted by the folder that includes and the folder
// included, with the first place each pair is seen; and the folders that include each other
// round a circle (the strongly connected parts of that graph, tests left out, as a test's
// include of another folder is no dependency of the library it tests).
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/depcheck/FolderTable.h"

class IncludeGraph {
public:
    struct Edge {
        int count = 0;
        std::string firstPlace; // "path:line"
    };
    using Key = std::pair<std::string, std::string>; // including folder, included folder

    // Reads every source under `root` that lies in a folder of the table (build folders, the
    // sample installation and hidden folders left out); false and `error` for a file that
    // cannot be read.
    bool Scan(const std::string& root, const FolderTable& table, std::string& error);
    // Adds one include, for tests of the graph itself and for Scan.
    void Add(const std::string& from, const std::string& to, bool test, const std::string& place);

    const std::map<Key, Edge>& Edges(bool test) const { return test ? m_testEdges : m_edges; }
    // The folders in include circles of the library code, each circle sorted, the largest first.
    std::vector<std::set<std::string>> Circles() const;

private:
    void ScanFile(const std::string& relative, const std::string& text, const FolderTable& table);

    std::map<Key, Edge> m_edges;
    std::map<Key, Edge> m_testEdges;
};
