// A save file holding one reflected object in the stored object format: encoded when a
// save takes its snapshot (or begins), checked whole and decoded when a load is applied.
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

    // "OnPreSave", the encoding and "OnPostSave", now: Begin then hands these bytes out.
    EResult Snapshot() override;
    EResult CheckStaged() override;
    EResult Backup() override;
    // "OnPreLoad", the decoding of the kept bytes and "OnPostLoad".
    EResult ApplyStaged() override;
    void Restore() override;
    std::string DescribeRefusal() const override { return m_lastError; }

    // Why the last load or save of the object failed ("" when it did not).
    const std::string& GetLastError() const { return m_lastError; }

private:
    void Invoke(const char* action);
    // The object's bytes now (without its actions) into `out`.
    EResult Encode(std::vector<uint8_t>& out);
    // Decodes `bytes` into the object; the result code of a refusal.
    EResult Decode(const std::vector<uint8_t>& bytes);

    SerializerTable& m_table;
    const ZUN::Metadata::Class* m_pClass = nullptr;
    void* m_pObject = nullptr;
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_backup;
    bool m_bSnapshot = false;
    bool m_bHasStaged = false;
    std::string m_lastError;
};

} // namespace SaveSystem
