/*
 * Runs a vertical fader whose one state is the slider value m_value, which grows downward while
 * the gain code falls. Typed text, thumb drags, keys and a double click set it through
 * SetSliderValue and report through RaiseGainChanged, where ShowLevel derives the code, places the
 * thumb and rewrites the entry before the signal goes out. Upload stops at ShowLevel, so a level
 * set by the program is not reported back as a user change.
 */
#include "rackpilot/groups/groupgainfader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/widgets/typedentry.h"

namespace {
constexpr double kWidth = 1035, kHeight = 2900;  // twips
constexpr double kThumbWidth = 420, kThumbHeight = 195;
constexpr double kTrackLeft = 150;
const QColor kBack{20, 20, 20};
const QColor kTrack{60, 60, 60};
const QColor kThumbFace{192, 192, 192};
}  // namespace

// RefreshCaptions and ShowLevel write to the labels, the thumb and the entry, so these children
// must exist before the two calls at the end.
GroupGainFader::GroupGainFader(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    resize(UiLayout::Px(kWidth), UiLayout::Px(kHeight));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    UiLayout::Place(m_titleLabel, 0, 60, kWidth, 240);
    m_thumb = new QWidget(this);
    m_thumb->setAutoFillBackground(true);
    QPalette pal = m_thumb->palette();
    pal.setColor(QPalette::Window, kThumbFace);
    m_thumb->setPalette(pal);
    m_thumb->setCursor(UiLayout::PointerCursor(99));
    m_thumb->installEventFilter(this);
    m_labelCmpPar = new QLabel(this);
    UiLayout::Place(m_labelCmpPar, 60, kLowest + kThumbHeight + 90, 420, 240);
    m_text = new QLineEdit(this);
    UiLayout::Place(m_text, 480, kLowest + kThumbHeight + 60, 495, 285);
    m_filter = new TypedEntryFilter(m_text, true, true, &m_decimalComma);
    connect(m_filter, &TypedEntryFilter::Enter, this, [this] { ValueBox_Enter(); });
    for (QLabel* l : {m_titleLabel, m_labelCmpPar}) {
        l->setFont(UiLayout::DesignFont(8, false));
        l->setStyleSheet(QStringLiteral("color: #C0C0C0;"));
    }
    RefreshCaptions();
    ShowLevel();
}

void GroupGainFader::Initialize(qint16 decimalComma, qint16 language) {
    m_decimalComma = decimalComma != 0;
    m_language = language;
    m_code = 120;
    RefreshCaptions();
    ShowLevel();
}

// A code above 240 is limited by SetSliderValue: 250 gives 241 - 250 = -9, which becomes value 1,
// and ShowLevel sets m_code to 240.
void GroupGainFader::Upload(quint8 code) {
    m_code = code;
    SetSliderValue(kMax - code);
    ShowLevel();
}

void GroupGainFader::ChangeLanguage(qint16 language) {
    m_language = language;
    RefreshCaptions();
}

double GroupGainFader::ThumbTop() const { return UiLayout::Top(m_thumb); }

qint16 GroupGainFader::FindLevelIndex(double dB) {
    dB = std::clamp(dB, -12.0, 12.0);
    int below = 0;
    for (int c = 0; c <= 240; ++c) {
        const double d = c / 10.0 - 12;
        if (d < dB) {
            below = c;
        } else if (d == dB) {
            return qint16(c);
        } else {
            // d is the first level above dB, below the last code under it. For 3.14 dB these are
            // 3.2 (code 152) and code 151 (3.1); 0.06 is not less than 0.04, so 151 is returned.
            return qint16(std::abs(d - dB) < std::abs(dB - (below / 10.0 - 12)) ? c : below);
        }
    }
    return 240;
}

QString GroupGainFader::LevelText(qint16 code) {
    // The rounding removes the binary remainder of the subtraction: 121 / 10.0 - 12 comes out
    // slightly below 0.1.
    return Platform::NumberToText(Platform::RoundHalfEven(code / 10.0 - 12, 1));
}

void GroupGainFader::RefreshCaptions() {
    const bool en = m_language == 0;
    m_wrongValue = en ? QStringLiteral("Wrong Value") : QStringLiteral("错误的值");
    m_gainTitle = en ? QStringLiteral("GAIN") : QStringLiteral("增益");
    m_titleLabel->setText(m_gainTitle);
    m_labelCmpPar->setText(en ? QStringLiteral("Level") : QStringLiteral("电平"));
}

void GroupGainFader::SetSliderValue(int value) {
    m_value = qint16(std::clamp(value, 1, int(kMax)));
}

void GroupGainFader::ShowLevel() {
    m_code = qint16(kMax - m_value);
    // Maps value 1..241 linearly to kTopMost..kLowest: value 121 (0 dB) gives 120 / 240 * 1810 +
    // 400 = 1305 twips.
    const double top = double(m_value - 1) / (kMax - 1) * (kLowest - kTopMost) + kTopMost;
    UiLayout::Place(m_thumb, kTrackLeft, top, kThumbWidth, kThumbHeight);
    const QString text = LevelText(m_code);
    // setText moves the text cursor and drops the selection, so an unchanged text is left alone;
    // the blocker keeps the entry's own change signals quiet.
    if (m_text->text() != text) {
        const QSignalBlocker quiet(m_text);
        m_text->setText(text);
    }
}

void GroupGainFader::RaiseGainChanged() {
    ShowLevel();
    emit GainChanged(quint8(m_code));
}

void GroupGainFader::ValueBox_Enter() {
    const auto number = ParseTypedNumber(m_text->text());
    if (!number) {
        Platform::MsgBox(m_wrongValue + QStringLiteral("."), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, m_gainTitle);
        const QSignalBlocker quiet(m_text);
        m_text->setText(LevelText(m_code));
        return;
    }
    // A number out of range is limited, not refused: 20 becomes code 240, and ShowLevel then
    // rewrites the entry as 12.
    SetSliderValue(kMax - FindLevelIndex(*number));
    RaiseGainChanged();
}

void GroupGainFader::ThumbPress(double yTwips) {
    m_dragging = true;
    m_grabY = yTwips;
    m_lastCode = qint16(kMax - m_value);
    setFocus();
}

void GroupGainFader::ThumbMove(double yTwips) {
    if (!m_dragging) return;
    // yTwips is measured inside the thumb, which moves during the drag, so the offset from the
    // grab point is added to the thumb's present top, not to its top at the press.
    const double top = std::clamp(ThumbTop() + (yTwips - m_grabY), kTopMost, kLowest);
    SetSliderValue(int(std::floor((top - kTopMost) / (kLowest - kTopMost) * (kMax - 1))) + 1);
    const double snapped = double(m_value - 1) / (kMax - 1) * (kLowest - kTopMost) + kTopMost;
    // Done even when the code stays the same, so the thumb rests on the position of a code instead
    // of between two.
    UiLayout::SetTop(m_thumb, snapped);
    if (kMax - m_value != m_lastCode) {
        RaiseGainChanged();
        m_lastCode = qint16(kMax - m_value);
    }
}

bool GroupGainFader::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_thumb) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            ThumbPress(UiLayout::Twips(dynamic_cast<QMouseEvent*>(event)->position().y()));
            return true;
        case QEvent::MouseMove:
            ThumbMove(UiLayout::Twips(dynamic_cast<QMouseEvent*>(event)->position().y()));
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        case QEvent::MouseButtonDblClick:
            SetSliderValue(kMax - 120);
            RaiseGainChanged();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// The track's own keys move one step (arrows) or ten (page keys), as the slider did.
void GroupGainFader::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    switch (e->key()) {
        // Slider values grow downward, so Up subtracts; one step is 0.1 dB and a page key moves 1
        // dB.
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Down:
            step = 1;
            break;
        case Qt::Key_PageUp:
            step = -10;
            break;
        case Qt::Key_PageDown:
            step = 10;
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    const qint16 before = m_value;
    SetSliderValue(m_value + step);
    if (m_value != before) RaiseGainChanged();
}

void GroupGainFader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBack);
    const double mid = kTrackLeft + kThumbWidth / 2;
    // kTopMost and kLowest are positions of the thumb's top edge, so the track is one thumb height
    // longer to reach its bottom edge at code 0.
    const QRect track(UiLayout::Px(mid - 30), UiLayout::Px(kTopMost), UiLayout::Px(60),
                      UiLayout::Px(kLowest - kTopMost + kThumbHeight));
    p.fillRect(track, kTrack);
}
