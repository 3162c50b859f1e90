// Widgets: binding with stored overrides, children, events and data properties.
#include "libs/widget/Widget.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "libs/genericlib/ColourPacking.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/Button.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/BehaviourInterface.h"
#include "libs/widget/DataRequesterDecorator.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/Model.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/WidgetEventName.h"

namespace Widgets {

// The override matrix starts as identity because GetPosition multiplies it in and SetPosition and
// SetScale each write only their own cells.
Widget::Widget(const char* name) : CXR_ZMovieInterface(name), m_oId(name) { m_oTransform.SetIdentity(); }

Widget::Widget() : Widget("") {}

Widget::~Widget()
{
    // While the overrides still exist: the object keeps no pointer into this widget.
    ReleaseObject();
    // The children unchain themselves as they go, latest first.
    while (!m_aChildren.empty()) m_aChildren.pop_back();
    m_aRequesters.clear();
    m_aHandlers.clear();
}

// The id and the binding name change together. With "Title" and "Score" packed one after the
// other, naming from "Title" returns a pointer 6 characters on, at the "S"; a null name returns
// null.
const char* Widget::SetName(const char* name)
{
    // A parent's child table keeps its own copy of the id, so a child must have its final name
    // before AddChild.
    m_oId.SetFromName(name && name[0] ? name : nullptr);
    SetBindingName(name);
    return name ? name + std::strlen(name) + 1 : nullptr;
}

bool Widget::Attach(CXR_ZPlacedObj* object)
{
    // Checked before the base binds, so a refused object leaves this widget's state and events
    // untouched.
    if (object && m_pEnclosing && !LiesInsideEnclosing(object)) return false;
    // EVENT_INIT fires inside this call, so whatever its handlers set, skinning included, is
    // picked up by the flags tested below.
    if (!CXR_ZMovieInterface::Attach(object)) return false;
    // The object receives the address of the member, not a copy: the matrix and the colour must
    // stay in place for as long as it is bound.
    if (m_bTransformOverridden) object->SetTransformOverride(&m_oTransform);
    if (m_bColourOverridden) object->SetColorTransformOverride(&m_oColour);
    if (m_bSkinningSet) object->SetSkinned(m_uiSkinning != 0);
    return true;
}

void Widget::OnAttached()
{
    CXR_ZMovieInterface::OnAttached();
    FireEvent(kEventInit);
}

void Widget::Unregister(CXR_ZPlacedObj* object)
{
    // Only an override that is still this widget's own is taken off; one that something else has
    // installed since stays.
    if (object->GetTransformOverride() == &m_oTransform) object->SetTransformOverride(nullptr);
    if (object->GetColorTransformOverride() == &m_oColour) object->SetColorTransformOverride(nullptr);
    CXR_ZMovieInterface::Unregister(object);
}

void Widget::SetVisible(bool visible)
{
    // Read before the base changes the flag. The event goes out afterwards, so a handler that asks
    // IsVisible sees the new state.
    const bool was = IsVisible();
    CXR_ZMovieInterface::SetVisible(visible);
    if (was != visible) FireEvent(visible ? kEventShown : kEventHidden);
}

void Widget::GetBounds(CXR_ZRect* out) const
{
    if (!out) return;
    *out = CXR_ZRect();
    CXR_ZPlacedObj* o = GetObject();
    if (o && o->GetCharacter()) o->GetCharacter()->GetBounds(o, out, true);
}

void Widget::GetLocalBounds(CXR_ZRect* out) const
{
    if (!out) return;
    *out = CXR_ZRect();
    CXR_ZPlacedObj* o = GetObject();
    if (o && o->GetCharacter()) o->GetCharacter()->GetBounds(o, out, false);
}

// Children --------------------------------------------------------------------------

size_t Widget::FindChildIndex(const ZUN::CObjectId& id) const
{
    auto it = std::lower_bound(m_aChildren.begin(), m_aChildren.end(), id,
                               [](const ChildEntry& e, const ZUN::CObjectId& k) { return e.key.IsLess(k); });
    return size_t(it - m_aChildren.begin());
}

Widget* Widget::FindDirectChild(const ZUN::CObjectId& id) const
{
    const size_t i = FindChildIndex(id);
    return i < m_aChildren.size() && m_aChildren[i].key.IsEqual(id) ? m_aChildren[i].child.get() : nullptr;
}

void Widget::ChildDeleter::operator()(Widget* child) const { MemDeleteObject(child); }

// Ownership passes with the call, and the table stays sorted because a new entry goes in at the
// index the search gave.
void Widget::AddChild(Widget* child)
{
    // A widget that owned itself would be destroyed from within its own destructor.
    if (!child || child == this) return;
    LinkMovieObjectChain(child);
    const size_t i = FindChildIndex(child->m_oId);
    if (i < m_aChildren.size() && m_aChildren[i].key == child->m_oId) {
        // Adding the same child again must stop here: a reset to the pointer already held would
        // destroy the child and keep a dangling pointer.
        if (m_aChildren[i].child.get() == child) return;
        // The widget it replaces is owned by nobody else: it goes (and leaves the chain).
        m_aChildren[i].child.reset(child);
    } else {
        m_aChildren.insert(m_aChildren.begin() + std::ptrdiff_t(i), ChildEntry{child->m_oId, std::unique_ptr<Widget, ChildDeleter>(child)});
    }
}

void Widget::AddEnclosedChild(Widget* child)
{
    AddChild(child);
    // The link is set only once the table really holds this child. It is a plain pointer, valid
    // because the parent owns the child and outlives it.
    if (child && child != this && FindDirectChild(child->m_oId) == child) child->m_pEnclosing = this;
}

// Needs m_pEnclosing set, which Attach tests first. A bound enclosing widget is matched by object
// identity, an unbound one by instance name without regard to case: while "Form" is unbound, a
// label below an object named "form" is accepted.
bool Widget::LiesInsideEnclosing(const CXR_ZPlacedObj* object) const
{
    const CXR_ZPlacedObj* enclosing = m_pEnclosing->GetObject();
    const std::string_view name = m_pEnclosing->GetName();
    // An unnamed widget encloses no object of its own: its children bind anywhere.
    if (!enclosing && (name.empty() || name == kUnnamedMovie)) return true;
    // The walk starts at the parent, so an object does not count as lying inside itself.
    for (const CXR_ZPlacedObj* up = object->GetParent(); up; up = up->GetParent()) {
        const char* upName = up->GetInstanceName();
        if (enclosing ? up == enclosing : upName && PlixName::EqualNoCase(upName, name)) return true;
    }
    return false;
}

Widget* Widget::FindChild(const char* name) const
{
    return FindChild(ZUN::CObjectId(name && name[0] ? name : nullptr));
}

// Direct children come from the binary search. Only on a miss are the subtrees walked, so a direct
// child wins over a deeper widget with the same id.
Widget* Widget::FindChild(const ZUN::CObjectId& id) const
{
    const size_t i = FindChildIndex(id);
    if (i < m_aChildren.size() && m_aChildren[i].key == id) return m_aChildren[i].child.get();
    for (const ChildEntry& e : m_aChildren)
        if (Widget* w = e.child->FindChild(id)) return w;
    return nullptr;
}

// Events ----------------------------------------------------------------------------

void Widget::RegisterEventHandler(const char* name, IBehaviourInterface* handler)
{
    // FireEvent builds its key the same way, so both sides compare names in the same fixed-length
    // form.
    const WidgetEventName key(name);
    auto it = std::lower_bound(m_aHandlers.begin(), m_aHandlers.end(), key.view(),
                               [](const HandlerEntry& e, std::string_view k) { return e.name.view() < k; });
    // Registering null under a known name silences that event: the entry stays and FireEvent
    // returns false for it.
    if (it != m_aHandlers.end() && it->name == key) it->handler = handler;
    else m_aHandlers.insert(it, HandlerEntry{key, handler});
}

bool Widget::FireEvent(const char* name)
{
    const WidgetEventName key(name);
    auto it = std::lower_bound(m_aHandlers.begin(), m_aHandlers.end(), key.view(),
                               [](const HandlerEntry& e, std::string_view k) { return e.name.view() < k; });
    if (it == m_aHandlers.end() || !(it->name == key) || !it->handler) return false;
    // The iterator is not used after this call, so a handler may register further handlers even if
    // the vector reallocates.
    it->handler->Execute();
    return true;
}

// Colour and transform --------------------------------------------------------------

void Widget::InstallColour()
{
    if (CXR_ZPlacedObj* o = GetObject()) o->SetColorTransformOverride(&m_oColour);
}

void Widget::InstallTransform()
{
    if (CXR_ZPlacedObj* o = GetObject()) o->SetTransformOverride(&m_oTransform);
}

void Widget::SetAlpha(uint8_t alpha)
{
    // The multiplier starts at 256, which a byte cannot hold, so the first call on a fresh widget
    // always installs. 128 gives half alpha and 255 stays just under 1.0.
    if (m_oColour.mul[3] != alpha) {
        m_oColour.mul[3] = alpha;
        InstallColour();
    }
    m_bColourOverridden = true;
}

// Zero multipliers wipe out the object's red, green and blue, leaving the offsets as the colour.
// 0x80FF4000 gives offsets 255, 64, 0 and 128.
void Widget::SetColor(uint32_t argb)
{
    for (int i = 0; i < 3; ++i) m_oColour.mul[i] = 0;
    // Full alpha multiplier: an alpha set earlier through SetAlpha is lost here, so a caller
    // wanting both sets the colour first.
    m_oColour.mul[3] = 256;
    m_oColour.add[0] = int16_t((argb >> 16) & 0xFF);
    m_oColour.add[1] = int16_t((argb >> 8) & 0xFF);
    m_oColour.add[2] = int16_t(argb & 0xFF);
    m_oColour.add[3] = int16_t(argb >> 24);
    m_bColourOverridden = true;
    InstallColour();
}

// Both arguments unpack as ARGB bytes into red, green, blue, alpha order. A multiplier byte of
// 0x80 is one half; 0xFF is 255/256, so this call cannot express an exact 1.0.
void Widget::SetColorTransform(uint32_t offsetsArgb, uint32_t multipliersArgb)
{
    m_oColour.add[0] = int16_t((offsetsArgb >> 16) & 0xFF);
    m_oColour.add[1] = int16_t((offsetsArgb >> 8) & 0xFF);
    m_oColour.add[2] = int16_t(offsetsArgb & 0xFF);
    m_oColour.add[3] = int16_t(offsetsArgb >> 24);
    m_oColour.mul[0] = int16_t((multipliersArgb >> 16) & 0xFF);
    m_oColour.mul[1] = int16_t((multipliersArgb >> 8) & 0xFF);
    m_oColour.mul[2] = int16_t(multipliersArgb & 0xFF);
    m_oColour.mul[3] = int16_t(multipliersArgb >> 24);
    m_bColourOverridden = true;
    InstallColour();
}

// Example: (1, 0.5, 0, 1) scales to 255, 127.5 and 0, with alpha 255, and packs to 0xFFFF7F00.
uint32_t Widget::PackColor(const ZUN::GVector4& rgba)
{
    const ZUN::GColor c = PackColourFromFloats(rgba.x, rgba.y, rgba.z, rgba.w);
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

void Widget::SetColorFromVector(const ZUN::GVector4& rgba) { SetColor(PackColor(rgba)); }

void Widget::ResetColorTransform()
{
    m_oColour = WidgetColorTransform::Identity();
    // With the flag cleared, a later bind installs no colour until one is set again.
    m_bColourOverridden = false;
    InstallColour();
}

void Widget::SetPosition(const float* x, const float* y)
{
    // Row 3 of the matrix holds the translation. Scale sits on the diagonal of the same matrix, so
    // moving a widget keeps its scale.
    if (x) m_oTransform(3, 0) = *x;
    if (y) m_oTransform(3, 1) = *y;
    m_bTransformOverridden = true;
    InstallTransform();
}

void Widget::SetScale(float x, float y)
{
    m_oTransform(0, 0) = x;
    m_oTransform(1, 1) = y;
    m_bTransformOverridden = true;
    InstallTransform();
}

// One flag covers position and scale: after SetPosition alone this reads the diagonal, still 1
// from the identity matrix.
void Widget::GetScale(float* x, float* y) const
{
    const bool set = m_bTransformOverridden;
    if (x) *x = set ? m_oTransform(0, 0) : 1.0f;
    if (y) *y = set ? m_oTransform(1, 1) : 1.0f;
}

void Widget::GetPosition(float* x, float* y) const
{
    float px = 0.0f, py = 0.0f;
    if (CXR_ZPlacedObj* o = GetObject()) {
        ZUN::GMatrix m;
        // Multiplied in whether or not an override was set, since an untouched matrix is identity.
        // An unscaled object placed at (10, 20) under an override position of (5, 0) reads (15,
        // 20).
        ZUN::GMatrix::Multiply(m, o->GetLocalMatrix(), m_oTransform);
        px = m(3, 0);
        py = m(3, 1);
    }
    if (x) *x = px;
    if (y) *y = py;
}

void Widget::SetSkinningEnabled(bool on)
{
    // Only stored here; Attach passes it on.
    m_uiSkinning = on ? 1 : 0;
    m_bSkinningSet = true;
}

bool Widget::HasFocus() const
{
    CXR_ZPlacedObj* o = GetObject();
    CXR_ZFlashFile* movie = o ? o->GetMovie() : nullptr;
    // Focus belongs to the movie's navigation manager, so the answer is a comparison of objects
    // and the widget holds no focus flag that could go stale.
    return movie && movie->GetNavigationMng() && movie->GetNavigationMng()->GetFocusObject() == o;
}

// Timeline --------------------------------------------------------------------------

bool Widget::GoToFrame(uint16_t frame)
{
    CXR_ZPlacedObj* o = GetObject();
    CXR_ZBookMark* timeline = o ? o->GetBookMark() : nullptr;
    CXR_ZFlashFile* movie = o ? o->GetMovie() : nullptr;
    if (!timeline || !movie) return false;
    CXR_ZActionGoToFrame* jump = movie->NewGoToFrameAction(timeline);
    if (!jump) return false;
    jump->SetFrame(frame);
    movie->QueueAction(jump);
    return true;
}

bool Widget::PlayLabel(const char* label)
{
    CXR_ZPlacedObj* o = GetObject();
    CXR_ZBookMark* timeline = o ? o->GetBookMark() : nullptr;
    CXR_ZFlashFile* movie = o ? o->GetMovie() : nullptr;
    if (!timeline || !movie) return false;
    if (!label) {
        CXR_ZActionPlay* play = movie->NewPlayAction(timeline);
        if (!play) return false;
        movie->QueueAction(play);
        return true;
    }
    CXR_ZActionGoToLabel* jump = movie->NewGoToLabelAction(timeline);
    if (!jump) return false;
    if (!jump->SetLabel(label)) {
        // A refused action was never queued, so it has to be handed back to the movie here.
        movie->ReleaseAction(jump);
        return false;
    }
    movie->QueueAction(jump);
    return true;
}

// Acts at once through the parser, unlike the queued jumps: the timeline is put on its current
// frame and then stopped.
void Widget::StopAnimation()
{
    CXR_ZPlacedObj* o = GetObject();
    CXR_ZBookMark* timeline = o ? o->GetBookMark() : nullptr;
    CXR_ZFlashFile* movie = o ? o->GetMovie() : nullptr;
    if (!timeline || !movie || !movie->GetParser()) return;
    movie->GetParser()->GoToFrame(timeline->GetFrame(), timeline);
    timeline->SetStopped(true);
}

void Widget::RewindAnimation()
{
    CXR_ZPlacedObj* o = GetObject();
    CXR_ZBookMark* timeline = o ? o->GetBookMark() : nullptr;
    CXR_ZFlashFile* movie = o ? o->GetMovie() : nullptr;
    if (!timeline || !movie || !movie->GetParser()) return;
    CXR_ZBinParser* parser = movie->GetParser();
    parser->GoToFrame(1, timeline);
    // The first frame is shown at once, then the timeline stands.
    timeline->SetTime(1.0f / movie->GetFrameRate());
    // Stopping is lifted just for the parse and set again at the end, whichever path the parse
    // takes.
    timeline->SetStopped(false);
    // On -1 the timeline is rewound and parsed a second time.
    if (parser->Parse(timeline) == -1) {
        timeline->Rewind(false);
        parser->Parse(timeline);
    }
    timeline->SetStopped(true);
}

void Widget::SuppressButtonSound()
{
    CXR_ZPlacedObj* o = GetObject();
    CXR_ZCharacter* c = o ? o->GetCharacter() : nullptr;
    // The type test must come first, because the static cast itself checks nothing.
    if (c && c->GetType() == CXR_ZCharacter::kButton) static_cast<CXR_ZButton*>(c)->SuppressTransitionSound();
}

// Data properties -------------------------------------------------------------------

size_t Widget::FindRequesterIndex(const ZUN::CObjectId& id) const
{
    auto it = std::lower_bound(m_aRequesters.begin(), m_aRequesters.end(), id,
                               [](const RequesterEntry& e, const ZUN::CObjectId& k) { return e.key.IsLess(k); });
    return size_t(it - m_aRequesters.begin());
}

// On a duplicate id the new requester is destroyed on return. A subclass that calls the base
// registration first therefore cannot replace "Visible" or the others by adding the same name.
void Widget::AddDataRequester(const ZUN::CObjectId& property, std::unique_ptr<IDataRequester> requester)
{
    const size_t i = FindRequesterIndex(property);
    if (i < m_aRequesters.size() && m_aRequesters[i].key == property) return;
    m_aRequesters.insert(m_aRequesters.begin() + std::ptrdiff_t(i), RequesterEntry{property, std::move(requester)});
}

IDataRequester* Widget::FindDataRequester(const ZUN::CObjectId& property) const
{
    const size_t i = FindRequesterIndex(property);
    return i < m_aRequesters.size() && m_aRequesters[i].key == property ? m_aRequesters[i].requester.get() : nullptr;
}

// Each functor pairs this widget with one handler below. A second call changes nothing, since the
// first requesters are kept.
void Widget::RegisterDataProperties()
{
    using Functor = DataView::DataRequesterFunctor<Widget>;
    AddDataRequester(ZUN::CObjectId("Visible"), std::make_unique<Functor>(this, &Widget::OnVisibleData));
    AddDataRequester(ZUN::CObjectId("Enabled"), std::make_unique<Functor>(this, &Widget::OnEnabledData));
    AddDataRequester(ZUN::CObjectId("Position"), std::make_unique<Functor>(this, &Widget::OnPositionData));
    AddDataRequester(ZUN::CObjectId("Alpha"), std::make_unique<Functor>(this, &Widget::OnAlphaData));
    AddDataRequester(ZUN::CObjectId("Color"), std::make_unique<Functor>(this, &Widget::OnColorData));
}

// Properties must be registered first; for an unknown one the decorator passed in is destroyed
// with the call.
void Widget::BindDataProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator,
                              const ZUN::CObjectId& property, DataView::IModel* model)
{
    const size_t i = FindRequesterIndex(property);
    if (i >= m_aRequesters.size() || !(m_aRequesters[i].key == property)) return;
    if (decorator) {
        // Moving the pointer leaves the requester at its address, so models already observing it
        // still reach it. A later decorator wraps the earlier one.
        decorator->SetInner(std::move(m_aRequesters[i].requester));
        m_aRequesters[i].requester = std::move(decorator);
    }
    // Done after the wrapping, so that the model reports to the decorator and not to the bare
    // requester.
    if (model) model->AddObserver(m_aRequesters[i].requester.get());
}

// In this and the handlers below, a model that yields no value of the wanted type leaves the
// widget as it was.
bool Widget::OnVisibleData(DataView::IModel* model)
{
    bool value = false;
    if (DataView::TryGetValue(model, &value)) SetVisible(value);
    return false;
}

bool Widget::OnEnabledData(DataView::IModel* model)
{
    bool value = false;
    if (DataView::TryGetValue(model, &value)) SetEnabled(value);
    return false;
}

bool Widget::OnPositionData(DataView::IModel* model)
{
    ZUN::GVector2 value;
    if (DataView::TryGetValue(model, &value)) SetPosition(&value.x, &value.y);
    return false;
}

bool Widget::OnAlphaData(DataView::IModel* model)
{
    // Alpha arrives as a byte from 0 to 255, while the colour below arrives as floats from 0 to 1.
    uint8_t value = 0;
    if (DataView::TryGetValue(model, &value)) SetAlpha(value);
    return false;
}

bool Widget::OnColorData(DataView::IModel* model)
{
    ZUN::GVector4 value;
    // Goes through SetColor, so a colour pushed after an alpha resets the alpha multiplier to 256.
    if (DataView::TryGetValue(model, &value)) SetColor(PackColor(value));
    return false;
}

} // namespace Widgets
