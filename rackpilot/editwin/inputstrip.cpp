// Input strip of the block diagram.
#include "rackpilot/editwin/inputstrip.h"

#include <QEvent>
#include <QMouseEvent>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/languagetexts.h"

using namespace EditDesign;

namespace {
const QColor kShapeFill(0x64, 0x64, 0x64);
const QColor kShapeBorder(0x82, 0x81, 0x84);  // &H848182
const QColor kTitleBack(0xE0, 0xE0, 0xE0);
struct Title {
    const char* text;
    double left, top, width;
};
// Besides sizing the strip, this decides which titles are shown: one whose top is at or below it
// stays hidden.
constexpr double kStripHeight = 405;
// The position in this table is the block number used everywhere: it is the Index of
// BlockTitleClick and the index into InputBlockNames, so both depend on this order. POLARITY has
// top 1290, beyond the height of 405, and is therefore not shown.
constexpr Title kTitles[5] = {{"GATE", 510, 90, 675},
                              {"GAIN", 1230, 90, 675},
                              {"DLF", 1950, 90, 675},
                              {"POLARITY", 2700, 1290, 765},
                              {"PEQ", 2700, 90, 765}};

// Status 1 is red; any other value gives the neutral grey.
void MuteColours(QWidget* shape, qint16 status) {
    if (status == 1)
        SetShapeColors(shape, QColor(255, 0, 0), QColor(255, 0, 0));
    else
        SetShapeColors(shape, kShapeFill, kShapeBorder);
}

QLabel* TitleLabel(QWidget* parent, const Title& t) {
    // The label sits inside its block with a margin of 30 at the sides and 60 above and below. For
    // GAIN the block spans 15 to 390 vertically and the label 75 to 330.
    QLabel* l = MakeLabel(parent, t.text, t.left + 30, t.top - 15, t.width - 60, 255, Qt::black);
    l->setAttribute(Qt::WA_TranslucentBackground, false);
    l->setStyleSheet(QString("background-color:%1;color:black;").arg(kTitleBack.name()));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(UiLayout::DesignFont(6.75, false));
    l->setCursor(UiLayout::PointerCursor(99));
    return l;
}
}  // namespace

InputStrip::InputStrip(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 4155, kStripHeight);
    // Created first because Qt stacks later siblings above earlier ones: the markers and blocks
    // must cover the signal line.
    m_line = MakeLine(this, 0, 195, 4155, 195);
    m_markers[0] = MakeShape(this, 0, 150, 75, 90, kShapeFill, kShapeFill);
    m_markers[1] = MakeShape(this, 4095, 150, 75, 90, kShapeFill, kShapeFill);
    m_muteShape = MakeShape(this, 90, 15, 375, 375, kShapeFill, kShapeBorder);
    for (int i = 0; i < 5; ++i) {
        m_titleShapes[i] = MakeShape(this, kTitles[i].left, kTitles[i].top - 75, kTitles[i].width,
                                     375, kShapeFill, kShapeBorder);
        m_titles[i] = TitleLabel(this, kTitles[i]);
        // Labels have no click signal of their own, so this strip watches their events and turns
        // them into BlockTitleClick.
        m_titles[i]->installEventFilter(this);
        // A title placed below the strip's height lies out of sight: it is never shown, so no
        // invisible title takes a click.
        m_titles[i]->setVisible(kTitles[i].top < kStripHeight);
    }
    m_muteCaption = MakeLabel(this, "M", 90, 90, 375, 225);
    m_muteCaption->setAlignment(Qt::AlignCenter);
    // Between the PEQ block and the end marker, on the signal line: it hides the line there.
    m_name = MakeLabel(this, "In A", 3510, 105, 570, 195, Platform::ColorFromVb(0xC0C000));
    m_name->setAlignment(Qt::AlignCenter);
    StandOnLine(m_name);
    // An empty label over the full mute block catches the clicks for both the shape and its
    // caption, which lie beneath it.
    m_muteClick = MakeLabel(this, "", 90, 15, 375, 375);
    m_muteClick->setCursor(UiLayout::PointerCursor(99));
    m_muteClick->installEventFilter(this);
}

void InputStrip::Initialize(const QString& tCaption, qint16 tStatus, quint32 tLineColor,
                            const QString& tNameCaption, qint16) {
    const QColor c = Platform::ColorFromVb(tLineColor);
    // One colour serves the two end markers, the signal line and the channel name, so the strip
    // reads as one channel.
    for (QWidget* m : m_markers) SetShapeColors(m, c, c);
    m_line->setStyleSheet(QString("background-color:%1;").arg(c.name()));
    m_muteCaption->setText(tCaption);
    MuteColours(m_muteShape, tStatus);
    // Keeps the click area above the mute shape and caption; otherwise the caption could take the
    // mouse events instead.
    m_muteClick->raise();
    cCaptionInp(tNameCaption, tLineColor);
}

void InputStrip::cCaption(qint16 tStatus, const QString& tCaption) {
    MuteColours(m_muteShape, tStatus);
    m_muteCaption->setText(tCaption);
}

void InputStrip::cCaptionInp(const QString& tCaption, quint32 tColor) {
    m_name->setText(tCaption);
    SetChannelTextColor(m_name, Platform::ColorFromVb(tColor));
}

// Acts on the PEQ block, number 4. Label and shape must change together: the label takes the
// clicks, and the shape alone would leave an empty block.
void InputStrip::ShowHideEq(bool tvisible) {
    m_titles[4]->setVisible(tvisible);
    m_titleShapes[4]->setVisible(tvisible);
}

void InputStrip::RefreshCaptions(const LanguageTexts& texts) {
    for (int i = 0; i < 5; ++i) m_titles[i]->setText(texts.InputBlockNames[i]);
}

// A filter sees the events of disabled labels too: a locked strip takes no click.
bool InputStrip::eventFilter(QObject* watched, QEvent* event) {
    // The order of the tests matters: the cast to a mouse event is reached only once the type is
    // known to be a button release, so it cannot give null. Other events, other buttons and
    // disabled labels go on to the base class.
    if (event->type() != QEvent::MouseButtonRelease ||
        dynamic_cast<QMouseEvent*>(event)->button() != Qt::LeftButton ||
        !static_cast<QWidget*>(watched)->isEnabled())
        return QWidget::eventFilter(watched, event);
    if (watched == m_muteClick) {
        emit MuteClick();
        // Returning true ends the handling here, so the label does not process the same release
        // again.
        return true;
    }
    for (int i = 0; i < 5; ++i)
        if (watched == m_titles[i]) {
            emit BlockTitleClick(qint16(i));
            return true;
        }
    return QWidget::eventFilter(watched, event);
}
