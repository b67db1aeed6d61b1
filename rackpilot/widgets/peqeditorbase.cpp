#include "rackpilot/widgets/peqeditorbase.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <cmath>

#include "platform/msgbox.h"
#include "rackpilot/widgets/typedentry.h"
#include "rackpilot/widgets/ucbutton.h"
#include "rackpilot/widgets/uilayout.h"

namespace {
constexpr int kSliderMax = 61;
constexpr int kQRepeatMs = 150;
constexpr double kEntryHeight = 210;
constexpr double kThumbWidth = 390;
constexpr double kThumbHeight = 240;
constexpr double kGroupMarkWidth = 135;
constexpr double kGroupMarkHeight = 945;
constexpr double kOutOfView = 2000;
const QColor kFrameBack{20, 20, 20};
const QColor kEntryBack{0, 0, 0};
const QColor kTrack{70, 70, 70};
const QColor kGroupMark{250, 160, 28};

// Band frame: dark column with the gain track behind the thumb.
class PeqBandFrame : public QWidget {
public:
    PeqBandFrame(QWidget* parent, double trackTop, double trackBottom)
        : QWidget(parent), m_trackTop(trackTop), m_trackBottom(trackBottom) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kFrameBack);
        const int x = width() / 2;
        p.fillRect(
            QRect(x - 1, UiLayout::Px(m_trackTop), 3, UiLayout::Px(m_trackBottom - m_trackTop)),
            kTrack);
    }

private:
    double m_trackTop;
    double m_trackBottom;
};

// Gain thumb; reports mouse y in twips in its own coordinates.
class PeqThumb : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(double)> OnPress, OnMove;
    std::function<void()> OnRelease, OnDoubleClick;
    int Picture = PeqEditorBase::kThumbNormal;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor face = Picture == PeqEditorBase::kThumbHighlighted ? UiLayout::kLit
                            : Picture == PeqEditorBase::kThumbGreyed    ? QColor(60, 60, 60)
                                                                        : QColor(170, 170, 170);
        p.setPen(Picture == PeqEditorBase::kThumbGreyed ? QColor(80, 80, 80) : QColor(40, 40, 40));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (OnPress) OnPress(UiLayout::Twips(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (OnMove) OnMove(UiLayout::Twips(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (OnRelease) OnRelease();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (OnDoubleClick) OnDoubleClick();
    }
};

// Q step buttons: left half steps down, right half up. A hold ends on release, and also when
// the buttons are disabled or hidden mid-press (no release would reach them).
class PeqQStep : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(bool up)> OnPress;
    std::function<void()> OnRelease;
    int Picture = PeqEditorBase::kStepRest;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = width() / 2;
        for (int half = 0; half < 2; ++half) {
            const bool lit = Picture == (half == 0 ? PeqEditorBase::kStepDownPressed
                                                   : PeqEditorBase::kStepUpPressed);
            const QRectF r(half * w, 0, w - 1, height() - 1);
            p.setPen(lit ? UiLayout::kLit : UiLayout::kDarkBorder);
            p.setBrush(lit ? UiLayout::kLit : UiLayout::kDarkFill);
            p.drawRect(r);
            const QPointF c = r.center();
            const double d = half == 0 ? 2.5 : -2.5;
            const QPointF tri[3] = {QPointF(c.x() - 3, c.y() - d), QPointF(c.x() + 3, c.y() - d),
                                    QPointF(c.x(), c.y() + d)};
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 30, 30));
            p.drawPolygon(tri, 3);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!OnPress) return;
        m_held = true;
        OnPress(e->position().x() >= width() / 2);
    }
    void mouseReleaseEvent(QMouseEvent*) override { EndHold(); }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::EnabledChange && !isEnabled()) EndHold();
        QWidget::changeEvent(e);
    }
    void hideEvent(QHideEvent*) override { EndHold(); }

private:
    void EndHold() {
        if (!m_held) return;
        m_held = false;
        if (OnRelease) OnRelease();
    }
    bool m_held = false;
};

// Load or save icon: a small painted folder or disk that reports clicks.
class PeqFileIcon : public QWidget {
public:
    PeqFileIcon(QWidget* parent, bool save, std::function<void()> onClick)
        : QWidget(parent), m_save(save), m_onClick(std::move(onClick)) {
        setCursor(UiLayout::PointerCursor(99));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QColor(192, 192, 192));
        if (m_save) {  // disk
            p.setBrush(QColor(60, 60, 60));
            p.drawRect(r);
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(
                QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.35));
        } else {  // open folder
            QPainterPath path;
            path.moveTo(r.left(), r.bottom());
            path.lineTo(r.left(), r.top() + r.height() * 0.2);
            path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.2);
            path.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.35);
            path.lineTo(r.right(), r.top() + r.height() * 0.35);
            path.lineTo(r.right(), r.bottom());
            path.closeSubpath();
            p.setBrush(UiLayout::kLit.darker(130));
            p.drawPath(path);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { m_click.Press(e); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (m_click.Release(e, rect())) m_onClick();
    }

private:
    UiLayout::LeftClick m_click;
    bool m_save;
    std::function<void()> m_onClick;
};

// Focus notifications of a hidden slider.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, std::function<void()> gotFocus, std::function<void()> lostFocus)
        : QObject(parent), m_got(std::move(gotFocus)), m_lost(std::move(lostFocus)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && m_got) m_got();
        if (e->type() == QEvent::FocusOut && m_lost) m_lost();
        return false;
    }

public:
    void Silence() { m_got = m_lost = nullptr; }

private:
    std::function<void()> m_got, m_lost;
};

QLineEdit* MakeEntry(QWidget* parent, double top) {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    e->setFont(UiLayout::DesignFont(7.5, false));
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, kEntryBack);
    pal.setColor(QPalette::Text, UiLayout::kCaption);
    e->setPalette(pal);
    UiLayout::Place(e, 30, top, 540, kEntryHeight - 15);
    return e;
}

QLabel* MakeStandIn(QWidget* parent, const QString& text, double top) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(UiLayout::DesignFont(7.5, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, UiLayout::kCaption);
    l->setPalette(pal);
    UiLayout::Place(l, 30, top, 540, kEntryHeight - 15);
    l->hide();
    return l;
}
}  // namespace

PeqEditorBase::PeqEditorBase(int bandCount, const RowGeometry& geometry, QWidget* parent)
    : QWidget(parent),
      m_thumbTopMin(geometry.ThumbTopMin),
      m_thumbTopMax(geometry.ThumbTopMax),
      m_geometry(geometry),
      m_type(bandCount),
      m_freqHi(bandCount),
      m_freqLo(bandCount),
      m_q(bandCount),
      m_gain(bandCount),
      m_bypass(bandCount),
      m_marked(bandCount),
      m_thumbFocused(bandCount),
      m_rows(bandCount) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 40));
    pal.setColor(QPalette::WindowText, UiLayout::kCaption);
    setPalette(pal);
    setFont(UiLayout::DesignFont(8.25, true));

    m_menu = new QMenu(this);
    for (int k = 0; k < PeqModel::kTypeCount; ++k) {
        m_menuItems[k] = m_menu->addAction(k == 0 ? QStringLiteral("---") : QString());
        m_menuItems[k]->setCheckable(true);
        connect(m_menuItems[k], &QAction::triggered, this, [this, k] { SetBandType(qint16(k)); });
    }
    connect(&m_repeat, &RepeatTimer::Tick, this, &PeqEditorBase::TimerUpDwon_Timer);
    for (int b = 0; b < bandCount; ++b) BuildRow(b);
}

void PeqEditorBase::BuildRow(int b) {
    const RowGeometry& g = m_geometry;
    Row& r = m_rows[b];
    auto* frame =
        new PeqBandFrame(this, g.ThumbTopMin + kThumbHeight / 2, g.ThumbTopMax + kThumbHeight / 2);
    frame->setObjectName(QStringLiteral("FramePEQOut%1").arg(b));
    UiLayout::Place(frame, 0, 0, g.FrameWidth, g.FrameHeight);
    r.FramePEQOut = frame;

    r.Type = MakeBoxButton(frame, 30, g.TypeTop, g.FrameWidth - 60, 285);
    connect(r.Type, &UCButton::Click, this, [this, b] { LabelPeqOutType_Click(b); });
    r.Bypass = MakeBoxButton(frame, 30, g.BypassTop, g.FrameWidth - 60, 285);
    connect(r.Bypass, &UCButton::Click, this, [this, b] { LabelPeqOutsByp_Click(b); });

    r.TextPeqOutGain = MakeEntry(frame, g.GainTop);
    r.TextPeqOutFreq = MakeEntry(frame, g.FreqTop);
    r.TextPeqOutQ = MakeEntry(frame, g.QTop);
    r.TextPeqOutBw = MakeEntry(frame, g.BwTop);
    r.LabelPeqOutGain = MakeStandIn(frame, QStringLiteral("--"), g.GainTop);
    r.LabelPeqOutQ = MakeStandIn(frame, QStringLiteral("=="), g.QTop);
    r.LabelPeqOutBW = MakeStandIn(frame, QStringLiteral("=="), g.BwTop);
    struct EntryHandler {
        QLineEdit* Entry;
        bool AllowDecimal;
        void (PeqEditorBase::*Enter)(int);
    };
    const EntryHandler entries[] = {{r.TextPeqOutGain, true, &PeqEditorBase::TextPeqOutGain_Enter},
                                    {r.TextPeqOutFreq, false, &PeqEditorBase::TextPeqOutFreq_Enter},
                                    {r.TextPeqOutQ, true, &PeqEditorBase::TextPeqOutQ_Enter},
                                    {r.TextPeqOutBw, true, &PeqEditorBase::TextPeqOutBw_Enter}};
    for (const EntryHandler& h : entries) {
        auto* filter = new TypedEntryFilter(h.Entry, h.AllowDecimal, true, &m_decimalComma);
        connect(filter, &TypedEntryFilter::Enter, this,
                [this, b, fn = h.Enter] { (this->*fn)(b); });
    }

    auto* slider = new QSlider(Qt::Vertical, frame);
    slider->setRange(1, kSliderMax);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setInvertedAppearance(true);                       // value 1 (gain +15 dB) at the top
    slider->setInvertedControls(true);                         // Up and PageUp move towards the top
    UiLayout::Place(slider, g.FrameWidth + 300, 0, 300, 600);  // out of sight, clipped by the frame
    connect(slider, &QSlider::actionTriggered, this, [this, b] { SliderOut2_Scroll(b); });
    auto* watcher = new FocusWatcher(
        slider, [this, b] { SliderOut2_GotFocus(b); }, [this, b] { SliderOut2_LostFocus(b); });
    slider->installEventFilter(watcher);
    r.SliderOut2 = slider;

    auto* thumb = new PeqThumb(frame);
    thumb->OnPress = [this, b](double y) { ImgEQOutGain_MouseDown(b, y); };
    thumb->OnMove = [this, b](double y) { ImgEQOutGain_MouseMove(b, y); };
    thumb->OnRelease = [this, b] { ImgEQOutGain_MouseUp(b); };
    thumb->OnDoubleClick = [this, b] { ImgEQOutGain_DblClick(b); };
    UiLayout::Place(thumb, (g.FrameWidth - kThumbWidth) / 2, g.ThumbTopMax, kThumbWidth,
                    kThumbHeight);
    r.ImgEQOutGain = thumb;

    auto* grp = new QLabel(QStringLiteral("G R O U P "), frame);
    grp->setWordWrap(true);
    grp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = grp->palette();
    pal.setColor(QPalette::WindowText, kGroupMark);
    grp->setPalette(pal);
    UiLayout::Place(grp, g.FrameWidth / 2 - kGroupMarkWidth / 2 + kOutOfView, 985, kGroupMarkWidth,
                    kGroupMarkHeight);
    r.LabelGrp = grp;

    auto* step = new PeqQStep(frame);
    step->setCursor(UiLayout::PointerCursor(99));
    step->OnPress = [this, b](bool up) { LabelQOut_MouseDown(b, up); };
    step->OnRelease = [this, b] { LabelQOut_MouseUp(b); };
    UiLayout::Place(step, 90, g.StepTop, g.FrameWidth - 180, 225);
    r.QStep = step;
}

// The rows outlive the editor's state while QWidget tears them down (and moves the focus or
// hides them on the way): their callbacks into the editor go silent first.
PeqEditorBase::~PeqEditorBase() {
    for (Row& r : m_rows) {
        auto* thumb = static_cast<PeqThumb*>(r.ImgEQOutGain);
        thumb->OnPress = thumb->OnMove = nullptr;
        thumb->OnRelease = thumb->OnDoubleClick = nullptr;
        auto* step = static_cast<PeqQStep*>(r.QStep);
        step->OnPress = nullptr;
        step->OnRelease = nullptr;
        for (QObject* o : r.SliderOut2->children())
            if (auto* w = dynamic_cast<FocusWatcher*>(o)) w->Silence();
    }
}

PeqBand PeqEditorBase::Band(int b) const {
    return {quint8(m_type[b]), quint8(m_freqHi[b]), quint8(m_freqLo[b]), quint8(m_q[b]),
            quint8(m_gain[b] + 128 * m_bypass[b])};
}

int PeqEditorBase::ThumbPictureOf(int b) const {
    return static_cast<const PeqThumb*>(m_rows[b].ImgEQOutGain)->Picture;
}

int PeqEditorBase::StepPictureOf(int b) const {
    return static_cast<const PeqQStep*>(m_rows[b].QStep)->Picture;
}

double PeqEditorBase::ThumbTop(int b) const { return UiLayout::Top(m_rows[b].ImgEQOutGain); }

int PeqEditorBase::SliderValueForTop(double top, double topMin, double topMax) {
    const double t = qBound(topMin, top, topMax);
    return int(std::floor((t - topMin) / (topMax - topMin) * (kSliderMax - 1))) + 1;
}

double PeqEditorBase::TopForSliderValue(int value, double topMin, double topMax) {
    return topMin + double(value - 1) / (kSliderMax - 1) * (topMax - topMin);
}

// ---- storing and showing ----

void PeqEditorBase::StoreBand(int b, quint8 type, quint8 freqHigh, quint8 freqLow, quint8 q,
                              quint8 gain) {
    Q_ASSERT(b >= 0 && b < BandCount());
    if (b < 0 || b >= BandCount()) return;
    m_type[b] = type;
    m_freqHi[b] = freqHigh;
    m_freqLo[b] = freqLow;
    m_q[b] = q;
    m_gain[b] = gain & 127;
    m_bypass[b] = (gain & 128) ? 1 : 0;
    ShowBand(b);
}

void PeqEditorBase::StoreBands(std::span<const quint8> bytes) {
    const int n = qMin(int(bytes.size() / 5), BandCount());
    for (int b = 0; b < n; ++b) {
        const auto d = bytes.subspan(5 * b, 5);
        StoreBand(b, d[0], d[1], d[2], d[3], d[4]);
    }
}

void PeqEditorBase::FlatBand(int b) {
    if (m_type[b] >= kPeqLowPass1 && m_type[b] <= kPeqAllPass2) m_bypass[b] = 1;
    m_gain[b] = PeqModel::kGainIndexFlat;
    ShowBand(b);
}

std::vector<quint8> PeqEditorBase::FlattenBands(int first, int count) {
    std::vector<quint8> bytes;
    bytes.reserve(5 * count);
    for (int b = first; b < first + count; ++b) {
        FlatBand(b);
        const PeqBand band = Band(b);
        bytes.insert(bytes.end(), {band.Type, band.FreqHigh, band.FreqLow, band.QIndex, band.Gain});
    }
    return bytes;
}

bool PeqEditorBase::AskFlat() const {
    return Platform::MsgBox(m_confirmText, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                            m_titleText) == Platform::MsgResult::Yes;
}

void PeqEditorBase::SetMark(int b, bool marked) {
    Q_ASSERT(b >= 0 && b < BandCount());
    if (b < 0 || b >= BandCount()) return;
    m_marked[b] = marked;
    ShowType(b);
}

void PeqEditorBase::ShowBypassButton(UCButton* button, qint16 bypass) const {
    button->eStatus(bypass == 1 ? 0 : 1, bypass == 1 ? m_onOffTexts[0] : m_onOffTexts[1]);
}

void PeqEditorBase::ShowBand(int b) {
    const QSignalBlocker quiet(m_rows[b].SliderOut2);
    m_rows[b].SliderOut2->setValue(kSliderMax - m_gain[b]);
    ShowGain(b);
    ShowFrequency(b);
    ShowBandBypass(b);
    ShowQ(b);
    ShowType(b);
    ApplyTypeControls(b);
}

void PeqEditorBase::ShowGain(int b) {
    m_rows[b].TextPeqOutGain->setText(PeqModel::GainText(m_gain[b]));
    const double top = m_thumbTopMin + (60.0 - m_gain[b]) / 60.0 * (m_thumbTopMax - m_thumbTopMin);
    UiLayout::SetTop(m_rows[b].ImgEQOutGain, top);
    if (!PeqModel::TypeHasGain(m_type[b]))
        SetThumbPicture(b, kThumbGreyed);
    else
        SetThumbPicture(b, m_thumbFocused[b] ? kThumbHighlighted : kThumbNormal);
}

void PeqEditorBase::ShowFrequency(int b) {
    const PeqModel::Frequency f = PeqModel::ShownFrequency(m_freqHi[b], m_freqLo[b]);
    m_freqHi[b] = f.High;  // a stored value outside 20..20000 Hz is corrected here
    m_freqLo[b] = f.Low;
    m_rows[b].TextPeqOutFreq->setText(QString::number(f.Hz));
}

void PeqEditorBase::ShowQ(int b) {
    m_rows[b].TextPeqOutQ->setText(PeqModel::QIndexToText(m_type[b], m_q[b]));
    m_rows[b].TextPeqOutBw->setText(PeqModel::QIndexToBwText(m_type[b], m_q[b]));
}

void PeqEditorBase::ShowType(int b) {
    m_rows[b].Type->eStatus(m_marked[b] ? 1 : 0, PeqModel::ShortLabel(m_type[b]));
}

void PeqEditorBase::ShowBandBypass(int b) { ShowBypassButton(m_rows[b].Bypass, m_bypass[b]); }

void PeqEditorBase::ApplyTypeControls(int b) {
    const Row& r = m_rows[b];
    const bool q = PeqModel::TypeHasQ(m_type[b]);
    r.TextPeqOutQ->setVisible(q);
    r.TextPeqOutBw->setVisible(q);
    r.QStep->setVisible(q);
    r.LabelPeqOutQ->setVisible(!q);
    r.LabelPeqOutBW->setVisible(!q);
    const bool gain = PeqModel::TypeHasGain(m_type[b]);
    r.TextPeqOutGain->setVisible(gain);
    r.LabelPeqOutGain->setVisible(!gain);
    r.SliderOut2->setEnabled(gain);
    r.ImgEQOutGain->setEnabled(gain);
    if (gain)
        SetThumbPicture(b, m_thumbFocused[b] ? kThumbHighlighted : kThumbNormal);
    else
        SetThumbPicture(b, kThumbGreyed);
}

void PeqEditorBase::SetThumbPicture(int b, int picture) {
    auto* thumb = static_cast<PeqThumb*>(m_rows[b].ImgEQOutGain);
    if (thumb->Picture == picture) return;
    thumb->Picture = picture;
    thumb->update();
}

void PeqEditorBase::RaiseBandEvent(int b) {
    emit PEQOutValueChanged(qint16(b), m_type[b], m_freqHi[b], m_freqLo[b], m_q[b],
                            qint16(m_gain[b] + 128 * m_bypass[b]));
}

// ---- texts ----

void PeqEditorBase::ApplyCommonTexts(qint16 language, const QString& title) {
    for (int k = 0; k < PeqModel::kTypeCount; ++k)
        m_menuItems[k]->setText(PeqModel::LongLabel(k, language));
    const bool en = language == 0;
    m_confirmText = en ? QStringLiteral("Are you sure?") : QStringLiteral("您确定吗?");
    m_titleText = title;
    m_flatText = en ? QStringLiteral("FLAT") : QStringLiteral("复位");
    m_onOffTexts = {en ? QStringLiteral("OFF") : QStringLiteral("关闭"),
                    en ? QStringLiteral("ON") : QStringLiteral("开启")};
    m_wrongValueText = en ? QStringLiteral("Wrong Value") : QStringLiteral("错误的值");
}

// ---- builders ----

UCButton* PeqEditorBase::MakeBoxButton(QWidget* parent, double left, double top, double width,
                                       double height) {
    auto* button = new UCButton(parent);
    button->Initialize(QString(), 8, QString(), 0, 0x141414, 0xFFFFFF, true, float(height),
                       float(width));
    UiLayout::Place(button, left, top, width, height);
    return button;
}

QLabel* PeqEditorBase::MakeCaption(QWidget* parent, const QString& text, double left, double top,
                                   double width, double height) {
    auto* label = new QLabel(text, parent);
    label->setFont(UiLayout::DesignFont(8.25, true));
    UiLayout::Place(label, left, top, width, height);
    return label;
}

QWidget* PeqEditorBase::MakeFileIcon(QWidget* parent, bool save, std::function<void()> onClick) {
    auto* icon = new PeqFileIcon(parent, save, std::move(onClick));
    UiLayout::Place(icon, 0, 30, 285, 285);
    return icon;
}

UCButton* PeqEditorBase::MakeFramedButton(QWidget** frame, double left, double top,
                                          double frameWidth) {
    *frame = new QWidget(this);
    UiLayout::Place(*frame, left, top, frameWidth, 285);
    return MakeBoxButton(*frame, 0, 0, kButtonClickWidth, 285);
}

std::array<QLabel*, 8> PeqEditorBase::MakeRowCaptions(double left, double frameTop) {
    const RowGeometry& g = m_geometry;
    struct Caption {
        const char* Text;
        double Top;
    };
    const Caption captions[8] = {{"Type", g.TypeTop},
                                 {"Gain", g.GainTop},
                                 {"Freq", g.FreqTop},
                                 {"BW [Oct]", g.BwTop},
                                 {"Enable", g.BypassTop},
                                 {"[dB]", g.GainTop + kEntryHeight},
                                 {"[Hz]", g.FreqTop + kEntryHeight},
                                 {"Q", g.QTop}};
    std::array<QLabel*, 8> labels{};
    for (int k = 0; k < 8; ++k) {
        labels[k] = MakeCaption(this, QString::fromLatin1(captions[k].Text), left,
                                frameTop + captions[k].Top, 585, kEntryHeight);
        labels[k]->setFont(UiLayout::DesignFont(7.5, false));  // "BW [Oct]" fits 585 twips
    }
    return labels;
}

// ---- row handlers ----

void PeqEditorBase::LabelPeqOutType_Click(int b) {
    for (int k = 0; k < PeqModel::kTypeCount; ++k) {
        m_menuItems[k]->setVisible(TypeOffered(b, k));
        m_menuItems[k]->setChecked(false);
    }
    if (m_type[b] >= 0 && m_type[b] < PeqModel::kTypeCount)
        m_menuItems[m_type[b]]->setChecked(true);
    m_menuBand = qint16(b);
    const QWidget* frame = m_rows[b].FramePEQOut;
    const QRectF type = UiLayout::Rect(m_rows[b].Type);
    const QPoint at(UiLayout::Px(type.left() + UiLayout::Left(frame)),
                    UiLayout::Px(type.bottom() + UiLayout::Top(frame)));
    m_menu->popup(mapToGlobal(at));
}

void PeqEditorBase::SetBandType(qint16 t) {
    const int b = m_menuBand;
    if (t == m_type[b]) return;
    m_type[b] = t;
    m_gain[b] = PeqModel::kGainIndexFlat;
    ShowType(b);
    ShowBand(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::LabelPeqOutsByp_Click(int b) {
    m_bypass[b] = qint16(1 - m_bypass[b]);
    ShowBandBypass(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::ImgEQOutGain_MouseDown(int b, double y) {
    m_dragging = true;
    m_dragStartY = y;
    SetThumbPicture(b, kThumbHighlighted);
    m_dragLastGain = qint16(kSliderMax - m_rows[b].SliderOut2->value());
    m_rows[b].SliderOut2->setFocus(Qt::MouseFocusReason);
}

void PeqEditorBase::ImgEQOutGain_MouseMove(int b, double y) {
    if (!m_dragging) return;
    const double top = y - m_dragStartY + ThumbTop(b);
    const int value = SliderValueForTop(top, m_thumbTopMin, m_thumbTopMax);
    {
        const QSignalBlocker quiet(m_rows[b].SliderOut2);
        m_rows[b].SliderOut2->setValue(value);
    }
    m_gain[b] = qint16(kSliderMax - value);
    UiLayout::SetTop(m_rows[b].ImgEQOutGain,
                     TopForSliderValue(value, m_thumbTopMin, m_thumbTopMax));
    if (m_gain[b] != m_dragLastGain) {
        ShowGain(b);
        RaiseBandEvent(b);
        m_dragLastGain = m_gain[b];
    }
}

void PeqEditorBase::ImgEQOutGain_MouseUp(int) { m_dragging = false; }

void PeqEditorBase::ImgEQOutGain_DblClick(int b) {
    {
        const QSignalBlocker quiet(m_rows[b].SliderOut2);
        m_rows[b].SliderOut2->setValue(31);
    }
    m_gain[b] = PeqModel::kGainIndexFlat;
    ShowGain(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::SliderOut2_GotFocus(int b) {
    SetThumbPicture(b, kThumbHighlighted);
    m_thumbFocused[b] = true;
}

void PeqEditorBase::SliderOut2_LostFocus(int b) {
    SetThumbPicture(b, PeqModel::TypeHasGain(m_type[b]) ? kThumbNormal : kThumbGreyed);
    m_thumbFocused[b] = false;
}

void PeqEditorBase::SliderOut2_Scroll(int b) {
    m_gain[b] = qint16(kSliderMax - m_rows[b].SliderOut2->sliderPosition());
    ShowGain(b);
    RaiseBandEvent(b);
}

// The number typed into an entry of band b; text that is not a number gets the wrong-value
// message and the entry shows the stored value again.
std::optional<double> PeqEditorBase::ReadEntry(int b, QLineEdit* entry) {
    const std::optional<double> x = ParseTypedNumber(entry->text());
    if (x) return x;
    Platform::MsgBox(m_wrongValueText + QStringLiteral("."), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, m_titleText);
    const Row& r = m_rows[b];
    if (entry == r.TextPeqOutGain)
        entry->setText(PeqModel::GainText(m_gain[b]));
    else if (entry == r.TextPeqOutFreq)
        ShowFrequency(b);
    else
        ShowQ(b);
    return std::nullopt;
}

void PeqEditorBase::TextPeqOutGain_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqOutGain);
    if (!x) return;
    const qint16 index = PeqModel::GainDbToIndex(qBound(-15.0, *x, 15.0));
    {
        const QSignalBlocker quiet(m_rows[b].SliderOut2);
        m_rows[b].SliderOut2->setValue(kSliderMax - index);
    }
    m_gain[b] = qint16(kSliderMax - m_rows[b].SliderOut2->value());
    ShowGain(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::TextPeqOutFreq_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqOutFreq);
    if (!x) return;
    const auto bytes = PeqModel::SplitToBytes(PeqModel::TypedFrequency(*x).Hz);
    m_freqHi[b] = bytes[2];
    m_freqLo[b] = bytes[3];
    ShowFrequency(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::TextPeqOutQ_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqOutQ);
    if (!x) return;
    m_q[b] = PeqModel::QTextToIndex(m_type[b], *x);
    ShowQ(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::TextPeqOutBw_Enter(int b) {
    const std::optional<double> x = ReadEntry(b, m_rows[b].TextPeqOutBw);
    if (!x) return;
    m_q[b] = PeqModel::BwTextToIndex(m_type[b], *x);
    ShowQ(b);
    RaiseBandEvent(b);
}

void PeqEditorBase::LabelQOut_MouseDown(int b, bool up) {
    if (up ? m_q[b] >= PeqModel::kQIndexMax : m_q[b] <= 0) return;
    auto* step = static_cast<PeqQStep*>(m_rows[b].QStep);
    step->Picture = up ? kStepUpPressed : kStepDownPressed;
    step->update();
    m_q[b] = qint16(m_q[b] + (up ? 1 : -1));
    ShowQ(b);
    RaiseBandEvent(b);
    m_repeatUp = up;
    m_repeatBand = qint16(b);
    m_repeat.Start(kQRepeatMs);
}

void PeqEditorBase::LabelQOut_MouseUp(int b) {
    m_repeat.Stop();
    auto* step = static_cast<PeqQStep*>(m_rows[b].QStep);
    step->Picture = kStepRest;
    step->update();
}

void PeqEditorBase::TimerUpDwon_Timer() {
    const int b = m_repeatBand;
    if (m_repeatUp && m_q[b] < PeqModel::kQIndexMax)
        ++m_q[b];
    else if (!m_repeatUp && m_q[b] > 0)
        --m_q[b];
    else
        return;
    ShowQ(b);
    RaiseBandEvent(b);
    m_repeat.Start(kQRepeatMs);
}
