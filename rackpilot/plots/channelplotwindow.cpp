// The channel response window: its handle and shape controls, the traces, refresh, docking,
// external IR, cover and lock. Construction and layout are in channelplotwindow_build.cpp, the band
// handles in channelplotwindow_handles.cpp.
#include "rackpilot/plots/channelplotwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/color.h"
#include "rackpilot/dspmath/importresponsedialog.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/plots/plotdocking.h"

namespace {
// Colours are packed as blue, green, red from the high byte down, so 0x1CA0FA is red 250, green
// 160, blue 28, an orange.
constexpr quint32 kHighlight = 0x1CA0FA;
constexpr quint32 kFaceGrey = 0x646464;
constexpr quint32 kFaceBorder = 0x836352;
}  // namespace

// Mouse tracking makes Qt send moves without a held button. BandHandle_MouseMove needs those for
// its hover enlargement.
PlotHandle::PlotHandle(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
}
// These overrides do not pass the event to QLabel, so it stays accepted and does not go on to the
// picture underneath. No button is singled out: a right press is reported like a left one.
void PlotHandle::mousePressEvent(QMouseEvent* e) { emit MouseDown(e->position().toPoint()); }
void PlotHandle::mouseMoveEvent(QMouseEvent* e) { emit MouseMove(e->position().toPoint()); }
void PlotHandle::mouseReleaseEvent(QMouseEvent* e) { emit MouseUp(e->position().toPoint()); }

PlotShape::PlotShape(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    // Shapes sit around or beneath labels that take the clicks. Without this attribute a ring,
    // larger than its handle, would catch presses meant for whatever lies under its rim.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlotShape::SetColors(quint32 border, quint32 fill) {
    // Callers set colours on each refresh, so equal values return early and save a repaint.
    if (border == m_border && fill == m_fill) return;
    m_border = border;
    m_fill = fill;
    update();
}

void PlotShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    switch (m_kind) {
        case Kind::Ring:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Platform::ColorFromVb(m_border), 1.5));
            // The rectangle is drawn in by 1 px on each side so that the 1.5 px pen is not cut off
            // at the widget's edge. No brush is set: a ring's fill colour has no effect.
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            break;
        case Kind::Face:
            p.setPen(Platform::ColorFromVb(m_border));
            p.setBrush(Platform::ColorFromVb(m_fill));
            // QPainter outlines a rectangle one pixel beyond its width and height, so both are
            // reduced by 1 to keep the right and bottom edges inside the widget.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            break;
        case Kind::Line:
            p.fillRect(rect(), Platform::ColorFromVb(m_border));
            break;
    }
}

ChannelPlotWindow::ChannelPlotWindow(PlotDocking::ChannelPlotState& state, DialogChoices& choices,
                                     const InstallPaths::Folders& folders,
                                     PlotCurves::CurveStore& curves,
                                     const PlotDocking::ServiceHooks& services,
                                     BlockCommands::EditViews* editViews,
                                     const MainWindowState::DialogHooks& dialogs,
                                     const LanguageTexts& texts,
                                     const DeviceSlots::SlotState& slotState, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_state(state),
      m_choices(choices),
      m_folders(folders),
      m_curves(curves),
      m_services(services),
      m_editViews(editViews),
      m_dialogs(dialogs),
      m_texts(texts),
      m_slots(slotState) {
    setObjectName("ChannelPlotWindow");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The controls have to exist before a resize is delivered, because resizeEvent reads the
    // engine through m_plot. The starting width of 970 lies above kMinWidth, which lets Layout
    // place the top row.
    BuildControls();
    resize(kMinWidth + 20, 330);
}

QString ChannelPlotWindow::Text(const char* key) const { return m_texts.Table.Text(key); }

// Result is held to 0..7, with 0 standing in for an invalid slot or a channel out of range, so
// callers can index per-channel tables with it. The handle code treats 0..3 as inputs and 4..7 as
// outputs.
qint16 ChannelPlotWindow::SelChannel() const {
    if (!DeviceTables::IsValidSlot(m_device)) return 0;
    const qint16 c = m_slots.SelChannel[std::size_t(m_device)];
    return c >= 0 && c <= 7 ? c : qint16(0);
}

// Builds the list the plot draws from: the imported response first, if it is switched on, then the
// channel's total. The spans own nothing; they point into m_curves and m_irPhase and must be used
// up before either changes.
std::vector<ResponsePlot::TraceSource> ChannelPlotWindow::Traces() const {
    std::vector<ResponsePlot::TraceSource> out;
    if (!DeviceTables::IsValidSlot(m_device)) return out;
    const qint16 c = SelChannel();
    if (DeviceTables::ChannelIrRecords[std::size_t(m_device)].Shown[std::size_t(c)] == 1) {
        const PlotCurves::CurvePair& ir = m_curves.Ir(m_device, c);
        // The converted phase is kept in a member because the span pushed below refers to it after
        // this function has returned. A local curve would leave that span dangling.
        m_irPhase = PlotCurves::WrappedDegrees(ir.Phase);
        out.push_back({std::span<const float>(ir.Magnitude.cdata(), ir.Magnitude.size()),
                       std::span<const float>(m_irPhase.cdata(), m_irPhase.size()),
                       Platform::ColorFromVb(0xC0C0C0)});
    }
    const PlotCurves::CurvePair& ch = m_curves.Channel(m_device, c);
    const auto& colours = m_plot->Engine().GetTables().TraceColors;
    out.push_back({std::span<const float>(ch.Magnitude.cdata(), ch.Magnitude.size()),
                   std::span<const float>(ch.Phase.cdata(), ch.Phase.size()),
                   Platform::ColorFromVb(colours[std::size_t(c)])});
    return out;
}

// Moves between DockState 0 (docked) and 2 (floating). In both branches setParent comes first,
// since Qt hides a widget and resets its window flags on a change of parent; the style and the
// show have to follow it.
void ChannelPlotWindow::Expander() {
    QWidget* frame = Hooks::CallOr<QWidget*>(nullptr, m_services.FrameParPlot,
                                             "PlotDocking::Services.FrameParPlot");
    if (m_state.DockState == 0) {
        m_state.DockState = 2;
        QWidget* main = Hooks::CallOr<QWidget*>(nullptr, m_services.MainWindow,
                                                "PlotDocking::Services.MainWindow");
        // Screen position is taken before setParent, while it still describes where the user sees
        // the plot. A hidden window has no useful place and starts at 100, 100.
        const QPoint at = isVisible() ? mapToGlobal(QPoint(0, 0)) : QPoint(100, 100);
        setParent(main);
        PlotDocking::ApplyWindowStyle(this, m_state.DockState);
        setMinimumSize(kMinWidth, kMinHeight);
        move(at);
        ImageExpander->hide();
        const qint16 c = SelChannel();
        const auto letter = ChannelMarks::ChannelLetters[std::size_t(c)];
        const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(m_device)];
        setWindowTitle(e.Name + QStringLiteral(" - ") + e.LinkCaption + QStringLiteral(" - CH-") +
                       QString::fromLatin1(letter.data(), qsizetype(letter.size())));
        show();
        raise();
    } else {
        m_state.DockState = 0;
        setParent(frame);
        PlotDocking::ApplyWindowStyle(this, m_state.DockState);
        setMinimumSize(0, 0);  // the frame's size, whatever the edit window gives it
        if (frame) resize(frame->size());
        move(0, 0);
        ImageExpander->hide();
        // Without a frame the window stays hidden after setParent, instead of appearing as a stray
        // top-level window.
        if (frame) show();
    }
}

void ChannelPlotWindow::closeEvent(QCloseEvent* e) {
    // A user's close of the floating window docks it back; the edit window's unload and the
    // end of the program close it for good.
    if (m_state.PlotUnloading == 0 && m_state.DockState != 0 && !QCoreApplication::closingDown()) {
        // Ignoring the event keeps the window alive. DockState is not 0 here, so Expander takes
        // its docking branch.
        e->ignore();
        Expander();
        return;
    }
    e->accept();
}

// Brings the EXT IR button up to date for the selected channel of a device; the second argument is
// not used. Being connected to the import dialog's IrAttached signal, it can run while that dialog
// is still open.
void ChannelPlotWindow::PrintExtIR(qint16 device, qint16) {
    if (!DeviceTables::IsValidSlot(device)) return;
    // SelChannel answers for m_device, so the wanted device is put there for the one call and the
    // former value is restored. The window's own device does not change.
    const qint16 saved = m_device;
    m_device = device;
    const qint16 c = SelChannel();
    m_device = saved;
    const ChannelIrRecord& rec = DeviceTables::ChannelIrRecords[std::size_t(device)];
    const bool shown = rec.Shown[std::size_t(c)] == 1;
    ShapeExtIR->SetColors(shown ? kHighlight : kFaceBorder, shown ? kHighlight : kFaceGrey);
    LabelExtIr[0]->setText(m_texts.OffOnNames[shown ? 1 : 0]);
    // An empty name means that no response name is stored for the channel; the tooltip then reads
    // "IR = Flat".
    const QString name = rec.Names[std::size_t(c)];
    LabelExtIr[1]->setToolTip(QStringLiteral("IR = ") +
                              (name.isEmpty() ? QStringLiteral("Flat") : name));
    // BuildControls leaves this frame hidden, and it appears with the first call that gets past
    // the slot check.
    FrameExtIr->show();
}

void ChannelPlotWindow::HidePlot(qint16, bool cover) {
    FrameCover->setVisible(cover);
    // The cover is a sibling of the plot, so it has to be raised to lie over the plot and its
    // buttons.
    FrameCover->raise();
}

// True enables the window and false disables it, and Qt carries that state on to the child
// controls.
void ChannelPlotWindow::PlotLock(bool value) { setEnabled(value); }

void ChannelPlotWindow::InitializePlotGrid() { m_plot->LayoutAxes(); }

void ChannelPlotWindow::RefreshPlot(qint16 device, qint16) {
    // Set before the redraw because Traces and SelChannel both read m_device.
    m_device = device;
    m_plot->RefreshTexts();
    const QString cursor = Text("StrCURSOR");
    if (LabelCursorFix->text() != cursor) LabelCursorFix->setText(cursor);
    const QString tip = m_texts.ExternalIrOnOff;
    if (LabelExtIr[0]->toolTip() != tip) LabelExtIr[0]->setToolTip(tip);
    const QString view = Text("StrVIEW");
    if (LabelBtnViewFix->text() != view) {
        LabelBtnViewFix->setText(view);
        LabelBtnView->setToolTip(Text("StrViewAlllc"));
    }
    m_plot->Redraw();
    // A band changed anywhere but on a held handle (the editor, a file, the device) moves its
    // handle along.
    if (!m_buttonHeld && !m_qDrag) SetAllPosCursor(m_device, SelChannel());
}

void ChannelPlotWindow::PlotMenuItemSelected(qint16 item) { m_plot->PlotMenuItemSelected(item); }
