/*
 * Builds a modal warning with two answer areas and a check box for not showing it again, and
 * leaves the results in CommonHelpers. The constructor takes the box's state from WarningNoShow;
 * later clicks write that flag and recolour the line beside the box. Labels have no click signal,
 * so an event filter turns left-button releases on them into calls of the click handlers. Both
 * answers end in accept(), so the caller tells yes from no by WarningAnswer and not by the
 * dialog's result.
 */
#include "rackpilot/dspmath/askagaindialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/color.h"
#include "platform/twips.h"
#include "rackpilot/link/languagetable.h"

namespace {
const QColor kOrange{250, 160, 28};
const QColor kSilver{192, 192, 192};
constexpr qint32 kAnswerYes = 6;
constexpr qint32 kAnswerNo = 7;
}  // namespace

AskAgainDialog::AskAgainDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(LanguageTable::GetString(QStringLiteral("StrXOVER")) + QLatin1Char(' ') +
                   LanguageTable::GetString(QStringLiteral("StrMODE")));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        TextLines[i] =
            new QLabel(LanguageTable::GetString(QStringLiteral("StrMsgWarning_%1").arg(i)), this);
        TextLines[i]->installEventFilter(this);
        // The third line is left out here because it goes beside the check box as its caption.
        if (i < 2) layout->addWidget(TextLines[i]);
    }
    auto* noShowRow = new QHBoxLayout;
    NoShowCheck = new QCheckBox(this);
    noShowRow->addWidget(NoShowCheck);
    noShowRow->addWidget(TextLines[2], 1);
    layout->addLayout(noShowRow);

    FrameBtn = new QFrame(this);
    auto* buttons = new QHBoxLayout(FrameBtn);
    const bool english = LanguageTable::Language == 0;
    const QString captions[2] = {english ? QStringLiteral("YES") : QStringLiteral("好的"),
                                 english ? QStringLiteral("NO") : QStringLiteral("取消")};
    for (int i = 0; i < 2; ++i) {
        LabelBtn[i] = new QLabel(FrameBtn);
        LabelBtn[i]->setFrameShape(QFrame::Box);
        LabelBtn[i]->setMinimumSize(Platform::TwipsToPx(1200), Platform::TwipsToPx(375));
        LabelBtn[i]->installEventFilter(this);
        // No margins: the style's default ones leave the caption a few pixels of the
        // button's height.
        auto* inner = new QHBoxLayout(LabelBtn[i]);
        inner->setContentsMargins(0, 0, 0, 0);
        LabelBtnFix[i] = new QLabel(captions[i], LabelBtn[i]);
        LabelBtnFix[i]->setAlignment(Qt::AlignCenter);
        LabelBtnFix[i]->setAttribute(Qt::WA_TransparentForMouseEvents);  // the area takes clicks
        inner->addWidget(LabelBtnFix[i]);
        buttons->addWidget(LabelBtn[i]);
    }
    layout->addWidget(FrameBtn);

    NoShowCheck->setChecked(CommonHelpers::WarningNoShow == 1);
    connect(NoShowCheck, &QCheckBox::clicked, this, [this] { NoShowCheck_Click(); });
    ShowNoShowColour();
}

// The answer is stored before accept(), so it is in place when the caller resumes.
void AskAgainDialog::LabelBtn_Click(qint16 index) {
    CommonHelpers::WarningAnswer = index == 0 ? kAnswerYes : kAnswerNo;
    accept();
}

void AskAgainDialog::TextLine_Click(qint16 index) {
    // The filter sits on all three lines, but just the one beside the check box acts as a switch.
    if (index != 2) return;
    // Flips between 0 and 1, which relies on the flag holding one of these two values. The box is
    // then set from the flag, the reverse of NoShowCheck_Click.
    CommonHelpers::WarningNoShow = qint16(1 - CommonHelpers::WarningNoShow);
    const QSignalBlocker quiet(NoShowCheck);
    NoShowCheck->setChecked(CommonHelpers::WarningNoShow == 1);
    ShowNoShowColour();
}

void AskAgainDialog::NoShowCheck_Click() {
    CommonHelpers::WarningNoShow = NoShowCheck->isChecked() ? 1 : 0;
    ShowNoShowColour();
}

void AskAgainDialog::ShowNoShowColour() {
    QPalette p = TextLines[2]->palette();
    // Kept in its hue, darkened just enough to read on the dialog's face.
    p.setColor(QPalette::WindowText,
               Platform::ReadableOn(CommonHelpers::WarningNoShow == 1 ? kOrange : kSilver,
                                    palette().color(QPalette::Window)));
    TextLines[2]->setPalette(p);
}

bool AskAgainDialog::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first, so the cast is made on mouse releases only.
    if (event->type() == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (qint16 i = 0; i < 2; ++i)
            if (watched == LabelBtn[i]) {
                LabelBtn_Click(i);
                // Returning true ends the event here, so the label doesn't handle it as well.
                return true;
            }
        for (qint16 i = 0; i < 3; ++i)
            if (watched == TextLines[i]) {
                TextLine_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
