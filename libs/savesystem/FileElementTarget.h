// A save file that is a file of its own: an "internal" file copied into every save from its
// "DefaultTarget", or a file the game names. Game paths resolve inside the installation or
// save roots only, and a load writes under the save root only.
#pragma once
#include <string>
#include <vector>

#include "libs/savesystem/ElementTarget.h"

namespace SaveSystem {

class FileElementTarget : public ElementTarget {
public:
    static constexpr ZUN::TypeDescriptor kType{"FileElementTarget", &ElementTarget::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetPath(std::string path) { m_path = std::move(path); }
    const std::string& GetPath() const { return m_path; }

    bool IsReady() const override;
    // The file's size; false when it cannot be read.
    bool PrepareSize() override;
    EResult Begin(Direction direction, uint8_t** buffer) override;
    uint8_t* GetBuffer() override { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    EResult End() override;

    const std::string& GetLastError() const { return m_lastError; }

private:
    // The native path of the game path; false (with the reason) when it leads outside the roots.
    bool Resolve(std::string& native);

    std::string m_path;
    std::vector<uint8_t> m_buffer;
    bool m_bOpen = false;
    std::string m_lastError;
};

} // namespace SaveSystem
