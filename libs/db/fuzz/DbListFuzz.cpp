// Fuzz entry: any bytes as the binary image of a database list file, read as every kind of
// list. Damaged images are refused by the XML layer; what it accepts must read into records
// without touching memory outside them.
#include <cstddef>
#include <cstdint>

#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"

namespace {

template <typename L>
void ReadAs(const CXR_XmlElement* root)
{
    L list;
    const ZUN::CObjectId pack("FUZZ_PACK");
    list.ReadPackage(root, DB::DefaultContentId);
    list.ReadPackage(root, pack);
    size_t n = list.GetItemCount();
    for (size_t i = 0; i < n; ++i)
        if (const auto* record = list.GetItem(i)) (void)list.FindItemPackage(record->GetId());
    list.UnloadPackage(pack);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        const CXR_XmlElement* root = doc->GetRootElement();
        ReadAs<DB::TrackList>(root);
        ReadAs<DB::TrackRecordList>(root);
        ReadAs<DB::RallyList>(root);
        ReadAs<DB::ChampionshipList>(root);
        ReadAs<DB::CategoryList>(root);
        ReadAs<DB::CategoriesGameModes>(root);
        ReadAs<DB::ExcludeList>(root);
        ReadAs<DB::LoadingList>(root);
        ReadAs<DB::TerrainList>(root);
        ReadAs<DB::NationList>(root);
        ReadAs<DB::VehicleList>(root);
        ReadAs<DB::AudioKitList>(root);
        ReadAs<DB::VehiclePropertyList>(root);
        ReadAs<DB::ManufacturerList>(root);
        ReadAs<DB::TyreList>(root);
        ReadAs<DB::TyreManufacturerList>(root);
        ReadAs<DB::TyreAssignmentList>(root);
        ReadAs<DB::AllowedVehicles>(root);
        ReadAs<DB::PilotList>(root);
        ReadAs<DB::TeamList>(root);
        ReadAs<DB::ChallengeList>(root);
        ReadAs<DB::ChallengeCategoryList>(root);
        ReadAs<DB::PointsTableList>(root);
        ReadAs<DB::PlayerConfigList>(root);
        ReadAs<DB::GameManual>(root);
        ReadAs<DB::ButtonListGroup>(root);
        ReadAs<DB::FilterGroupList>(root);
        ReadAs<DB::RandomObjectTypeList>(root);
        ReadAs<DB::DataContentList>(root);
        DB::AvailableRallies rallies;
        rallies.ReadPackage(root, DB::DefaultContentId);
        for (size_t i = 0; i < rallies.GetItemCount(); ++i) (void)rallies.GetIdAt(i);
    }
    mng->Close(doc);
    return 0;
}
