// Photo after-effect presets: named sets of the grading values of photo mode. The stock
// ones come from "DB_PhotoAfxPresets.xml"; the player has slots of his own in the game
// data. Both kinds share one layout.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

class IPhotoAfxPreset {
public:
    virtual ~IPhotoAfxPreset() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element) = 0;
    virtual int32_t GetColorSetting() const = 0;
    virtual int32_t GetVignetting() const = 0;
    virtual int32_t GetContrast() const = 0;
    virtual int32_t GetSaturation() const = 0;
    virtual int32_t GetGamma() const = 0;
    virtual int32_t GetMotionBlur() const = 0;
    virtual int32_t GetExposition() const = 0;
    virtual int32_t GetCustomValue1() const = 0;
    virtual int32_t GetCustomValue2() const = 0;
    virtual int32_t GetCustomValue3() const = 0;
    virtual int32_t GetCustomValue4() const = 0;
    virtual int32_t GetCustomValue5() const = 0;
    virtual const TextLib::TextEntry& GetName() const = 0;
    virtual const ZUN::CObjectId& GetId() const = 0;
};

// The fields and accessors both kinds of preset share.
class PhotoAfxPresetRecord : public IPhotoAfxPreset {
public:
    int32_t GetColorSetting() const override { return m_iColorSetting; }
    int32_t GetVignetting() const override { return m_iVignetting; }
    int32_t GetContrast() const override { return m_iContrast; }
    int32_t GetSaturation() const override { return m_iSaturation; }
    int32_t GetGamma() const override { return m_iGamma; }
    int32_t GetMotionBlur() const override { return m_iMotionBlur; }
    int32_t GetExposition() const override { return m_iExposition; }
    int32_t GetCustomValue1() const override { return m_iCustomValue1; }
    int32_t GetCustomValue2() const override { return m_iCustomValue2; }
    int32_t GetCustomValue3() const override { return m_iCustomValue3; }
    int32_t GetCustomValue4() const override { return m_iCustomValue4; }
    int32_t GetCustomValue5() const override { return m_iCustomValue5; }
    const TextLib::TextEntry& GetName() const override { return m_Name; }
    const ZUN::CObjectId& GetId() const override { return m_oId; }

    // Whether the player has stored values in this slot (player presets only).
    bool m_bEmpty = true;
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    int32_t m_iContrast = 0;
    int32_t m_iSaturation = 0;
    int32_t m_iColorSetting = 0;
    int32_t m_iVignetting = 0;
    int32_t m_iGamma = 0;
    int32_t m_iMotionBlur = 0;
    int32_t m_iExposition = 0;
    int32_t m_iCustomValue1 = 0;
    int32_t m_iCustomValue2 = 0;
    int32_t m_iCustomValue3 = 0;
    int32_t m_iCustomValue4 = 0;
    int32_t m_iCustomValue5 = 0;
};

// A stock preset of the database.
class PhotoAfxPreset : public PhotoAfxPresetRecord {
public:
    void LoadFromXml(const CXR_XmlElement* element) override;
};

class PhotoAfxPresetList : public TDataContentList<PhotoAfxPreset> {
public:
    PhotoAfxPresetList() : TDataContentList(u"PhotoAfxPreset") {}
};

} // namespace DB
