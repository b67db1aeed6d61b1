// rackpilot/plots/responseplot.h — ResponsePlot: the reusable response plot control. It holds a
// PlotEngine and its controls (picture, axis labels, Y zoom/shift/reset buttons with auto-repeat,
// plot-type selector, read-out) and draws the traces its host hands it. Curves are mapped to
// pixels in Redraw, points beyond the picture's rows on its edge; the picture's paint only copies
// what Redraw cached.
#pragma once
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPolygon>
#include <QWidget>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "common/widgets/repeattimer.h"
#include "rackpilot/plots/plotengine.h"

// The plot area (Pic): the grid picture and the trace polylines Redraw cached. Mouse presses,
// moves and releases on the bare picture are reported; handles placed on it take their own.
class ResponsePicture : public QWidget {
    Q_OBJECT
public:
    explicit ResponsePicture(QWidget* parent = nullptr);
    struct Trace {
        QPolygon Points;
        QColor Color;
    };
    void SetContent(QImage grid, std::vector<Trace> traces);
    const std::vector<Trace>& Traces() const { return m_traces; }
    const QImage& Grid() const { return m_grid; }
signals:
    void MouseDown(QPoint pos, Qt::MouseButton button);
    void MouseMove(QPoint pos);
    void MouseUp(QPoint pos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_grid;
    std::vector<Trace> m_traces;
};

// One of the picture buttons of the plot: element 0 normal, 1 pressed, 2 disabled.
class PlotImageButton : public QWidget {
    Q_OBJECT
public:
    enum class Glyph { ZoomOut, ZoomIn, ShiftDown, ShiftUp, Original };
    PlotImageButton(Glyph glyph, QWidget* parent = nullptr);
    void SetPicture(int element);
    int Picture() const { return m_picture; }
signals:
    void MouseDown();
    void MouseUp();
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Glyph m_glyph;
    int m_picture = 0;
};

class ResponsePlot;
struct LanguageTexts;
namespace MainWindowState {
struct DialogHooks;
}

// The Q text of a band handle's read-out for a PEQ filter type and Q index: the Q value of the
// Bell, band-pass and notch, all-pass and variable-Q types, "--" for the others.
QString HandleQText(int type, int qIndex);
// A band handle's read-out: "Freq=<f>Hz; Gain=<g>dB" and, when qText is not empty, "; Q=" qText.
QString HandleReadoutText(double frequency, double gain, const QString& qText);
// Shows the read-out label with text, right-aligned over the picture and in front.
void ShowHandleReadout(ResponsePlot& plot, const QString& text);

class ResponsePlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPicLeft = 44;  // px: room for the left label column
    static constexpr int kPicTop = 30;   // px: room for the buttons above

    // A trace to draw: magnitude (dB) and phase (degrees) over the plot points, in a colour.
    struct TraceSource {
        std::span<const float> Magnitude;
        std::span<const float> Phase;
        QColor Color;
    };
    // What the host provides. Empty entries are skipped: a host without handles has none.
    struct HostHooks {
        std::function<std::vector<TraceSource>()> Traces;  // in drawing order
        std::function<void()> ResetCursorBig;              // at each press on a plot control
        std::function<void()> RepositionBandHandles;       // after a change of range or type
        std::function<void()> AfterShiftStep;              // after each accepted shift step
    };
    // Shared popup owners of the plot-type selector: the edit window's plot, the view-all plot
    // and the group windows' plots.
    static constexpr qint16 kOwnerEditPlot = 1;
    static constexpr qint16 kOwnerViewAll = 14;
    static constexpr qint16 kOwnerGroupPlot = 16;

    struct Options {
        qint16 PopupOwner = kOwnerEditPlot;
        bool PhaseReadout = true;        // false: no read-out in the phase view
        bool EnglishButtonTips = false;  // SetButtonPictures uses fixed English tooltips
    };

    // dialogs: the main window's hooks, whose shared popup the plot-type selector opens; texts:
    // the language shown (its window's). Both outlive the plot.
    ResponsePlot(float& yMin, float& yMax, const MainWindowState::DialogHooks& dialogs,
                 const LanguageTexts& texts, QWidget* parent = nullptr);

    PlotEngine& Engine() { return m_engine; }
    const PlotEngine& Engine() const { return m_engine; }
    void SetHooks(HostHooks hooks) { m_hooks = std::move(hooks); }
    void SetOptions(const Options& o) { m_options = o; }
    void SetTables(const PlotEngine::Tables& t) { m_engine.SetTables(t); }

    // Picture size W x H (the host keeps W = 4k - 1 and H even); rebuilds the palette.
    void SetPictureSize(int w, int h);
    // Centres the plot-type selector over the picture and right-aligns the read-out.
    void PlaceTopControls();
    // The read-out sits at the right of the top row; where it would reach left of
    // ReadoutLeftLimit (px, this control's coordinates: the end of the host's own top-row
    // controls) it moves into the picture's top right corner instead, so it covers no button.
    void AlignReadout();
    void SetReadoutLeftLimit(int px);
    // LabelHalfHeight and LabelHalfWidth from the first labels.
    void TakeLabelHalfSizes();

    // Scale factors, and the axis labels when they are dirty.
    void LayoutAxes();
    // The whole plot of the current plot type: labels when dirty, grid, traces, unit caption.
    void Redraw();
    // Plot-type name and the five button tooltips in the current language, when different.
    void RefreshTexts();
    void SetButtonPictures();
    void PlotMenuItemSelected(qint16 index);
    void LabelPlotType_Click();
    // An item of the shared popup the plot-type selector opened: goes to the plot that opened
    // it last (none once that plot is gone).
    static void PopupItemSelected(qint16 index);

    void ZoomYStep(bool zoomIn);
    void ShiftYStep(bool up);
    void ImageZoomX_MouseDown(int index);
    void ImageZoomX_MouseUp(int index);
    void ImageShiftY_MouseDown(int index);
    void ImageShiftY_MouseUp(int index);
    void TimerIncrDecr_Timer();
    void ImageToOriginal_Click();

    // Read-out under the pointer while a button is held on the picture.
    void Pic_MouseDown(QPoint pos);
    void Pic_MouseMove(QPoint pos);
    void Pic_MouseUp();

    ResponsePicture* Pic = nullptr;
    std::array<QLabel*, 2 * PlotEngine::kYLabels> LabelY{};
    std::array<QLabel*, PlotEngine::kXLabels> LabelX{};
    std::array<PlotImageButton*, 2> ImageZoomX{};
    std::array<PlotImageButton*, 2> ImageShiftY{};
    PlotImageButton* ImageToOriginal = nullptr;
    RepeatTimer* TimerIncrDecr = nullptr;
    QFrame* FramePlotType = nullptr;
    QLabel* LabelPlotType = nullptr;
    QLabel* LabelPlotTypeFix = nullptr;
    QLabel* LabelPlotUnit = nullptr;
    QLabel* LabelShowAxis = nullptr;

    bool ReadoutActive() const { return m_readout; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ApplyAxisLabels(const PlotEngine::AxisLabels& l);
    void ShowReadout(QPoint pos);
    QString ButtonTip(int i) const;
    std::array<PlotImageButton*, 5> Buttons() const;
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }

    const MainWindowState::DialogHooks& m_dialogs;
    const LanguageTexts& m_texts;
    PlotEngine m_engine;
    QImage m_grid;                 // GridImage of the engine's grid version below
    quint64 m_gridVersion = ~0ull;
    HostHooks m_hooks;
    Options m_options;
    bool m_readout = false;
    int m_readoutLeftLimit = 0;
};
