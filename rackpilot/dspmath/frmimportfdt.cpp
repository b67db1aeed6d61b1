/*
 * Runs the modal dialog that loads an external impulse response, previews its magnitude and phase,
 * and attaches it to a channel. The constructor builds the widgets, publishes m_view through
 * ModImportFdt::Preview and shows the channel's present response, so the view must be complete
 * before that call. Opening a file reveals the smoothing box and starts a timer, which polls
 * ImportReady and brings up the blinking confirm button. Confirming attaches the import to the
 * device and channel noted when the dialog opened, then closes it. Import state lives in
 * ModImportFdt rather than in the dialog.
 */
#include "rackpilot/dspmath/frmimportfdt.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "rackpilot/dspmath/previewpicture.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/starttables.h"

namespace {

const QColor kOrange{250, 160, 28};
const QColor kShapeBorder{82, 99, 131};
const QColor kShapeFill{100, 100, 100};
constexpr int kFirstTickMs = 100;
constexpr int kBlinkMs = 500;

// Form layout in twips.
constexpr int kPictureLeft = 900, kPictureWidth = 13230, kPictureHeight = 4800;
// The first plot ends at 900 + 4800 = 5700, which leaves 1200 twips before the second for the
// first plot's frequency labels and the second plot's caption at 6570.
constexpr int kPictureTop[2] = {900, 6900};

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Platform::TwipsToPx(left), Platform::TwipsToPx(top), Platform::TwipsToPx(width),
                 Platform::TwipsToPx(height));
}

QString Text(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

}  // namespace

FrmImportFdt::FrmImportFdt(QWidget* parent) : QDialog(parent) {
    setModal(true);
    // Taller than small screens: the dialog scrolls there.
    QWidget* body = Platform::ScrollingBody(
        this, QSize(Platform::TwipsToPx(15000), Platform::TwipsToPx(12600)));

    ImageBtn = new QToolButton(body);
    ImageBtn->setText(QStringLiteral("..."));
    ImageBtn->setToolTip(QStringLiteral("Load External IR"));
    ImageBtn->setGeometry(TwipsRect(kPictureLeft, 150, 600, 420));  // ends above the caption
    connect(ImageBtn, &QToolButton::clicked, this, [this] { ImageBtn_Click(); });

    FrameSmoothing = new QFrame(body);
    FrameSmoothing->setGeometry(TwipsRect(2000, 150, 3600, 450));
    Label3 = new QLabel(FrameSmoothing);
    Label3->setGeometry(TwipsRect(0, 0, 1600, 450));
    LabelSmoothing = new QLabel(FrameSmoothing);
    LabelSmoothing->setGeometry(TwipsRect(1700, 0, 1800, 450));
    LabelSmoothing->setFrameShape(QFrame::Box);
    // QLabel has no clicked signal, so clicks on this label arrive through eventFilter.
    LabelSmoothing->installEventFilter(this);
    LabelSmoothingFix = new QLabel(LabelSmoothing);
    LabelSmoothingFix->setGeometry(TwipsRect(0, 0, 1800, 450));
    LabelSmoothingFix->setAlignment(Qt::AlignCenter);
    // The caption covers the whole box, so it lets the mouse through to LabelSmoothing, the widget
    // that eventFilter compares against.
    LabelSmoothingFix->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int p = 0; p < 2; ++p) {
        Label1[p] = new QLabel(body);
        Label1[p]->setGeometry(TwipsRect(kPictureLeft, kPictureTop[p] - 330, 4000, 300));
        Picture1[p] = new PreviewPicture(body);
        Picture1[p]->setGeometry(
            TwipsRect(kPictureLeft, kPictureTop[p], kPictureWidth, kPictureHeight));
        // m_view only points at widgets that belong to the dialog, so it must not outlive them.
        m_view.Picture1[p] = Picture1[p];
    }
    for (auto& l : m_view.LblFreqGraph) l = new QLabel(body);
    for (auto& l : m_view.LblAmpGraph) l = new QLabel(body);

    ShapeCursor = new QFrame(body);
    ShapeCursor->setGeometry(TwipsRect(11500, 12000, 1800, 450));
    LabelCursor = new QLabel(ShapeCursor);
    LabelCursor->setGeometry(TwipsRect(0, 0, 1800, 450));
    LabelCursor->setAlignment(Qt::AlignCenter);
    LabelCursor->installEventFilter(this);
    PaintShapeCursor(false);

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Tick(); });

    // Load.
    ModImportFdt::Preview = &m_view;
    m_device = ModDevice::CurrentDevice;
    // The device index is checked before SelChannel is read; with no valid device the channel
    // falls back to 0.
    m_channel =
        m_device >= 0 && m_device < ModVar::kSlotCount ? ModDevice::SelChannel[m_device] : 0;
    // ShowChannelIr is given no view, so Preview has to point at m_view by now.
    ModImportFdt::ShowChannelIr(m_device, m_channel);
    // The flag is shared state: a value left from an earlier import would bring up the confirm
    // button at the first tick.
    ModImportFdt::ImportReady = 0;
    ShapeCursor->hide();
    LabelCursor->hide();
    LabelSmoothingFix->setText(
        QString::fromLatin1(ModImportFdt::kSmoothingCaptions[ModImportFdt::SmoothingIndex]));
    ModImportFdt::ImportPresent = 0;
    FrameSmoothing->hide();
    // The order of the tests matters: both indexes are checked before ChannelIrRecords is read
    // with them.
    const bool attached = m_device >= 0 && m_device < ModVar::kSlotCount && m_channel >= 0 &&
                          m_channel < 8 &&
                          ModVar::ChannelIrRecords[m_device].Loaded[m_channel] == 1;
    setWindowTitle(attached ? Text("StrExternalIR") + QStringLiteral(": ") +
                                  ModVar::ChannelIrRecords[m_device].Names[m_channel]
                            : Text("StrExternalIR"));
    Label3->setText(Text("StrSMOOTHING"));
    Label1[0]->setText(Text("StrMAGNITUDE"));
    Label1[1]->setText(Text("StrPHASE"));
    LabelCursor->setText(Text("StrCONFIRM"));
}

FrmImportFdt::~FrmImportFdt() {
    // m_view dies with the dialog, so the shared pointer is cleared. The comparison leaves it
    // alone if it already points to another view.
    if (ModImportFdt::Preview == &m_view) ModImportFdt::Preview = nullptr;
}

void FrmImportFdt::ImageBtn_Click() {
    ImageBtn->setCursor(Qt::WaitCursor);
    const bool imported = ModImportFdt::OpenImportFile();
    ImageBtn->unsetCursor();
    if (imported) {
        FrameSmoothing->show();
        LabelSmoothing->raise();
        setWindowTitle(QStringLiteral("External IR: ") + ModImportFdt::IrTitle);
    }
    // The timer starts whether or not the import succeeded; Timer1_Tick decides from ImportReady
    // what to show. The first tick comes after 100 ms, later ones every 500 ms.
    Timer1->start(kFirstTickMs);
}

void FrmImportFdt::LabelSmoothing_Click() {
    QMenu menu(this);
    for (qint16 i = 0; i < qint16(ModImportFdt::kSmoothingCaptions.size()); ++i) {
        QAction* item = menu.addAction(QString::fromLatin1(ModImportFdt::kSmoothingCaptions[i]));
        item->setCheckable(true);
        item->setChecked(i == ModImportFdt::SmoothingIndex);
        // The index is captured by value because the loop variable is gone from the pass by the
        // time the item is triggered. The menu is a local object, and exec keeps it alive until
        // the user has chosen or dismissed it.
        connect(item, &QAction::triggered, this, [this, i] { SmoothingMenuItemSelected(i); });
    }
    menu.exec(LabelSmoothing->mapToGlobal(QPoint(0, LabelSmoothing->height())));
}

void FrmImportFdt::SmoothingMenuItemSelected(qint16 Index) {
    // Choosing the current entry again does nothing, which spares a second smoothing pass. The
    // range check protects both the caption list and SmoothingTable, which must stay parallel to
    // each other.
    if (Index == ModImportFdt::SmoothingIndex || Index < 0 ||
        Index >= qint16(ModImportFdt::kSmoothingCaptions.size()))
        return;
    LabelSmoothing->setCursor(Qt::BusyCursor);
    ModImportFdt::SmoothingIndex = Index;
    LabelSmoothingFix->setText(QString::fromLatin1(ModImportFdt::kSmoothingCaptions[Index]));
    ModImportFdt::SmoothImport(ModCommon::SmoothingTable[Index]);
    LabelSmoothing->unsetCursor();
}

void FrmImportFdt::LabelCursor_Click() {
    // The target is the pair stored by the constructor, not the selection at the time of the
    // click.
    ModImportFdt::AttachImportedIr(m_device, m_channel);
    Hooks::Call(ModImportFdt::PrintExtIR, "ModImportFdt::PrintExtIR", m_device, m_channel);
    accept();
}

void FrmImportFdt::Timer1_Tick() {
    // Each tick flips m_blink, so the highlight is on for one interval and off for the next. The
    // other branch only paints the plain colours; it does not hide a button already shown.
    if (ModImportFdt::ImportReady != 0) {
        m_blink = !m_blink;
        PaintShapeCursor(m_blink);
        if (!ShapeCursor->isVisible()) ShapeCursor->show();
        if (!LabelCursor->isVisible()) LabelCursor->show();
    } else {
        PaintShapeCursor(false);
    }
    Timer1->setInterval(kBlinkMs);
}

void FrmImportFdt::PaintShapeCursor(bool highlighted) {
    const QColor border = highlighted ? kOrange : kShapeBorder;
    const QColor fill = highlighted ? kOrange : kShapeFill;
    // The QFrame selector also matches QLabel, which derives from it, so LabelCursor inside the
    // frame takes the same border and fill.
    ShapeCursor->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; background: %2; }")
                                   .arg(border.name(), fill.name()));
}

// Acts on the release of the left button. Testing the event type first guarantees that the cast
// yields a QMouseEvent, and returning true keeps the label from handling the release as well.
bool FrmImportFdt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LabelSmoothing) {
            LabelSmoothing_Click();
            return true;
        }
        if (watched == LabelCursor) {
            LabelCursor_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
