// eqwizard/widgets/gridtab.h — GridTab: the tool's three-column parameter table. It keeps its own
// copy of the rows, lays them out (scrolling from the sixth row in use), filters and validates
// typed numbers and reports to the host by six numbered events; which rows exist is the host's.
#pragma once
#include <QColor>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "eqwizard/widgets/gridrow.h"
#include "eqwizard/widgets/kitenv.h"

class QLabel;
class PaintedScrollBar;
class QLineEdit;
class QMenu;

namespace eqwizard {

class GridRowFrame;
class GridButton;

class GridTab : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Plain, Bandwidth, Smoothing };
    // Outcome of a row commit: stored and reported, stopped at an incomplete cell, or failed
    // (a smoothing row whose stop is not a number).
    enum class Commit { Done, Incomplete, Failed };

    // env: the host's language and decimal-comma settings, read at each use (not owned).
    explicit GridTab(const KitEnv* env, QWidget* parent = nullptr);

    // The host's two shared popup menus (not owned): bandwidth (column 2) and smoothing
    // fraction (column 3). The menu choice comes back through the *MenuItemSelected members.
    void SetMenus(QMenu* bandwidthMenu, QMenu* smoothingMenu);
    // Captions of the menu items by index; the defaults are the tool's fixed steps.
    void SetMenuTexts(const QStringList& bandwidthTexts, const QStringList& smoothingTexts);

    // Builds the grid once; nbtns is accepted and not used. Column types: 0 numeric, 1 menu.
    // tGridType 0 magnitude, 1 phase, 255 target segments.
    void InitGrid(qint16 nItemMax, const QString& TitleCol1, const QString& TitleCol2,
                  const QString& TitleCol3, qint16 TypeCol1, qint16 TypeCol2, qint16 TypeCol3,
                  qint16 nbtns, double tCol1Max, double tCol1Min, double tCol2Max,
                  double tCol2Min, double tCol3Max, double tCol3Min, qint16 tGridType,
                  const QString& tooltip1, const QString& tooltip2, const QString& tooltip3,
                  bool tEditEnable);

    // Members returning bool fail (false) on a row index outside 0..ItemMax before changing
    // anything; setSelection above ItemMax clears every selection look first.
    bool setSelection(qint16 Index);  // -1 clears the selection looks without an event
    bool setRemoveFocus(qint16 Index);
    void refreshGrid();
    bool SettaFocus(qint16 Item);
    bool RefreshRow(qint16 Item, const QString& strCol1, const QString& strCol2,
                    const QString& strCol3);
    bool AddAllRowUsed(qint16 Item, const QString& strCol1, const QString& strCol2,
                       const QString& strCol3, bool RowAdded, bool RowEnabled, bool RowSelected);
    bool AddRow(qint16 Item, const QString& strCol1, const QString& strCol2,
                const QString& strCol3, bool RowAdded, bool RowEnabled, bool RowSelected);
    bool RemoveRowNotUsed(qint16 RemoveItem);
    bool RemoveRow(bool fRemoveAll, qint16 RemoveItem);
    void BtnAutoCorr(bool flag);
    void BWCorrMenuItemSelected(qint16 Index);
    void SmothingOctMenuItemSelected(qint16 Index);
    void ChangeVScroll(qint16 IncDecr);  // one row up (negative) or down (positive)

    // State for hosts and tests.
    Kind GridKind() const { return m_kind; }
    qint16 ItemMax() const { return m_itemMax; }
    const GridRow& Row(int i) const { return m_rows[i]; }
    int RowsInUse() const;
    QLineEdit* Cell(int row, int col) const;  // col 1..3
    QString CellText(int row, int col) const;
    QColor CellBorder(int row, int col) const;
    bool RowShown(int row) const;
    QRectF RowRect(int row) const;                  // in the moving frame, twips
    QRectF CellRect(int row, int col) const;        // text box in its row, twips
    QRectF ShapeRect(int row, int col) const;       // cell frame in its row, twips
    QRectF FrameBaseRect() const;                   // twips
    QRectF MovableFrameRect() const;                // twips
    QRectF FrameBtnRect() const;                    // twips
    QRectF ScrollBarRect() const;                   // twips
    double ControlHeight() const { return m_height; }
    bool AddEnabled() const;
    bool RemoveEnabled() const;
    bool AutoActive() const;
    // A value the user is typing: the focused cell while its text differs from its row's.
    struct TypedValue {
        int Row, Col;
        QString Text;
    };
    std::optional<TypedValue> ValueBeingTyped() const;
    // Puts a typed value back after the rows were rewritten (nothing when its row is unused).
    void RestoreTypedValue(const TypedValue& v);
    qint16 MenuRow() const { return m_menuRow; }
    PaintedScrollBar* ScrollBar() const { return m_scroll; }
    QWidget* ButtonWidget(int i) const;  // 0 ADD, 1 REMOVE, 2 AUTO
    QWidget* ColumnTitle(int col) const;  // the title of column col (1..3)

signals:
    void CurveChanged(qint16 Item, const QString& Col1, const QString& Col2,
                      const QString& Col3);  // event 1
    void AutoSizeGrid();                     // event 2
    void SendAutoCorr();                     // event 3
    void SendAddRow();                       // event 4
    void SendRemoveRow();                    // event 5
    void SendItemSelect(qint16 Item);        // event 6

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridRowFrame;
    bool InRange(int i) const { return i >= 0 && i <= m_itemMax; }
    void LayoutColumns(int n);
    void ApplyButtonRule(int n);
    void SetButtons(bool addEnabled, bool removeEnabled);
    void SetMovableFrameTop(double top);
    void SelectRow(qint16 Index);
    Commit CommitRow(int r);
    void DefaultFirstRow();
    void WriteCell(int row, int col, const QString& text);
    QString StoredText(int row, int col) const;
    bool IsNumber(const QString& text) const;
    double Number(const QString& text) const;
    QString Clamped(int col, const QString& text) const;
    void WrongValue(int row, int col);
    // Writes text held to the column's range; a value moved to a limit says so.
    void WriteClamped(int row, int col, const QString& text);
    void OnKey(int row, int col, QKeyEvent* e, bool& consumed);
    void CommitByKey(int row, int col);
    void LeaveCell(int row, int col);
    void CellMouseDown(int row, int col);
    void PopupMenuFor(int row, int col);
    bool Locate(QObject* o, int& row, int& col) const;
    QString OffText() const;

    const KitEnv* m_env;
    QMenu* m_bwMenu = nullptr;
    QMenu* m_smoothMenu = nullptr;
    QStringList m_bwTexts{"1", "1/2", "1/3", "1/6"};
    QStringList m_smoothTexts{"OFF", "1", "1/2", "1/3", "1/6", "1/12", "1/24", "1/48"};

    std::vector<GridRow> m_rows;
    qint16 m_itemMax = 0;
    std::array<qint16, 3> m_colType{};
    std::array<double, 3> m_colMax{};
    std::array<double, 3> m_colMin{};
    qint16 m_gridType = 0;
    qint16 m_segmentGrid = 0;
    bool m_editEnable = true;
    qint16 m_menuRow = 0;
    bool m_initialising = false;
    Kind m_kind = Kind::Plain;
    double m_height = 0;

    QWidget* m_frameTitle = nullptr;
    std::array<QLabel*, 3> m_titles{};
    QWidget* m_frameBase = nullptr;
    QWidget* m_movableFrame = nullptr;
    std::vector<GridRowFrame*> m_rowFrames;
    PaintedScrollBar* m_scroll = nullptr;
    QWidget* m_frameBtn = nullptr;
    std::array<GridButton*, 3> m_buttons{};
};

}  // namespace eqwizard
