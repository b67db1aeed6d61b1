// rackpilot/plots/channelplotwindow.h — ChannelPlotWindow: the channel response window. It shows
// the selected channel of one device on a ResponsePlot, docks into the edit window's plot frame or
// floats, carries the VIEW, external-IR and CURSOR buttons and a draggable handle per PEQ band
// (with two Q handles beside the band pressed last). Handle moves go to the edit window through
// the plot hooks (PlotDocking::ServiceHooks) it is handed.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <array>

#include "common/widgets/repeattimer.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/curve.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/plots/peqhandledrag.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/plots/responseplot.h"

// A band handle (BandHandle), a Q handle (QHandleRight, QHandleLeft): a small label that reports
// presses, moves (with or without a button) and releases in its own coordinates.
struct LanguageTexts;

class PlotHandle : public QLabel {
    Q_OBJECT
public:
    explicit PlotHandle(QWidget* parent = nullptr);
signals:
    void MouseDown(QPoint pos);
    void MouseMove(QPoint pos);
    void MouseUp(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A ring around a band handle (BandRing) or a button face (ShapeCursor, ShapeExtIR, ShapeBtnView).
class PlotShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Ring, Face, Line };
    PlotShape(Kind kind, QWidget* parent = nullptr);
    void SetColors(quint32 border, quint32 fill);  // &HBBGGRR
    quint32 BorderColor() const { return m_border; }
    quint32 FillColor() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind m_kind;
    quint32 m_border = 0x80FF, m_fill = 0x646464;
};

class ChannelPlotWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandles = 34;  // 0..11 input bands, 12..33 output bands
    // The least size the plot lays out in, px; a smaller window shows part of it. The floating
    // window is never made smaller.
    static constexpr int kMinWidth = 950, kMinHeight = 200;

    // state: the edit window's plot dock's, which outlives the window; choices: the edit window's,
    // handed to the IR import; folders: the program's, the IR import starts in the user folder;
    // curves: the main window's, whose channel totals and imported responses the plot draws;
    // services: what the plot asks of the windows above it (the composition root's); editViews:
    // the edit window whose PEQ editors mark the band under the mouse (nullptr: none); dialogs:
    // the main window's hooks (the plot-type popup); texts: the language shown (the edit
    // window's), which outlives the window; slotState: the main window's, the IR import is for
    // the slot the edit window shows.
    ChannelPlotWindow(PlotDocking::ChannelPlotState& state, DialogChoices& choices,
                      const InstallPaths::Folders& folders, PlotCurves::CurveStore& curves,
                      const PlotDocking::ServiceHooks& services,
                      BlockCommands::EditViews* editViews,
                      const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                      const DeviceSlots::SlotState& slotState, QWidget* parent = nullptr);

    // Toggles floating (a captioned tool window over the main window) and docked (a child of
    // the edit window's plot frame, at 0, 0 with the frame's size).
    void Expander();
    void PlotInitialize(qint16 device);
    void SetLabelCursor(qint16 flag);
    void SetPosCursor(qint16 device, qint16 handle);
    void SetAllPosCursor(qint16 device, qint16 channel);
    void ResetCursorBig();
    void HidePlot(qint16 device, bool cover);  // the device is not used
    void InitializePlotGrid();
    // Redraws the selected channel of device (the channel argument is not consulted).
    void RefreshPlot(qint16 device, qint16 channel);
    void PlotMenuItemSelected(qint16 item);
    void PrintExtIR(qint16 device, qint16 channel);
    void PlotLock(bool value);

    // Handlers of the window's own controls.
    void LabelBtnView_Click();
    void LabelExtIr_Click(qint16 Index);
    void LabelCursor_Click();
    void TimerCursor_Timer();
    void BandHandle_MouseDown(int index, QPoint pos);
    void BandHandle_MouseMove(int index, QPoint pos);
    void BandHandle_MouseUp(int index);
    void LabelQ_MouseDown(bool right, QPoint pos);
    void LabelQ_MouseMove(bool right, QPoint pos);
    void LabelQ_MouseUp(bool right);

    qint16 Device() const { return m_device; }
    ResponsePlot* Plot() const { return m_plot; }
    PlotEngine& Engine() { return m_plot->Engine(); }
    bool Covered() const { return FrameCover->isVisible(); }
    bool HandleShown(int h) const { return m_shown[std::size_t(h)]; }
    bool HandleEnlarged(int h) const { return m_enlarged[std::size_t(h)]; }
    qint16 CursorFlag() const { return m_cursorFlag; }
    // Centre of a band handle in Pic's coordinates.
    QPoint HandleCentre(int h) const;

    // Controls (element numbers as the window's arrays use them).
    std::array<PlotHandle*, kHandles> BandHandle{};
    std::array<PlotShape*, kHandles> BandRing{};
    PlotHandle* QHandleRight = nullptr;  // right Q handle
    PlotHandle* QHandleLeft = nullptr;   // left Q handle
    PlotShape* QLineRight = nullptr;
    PlotShape* QLineLeft = nullptr;
    QFrame* FrameCover = nullptr;
    QLabel* ImageExpander = nullptr;
    QFrame* FrameBtnView = nullptr;
    PlotShape* ShapeBtnView = nullptr;
    QLabel* LabelBtnViewFix = nullptr;
    QLabel* LabelBtnView = nullptr;
    QFrame* FrameExtIr = nullptr;  // element 124 of the parameter frames
    PlotShape* ShapeExtIR = nullptr;
    std::array<QLabel*, 2> LabelExtIr{};
    QLabel* LabelExtIrFix = nullptr;
    QFrame* FrameCursor = nullptr;
    PlotShape* ShapeCursor = nullptr;
    QLabel* LabelCursorFix = nullptr;
    QLabel* LabelCursor = nullptr;
    RepeatTimer* TimerCursor = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildControls();
    void Layout();
    std::vector<ResponsePlot::TraceSource> Traces() const;
    qint16 SelChannel() const;
    QString Text(const char* key) const;

    // Handle layer.
    struct Band {
        qint16 Type = 0;
        double Freq = 0;  // Hz
        double Gain = 0;  // dB
        qint16 Q = 0;
        bool Bypassed = false;
    };
    Band ReadBand(int h) const;
    void MoveBandHandle(int h, double gain, double frequency);
    void CentreHandleRing(int h);
    void ApplyHandleVisibility(int h);
    void RepositionBandHandles();
    void SelectBandHandle(int h);
    void DeselectBandHandle(int h);
    void SizeBandHandle(int h, bool big);
    void PlaceQHandles(int h);
    void PlaceQSides(int rightLength, int leftLength);
    void SetQHandleColor(quint32 colour);
    void ShowQHandles(bool show);
    qint16 GetBandType(int h) const;
    QString FormatQText(int h, int q) const;
    // Handle h's read-out for a frequency (Hz) and gain (dB) at the current Q index.
    QString BandReadout(int h, double frequency, double gain) const;
    void ShowHandleReadout(const QString& text);
    void ShrinkEnlarged();
    bool HandlesLocked() const;

    PlotDocking::ChannelPlotState& m_state;
    DialogChoices& m_choices;
    const InstallPaths::Folders& m_folders;
    PlotCurves::CurveStore& m_curves;
    const PlotDocking::ServiceHooks& m_services;
    BlockCommands::EditViews* const m_editViews;
    const MainWindowState::DialogHooks& m_dialogs;
    const LanguageTexts& m_texts;
    const DeviceSlots::SlotState& m_slots;  // the main window's
    ResponsePlot* m_plot = nullptr;
    // The shown imported response's phase in degrees, made by Traces for the redraw it serves.
    mutable PlotCurves::Curve m_irPhase;
    qint16 m_device = 0;
    float m_hFactor = 1, m_vFactor = 1;  // pointer-to-scale factors
    std::array<bool, kHandles> m_shown{};
    std::array<bool, kHandles> m_enlarged{};
    qint16 m_cursorFlag = 0;
    qint16 m_qBand = 0;
    qint16 m_qIndex = 0;
    qint16 m_dragType = 0;
    bool m_buttonHeld = false;
    bool m_qDrag = false;
    bool m_moved = false;
    bool m_echoSuppress = false;
    QPoint m_start;
    PeqHandleDrag m_drag;
    std::array<QPointF, kHandles> m_placed{};  // each label's top left before pixel rounding
    float m_lastFreq = 0, m_lastGain = 0;
    double m_qFreq = 0, m_qGain = 0;
    // Q lines: y and the ring edges they start from; lengths in pixels.
    int m_lineY = 0, m_ringRight = 0, m_ringLeft = 0;
    double m_qLeft = 0;
};
