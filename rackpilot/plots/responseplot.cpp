// The response plot control: its controls, redraw, Y buttons with auto-repeat, plot-type
// popup and read-out.
#include "rackpilot/plots/responseplot.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>

#include "common/device/qvalues.h"
#include "platform/color.h"
#include "platform/vbnum.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace {
// Puts a response plot on screen and handles the mouse on it: the picture with grid and traces,
// axis labels, Y buttons, a plot-type selector and a read-out. A user action first changes the
// PlotEngine, then Redraw lays out the axes, renews the grid if needed and hands the host's curves
// to the picture, and last the host is asked to move its band handles to the new scale. Zoom and
// shift buttons share one repeat timer, steered by flags in the engine. The plot-type menu is
// shared between plots, so a choice goes to the plot that opened it last.
const QColor kOrange = Platform::ColorFromVb(0x1CA0FA);

// The plot whose plot-type selector opened the shared popup last.
QPointer<ResponsePlot>& PopupOpener() {
    // A QPointer turns null when its plot is destroyed, so a late menu choice finds no plot
    // instead of a dangling pointer.
    static QPointer<ResponsePlot> plot;
    return plot;
}
constexpr int kButtonSize = 20;

// Both tip arrays are indexed by a button's position in Buttons(), so the three orders have to
// change together.
constexpr std::array<const char*, 5> kTipKeys = {"StrYtooriginal", "StrYZoomMeno", "StrYZoomPiu",
                                                  "StrYShiftdown", "StrYShiftUp"};
constexpr std::array<const char*, 5> kEnglishTips = {"Y to original", "Y Zoom -", "Y Zoom +",
                                                     "Y Shift down", "Y Shift Up"};

// This and the next two helpers leave an unchanged widget alone, so that frequent redraws cause no
// needless layout or repaint.
void SetTextIfDifferent(QLabel* l, const QString& t) {
    if (l->text() != t) l->setText(t);
}
void SetTipIfDifferent(QWidget* w, const QString& t) {
    if (w->toolTip() != t) w->setToolTip(t);
}
void MoveIfDifferent(QWidget* w, int x, int y) {
    if (w->pos() != QPoint(x, y)) w->move(x, y);
}
}  // namespace

ResponsePicture::ResponsePicture(QWidget* parent) : QWidget(parent) {
    setObjectName("Pic");
    // Qt then does not clear the background before painting, so paintEvent has to cover the whole
    // widget itself, which its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture keeps what it is given, so a repaint after being covered needs neither the engine
// nor the host's curves.
void ResponsePicture::SetContent(QImage grid, std::vector<Trace> traces) {
    m_grid = std::move(grid);
    m_traces = std::move(traces);
    update();
}

void ResponsePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_grid.isNull()) p.drawImage(0, 0, m_grid);
    for (const Trace& t : m_traces) {
        // A line needs two points. Traces are painted in list order, so later ones lie over
        // earlier ones.
        if (t.Points.size() < 2) continue;
        p.setPen(QPen(t.Color, 2));
        p.drawPolyline(t.Points);
    }
}

void ResponsePicture::mousePressEvent(QMouseEvent* e) { emit MouseDown(e->pos(), e->button()); }
// Without mouse tracking, moves arrive only while a button is held. Qt keeps sending them to the
// pressed widget, so positions can lie outside the picture; the read-outs clamp them.
void ResponsePicture::mouseMoveEvent(QMouseEvent* e) { emit MouseMove(e->pos()); }
void ResponsePicture::mouseReleaseEvent(QMouseEvent* e) { emit MouseUp(e->pos()); }

PlotImageButton::PlotImageButton(Glyph glyph, QWidget* parent) : QWidget(parent), m_glyph(glyph) {
    resize(kButtonSize, kButtonSize);
    setCursor(Qt::PointingHandCursor);
}

// Sets the look only: 1 is pressed, 2 disabled, anything else normal. Whether the button takes
// clicks is set apart with setEnabled.
void PlotImageButton::SetPicture(int element) {
    if (m_picture == element) return;
    m_picture = element;
    update();
}

void PlotImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = m_picture == 1 ? kOrange : QColor(0x64, 0x64, 0x64);
    const QColor fore = m_picture == 2 ? QColor(0x50, 0x50, 0x50) : QColor(0xE0, 0xE0, 0xE0);
    p.setPen(Platform::ColorFromVb(0x836352));
    p.setBrush(m_picture == 2 ? QColor(0x30, 0x30, 0x30) : face);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(fore, 2));
    const qreal c = width() / 2.0, m = height() / 2.0;
    switch (m_glyph) {
        case Glyph::ZoomOut:
            p.drawLine(QPointF(c - 5, m), QPointF(c + 5, m));
            break;
        case Glyph::ZoomIn:
            p.drawLine(QPointF(c - 5, m), QPointF(c + 5, m));
            p.drawLine(QPointF(c, m - 5), QPointF(c, m + 5));
            break;
        case Glyph::ShiftDown:
        case Glyph::ShiftUp: {
            // y grows downwards, so a negative d puts the base of the triangle below the middle
            // and the tip above it, pointing up.
            const qreal d = m_glyph == Glyph::ShiftUp ? -4 : 4;
            QPainterPath tri;
            tri.moveTo(c - 5, m - d);
            tri.lineTo(c + 5, m - d);
            tri.lineTo(c, m + d);
            tri.closeSubpath();
            p.fillPath(tri, fore);
            break;
        }
        case Glyph::Original:
            p.drawRect(QRectF(c - 5, m - 4, 10, 8));
            p.drawLine(QPointF(c - 5, m), QPointF(c + 5, m));
            break;
    }
}

void PlotImageButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit MouseDown();
}

void PlotImageButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // MouseUp comes first and wherever the pointer is, so a repeat ends even when the button is
    // released elsewhere. Click follows only if the release is still over the button, so dragging
    // off it cancels the click.
    emit MouseUp();
    if (rect().contains(e->pos())) emit Click();
}

// Creates the child widgets and their connections. The picture gets its size only in
// SetPictureSize, and the axis labels stay hidden until ApplyAxisLabels places them.
ResponsePlot::ResponsePlot(float& yMin, float& yMax, const MainWindowState::DialogHooks& dialogs,
                           const LanguageTexts& texts, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_texts(texts), m_engine(yMin, yMax) {
    setObjectName("ResponsePlot");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    Pic = new ResponsePicture(this);
    Pic->move(kPicLeft, kPicTop);
    connect(Pic, &ResponsePicture::MouseDown, this, [this](QPoint p, Qt::MouseButton) { Pic_MouseDown(p); });
    connect(Pic, &ResponsePicture::MouseMove, this, [this](QPoint p) { Pic_MouseMove(p); });
    connect(Pic, &ResponsePicture::MouseUp, this, [this](QPoint) { Pic_MouseUp(); });

    QFont small = font();
    small.setPointSizeF(7.5);
    for (std::size_t i = 0; i < LabelY.size(); ++i) {
        auto* l = new QLabel(this);
        l->setFont(small);
        l->setStyleSheet(QStringLiteral("color: #c0c0c0; background: transparent;"));
        // The first 13 labels form the left column and are aligned right, the others the right
        // column and are aligned left, so both sit against the picture.
        l->setAlignment(i < PlotEngine::kYLabels ? Qt::AlignRight | Qt::AlignVCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
        l->resize(kPicLeft - 4, 14);
        l->hide();
        LabelY[i] = l;
    }
    for (auto& l : LabelX) {
        l = new QLabel(this);
        l->setFont(small);
        l->setStyleSheet(QStringLiteral("color: #c0c0c0; background: transparent;"));
        l->setAlignment(Qt::AlignCenter);
        l->resize(44, 14);
        l->hide();
    }

    using G = PlotImageButton::Glyph;
    ImageToOriginal = new PlotImageButton(G::Original, this);
    ImageZoomX = {new PlotImageButton(G::ZoomOut, this), new PlotImageButton(G::ZoomIn, this)};
    ImageShiftY = {new PlotImageButton(G::ShiftDown, this), new PlotImageButton(G::ShiftUp, this)};
    const auto buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->move(kPicLeft + int(i) * (kButtonSize + 4), 5);
    // The reset acts on a full click, while zoom and shift act on press and release because they
    // repeat as long as they are held.
    connect(ImageToOriginal, &PlotImageButton::Click, this, [this] { ImageToOriginal_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(ImageZoomX[i], &PlotImageButton::MouseDown, this, [this, i] { ImageZoomX_MouseDown(i); });
        connect(ImageZoomX[i], &PlotImageButton::MouseUp, this, [this, i] { ImageZoomX_MouseUp(i); });
        connect(ImageShiftY[i], &PlotImageButton::MouseDown, this, [this, i] { ImageShiftY_MouseDown(i); });
        connect(ImageShiftY[i], &PlotImageButton::MouseUp, this, [this, i] { ImageShiftY_MouseUp(i); });
    }
    TimerIncrDecr = new RepeatTimer(this);
    connect(TimerIncrDecr, &RepeatTimer::Tick, this, [this] { TimerIncrDecr_Timer(); });

    FramePlotType = new QFrame(this);
    FramePlotType->setObjectName("FramePlotType");
    FramePlotType->resize(150, 22);
    LabelPlotType = new QLabel(FramePlotType);  // the click area; it shows the name inside
    LabelPlotType->setGeometry(0, 0, 150, 22);
    LabelPlotType->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so its mouse release is caught in eventFilter.
    LabelPlotType->installEventFilter(this);
    LabelPlotTypeFix = new QLabel(LabelPlotType);
    QFont typeFont(QStringLiteral("Arial"));
    typeFont.setBold(true);
    typeFont.setPointSizeF(12);
    LabelPlotTypeFix->setFont(typeFont);
    LabelPlotTypeFix->setStyleSheet(QStringLiteral("color: #faa01c;"));
    LabelPlotTypeFix->setAlignment(Qt::AlignCenter);
    LabelPlotTypeFix->setGeometry(0, 0, 150, 22);
    // This label covers the whole click area, so it must let the mouse through or LabelPlotType
    // would never see the release.
    LabelPlotTypeFix->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelPlotUnit = new QLabel(this);
    QFont unitFont(QStringLiteral("Arial"));
    unitFont.setBold(true);
    unitFont.setPointSizeF(9.75);
    LabelPlotUnit->setFont(unitFont);
    LabelPlotUnit->setStyleSheet(QStringLiteral("color: #808080;"));
    LabelPlotUnit->resize(80, 22);
    LabelShowAxis = new QLabel(this);
    QFont readFont(QStringLiteral("Arial"));
    readFont.setBold(true);
    readFont.setPointSizeF(12);
    LabelShowAxis->setFont(readFont);
    LabelShowAxis->setStyleSheet(QStringLiteral("color: #00c000;"));
    LabelShowAxis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelShowAxis->resize(330, 22);
    LabelShowAxis->hide();
    // Has to come after the labels are created and resized, as the engine centres them on their
    // tick marks with half of these sizes.
    TakeLabelHalfSizes();
}

// Left to right as placed on screen: reset, zoom out, zoom in, shift down, shift up.
std::array<PlotImageButton*, 5> ResponsePlot::Buttons() const {
    return {ImageToOriginal, ImageZoomX[0], ImageZoomX[1], ImageShiftY[0], ImageShiftY[1]};
}

void ResponsePlot::TakeLabelHalfSizes() {
    m_engine.LabelHalfHeight = LabelY[0]->height() / 2.0f;
    m_engine.LabelHalfWidth = LabelX[0]->width() / 2.0f;
}

bool ResponsePlot::eventFilter(QObject* o, QEvent* e) {
    if (o == LabelPlotType && e->type() == QEvent::MouseButtonRelease) {
        LabelPlotType_Click();
        // The release is consumed here, so the label itself does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Bitmap and widget must have the same size, as mouse positions are used directly as bitmap
// pixels. Nothing is redrawn, and the axis labels are not marked for a new layout; both are left
// to the caller.
void ResponsePlot::SetPictureSize(int w, int h) {
    m_engine.DibWidth = w;
    m_engine.DibHeight = h;
    Pic->resize(w, h);
    m_engine.BuildPalette();
}

void ResponsePlot::PlaceTopControls() {
    // Centres the selector over the picture: for a picture at x 40 and 600 wide, the 150 px frame
    // starts at 265 and the unit label follows at 415.
    const int left = Pic->x() + Pic->width() / 2 - FramePlotType->width() / 2;
    MoveIfDifferent(FramePlotType, left, 4);
    MoveIfDifferent(LabelPlotUnit, left + FramePlotType->width(), 4);
    AlignReadout();
}

void ResponsePlot::AlignReadout() {
    const int left = Pic->x() + Pic->width() - LabelShowAxis->width();
    // The read-out ends at the picture's right edge. If its left end would pass the limit, it
    // drops from the top row into the picture: for a picture from x 40 to 640 it starts at 310, so
    // a limit of 420 moves it down.
    MoveIfDifferent(LabelShowAxis, left, left < m_readoutLeftLimit ? Pic->y() + 2 : 4);
}

void ResponsePlot::SetReadoutLeftLimit(int px) {
    m_readoutLeftLimit = px;
    AlignReadout();
}

void ResponsePlot::ApplyAxisLabels(const PlotEngine::AxisLabels& l) {
    for (int i = 0; i < PlotEngine::kYLabels; ++i) {
        const int top = int(std::lround(l.YTop[std::size_t(i)]));
        // Each height has a label on either side with the same text and top; the right one sits 13
        // places further on in LabelY.
        for (QLabel* lab : {LabelY[std::size_t(i)], LabelY[std::size_t(i + PlotEngine::kYLabels)]}) {
            const bool right = lab == LabelY[std::size_t(i + PlotEngine::kYLabels)];
            MoveIfDifferent(lab, right ? int(l.YRightLeft) : 0, top);
            SetTextIfDifferent(lab, l.YText[std::size_t(i)]);
            // Every second label is shown, starting with the bottom one: 7 of 13, or one per 10 dB
            // for a span of 60. The hidden ones still get their text and place.
            lab->setVisible(i % 2 == 0);
        }
    }
    for (std::size_t i = 0; i < LabelX.size(); ++i) {
        QLabel* lab = LabelX[i];
        if (!l.XVisible[i]) {
            lab->hide();
            continue;
        }
        MoveIfDifferent(lab, int(std::lround(l.XLeft[i])), int(std::lround(l.XTop)));
        SetTextIfDifferent(lab, l.XText[i]);
        lab->show();
    }
}

void ResponsePlot::LayoutAxes() {
    // Called for its side effect too: the engine renews its scale factors even when it returns no
    // labels.
    if (auto labels = m_engine.LayoutAxes(Pic->x(), Pic->y(), LabelX[0]->height()))
        ApplyAxisLabels(*labels);
}

void ResponsePlot::Redraw() {
    // Other plot types leave the last picture on screen.
    if (m_engine.PlotType != 0 && m_engine.PlotType != 1) return;
    // Must come first: the grid and the polylines use the scale factors it sets.
    LayoutAxes();
    m_engine.PaintGrid();
    std::vector<ResponsePicture::Trace> traces;
    if (m_hooks.Traces) {
        // A curve beyond the shown range runs along the picture's edge instead of vanishing: a
        // muted or far-cut channel still shows where it is.
        const int bottom = std::max(0, m_engine.DibHeight - 1);
        // The curves are fetched anew on each redraw and read only inside this loop; the picture
        // keeps the finished pixel lines, not the curves.
        for (const TraceSource& t : m_hooks.Traces()) {
            QPolygon poly = m_engine.TracePolyline(t.Magnitude, t.Phase);
            // bottom is at least 0, which keeps the clamp's limits in order even for a picture
            // without height.
            for (QPoint& p : poly) p.setY(std::clamp(p.y(), 0, bottom));
            if (!poly.isEmpty()) traces.push_back({std::move(poly), t.Color});
        }
    }
    // The image is made again only when the engine rebuilt its buffer. Before Initialised is set
    // it is null, and the picture shows its black fill under the traces.
    if (m_gridVersion != m_engine.GridVersion()) {
        m_gridVersion = m_engine.GridVersion();
        m_grid = m_engine.Initialised ? m_engine.GridImage() : QImage();
    }
    Pic->SetContent(m_grid, std::move(traces));
    SetTextIfDifferent(LabelPlotUnit, m_engine.PlotType == 0 ? QStringLiteral("[dB/Hz]")
                                                             : QStringLiteral("[Deg/Hz]"));
}

QString ResponsePlot::ButtonTip(int i) const {
    return m_options.EnglishButtonTips ? QString::fromLatin1(kEnglishTips[std::size_t(i)])
                                       : m_texts.Table.Text(kTipKeys[std::size_t(i)]);
}

void ResponsePlot::RefreshTexts() {
    const qint16 t = m_engine.PlotType;
    // The type is also the index into the names, so any other value must not get that far.
    if (t == 0 || t == 1)
        SetTextIfDifferent(LabelPlotTypeFix, m_texts.PlotKindNames[std::size_t(t)]);
    const auto buttons = Buttons();
    for (int i = 0; i < 5; ++i)
        SetTipIfDifferent(buttons[std::size_t(i)], m_texts.Table.Text(kTipKeys[std::size_t(i)]));
}

void ResponsePlot::SetButtonPictures() {
    const auto buttons = Buttons();
    if (m_engine.PlotType == 0) {
        for (int i = 0; i < 5; ++i) {
            buttons[std::size_t(i)]->setEnabled(true);
            buttons[std::size_t(i)]->SetPicture(0);
            SetTipIfDifferent(buttons[std::size_t(i)], ButtonTip(i));
        }
        // The Y buttons act on the dB range and shift. The phase scale is fixed, so the next
        // branch disables and hides them.
        for (auto* b : buttons) b->show();
    } else if (m_engine.PlotType == 1) {
        for (auto* b : buttons) {
            b->SetPicture(2);
            b->setEnabled(false);
        }
        for (auto* b : buttons) b->hide();
    }
}

void ResponsePlot::LabelPlotType_Click() {
    Call(m_hooks.ResetCursorBig);
    MainWindowState::GenericMenuItems menu;
    // The shared menu has more entries than the two needed here, so the rest are made invisible.
    // The position of an entry is its plot type, which also decides the check mark.
    for (std::size_t i = 0; i < menu.size(); ++i) {
        menu[i].Visible = i < 2;
        menu[i].Checked = i < 2 && qint16(i) == m_engine.PlotType;
        if (i < 2) menu[i].Caption = m_texts.PlotKindNames[i];
    }
    // Recorded before the menu opens, so that a choice made while it is up reaches this plot
    // through PopupItemSelected.
    PopupOpener() = this;
    // The lower left corner of the selector in screen coordinates, so the menu drops down beneath
    // it.
    const QPoint at = mapToGlobal(QPoint(FramePlotType->x(), FramePlotType->y() + FramePlotType->height()));
    Hooks::Call(m_dialogs.PopupGenericMenu, "MainWindowState::Dialogs.PopupGenericMenu", at.x(),
                at.y(), m_options.PopupOwner, qint16(0), menu);
}

void ResponsePlot::PopupItemSelected(qint16 index) {
    // The choice is ignored if no plot has opened the menu or the one that did is gone.
    if (ResponsePlot* plot = PopupOpener()) plot->PlotMenuItemSelected(index);
}

void ResponsePlot::PlotMenuItemSelected(qint16 index) {
    if (index == m_engine.PlotType) return;
    m_engine.PlotType = index;
    if (index == 0 || index == 1)
        SetTextIfDifferent(LabelPlotTypeFix, m_texts.PlotKindNames[std::size_t(index)]);
    SetButtonPictures();
    // Labels change between dB and degrees, so they must be marked before Redraw, which lays them
    // out. The handles come after it because their rows depend on the scale it sets.
    m_engine.AxisLabelsDirty = true;
    Redraw();
    Call(m_hooks.RepositionBandHandles);
}

void ResponsePlot::ZoomYStep(bool zoomIn) {
    // A refused step changed nothing, so neither the picture nor the handles need an update.
    if (!m_engine.ZoomYStep(zoomIn)) return;
    Redraw();
    Call(m_hooks.RepositionBandHandles);
}

void ResponsePlot::ShiftYStep(bool up) {
    // The hooks run only after an accepted step and a finished redraw, so the host sees the new
    // shift and scale; AfterShiftStep comes last, once the handles have moved.
    if (!m_engine.ShiftYStep(up)) return;
    Redraw();
    Call(m_hooks.RepositionBandHandles);
    Call(m_hooks.AfterShiftStep);
}

void ResponsePlot::ImageZoomX_MouseDown(int index) {
    Call(m_hooks.ResetCursorBig);
    ImageZoomX[std::size_t(index)]->SetPicture(1);
    // The first step happens at once. The timer then waits 300 before the first repeat and 100
    // between later ones, so a short click gives a single step.
    ZoomYStep(index == 1);
    // The timer tick reads this: index 1 is zoom in, or up for the shift buttons, and index 0 the
    // opposite.
    m_engine.PressedButton = qint16(index);
    TimerIncrDecr->Start(300);
    m_engine.ZoomRepeat = true;
}

void ResponsePlot::ImageZoomX_MouseUp(int index) {
    TimerIncrDecr->Stop();
    m_engine.ZoomRepeat = false;
    ImageZoomX[std::size_t(index)]->SetPicture(0);
}

void ResponsePlot::ImageShiftY_MouseDown(int index) {
    Call(m_hooks.ResetCursorBig);
    // Set back before the first step, or a click after a long hold would move by the accelerated
    // step instead of 2.5 dB.
    m_engine.StepMultiplier = 1;
    ImageShiftY[std::size_t(index)]->SetPicture(1);
    ShiftYStep(index == 1);
    m_engine.RepeatTicks = 0;
    m_engine.StepMultiplier = 1;
    m_engine.PressedButton = qint16(index);
    TimerIncrDecr->Start(300);
    m_engine.ShiftRepeat = true;
}

void ResponsePlot::ImageShiftY_MouseUp(int index) {
    // The timer stops on release, and with the flag cleared a tick that still arrives does
    // nothing.
    TimerIncrDecr->Stop();
    m_engine.ShiftRepeat = false;
    ImageShiftY[std::size_t(index)]->SetPicture(0);
}

void ResponsePlot::TimerIncrDecr_Timer() {
    PlotEngine& e = m_engine;
    if (e.ShiftRepeat) {
        // The step grows while the button is held. Ticks 3, 4 and 5 each raise the multiplier, so
        // the repeats move 2.5, 2.5, 5, 7.5 and 10 dB and then stay at 10. The count stops at 6; a
        // refused step sets it back to 0 and the growth starts over.
        if (e.RepeatTicks >= 0 && e.RepeatTicks < 6) {
            ++e.RepeatTicks;
            if (e.RepeatTicks >= 3 && e.RepeatTicks <= 5) ++e.StepMultiplier;
        }
        ShiftYStep(e.PressedButton == 1);
    } else if (e.ZoomRepeat) {
        ZoomYStep(e.PressedButton == 1);
    }
    // The shorter interval is set only while the timer still runs, so a stop that came during the
    // step, for example from a host hook, is not undone.
    if (TimerIncrDecr->IsActive()) TimerIncrDecr->Start(100);
}

void ResponsePlot::ImageToOriginal_Click() {
    Call(m_hooks.ResetCursorBig);
    // Clears zoom and shift together and marks the labels, so it must come before Redraw.
    m_engine.ResetY();
    Redraw();
    Call(m_hooks.RepositionBandHandles);
}

void ResponsePlot::ShowReadout(QPoint pos) {
    // pos is relative to the picture, as the read-outs expect. On or beyond an edge the text is
    // empty and the label shows nothing.
    const QString text = m_engine.PlotType == 1 ? m_engine.PhaseReadout(pos.x(), pos.y())
                                                : m_engine.LevelReadout(pos.x(), pos.y());
    SetTextIfDifferent(LabelShowAxis, text);
    AlignReadout();
    LabelShowAxis->show();
    // The read-out can be placed over the picture, which would cover it if it were not raised.
    LabelShowAxis->raise();
}

void ResponsePlot::Pic_MouseDown(QPoint pos) {
    // Without the option a press on the phase plot starts nothing: m_readout stays false, so the
    // moves that follow show no text either.
    if (!m_options.PhaseReadout && m_engine.PlotType == 1) return;
    Call(m_hooks.ResetCursorBig);
    ShowReadout(pos);
    Pic->setCursor(Qt::CrossCursor);
    m_readout = true;
}

void ResponsePlot::Pic_MouseMove(QPoint pos) {
    if (m_readout) ShowReadout(pos);
}

void ResponsePlot::Pic_MouseUp() {
    // Runs on any release, also when no read-out was started; the cursor and the label then simply
    // keep their idle state.
    m_readout = false;
    Pic->unsetCursor();
    LabelShowAxis->hide();
}

QString HandleQText(int type, int q) {
    const auto& table = Platform::kDeviceQValues;
    auto num = [](double v) { return Platform::NumberToText(v); };
    switch (type) {
        // This type reads the table five entries further on, so q 0 shows entry 5 and the last
        // five values of q that fit the table alone show dashes.
        case 0:
            return q >= 0 && q + 5 < int(table.size()) ? num(table[std::size_t(q + 5)])
                                                       : QStringLiteral("--");
        case 13:
        // Here the number shown is not a table value but q plus 4, without a range check: q 0
        // shows 4.
        case 14:
            return QString::number(q + 4);
        case 15:
        case 16:
            // Indexes the table directly; a q outside it shows dashes instead of reading past the
            // end.
            return q >= 0 && q < int(table.size()) ? num(table[std::size_t(q)])
                                                   : QStringLiteral("--");
        case 3:
        case 6:
        case 9:
        case 12:
            // Steps of 0.05 from 0.1, so q 12 shows 0.7. Rounding to two places removes the binary
            // remainder of the sum.
            return num(Platform::RoundHalfEven(0.1 + 0.05 * q, 2));
        default:
            return QStringLiteral("--");
    }
}

QString HandleReadoutText(double frequency, double gain, const QString& qText) {
    QString text = QStringLiteral("Freq=") + Platform::NumberToText(frequency) +
                   QStringLiteral("Hz; Gain=") + Platform::NumberToText(gain) + QStringLiteral("dB");
    // An empty qText leaves the Q part out altogether.
    if (!qText.isEmpty()) text += QStringLiteral("; Q=") + qText;
    return text;
}

// Writes to the same label as the pointer read-out, so whichever comes last is shown. The text is
// set and the label aligned before it appears; hiding it again is up to others, such as
// Pic_MouseUp.
void ShowHandleReadout(ResponsePlot& plot, const QString& text) {
    QLabel* r = plot.LabelShowAxis;
    if (r->text() != text) r->setText(text);
    plot.AlignReadout();
    r->show();
    r->raise();
}
