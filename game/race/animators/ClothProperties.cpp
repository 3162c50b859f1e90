/*
 * Holds the one cloth dictionary behind a function-local static and answers questions about it.
 * LoadClothDictionary fills it from an XML file through the metadata registered here, and
 * SetClothDictionary replaces it directly. The size queries work from the current dictionary at
 * each call, taking the largest grid over the usable kinds and turning it into point and link
 * counts. A replaced dictionary is destroyed, so a pointer from GetClothDictionary must not be
 * kept across a load or a set.
 */
#include "game/race/animators/ClothProperties.h"

#include <algorithm>
#include <utility>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

namespace PhysicsAnimators {

ZUN_METADATA_DEFINE(ClothProperties, "PhysicsAnimators::ClothManager::ClothProperties")
{
    using P = ClothProperties;
    c.Member("Flag", &P::Flag);
    c.Member("BottomAttachPoint", &P::BottomAttachPoint);
    c.Member("TopAttachPoint", &P::TopAttachPoint);
    c.Member("HorizontalSteps", &P::HorizontalSteps);
    c.Member("VerticalSteps", &P::VerticalSteps);
    c.Member("MaxStrips", &P::MaxStrips);
    c.Member("MaxDistance", &P::MaxDistance);
    c.Member("LinkReductionFactor", &P::LinkReductionFactor);
    c.Member("LinkBreakThreshold", &P::LinkBreakThreshold);
    c.Member("WindFactor", &P::WindFactor);
    c.Member("Gravity", &P::Gravity);
    c.Member("StrainFactor", &P::StrainFactor);
    c.Member("Damp", &P::Damp);
    c.Member("Object3dName", &P::Object3dName);
    c.Member("UvStart", &P::UvStart);
    c.Member("GfxSize", &P::GfxSize);
}

ZUN_METADATA_DEFINE(ClothDictionary, "PhysicsAnimators::ClothManager::ClothDictionary")
{
    c.Member("Cloth", &ClothDictionary::Cloth);
}

namespace {

std::unique_ptr<ClothDictionary>& Dictionary()
{
    static std::unique_ptr<ClothDictionary> dictionary;
    return dictionary;
}

// The upper bound also keeps the size sums small: 64 steps make 65 vertices a side, at most 8450
// positions and 16512 links.
bool Usable(const ClothProperties& kind)
{
    return kind.HorizontalSteps >= 1 && kind.HorizontalSteps <= ClothDictionary::kMaxSteps &&
           kind.VerticalSteps >= 1 && kind.VerticalSteps <= ClothDictionary::kMaxSteps;
}

// The largest grid over the usable kinds: rows, columns.
std::pair<int32_t, int32_t> LargestGrid()
{
    int32_t rows = 0, columns = 0;
    if (const ClothDictionary* d = Dictionary().get())
        for (const ClothProperties& kind : d->Cloth)
            if (Usable(kind)) {
                // Rows and columns grow independently, so the result may match no single kind.
                // Kinds of 10 by 2 and 4 by 8 horizontal and vertical steps give 9 rows and 11
                // columns, room for either.
                rows = std::max(rows, kind.VerticalSteps + 1);
                columns = std::max(columns, kind.HorizontalSteps + 1);
            }
    return {rows, columns};
}

} // namespace

const ClothDictionary* GetClothDictionary() { return Dictionary().get(); }

bool IsClothKindUsable(int32_t kind)
{
    const ClothDictionary* d = Dictionary().get();
    // The sign is tested before the cast, since a negative kind would turn into a huge index.
    return d && kind >= 0 && size_t(kind) < d->Cloth.Count() && Usable(d->Cloth[size_t(kind)]);
}

size_t ClothPointCapacity(int32_t rows, int32_t columns)
{
    return rows > 0 && columns > 0 ? size_t(2) * size_t(rows) * size_t(columns) : 0;
}

size_t ClothLinkCapacity(int32_t rows, int32_t columns)
{
    // Without this return the unsigned r - 1 and c - 1 would wrap round at zero. For 3 rows and 5
    // columns the sum below is 10 + 7 * 4 = 38: 12 horizontals, 10 verticals and 16 diagonals.
    if (rows <= 0 || columns <= 0) return 0;
    const size_t r = size_t(rows), c = size_t(columns);
    // Horizontal links in every row, verticals and two diagonals between rows.
    return c * (r - 1) + (3 * r - 2) * (c - 1);
}

size_t GetClothPointCapacity()
{
    const auto [rows, columns] = LargestGrid();
    return ClothPointCapacity(rows, columns);
}

size_t GetClothLinkCapacity()
{
    const auto [rows, columns] = LargestGrid();
    return ClothLinkCapacity(rows, columns);
}

void SetClothDictionary(std::unique_ptr<ClothDictionary> dictionary) { Dictionary() = std::move(dictionary); }

bool LoadClothDictionary(const char* path, std::string* error)
{
    if (error) error->clear();
    XmlMetadataSerializer serializer;
    auto* loaded = static_cast<ClothDictionary*>(serializer.LoadObject(path, ClothDictionary::GetMetaClass()));
    if (!loaded) {
        if (error) *error = serializer.GetError().empty() ? std::string("cannot be read") : serializer.GetError();
        Dictionary().reset();
        return false;
    }
    // The dictionary keeps its own copy, because the serializer's object is released through
    // MemDeleteObject and not by the unique_ptr.
    Dictionary() = std::make_unique<ClothDictionary>(*loaded);
    MemDeleteObject(loaded);
    if (error)
        for (size_t i = 0; i < Dictionary()->Cloth.Count(); ++i)
            if (!Usable(Dictionary()->Cloth[i]))
                *error += "cloth kind " + std::to_string(i) + " (\"" + Dictionary()->Cloth[i].Flag +
                          "\") needs 1 to 64 horizontal and vertical steps; it is never built\n";
    return true;
}

} // namespace PhysicsAnimators
