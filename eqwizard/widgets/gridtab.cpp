// GridTab: construction, row writers, layout and scrolling.
#include "eqwizard/widgets/gridtab.h"

#include <QLabel>
#include <QLineEdit>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/gridparts.h"
#include "eqwizard/widgets/kitgeom.h"
#include "platform/scrolledview.h"

namespace eqwizard {
namespace {
// These sizes are twips. The row height is also the scroll step: each unit of the scroll bar moves
// the rows by 330.
constexpr double kRowHeight = 330;
constexpr double kRowAreaTop = 300;
constexpr double kControlWidth = 3225;
// A read-only grid shows no button strip and ends this far below its rows.
constexpr double kReadOnlyBottomGap = 105;
const QColor kFrameBack{32, 32, 32};
const QColor kTitleBack{100, 100, 100};
const QColor kBtnFill{100, 100, 100};
const QColor kBtnBorder{82, 99, 131};
const QColor kAutoActive{250, 160, 28};

// Left edges inside a row, by column. The titles reuse kShapeLeft, which keeps them in line with
// the cell frames below.
constexpr double kShapeLeft[3] = {15, 1045, 2100};
constexpr double kTextLeft[3] = {30, 1080, 2130};
constexpr double kTextTop[3] = {30, 45, 30};

QWidget* MakeFrame(QWidget* parent, const QColor& back) {
    auto* f = new QWidget(parent);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, back);
    f->setPalette(pal);
    return f;
}

using KitGeom::SetRect;
using KitGeom::SetShown;
}  // namespace

// Builds the fixed parts only; the row frames come from InitGrid, so the row and cell methods need
// that call first. The movable frame is a child of the base frame, which clips it: scrolling
// shifts the movable frame upwards and the base frame shows at most five rows of it.
GridTab::GridTab(const KitEnv* env, QWidget* parent) : QWidget(parent), m_env(env) {
    m_frameTitle = MakeFrame(this, kFrameBack);
    for (auto*& l : m_titles) {
        l = new QLabel(m_frameTitle);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, kTitleBack);
        l->setPalette(pal);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(UiLayout::DesignFont(9.75, true));
    }
    m_frameBase = MakeFrame(this, kFrameBack);
    m_movableFrame = MakeFrame(m_frameBase, kFrameBack);
    m_scroll = new PaintedScrollBar(this);
    Platform::MarkScrolledView(m_frameBase, m_scroll);
    // The scroll value is the number of rows hidden above the view: value 2 puts the movable
    // frame's top at -660.
    connect(m_scroll, &PaintedScrollBar::ValueChanged, this,
            [this](qint32 v) { SetMovableFrameTop(-kRowHeight * v); });
    connect(m_scroll, &PaintedScrollBar::ValueScrollChanged, this,
            [this] { SetMovableFrameTop(-kRowHeight * m_scroll->ScrollValue()); });
    m_frameBtn = MakeFrame(this, kFrameBack);
    const QString captions[3] = {QStringLiteral("ADD"), QStringLiteral("REMOVE"),
                                 QStringLiteral("AUTO")};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new GridButton(captions[i], m_frameBtn);
        connect(m_buttons[i], &GridButton::Clicked, this, [this, i] {
            // A click only asks: no row changes here. The receiver of the signal has to call
            // AddRow or RemoveRow for the grid to change.
            if (!m_editEnable) return;
            if (i == 0) emit SendAddRow();
            if (i == 1) emit SendRemoveRow();
            if (i == 2) emit SendAutoCorr();
        });
    }
}

void GridTab::SetMenus(QMenu* bandwidthMenu, QMenu* smoothingMenu) {
    m_bwMenu = bandwidthMenu;
    m_smoothMenu = smoothingMenu;
}

void GridTab::SetMenuTexts(const QStringList& bandwidthTexts, const QStringList& smoothingTexts) {
    m_bwTexts = bandwidthTexts;
    m_smoothTexts = smoothingTexts;
}

QWidget* GridTab::ColumnTitle(int col) const { return m_titles[std::size_t(col - 1)]; }

QString GridTab::OffText() const { return m_env ? m_env->Text(QStringLiteral("StrOFF")) : QString(); }

// Sets up the table in a fixed order: row data, titles, column types and limits, buttons, row
// frames, the default first row, then one full refresh. Rows are numbered 0..nItemMax, so nItemMax
// = 9 gives ten slots.
void GridTab::InitGrid(qint16 nItemMax, const QString& TitleCol1, const QString& TitleCol2,
                       const QString& TitleCol3, qint16 TypeCol1, qint16 TypeCol2,
                       qint16 TypeCol3, qint16 /*nbtns*/, double tCol1Max, double tCol1Min,
                       double tCol2Max, double tCol2Min, double tCol3Max, double tCol3Min,
                       qint16 tGridType, const QString& tooltip1, const QString& tooltip2,
                       const QString& tooltip3, bool tEditEnable) {
    m_rows.assign(std::size_t(std::max<qint16>(nItemMax, 0)) + 1, GridRow{});
    // While this is set, the layout code writes each position and visibility without first
    // comparing it with the present one.
    m_initialising = true;
    const QString titles[3] = {TitleCol1, TitleCol2, TitleCol3};
    const QString tips[3] = {tooltip1, tooltip2, tooltip3};
    for (int c = 0; c < 3; ++c) {
        m_titles[c]->setText(titles[c]);
        m_titles[c]->setToolTip(tips[c]);
    }
    UiLayout::Place(m_frameTitle, 0, 0, 3250, 295);

    m_colType = {TypeCol1, TypeCol2, TypeCol3};
    m_colMax = {tCol1Max, tCol2Max, tCol3Max};
    m_colMin = {tCol1Min, tCol2Min, tCol3Min};
    // Type 255 is split in two: the grid acts as type 0, and m_segmentGrid keeps the 255.
    m_gridType = tGridType == 255 ? qint16(0) : tGridType;
    m_segmentGrid = tGridType == 255 ? qint16(255) : qint16(0);
    // Column 3 is tested first, so a grid with type 1 in both columns 2 and 3 is a smoothing grid.
    m_kind = TypeCol3 == 1 ? Kind::Smoothing : TypeCol2 == 1 ? Kind::Bandwidth : Kind::Plain;

    const QString addText = m_env && m_env->Language == 1 ? QStringLiteral("添加")
                                                          : QStringLiteral("ADD");
    m_buttons[0]->SetCaption(addText);
    m_buttons[1]->SetCaption(m_env ? m_env->Text(QStringLiteral("StrRemoveuc")) : QString());
    m_buttons[2]->SetCaption(QStringLiteral("AUTO"));
    UiLayout::Place(m_buttons[0], 1050, 0, 1020, 285);
    UiLayout::Place(m_buttons[1], 2100, 0, 1095, 285);
    UiLayout::Place(m_buttons[2], 15, 0, 1005, 285);
    m_buttons[2]->hide();  // AUTO stays hidden in every grid
    UiLayout::Place(m_frameBtn, 0, 0, 3250, 315);

    m_rowFrames.clear();
    for (int i = 0; i <= nItemMax; ++i) {
        auto* row = new GridRowFrame(m_movableFrame);
        UiLayout::Place(row, 0, 0, kControlWidth, kRowHeight);
        for (int c = 0; c < 3; ++c) {
            QLineEdit* t = row->Text[c];
            // Only columns of type 0 can be typed in. The others are read-only but still take
            // focus on a click, and their events pass through the grid's filter as well.
            const bool numeric = m_colType[c] == 0;
            t->setReadOnly(!numeric);
            t->setFocusPolicy(numeric ? Qt::StrongFocus : Qt::ClickFocus);
            t->installEventFilter(this);
        }
        m_rowFrames.push_back(row);
    }
    m_itemMax = nItemMax;
    m_scroll->Initialize(100, 0, 0, true, 200);

    // Has to follow the loop above, because it writes into the cells of row frame 0.
    DefaultFirstRow();

    m_editEnable = tEditEnable;
    // Comes after the set-up by column type, so that it overrides the typing and focus allowed
    // there.
    if (!m_editEnable) {
        for (GridRowFrame* row : m_rowFrames) {
            for (QLineEdit* t : row->Text) {
                t->setReadOnly(true);
                t->setFocusPolicy(Qt::NoFocus);
            }
            // The frame takes no input at all; its cells keep their normal look.
            row->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    // Needs m_editEnable already set, since that decides whether the button strip shows and how
    // high the grid is, and needs m_initialising still on, so that the first layout is written in
    // full.
    refreshGrid();
    m_initialising = false;
}

// Fills slot 0 so that a new grid starts with one row in use. A plain grid's row is blank and not
// enabled, which ApplyButtonRule takes as not yet committed: ADD on, REMOVE off.
void GridTab::DefaultFirstRow() {
    GridRow& r = m_rows[0];
    switch (m_kind) {
        case Kind::Smoothing:
            // Stored as the full band, shown as the audible band: its first commit is a change.
            r = GridRow{QStringLiteral("0"), QStringLiteral("24000"), OffText(), -1, -1, -1};
            WriteCell(0, 1, QStringLiteral("20"));
            WriteCell(0, 2, QStringLiteral("20000"));
            WriteCell(0, 3, r.Col3);
            break;
        case Kind::Bandwidth:
            r = GridRow{QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"),
                        -1, -1, -1};
            for (int c = 1; c <= 3; ++c) WriteCell(0, c, StoredText(0, c));
            break;
        case Kind::Plain:
            r = GridRow{QString(), QString(), QString(), -1, 0, 0};
            for (int c = 1; c <= 3; ++c) WriteCell(0, c, QString());
            break;
    }
}

// Counts the flagged slots. The result equals the last used index plus one only while the used
// slots have no gap.
int GridTab::RowsInUse() const {
    int n = 0;
    for (const GridRow& r : m_rows)
        if (r.RowAdded) ++n;
    return n;
}

// Brings the whole view in line with m_rows: row positions, frame heights, buttons, columns,
// scroll bar and the grid's own size. Code that changes the RowAdded or RowEnabled flags has to
// call it afterwards, as the row writers do not.
void GridTab::refreshGrid() {
    const bool always = m_initialising;
    const int n = RowsInUse();
    int pos = 0;
    for (int i = 0; i <= m_itemMax; ++i) {
        GridRowFrame* row = m_rowFrames[i];
        if (m_rows[i].RowAdded) {
            QRectF r = UiLayout::Rect(row);
            // pos counts used rows only, so a free slot leaves no gap: with slots 0 and 2 in use,
            // their tops are 0 and 330.
            r.moveTop(kRowHeight * pos++);
            SetRect(row, r, always);
            SetShown(row, true, always);
        } else {
            SetShown(row, false, always);
        }
    }
    // An empty table still keeps the height of one row, and from five rows on the height stays at
    // 1650; further rows are reached by scrolling.
    const double baseHeight = n == 0 ? kRowHeight : n >= 5 ? 5 * kRowHeight : kRowHeight * n;
    QRectF base = UiLayout::Rect(m_frameBase);
    base.setTop(kRowAreaTop);
    base.setLeft(0);
    base.setHeight(baseHeight);
    SetRect(m_frameBase, base, always);
    QRectF mobile = UiLayout::Rect(m_movableFrame);
    mobile.setHeight(kRowHeight * n);
    SetRect(m_movableFrame, mobile, always);
    QRectF btn = UiLayout::Rect(m_frameBtn);
    btn.moveTop(base.top() + base.height() + 120);
    SetRect(m_frameBtn, btn, always);
    SetShown(m_frameBtn, m_editEnable, always);
    ApplyButtonRule(n);
    // Must follow the height changes above: the scroll bar takes its top and height from the base
    // frame.
    LayoutColumns(n);
    // With three rows the strip starts at 300 + 990 + 120 = 1410 and is 315 high, so an editable
    // grid is 1845 twips high; a read-only one is 300 + 990 + 105 = 1395.
    m_height = m_editEnable ? btn.top() + btn.height() + 120
                            : base.top() + base.height() + kReadOnlyBottomGap;
    const QSize want(UiLayout::Px(kControlWidth), UiLayout::Px(m_height));
    if (always || size() != want) resize(want);
    // Sent on each refresh, even when the size stayed the same.
    emit AutoSizeGrid();
}

// n is a count and m_itemMax an index, so the table is full when n - 1 reaches m_itemMax: the
// tenth row for m_itemMax = 9. A single row that is not enabled cannot be removed.
void GridTab::ApplyButtonRule(int n) {
    if (n <= 1 && !m_rows[0].RowEnabled)
        SetButtons(true, false);
    else if (n - 1 >= m_itemMax)
        SetButtons(false, true);
    else
        SetButtons(true, true);
}

void GridTab::SetButtons(bool addEnabled, bool removeEnabled) {
    // A new row goes after the last one in use, so ADD is off while the last slot is in use:
    // no row is ever added past the table's end.
    if (!m_rows.empty() && m_rows[m_itemMax].RowAdded) addEnabled = false;
    m_buttons[0]->SetClickable(addEnabled);
    m_buttons[1]->SetClickable(removeEnabled);
}

// From six rows on, the scroll bar appears and the base frame and third column become narrower to
// make room for it. The bar's right edge is then 3030 + 165 = 3195, inside the control width of
// 3225.
void GridTab::LayoutColumns(int n) {
    const bool always = m_initialising;
    const double titleWidth[3] = {1005, 1020, 1095};
    for (int c = 0; c < 3; ++c) SetRect(m_titles[c], QRectF(kShapeLeft[c], 30, titleWidth[c], 225), always);
    QRectF btn = UiLayout::Rect(m_frameBtn);
    btn.moveLeft(0);
    SetRect(m_frameBtn, btn, always);

    const bool scrolling = n >= 6;
    QRectF base = UiLayout::Rect(m_frameBase);
    base.setWidth(scrolling ? 2985 : 3225);
    SetRect(m_frameBase, base, always);
    QRectF mobile = UiLayout::Rect(m_movableFrame);
    mobile.setWidth(base.width());
    SetRect(m_movableFrame, mobile, always);

    const double textWidth[3] = {965, 965, scrolling ? 840.0 : 1035.0};
    const double shapeWidth[3] = {1005, 1020, scrolling ? 880.0 : 1095.0};
    for (GridRowFrame* row : m_rowFrames) {
        for (int c = 0; c < 3; ++c) {
            SetRect(row->Text[c], QRectF(kTextLeft[c], kTextTop[c], textWidth[c], 240), always);
            const QRectF shape(kShapeLeft[c], 0, shapeWidth[c], 315);
            // The cell frame is painted by the row, not a widget of its own, so a new rectangle
            // shows only after update.
            if (always || row->Shape[c] != shape) {
                row->Shape[c] = shape;
                row->update();
            }
        }
    }

    QRectF bar = UiLayout::Rect(m_scroll);
    bar.setWidth(165);
    if (scrolling) {
        bar.moveLeft(3030);
        bar.moveTop(base.top());
        bar.setHeight(base.height());
        SetRect(m_scroll, bar, always);
        SetShown(m_scroll, true, always);
        // The highest useful scroll value: with eight rows it is 3, which leaves the last five in
        // view.
        const qint32 top = n - 5;
        if (m_initialising) {
            m_scroll->ScrollValue(top);
            m_scroll->ScrollMax(top);
        } else {
            // After a removal the value is pulled back before the maximum drops: going from eight
            // rows to seven while scrolled to 3 moves it to 2.
            if (m_scroll->ScrollValue() > top) m_scroll->ScrollValue(top);
            if (m_scroll->ScrollMax() != top) m_scroll->ScrollMax(top);
        }
        // Places the frame directly, so the position is right even if the bar's value did not
        // change and it sent no signal.
        SetMovableFrameTop(-kRowHeight * m_scroll->ScrollValue());
    } else {
        // Parks the hidden bar far to the right of the 3225-wide control.
        bar.moveLeft(12730);
        SetRect(m_scroll, bar, always);
        SetShown(m_scroll, false, always);
        if (always || m_scroll->ScrollValue() != 0) m_scroll->ScrollValue(0);
        SetMovableFrameTop(0);
    }
}

void GridTab::SetMovableFrameTop(double top) {
    QRectF r = UiLayout::Rect(m_movableFrame);
    if (!m_initialising && r.top() == top) return;
    r.moveTop(top);
    UiLayout::Place(m_movableFrame, r.left(), r.top(), r.width(), r.height());
}

// Moves one row per call, whatever the size of IncDecr; zero, or a step past either end, does
// nothing.
void GridTab::ChangeVScroll(qint16 IncDecr) {
    qint32 v = m_scroll->ScrollValue();
    if (IncDecr < 0 && v >= 1)
        --v;
    else if (IncDecr >= 1 && v < m_scroll->ScrollMax())
        ++v;
    else
        return;
    m_scroll->ScrollValue(v);
    SetMovableFrameTop(-kRowHeight * v);
}

// Changes only the shown text, not m_rows; row counts from 0 and col from 1. Equal text is not
// written again, because setText would move the caret and drop the selection and undo history.
void GridTab::WriteCell(int row, int col, const QString& text) {
    QLineEdit* t = m_rowFrames[row]->Text[col - 1];
    if (t->text() != text) t->setText(text);
}

QString GridTab::StoredText(int row, int col) const {
    const GridRow& r = m_rows[row];
    return col == 1 ? r.Col1 : col == 2 ? r.Col2 : r.Col3;
}

// Finds the focused cell whose text differs from the stored one, that is, an entry not yet
// committed. With RestoreTypedValue, a caller can carry it across a rewrite of the rows, which
// would otherwise replace it.
std::optional<GridTab::TypedValue> GridTab::ValueBeingTyped() const {
    for (int row = 0; row <= m_itemMax; ++row)
        for (int col = 1; col <= 3; ++col) {
            const QLineEdit* t = Cell(row, col);
            if (t->hasFocus() && t->text() != StoredText(row, col))
                return TypedValue{row, col, t->text()};
        }
    return std::nullopt;
}

void GridTab::RestoreTypedValue(const TypedValue& v) {
    // The entry is dropped if its row is no longer in use. Otherwise only the cell is written, so
    // the value still counts as uncommitted.
    if (!InRange(v.Row) || m_rows[v.Row].RowAdded == 0) return;
    WriteCell(v.Row, v.Col, v.Text);
}

// Writes the shown and the stored text together, so the two agree afterwards. The row's flags stay
// as they were, and an index out of range changes nothing.
bool GridTab::RefreshRow(qint16 Item, const QString& strCol1, const QString& strCol2,
                         const QString& strCol3) {
    if (!InRange(Item)) return false;
    WriteCell(Item, 1, strCol1);
    WriteCell(Item, 2, strCol2);
    WriteCell(Item, 3, strCol3);
    GridRow& r = m_rows[Item];
    r.Col1 = strCol1;
    r.Col2 = strCol2;
    r.Col3 = strCol3;
    return true;
}

// Sets texts and flags but does no layout, so a caller can fill many rows and then call
// refreshGrid once.
bool GridTab::AddAllRowUsed(qint16 Item, const QString& strCol1, const QString& strCol2,
                            const QString& strCol3, bool RowAdded, bool RowEnabled,
                            bool RowSelected) {
    if (!RefreshRow(Item, strCol1, strCol2, strCol3)) return false;
    GridRow& r = m_rows[Item];
    r.RowAdded = Flag(RowAdded);
    r.RowEnabled = Flag(RowEnabled);
    r.RowSelected = Flag(RowSelected);
    return true;
}

bool GridTab::AddRow(qint16 Item, const QString& strCol1, const QString& strCol2,
                     const QString& strCol3, bool RowAdded, bool RowEnabled, bool RowSelected) {
    if (!AddAllRowUsed(Item, strCol1, strCol2, strCol3, RowAdded, RowEnabled, RowSelected))
        return false;
    // Must come before SetButtons below, because the refresh sets the buttons by ApplyButtonRule
    // and would undo that choice.
    refreshGrid();
    const int n = RowsInUse();
    // Replaces the button rule, so a single uncommitted row can be removed after an add.
    SetButtons(n - 1 < m_itemMax, true);
    // The refresh has already raised the bar's maximum to n - 5, which makes room for the step:
    // the sixth row sets the maximum to 1 and the value goes from 0 to 1.
    if (n - 1 > 4 && n - 1 < m_itemMax) {
        // Brings a new last row into view.
        m_scroll->ScrollValue(m_scroll->ScrollValue() + 1);
        SetMovableFrameTop(-kRowHeight * m_scroll->ScrollValue());
    }
    return true;
}

// Clears the slot where it stands: later rows keep their index, and the view does not close the
// gap until refreshGrid runs.
bool GridTab::RemoveRowNotUsed(qint16 RemoveItem) {
    if (!InRange(RemoveItem)) return false;
    m_rows[RemoveItem] = GridRow{};
    for (int c = 1; c <= 3; ++c) WriteCell(RemoveItem, c, QString());
    return true;
}

// Clears one slot or all of them, refreshes, and then puts a default row back in slot 0 if the
// table ran empty. The button states set at the end replace those of the refresh.
bool GridTab::RemoveRow(bool fRemoveAll, qint16 RemoveItem) {
    if (!fRemoveAll && !InRange(RemoveItem)) return false;
    if (fRemoveAll) {
        for (qint16 i = 0; i <= m_itemMax; ++i) RemoveRowNotUsed(i);
    } else {
        RemoveRowNotUsed(RemoveItem);
    }
    refreshGrid();
    const int n = RowsInUse();
    switch (m_kind) {
        case Kind::Smoothing:
        case Kind::Bandwidth:
            if (n == 0) {
                const QString c1 = m_kind == Kind::Smoothing ? QStringLiteral("0") : QStringLiteral("1000");
                const QString c2 = m_kind == Kind::Smoothing ? QStringLiteral("24000") : QStringLiteral("1/3");
                const QString c3 = m_kind == Kind::Smoothing ? OffText() : QStringLiteral("100");
                // This row is shown exactly as stored, so a smoothing grid reads 0 and 24000 here,
                // not the 20 and 20000 that DefaultFirstRow shows.
                AddAllRowUsed(0, c1, c2, c3, true, true, true);
                refreshGrid();  // the restored default row is shown at once
                // Needed after the refresh: the restored row counts as enabled, so ApplyButtonRule
                // has just switched REMOVE on.
                SetButtons(true, false);
            } else {
                // ADD is only requested here; SetButtons still refuses it while the last slot is
                // in use.
                SetButtons(true, true);
            }
            break;
        case Kind::Plain:
            // The blank row is written back with RowEnabled off, so the grid again waits for its
            // first committed values.
            if (n <= 1 && !m_rows[0].RowEnabled) {
                AddAllRowUsed(0, QString(), QString(), QString(), true, false, false);
                refreshGrid();
                SetButtons(true, false);
            } else {
                SetButtons(true, true);
            }
            break;
    }
    return true;
}

// Changes the look only. The fill colour is also the state that AutoActive reads back, so
// kAutoActive must stay different from kBtnFill.
void GridTab::BtnAutoCorr(bool flag) {
    if (flag)
        m_buttons[2]->SetLook(kAutoActive, kAutoActive);
    else
        m_buttons[2]->SetLook(kBtnFill, kBtnBorder);
}

// The accessors from here on do no range check: row must be 0..m_itemMax and col 1..3, after
// InitGrid.
QLineEdit* GridTab::Cell(int row, int col) const { return m_rowFrames[row]->Text[col - 1]; }
QString GridTab::CellText(int row, int col) const { return Cell(row, col)->text(); }
QColor GridTab::CellBorder(int row, int col) const { return m_rowFrames[row]->Border[col - 1]; }
// isHidden reports the row's own state, so this also works while the grid itself is not on screen.
bool GridTab::RowShown(int row) const { return !m_rowFrames[row]->isHidden(); }
// Measured inside the movable frame, so scrolling does not change it.
QRectF GridTab::RowRect(int row) const { return UiLayout::Rect(m_rowFrames[row]); }
QRectF GridTab::CellRect(int row, int col) const { return UiLayout::Rect(Cell(row, col)); }
QRectF GridTab::ShapeRect(int row, int col) const { return m_rowFrames[row]->Shape[col - 1]; }
QRectF GridTab::FrameBaseRect() const { return UiLayout::Rect(m_frameBase); }
QRectF GridTab::MovableFrameRect() const { return UiLayout::Rect(m_movableFrame); }
QRectF GridTab::FrameBtnRect() const { return UiLayout::Rect(m_frameBtn); }
QRectF GridTab::ScrollBarRect() const { return UiLayout::Rect(m_scroll); }
bool GridTab::AddEnabled() const { return m_buttons[0]->Clickable(); }
bool GridTab::RemoveEnabled() const { return m_buttons[1]->Clickable(); }
bool GridTab::AutoActive() const { return m_buttons[2]->Fill() == kAutoActive; }
QWidget* GridTab::ButtonWidget(int i) const { return m_buttons[i]; }

}  // namespace eqwizard
