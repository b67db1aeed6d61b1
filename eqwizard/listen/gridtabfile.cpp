/*
 * Shows a list of files as checkable rows and lets one at a time be selected by clicking its name
 * or check mark. Each row's data and its widgets sit under the same index in two lists that must
 * grow and shrink together. Clicks arrive through an event filter on the row's labels, go through
 * one selection routine and leave as signals. After rows are added or cleared, a refresh must run:
 * it stacks the used rows without gaps, sizes the nested frames, and shows the scroll bar once
 * more than five rows are used. Scrolling moves the inner frame behind the outer one, which clips
 * it.
 */
#include "eqwizard/listen/gridtabfile.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/kitgeom.h"
#include "platform/color.h"
#include "platform/scrolledview.h"

namespace eqwizard {

namespace {

constexpr double kRowHeight = 330;
constexpr double kFullWidth = 3225, kNarrowWidth = 2985;
constexpr double kLabelLeft = 330, kLabelWide = 2865, kLabelNarrow = 2610;
// The hidden position lies far beyond the widget's own width of at most 3255, so the bar is out of
// view there.
constexpr double kScrollLeft = 3030, kScrollHidden = 12730, kScrollWidth = 165;
constexpr int kVisibleRows = 5;
constexpr quint32 kBorderNormal = 0x848182, kBorderSelected = 0x1CA0FA;
const QString kStoreTip = QStringLiteral("Double Click to Store AEQ");

// The row's frame with its border (the row shape).
class RowFrame : public QWidget {
public:
    using QWidget::QWidget;
    QColor Border{Platform::ColorFromVb(kBorderNormal)};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Border);
        // drawRect with a thin pen paints one pixel past the given width and height, so without
        // the adjustment the right and bottom edges would be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

GridTabFile::GridTabFile(QWidget* parent) : QWidget(parent) {
    m_base = new QWidget(this);
    m_movable = new QWidget(m_base);
    m_scroll = new PaintedScrollBar(this);
    Platform::MarkScrolledView(m_base, m_scroll);
    UiLayout::Place(m_scroll, kScrollHidden, 0, kScrollWidth, kRowHeight);
    // MoveMovableFrame reads the position back from the bar, so the new value is stored there
    // first.
    connect(m_scroll, &PaintedScrollBar::ValueChanged, this, [this](qint32 v) {
        m_scroll->ScrollValue(v);
        MoveMovableFrame();
    });
    connect(m_scroll, &PaintedScrollBar::ValueScrollChanged, this, [this] { MoveMovableFrame(); });
}

QColor GridTabFile::RowBorder(qint16 i) const {
    // The cast holds because MakeRowControls creates a RowFrame for each row; another widget type
    // there would break this and SetBorder.
    return static_cast<RowFrame*>(m_controls[std::size_t(i)].Frame)->Border;
}

// Appends the widgets for row i, so i must equal the current size of m_controls; any other value
// would leave ShowCheck and later lookups on the wrong row. The labels are children of the frame,
// so deleting the frame deletes them too.
void GridTabFile::MakeRowControls(qint16 i) {
    RowControls c;
    c.Frame = new RowFrame(m_movable);
    c.Check = new QLabel(c.Frame);
    c.Check->setAlignment(Qt::AlignCenter);
    c.Label = new QLabel(c.Frame);
    c.Label->setToolTip(kStoreTip);
    UiLayout::Place(c.Frame, 0, i * kRowHeight, kFullWidth, kRowHeight);
    UiLayout::Place(c.Check, 60, 60, 210, 210);
    UiLayout::Place(c.Label, kLabelLeft, 45, kLabelWide, 240);
    for (QWidget* w : {static_cast<QWidget*>(c.Check), static_cast<QWidget*>(c.Label)})
        w->installEventFilter(this);
    // Qt leaves a child added to an already visible parent hidden until it is shown explicitly.
    c.Frame->show();
    c.Frame->raise();
    m_controls.push_back(c);
    ShowCheck(i, false);
}

void GridTabFile::ShowCheck(qint16 i, bool checked) {
    QLabel* check = m_controls[std::size_t(i)].Check;
    const QString text = checked ? QStringLiteral("\u2713") : QString();
    if (check->text() != text) check->setText(text);
}

void GridTabFile::SetBorder(qint16 i, bool selected) {
    auto* frame = static_cast<RowFrame*>(m_controls[std::size_t(i)].Frame);
    const QColor c = Platform::ColorFromVb(selected ? kBorderSelected : kBorderNormal);
    if (frame->Border != c) {
        frame->Border = c;
        frame->update();
    }
}

void GridTabFile::InitGrid(qint16 nItemMax, bool tEditEnable) {
    m_initialising = true;
    for (RowControls& c : m_controls) delete c.Frame;
    m_controls.clear();
    // One row more than nItemMax, and at least one: 4 gives indices 0 to 4, a negative value gives
    // just row 0. Row 0 therefore exists when it is marked used below.
    m_rows.assign(std::size_t(std::max<int>(nItemMax, 0)) + 1, GridFileRow{});
    for (qint16 i = 0; i <= LastIndex(); ++i) MakeRowControls(i);
    m_rows[0].used = -1;
    m_editEnable = tEditEnable;
    m_scroll->Initialize(100, 0, 0, true, 200);
    refreshGrid();
    m_initialising = false;
}

void GridTabFile::AddAllRowUsed(qint16 Item, const QString& strName, bool fCheck, bool RowEnabled,
                                bool RowSelected) {
    if (Item < 0) return;
    // Adding beyond the end also creates the rows in between. The new frames get their final place
    // and visibility from refreshGrid, which is not called here.
    while (LastIndex() < Item) {
        m_rows.emplace_back();
        MakeRowControls(LastIndex());
    }
    GridFileRow& r = m_rows[std::size_t(Item)];
    // Flags are kept as -1 for true and 0 for false, so tests compare with 0.
    r = {strName, qint16(fCheck ? -1 : 0), -1, qint16(RowEnabled ? -1 : 0),
         qint16(RowSelected ? -1 : 0)};
    SetBorder(Item, false);  // a selected row is shown in grey until it is selected again
    ShowName(Item);
    ShowCheck(Item, fCheck);
}

// A name wider than its label is shortened in the middle, so both ends still tell files apart,
// and the whole name heads the tooltip.
void GridTabFile::ShowName(qint16 i) {
    QLabel* label = m_controls[std::size_t(i)].Label;
    const QString& name = m_rows[std::size_t(i)].name;
    // The label's width is in real pixels, so this must run again whenever the label is resized.
    const QString shown = label->fontMetrics().elidedText(name, Qt::ElideMiddle, label->width());
    if (label->text() != shown) label->setText(shown);
    const QString tip = shown == name ? kStoreTip : name + QLatin1Char('\n') + kStoreTip;
    if (label->toolTip() != tip) label->setToolTip(tip);
}

void GridTabFile::RemoveAllRow() {
    // Row 0 keeps its widgets, matching the single row left in m_rows.
    for (std::size_t i = 1; i < m_controls.size(); ++i) delete m_controls[i].Frame;
    if (!m_controls.empty()) m_controls.resize(1);
    m_rows.assign(1, GridFileRow{});
}

void GridTabFile::RefreshName(qint16 Item, const QString& strName) {
    if (Item < 0 || Item > LastIndex()) return;
    m_rows[std::size_t(Item)].name = strName;
    ShowName(Item);
}

// Clears all rows before marking one, so listeners get an unchecked signal even for the row about
// to be checked. With three rows, Select(1, true) sends false for 0, 1 and 2, then true for 1,
// then SendItemSelect(1). An index out of range, or a grid with editing off, stops after the
// clearing; setRemoveFocus relies on this by passing -1.
void GridTabFile::Select(qint16 Index, bool raiseSelect) {
    for (qint16 i = 0; i <= LastIndex(); ++i) {
        GridFileRow& r = m_rows[std::size_t(i)];
        r.RowSelected = 0;
        r.fCheck = 0;
        SetBorder(i, false);
        ShowCheck(i, false);
        emit SendCheckFile(i, false);
    }
    if (!m_editEnable || Index < 0 || Index > LastIndex()) return;
    GridFileRow& r = m_rows[std::size_t(Index)];
    r.RowSelected = -1;
    r.fCheck = -1;
    SetBorder(Index, true);
    ShowCheck(Index, true);
    emit SendCheckFile(Index, true);
    if (raiseSelect) emit SendItemSelect(Index);
}

void GridTabFile::setSelection(qint16 Index) { Select(Index, true); }
void GridTabFile::SettaItemFocus(qint16 Item) { Select(Item, false); }
void GridTabFile::setRemoveFocus() { Select(-1, false); }

// Gives used rows consecutive slots: with rows 0, 2 and 3 used they land in slots 0, 1 and 2, and
// k, the last slot, is 2. Row index and screen position can therefore differ.
void GridTabFile::refreshGrid() {
    const bool always = m_initialising;
    int j = 0;
    for (qint16 i = 0; i <= LastIndex(); ++i) {
        QWidget* frame = m_controls[std::size_t(i)].Frame;
        const bool used = m_rows[std::size_t(i)].used != 0;
        if (used) {
            KitGeom::SetTop(frame, j * kRowHeight);
            ++j;
        }
        KitGeom::SetShown(frame, used, always);
    }
    const int k = j - 1;
    // The height follows the row count up to five rows: k = 2 gives 990, k = 4 or more gives 1650.
    // With no used row it is 1 rather than 0.
    const double baseH = k == -1                ? 1
                         : k > kVisibleRows - 2 ? kVisibleRows * kRowHeight
                                                : (k + 1) * kRowHeight;
    KitGeom::SetHeight(m_base, baseH);
    KitGeom::SetHeight(m_movable, (k + 1) * kRowHeight);
    // Runs after the base height is set, because the scroll bar copies that height.
    LayoutColumns(k);
    KitGeom::SetHeight(this, UiLayout::Height(m_base) + 60);
    emit AutoSizeGrid();
}

void GridTabFile::LayoutColumns(int k) {
    const bool scrolled = k >= kVisibleRows;
    const double width = scrolled ? kNarrowWidth : kFullWidth;
    KitGeom::SetWidth(m_base, width);
    KitGeom::SetWidth(m_movable, width);
    for (qint16 i = 0; i <= LastIndex(); ++i) {
        const RowControls& c = m_controls[std::size_t(i)];
        KitGeom::SetWidth(c.Frame, width);
        KitGeom::SetLeft(c.Frame, scrolled ? 30 : 0);
        KitGeom::SetWidth(c.Label, scrolled ? kLabelNarrow : kLabelWide);
        ShowName(i);  // the label's width changed
    }
    if (scrolled) {
        const QRectF base = UiLayout::Rect(m_base);
        KitGeom::SetRect(m_scroll, QRectF(kScrollLeft, base.top(), kScrollWidth, base.height()));
        // The value counts rows hidden above the top. Six used rows give k = 5 and a maximum of 1;
        // at 1 the 1980-high inner frame moves up 330 and its last row ends at the base's 1650.
        m_scroll->ScrollMax(k - (kVisibleRows - 1));
        // After rows go away the old position may exceed the new maximum and would leave blank
        // space below the last row.
        if (m_scroll->ScrollValue() > m_scroll->ScrollMax())
            m_scroll->ScrollValue(m_scroll->ScrollMax());
        KitGeom::SetShown(m_scroll, true);
        KitGeom::SetWidth(this, kScrollLeft + kScrollWidth + 30);
    } else {
        KitGeom::SetLeft(m_scroll, kScrollHidden);
        KitGeom::SetShown(m_scroll, false);
        if (m_scroll->ScrollValue() != 0) m_scroll->ScrollValue(0);
        KitGeom::SetWidth(this, width + 30);
    }
    MoveMovableFrame();
}

void GridTabFile::MoveMovableFrame() {
    KitGeom::SetTop(m_movable, m_scroll->ScrollValue() * -kRowHeight);
}

// Moves one row by the sign of IncDecr, whatever its size, and does nothing at either end.
void GridTabFile::ChangeVScroll(qint16 IncDecr) {
    const qint32 v = m_scroll->ScrollValue();
    if (IncDecr > 0 && v < m_scroll->ScrollMax())
        m_scroll->ScrollValue(v + 1);
    else if (IncDecr < 0 && v > 0)
        m_scroll->ScrollValue(v - 1);
    else
        return;
    MoveMovableFrame();
}

qint16 GridTabFile::RowOf(QObject* o) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].Label == o || m_controls[i].Check == o) return qint16(i);
    return -1;
}

// Qt delivers a double click as release, double click, release, so a double click on a name
// selects the row three times and stores once. On the check mark the double click itself is
// swallowed; the releases do the selecting.
bool GridTabFile::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    const qint16 i = RowOf(watched);
    if (i < 0 || !m_editEnable) return QWidget::eventFilter(watched, event);
    const bool onName = watched == m_controls[std::size_t(i)].Label;
    if (t == QEvent::MouseButtonRelease) {
        // A checked box cannot be unchecked by a click.
        if (onName || m_rows[std::size_t(i)].fCheck == 0) setSelection(i);
    } else if (onName) {
        // Selected before the store signal, so its listeners find this row already current.
        setSelection(i);
        emit SendStoreFile(i);
    }
    return true;
}

}  // namespace eqwizard
