// The resource types, labels and set names the construction code looks for in the
// description files, hashed once so that the code compares ids.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace ResourceManagement::Names {

// Turns the names used in description files, requests and menus into constant ids, so that code
// compares ids and does no string work at run time. The quoted text is what ties a constant to the
// data; the C++ name can change freely, the text only together with the data that uses it. Types,
// file labels, request keys and set names are all plain CObjectId values, so the compiler does not
// notice a constant of one group used in place of another.
inline constexpr ZUN::CObjectId kCache("Cache");
inline constexpr ZUN::CObjectId kShaders("Shaders");
inline constexpr ZUN::CObjectId kAfterEffects("AfterEffects");
inline constexpr ZUN::CObjectId kGfxZunXmlFiles("GfxZunXmlFiles");
inline constexpr ZUN::CObjectId kPhantomSpline("PhantomSpline");
// The resource type. The class of the built object is kParticleSystemResource, a different id, so
// the two cannot stand in for each other in a check.
inline constexpr ZUN::CObjectId kParticleSystem("ParticleSystem");
inline constexpr ZUN::CObjectId kParticleType("ParticleType");
inline constexpr ZUN::CObjectId kBike("Bike");
inline constexpr ZUN::CObjectId kRider("Rider");
// One id made from the whole text, not a combination of kBike and kRider: it equals neither of
// them, and code that handles the pair has to test for it separately. The same goes for
// kCockpitAndHands.
inline constexpr ZUN::CObjectId kBikeAndRider("BikeAndRider");
inline constexpr ZUN::CObjectId kTrack("Track");
inline constexpr ZUN::CObjectId kRace("Race");
inline constexpr ZUN::CObjectId kCarParts("CarParts");
inline constexpr ZUN::CObjectId kCheckpoint("Checkpoint");
inline constexpr ZUN::CObjectId kChallengeSign("ChallengeSign");
inline constexpr ZUN::CObjectId kCrewDriver("CrewDriver");
inline constexpr ZUN::CObjectId kCrewCodriver("CrewCodriver");
inline constexpr ZUN::CObjectId kDiorama("Diorama");
inline constexpr ZUN::CObjectId kPhantomCar("PhantomCar");
// Ids carry no family relation: a test for kCar does not accept kRaceCar, kMenuCar or
// kCustomMenuCar, so code meant for several kinds of car must name each one.
inline constexpr ZUN::CObjectId kCar("Car");
inline constexpr ZUN::CObjectId kRaceCar("RaceCar");
inline constexpr ZUN::CObjectId kMenuCar("MenuCar");
inline constexpr ZUN::CObjectId kWheelThread("WheelThread");
inline constexpr ZUN::CObjectId kWheelOcclusion("WheelOcclusion");
inline constexpr ZUN::CObjectId kCustomMenuCar("CustomMenuCar");
inline constexpr ZUN::CObjectId kCockpit("Cockpit");
inline constexpr ZUN::CObjectId kHands("Hands");
inline constexpr ZUN::CObjectId kCockpitAndHands("CockpitAndHands");
inline constexpr ZUN::CObjectId kMenuWorld("MenuWorld");
inline constexpr ZUN::CObjectId kCustomTexturePool("CustomTexturePool");
inline constexpr ZUN::CObjectId kCustomizationAssets("CustomizationAssets");
inline constexpr ZUN::CObjectId kBikeTextureCache("BikeTextureCache");
inline constexpr ZUN::CObjectId kDriverName("DriverName");
// Not the same text as g_driverNameTextureNamePoolId at the end of the header, which has
// "TextureName" before "Pool"; the two ids are easy to mix up.
inline constexpr ZUN::CObjectId kDriverNameTexturePool("DriverNameTexturePool");
inline constexpr ZUN::CObjectId kDirtTexture("DirtTexture");
inline constexpr ZUN::CObjectId kMenuCubemap("MenuCubemap");
inline constexpr ZUN::CObjectId kCarTextures("CarTextures");
inline constexpr ZUN::CObjectId kTyreTexture("TyreTexture");
inline constexpr ZUN::CObjectId kCarMeshPriorityXml("CarMeshPriorityXml");
inline constexpr ZUN::CObjectId kDetailData("DetailData");
inline constexpr ZUN::CObjectId kLiveryData("LiveryData");
inline constexpr ZUN::CObjectId kGlassData("GlassData");
inline constexpr ZUN::CObjectId kGlassMaskData("GlassMaskData");
// Shares its opening text with kParticleSystem, but an id is compared as a whole, so the common
// beginning means nothing to the code.
inline constexpr ZUN::CObjectId kParticleSystemPath("ParticleSystemPath");
inline constexpr ZUN::CObjectId kParticleTypePath("ParticleTypePath");

// The classes of built resources: a found resource is checked against the kind its manager expects.
inline constexpr ZUN::CObjectId kTextureResource("TextureResource");
// ResourceClassOf<ZUN::CWorld> gives this id, and the ResourceImpl constructor passes it to the
// base class. A new object kind needs both an id in this group and its own specialization there,
// or its ResourceImpl does not compile.
inline constexpr ZUN::CObjectId kWorldResource("WorldResource");
inline constexpr ZUN::CObjectId kGraphicComponentResource("GraphicComponentResource");
// ResourceImpl<ZUN::ITexture> passes kTextureResource to its base, not this id, so a plain
// comparison with kTextureResource does not accept a resource of this class.
inline constexpr ZUN::CObjectId kComposedTextureResource("ComposedTextureResource");
// This class and the next belong to the two record types for which
// ResourceImpl::IsReleasedWithManager answers true.
inline constexpr ZUN::CObjectId kParticleSystemResource("ParticleSystemResource");
inline constexpr ZUN::CObjectId kParticleTypeResource("ParticleTypeResource");

// Labels of a component's two configuration files, and of a scene copied from another.
inline constexpr ZUN::CObjectId kGraphicConfig("GraphicConfig");
// File labels like this one are the kind of id FileDescriptor::m_oLabel holds, read from the
// "Label" member of a file entry.
inline constexpr ZUN::CObjectId kBehaviourConfig("BehaviourConfig");
// A cockpit's lens-drop wipers (optional).
inline constexpr ZUN::CObjectId kWiperConfig("WiperConfig");
inline constexpr ZUN::CObjectId kCloned("Cloned");

// File labels of the resource types.
inline constexpr ZUN::CObjectId kSLegacyPSystem("SLegacyPSystem");
// A file label, not the record class: the struct that LoadLegacyParticleType fills is
// ZUN_SLegacyPType, with a prefix this text lacks.
inline constexpr ZUN::CObjectId kSLegacyPType("SLegacyPType");
inline constexpr ZUN::CObjectId kGfxZunPilotsXml("GfxZunPilotsXml");
inline constexpr ZUN::CObjectId kGfxZunVehiclesXml("GfxZunVehiclesXml");
inline constexpr ZUN::CObjectId kGfxZunTeamXml("GfxZunTeamXml");
inline constexpr ZUN::CObjectId kGfxZunTracksXml("GfxZunTracksXml");
inline constexpr ZUN::CObjectId kGfxZunTyresXml("GfxZunTyresXml");
inline constexpr ZUN::CObjectId kGfxZunLiveriesXml("GfxZunLiveriesXml");
inline constexpr ZUN::CObjectId kGfxZunSponsorsXml("GfxZunSponsorsXml");
inline constexpr ZUN::CObjectId kGfxZunNationalityFlagsXml("GfxZunNationalityFlagsXml");
inline constexpr ZUN::CObjectId kPhantomSplineTexture("PhantomSplineTexture");
inline constexpr ZUN::CObjectId kMenuWorldSceneFile("MenuWorldSceneFile");
inline constexpr ZUN::CObjectId kTrackBin("TrackBin");
inline constexpr ZUN::CObjectId kTrackSignBin("TrackSignBin");
inline constexpr ZUN::CObjectId kPhantomCarBin("PhantomCarBin");
inline constexpr ZUN::CObjectId kCrewIndividualBin("CrewIndividualBin");
inline constexpr ZUN::CObjectId kCrewAnimationsBin("CrewAnimationsBin");
inline constexpr ZUN::CObjectId kAnimationList("AnimationList");
inline constexpr ZUN::CObjectId kTextureConfig("TextureConfig");
inline constexpr ZUN::CObjectId kTexturePath("TexturePath");
inline constexpr ZUN::CObjectId kBigSponsorTexture("BigSponsorTexture");
inline constexpr ZUN::CObjectId kSmallSponsorTexture("SmallSponsorTexture");
// The plates have five separate labels: bonnet, glass, left door, right door and roof. Nothing
// links them as a list, so code that handles all the plates must name all five.
inline constexpr ZUN::CObjectId kRallyPlateBonnetTexture("RallyPlateBonnetTexture");
inline constexpr ZUN::CObjectId kRallyPlateGlassTexture("RallyPlateGlassTexture");
inline constexpr ZUN::CObjectId kRallyPlateLDoorTexture("RallyPlateLDoorTexture");
inline constexpr ZUN::CObjectId kRallyPlateRDoorTexture("RallyPlateRDoorTexture");
inline constexpr ZUN::CObjectId kRallyPlateRoofTexture("RallyPlateRoofTexture");
inline constexpr ZUN::CObjectId kRaceCarBin("RaceCarBin");
inline constexpr ZUN::CObjectId kWheelOcclusionConfig("WheelOcclusionConfig");
inline constexpr ZUN::CObjectId kCockpitBin("CockpitBin");
inline constexpr ZUN::CObjectId kHandsBin("HandsBin");
inline constexpr ZUN::CObjectId kNationalityFlagsBin("NationalityFlagsBin");
inline constexpr ZUN::CObjectId kFontFile("FontFile");
inline constexpr ZUN::CObjectId kIconBin("IconBin");
inline constexpr ZUN::CObjectId kBaseTexture("BaseTexture");

// Keys of the requests that name a resource.
inline constexpr ZUN::CObjectId kTrackPathAndFileName("TrackPathAndFileName");
// Request values are read with ResourceParams::GetParam, which returns an empty text for a key
// that was never set; a missing key and an empty value therefore look the same to the reader.
inline constexpr ZUN::CObjectId kBasePath("BasePath");
inline constexpr ZUN::CObjectId kTerranType("TerranType");
// The value stored under a key is text, a TFixedStringA<257>, even where the name suggests a
// number.
inline constexpr ZUN::CObjectId kCarId("CarId");
inline constexpr ZUN::CObjectId kCrewId("CrewId");
// Can stand in one request beside kCrewId: AddParam replaces a value only when the keys are equal.
inline constexpr ZUN::CObjectId kCustomCrewId("CustomCrewId");
inline constexpr ZUN::CObjectId kBrand("Brand");
inline constexpr ZUN::CObjectId kDirtSet("DirtSet");
inline constexpr ZUN::CObjectId kCockpitId("CockpitId");
inline constexpr ZUN::CObjectId kParticipantId("ParticipantId");
inline constexpr ZUN::CObjectId kLiveryId("LiveryId");
inline constexpr ZUN::CObjectId kBigSponsor("BigSponsor");
inline constexpr ZUN::CObjectId kSmallSponsor("SmallSponsor");
// The three colours are independent keys. ResourceParams sorts its entries by id, so walking them
// with GetParamAt need not give Color1, Color2 and Color3 in that order or side by side.
inline constexpr ZUN::CObjectId kColor1("Color1");
inline constexpr ZUN::CObjectId kColor2("Color2");
inline constexpr ZUN::CObjectId kColor3("Color3");
inline constexpr ZUN::CObjectId kDriverNationality("DriverNationality");
inline constexpr ZUN::CObjectId kCodriverNationality("CodriverNationality");
inline constexpr ZUN::CObjectId kCodriverName("CodriverName");
inline constexpr ZUN::CObjectId kLicensePlate("LicensePlate");
inline constexpr ZUN::CObjectId kNumber("Number");

// The brand of the game's own assets.
inline constexpr ZUN::CObjectId kQEL("QEL");

// Resource sets.
inline constexpr ZUN::CObjectId kGame("Game");
// Set names are ids of the kind ResourceSetMetadata::m_oId holds; this one does not match
// kCustomizationMenu, which is a set name of its own.
inline constexpr ZUN::CObjectId kMenu("Menu");
inline constexpr ZUN::CObjectId kCustomizationMenu("CustomizationMenu");
inline constexpr ZUN::CObjectId kPreLoading("PreLoading");

// Properties of a car's light items.
inline constexpr ZUN::CObjectId kATTACHED("ATTACHED");
inline constexpr ZUN::CObjectId kSWINGING("SWINGING");

// Actions and events of the menus that the construction code raises or answers.
inline constexpr ZUN::CObjectId kUPLOAD_COMPLETE("UPLOAD_COMPLETE");
inline constexpr ZUN::CObjectId kDisableFocusAction("DisableFocusAction");
inline constexpr ZUN::CObjectId kEnableFocusAction("EnableFocusAction");
inline constexpr ZUN::CObjectId kPlayAction("PlayAction");
inline constexpr ZUN::CObjectId kGoToLabelAction("GoToLabelAction");
inline constexpr ZUN::CObjectId kGoToFrameAction("GoToFrameAction");
inline constexpr ZUN::CObjectId kDirectLoadTextureLib("DirectLoadTextureLib");
inline constexpr ZUN::CObjectId kDirectLoadTexture("DirectLoadTexture");
inline constexpr ZUN::CObjectId kDirectUnloadTexture("DirectUnloadTexture");
inline constexpr ZUN::CObjectId kCareerCalendarContent("CareerCalendarContent");

// Statistics records of the progression.
inline constexpr ZUN::CObjectId kStatistic("Statistic");
inline constexpr ZUN::CObjectId kGlobalStats("GlobalStats");

// Prefixes of the left and right light names of a car ("L_Light@<name>"), kept in fixed
// 64-character fields.
inline constexpr char kLeftLightPrefix[64] = "L_Light@";
// Both prefixes fill 8 of the 64 characters and the rest are zero, so sizeof gives 64, not the
// length of the text. In a field of that size, 64 - 8 - 1 leaves 55 characters for the light's
// name before the terminator.
inline constexpr char kRightLightPrefix[64] = "R_Light@";

} // namespace ResourceManagement::Names

// The resource id of the texture-name pool the driver-name writing step takes its label
// textures from. A constant, so it holds its value before any start-up code asks for it.
inline constexpr ZUN::CObjectId g_driverNameTextureNamePoolId("DriverNameTextureNamePool");
