// Link selectors, mixing cells, noise generator and latency strip of the routing page.
#include "rackpilot/editwin/stripcontrols.h"

#include <QLabel>
#include <QMouseEvent>

#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/widgets/uilayout.h"

using namespace EditDesign;

namespace {
const QColor kLinked(250, 160, 28);
const QColor kFree(192, 192, 192);
}  // namespace

UCLink::UCLink(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 3600, 255);
    for (int i = 0; i < 4; ++i) m_labels[i] = MakeLabel(this, "", 900 * i, 0, 885, 255);
}

void UCLink::Inizialize(const QString& c1, const QString& c2, const QString& c3, const QString& c4,
                        const QString& pair12, const QString& pair34) {
    m_captions = {c1, c2, c3, c4, pair12, pair34};
    for (int i = 0; i < 4; ++i) m_labels[i]->setText(Text(i));
}

void UCLink::Upload(quint8 linkByte, quint8, qint16 model) {
    m_model = model;
    for (int i = 0; i < 4; ++i) {
        m_modes[i] = ModCommon::GetBitPair(i, linkByte);
        m_labels[i]->setText(Text(i));
        SetTextColor(m_labels[i], m_modes[i] != 0 ? kLinked : kFree);
    }
}

QString UCLink::Text(int channel) const {
    QString caption = m_captions[channel];
    caption.replace("&&", "&");
    switch (m_modes[channel]) {
        case 1:
            return caption + " LINK";
        case 2: {
            QString pair = m_captions[4 + channel / 2];
            return pair.replace("&&", "&");
        }
        default:
            return caption;
    }
}

UCRout::UCRout(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 795, 255);
    m_label = MakeLabel(this, "", 0, 0, 795, 255);
    m_label->setAlignment(Qt::AlignCenter);
}

void UCRout::Inizialize(qint16 value, qint16 status) { SetValues(value, status); }

void UCRout::SetValues(qint16 value, qint16 status) {
    m_value = value;
    m_status = status;
    m_label->setText(Text());
    SetTextColor(m_label, status == 1 ? kLinked : QColor(96, 96, 96));
}

QString UCRout::Text() const {
    const int db = m_value - 30;
    return db > 0 ? QString("+%1").arg(db) : QString::number(db);
}

UCNoiseGen::UCNoiseGen(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 3000, 1200);
    m_title = MakeLabel(this, "NOISE GENERATOR", 0, 0, 3000, 255);
    m_onOff = MakeLabel(this, "", 0, 300, 1400, 255);
    m_levelLabel = MakeLabel(this, "", 1500, 300, 1400, 255);
    m_typeLabel = MakeLabel(this, "", 0, 600, 3000, 255);
}

void UCNoiseGen::Inizialize(qint16, qint16 idlang) { ChangeLanguage(idlang); }

void UCNoiseGen::Upload(quint8 enable, quint8 level, quint8 type) {
    m_enable = enable;
    m_level = level;
    m_type = type;
    Show();
}

void UCNoiseGen::ChangeLanguage(qint16 idlang) {
    m_title->setText(idlang == 1 ? QStringLiteral("噪声发生器")
                                 : QStringLiteral("NOISE GENERATOR"));
    Show();
}

QString UCNoiseGen::OnOffText() const {
    return ModLanguageStrings::OffOnNames[m_enable == 1 ? 1 : 0];
}

QString UCNoiseGen::LevelText() const { return QString("%1 dB").arg(int(m_level) - 40); }

QString UCNoiseGen::TypeText() const {
    return m_type == 1 ? QStringLiteral("P. NOISE") : QStringLiteral("W. NOISE");
}

void UCNoiseGen::Show() {
    m_onOff->setText(OnOffText());
    m_levelLabel->setText(LevelText());
    m_typeLabel->setText(TypeText());
}

UCLatencyLink::UCLatencyLink(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 4800, 255);
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = MakeLabel(this, "", 1200 * i, 0, 1185, 255);
        m_labels[i]->installEventFilter(this);
    }
}

bool UCLatencyLink::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 4; ++i)
            if (watched == m_labels[i]) {
                emit Click(qint16(i));
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void UCLatencyLink::Inizialize(qint16 layout) {
    m_layout = layout;
    for (int i = 2; i < 4; ++i) m_labels[i]->setVisible(layout == 0);
}

void UCLatencyLink::SetLatency(qint16 index, const QString& text, qint16 linked) {
    if (index < 0 || index > 3) return;
    m_labels[index]->setText(text);
    m_linked[index] = linked;
    SetTextColor(m_labels[index], linked == 1 ? kLinked : kFree);
}

QString UCLatencyLink::Text(int index) const { return m_labels[index]->text(); }
