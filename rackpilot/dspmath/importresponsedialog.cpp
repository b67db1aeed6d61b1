/*
 * Lets the user load a response file, see it smoothed in two plots and attach it to one channel.
 * The constructor shows what that channel holds now; ImageBtn_Click fills Import and starts
 * BlinkTimer, whose ticks reveal the confirm button once Import.Ready is set. Another smoothing is
 * worked out from the kept Import.Columns, so the file need not be read again. LabelCursor_Click
 * hands Import.Smoothed to the curve store and closes the dialog. The smoothing box and the
 * confirm button are plain labels, so their clicks arrive through eventFilter.
 */
#include "rackpilot/dspmath/importresponsedialog.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "rackpilot/dspmath/previewpicture.h"
#include "rackpilot/dspmath/responsefileimport.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/starttables.h"

namespace {

const QColor kOrange{250, 160, 28};
const QColor kShapeBorder{82, 99, 131};
const QColor kShapeFill{100, 100, 100};
// The first tick comes sooner than the blink rate, so the confirm button appears about 100 ms
// after a load; from then on a full on-off cycle takes 1 s.
constexpr int kFirstTickMs = 100;
constexpr int kBlinkMs = 500;

// Form layout in twips.
constexpr int kPictureLeft = 900, kPictureWidth = 13230, kPictureHeight = 4800;
// The upper plot ends at 900 + 4800 = 5700, which leaves 1200 twips for the lower plot's caption.
constexpr int kPictureTop[2] = {900, 6900};

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Platform::TwipsToPx(left), Platform::TwipsToPx(top), Platform::TwipsToPx(width),
                 Platform::TwipsToPx(height));
}

}  // namespace

ImportResponseDialog::ImportResponseDialog(PlotCurves::CurveStore& curves, DialogChoices& choices,
                                           const QString& userFolder, qint16 device, qint16 channel,
                                           const LanguageTable::Table& table, QWidget* parent)
    : QDialog(parent),
      m_curves(curves),
      m_choices(choices),
      m_userFolder(userFolder),
      m_text{table} {
    setModal(true);
    // Taller than small screens: the dialog scrolls there.
    QWidget* body = Platform::ScrollingBody(
        this, QSize(Platform::TwipsToPx(15000), Platform::TwipsToPx(12600)));

    // The load button names what it does; the dialog opens with the keyboard on it.
    ImageBtn = new QToolButton(body);
    ImageBtn->setText(m_text("StrOPEN"));
    ImageBtn->setToolTip(QStringLiteral("Load External IR"));
    ImageBtn->setGeometry(TwipsRect(kPictureLeft, 150, 1000, 420));  // ends above the caption
    ImageBtn->setFocus();
    connect(ImageBtn, &QToolButton::clicked, this, [this] { ImageBtn_Click(); });

    FrameSmoothing = new QFrame(body);
    FrameSmoothing->setGeometry(TwipsRect(2000, 150, 3600, 450));
    SmoothingCaption = new QLabel(FrameSmoothing);
    SmoothingCaption->setGeometry(TwipsRect(0, 0, 1600, 450));
    LabelSmoothing = new QLabel(FrameSmoothing);
    LabelSmoothing->setGeometry(TwipsRect(1700, 0, 1800, 450));
    LabelSmoothing->setFrameShape(QFrame::Box);
    LabelSmoothing->installEventFilter(this);
    LabelSmoothingFix = new QLabel(LabelSmoothing);
    LabelSmoothingFix->setGeometry(TwipsRect(0, 0, 1800, 450));
    LabelSmoothingFix->setAlignment(Qt::AlignCenter);
    // The text label covers the whole box; with this, clicks go straight to LabelSmoothing, where
    // the event filter is installed.
    LabelSmoothingFix->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int p = 0; p < 2; ++p) {
        PreviewCaptions[p] = new QLabel(body);
        // Each caption starts 330 twips above its plot and is 300 high, a gap of 30. The first
        // starts at 900 - 330 = 570, just where the load button ends (150 + 420).
        PreviewCaptions[p]->setGeometry(TwipsRect(kPictureLeft, kPictureTop[p] - 330, 4000, 300));
        PreviewPictures[p] = new PreviewPicture(body);
        PreviewPictures[p]->setGeometry(
            TwipsRect(kPictureLeft, kPictureTop[p], kPictureWidth, kPictureHeight));
        // Preview refers to the same widgets, which body owns as their parent. Its pointers must
        // be filled in before ShowChannelIr gets it below.
        Preview.PreviewPictures[p] = PreviewPictures[p];
    }
    for (auto& l : Preview.LblFreqGraph) l = new QLabel(body);
    for (auto& l : Preview.LblAmpGraph) l = new QLabel(body);

    ShapeCursor = new QFrame(body);
    ShapeCursor->setGeometry(TwipsRect(11500, 12000, 1800, 450));
    LabelCursor = new QLabel(ShapeCursor);
    LabelCursor->setGeometry(TwipsRect(0, 0, 1800, 450));
    LabelCursor->setAlignment(Qt::AlignCenter);
    LabelCursor->installEventFilter(this);
    PaintShapeCursor(false);

    BlinkTimer = new QTimer(this);
    connect(BlinkTimer, &QTimer::timeout, this, [this] { BlinkTimer_Tick(); });

    // Load.
    m_device = device;
    // A device outside the slots forces channel 0. The channel's own range is not checked here but
    // in the test for attached below.
    m_channel = m_device >= 0 && m_device < DeviceTables::kSlotCount ? channel : qint16(0);
    // Only the title is taken into Import. Ready is set in ImageBtn_Click alone, so showing the
    // stored response does not offer it for confirming.
    Import.Title = ResponseFileImport::ShowChannelIr(m_curves, Preview, m_device, m_channel);
    ShapeCursor->hide();
    LabelCursor->hide();
    LabelSmoothingFix->setText(
        QString::fromLatin1(ResponseFileImport::kSmoothingCaptions[m_choices.IrSmoothingIndex]));
    FrameSmoothing->hide();
    // The range tests come first because && stops at the first false one, which keeps bad indexes
    // away from the Loaded table.
    const bool attached = m_device >= 0 && m_device < DeviceTables::kSlotCount && m_channel >= 0 &&
                          m_channel < 8 &&
                          DeviceTables::ChannelIrRecords[m_device].Loaded[m_channel] == 1;
    setWindowTitle(attached ? m_text("StrExternalIR") + QStringLiteral(": ") +
                                  DeviceTables::ChannelIrRecords[m_device].Names[m_channel]
                            : m_text("StrExternalIR"));
    SmoothingCaption->setText(m_text("StrSMOOTHING"));
    PreviewCaptions[0]->setText(m_text("StrMAGNITUDE"));
    PreviewCaptions[1]->setText(m_text("StrPHASE"));
    LabelCursor->setText(m_text("StrCONFIRM"));
}

ImportResponseDialog::~ImportResponseDialog() = default;

// Import changes only when OpenImportFile returns a file. On an empty result the earlier import,
// its plots and the window title stay as they were.
void ImportResponseDialog::ImageBtn_Click() {
    ImageBtn->setCursor(Qt::WaitCursor);
    auto file = ResponseFileImport::OpenImportFile(
        m_userFolder, ResponseFileImport::SmoothingTable[m_choices.IrSmoothingIndex],
        m_choices.IrFilterIndex, LocaleFacts::DecimalSeparator(locale()) == QLatin1Char(','),
        m_text.Of);
    if (file) {
        // Plotted before the moves below, which empty the file's members into Import.
        ResponseFileImport::ShowSmoothedImport(Preview, file->Smoothed);
        Import.Columns = std::move(file->Columns);
        Import.Smoothed = std::move(file->Smoothed);
        Import.Title = file->Title;
        Import.Ready = true;
    }
    ImageBtn->unsetCursor();
    if (file) {
        FrameSmoothing->show();
        LabelSmoothing->raise();
        setWindowTitle(QStringLiteral("External IR: ") + Import.Title);
    }
    // Starts the timer with or without a file. A further load brings back the short first
    // interval, which BlinkTimer_Tick then lengthens again.
    BlinkTimer->start(kFirstTickMs);
}

void ImportResponseDialog::LabelSmoothing_Click() {
    QMenu menu(this);
    for (qint16 i = 0; i < qint16(ResponseFileImport::kSmoothingCaptions.size()); ++i) {
        QAction* item =
            menu.addAction(QString::fromLatin1(ResponseFileImport::kSmoothingCaptions[i]));
        item->setCheckable(true);
        item->setChecked(i == m_choices.IrSmoothingIndex);
        // i is captured by value because the loop variable is gone by the time an entry is picked.
        connect(item, &QAction::triggered, this, [this, i] { SmoothingMenuItemSelected(i); });
    }
    menu.exec(LabelSmoothing->mapToGlobal(QPoint(0, LabelSmoothing->height())));
}

// Picking the current entry or an index outside the captions does nothing. The choice is kept in
// m_choices, which belongs to the caller, so it outlives the dialog.
void ImportResponseDialog::SmoothingMenuItemSelected(qint16 Index) {
    if (Index == m_choices.IrSmoothingIndex || Index < 0 ||
        Index >= qint16(ResponseFileImport::kSmoothingCaptions.size()))
        return;
    LabelSmoothing->setCursor(Qt::BusyCursor);
    m_choices.IrSmoothingIndex = Index;
    LabelSmoothingFix->setText(QString::fromLatin1(ResponseFileImport::kSmoothingCaptions[Index]));
    if (Import.Columns) {
        // Starts from the loaded columns, not from Import.Smoothed, so that changing the smoothing
        // several times does not smooth twice.
        auto smoothed = ResponseFileImport::SmoothImport(*Import.Columns,
                                                         ResponseFileImport::SmoothingTable[Index]);
        if (smoothed) {
            ResponseFileImport::ShowSmoothedImport(Preview, *smoothed);
            Import.Smoothed = std::move(*smoothed);
        }
    }
    LabelSmoothing->unsetCursor();
}

// The response is attached before the signal goes out, so receivers already find it in place;
// accept comes last because it closes the dialog.
void ImportResponseDialog::LabelCursor_Click() {
    ResponseFileImport::AttachImportedIr(m_curves, m_device, m_channel, Import.Smoothed,
                                         Import.Title);
    emit IrAttached(m_device, m_channel);
    accept();
}

void ImportResponseDialog::BlinkTimer_Tick() {
    if (Import.Ready) {
        // Toggled before painting: from false, the first tick with an import paints the button
        // orange.
        m_blink = !m_blink;
        PaintShapeCursor(m_blink);
        if (!ShapeCursor->isVisible()) ShapeCursor->show();
        // The label was hidden explicitly, so showing its parent ShapeCursor would not bring it
        // back by itself.
        if (!LabelCursor->isVisible()) LabelCursor->show();
    } else {
        PaintShapeCursor(false);
    }
    BlinkTimer->setInterval(kBlinkMs);
}

void ImportResponseDialog::PaintShapeCursor(bool highlighted) {
    const QColor border = highlighted ? kOrange : kShapeBorder;
    const QColor fill = highlighted ? kOrange : kShapeFill;
    // A QFrame rule also matches QLabel, which derives from it, so LabelCursor inside the frame
    // takes the same colours.
    ShapeCursor->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; background: %2; }")
                                   .arg(border.name(), fill.name()));
}

// Returning true ends the handling of a click used here; other events go on to QDialog. The type
// is tested before the cast, so the cast result is not null.
bool ImportResponseDialog::eventFilter(QObject* watched, QEvent* event) {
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
