// The "DefaultAssets" node of the drivers' and cars' graphic descriptions: for each asset
// category, the name that stands in for a driver or car whose own entry is missing.
#pragma once
#include <utility>
#include <vector>

#include "game3d/graphic_component/dressing/GfxZunXml.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class DefaultAssetsNode : public GfxZunXml::Node {
public:
    // A child with both "category" and "id"; the last mapping of a category stands. False
    // (nothing kept) for a child without either.
    bool ParseChild(CXR_XmlElement* child) override;
    const std::vector<std::pair<ZUN::CObjectId, ZUN::TString>>& GetAssets() const { return m_assets; }

private:
    std::vector<std::pair<ZUN::CObjectId, ZUN::TString>> m_assets;
};
