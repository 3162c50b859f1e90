/*
 * Picks a button list in two steps, the tutorial's first and the page parameter's second, with the
 * empty id meaning "none" at both.
 */
#include "game/careerpages/CareerButtonListChoice.h"

#include "fsm/ViewController.h"
#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerTutorial.h"

ZUN::CObjectId CareerButtonListChoice::TutorialList(const ICareerTutorial* tutorial, const ZUN::CObjectId& stepList)
{
    // The tutorial pointer may be null, which counts as no tutorial running.
    if (tutorial && !tutorial->IsTutorialOver() && !stepList.IsEmpty() && !stepList.IsEqual(CareerTypes::kNoButtonList))
        return stepList;
    return ZUN::CObjectId();
}

ZUN::CObjectId CareerButtonListChoice::ParameterList(const ViewController& page)
{
    ZUN::GVariant value;
    if (!page.GetParameter("DynMenuBarButtonList", value)) return ZUN::CObjectId();
    // An object id arrives as a hash and text as a name; a value of another type counts as no
    // list.
    if (value.GetType() == ZUN::GVariant::kObjectId) return ZUN::CObjectId::FromHash(value.GetObjectId());
    if (value.IsText()) return ZUN::CObjectId(value.GetString());
    return ZUN::CObjectId();
}

ZUN::CObjectId CareerButtonListChoice::Choose(const ViewController& page, const ICareerTutorial* tutorial,
                                              const ZUN::CObjectId& stepList)
{
    const ZUN::CObjectId list = TutorialList(tutorial, stepList);
    return list.IsEmpty() ? ParameterList(page) : list;
}
