// Movie files from their XML description (the source form of the sample's and the
// tools' movies, "NAME.mwf.xml"). The elements, in stream order:
//
//   <movie width="1280" height="720" rate="30">          the stage and frames a second
//     <background color="RRGGBBAA"/>
//     <bitmap id="1" texture="MENU_BG" width="256" height="128"/>
//     <shape id="2" rect="L T R B" color="RRGGBBAA"/>   a filled rectangle
//     <shape id="3" rect="L T R B" bitmap="1"/>         a rectangle showing a bitmap
//     <text id="4" rect="L T R B" font="Main" color="RRGGBBAA" height="24" key="TEXT_KEY"/>
//     <edittext id="5" rect="L T R B" font="Main" color="RRGGBBAA" height="24" key="TEXT_KEY"/>
//     <sound id="6" name="MENU_CLICK"/>
//     <button id="7">                                    records shown in its states, and
//       <record char="2" depth="1" states="15" x="0" y="0"/>   actions run on release
//       <action do="label" label="FRM_NAV_EXIT"/>
//       <condition on="idleToOverUp overDownToIdle">     actions run on those state changes
//         <action do="play"/>                            (idleToOverDown, outDownToIdle,
//       </condition>                                     outDownToOverDown, overDownToOutDown,
//                                                        overDownToOverUp, overUpToOverDown,
//                                                        overUpToIdle, idleToOverUp, overDownToIdle)
//       <sounds out="6" over="6" press="6" release="6"/> sound ids of focus lost, focus taken,
//     </button>                                          pressed and released (0: none)
//     <sprite id="8"> <frame>...</frame> ... </sprite>   a nested timeline
//     <export id="7" name="TXT_menu"/>
//     <import movie="Shared.mwf"> <asset id="9" name="SharedBackground"/> </import>
//     <frame label="NAME">                               one frame (label not on the first)
//       <place depth="1" char="4" name="lt_Title" x="0" y="0" sx="1" sy="1"
//              alpha="256" clip="3" move="1" ratio="0"/>  PlaceObject2; without char it
//                                                         modifies the object at the depth
//       <placeobject depth="1" char="4" x="0" y="0" alpha="128"/>  PlaceObject
//       <remove depth="1"/>
//       <action do="stop|play|next|prev|stopsounds|goto|label" frame="3" label="NAME"/>
//       <startsound id="6"/>
//     </frame>
//   </movie>
//
// Definitions may stand between frames or inside them; they go into the stream where they
// stand. Colours are hexadecimal RRGGBBAA; "alpha" is the 8.8 alpha multiplier (256 opaque).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CXR_XmlElement;

class MovieXmlSource {
public:
    // The movie file of the XML document at `path`; false with `error` naming the element.
    static bool BuildFile(const char* path, std::vector<uint8_t>* out, std::string* error);
    static bool Build(const CXR_XmlElement* root, std::vector<uint8_t>* out, std::string* error);
};
