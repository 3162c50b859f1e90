// A save file holding one reflected object in the stored object format: encoded when a
// save begins, checked whole and decoded when a load ends.
#pragma once
#include <string>
#include <vector>

#include "libs/savesystem/ElementTarget.h"

namespace ZUN::Metadata {
class Class;
}

namespace SaveSystem {

class SerializerTable;

class MetadataElementTarget : public ElementTarget {
public:
    static constexpr ZUN::TypeDescriptor kType{"MetadataElementTarget", &ElementTarget::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    explicit MetadataElementTarget(SerializerTable& table) : m_table(table) {}

    void SetObject(void* object, const ZUN::Metadata::Class* cls)
    {
        m_pObject = object;
        m_pClass = cls;
    }
    void* GetObject() const { return m_pObject; }
    const ZUN::Metadata::Class* GetClass() const { return m_pClass; }

    bool IsReady() const override { return m_pClass && m_pObject; }
    // Runs the object's "OnCalculateSize" first.
    bool PrepareSize() override;
    EResult Begin(Direction direction, uint8_t** buffer) override;
    uint8_t* GetBuffer() override { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    EResult End() override;

    // Why the last load or save of the object failed ("" when it did not).
    const std::string& GetLastError() const { return m_lastError; }

private:
    void Invoke(const char* action);

    SerializerTable& m_table;
    const ZUN::Metadata::Class* m_pClass = nullptr;
    void* m_pObject = nullptr;
    std::vector<uint8_t> m_buffer;
    std::string m_lastError;
};

} // namespace SaveSystem
