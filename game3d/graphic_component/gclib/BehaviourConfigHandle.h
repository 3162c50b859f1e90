// A component's loaded behaviour configuration: the items, behaviours and groups that
// ApplyBehaviourConfig builds, described with aliases resolved and debugging entries left out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"

namespace GCLib {

class BehaviourConfigHandle {
public:
    struct ItemDescription {
        std::string name;
        std::string tag;
        std::string className;
        // (logical object name, tag) pairs.
        std::vector<std::pair<std::string, std::string>> objects;
    };
    struct BehaviourDescription {
        std::string name;
        uint32_t classId = 0;
        uint32_t priority = 0;
        std::vector<ItemDescription> items;
    };
    struct GroupDescription {
        std::string name;
        uint32_t priority = 0;
        std::vector<BehaviourDescription> behaviours;
    };

    BehaviourConfigHandle();
    ~BehaviourConfigHandle();
    BehaviourConfigHandle(const BehaviourConfigHandle&) = delete;
    BehaviourConfigHandle& operator=(const BehaviourConfigHandle&) = delete;

    // Reads the file; false, with the reason in GetError, when it cannot be read, a value is
    // refused or an alias format is not a plain text with at most one "%s".
    bool Load(const char* fileName);
    // Takes a record read elsewhere (made by the engine allocator); false (the record deleted)
    // when an alias format is refused.
    bool Adopt(const char* fileName, sGraphicBehaviourConfig* config);
    const std::string& GetError() const { return m_error; }
    const std::string& GetFileName() const { return m_fileName; }
    const sGraphicBehaviourConfig* GetConfig() const { return m_config.get(); }

    void SetDecoration(const char* decoration) { m_decoration = decoration ? decoration : ""; }
    const std::string& GetDecoration() const { return m_decoration; }

    size_t GetItemCount() const;
    bool GetItemDescription(size_t index, ItemDescription* out) const;
    size_t GetGroupCount() const;
    bool GetGroupDescription(size_t index, GroupDescription* out) const;
    // Exact, case-sensitive names; the first match wins.
    const sBehaviour* FindBehaviour(const char* name) const;
    const sGraphicItem* FindItem(const char* name) const;

    // The format with its one "%s" replaced by the argument (a format without "%s" is taken
    // as it stands); false for any other '%'.
    static bool FormatAlias(const std::string& format, const std::string& argument, std::string* out);

private:
    void Describe(const sGraphicItem& item, ItemDescription* out) const;
    bool CheckFormats(const sGraphicBehaviourConfig& config);

    std::string m_fileName;
    std::unique_ptr<sGraphicBehaviourConfig, RecordDeleter> m_config;
    std::string m_decoration;
    std::string m_error;
};

} // namespace GCLib
