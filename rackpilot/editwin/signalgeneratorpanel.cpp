// SignalGeneratorPanel: signal generator panel (switch, noise type, level fader and entry).
#include "rackpilot/editwin/signalgeneratorpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>
#include <cmath>

#include "common/widgets/numerickeyfilter.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/localefacts.h"

namespace {
// Runs the noise generator's panel: a switch, two noise types, a typed level and a fader made of a
// slider with a drawn thumb on top. The slider's position is the one source of the level, and
// ShowLevel derives m_level, the thumb's place and the text from it. Dragging and typing move the
// slider silently and then call RaiseLevelChanged, while keys reach it through valueChanged.
// Initialize and Upload also move it silently but emit nothing. Captions stay empty until
// Initialize or ChangeLanguage sets the language.
constexpr int kUpper = 41;  // slider limits 1..41; level = 41 - position
// Levels 0..40 read as -40..0 dB: slider position 16 is level 25 and shows -15.
constexpr int kLevels = 40;
constexpr double kThumbHeight = 300;
constexpr double kThumbLeft = 120, kThumbWidth = 420;  // twips, in the fader's frame
constexpr double kTrackWidth = 90;
constexpr double kHeight = 2745;  // twips

// The fader's slider keeps the position and the keyboard focus; it lies under the drawn thumb
// and shows only the track the thumb runs on. The wheel scrolls what holds the panel, as over
// the block faders, so scrolling past the track never changes the level.
class TrackSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Half a thumb is left free at each end, so the track covers just the path of the thumb's
        // centre.
        const int half = UiLayout::Px(kThumbHeight / 2);
        p.fillRect(QRect(width() / 2 - 1, half, 3, height() - 2 * half), QColor(90, 90, 90));
    }
};

void SetLook(QWidget* shape, bool lit) {
    EditDesign::SetShapeColors(shape, lit ? UiLayout::kLit : UiLayout::kDarkFill,
                               lit ? UiLayout::kLit : UiLayout::kDarkBorder);
}

QWidget* Face(QWidget* parent, double left, double top, double width, double height) {
    return EditDesign::MakeShape(parent, left, top, width, height, UiLayout::kDarkFill,
                                 UiLayout::kDarkBorder);
}
}  // namespace

SignalGeneratorPanel::SignalGeneratorPanel(const LocaleFacts::Facts& locale, QWidget* parent)
    : QWidget(parent) {
    using EditDesign::MakeLabel;
    // The switch, the types and the entry sit in the upper left; the fader runs down the right,
    // ending above the power-save row under the generator.
    UiLayout::Place(this, 0, 0, 3000, kHeight);
    m_title = MakeLabel(this, "", 0, 0, 2400, 255);
    m_enableFace = Face(this, 0, 300, 1140, 255);
    m_enable = MakeLabel(this, "", 0, 300, 1140, 255);
    for (int k = 0; k < 2; ++k) {
        m_typeFaces[k] = Face(this, 1200 * k, 630, 1140, 255);
        m_types[k] = MakeLabel(this, "", 1200 * k, 630, 1140, 255);
    }
    m_levelCaption = MakeLabel(this, "", 0, 990, 700, 255);
    m_text = new QLineEdit(this);
    UiLayout::Place(m_text, 720, 960, 600, 285);
    m_fader = EditDesign::MakeFrame(this, 2450, 0, 550, kHeight);
    m_slider = new TrackSlider(Qt::Vertical, m_fader);
    m_slider->setRange(1, kUpper);
    m_slider->setInvertedAppearance(true);  // position 1 (0 dB) at the top
    // Position 1 is at the top, so without this the Up key would raise the position and move the
    // thumb down.
    m_slider->setInvertedControls(true);
    UiLayout::Place(m_slider, kThumbLeft + (kThumbWidth - kTrackWidth) / 2, kThumbTop, kTrackWidth,
                    kThumbBottom - kThumbTop + kThumbHeight);
    // Siblings created later lie on top: first the slider, then the thumb's face, then the label
    // that receives the mouse. Changing this order would cover the thumb.
    m_thumbFace = Face(m_fader, kThumbLeft, kThumbTop, kThumbWidth, kThumbHeight);
    m_thumb = MakeLabel(m_fader, "", kThumbLeft, kThumbTop, kThumbWidth, kThumbHeight);
    m_thumb->setCursor(UiLayout::PointerCursor(99));
    for (QLabel* l : {m_enable, m_types[0], m_types[1], m_thumb}) {
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }
    m_enable->setCursor(UiLayout::PointerCursor(99));
    for (QLabel* l : m_types) l->setCursor(UiLayout::PointerCursor(99));
    m_slider->installEventFilter(this);
    // Connected only now because setRange already moves the value from 0 to 1, and the slot would
    // then place a thumb that did not exist yet.
    connect(m_slider, &QSlider::valueChanged, this, [this] { RaiseLevelChanged(); });
    // The lambda holds locale by reference, so the facts must outlive the entry's key filter.
    connect(new NumericKeyFilter(m_text, false, true,
                                 [&locale] { return LocaleFacts::DecimalSeparator(locale); }),
            &NumericKeyFilter::Enter, this, [this] { TypedLevel(); });
    SetLook(m_thumbFace, false);
}

void SignalGeneratorPanel::Initialize(qint16 tDecimalComma, qint16 idlang) {
    m_decimalComma = tDecimalComma;
    m_language = idlang;
    m_level = m_enabled = m_type = 0;
    SetPosition(kUpper - m_level);
    RefreshCaptions();
    ShowLevel();
}

void SignalGeneratorPanel::Upload(quint8 enabled, quint8 level, quint8 type) {
    m_enabled = enabled;
    // A level above 40 is pinned, so 200 shows as 0 dB. The type is taken as it is; one other than
    // 0 or 1 lights neither label.
    m_level = qMin<qint16>(level, kLevels);
    m_type = type;
    // The slider must move before ShowLevel, which reads m_level back from it.
    SetPosition(kUpper - m_level);
    ShowLevel();
    ShowEnableAndType();
}

void SignalGeneratorPanel::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void SignalGeneratorPanel::Locked(qint16, bool enabled) { setEnabled(enabled); }

double SignalGeneratorPanel::ThumbTopFor(int position) {
    // Position 1 gives kThumbTop, 41 gives kThumbBottom and 21 lies halfway.
    return kThumbTop + double(position - 1) / (kUpper - 1) * (kThumbBottom - kThumbTop);
}

void SignalGeneratorPanel::RefreshCaptions() {
    // Only 0 selects English; any other language number gets the Chinese captions.
    const bool en = m_language == 0;
    m_wrongValue = en ? QStringLiteral("Wrong Value") : QStringLiteral("错误的值");
    m_onOff = {en ? QStringLiteral("OFF") : QStringLiteral("关闭"),
               en ? QStringLiteral("ON") : QStringLiteral("开启")};
    m_typeNames = {en ? QStringLiteral("WHITE") : QStringLiteral("白噪声"),
                   en ? QStringLiteral("PINK") : QStringLiteral("粉红噪声")};
    m_title->setText(en ? QStringLiteral("SIGNAL GENERATOR") : QStringLiteral("信号发生器"));
    m_levelCaption->setText(en ? QStringLiteral("Level") : QStringLiteral("电平"));
    ShowEnableAndType();
}

void SignalGeneratorPanel::ShowEnableAndType() {
    SetLook(m_enableFace, m_enabled == 1);
    m_enable->setText(m_onOff[m_enabled == 1 ? 1 : 0]);
    for (int k = 0; k < 2; ++k) {
        // While the generator is off neither type is lit, though m_type is kept for the next
        // switch-on.
        SetLook(m_typeFaces[k], m_enabled == 1 && m_type == k);
        m_types[k]->setText(m_typeNames[k]);
    }
}

void SignalGeneratorPanel::SetPosition(int position) {
    // Blocking valueChanged keeps a move made by code from being reported as an edit. The thumb
    // and text do not follow by themselves, so callers continue with ShowLevel or
    // RaiseLevelChanged.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(position);
}

void SignalGeneratorPanel::PlaceThumb(int position) {
    UiLayout::SetTop(m_thumb, ThumbTopFor(position));
    UiLayout::SetTop(m_thumbFace, ThumbTopFor(position));
}

void SignalGeneratorPanel::ShowLevel() {
    const int position = m_slider->value();
    m_level = qint16(kUpper - position);
    PlaceThumb(position);
    const QString text = QString::number(m_level - kLevels);
    // Setting equal text again would still move the entry's cursor, so it is skipped.
    if (m_text->text() != text) m_text->setText(text);
}

void SignalGeneratorPanel::RaiseLevelChanged() {
    ShowLevel();
    emit LevelChanged(quint8(m_level));
}

// The nearest level; an exact one wins, a tie takes the lower index.
qint16 SignalGeneratorPanel::FindLevelIndex(double levelDb) {
    if (levelDb > 0) return kLevels;
    qint16 best = 0;
    for (qint16 i = 0; i <= kLevels; ++i) {
        const double d = std::abs(levelDb - (i - kLevels));
        if (d == 0) return i;
        // The strict comparison is what gives a tie to the lower index: -15.5 is equally far from
        // levels 24 and 25 and yields 24, which is -16 dB.
        if (d < std::abs(levelDb - (best - kLevels))) best = i;
    }
    return best;
}

void SignalGeneratorPanel::TypedLevel() {
    const QChar sep = m_decimalComma != 0 ? QLatin1Char(',') : QLatin1Char('.');
    const auto x = Platform::ParseNumber(m_text->text(), sep, false);
    if (!x) {
        Platform::MsgBox(m_wrongValue + QLatin1Char('.'), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation);
        // The refused text is replaced by the level still in force, and nothing is emitted.
        m_text->setText(QString::number(m_level - kLevels));
        return;
    }
    // Entries outside the scale are pinned rather than refused: -75 becomes -40 and 6 becomes 0.
    const double level = qBound(-double(kLevels), *x, 0.0);
    SetPosition(kUpper - FindLevelIndex(level));
    // Called directly because SetPosition is silent. It also rewrites the entry, so a typed -15.5
    // turns into -16, and it emits even when the level stays the same.
    RaiseLevelChanged();
}

bool SignalGeneratorPanel::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == m_slider) {
        // The slider holds the keyboard focus but the thumb shows it. Returning false lets the
        // slider go on handling its keys.
        if (type == QEvent::FocusIn || type == QEvent::FocusOut)
            SetLook(m_thumbFace, type == QEvent::FocusIn);
        return false;
    }
    // Event filters see mouse events before a disabled label drops them, so a locked panel has to
    // turn them away here.
    if (!isEnabled()) return false;
    auto* m = dynamic_cast<QMouseEvent*>(event);
    if (watched == m_enable && type == QEvent::MouseButtonRelease) {
        // Only 1 shows on: any other stored value shows off, so a click turns it on.
        m_enabled = m_enabled == 1 ? 0 : 1;
        ShowEnableAndType();
        emit EnableChanged(quint8(m_enabled));
        return true;
    }
    for (int k = 0; k < 2; ++k) {
        if (watched != m_types[k] || type != QEvent::MouseButtonRelease) continue;
        // While the generator is off, or on the type already chosen, the click is consumed without
        // changing anything.
        if (m_enabled == 1 && m_type != k) {
            m_type = qint16(k);
            ShowEnableAndType();
            emit TypeChanged(quint8(k));
        }
        return true;
    }
    if (watched != m_thumb) return false;
    switch (type) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            // The pointer's offset within the thumb is kept so that the thumb does not jump to the
            // pointer on the first move.
            m_grab = UiLayout::Twips(m->position().y());
            SetLook(m_thumbFace, true);
            m_slider->setFocus();
            m_lastLevel = qint16(kUpper - m_slider->value());
            return true;
        case QEvent::MouseMove: {
            if (!m_dragging) return true;
            // The pointer position is relative to the label, which itself moves, so the label's
            // current top is added back.
            double top = UiLayout::Top(m_thumb) + (UiLayout::Twips(m->position().y()) - m_grab);
            top = qBound<double>(kThumbTop, top, kThumbBottom);
            // The travel is cut into 40 steps and rounded down: halfway gives 21, 0.99 of the way
            // gives 39 + 1 = 40, and 41 is reached only at the very bottom.
            const int position =
                int(Platform::Int((top - kThumbTop) / (kThumbBottom - kThumbTop) * (kUpper - 1))) +
                1;
            PlaceThumb(position);
            // Moves within one step emit nothing, so a drag reports a level once for each change
            // and not for each mouse event.
            if (kUpper - position != m_lastLevel) {
                SetPosition(position);
                RaiseLevelChanged();
                m_lastLevel = qint16(kUpper - position);
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The look is left alone: the thumb stays lit while the slider has the focus and goes
            // dark on FocusOut.
            m_dragging = false;
            return true;
        default:
            return false;
    }
}
