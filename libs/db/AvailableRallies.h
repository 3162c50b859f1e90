// The rallies a player can race, by package: the game's own rallies, then one package per
// downloadable pack, in the packs' order ("OrderIndex") once the database sets its order.
#pragma once
#include "libs/db/TDataContentList.h"

namespace DB {

class AvailableRallies : public IDataContentList, public DataContentPackages<ZUN::CObjectId> {
public:
    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    void UnloadPackage(const ZUN::CObjectId& packageId) override;

    // The id at a running index; the shared empty id past the end.
    const ZUN::CObjectId& GetIdAt(size_t index) const;
    // Over the packages whose id is in `packages` (exclude clear) or is not (exclude set):
    // the number of rally ids, and the id at a running index (the empty id past the end).
    size_t GetIdCount(const ZUN::CGrowableArray<ZUN::CObjectId>& packages, bool exclude) const;
    const ZUN::CObjectId& GetIdAt(size_t index, const ZUN::CGrowableArray<ZUN::CObjectId>& packages,
                                  bool exclude) const;

private:
    bool Selected(const ZUN::CObjectId& package, const ZUN::CGrowableArray<ZUN::CObjectId>& packages,
                  bool exclude) const;
};

} // namespace DB
