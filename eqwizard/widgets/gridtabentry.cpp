// GridTab: cell entry, validation, selection, the menus and the events they raise.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/fieldkeyfilter.h"
#include "eqwizard/widgets/gridparts.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/numtext.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "platform/msgbox.h"

namespace eqwizard {
namespace {
const QColor kNormalBorder{130, 129, 132};
const QColor kSelectedBorder{250, 160, 28};
}  // namespace

bool GridTab::IsNumber(const QString& text) const {
    return ParseNumberText(text, m_env ? m_env->DecimalSeparator() : QChar('.')).has_value();
}

// Text that does not parse reads as 0, so a caller that must tell a typed 0 from a bad entry asks
// IsNumber first.
double GridTab::Number(const QString& text) const {
    return ParseNumberText(text, m_env ? m_env->DecimalSeparator() : QChar('.')).value_or(0.0);
}

// The text after holding a numeric cell's value to its column's range.
QString GridTab::Clamped(int col, const QString& text) const {
    // A value inside the range returns exactly as typed, not reformatted, which lets WriteClamped
    // detect a limited value by comparing texts. With a range of 20 to 20000, "25000" becomes
    // "20000" while "1e3" stays "1e3".
    const double v = Number(text);
    const QChar sep = m_env ? m_env->DecimalSeparator() : QChar('.');
    QString out = text;
    if (v > m_colMax[col - 1]) out = NumberText(m_colMax[col - 1], sep);
    if (v < m_colMin[col - 1]) out = NumberText(m_colMin[col - 1], sep);
    return out;
}

// A negative Index passes the check and returns true, because SelectRow stops after clearing. The
// upper check is needed here, since SelectRow itself indexes m_rows without one.
bool GridTab::setSelection(qint16 Index) {
    if (Index > m_itemMax) {
        SelectRow(-1);
        return false;
    }
    SelectRow(Index);
    return true;
}

// Clears the selection flag and border of one row without raising an event. The keyboard focus is
// not touched.
bool GridTab::setRemoveFocus(qint16 Index) {
    if (!InRange(Index)) return false;
    m_rows[Index].RowSelected = 0;
    for (int c = 0; c < 3; ++c) m_rowFrames[Index]->SetBorder(c, kNormalBorder);
    return true;
}

bool GridTab::SettaFocus(qint16 Item) {
    if (!InRange(Item)) return false;
    QLineEdit* t = Cell(Item, 1);
    // A hidden or unfocusable cell cannot take the focus: the caller gets the failure.
    if (!t->isVisibleTo(this) || t->focusPolicy() == Qt::NoFocus) return false;
    t->setFocus(Qt::OtherFocusReason);
    return true;
}

// Every row is cleared before one is marked, so this leaves at most one row selected. With editing
// off it only clears and sends nothing. Selecting the row that is already selected raises the
// event again.
void GridTab::SelectRow(qint16 Index) {
    for (int i = 0; i <= m_itemMax; ++i) {
        m_rows[i].RowSelected = 0;
        for (int c = 0; c < 3; ++c) m_rowFrames[i]->SetBorder(c, kNormalBorder);
    }
    if (!m_editEnable || Index < 0) return;
    m_rows[Index].RowSelected = -1;
    for (int c = 0; c < 3; ++c) m_rowFrames[Index]->SetBorder(c, kSelectedBorder);
    emit SendItemSelect(Index);
}

// Works on the texts shown in the cells, not on the stored row, and copies them to the row only
// after every check has passed. Done is the only outcome that changes the stored row or raises
// CurveChanged.
GridTab::Commit GridTab::CommitRow(int r) {
    if (!m_editEnable) return Commit::Incomplete;
    auto complete = [this, r](int c) {
        const QString t = CellText(r, c);
        if (m_colType[c - 1] == 1) return !t.isEmpty();
        return !t.isEmpty() && IsNumber(t);
    };
    if (!complete(1)) return Commit::Incomplete;
    // In a smoothing row an empty or non-numeric stop gives Failed, not Incomplete, so this test
    // has to come before the check of column 2. A start of 500 with a stop of 200 is rewritten to
    // 200.
    if (m_kind == Kind::Smoothing) {
        if (!IsNumber(CellText(r, 2))) return Commit::Failed;
        if (Number(CellText(r, 2)) < Number(CellText(r, 1))) WriteCell(r, 1, CellText(r, 2));
    }
    if (!complete(2) || !complete(3)) return Commit::Incomplete;
    if (m_segmentGrid == 255 && Number(CellText(r, 2)) < Number(CellText(r, 1)))
        WriteCell(r, 1, CellText(r, 2));  // a start above the stop is lowered to the stop
    GridRow& row = m_rows[r];
    row.Col1 = CellText(r, 1);
    row.Col2 = CellText(r, 2);
    row.Col3 = CellText(r, 3);
    // Flags use -1 for true. Setting RowAdded here is what turns a row filled in by hand into one
    // in use.
    row.RowEnabled = row.RowAdded = row.RowSelected = -1;
    // The row is stored before the event, so a directly connected handler that reads Row(r) gets
    // the new values. The rows are counted again afterwards, which takes in what such a handler
    // changed.
    emit CurveChanged(qint16(r), row.Col1, row.Col2, row.Col3);
    ApplyButtonRule(RowsInUse());
    return Commit::Done;
}

// Serves refused keys as well as refused commits, so one wrong character drops the whole
// uncommitted entry: typing x after 12 in a cell that stores 100 brings back 100.
void GridTab::WrongValue(int row, int col) {
    Platform::MsgBox(m_env ? m_env->Text(QStringLiteral("StrWrongValue")) : QString(),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::None, QString());
    WriteCell(row, col, StoredText(row, col));
    // The next key starts a new entry instead of adding to the text put back.
    Cell(row, col)->selectAll();
}

void GridTab::WriteClamped(int row, int col, const QString& text) {
    const QString limited = Clamped(col, text);
    WriteCell(row, col, limited);
    if (limited == text) return;
    Platform::MsgBox((m_env ? m_env->Text(QStringLiteral("StrValueLimited")) : QString()) +
                         QLatin1Char(' ') + limited,
                     Platform::MsgButtons::Ok, Platform::MsgIcon::None, QString());
}

// Enter reports a bad number with a message, where LeaveCell restores the stored text silently.
// Text equal to the stored one is not committed, and an incomplete row keeps the typed text on
// show.
void GridTab::CommitByKey(int row, int col) {
    const QString text = CellText(row, col);
    if (!IsNumber(text)) {
        WrongValue(row, col);
        return;
    }
    WriteClamped(row, col, text);
    if (CellText(row, col) != StoredText(row, col) && CommitRow(row) == Commit::Failed)
        WrongValue(row, col);
}

void GridTab::LeaveCell(int row, int col) {
    if (!m_editEnable) return;
    // Menu columns skip the number check because captions such as "OFF" or "1/3" would fail it and
    // be replaced.
    if (m_colType[col - 1] == 0) {
        const QString text = CellText(row, col);
        if (!IsNumber(text)) {
            WriteCell(row, col, StoredText(row, col));
            return;
        }
        WriteClamped(row, col, text);
    }
    // After a commit by Enter the cell equals its stored text, so leaving it does not report the
    // same change twice.
    if (CellText(row, col) == StoredText(row, col)) return;
    // Without this guard a new smoothing row would lose its start: with "100" typed and the stop
    // still empty, CommitRow returns Failed and the last line would write the stored text over the
    // 100.
    const bool guarded = (col == 1 && m_kind == Kind::Smoothing) ||
                         (col == 2 && m_kind == Kind::Bandwidth) ||
                         (col == 3 && m_kind == Kind::Smoothing);
    if (guarded) {
        for (int c = 1; c <= 3; ++c)
            if (CellText(row, c).isEmpty()) return;  // the edit stays shown, uncommitted
    }
    if (CommitRow(row) == Commit::Failed) WriteCell(row, col, StoredText(row, col));
}

// Setting consumed makes eventFilter swallow the key, so the line edit never sees it. Keys are
// only screened one at a time; an entry such as "1-2" or "1.2.3" gets through and is refused by
// IsNumber at commit.
void GridTab::OnKey(int row, int col, QKeyEvent* e, bool& consumed) {
    consumed = false;
    if (!m_editEnable || m_colType[col - 1] != 0) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        consumed = true;
        CommitByKey(row, col);
        return;
    }
    // Keys that type nothing (arrows, Delete), Backspace and the Ctrl editing keys (select all,
    // copy, paste, cut, undo) stay the cell's own.
    const qint16 code = KeyAsciiOf(*e);
    if (code < 0x20) return;
    const QChar k(code);
    // QChar::isDigit also accepts the digits of other scripts, hence the additional limit to
    // ASCII.
    if (k.isDigit() && k.unicode() < 128) return;
    if (k == '-' && (col == 2 || (col == 3 && m_segmentGrid == 255))) return;
    if (k == '.' || k == ',') {
        consumed = true;
        // Both keys type the configured separator: with the decimal comma set, pressing the point
        // inserts a comma. The key itself is consumed, or its own character would be added as
        // well.
        Cell(row, col)->insert(QString(m_env ? m_env->DecimalSeparator() : QChar('.')));
        return;
    }
    consumed = true;  // the typed key is discarded
    WrongValue(row, col);
}

void GridTab::CellMouseDown(int row, int col) {
    if (!m_editEnable) return;
    // The row is selected before the menu opens, so the host hears of the row before any menu
    // choice.
    SelectRow(qint16(row));
    if (col >= 2 && m_colType[col - 1] == 1) PopupMenuFor(row, col);
}

void GridTab::PopupMenuFor(int row, int col) {
    // The menu's answer arrives later with an item index alone, so the row it belongs to is
    // remembered here.
    m_menuRow = qint16(row);
    // Control coordinates: the scroll position is not part of Y.
    const QRectF cell = CellRect(row, col);
    const double x = cell.left();
    const double y = cell.top() + cell.height() + RowRect(row).top() + 300;
    QMenu* menu = col == 2 ? m_bwMenu : m_smoothMenu;
    if (!menu) {
        qWarning("eqwizard: grid menu not set");
        return;
    }
    SharedMenus::Popup(menu, mapToGlobal(QPoint(UiLayout::Px(x), UiLayout::Px(y))), m_gridType);
}

void GridTab::BWCorrMenuItemSelected(qint16 Index) {
    // The row is checked again because the grid's range may have changed since the menu was
    // opened.
    if (Index < 0 || Index >= m_bwTexts.size() || !InRange(m_menuRow)) return;
    WriteCell(m_menuRow, 2, m_bwTexts[Index]);
    // Choosing the caption already stored raises no event. If the row is incomplete, the choice
    // stays visible in the cell and is committed with a later edit.
    if (m_bwTexts[Index] != m_rows[m_menuRow].Col2) CommitRow(m_menuRow);
}

void GridTab::SmothingOctMenuItemSelected(qint16 Index) {
    if (Index < 0 || Index >= m_smoothTexts.size() || !InRange(m_menuRow)) return;
    WriteCell(m_menuRow, 3, m_smoothTexts[Index]);
    // A smoothing row whose stop is not a number yet is incomplete: the choice stays shown,
    // uncommitted, with no message.
    if (m_smoothTexts[Index] != m_rows[m_menuRow].Col3) CommitRow(m_menuRow);
}

// Matches the text boxes by pointer and gives a row from 0 and a column from 1. On false, row and
// col keep their values.
bool GridTab::Locate(QObject* o, int& row, int& col) const {
    for (int i = 0; i < int(m_rowFrames.size()); ++i)
        for (int c = 0; c < 3; ++c)
            if (m_rowFrames[i]->Text[c] == o) {
                row = i;
                col = c + 1;
                return true;
            }
    return false;
}

bool GridTab::eventFilter(QObject* watched, QEvent* event) {
    int row = 0, col = 0;
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (!Locate(watched, row, col)) break;
            bool consumed = false;
            OnKey(row, col, dynamic_cast<QKeyEvent*>(event), consumed);
            // Only consumed keys stop here; other events go on to the cell, which still handles
            // its caret, selection and focus.
            if (consumed) return true;
            break;
        }
        case QEvent::MouseButtonPress:
            if (Locate(watched, row, col)) CellMouseDown(row, col);
            break;
        case QEvent::MouseButtonRelease:
            // A click in column 1 therefore raises SendItemSelect twice, on press and on release,
            // and a click in another column once.
            if (Locate(watched, row, col) && col == 1 && m_editEnable) SelectRow(qint16(row));
            break;
        case QEvent::FocusOut: {
            // Only a move of the focus to another control leaves the cell; a popup menu, a
            // message box or another application taking the focus does not.
            const auto reason = dynamic_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
            if (Locate(watched, row, col)) LeaveCell(row, col);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace eqwizard
