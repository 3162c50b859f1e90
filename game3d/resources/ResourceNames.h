// The resource types, labels and set names the construction code looks for in the
// description files, hashed once so that the code compares ids.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace ResourceManagement::Names {

inline constexpr ZUN::CObjectId kCache("Cache");
inline constexpr ZUN::CObjectId kShaders("Shaders");
inline constexpr ZUN::CObjectId kAfterEffects("AfterEffects");
inline constexpr ZUN::CObjectId kGfxZunXmlFiles("GfxZunXmlFiles");
inline constexpr ZUN::CObjectId kPhantomSpline("PhantomSpline");
inline constexpr ZUN::CObjectId kParticleSystem("ParticleSystem");
inline constexpr ZUN::CObjectId kParticleType("ParticleType");
inline constexpr ZUN::CObjectId kBike("Bike");
inline constexpr ZUN::CObjectId kRider("Rider");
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
inline constexpr ZUN::CObjectId kParticleSystemPath("ParticleSystemPath");
inline constexpr ZUN::CObjectId kParticleTypePath("ParticleTypePath");

} // namespace ResourceManagement::Names
