// eqwizard/plotengine/designhandlehost.h — what the design plot's drag handles need from the plot
// they sit on: its picture and scales, the design page's rows, the read-out caption and the one
// drag in progress; and the placing of a drag line held inside the picture.
#pragma once
#include <QChar>
#include <QPointF>
#include <QString>
#include <QtGlobal>

#include "eqwizard/plotengine/plotaxes.h"

class PlotPictureBox;
class VerticalDragLine;
struct DesignPageRows;

// The drag state the plot and its handles share: one drag at a time, with the pointer's place at
// the press (twips).
struct HandleDrag {
    bool& On;
    float& PressX;
    float& PressY;
};

class DesignHandleHost {
public:
    virtual ~DesignHandleHost() = default;
    virtual PlotPictureBox* HandlePicture() const = 0;
    virtual const PlotCore::PlotTransform& HandleTransform() const = 0;
    // The kind shown (time, magnitude, ...) and the Lin/Log scale of a kind.
    virtual qint16 HandleKind() const = 0;
    virtual qint16 HandleScale(qint16 kind) const = 0;
    virtual PlotCore::RangeRecord& HandleRange(qint16 kind) const = 0;
    virtual double HandleTimeShift() const = 0;
    // The design page's rows; null: no design page.
    virtual const DesignPageRows* HandleRows() const = 0;
    virtual QChar HandleDecimal() const = 0;
    // Pixels per twip across and down, from the plot's last layout.
    virtual QPointF HandlePixelsPerTwip() const = 0;
    virtual HandleDrag Drag() = 0;
    // The read-out caption: shown with a text, shown as it is, hidden.
    virtual void ShowReadout(const QString& caption) = 0;
    virtual void ShowReadoutBox() = 0;
    virtual void HideReadout() = 0;
    // Picture column of a frequency at the current kind's scale (whole pixels; it also sets the
    // transform's pixels per unit), and the frequency of a column.
    virtual double FreqToPixelX(double f) = 0;
    virtual double PixelXToFreq(double x) const = 0;
    // The legend over the handles, the drag lines over the legend.
    virtual void RaiseLegend() = 0;
    // Trace t of the magnitude kind is shown in the legend.
    virtual bool MagnTraceShown(int t) const = 0;
    // The magnitude kind's inner scales shown or hidden for the rows as they are.
    virtual void ShowMagnScales() = 0;
};

// Moves drag line l to left (its own middle column at lineX in a picture picWidth wide), held
// inside the picture when its line is on the axis; returns how far the control stands left of
// left (pixels).
int PlaceLineHeld(VerticalDragLine* l, int picWidth, double left, double lineX, int top);
