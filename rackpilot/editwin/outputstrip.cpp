// Output strip of the block diagram.
#include "rackpilot/editwin/outputstrip.h"

#include <QEvent>
#include <QMouseEvent>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/languagetexts.h"

using namespace EditDesign;

namespace {
// Builds one output strip from plain shapes and labels, restyles it on request and turns mouse
// releases into signals. The constructor lays the parts out from a title table whose row number is
// also the block index used by ShowBlock, the caption refresh and the click signal. The bridge
// state is shared: BridgeGUI stores it and hides nearly the whole strip for value 1, and ShowBlock
// checks it first so that a visibility request cannot bring blocks back on a bridged strip. Clicks
// reach the event filter through the labels it is installed on.
const QColor kShapeFill(0x64, 0x64, 0x64);
const QColor kShapeBorder(0x82, 0x81, 0x84);
const QColor kTitleBack(0xE0, 0xE0, 0xE0);
struct Title {
    const char* text;
    double left, top, width;
};
// Row order is the block index, so moving a row changes which block a click reports and which
// translated name it receives. Rows 3, 7 and 8 have tops of 1950 and 1890, beyond the strip height
// of 405, so InSight rejects them.
constexpr Title kTitles[OutputStrip::kBlocks] = {{"XOVER", 180, 90, 855},
                                                 {"PEQ", 1080, 90, 765},
                                                 {"DELAY", 1890, 90, 795},
                                                 {"POLARITY", 2610, 1950, 1065},
                                                 {"RMS COMPRESSOR", 3510, 90, 1815},
                                                 {"GAIN", 2730, 90, 735},
                                                 {"PEAK LIMITER", 5370, 90, 1365},
                                                 {"H LIM", 5040, 1890, 645},
                                                 {"MAKEUP", 5730, 1890, 945}};
constexpr double kStripHeight = 405;
// Titles placed below the strip's height lie out of sight: they are never shown, so no
// invisible title takes a click.
bool InSight(int i) { return kTitles[i].top < kStripHeight; }
// The line starts at 0, so its end is also its width, and BridgeGUI passes these values straight
// to SetWidth.
constexpr double kLineEndBridged = 9600;
constexpr double kLineEndNormal = 855;  // end of the crossover block

// Only status 1 turns the block red; other values give the neutral grey.
void MuteColours(QWidget* shape, qint16 status) {
    if (status == 1)
        SetShapeColors(shape, QColor(255, 0, 0), QColor(255, 0, 0));
    else
        SetShapeColors(shape, kShapeFill, kShapeBorder);
}
}  // namespace

// Creation order matters because later children lie above earlier ones: the line comes first, each
// label follows its shape, and the empty click labels come after the captions they cover.
OutputStrip::OutputStrip(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 9645, kStripHeight);
    m_line = MakeLine(this, 0, 195, kLineEndBridged, 195);
    m_marker = MakeShape(this, 9570, 150, 75, 90, kShapeFill, kShapeFill);
    for (int i = 0; i < kBlocks; ++i) {
        const Title& t = kTitles[i];
        // The shape starts 75 above the title's nominal top: for 90 it spans 15 to 390, inside the
        // strip height of 405. The label is inset by 30 on either side.
        m_titleShapes[i] =
            MakeShape(this, t.left, t.top - 75, t.width, 375, kShapeFill, kShapeBorder);
        QLabel* l = MakeLabel(this, t.text, t.left + 30, t.top - 15, t.width - 60, 255, Qt::black);
        l->setAttribute(Qt::WA_TranslucentBackground, false);
        l->setStyleSheet(QString("background-color:%1;color:black;").arg(kTitleBack.name()));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(UiLayout::DesignFont(6.75, false));
        l->setWordWrap(true);  // a long block name takes two lines
        l->setCursor(UiLayout::PointerCursor(99));
        l->installEventFilter(this);
        l->setVisible(InSight(i));
        m_titles[i] = l;
    }
    m_driveShape = MakeShape(this, 6780, 15, 1185, 375, kShapeFill, kShapeBorder);
    m_driveCaption = MakeLabel(this, "100 V", 6840, 90, 840, 225);
    m_arrow = MakeLabel(this, "", 7710, 90, 195, 225);
    // Covers the same rectangle as m_driveShape, so a click on the caption or the arrow lands here
    // as well.
    m_driveClick = MakeLabel(this, "", 6780, 15, 1185, 375);
    m_driveClick->setCursor(UiLayout::PointerCursor(99));
    m_driveClick->installEventFilter(this);
    m_muteShape = MakeShape(this, 8040, 15, 375, 375, kShapeFill, kShapeBorder);
    m_muteCaption = MakeLabel(this, "M", 8040, 90, 375, 225);
    m_muteCaption->setAlignment(Qt::AlignCenter);
    m_muteClick = MakeLabel(this, "", 8040, 15, 375, 375);
    m_muteClick->setCursor(UiLayout::PointerCursor(99));
    m_muteClick->installEventFilter(this);
    m_name = MakeLabel(this, "OUT 1", 8520, 105, 1005, 195);
    StandOnLine(m_name);  // a bridged strip's line runs to the marker behind it
    SetArrow(0);
}

void OutputStrip::Initialize(const QString& tCaption, qint16 tStatus, quint32 tLineColor,
                             const QString& tNameCaption) {
    const QColor c = Platform::ColorFromVb(tLineColor);
    SetShapeColors(m_marker, c, c);
    m_line->setStyleSheet(QString("background-color:%1;").arg(c.name()));
    m_muteCaption->setText(tCaption);
    MuteColours(m_muteShape, tStatus);
    // Keeps the click label above the mute shape and caption, so it goes on receiving the mouse.
    m_muteClick->raise();
    cCaptionOut(tNameCaption, tLineColor);
    SetArrow(0);
}

void OutputStrip::cCaption(qint16 tStatus, const QString& tCaption) {
    MuteColours(m_muteShape, tStatus);
    m_muteCaption->setText(tCaption);
}

void OutputStrip::cCaptionOut(const QString& tCaption, quint32 tColor) {
    m_name->setText(tCaption);
    SetChannelTextColor(m_name, Platform::ColorFromVb(tColor));
}

void OutputStrip::ShowBlock(qint16 index, bool tvisible) {
    if (m_bridge == 1) {
        BridgeGUI(1);
        return;
    }
    if (index < 0) return;
    // An index of 9 or more widens the range to 0 through 8; otherwise the loop handles the single
    // title.
    const int first = index >= kBlocks ? 0 : index;
    const int last = index >= kBlocks ? kBlocks - 1 : index;
    for (int i = first; i <= last; ++i) m_titles[i]->setVisible(tvisible && InSight(i));
    // True for index 8 as well as for the all-blocks case, so the speaker-drive caption and arrow
    // follow the last block.
    if (last == 8) {
        m_driveCaption->setVisible(tvisible);
        m_arrow->setVisible(tvisible);
    }
    // Writes the same enabled flag as SpeakerDriveLock, so whichever of the two runs later decides
    // whether the drive block takes clicks.
    if (index >= kBlocks) m_driveClick->setEnabled(tvisible);
}

void OutputStrip::RefreshCaptions(const LanguageTexts& texts) {
    for (int i = 0; i < kBlocks; ++i) {
        m_titles[i]->setText(texts.OutputBlockNames[i]);
        // Fitting starts from the design font on each refresh, so a size reduced for one language
        // is not carried into the next.
        UiLayout::FitTextFont(m_titles[i], UiLayout::DesignFont(6.75, false));
    }
}

void OutputStrip::SpeakerDrive(const QString& tCaption) { m_driveCaption->setText(tCaption); }

// The lock works through the enabled flag, which eventFilter tests before it emits; the arrow
// picture changes along with it to show the state.
void OutputStrip::SpeakerDriveLock(bool tlock) {
    m_driveClick->setEnabled(!tlock);
    SetArrow(tlock ? 1 : 0);
}

void OutputStrip::BridgeGUI(qint16 tBridge) {
    // Stored before the widgets change, since ShowBlock reads it to decide whether the bridged
    // layout must stay.
    m_bridge = tBridge;
    const bool shown = tBridge != 1;
    for (QWidget* w :
         {static_cast<QWidget*>(m_muteCaption), static_cast<QWidget*>(m_muteClick), m_muteShape,
          static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_driveCaption),
          static_cast<QWidget*>(m_driveClick), m_driveShape, static_cast<QWidget*>(m_arrow)})
        w->setVisible(shown);
    // Leaving the bridged state shows each title that is in sight, including one that ShowBlock
    // had hidden earlier.
    for (int i = 0; i < kBlocks; ++i) m_titles[i]->setVisible(shown && InSight(i));
    // Starts at 1, so the shape of block 0 stays in place on a bridged strip even though its title
    // is hidden.
    for (int i = 1; i < kBlocks; ++i) m_titleShapes[i]->setVisible(shown);
    UiLayout::SetWidth(m_line, shown ? kLineEndNormal : kLineEndBridged);
}

void OutputStrip::SetArrow(int picture) {
    m_arrowPicture = picture;
    m_arrow->setText(picture == 0 ? QStringLiteral("\u25BE") : QStringLiteral("\u25AA"));
}

// A filter sees the events of disabled labels too: a locked strip, or a locked speaker drive,
// takes no click.
bool OutputStrip::eventFilter(QObject* watched, QEvent* event) {
    // The type test comes first, so the cast is reached only for a mouse release and its result
    // can be dereferenced.
    if (event->type() != QEvent::MouseButtonRelease ||
        dynamic_cast<QMouseEvent*>(event)->button() != Qt::LeftButton ||
        !static_cast<QWidget*>(watched)->isEnabled())
        return QWidget::eventFilter(watched, event);
    if (watched == m_muteClick) {
        emit MuteClick();
        return true;
    }
    if (watched == m_driveClick) {
        const QRectF r = UiLayout::Rect(m_driveClick);
        emit SpeakerDriveClick(float(r.left()), float(r.top()), float(r.height()));
        return true;
    }
    for (int i = 0; i < kBlocks; ++i)
        if (watched == m_titles[i]) {
            // The table row travels as the signal's index; returning true keeps the label from
            // handling the release itself.
            emit BlockTitleClick(qint16(i));
            return true;
        }
    return QWidget::eventFilter(watched, event);
}
