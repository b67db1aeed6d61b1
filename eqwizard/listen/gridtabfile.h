// eqwizard/listen/gridtabfile.h — GridTabFile: the listen page's list of the stored corrections of
// one session. One row per file (check mark and name), one selected row at a time, a scroll bar
// from the sixth row on. It knows nothing of files: the host fills it with names and reacts to
// its events. Geometry in twips.
#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class PaintedScrollBar;

namespace eqwizard {

// One row as the grid keeps it; flags are 0 / -1.
struct GridFileRow {
    QString name;
    qint16 fCheck = 0;
    qint16 used = 0;
    qint16 RowEnabled = 0;
    qint16 RowSelected = 0;
};

// The host's copy of a listed file: its name and flags (0 / -1).
struct SessionFileRow {
    QString Name;
    qint16 fCheck = 0;
    qint16 RowAdded = 0;
    qint16 RowEnabled = 0;
    qint16 RowSelected = 0;  // the file loaded for listening
};

// The host's rows: LastRow counts the rows filled, CurrentRow the row selected last, MaxRow
// the last listed file (-1 for an empty session, Rows then holds one empty row).
struct SessionFileTable {
    std::vector<SessionFileRow> Rows{SessionFileRow{}};
    qint16 LastRow = -1;
    qint16 CurrentRow = -1;
    qint16 MaxRow = -1;
};

class GridTabFile : public QWidget {
    Q_OBJECT
public:
    explicit GridTabFile(QWidget* parent = nullptr);

    // Rows 0..nItemMax unused and unchecked, then row 0 used with an empty name; tEditEnable
    // false makes the grid display-only. Lays the grid out.
    void InitGrid(qint16 nItemMax, bool tEditEnable);
    // Selects row Index as a click does (events 3, then 2).
    void setSelection(qint16 Index);
    // Clears the selection and every check mark (event 3 with false for every row).
    void setRemoveFocus();
    void SettaFocus(qint16 Item) { Q_UNUSED(Item); }
    // Selects row Item without event 2.
    void SettaItemFocus(qint16 Item);
    // Re-lays out the rows, sizes the control and raises event 1.
    void refreshGrid();
    void RefreshName(qint16 Item, const QString& strName);
    // Fills row Item and marks it used; rows are added in order 0, 1, 2, ... No re-layout.
    void AddAllRowUsed(qint16 Item, const QString& strName, bool fCheck, bool RowEnabled,
                       bool RowSelected);
    void FinishAdd() { refreshGrid(); }
    // Back to one unused row 0; no re-layout.
    void RemoveAllRow();
    // One scroll step (-1 up, +1 down); nothing at the limits.
    void ChangeVScroll(qint16 IncDecr);

    // Read-only views for the host and tests.
    qint16 LastIndex() const { return qint16(m_rows.size()) - 1; }
    const GridFileRow& Row(qint16 i) const { return m_rows[std::size_t(i)]; }
    QLabel* LabelFile(qint16 i) const { return m_controls[std::size_t(i)].Label; }
    QLabel* ImgCheckBox(qint16 i) const { return m_controls[std::size_t(i)].Check; }
    QWidget* FrameRow(qint16 i) const { return m_controls[std::size_t(i)].Frame; }
    QColor RowBorder(qint16 i) const;
    QWidget* FrameBase() const { return m_base; }
    QWidget* MovableFrame() const { return m_movable; }
    PaintedScrollBar* ScrollBar() const { return m_scroll; }

signals:
    void AutoSizeGrid();                         // event 1
    void SendItemSelect(qint16 Item);            // event 2
    void SendCheckFile(qint16 Item, bool fval);  // event 3
    void SendStoreFile(qint16 Item);             // event 4

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowControls {
        QWidget* Frame = nullptr;  // paints the row's border (Frame)
        QLabel* Label = nullptr;
        QLabel* Check = nullptr;
    };
    void MakeRowControls(qint16 i);
    void ShowCheck(qint16 i, bool checked);
    void ShowName(qint16 i);
    void SetBorder(qint16 i, bool selected);
    void Select(qint16 Index, bool raiseSelect);
    void LayoutColumns(int k);
    void MoveMovableFrame();
    qint16 RowOf(QObject* o) const;

    std::vector<GridFileRow> m_rows;
    std::vector<RowControls> m_controls;
    bool m_editEnable = true;
    bool m_initialising = false;
    QWidget* m_base = nullptr;
    QWidget* m_movable = nullptr;
    PaintedScrollBar* m_scroll = nullptr;
};

}  // namespace eqwizard
