// Car set-up presets: named lists of set-up parameters (id and integer value) that the
// set-up pages apply to a car. The stock ones come from "DB_IdealSettings.xml"; the player's
// own presets and working copies live in the game data and answer the same interfaces.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

class IIdealSettingPair {
public:
    virtual ~IIdealSettingPair() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element) = 0;
    virtual int32_t GetValue() const = 0;
    virtual const ZUN::CObjectId& GetKey() const = 0;
};

// The layout both kinds of parameter share.
class IdealSettingPairRecord : public IIdealSettingPair {
public:
    int32_t GetValue() const override { return m_iValue; }
    const ZUN::CObjectId& GetKey() const override { return m_oKey; }

    ZUN::CObjectId m_oKey;
    int32_t m_iValue = 0;
};

// A parameter of a stock preset: the attribute "Key" and the child "Value".
class IdealSettingPair : public IdealSettingPairRecord {
public:
    void LoadFromXml(const CXR_XmlElement* element) override;
};

class IIdealSettings {
public:
    virtual ~IIdealSettings() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element) = 0;
    // The index of the first parameter with that key; 0 when none has it.
    virtual size_t IndexOfSetting(const ZUN::CObjectId& id) const;
    // The first parameter with that key; null when none has it.
    virtual const IIdealSettingPair* FindSetting(const ZUN::CObjectId& id) const;
    virtual size_t GetSettingCount() const = 0;
    // Null when the index is not below the count.
    virtual const IIdealSettingPair* GetSetting(size_t index) const = 0;
    virtual const TextLib::TextEntry& GetDescription() const = 0;
    virtual const TextLib::TextEntry& GetName() const = 0;
    virtual const ZUN::CObjectId& GetId() const = 0;
};

// A stock preset of the database; owns its parameters.
class IdealSettings : public IIdealSettings {
public:
    IdealSettings() = default;
    ~IdealSettings() override;
    IdealSettings(const IdealSettings&) = delete;
    IdealSettings& operator=(const IdealSettings&) = delete;

    void LoadFromXml(const CXR_XmlElement* element) override;
    size_t GetSettingCount() const override { return m_aSettings.Count(); }
    const IIdealSettingPair* GetSetting(size_t index) const override
    {
        return index < m_aSettings.Count() ? m_aSettings[index] : nullptr;
    }
    const TextLib::TextEntry& GetDescription() const override { return m_Description; }
    const TextLib::TextEntry& GetName() const override { return m_Name; }
    const ZUN::CObjectId& GetId() const override { return m_oId; }

    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    ZUN::CGrowableArray<IdealSettingPair*> m_aSettings;
};

class IdealSettingsList : public TDataContentList<IdealSettings> {
public:
    IdealSettingsList() : TDataContentList(u"IdealSettings") {}
};

} // namespace DB
