// LinkSelector: link selector of one side (six buttons, one link byte).
#include "rackpilot/editwin/linkselector.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "common/widgets/uilayout.h"
#include "rackpilot/editwin/designparts.h"

namespace {
// Neighbouring buttons lie 45 apart, but the first pair button starts 105 after channel 4, which
// ends at 1170 + 345 = 1515. The last button ends at 2835, inside the widget's width of 2925.
constexpr std::array<double, LinkSelector::kButtons> kLeft = {0, 390, 780, 1170, 1620, 2250};
constexpr std::array<double, LinkSelector::kButtons> kWidth = {345, 345, 345, 345, 585, 585};
constexpr double kHeight = 315;

// Channel k sits in bits 2k and 2k+1. Byte 26 gives the fields 2, 2, 1, 0: channels 1-2 paired,
// channel 3 in the group, channel 4 free.
qint16 Field(quint8 byte, int k) { return qint16((byte >> (2 * k)) & 3); }
}  // namespace

LinkSelector::LinkSelector(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 2925, kHeight);
    for (int i = 0; i < kButtons; ++i) {
        m_shapes[i] = EditDesign::MakeShape(this, kLeft[i], 0, kWidth[i], kHeight,
                                            UiLayout::kDarkFill, UiLayout::kDarkBorder);
        // Created after its shape, so the label lies on top of it and receives the mouse; the
        // event filter turns its releases into clicks.
        QLabel* l = EditDesign::MakeLabel(this, "", kLeft[i], 0, kWidth[i], kHeight);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(UiLayout::PointerCursor(99));
        l->installEventFilter(this);
        m_labels[i] = l;
        m_shown[i] = true;
        SetButtonState(i, 0);
    }
}

void LinkSelector::Initialize(const QString& tStrLinkA, const QString& tStrLinkB,
                              const QString& tStrLinkC, const QString& tStrLinkD,
                              const QString& tStrLinkAB, const QString& tStrLinkCD) {
    const std::array<QString, kButtons> captions = {tStrLinkA, tStrLinkB,  tStrLinkC,
                                                    tStrLinkD, tStrLinkAB, tStrLinkCD};
    // Resets to an unbridged selector with all six buttons visible; the next Upload hides those
    // the model or a bridge rules out.
    m_linkByte = 0;
    m_bridge1 = m_bridge2 = 0;
    for (int i = 0; i < kButtons; ++i) {
        QString c = captions[i];
        m_labels[i]->setText(c.replace(QStringLiteral("&&"), QStringLiteral("&")));
        m_shown[i] = true;
        m_labels[i]->setVisible(true);
        m_shapes[i]->setVisible(true);
        SetButtonState(i, 0);
    }
}

void LinkSelector::Upload(quint8 tLinkByte, quint8 tBridgeMode, qint16 tdevlistmodel) {
    m_linkByte = tLinkByte;
    // Kept together with the bridge bits because LinkButton_Click feeds them back into Upload.
    m_model = tdevlistmodel;
    const qint16 model = tdevlistmodel;
    if (model == 0 || model == 1 || model == 2 || model == 8) {
        m_bridge1 = tBridgeMode & 1;
        m_bridge2 = (tBridgeMode >> 1) & 1;
        // A bridged pair keeps only its first channel button. Bridge mode 1 leaves the buttons 0,
        // 2, 3 and 5.
        m_shown = {true, m_bridge1 == 0, true, m_bridge2 == 0, m_bridge1 == 0, m_bridge2 == 0};
    } else if (model >= 3 && model <= 7) {
        m_bridge1 = tBridgeMode & 1;
        m_bridge2 = 0;
        // A two-output model offers only the pair button 1-2, and bridging hides that one too.
        m_shown = {false, false, false, false, m_bridge1 == 0, false};
    } else {
        return;
    }
    for (int i = 0; i < kButtons; ++i) {
        m_labels[i]->setVisible(m_shown[i]);
        m_shapes[i]->setVisible(m_shown[i]);
    }
    // Hidden buttons are decoded as well, since the next click builds the whole byte from all the
    // states.
    DecodePair(0, 4, Field(tLinkByte, 0), Field(tLinkByte, 1));
    DecodePair(2, 5, Field(tLinkByte, 2), Field(tLinkByte, 3));
}

void LinkSelector::DecodePair(int first, int pairButton, qint16 a, qint16 b) {
    if (a == 3 || b == 3) return;  // an invalid field: the pair shows what it showed
    // One field of 2 is enough to light the pair button; the next click that leaves the pair on
    // then writes 2 into both fields.
    const bool pair = a == 2 || b == 2;
    SetButtonState(first, pair ? 0 : a);
    SetButtonState(first + 1, pair ? 0 : b);
    SetButtonState(pairButton, pair ? 1 : 0);
}

void LinkSelector::LinkButton_Click(int i) {
    const int pairButton = i < 2 ? 4 : 5;
    // A channel button clicked while its pair is on breaks the pair and joins the group alone.
    // From byte 26, a click on channel 2 gives 0 + 4 + 16 = 20. Colours follow in Upload.
    if (i < 4 && m_states[pairButton] == 1 && m_states[i] == 0) m_states[pairButton] = 0;
    m_states[i] = qint16(1 - m_states[i]);
    // A lit pair button overrides its two channel states: from byte 5, a click on pair 1-2 gives 2
    // + 8 = 10, and Upload then darkens both channels.
    const int a = m_states[4] == 1 ? 2 : m_states[0];
    const int b = m_states[4] == 1 ? 2 : m_states[1];
    const int c = m_states[5] == 1 ? 2 : m_states[2];
    const int d = m_states[5] == 1 ? 2 : m_states[3];
    const quint8 byte = quint8(a + 4 * b + 16 * c + 64 * d);
    // Shown before the signal goes out, so a receiver that asks State or LinkByte already gets the
    // new values.
    Upload(byte, quint8(m_bridge1 + 2 * m_bridge2), m_model);
    emit LinkChanged(byte);
}

void LinkSelector::SetButtonState(int i, qint16 state) {
    m_states[i] = state;
    EditDesign::SetShapeColors(m_shapes[i], state == 1 ? UiLayout::kLit : UiLayout::kDarkFill,
                               state == 1 ? UiLayout::kLit : UiLayout::kDarkBorder);
}

bool LinkSelector::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    for (int i = 0; i < kButtons; ++i) {
        if (watched != m_labels[i]) continue;
        if (dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isEnabled())
            LinkButton_Click(i);
        // A release on a button is consumed even when the selector is disabled or another mouse
        // button was used.
        return true;
    }
    return false;
}
