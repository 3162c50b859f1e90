// Small tables of the database: points tables, the four player configurations, the pages
// of the game manual, menu button and filter groups and the probabilities of random objects.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

// Points given by finishing position ("Item" per position, 0-based), with a fallback for
// positions beyond the items or marked -1, and the points of a retirement.
class PointsTable {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }

    // Item p, and p; -1 and the number of items when p is not below it.
    int32_t GetItemAt(uint32_t p, uint32_t* index = nullptr) const;
    // The points for a 0-based position.
    int32_t GetPointsForPosition(uint32_t p) const;

    ZUN::CObjectId m_oId;
    int32_t m_iRetirePoints = 0;
    int32_t m_iDefaultPoints = 0;
    ZUN::CGrowableArray<int32_t> m_aItems;
};

struct PlayerConfig {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    int32_t m_iNumber = 0;
    ZUN::TString m_szIcon;
    float m_fRColor = 0.0f;
    float m_fGColor = 0.0f;
    float m_fBColor = 0.0f;
    float m_fAColor = 0.0f;
};

// A named group of filters of the menus' lists.
struct FilterGroup {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
};

struct GameManualPage {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::TString m_szPageDDS;
};

struct Button {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::TString m_szName;
    TextLib::TextEntry m_Text;
    ZUN::TString m_szImage;
    ZUN::TString m_szResponse;
    bool m_bVisible = false;
    ZUN::TString m_szState = "DEFAULT";
    TextLib::TextEntry m_Description;
    TextLib::TextEntry m_LongDescription;
};

class ButtonList {
public:
    ButtonList() = default;
    ~ButtonList();
    ButtonList(const ButtonList&) = delete;
    ButtonList& operator=(const ButtonList&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<Button*> m_aButtons;
};

struct RandomObjectEntry {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oObject;
    float m_fProbability = 0.0f;
    bool m_bDefault = false;
};

class RandomObjectType {
public:
    RandomObjectType() = default;
    ~RandomObjectType();
    RandomObjectType(const RandomObjectType&) = delete;
    RandomObjectType& operator=(const RandomObjectType&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<RandomObjectEntry*> m_aItems;
};

class PointsTableList : public TDataContentList<PointsTable> {
public:
    PointsTableList() : TDataContentList(u"PointsTable") {}
};
class PlayerConfigList : public TDataContentList<PlayerConfig> {
public:
    PlayerConfigList() : TDataContentList(u"PlayerConfig") {}
};
class FilterGroupList : public TDataContentList<FilterGroup> {
public:
    FilterGroupList() : TDataContentList(u"FilterGroup") {}
};
class GameManual : public TDataContentList<GameManualPage> {
public:
    GameManual() : TDataContentList(u"GameManualPage") {}
};
class ButtonListGroup : public TDataContentList<ButtonList> {
public:
    ButtonListGroup() : TDataContentList(u"ButtonList") {}
};
class RandomObjectTypeList : public TDataContentList<RandomObjectType> {
public:
    RandomObjectTypeList() : TDataContentList(u"RandomObjectType") {}
};

} // namespace DB
