/*
 * Parses the text form of a time line into nodes and prints nodes back as text. Parse takes the
 * text line by line, splits each line into words, and builds one node from the KEY=VALUE words,
 * appending it only once the whole line has passed. The first fault ends the parse through one
 * lambda that words the error and empties the result. Two tables tie the multiplier keys to node
 * members, and both Parse and List go through them, so a multiplier added to a table is read and
 * printed alike.
 */
#include "tools/afxtool/AfxNodeSource.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using Node = AfxNodeSource::Node;

// The multipliers by their names in the node file, in its order.
struct Multiplier {
    const char* key;
    float Node::*member;
};
constexpr Multiplier kClut[] = {
    {"ClutExposureMult", &Node::m_fClutExposureMult},     {"ClutLuminosityMult", &Node::m_fClutLuminosityMult},
    {"ClutContrastMult", &Node::m_fClutContrastMult},     {"ClutGammaMult", &Node::m_fClutGammaMult},
    {"ClutDesatMult", &Node::m_fClutDesatMult},
};
// Kept apart from kClut because List prints the two haze colours between the two groups.
constexpr Multiplier kHaze[] = {
    {"HazeNearStrengthMult", &Node::m_fHazeNearStrengthMult}, {"HazeNearDesatMult", &Node::m_fHazeNearDesatMult},
    {"HazeFarStrengthMult", &Node::m_fHazeFarStrengthMult},   {"HazeFarDesatMult", &Node::m_fHazeFarDesatMult},
    {"DistMult", &Node::m_fDistMult},
};

// A whole real; false for anything else ("", "1x", "nan", "inf", out of a float's range).
bool ReadReal(const std::string& text, float& out)
{
    if (text.empty() || text.size() > 64) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end must be the end of the string;
    // "1x" stops one short, and an embedded null stops it too. errno is cleared beforehand because
    // strtod sets it on a range error but does not reset it. The 3.0e38 limit lies below the
    // largest float, about 3.4e38, so the cast cannot overflow.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
    out = float(v);
    return true;
}

// "R,G,B,A", each a whole number from 0 to 255.
bool ReadColour(const std::string& text, ZUN::GColor& out)
{
    int channels[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth part runs to the end of the text, so a fifth number leaves a comma in it and
        // fails the digit test. For "40,60,80,0" the commas are at 2, 5 and 8, and the last part
        // is "0". A missing comma or an empty part is refused.
        const size_t comma = i < 3 ? text.find(',', at) : text.size();
        if (comma == std::string::npos) return false;
        const std::string part = text.substr(at, comma - at);
        // At most three digits keeps atoi far from overflow; the limit of 255 is tested on the
        // result.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        channels[i] = std::atoi(part.c_str());
        if (channels[i] > 255) return false;
        at = comma + 1;
    }
    out.r = uint8_t(channels[0]);
    out.g = uint8_t(channels[1]);
    out.b = uint8_t(channels[2]);
    out.a = uint8_t(channels[3]);
    return true;
}

std::string Real(float v)
{
    char text[32];
    // Nine significant digits are enough to bring any finite float back to the same bits: 0.8f
    // prints as 0.800000012.
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

std::string Colour(const ZUN::GColor& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

} // namespace

bool AfxNodeSource::Parse(const std::string& text, const std::string& fileName, std::vector<Node>& nodes,
                          std::string& error)
{
    nodes.clear();
    size_t lineNumber = 0;
    // Reads lineNumber by reference, so it reports the line being parsed at the time of the call.
    // It returns false so that callers can return its result directly.
    auto refuse = [&](const std::string& key, const std::string& why) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + (key.empty() ? "" : key + ": ") + why;
        nodes.clear();
        return false;
    };
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The words of the line, split at spaces and tabs.
        std::vector<std::string> words;
        for (size_t w = 0; w < line.size();) {
            const size_t from = line.find_first_not_of(" \t", w);
            if (from == std::string::npos) break;
            size_t to = line.find_first_of(" \t", from);
            if (to == std::string::npos) to = line.size();
            words.push_back(line.substr(from, to - from));
            w = to;
        }
        // A "#" counts only at the start of the first word; later in a line it is taken as part of
        // a KEY=VALUE word.
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] != "Node") return refuse("", "\"" + words[0] + "\" is not \"Node\" (a node a line)");
        if (nodes.size() >= kMaxNodes) return refuse("", "more than " + std::to_string(kMaxNodes) + " nodes");
        Node node;
        bool placed = false;
        std::set<std::string> seen;
        for (size_t i = 1; i < words.size(); ++i) {
            // Splits at the first "=", so any further one belongs to the value. An empty value
            // passes here and is refused by the check of its key.
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos || equals == 0) return refuse("", "\"" + words[i] + "\" is not KEY=VALUE");
            const std::string key = words[i].substr(0, equals), value = words[i].substr(equals + 1);
            if (!seen.insert(key).second) return refuse(key, "given twice");
            float real = 0.0f;
            // Stays null for a key in neither table, which the chain below then either knows by
            // name or refuses.
            const Multiplier* multiplier = nullptr;
            for (const Multiplier& m : kClut)
                if (key == m.key) multiplier = &m;
            for (const Multiplier& m : kHaze)
                if (key == m.key) multiplier = &m;
            if (key == "SplinePos") {
                if (!ReadReal(value, real) || real < 0.0f || real > kMaxSplinePos)
                    return refuse(key, "\"" + value + "\" is not a place from 0 to 100000 m");
                // Compares with the last finished node, as the current one is not in the list yet.
                // Equal places are allowed: 300 may follow 300, but 200 may not.
                if (!nodes.empty() && real < nodes.back().m_fSplinePos)
                    return refuse(key, value + " comes before the node above it (" + Real(nodes.back().m_fSplinePos) + ")");
                node.m_fSplinePos = real;
                placed = true;
            } else if (key == "Quickness") {
                // The test is on the float, so a tiny value such as 1e-50, which becomes 0 in the
                // cast, is refused as well.
                if (!ReadReal(value, real) || !(real > 0.0f) || real > kMaxQuickness)
                    return refuse(key, "\"" + value + "\" is not above 0 and at most 16");
                node.m_fQuickness = real;
            } else if (key == "Sector") {
                const bool letter = value.size() == 1 && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
                if (!letter) return refuse(key, "\"" + value + "\" is not one letter");
                node.m_szSector[0] = value[0];
                node.m_szSector[1] = '\0';
            } else if (key == "HazeNearColor" || key == "HazeFarColor") {
                ZUN::GColor colour;
                if (!ReadColour(value, colour)) return refuse(key, "\"" + value + "\" is not R,G,B,A of 0 to 255");
                (key == "HazeNearColor" ? node.m_cHazeNearColor : node.m_cHazeFarColor) = colour;
            } else if (multiplier) {
                if (!ReadReal(value, real) || real < 0.0f || real > kMaxMultiplier)
                    return refuse(key, "\"" + value + "\" is not a multiplier from 0 to 16");
                node.*(multiplier->member) = real;
            } else {
                return refuse(key, "not a key of a node");
            }
        }
        if (!placed) return refuse("SplinePos", "missing: every node stands at a place along the stage");
        nodes.push_back(node);
    }
    if (nodes.empty()) {
        lineNumber = 0;
        error = fileName + ": no node";
        return false;
    }
    error.clear();
    return true;
}

std::string AfxNodeSource::List(const std::vector<Node>& nodes)
{
    std::string out;
    for (const Node& n : nodes) {
        out += "Node SplinePos=" + Real(n.m_fSplinePos) + " Quickness=" + Real(n.m_fQuickness);
        // Parse refuses an empty Sector value, so a node without a letter must be listed without
        // the key.
        if (n.m_szSector[0]) out += std::string(" Sector=") + n.m_szSector[0];
        for (const Multiplier& m : kClut) out += std::string(" ") + m.key + "=" + Real(n.*(m.member));
        out += " HazeNearColor=" + Colour(n.m_cHazeNearColor) + " HazeFarColor=" + Colour(n.m_cHazeFarColor);
        for (const Multiplier& m : kHaze) out += std::string(" ") + m.key + "=" + Real(n.*(m.member));
        out += "\n";
    }
    return out;
}
