// eqwizard/plotengine/designhandlehost.h — DesignHandleHost: what the design plot's drag handles
// share of the plot they sit on (its picture and scales, the design page's rows, the read-out
// caption, the one drag in progress), one object the plot owns and every family of handles holds;
// and the placing of a drag line held inside the picture.
#pragma once
#include <QChar>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "eqwizard/plotengine/plotaxes.h"

class PlotControl;
class PlotLanguage;
class PlotPictureBox;
class QWidget;
class VerticalDragLine;
struct DesignPageRows;
struct PlotViewState;

// The drag state the plot and its handles share: one drag at a time, with the pointer's place at
// the press (twips).
struct HandleDrag {
    bool& On;
    float& PressX;
    float& PressY;
};

class DesignHandleHost {
public:
    // What the handles reach of the plot beyond its public views: the transform (placing a
    // frequency sets its pixels per unit), the drag state, the language's decimal separator, the
    // window's shared plot state, and the plot's own read-out caption and magnitude scales.
    struct PlotParts {
        PlotCore::PlotTransform& Transform;
        HandleDrag Drag;
        const PlotLanguage& Lang;
        PlotViewState& Views;
        std::function<void(const QString&)> ShowReadout;
        std::function<void()> ShowMagnScales;
    };
    // plot (not owned) outlives the host.
    DesignHandleHost(const PlotControl& plot, PlotParts parts);

    PlotPictureBox* HandlePicture() const;
    const PlotCore::PlotTransform& HandleTransform() const { return m_parts.Transform; }
    // The kind shown (time, magnitude, ...) and the Lin/Log scale of a kind.
    qint16 HandleKind() const;
    qint16 HandleScale(qint16 kind) const;
    // The plot's range record of a kind.
    PlotCore::RangeRecord& HandleRange(qint16 kind) const;
    double HandleTimeShift() const;
    // The design page's rows; null: no design page.
    const DesignPageRows* HandleRows() const { return m_rows; }
    void SetRows(const DesignPageRows* rows) { m_rows = rows; }
    QChar HandleDecimal() const;
    // Pixels per twip across and down, from the plot's last layout.
    QPointF HandlePixelsPerTwip() const { return {m_ppTwX, m_ppTwY}; }
    float PixelsPerTwipX() const { return m_ppTwX; }
    float PixelsPerTwipY() const { return m_ppTwY; }
    void SetPixelsPerTwip(float x, float y) { m_ppTwX = x, m_ppTwY = y; }
    HandleDrag Drag() { return m_parts.Drag; }
    // The shared plot state: cut-window times, correction points shown, trace colours.
    PlotViewState& Views() const { return m_parts.Views; }
    // The read-out caption: shown with a text, shown as it is, hidden.
    void ShowReadout(const QString& caption) { m_parts.ShowReadout(caption); }
    void ShowReadoutBox();
    void HideReadout();
    // Picture column of a frequency at the current kind's scale (whole pixels; it also sets the
    // transform's pixels per unit), and the frequency of a column.
    double FreqToPixelX(double f);
    double PixelXToFreq(double x) const;
    // The handles pass beneath the legend, so its ticks stay clickable; the widgets given here
    // (the drag lines, which cover only their line and arrow) lie above it, in this order.
    void KeepAboveLegend(std::vector<QWidget*> widgets) { m_aboveLegend = std::move(widgets); }
    void RaiseLegend();
    // Trace t of the magnitude kind is shown in the legend.
    bool MagnTraceShown(int t) const;
    // The magnitude kind's inner scales shown or hidden for the rows as they are.
    void ShowMagnScales() { m_parts.ShowMagnScales(); }

private:
    const PlotControl& m_plot;
    PlotParts m_parts;
    const DesignPageRows* m_rows = nullptr;
    float m_ppTwX = 1.0f / 15, m_ppTwY = 1.0f / 15;
    std::vector<QWidget*> m_aboveLegend;
};

// Moves drag line l to left (its own middle column at lineX in a picture picWidth wide), held
// inside the picture when its line is on the axis; returns how far the control stands left of
// left (pixels).
int PlaceLineHeld(VerticalDragLine* l, int picWidth, double left, double lineX, int top);
