// The metadata-driven loader: members from attributes and child elements, several values,
// nested records, references, "MetadataOverride" and subclasses chosen by the data.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "libs/genericlib/Metadata.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

struct Part {
    ZUN::TString m_sName;
    int32_t m_iValue = 0;
    ZUN_METADATA_DECLARE(Part);
};

struct Car {
    ZUN::TString m_sName;
    int32_t m_iPower = 7;
    float m_fWeight = 0.0f;
    ZUN::CGrowableArray<int32_t> m_aGears;
    ZUN::CGrowableArray<ZUN::TString> m_aLabels;
    ZUN::CGrowableArray<ZUN::TString> m_aTags;
    ZUN::TString m_sMixed;
    Part m_oEngine;
    Part* m_pSpare = nullptr;
    ZUN::CGrowableArray<Part> m_aParts;
    ZUN::CGrowableArray<Part*> m_apRefs;
    int32_t m_aiFixed[3] = {0, 0, 0};
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<int32_t> m_aAbsent{9, 9};
    ZUN_METADATA_DECLARE(Car);
};

struct Probe {
    // The loader hands over the probes it made from child elements for the list.
    ~Probe();
    ZUN::TString m_sV;
    ZUN::CGrowableArray<Probe*> m_apLoop;
    ZUN_METADATA_DECLARE(Probe);
};

struct Vehicle {
    virtual ~Vehicle() = default;
    virtual uint64_t GetClassID() const { return 0; }
    int32_t m_iWheels = 0;
    ZUN::TString m_sName;
    ZUN_METADATA_DECLARE(Vehicle);
};
struct Truck : Vehicle {
    uint64_t GetClassID() const override { return ZUN::Hash64("Truck"); }
    float m_fLoad = 0.0f;
    ZUN_METADATA_DECLARE(Truck);
};
struct Bike : Vehicle {
    uint64_t GetClassID() const override { return ZUN::Hash64("Bike"); }
    int32_t m_iLean = 0;
    ZUN_METADATA_DECLARE(Bike);
};
struct Kinds {
    int32_t m_iCount = 0;
    float m_fWeight = 0.0f;
    bool m_bOpen = false;
    uint8_t m_ucLevel = 0;
    ZUN::CGrowableArray<int32_t> m_aGears;
    Part m_oEngine;
    ZUN_METADATA_DECLARE(Kinds);
};

struct Fleet {
    // The loader hands over the vehicles it made for the list.
    ~Fleet();
    ZUN::CGrowableArray<Vehicle*> m_apVehicles;
    ZUN_METADATA_DECLARE(Fleet);
};

// Owns its vehicles; its favourite is one of them, named.
struct Depot {
    ~Depot();
    ZUN::CGrowableArray<Vehicle*> m_apVehicles;
    Truck* m_pFavourite = nullptr;
    ZUN_METADATA_DECLARE(Depot);
};

} // namespace

ZUN_METADATA_DEFINE(Part, "Test::Part")
{
    c.Member("Name", &Part::m_sName);
    c.Member("Value", &Part::m_iValue);
}

ZUN_METADATA_DEFINE(Car, "Test::Car")
{
    c.Member("Name", &Car::m_sName);
    c.Member("Power", &Car::m_iPower);
    c.Member("Weight", &Car::m_fWeight);
    c.Member("Gears", &Car::m_aGears);
    c.Member("Labels", &Car::m_aLabels);
    c.Member("Tag", &Car::m_aTags);
    c.Member("Mixed", &Car::m_sMixed);
    c.Member("Engine", &Car::m_oEngine);
    c.Member("Spare", &Car::m_pSpare);
    c.Member("Parts", &Car::m_aParts);
    c.Member("Refs", &Car::m_apRefs);
    c.Member("Fixed", &Car::m_aiFixed);
    c.Member("Id", &Car::m_oId);
    c.Member("Absent", &Car::m_aAbsent);
}

ZUN_METADATA_DEFINE(Probe, "Test::Probe")
{
    c.Member("V", &Probe::m_sV);
    c.Member("Loop", &Probe::m_apLoop);
}

Probe::~Probe()
{
    for (Probe* p : m_apLoop) GetMetaClass()->GetInstancer()->Destroy(p);
}

ZUN_METADATA_DEFINE(Vehicle, "Test::Vehicle")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &Vehicle::GetClassID);
    c.Member("Wheels", &Vehicle::m_iWheels);
    c.Member("Name", &Vehicle::m_sName);
}

ZUN_METADATA_DEFINE(Truck, "Test::Truck")
{
    c.Parent<Vehicle>().StructId(ZUN::Hash64("Truck"));
    c.Member("Load", &Truck::m_fLoad);
}

ZUN_METADATA_DEFINE(Bike, "Test::Bike")
{
    c.Parent<Vehicle>().StructId(ZUN::Hash64("Bike"));
    c.Member("Lean", &Bike::m_iLean);
}

ZUN_METADATA_DEFINE(Kinds, "Test::Kinds")
{
    c.Member("Count", &Kinds::m_iCount);
    c.Member("Weight", &Kinds::m_fWeight);
    c.Member("Open", &Kinds::m_bOpen);
    c.Member("Level", &Kinds::m_ucLevel);
    c.Member("Gears", &Kinds::m_aGears);
    c.Member("Engine", &Kinds::m_oEngine);
}

ZUN_METADATA_DEFINE(Fleet, "Test::Fleet")
{
    c.Member("Vehicles", &Fleet::m_apVehicles);
}

Fleet::~Fleet()
{
    for (Vehicle* v : m_apVehicles) Vehicle::GetMetaClass()->GetInstancer()->Destroy(v);
}

ZUN_METADATA_DEFINE(Depot, "Test::Depot")
{
    c.Member("Vehicles", &Depot::m_apVehicles);
    c.Member("Favourite", &Depot::m_pFavourite);
}

Depot::~Depot()
{
    for (Vehicle* v : m_apVehicles) Vehicle::GetMetaClass()->GetInstancer()->Destroy(v);
}

namespace {

const std::string kLoaderData = QEL_TEST_DATA;

class Loader : public ::testing::Test {
protected:
    void Parse(const char* file)
    {
        doc = GetXmlManager()->Open((kLoaderData + "/" + file).c_str(), true);
        ASSERT_TRUE(GetXmlManager()->Reparse(doc, false)) << doc->GetLastError();
    }
    void TearDown() override { GetXmlManager()->Close(doc); }
    CXR_XmlDoc* doc = nullptr;
};

TEST_F(Loader, MembersFromAttributesChildrenAndTheOverride)
{
    Parse("Garage.xml");
    XmlMetadataSerializer loader;
    auto* car = static_cast<Car*>(loader.ReadRootObject(doc->GetRootElement()->FindChild("Car"), Car::GetMetaClass()));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->m_sName, "Rally");
    EXPECT_EQ(car->m_iPower, 300);                       // own value over the fallback's
    EXPECT_FLOAT_EQ(car->m_fWeight, 1200.5f);            // from the "MetadataOverride" element
    ASSERT_EQ(car->m_aGears.Count(), 3u);
    EXPECT_EQ(car->m_aGears[2], 3);
    ASSERT_EQ(car->m_aLabels.Count(), 3u);
    EXPECT_EQ(car->m_aLabels[2], " c");                  // blanks after ";" stay
    ASSERT_EQ(car->m_aTags.Count(), 2u);                 // children in document order
    EXPECT_EQ(car->m_aTags[0], "fast");
    EXPECT_EQ(car->m_aTags[1], "red");
    EXPECT_EQ(car->m_sMixed, "attribute");               // an attribute hides the children
    EXPECT_EQ(car->m_oEngine.m_sName, "V6");             // a nested record from its element
    EXPECT_EQ(car->m_oEngine.m_iValue, 6);
    ASSERT_EQ(car->m_aParts.Count(), 2u);
    EXPECT_EQ(car->m_aParts[1].m_iValue, 9);             // a value given as a child's text
    EXPECT_EQ(car->m_aiFixed[0], 4);
    EXPECT_EQ(car->m_aiFixed[2], 6);                     // the fourth value has no room
    EXPECT_EQ(car->m_oId, ZUN::CObjectId("CAR_ID"));
    EXPECT_EQ(car->m_aAbsent.Count(), 0u);               // an absent array ends empty
    Car::GetMetaClass()->GetInstancer()->Destroy(car);
}

TEST_F(Loader, TextReferencesResolveAfterTheWholeFile)
{
    Parse("Garage.xml");
    XmlMetadataSerializer loader;
    auto* car = static_cast<Car*>(loader.ReadRootObject(doc->GetRootElement()->FindChild("Car"), Car::GetMetaClass()));
    ASSERT_NE(car, nullptr);
    // "Turbo" is defined after the member that names it.
    EXPECT_EQ(car->m_pSpare, &car->m_aParts[1]);
    ASSERT_EQ(car->m_apRefs.Count(), 3u);
    EXPECT_EQ(car->m_apRefs[0], &car->m_aParts[1]);
    EXPECT_EQ(car->m_apRefs[1], &car->m_aParts[0]);
    EXPECT_EQ(car->m_apRefs[2], nullptr);
    EXPECT_EQ(loader.GetUnresolvedCount(), 1u);
    Car::GetMetaClass()->GetInstancer()->Destroy(car);
}

TEST_F(Loader, OverrideTargets)
{
    Parse("Overrides.xml");
    CXR_XmlElement* holder = doc->GetRootElement()->FindChild("Holder");
    struct Case {
        const char* element;
        const char* expected;
    };
    const Case cases[] = {
        {"Own", "own"},             // no override
        {"ToParent", "holder"},     // ".."
        {"ToSibling", "own"},       // "../Own": a child of the parent
        {"ToMissing", "holder"},    // "../Nobody": the parent itself
        {"ToChild", "inner"},       // "Inner": a child of the element
        {"Kept", "kept"},           // the element's own value wins
    };
    for (const Case& c : cases) {
        XmlMetadataSerializer loader;
        auto* probe = static_cast<Probe*>(loader.ReadRootObject(holder->FindChild(c.element), Probe::GetMetaClass()));
        ASSERT_NE(probe, nullptr) << c.element;
        EXPECT_EQ(probe->m_sV, c.expected) << c.element;
        Probe::GetMetaClass()->GetInstancer()->Destroy(probe);
    }
}

TEST_F(Loader, AnOverrideLeadingBackIntoItselfEnds)
{
    Parse("Overrides.xml");
    XmlMetadataSerializer loader;
    auto* probe = static_cast<Probe*>(loader.ReadRootObject(doc->GetRootElement()->FindChild("Loop"), Probe::GetMetaClass()));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_sV, "root");
    Probe::GetMetaClass()->GetInstancer()->Destroy(probe);
}

TEST_F(Loader, StructIdAttributePicksTheSubclass)
{
    Parse("Fleet.xml");
    XmlMetadataSerializer loader;
    auto* fleet = static_cast<Fleet*>(loader.ReadRootObject(doc->GetRootElement(), Fleet::GetMetaClass()));
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->m_apVehicles.Count(), 4u);
    auto* truck = dynamic_cast<Truck*>(fleet->m_apVehicles[0]);
    ASSERT_NE(truck, nullptr);
    EXPECT_FLOAT_EQ(truck->m_fLoad, 12.5f);
    EXPECT_EQ(truck->m_iWheels, 6);                      // inherited members are read too
    auto* bike = dynamic_cast<Bike*>(fleet->m_apVehicles[1]);
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->m_iLean, 45);
    // An id that names no class, and no id at all, keep the class asked for.
    EXPECT_EQ(fleet->m_apVehicles[2]->GetClassID(), 0u);
    EXPECT_EQ(fleet->m_apVehicles[2]->m_iWheels, 4);
    EXPECT_EQ(fleet->m_apVehicles[3]->GetClassID(), 0u);

    // The root element itself names its subclass too.
    auto* root = static_cast<Vehicle*>(loader.ReadRootObject(doc->GetRootElement()->GetChild(1), Vehicle::GetMetaClass()));
    ASSERT_NE(dynamic_cast<Bike*>(root), nullptr);
    Vehicle::GetMetaClass()->GetInstancer()->Destroy(root);
    // Asked for a truck, a bike's id gives a truck: a sibling class would be stored where a
    // truck is expected.
    auto* asked = static_cast<Truck*>(loader.ReadRootObject(doc->GetRootElement()->GetChild(1), Truck::GetMetaClass()));
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(dynamic_cast<Bike*>(static_cast<Vehicle*>(asked)), nullptr);
    EXPECT_EQ(asked->m_iWheels, 2) << "the members the element gives are still read";
    Truck::GetMetaClass()->GetInstancer()->Destroy(asked);
    Fleet::GetMetaClass()->GetInstancer()->Destroy(fleet);
}

bool OnlyVehiclesAreOwned(const ZUN::Metadata::Class*, const ZUN::Metadata::Property& property)
{
    return std::string_view(property.szName) == "Vehicles";
}

// Under an ownership rule a member that only refers takes a name, as an attribute or as the
// text of its element, and an object described in its place refuses the load before it is
// made (it would belong to nothing). A name a parent class declares answers for an object
// of the member's own class only.
TEST_F(Loader, AMemberThatOnlyRefersTakesANameAndRefusesADescribedObject)
{
    Parse("Depot.xml");
    struct Case {
        const char* element;
        int favourite; // index of the vehicle it names, -1 none
        size_t unresolved;
        const char* error;
    };
    const Case cases[] = {
        {"ByAttribute", 1, 0, ""},
        {"ByText", 1, 0, ""},
        {"NamesABike", -1, 1, ""},
        {"Described", -1, 0,
         "\"Described.Favourite\" refers to another object of the document by its name; an object described in its "
         "place would belong to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const CXR_XmlElement* element = doc->GetRootElement()->FindChild(c.element);
        ASSERT_NE(element, nullptr);
        XmlMetadataSerializer loader;
        loader.SetOwnershipRule(&OnlyVehiclesAreOwned);
        auto* depot = static_cast<Depot*>(loader.ReadRootObject(element, Depot::GetMetaClass()));
        EXPECT_EQ(loader.GetError(), c.error);
        if (*c.error) {
            EXPECT_EQ(depot, nullptr);
            continue;
        }
        ASSERT_NE(depot, nullptr);
        ASSERT_EQ(depot->m_apVehicles.Count(), 2u);
        EXPECT_EQ(depot->m_pFavourite, c.favourite < 0 ? nullptr : depot->m_apVehicles[size_t(c.favourite)]);
        EXPECT_EQ(loader.GetUnresolvedCount(), c.unresolved);
        Depot::GetMetaClass()->GetInstancer()->Destroy(depot);
    }
    // Without a rule the described object is made (and is the caller's to free).
    XmlMetadataSerializer loader;
    auto* depot = static_cast<Depot*>(loader.ReadRootObject(doc->GetRootElement()->FindChild("Described"), Depot::GetMetaClass()));
    ASSERT_NE(depot, nullptr);
    ASSERT_NE(depot->m_pFavourite, nullptr);
    EXPECT_EQ(depot->m_pFavourite->m_sName, "Made");
    Vehicle::GetMetaClass()->GetInstancer()->Destroy(depot->m_pFavourite);
    Depot::GetMetaClass()->GetInstancer()->Destroy(depot);
}

// A value whose text its member's kind cannot read refuses the record, naming the element
// and the key; before, "six" read silently as 0 and "maybe" as false.
TEST_F(Loader, ValuesOfTheWrongKindRefuseTheRecordNamingTheKey)
{
    Parse("WrongKinds.xml");
    XmlMetadataSerializer loader;
    auto* good = static_cast<Kinds*>(loader.ReadRootObject(doc->GetRootElement()->FindChild("Good"), Kinds::GetMetaClass()));
    ASSERT_NE(good, nullptr) << loader.GetError();
    EXPECT_EQ(loader.GetError(), "");
    EXPECT_EQ(good->m_iCount, 12);
    EXPECT_FLOAT_EQ(good->m_fWeight, 1000.0f);
    EXPECT_TRUE(good->m_bOpen);
    EXPECT_EQ(good->m_ucLevel, 200);
    ASSERT_EQ(good->m_aGears.Count(), 3u);
    EXPECT_EQ(good->m_oEngine.m_iValue, 6);
    Kinds::GetMetaClass()->GetInstancer()->Destroy(good);

    auto* empty = static_cast<Kinds*>(loader.ReadRootObject(doc->GetRootElement()->FindChild("Empty"), Kinds::GetMetaClass()));
    ASSERT_NE(empty, nullptr) << "an empty value is one left unset: " << loader.GetError();
    Kinds::GetMetaClass()->GetInstancer()->Destroy(empty);

    struct Case {
        const char* element;
        const char* error;
    };
    const Case cases[] = {
        {"WordForNumber", "\"WordForNumber.Weight\": \"six\" is not a number"},
        {"WordForWhole", "\"WordForWhole.Count\": \"six\" is not a whole number"},
        {"FractionForWhole", "\"FractionForWhole.Count\": \"6.5\" is not a whole number"},
        {"UnitAfterNumber", "\"UnitAfterNumber.Weight\": \"1200kg\" is not a number"},
        {"Maybe", "\"Maybe.Open\": \"maybe\" is not \"true\" or \"false\""},
        {"ByteTooLarge", "\"ByteTooLarge.Level\": \"300\" is not a whole number from -128 to 255"},
        {"WordInList", "\"WordInList.Gears\": \"two\" is not a whole number"},
        {"WordAsChildText", "\"WordAsChildText.Weight\": \"heavy\" is not a number"},
        {"WordInNested", "\"Engine.Value\": \"six\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const CXR_XmlElement* element = doc->GetRootElement()->FindChild(c.element);
        ASSERT_NE(element, nullptr) << c.element;
        EXPECT_EQ(loader.ReadRootObject(element, Kinds::GetMetaClass()), nullptr) << c.element;
        EXPECT_EQ(loader.GetError(), c.error) << c.element;
        Kinds into;
        into.m_iCount = 7;
        EXPECT_FALSE(loader.ReadRootObjectInto(element, &into, Kinds::GetMetaClass())) << c.element;
        EXPECT_EQ(loader.GetError(), c.error) << c.element;
    }
}

TEST(MetadataLoader, LoadObjectReadsTheImageAndFailsWithoutOne)
{
    std::string xml = QelTest::TempFolder() + "GarageCopy.xml";
    {
        ASSERT_TRUE(GetXmlManager()->WriteImage((kLoaderData + "/Garage.xml").c_str(),
                                                (QelTest::TempFolder() + "GarageCopy.bml").c_str(), false));
    }
    XmlMetadataSerializer loader;
    // The root is "Garage": read as a Probe it has no "V" but still loads.
    auto* probe = static_cast<Probe*>(loader.LoadObject(xml.c_str(), Probe::GetMetaClass()));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_sV, "");
    Probe::GetMetaClass()->GetInstancer()->Destroy(probe);
    const std::string missing = QelTest::TempFolder() + "NoGarage.xml";
    EXPECT_EQ(loader.LoadObject(missing.c_str(), Probe::GetMetaClass()), nullptr);
    // The refusal names the file and why: the image that is not there either.
    EXPECT_NE(loader.GetError().find(missing + " cannot be loaded (cannot open "), std::string::npos)
        << loader.GetError();
    EXPECT_NE(loader.GetError().find("NoGarage.bml"), std::string::npos) << loader.GetError();
}

} // namespace
