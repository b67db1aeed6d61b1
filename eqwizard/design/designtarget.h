// eqwizard/design/designtarget.h — TargetPanel: the design page's target segments (grid and plot
// cursors) and the target level, handed to the engine with the current preset's mode.
#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "eqwizard/design/presetfiles.h"

class QLineEdit;
class QWidget;

namespace eqwizard {

class DesignContext;
class GridTab;

class TargetPanel {
public:
    // modified runs on each change of a segment (the preset is then modified); mode gives the
    // current preset's target mode.
    TargetPanel(DesignContext& context, std::function<void()> modified,
                std::function<qint16()> mode)
        : c(context), m_modified(std::move(modified)), m_mode(std::move(mode)) {}

    // The level box and the segment grid, each created on page at its place in the page's order.
    void BuildLevelBox(QWidget* page);
    void BuildGrid(QWidget* page);
    // The level (box and stepper) and the segment rows from the parameter set and the rows.
    void Show();

    void TargetSeg_CurveChanged(qint16 Item, const QString& c1, const QString& c2,
                                const QString& c3);
    void CursorSegChanged(qint16 plotIndex, qint16 Item, const QString& c1, const QString& c2,
                          const QString& c3);
    void TargetSeg_ItemSelect(qint16 Item);
    void TargetSeg_LostFocus();
    void TargetSeg_AddRow();
    void TargetSeg_RemoveRow();
    // The enabled rows become the segments and are handed over.
    void SendTargetPoint();
    // The segments as they stand are handed over with the current mode.
    void HandSegments();
    void LoadTargetLevel();
    void UpDownTargetLevel_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextTargetLevel_Enter();
    void ShowTargetSegCursor(qint16 Item);
    void HideTargetSegCursors();
    qint16 FindSelectedTargetSeg() const;
    // Clears the rows and the grid (the segments stay until the next hand-over).
    void ClearTargetSegments();
    // A preset's segments become the rows and the segments (none: one empty row).
    void ApplySegments(const std::vector<PresetFiles::Line>& segments);
    // The segments as a preset file writes them.
    std::vector<PresetFiles::NumberRow> PresetSegments() const;
    // The segments from the parameter set (a session taken over at start).
    void TakeSegmentsFromParams();

    std::vector<double> TargetSegStart{-1}, TargetSegStop{0}, TargetSegSlope{0};
    GridTab* GridTargetSeg = nullptr;
    QLineEdit* TextTargetLevel = nullptr;

private:
    DesignContext& c;
    std::function<void()> m_modified;
    std::function<qint16()> m_mode;
};

}  // namespace eqwizard
