// What the event set-up pages over the 3D service box (the rally, stage and super special
// stage pages) do alike with their page's events, so that each of them hands these over
// instead of answering them itself.
#pragma once

class ViewController;

namespace FrontEnd {

// "EVENT_SWAP": the box plays its turn between its two faces (nothing while no box is
// kept); "BACK": the page's back button, the flow goes back. True when the event was one
// of the two.
bool HandleBoxPageEvent(ViewController& controller, const char* name);

} // namespace FrontEnd
