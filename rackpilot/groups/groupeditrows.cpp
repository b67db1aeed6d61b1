// rackpilot/groups/groupeditrows.cpp — the group window's member rows: built and removed with
// the group's members, laid out in the scrolled list, and kept showing each member's name,
// address, level, conflict and PEQ sync state.
#include <QPalette>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/groups/groupeditparts.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/link/commonhelpers.h"
#include "rackpilot/link/devicetables.h"

using namespace GroupEditParts;
using UiLayout::Place;

namespace {
constexpr qint32 kRowGrey = 0x808080;  // &HBBGGRR
constexpr qint32 kHatch = 0xFF00FF;
constexpr qint32 kSyncRed = 0x0000FF;
}  // namespace

// Does nothing when the row exists, so LayoutRows can call it for each member on every pass. All
// the widgets are children of Frame, directly placed in twips, and Row just keeps plain pointers
// to them.
void GroupWindow::CreateMemberRow(qint16 i) {
    if (m_rows[i]) return;
    auto row = std::make_unique<Row>();
    row->Frame = new QWidget(m_movable);
    Place(row->Frame, 0, 0, kListWidth, kRowHeight);
    auto shape = [&](double left, double width) {
        auto* s = new ColorShape(row->Frame);
        s->SetColors(0x202020, kRowGrey);
        Place(s, left, 0, width, kRowHeight);
        return s;
    };
    // Neighbouring cells overlap by 15 twips so that their borders fall on one another: the first
    // ends at 3225 and the next starts at 3210. The last one ends at 4500 + 645 = 5145, which is
    // kListWidth.
    row->ShapeDev = shape(0, 3225);
    row->ShapeVuMeter = shape(3210, 1305);
    row->ShapeVuMeter->SetColors(0x141414, kRowGrey);
    row->ShapeSync = shape(4500, 645);
    row->LabelIP = MakeLabel(row->Frame, 1920, 45, 1245, 195);
    row->LabelName = MakeLabel(row->Frame, 60, 45, 1785, 195);
    row->LabelCh = MakeLabel(row->Frame, 3240, 38, 390, 210);  // "CH A" whole at the design font
    // The starting "-" is neither "NO" nor "OK", so the first refreshSyncToGroup that reaches this
    // row sets its text, colour, tip and cursor, whichever state it finds.
    row->LabelSync = MakeLabel(row->Frame, 4500, 45, 645, 195, QStringLiteral("-"));
    row->LabelSync->setAlignment(Qt::AlignCenter);
    row->LabelSync->installEventFilter(this);
    row->ImageVuMeter = new QWidget(row->Frame);
    row->ImageVuMeter->setAutoFillBackground(true);
    QPalette pal = row->ImageVuMeter->palette();
    pal.setColor(QPalette::Window, QColor(40, 200, 60));
    row->ImageVuMeter->setPalette(pal);
    Place(row->ImageVuMeter, 3600, 90, 0, 105);
    row->ImageVuMeter->hide();
    row->ImageLed = new ColorShape(row->Frame);
    row->ImageLed->SetColors(0x204020, kRowGrey);
    Place(row->ImageLed, 4200, 75, 150, 135);
    // An empty widget laid over the cells to the left of the SYNC cell takes their mouse events.
    // It is created after them, because later siblings lie on top in Qt; made earlier, it would be
    // covered by the labels and meter.
    row->LabelDev = new QWidget(row->Frame);
    row->LabelDev->setCursor(UiLayout::PointerCursor(99));
    Place(row->LabelDev, 0, 0, 4500, kRowHeight);
    row->LabelDev->installEventFilter(this);
    row->LabelSync->raise();
    row->Frame->show();
    m_rows[i] = std::move(row);
}

void GroupWindow::DeleteMemberRow(qint16 i) {
    if (!m_rows[i]) return;
    // Deleting Frame also deletes its child widgets, so the Row's other pointers are dead from
    // here until reset drops them. Frame has to go first, as Row does not delete it.
    delete m_rows[i]->Frame;
    m_rows[i].reset();
}

// This and the accessors after it return null for an index without a member row, so callers have
// to test the result.
QLabel* GroupWindow::LabelSync(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelSync : nullptr;
}
QLabel* GroupWindow::LabelName(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelName : nullptr;
}
QLabel* GroupWindow::LabelCh(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelCh : nullptr; }
QLabel* GroupWindow::LabelIP(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelIP : nullptr; }
QWidget* GroupWindow::LabelDev(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelDev : nullptr; }
QWidget* GroupWindow::FrameDev(qint16 i) const { return m_rows[i] ? m_rows[i]->Frame : nullptr; }
ColorShape* GroupWindow::ShapeDev(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ShapeDev : nullptr;
}
QWidget* GroupWindow::ImageVuMeter(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ImageVuMeter : nullptr;
}
ColorShape* GroupWindow::ImageLed(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ImageLed : nullptr;
}
void GroupWindow::LayoutRows(qint16 group) {
    const GroupRecord& r = Grouping::GroupTable[group];
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        // -1 marks a member. This first pass makes the rows match the membership, so that the
        // second can stack whatever rows exist without looking at the members again.
        if (r.Members[i] == -1)
            CreateMemberRow(i);
        else
            DeleteMemberRow(i);
    }
    int k = 0;
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        Row* row = m_rows[i].get();
        if (!row) continue;
        const DeviceEntry& e = DeviceTables::DeviceTable[i / 4];
        // k counts the rows placed so far, which closes the gaps between indices: members 5 and 8
        // land at the first and second row heights, not at places taken from their numbers.
        UiLayout::SetTop(row->Frame, k * kRowHeight);
        row->Frame->show();
        row->Frame->raise();
        row->LabelName->setText(e.Name);
        row->LabelIP->setText(e.Address);
        row->LabelCh->setText(QStringLiteral("CH ") +
                              QString::fromLatin1(CommonHelpers::ChannelLetters[i & 3].data(), 1));
        row->ImageVuMeter->hide();
        // -2 differs from any width ShowMeter is expected to hold, including -1 for hidden, so the
        // next level is applied even if it equals the one shown before.
        row->MeterWidth = -2;
        ++k;
    }
    // An empty group still gets the height of one row. Placing the list at top 0 also undoes any
    // scrolling offset ScrollList had given it.
    Place(m_movable, 0, 0, kListWidth, std::max(1, k) * kRowHeight);
}
// The group's title, gain and PEQ are refreshed on every call. The device part follows for a
// number from 1 up to the last slot; any other value, such as 0, refreshes the group part alone.
void GroupWindow::RefreshGroupList(qint16 device) {
    const GroupRecord& r = Grouping::GroupTable[m_group];
    m_title->setText(QStringLiteral("Group: ") + r.Name);
    if (r.InUse == -1) {
        Grouping::ShowGroupGain(m_group);
        if (r.PeqCount > 0) {
            for (qint16 b = 0; b < r.PeqCount && b < GroupRecord::kBands; ++b)
                Grouping::ShowGroupPeqBand(m_group, b);
            Grouping::ShowGroupPeqEnable(m_group);
            PlotCurves::RefreshGroupPlot(m_group);
        }
    }
    if (device < 1 || device >= DeviceTables::kSlotCount) return;
    for (qint16 c = 0; c < DeviceTables::kChannelCount; ++c) {
        const qint16 i = qint16(device * 4 + c);
        if (r.Members[i] != -1) continue;
        if (Row* row = m_rows[i].get())
            row->LabelName->setText(DeviceTables::DeviceTable[device].Name);
        RefreshMuteIndicator(m_group);
        // A conflict is drawn just for a connected device: with the conflict flag at -1 but the
        // device offline, the cells go back to their plain colours and lose the hatching.
        const bool conflict =
            DeviceTables::DeviceTable[device].Connected == -1 && Grouping::ChannelConflict[i] == -1;
        if (Row* row = m_rows[i].get()) {
            row->ShapeDev->SetColors(conflict ? kHatch : 0x202020, kRowGrey);
            row->ShapeDev->SetHatched(conflict);
            row->ShapeVuMeter->SetColors(conflict ? kHatch : 0x141414, kRowGrey);
            row->ShapeVuMeter->SetHatched(conflict);
        }
    }
}

// Compares nothing itself but turns the out-of-step flags into "NO" or "OK" labels, and lights the
// warning if at least one member row is out of step. A group without PEQ bands returns early and
// leaves labels and warning as they were.
void GroupWindow::refreshSyncToGroup() {
    const GroupRecord& r = Grouping::GroupTable[m_group];
    if (r.PeqCount == 0) return;
    bool any = false;
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        if (r.Members[i] != -1 || !m_rows[i]) continue;
        QLabel* l = m_rows[i]->LabelSync;
        if (Grouping::ChannelPeqOutOfStep[i] == -1) {
            any = true;
            // any is set before this skip, so a row that already reads "NO" still keeps the
            // warning lit.
            if (l->text() == QLatin1String("NO")) continue;
            l->setText(QStringLiteral("NO"));
            l->setToolTip(m_groupMessages[4]);
            SetTextColor(l, kSyncRed);
            l->setCursor(UiLayout::PointerCursor(99));
        } else if (l->text() != QLatin1String("OK")) {
            l->setText(QStringLiteral("OK"));
            l->setToolTip(QString());
            SetTextColor(l, kRowGrey);
            l->setCursor(UiLayout::PointerCursor(0));
        }
    }
    // isVisibleTo answers for the label as if the window were open, so the comparison also holds
    // while the window itself is hidden.
    if (m_syncWarning->isVisibleTo(this) != any) m_syncWarning->setVisible(any);
}

// Lamp and width are each compared with the last values shown, so repeated levels cost no repaint.
// Lamp 3 shows red and other values dark green. A negative width hides the bar, while 0 or more
// sizes and shows it.
void GroupWindow::ShowMeter(qint16 member, qint16 lamp, qint32 width) {
    if (member < 0 || member >= 256 || !m_rows[member]) return;
    Row& row = *m_rows[member];
    if (row.Lamp != lamp) {
        row.Lamp = lamp;
        row.ImageLed->SetColors(lamp == 3 ? 0x0000FF : 0x204020, kRowGrey);
    }
    if (row.MeterWidth == width) return;
    row.MeterWidth = width;
    if (width < 0) {
        row.ImageVuMeter->hide();
        return;
    }
    UiLayout::SetWidth(row.ImageVuMeter, width);
    row.ImageVuMeter->show();
}

void GroupWindow::SetMemberAddress(qint16 member, const QString& address) {
    if (member >= 0 && member < 256 && m_rows[member]) m_rows[member]->LabelIP->setText(address);
}

// Writes the name to each of the device's rows that exists, starting at device * 4, so device 3
// begins at index 12. Channels outside the group have no row and are passed over.
void GroupWindow::SetMemberName(qint16 device, const QString& name) {
    for (qint16 c = 0; c < DeviceTables::kChannelCount; ++c) {
        const int i = device * 4 + c;
        if (i >= 0 && i < 256 && m_rows[i]) m_rows[i]->LabelName->setText(name);
    }
}
