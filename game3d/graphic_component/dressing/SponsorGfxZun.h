// A sponsor of the dressing lists; its id text is the sponsor name requests carry.
#pragma once
#include "game3d/graphic_component/dressing/BasicGfxZunObj.h"

class CSponsorGfxZun : public CBasicGfxZunObj {};
