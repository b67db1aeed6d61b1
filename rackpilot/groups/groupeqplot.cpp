/*
 * Shows a group's PEQ response with a numbered handle for each band, which the user drags to
 * change frequency, gain and Q. The widget reads the group's record but does not write band values
 * itself: a drag emits a signal with the new values, and whoever stores them can call back to have
 * the handles placed. Initialize has to run first, as it builds the plot, the handles and the
 * hooks that the other methods work on. A handle is enlarged on hover or press and shrunk again by
 * a shared timer, which is stopped during a drag.
 */
#include "rackpilot/groups/groupeqplot.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/plots/responseplot.h"

namespace {
constexpr int kMinWidth = 400, kMinHeight = 200;  // px
constexpr int kNormal = 8, kEnlarged = 16;        // handle sizes, px
constexpr int kFirstCursorMs = 3000, kCursorMs = 5000;
constexpr int kRingNormal = 12, kRingEnlarged = 18;  // px
constexpr int kQHandle = 8;                          // px
constexpr double kQMin = PeqHandleDrag::kQLineMin, kQMax = PeqHandleDrag::kQLineMax;
// %1 takes the font size, 5 px on a normal handle and 10 px on an enlarged one.
const QString kHandleStyle = QStringLiteral(
    "background-color: #FF8000; color: black; border: 1px solid #00FF00; font-size: %1px;");

PlotEngine::Tables GroupTables() {
    // Starts from a copy of the channel plot's tables, so what is not replaced here stays the same
    // in both plots.
    PlotEngine::Tables t = PlotEngine::ChannelTables();
    t.TraceColors = {0xFF,     0xFF0000, 0xFF00FF, 0xFFFF, 0x80FF,   0xFFFF00, 0xFF00, 0xC0C0,
                     0xC0C000, 0xFF00,   0xFF0000, 0x80FF, 0x8080FF, 0x80C0FF, 0x8000, 0xC000C0};
    t.SkipLeftOfAxis = true;
    return t;
}

// Tells whether a drag may change the gain. Type 9, for instance, fails here but passes HasQ, so
// its handle moves sideways and has Q handles; type 7 moves sideways and has none.
bool VerticalDrag(int type) { return type <= 6 || type == 13; }
// Types whose Q can be set: Bell, the variable-Q shelves and passes, band pass, notch, all-pass.
bool HasQ(int type) { return type == 0 || type == 3 || type == 6 || type == 9 || type >= 12; }

double BandFrequency(const GroupRecord& r, int b) {
    // High byte 3 and low byte 232 give 3 * 256 + 232 = 1000.
    return r.PeqFreqHigh[b] * 256.0 + r.PeqFreqLow[b];
}
// Bit 7 is the band's bypass and is masked off. The other bits count half steps up from -15, so 0
// is -15, 30 is 0 and 60 is +15.
double BandGain(const GroupRecord& r, int b) { return (r.PeqGain[b] & 0x7F) / 2.0 - 15; }
bool BandBypassed(const GroupRecord& r, int b) { return (r.PeqGain[b] & 0x80) != 0; }
}  // namespace

GroupEqPlot::GroupEqPlot(Grouping::GroupWindowState& state, const Grouping::GroupState& groups,
                         const PlotCurves::CurveStore& curves, Grouping::GroupViews& views,
                         const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                         QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_groups(groups),
      m_curves(curves),
      m_views(views),
      m_dialogs(dialogs),
      m_texts(texts) {
    // The timer repeats, so a handle enlarged by hovering is put back at the next tick without the
    // hover code having to start it.
    m_timerCursor.setSingleShot(false);
    connect(&m_timerCursor, &QTimer::timeout, this, [this] { TimerCursor_Timer(); });
}

GroupEqPlot::~GroupEqPlot() = default;

void GroupEqPlot::Initialize(qint16 group) {
    // A second call returns here, because the existing m_plot shows that the widgets were already
    // built. Showing another group later goes through RefreshPlot instead.
    if (group < 0 || group >= Grouping::kGroupCount || m_plot) return;
    m_group = group;
    auto& range = m_state.GroupPlotRange[group];
    range = {-30.0f, 30.0f};
    m_plot = std::make_unique<ResponsePlot>(range[0], range[1], m_dialogs, m_texts, this);
    m_plot->SetTables(GroupTables());
    m_plot->SetOptions({ResponsePlot::kOwnerGroupPlot, true, false});
    // The hooks read m_group when they are called, not now, so the change made by RefreshPlot
    // reaches them. The trace spans point into the stored curves without copying them, so the
    // store has to stay alive while the plot draws.
    m_plot->SetHooks({[this] {
                          const PlotCurves::CurvePair& c = m_curves.Group(m_group);
                          return std::vector<ResponsePlot::TraceSource>{
                              {std::span<const float>(c.Magnitude.data(), c.Magnitude.size()),
                               std::span<const float>(c.Phase.data(), c.Phase.size()),
                               QColor(255, 0, 0)}};
                      },
                      [this] { ResetCursorBig(); }, [this] { RepositionBandHandles(); },
                      [this] { SetAllPosCursor(m_group); }});
    for (int b = 0; b < kBands; ++b) {
        auto* l = new QLabel(QString::number(b + 1), m_plot->Pic);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(kHandleStyle.arg(5));
        l->resize(kNormal, kNormal);
        l->setCursor(Qt::PointingHandCursor);
        // Without tracking, Qt reports moves just while a button is down, and the enlarging on
        // hover in eventFilter would never start.
        l->setMouseTracking(true);
        l->installEventFilter(this);
        l->hide();
        m_handle[b] = l;
    }
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the right-hand line and handle, side 1 the left-hand one. PlaceQHandles and
        // QMove rely on this order.
        m_qLine[side] = new QWidget(m_plot->Pic);
        m_qLine[side]->setStyleSheet(QStringLiteral("background-color: #00FF00;"));
        m_qLine[side]->hide();
        m_qHandle[side] = new QLabel(m_plot->Pic);
        m_qHandle[side]->setStyleSheet(QStringLiteral("background-color: #00FF00;"));
        m_qHandle[side]->resize(kQHandle, kQHandle);
        m_qHandle[side]->setCursor(Qt::SizeHorCursor);
        m_qHandle[side]->installEventFilter(this);
        m_qHandle[side]->hide();
    }
    m_cursor = new QLabel(m_texts.Table.Text("StrCURSOR"), m_plot.get());
    m_cursor->setAlignment(Qt::AlignCenter);
    m_cursor->resize(56, 20);
    m_cursor->installEventFilter(this);
    SetLabelCursor(0);
    m_plot->Engine().PlotType = 0;
    m_plot->Engine().Initialised = true;
    m_plot->Engine().AxisLabelsDirty = true;
    m_plot->show();
    // Layout redraws and places the handles, so it comes after the engine settings above and after
    // the widgets exist.
    Layout();
    MoveBandHandle(0, 10, 1000);
    m_plot->SetButtonPictures();
    // The first tick comes after 3 seconds; TimerCursor_Timer then sets the interval to 5.
    m_timerCursor.start(kFirstCursorMs);
}

void GroupEqPlot::resizeEvent(QResizeEvent*) { Layout(); }

void GroupEqPlot::Layout() {
    if (!m_plot) return;
    m_plot->setGeometry(rect());
    const int W = std::max(width(), kMinWidth), H = std::max(height(), kMinHeight);
    const int h = H - 2 * ResponsePlot::kPicTop, w = W - 2 * ResponsePlot::kPicLeft;
    // The width is cut to one less than a multiple of 4 and the height to an even number: 402 by
    // 251 becomes 399 by 250.
    m_plot->SetPictureSize(4 * (w / 4) - 1, 2 * (h / 2));
    m_plot->PlaceTopControls();
    // CURSOR follows the unit label, clear of the picture buttons at the left.
    const QLabel* unit = m_plot->LabelPlotUnit;
    if (m_cursor) {
        m_cursor->move(unit->x() + unit->width() + 4, 4);
        m_plot->SetReadoutLeftLimit(m_cursor->x() + m_cursor->width() + 4);
    }
    m_plot->Engine().AxisLabelsDirty = true;
    m_plot->Redraw();
    // The handles come last because their places are worked out from the engine, which has to know
    // the new picture size first.
    RepositionBandHandles();
}

void GroupEqPlot::RefreshPlot(qint16 group) {
    if (!m_plot || group < 0 || group >= Grouping::kGroupCount) return;
    // Makes this the group that the hooks, drags and readouts refer to from now on. SetPosCursor
    // and SetAllPosCursor take a group number too but leave m_group alone.
    m_group = group;
    m_plot->RefreshTexts();
    const QString cursor = m_texts.Table.Text("StrCURSOR");
    if (m_cursor->text() != cursor) m_cursor->setText(cursor);
    m_plot->Redraw();
}

void GroupEqPlot::PlotMenuItemSelected(qint16 index) {
    if (m_plot) m_plot->PlotMenuItemSelected(index);
}

void GroupEqPlot::SetLabelCursor(qint16 flag) {
    // The flag is kept even before the label exists; the style is applied just when there is a
    // label to carry it.
    m_cursorFlag = flag;
    if (!m_cursor) return;
    m_cursor->setStyleSheet(flag == 0 ? QStringLiteral("background: #646464; color: #C0C0C0; "
                                                       "border: 1px solid #526383;")
                                      : QStringLiteral("background: #FAA01C; color: black; "
                                                       "border: 1px solid #FAA01C;"));
}

QPointF GroupEqPlot::HandleCentre(double frequency, double gain) const {
    if (!m_plot) return {};
    const PlotEngine& e = m_plot->Engine();
    // In plot type 1 the gain is used as it is; otherwise the engine's vertical shift is added, so
    // that the handle follows the shifted curve.
    const double y = e.PlotType == 1 ? e.ValueToY(gain) : e.ValueToY(e.YShift + gain);
    return {e.FreqToX(frequency), y};
}

void GroupEqPlot::MoveBandHandle(int band, double gain, double frequency) {
    if (!m_plot) return;
    QLabel* l = m_handle[band];
    const QPointF c = HandleCentre(frequency, gain);
    const double half = l->width() / 2.0;
    // The unrounded corner is kept next to the whole-pixel label position, and BandPress starts a
    // drag from it. A centre at 100.3 with an 8 px handle gives 96.3 here and 96 for the label;
    // starting from 96 would shift the frequency slightly at each press.
    m_placed[band] = QPointF(c.x() - half, c.y() - half);
    l->move(int(std::lround(c.x() - half)), int(std::lround(c.y() - half)));
}

void GroupEqPlot::SetLabelVisible(int band) {
    // isVisibleTo compares the handle's own state within the picture, so the test works while the
    // window is hidden and setVisible is called just on a change.
    if (m_handle[band] && m_handle[band]->isVisibleTo(m_plot->Pic) != m_shown[band])
        m_handle[band]->setVisible(m_shown[band]);
}

void GroupEqPlot::SetPosCursor(qint16 group, qint16 band) {
    // m_echoSuppress is set while a handle is dragged. The drag's own signal can lead back here,
    // and placing the handle from the stored, rounded values would pull it away from the pointer.
    if (!m_plot || m_echoSuppress || band < 0 || band >= kBands) return;
    const GroupRecord& r = m_groups.GroupTable[group];
    // With the whole PEQ bypassed the handle is parked at gain 0 and hidden. Otherwise it shows if
    // the group's cursors are switched on and the band itself is not bypassed.
    if (r.PeqBypass == 1) {
        MoveBandHandle(band, 0, BandFrequency(r, band));
        m_shown[band] = false;
    } else {
        MoveBandHandle(band, BandGain(r, band), BandFrequency(r, band));
        m_shown[band] = m_state.GroupCursorFlags[group] != 0 && !BandBypassed(r, band);
    }
    SetLabelVisible(band);
}

void GroupEqPlot::SetAllPosCursor(qint16 group) {
    if (!m_plot || group < 0 || group >= Grouping::kGroupCount) return;
    const GroupRecord& r = m_groups.GroupTable[group];
    const int n = std::clamp<int>(r.PeqCount, 0, kBands);
    // With no bands in the record the handles keep the state they had.
    if (n < 1) return;
    if (m_state.GroupCursorFlags[group] == 0 || r.PeqBypass == 1) {
        for (int b = 0; b < kBands; ++b) {
            m_shown[b] = false;
            SetLabelVisible(b);
        }
        return;
    }
    // Goes from the last band down and raises each handle, so where handles overlap the lowest
    // band number ends on top and gets the mouse.
    for (int b = n - 1; b >= 0; --b) {
        m_shown[b] = !BandBypassed(r, b);
        if (m_shown[b]) MoveBandHandle(b, BandGain(r, b), BandFrequency(r, b));
        SetLabelVisible(b);
        m_handle[b]->raise();
    }
    for (int b = n; b < kBands; ++b) {
        m_shown[b] = false;
        SetLabelVisible(b);
    }
}

// Moves the handles without changing which are shown, so it can run on a resize or a change of
// scale. With the PEQ bypassed they go to gain 0, as in SetPosCursor.
void GroupEqPlot::RepositionBandHandles() {
    if (!m_plot) return;
    const GroupRecord& r = m_groups.GroupTable[m_group];
    for (int b = std::clamp<int>(r.PeqCount, 0, kBands) - 1; b >= 0; --b)
        MoveBandHandle(b, r.PeqBypass == 1 ? 0 : BandGain(r, b), BandFrequency(r, b));
}

void GroupEqPlot::SelectBandHandle(int band, bool enlarged) {
    const int size = enlarged ? kEnlarged : kNormal;
    m_handle[band]->resize(size, size);
    m_handle[band]->setStyleSheet(kHandleStyle.arg(enlarged ? 10 : 5));
    Grouping::MarkGroupPeqBand(m_views, m_group, qint16(band), enlarged);
    const GroupRecord& r = m_groups.GroupTable[m_group];
    // The handle is placed again after the resize so that its centre stays put: growing from 8 to
    // 16 px moves its corner by 4 px up and left. The position comes from the record, not from the
    // old label position.
    MoveBandHandle(band, BandGain(r, band), BandFrequency(r, band));
}

void GroupEqPlot::HideQHandles() {
    for (int side = 0; side < 2; ++side) {
        m_qHandle[side]->hide();
        m_qLine[side]->hide();
    }
}

// The line's drawn width is the one place where the current Q length is kept; QPress, QRelease and
// BandMove read it from here.
double GroupEqPlot::QLineLength() const { return m_qLine[0]->width(); }

// Lines of the given length run out from the ring's left and right edges at its centre height;
// the handles sit at their outer ends.
void GroupEqPlot::PlaceQHandles(int band, double length) {
    const QLabel* h = m_handle[band];
    const QPointF c = QRectF(h->geometry()).center();
    // m_enlarged has to be up to date before this call, as it picks the ring radius, 9 px enlarged
    // or 6 normal. With an enlarged handle centred at 200 and length 20, the right line starts at
    // 209 with its handle at 229; the left line starts at 171 with its handle at 163.
    const double ring = (m_enlarged[band] ? kRingEnlarged : kRingNormal) / 2.0;
    const int len = int(std::lround(length));
    const int y = int(std::lround(c.y()));
    m_qLine[0]->setGeometry(int(std::lround(c.x() + ring)), y, len, 1);
    m_qLine[1]->setGeometry(int(std::lround(c.x() - ring)) - len, y, len, 1);
    m_qHandle[0]->move(m_qLine[0]->x() + len, y - kQHandle / 2);
    m_qHandle[1]->move(m_qLine[1]->x() - kQHandle, y - kQHandle / 2);
}

QString GroupEqPlot::BandReadout(int band, double frequency, double gain, int qIndex) const {
    const GroupRecord& r = m_groups.GroupTable[m_group];
    return HandleReadoutText(frequency, gain, HandleQText(r.PeqType[band], qIndex));
}

void GroupEqPlot::QPress(QPointF pos) {
    // Stopped so that a tick in mid-drag cannot shrink the band's handle and hide the Q handles
    // being held.
    m_timerCursor.stop();
    const GroupRecord& r = m_groups.GroupTable[m_group];
    ShowHandleReadout(*m_plot, BandReadout(m_qBand, BandFrequency(r, m_qBand), BandGain(r, m_qBand),
                                           r.PeqQ[m_qBand]));
    m_qDrag = true;
    m_qStartX = pos.x();
    m_qStartLength = QLineLength();
}

void GroupEqPlot::QMove(int side, QPointF pos) {
    if (!m_qDrag) return;
    // The sign makes an outward drag lengthen the line on both sides: the left handle pulled from
    // 150 to 140 gives +10. The distance is taken from the press point each time, so pointer
    // travel past a limit is not added up.
    const double dx = (pos.x() - m_qStartX) * (side == 0 ? 1 : -1);
    const double length = std::clamp(m_qStartLength + dx, kQMin, kQMax);
    PlaceQHandles(m_qBand, length);
    // The index comes from the clamped length, so the signal and the readout agree with the line
    // as drawn.
    const qint16 q = PeqHandleDrag::QIndexOfLine(length);
    emit QCursorMoved(m_qBand, q, 0);
    const GroupRecord& r = m_groups.GroupTable[m_group];
    ShowHandleReadout(*m_plot,
                      BandReadout(m_qBand, BandFrequency(r, m_qBand), BandGain(r, m_qBand), q));
}

void GroupEqPlot::QRelease() {
    m_qDrag = false;
    m_plot->LabelShowAxis->hide();
    // The final value is sent once more from the drawn length, even if the handle was pressed and
    // not moved.
    emit QCursorMoved(m_qBand, PeqHandleDrag::QIndexOfLine(QLineLength()), 0);
    m_timerCursor.start(kCursorMs);
}

// Shrinks enlarged handles at once, then restarts the timer, so the next tick is a full interval
// away.
void GroupEqPlot::ResetCursorBig() {
    TimerCursor_Timer();
    m_timerCursor.start();
}

void GroupEqPlot::TimerCursor_Timer() {
    for (int b = 0; b < kBands; ++b) {
        if (!m_enlarged[b]) continue;
        // Cleared before SelectBandHandle, so the flag and the handle's size agree again. Q
        // handles belong to an enlarged band and are hidden along with it.
        m_enlarged[b] = false;
        SelectBandHandle(b, false);
        if (m_qHandle[0]->isVisibleTo(m_plot->Pic)) HideQHandles();
    }
    m_timerCursor.setInterval(kCursorMs);
}

void GroupEqPlot::LabelCursor_Click() {
    ResetCursorBig();
    SetLabelCursor(qint16(1 - m_cursorFlag));
    // The choice is stored for the group, and SetAllPosCursor reads it from there, so this has to
    // come before that call.
    m_state.GroupCursorFlags[m_group] = m_cursorFlag;
    SetAllPosCursor(m_group);
}

void GroupEqPlot::BandPress(int band, QPointF pos) {
    const GroupRecord& r = m_groups.GroupTable[m_group];
    // The order here matters: SelectBandHandle resizes the handle and updates m_placed for the
    // larger size, and m_drag.Press below takes both. Pressing first would start the drag from the
    // corner of the small handle.
    m_enlarged[band] = true;
    m_dragType = r.PeqType[band];
    SelectBandHandle(band, true);
    m_timerCursor.stop();
    m_held = true;
    const PlotEngine& e = m_plot->Engine();
    m_start = pos;
    // From the band's own place, not the label's whole pixels: a sideways drag keeps the gain
    // and an upright one the frequency.
    m_drag.Press(e, m_placed[band], m_handle[band]->width());
    m_qBand = qint16(band);
    // The line length is the reverse of the Q index: the higher the index, the shorter the line.
    // QMove turns a length back into an index with QIndexOfLine.
    PlaceQHandles(band, kQMax - r.PeqQ[band]);
    for (int side = 0; side < 2; ++side) {
        m_qHandle[side]->setVisible(HasQ(m_dragType));
        m_qLine[side]->setVisible(HasQ(m_dragType));
    }
    ShowHandleReadout(*m_plot,
                      BandReadout(band, m_drag.Frequency(e), m_drag.Gain(e), r.PeqQ[band]));
}

void GroupEqPlot::BandMove(int band, QPointF pos) {
    if (!m_held) return;
    const PlotEngine& e = m_plot->Engine();
    // Types without a vertical drag get 0 here, so the pointer's up and down movement leaves their
    // gain alone.
    const double dy = VerticalDrag(m_dragType) ? pos.y() - m_start.y() : 0.0;
    m_drag.Move(e, pos.x() - m_start.x(), dy, QSizeF(m_plot->Pic->size()));
    // Each move adds just the step since the last one, as m_drag keeps the running position. QMove
    // differs in measuring from where the press began.
    m_start = pos;
    m_handle[band]->move(m_drag.TopLeft());
    PlaceQHandles(band, QLineLength());
    m_lastFreq = float(m_drag.Frequency(e));
    m_lastGain = float(m_drag.LimitedGain(e));
    ShowHandleReadout(*m_plot, BandReadout(band, m_lastFreq, m_lastGain,
                                           m_groups.GroupTable[m_group].PeqQ[band]));
    // Set before the signal, because its receiver may ask for the handle to be placed while the
    // emit is still running.
    m_echoSuppress = true;
    // The frequency is cut to a whole number on the way out, so 1234.7 is sent as 1234, while
    // m_drag goes on from the exact position.
    emit BandCursorMoved(qint16(band), qint32(m_lastFreq), PeqHandleDrag::GainIndex(m_lastGain), 0);
    m_moved = true;
}

void GroupEqPlot::BandRelease(int band) {
    m_held = false;
    m_plot->LabelShowAxis->hide();
    // A click without movement sends nothing, so selecting a band does not rewrite it.
    if (m_moved) {
        m_moved = false;
        // Lifted before the last signal, so that this time the handle may be placed from the
        // values actually stored.
        m_echoSuppress = false;
        emit BandCursorMoved(qint16(band), qint32(m_lastFreq), PeqHandleDrag::GainIndex(m_lastGain),
                             0);
    }
    m_timerCursor.start(kCursorMs);
}

bool GroupEqPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cursor && event->type() == QEvent::MouseButtonRelease) {
        LabelCursor_Click();
        return true;
    }
    for (int side = 0; side < 2; ++side) {
        if (watched != m_qHandle[side]) continue;
        auto* me = dynamic_cast<QMouseEvent*>(event);
        const auto at = [&] {
            // The handle moves during the drag, so a position relative to it would shift with it.
            // Mapping to the picture gives a fixed frame; the lambda reads me and is called just
            // for mouse events.
            return QPointF(m_qHandle[side]->mapTo(m_plot->Pic, me->position().toPoint()));
        };
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                QPress(at());
                return true;
            case QEvent::MouseMove:
                QMove(side, at());
                return true;
            case QEvent::MouseButtonRelease:
                QRelease();
                return true;
            default:
                return false;
        }
    }
    for (int b = 0; b < kBands; ++b) {
        if (watched != m_handle[b]) continue;
        auto* me = dynamic_cast<QMouseEvent*>(event);
        const auto at = [&] {
            return QPointF(m_handle[b]->mapTo(m_plot->Pic, me->position().toPoint()));
        };
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                BandPress(b, at());
                return true;
            case QEvent::MouseMove:
                // While a button is held the move is a drag. Otherwise it is a hover, and a handle
                // that is already enlarged needs nothing more.
                if (m_held) {
                    BandMove(b, at());
                } else if (!m_enlarged[b]) {
                    if (m_qBand != b) HideQHandles();
                    // Run as a plain call to shrink whichever handle was enlarged before, so that
                    // hovering leaves one large handle. It has to come before this band's flag is
                    // set, or it would shrink this one too.
                    TimerCursor_Timer();
                    m_enlarged[b] = true;
                    SelectBandHandle(b, true);
                    m_timerCursor.setInterval(kCursorMs);
                }
                return true;
            case QEvent::MouseButtonRelease:
                BandRelease(b);
                return true;
            default:
                return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
