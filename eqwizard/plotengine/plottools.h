// eqwizard/plotengine/plottools.h — PlotTools: what a plot's tools do. The toolbar (scale
// buttons, back-to-start, zoom and shift switches, zoom buttons, undo/redo, adapt), the typed
// limits, the zoom histories, and the zoom and shift tools at work on the picture (rubber band,
// pan). It works on the plot's kind, ranges, scales and pan offsets through a PlotToolTarget and
// tells the plot what to do through its callbacks.
#pragma once
#include <QLineF>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/plotrangetools.h"
#include "eqwizard/plotengine/plottoolbar.h"

class PlotLanguage;
class QWidget;

// How a plot family's tools differ.
struct PlotToolOptions {
    // A refused typed limit is told with the language's "StrWrongValue" / "StrPLOT" and a warning
    // icon; otherwise with a plain " Wrong value" box.
    bool LanguageWrongValue = true;
    bool EnterClearsKey = true;  // Enter in a limit box is consumed
    // After a confirmed limit: the typed box shows the corrected text before the range is stored
    // (design), or both boxes show the corrected texts after the redraw (measure), or neither.
    enum class EntryEcho { TypedBox, BothAfterRedraw, None };
    EntryEcho Echo = EntryEcho::TypedBox;
    bool TimeEntryHundredths = false;  // typed time limits stored in whole 10 ms steps
    double MaxTimeSpan = 10;           // widest time span the zoom-out button reaches (s)
    // The rubber band's Y caption takes the kind's offset off in pixels before scaling (the design
    // plot) or in units after it.
    bool BandOffsetInPixels = true;
};

// The plot state the tools read and change, and what they ask of the plot. Every member is
// owned by the plot and outlives the tools.
struct PlotToolTarget {
    const qint16& Kind;  // the plot kind shown
    std::array<qint16, 6>& LinLog;
    PlotCore::PlotShifts& Shift;
    PlotCore::PlotTransform& Transform;
    std::function<PlotCore::RangeRecord&(qint16)> Range;  // the kind's range record
    std::function<void()> Redraw;
    std::function<bool(qint16)> AdaptRange;  // sets the kind's automatic range; false: none
    std::function<std::array<double, 2>()> TimeOriginal;
    std::function<void()> BeforeScaleSwitch, AfterScaleSwitch;
    std::function<void(const QString&)> Caption;  // the read-out caption shows a text
};

class PlotTools : public QObject {
    Q_OBJECT
public:
    PlotTools(PlotToolOptions options, const PlotLanguage& lang, PlotToolTarget target);

    // Builds the toolbar on parent (the limit boxes' events come here); picture is the plot's
    // drawing surface, repainted while a band is drawn.
    void Build(QWidget* parent, QWidget* picture);
    const PlotToolbar& Bar() const { return m_tb; }

    // The toolbar for the kind shown: scale buttons (kinds 0..4), pictures, tooltips, limits.
    void ApplyKind();
    void InitToolbar();
    // Off: both tools, and no band shown.
    void Reset();

    // What the user did with the toolbar.
    void ZoomClick();
    void ShiftClick();
    void AdaptDown();
    void AdaptUp();
    void ToOriginalClick();
    void LinLogClick(qint16 Index);
    void ZoomXDown(qint16 Index);
    void ZoomXUp(qint16 Index);
    void UndoRedoDown(qint16 Index);
    void UndoRedoUp();
    void AxisLimitKey(qint16 Index, qint16& KeyAscii);
    void AxisLimitLeft(qint16 Index);
    // While set the limit boxes take every key (the host fills them).
    void SetFillingControls(bool on) { m_fillingControls = on; }

    // Zoom histories.
    const ZoomHistory& History(qint16 kind) const { return m_hist.Of(kind); }
    void ClearHistories() { m_hist.ClearAll(); }
    void ReInitUndo();

    // The picture pressed at X, Y: true when a band or a pan starts (a drag is on).
    bool PictureDown(float X, float Y);
    // The drag moved to X, Y.
    void PictureDrag(float X, float Y);
    // The drag released: a band zooms to its range.
    void PictureUp();

    bool ZoomOn() const { return m_zoomTool; }
    bool ShiftOn() const { return m_shiftTool; }
    std::array<QLineF, 2> Band() const { return m_area; }
    bool BandVisible() const { return m_areaVisible; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Connect();
    void ShowAxisLimits();
    void ShowShiftPicture();
    void WrongValue();
    void ConfirmAxisLimit(qint16 Index);
    void PushUndo(qint16 kind);
    void ResetHistory(qint16 kind);
    void ZoomX(bool zoomIn);
    bool AreaStart(float X, float Y);  // false: the kind's range cannot be drawn
    void ZoomArea(double a, double b);

    const PlotToolOptions m_opt;
    const PlotLanguage& m_lang;
    PlotToolTarget m_plot;
    PlotToolbar m_tb;
    QWidget* m_pic = nullptr;
    PlotCore::KindHistories m_hist;
    bool m_zoomTool = false, m_shiftTool = false;
    bool m_fillingControls = false;
    // the press, the pan's last place, the band and its time scale (px per ms)
    float m_pressX = 0, m_pressY = 0;
    double m_shiftAnchor = 0;
    double m_timeZoomScale = 0;
    std::array<QLineF, 2> m_area;
    bool m_areaVisible = false;
};
