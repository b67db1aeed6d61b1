// rackpilot/plots/channelplotwindow_build.cpp — ChannelPlotWindow's construction and controls, its
// layout, the event routing of its click areas, the initialisation for a device and the VIEW and
// external-IR buttons.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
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
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"

namespace {
// PrintExtIR, in another file, paints the EXT IR button from its own constants of the same names.
// A colour changed here has to be changed there too, or that button will differ from the others.
constexpr quint32 kHighlight = 0x1CA0FA;
constexpr quint32 kFaceGrey = 0x646464;
constexpr quint32 kFaceBorder = 0x836352;
constexpr int kTopRow = 4, kRowHeight = 22;

// A QLabel has no click signal, so the filter object receives the label's events; the window's
// eventFilter turns a release into a click.
QLabel* ClickArea(QWidget* parent, QObject* filter, const QRect& r) {
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(filter);
    return l;
}

// Captions let the mouse through, so a click on the text reaches the click area beneath it.
QLabel* Caption(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #e0e0e0; background: transparent;"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}  // namespace

// Creates the controls once, from the constructor. Each has a Qt parent that deletes it. Siblings
// stack in the order they are created, so that order decides what covers what.
void ChannelPlotWindow::BuildControls() {
    m_plot = new ResponsePlot(m_state.PlotYMin, m_state.PlotYMax, m_dialogs, m_texts, this);
    m_plot->SetOptions({ResponsePlot::kOwnerEditPlot, true, false});
    // The plot holds neither curves nor handles; through these callbacks it fetches traces,
    // shrinks enlarged handles and has handles moved or placed anew. They capture this, which
    // works because m_plot is a child and does not outlive the window.
    m_plot->SetHooks({[this] { return Traces(); }, [this] { ResetCursorBig(); },
                      [this] { RepositionBandHandles(); },
                      [this] { SetAllPosCursor(m_device, SelChannel()); }});
    m_plot->LabelShowAxis->setStyleSheet(QStringLiteral("color: #00c000; background: black;"));

    // Handles inside the picture: rings under their labels; Q handles and lines.
    QWidget* pic = m_plot->Pic;
    QFont tiny = font();
    tiny.setPointSizeF(4);
    // The ring is made before its label so that the label lies on top. Both start hidden, and
    // SetPosCursor or SetAllPosCursor decides later which ones show.
    for (int h = 0; h < kHandles; ++h) {
        auto* ring = BandRing[std::size_t(h)] = new PlotShape(PlotShape::Kind::Ring, pic);
        ring->resize(12, 12);
        ring->hide();
        auto* l = BandHandle[std::size_t(h)] = new PlotHandle(pic);
        l->setFont(tiny);
        l->setStyleSheet(QStringLiteral("color: white; background: #404040;"));
        l->resize(8, 8);
        // Starting captions count inputs and outputs separately: h = 0 gives 1, h = 11 gives 12, h
        // = 12 gives 1 again and h = 33 gives 22.
        l->setText(QString::number(h < 12 ? h + 1 : h - 11));
        l->setCursor(Qt::SizeAllCursor);
        l->hide();
        connect(l, &PlotHandle::MouseDown, this,
                [this, h](QPoint p) { BandHandle_MouseDown(h, p); });
        connect(l, &PlotHandle::MouseMove, this,
                [this, h](QPoint p) { BandHandle_MouseMove(h, p); });
        // The release position is dropped, since BandHandle_MouseUp sends the values saved by the
        // last move.
        connect(l, &PlotHandle::MouseUp, this, [this, h](QPoint) { BandHandle_MouseUp(h); });
    }
    QLineRight = new PlotShape(PlotShape::Kind::Line, pic);
    QLineLeft = new PlotShape(PlotShape::Kind::Line, pic);
    QHandleRight = new PlotHandle(pic);
    QHandleLeft = new PlotHandle(pic);
    for (PlotHandle* q : {QHandleRight, QHandleLeft}) {
        q->resize(8, 8);
        q->setCursor(Qt::SizeHorCursor);
        q->setAutoFillBackground(true);
    }
    // Both Q handles share one set of handlers; the flag tells the side, true for the right.
    connect(QHandleRight, &PlotHandle::MouseDown, this,
            [this](QPoint p) { LabelQ_MouseDown(true, p); });
    connect(QHandleRight, &PlotHandle::MouseMove, this,
            [this](QPoint p) { LabelQ_MouseMove(true, p); });
    connect(QHandleRight, &PlotHandle::MouseUp, this, [this](QPoint) { LabelQ_MouseUp(true); });
    connect(QHandleLeft, &PlotHandle::MouseDown, this,
            [this](QPoint p) { LabelQ_MouseDown(false, p); });
    connect(QHandleLeft, &PlotHandle::MouseMove, this,
            [this](QPoint p) { LabelQ_MouseMove(false, p); });
    connect(QHandleLeft, &PlotHandle::MouseUp, this, [this](QPoint) { LabelQ_MouseUp(false); });
    // Has to come after all four Q widgets exist, as it goes through each of them.
    ShowQHandles(false);

    ImageExpander = new QLabel(QStringLiteral("\u2922"), m_plot);
    ImageExpander->resize(16, 16);
    ImageExpander->hide();

    // CURSOR, EXT IR and VIEW buttons in the top row, right of the plot-type selector.
    FrameCursor = new QFrame(m_plot);
    FrameCursor->resize(80, kRowHeight);
    ShapeCursor = new PlotShape(PlotShape::Kind::Face, FrameCursor);
    ShapeCursor->setGeometry(0, 0, 80, kRowHeight);
    ShapeCursor->SetColors(kFaceBorder, kFaceGrey);
    // The caption lies inside its click area, which takes the clicks and shows the caption.
    LabelCursor = ClickArea(FrameCursor, this, QRect(0, 0, 80, kRowHeight));
    LabelCursorFix = Caption(LabelCursor, QStringLiteral("CURSOR"), QRect(0, 0, 80, kRowHeight));

    FrameExtIr = new QFrame(m_plot);
    FrameExtIr->resize(128, kRowHeight);
    LabelExtIrFix = Caption(FrameExtIr, QStringLiteral("EXT IR"), QRect(0, 0, 44, kRowHeight));
    ShapeExtIR = new PlotShape(PlotShape::Kind::Face, FrameExtIr);
    ShapeExtIR->setGeometry(46, 0, 40, kRowHeight);
    ShapeExtIR->SetColors(kFaceBorder, kFaceGrey);
    // Covers exactly the face made above it and is created later, so it takes the clicks. Its
    // transparent background lets the face colour set by PrintExtIR show through.
    LabelExtIr[0] = ClickArea(FrameExtIr, this, QRect(46, 0, 40, kRowHeight));
    LabelExtIr[0]->setAlignment(Qt::AlignCenter);
    LabelExtIr[0]->setStyleSheet(QStringLiteral("color: #e0e0e0; background: transparent;"));
    LabelExtIr[1] = ClickArea(FrameExtIr, this, QRect(90, 0, 38, kRowHeight));
    LabelExtIr[1]->setText(QStringLiteral("\u21E9"));
    LabelExtIr[1]->setAlignment(Qt::AlignCenter);
    LabelExtIr[1]->setStyleSheet(QStringLiteral("color: #e0e0e0; background: #646464;"));
    FrameExtIr->hide();

    FrameBtnView = new QFrame(m_plot);
    FrameBtnView->resize(60, kRowHeight);
    ShapeBtnView = new PlotShape(PlotShape::Kind::Face, FrameBtnView);
    ShapeBtnView->setGeometry(0, 0, 60, kRowHeight);
    ShapeBtnView->SetColors(kFaceBorder, kFaceGrey);
    LabelBtnView = ClickArea(FrameBtnView, this, QRect(0, 0, 60, kRowHeight));
    LabelBtnViewFix = Caption(LabelBtnView, QStringLiteral("VIEW"), QRect(0, 0, 60, kRowHeight));

    FrameCover = new QFrame(this);
    FrameCover->setObjectName("FrameCover");
    // The #FrameCover selector ties the background to this one frame by its object name.
    FrameCover->setStyleSheet(QStringLiteral("#FrameCover { background: #202020; }"));
    FrameCover->hide();

    TimerCursor = new RepeatTimer(this);
    connect(TimerCursor, &RepeatTimer::Tick, this, [this] { TimerCursor_Timer(); });
}

// Prepares the window for a device. The engine is marked uninitialised while range and tables
// change, so a resize in between does not lay out a half-prepared plot; Layout runs once
// everything is set.
void ChannelPlotWindow::PlotInitialize(qint16 device) {
    m_device = device;
    PlotEngine& e = Engine();
    e.Initialised = false;
    m_state.PlotYMin = -30;
    m_state.PlotYMax = 30;
    LabelBtnView->setCursor(Qt::PointingHandCursor);
    ShapeBtnView->SetColors(kFaceBorder, kFaceGrey);
    LabelBtnViewFix->setText(Text("StrVIEW"));
    LabelBtnView->setToolTip(Text("StrViewAlllc"));
    m_plot->SetTables(PlotEngine::ChannelTables());
    m_plot->TakeLabelHalfSizes();
    m_plot->LabelShowAxis->hide();
    e.Initialised = true;
    e.AxisLabelsDirty = true;
    // Plot type 0 and the caption from PlotKindNames[0] belong together and have to be changed
    // together.
    e.PlotType = 0;
    m_plot->LabelPlotTypeFix->setText(m_texts.PlotKindNames[0]);
    // Handle placement below uses the engine's scale, so the layout that sizes the picture has to
    // come first.
    Layout();
    MoveBandHandle(0, 10, 1000);
    m_plot->SetButtonPictures();
    FrameCover->move(0, 0);
    FrameCover->hide();
    // The first interval is shorter than the 5000 that TimerCursor_Timer sets from then on.
    TimerCursor->Start(3000);
}

void ChannelPlotWindow::resizeEvent(QResizeEvent*) {
    // Resizes before PlotInitialize can be skipped, because that method calls Layout itself.
    if (Engine().Initialised) Layout();
}

// Fits the plot, picture, top row and handles to the window's present size. Order matters: the
// picture size sets the scale from which traces and handles get their places.
void ChannelPlotWindow::Layout() {
    const QRect outer = frameGeometry();
    // Ratio of the client area to the window with its frame, used to scale pointer steps in the
    // drags. A client width of 1000 in a 1016 px frame gives about 0.984; docked, without a frame,
    // it is 1. A zero outer size also gives 1.
    m_hFactor = outer.width() > 0 ? float(width()) / float(outer.width()) : 1.0f;
    m_vFactor = outer.height() > 0 ? float(height()) / float(outer.height()) : 1.0f;
    const int w = std::max(width(), kMinWidth);
    const int h = std::max(height(), kMinHeight);
    FrameCover->resize(outer.size());
    m_plot->resize(w, h);
    QWidget* pic = m_plot->Pic;
    const int dibHeight = 2 * ((h - 2 * pic->y()) / 2);
    // Leaves the same margin on both sides, then rounds down to one less than a multiple of 4.
    // With w = 970 and pic->x() = 40, 890 / 4 is 222, and 4 * 222 - 1 = 887. The height above is
    // rounded down to an even number.
    const int dibWidth = 4 * ((w - 2 * pic->x()) / 4) - 1;
    m_plot->SetPictureSize(dibWidth, dibHeight);
    // At kMinWidth or below, the top row keeps its last places, as the window then shows just part
    // of the plot.
    if (width() > kMinWidth) {
        m_plot->PlaceTopControls();
        const int unitRight = m_plot->LabelPlotUnit->x() + m_plot->LabelPlotUnit->width();
        const auto place = [](QWidget* w, int x) {
            if (w->pos() != QPoint(x, kTopRow)) w->move(x, kTopRow);
        };
        // The buttons form a chain, each 4 px right of the one before, so they must be placed from
        // left to right.
        place(FrameCursor, unitRight + 4);
        place(FrameExtIr, FrameCursor->x() + FrameCursor->width() + 4);
        place(FrameBtnView, FrameExtIr->x() + FrameExtIr->width() + 4);
        // The limit lies 4 px past the VIEW button and has to be taken after that button has its
        // new place.
        m_plot->SetReadoutLeftLimit(
            m_plot->mapFrom(this, QPoint(FrameBtnView->x() + FrameBtnView->width() + 4, 0)).x());
        const QPoint exp(pic->x() + pic->width() - ImageExpander->width(), 1);
        if (ImageExpander->pos() != exp) ImageExpander->move(exp);
        m_plot->AlignReadout();
    }
    Engine().AxisLabelsDirty = true;
    m_plot->Redraw();
    SetAllPosCursor(m_device, SelChannel());
}

bool ChannelPlotWindow::eventFilter(QObject* o, QEvent* e) {
    // Acting on the release alone gives one call per click; other events keep their normal
    // handling.
    if (e->type() != QEvent::MouseButtonRelease) return QWidget::eventFilter(o, e);
    if (o == LabelBtnView) {
        LabelBtnView_Click();
    } else if (o == LabelExtIr[0]) {
        LabelExtIr_Click(0);
    } else if (o == LabelExtIr[1]) {
        LabelExtIr_Click(1);
    } else if (o == LabelCursor) {
        LabelCursor_Click();
    } else {
        return QWidget::eventFilter(o, e);
    }
    return true;
}

void ChannelPlotWindow::LabelBtnView_Click() {
    ResetCursorBig();
    ShapeBtnView->SetColors(kHighlight, kHighlight);
    LabelBtnView->setCursor(Qt::WaitCursor);
    // The service runs code outside this class that may delete the window, so the guard is tested
    // before members are touched again.
    QPointer<ChannelPlotWindow> self(this);
    Hooks::Call(m_services.PlotClickView, "PlotDocking::Services.PlotClickView");
    if (!self) return;
    LabelBtnView->setCursor(Qt::PointingHandCursor);
    ShapeBtnView->SetColors(kFaceBorder, kFaceGrey);
    LabelBtnViewFix->setText(Text("StrVIEW"));
}

void ChannelPlotWindow::LabelExtIr_Click(qint16 Index) {
    ResetCursorBig();
    if (!DeviceTables::IsValidSlot(m_device)) return;
    const qint16 d = m_device, c = SelChannel();
    if (Index == 0) {
        qint16& flag = DeviceTables::ChannelIrRecords[std::size_t(d)].Shown[std::size_t(c)];
        // Switches between 0 and 1. The reference writes straight into the device's record, so
        // each channel keeps its own setting.
        flag = qint16(1 - flag);
        PrintExtIR(d, c);
        // The channel curve is worked out again with the new setting before RefreshPlot, because
        // Traces draws the stored result.
        PlotCurves::CalcChannelCurve(m_curves, d, c);
        RefreshPlot(d, c);
    } else if (Index == 1) {
        QPointer<ChannelPlotWindow> self(this);
        // Busy holds -1 for as long as the import dialog is open and goes back to 0 after it has
        // closed.
        DeviceLink::Busy = -1;
        {
            // The import goes to the slot in m_slots.CurrentDevice, which may differ from
            // m_device. An invalid slot is passed on with channel 0.
            const qint16 shown = m_slots.CurrentDevice;
            const qint16 channel = DeviceTables::IsValidSlot(shown) ? m_slots.SelChannel[shown] : 0;
            ImportResponseDialog dialog(m_curves, m_choices, m_folders.AppPath, shown, channel,
                                        m_texts.Table, this);
            connect(&dialog, &ImportResponseDialog::IrAttached, this,
                    &ChannelPlotWindow::PrintExtIR);
            dialog.exec();
        }
        DeviceLink::Busy = 0;
        // exec() runs its own event loop, in which this window may be deleted, hence the test. The
        // button is redrawn for the device and channel noted at the click.
        if (self) PrintExtIR(d, c);
    }
}
