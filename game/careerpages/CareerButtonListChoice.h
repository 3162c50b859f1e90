// Which database button list a career page's menu bar loads: a running tutorial's step may
// name its own (a step naming none, or "NONE", leaves the page's), else the list the page's
// state names by its parameter "DynMenuBarButtonList" (an object id or a name).
#pragma once
#include "libs/genericlib/ObjectId.h"

class ICareerTutorial;
class ViewController;

class CareerButtonListChoice {
public:
    // The step's list while the tutorial runs and the step names one; the empty id else.
    static ZUN::CObjectId TutorialList(const ICareerTutorial* tutorial, const ZUN::CObjectId& stepList);
    // The list the page's parameter names; the empty id without one.
    static ZUN::CObjectId ParameterList(const ViewController& page);
    // The tutorial's list, else the parameter's.
    static ZUN::CObjectId Choose(const ViewController& page, const ICareerTutorial* tutorial,
                                 const ZUN::CObjectId& stepList);
};
