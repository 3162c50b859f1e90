// A tooltip made of three boxes (left, centre, right), each framing its own copy of the
// text; only the box of the balloon's side shows. It also serves as a table cell set,
// filled from column 0 of a row.
#pragma once
#include <array>
#include <cstdint>

#include "libs/widget/BehaviourInterface.h"
#include "libs/widget/Box.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_AbstractObjectSet.h"

namespace Widgets {

class Balloon : public PTK_AbstractObjectSet {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kBalloonTypeDescriptor;
    enum Side : int32_t { kLeft = 0, kCentre = 1, kRight = 2, kSideCount = 3 };

    // A label that gets its object lays out its box again.
    class LabelUpdateBehaviour : public IBehaviourInterface {
    public:
        void SetBox(Box* box) { m_pBox = box; }
        void Execute() override
        {
            if (m_pBox) m_pBox->Relayout();
        }

    private:
        Box* m_pBox = nullptr;
    };

    Balloon();
    explicit Balloon(const char* name);
    ~Balloon() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Each box in member order.
    bool OnOffer(CXR_ZPlacedObj* object) override;
    // The boxes are laid out again every frame.
    void Update(float dt) override { Relayout(); }
    uint8_t NeedsUpdate() override { return 1; }

    // Shows only the box of that side; another value shows none.
    void SetSide(int32_t side);
    int32_t GetSide() const { return m_iSide; }
    // The text of the three labels, then the layout.
    void SetText(const TextLib::TextEntry& text);
    void SetBoxFit(bool width, bool height);
    void Relayout();

    // The text of (row, column 0): with one the balloon and its labels show it, without
    // they are hidden.
    void FillFromRow(int32_t row, PTK_ListModel* model);
    void Fill(int32_t item, PTK_ListModel* model, PTK_CellListener* listener) override { FillFromRow(item, model); }

    Box& GetBox(int32_t side) { return m_aBoxes[size_t(side)]; }
    Label& GetBoxLabel(int32_t side) { return *m_apLabels[size_t(side)]; }

private:
    void Setup();

    // Before the boxes, so that they outlive the labels that run them.
    std::array<LabelUpdateBehaviour, kSideCount> m_aBehaviours;
    std::array<Box, kSideCount> m_aBoxes;
    std::array<Label*, kSideCount> m_apLabels{}; // children of their boxes
    int32_t m_iSide = kCentre;
};

} // namespace Widgets
