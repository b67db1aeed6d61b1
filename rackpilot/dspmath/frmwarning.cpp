/*
 * Shows a modal crossover mode warning with a yes and a no button and a do-not-show option. The
 * answer goes into ModCommon::WarningAnswer and the option into ModCommon::WarningNoShow, so
 * callers read those rather than the dialog's result. The option can be switched by the check box
 * or by the text beside it, and both routes end in ShowNoShowColour so that box, flag and text
 * colour agree. Plain labels serve as buttons, with eventFilter turning mouse releases into calls
 * of the click handlers.
 */
#include "rackpilot/dspmath/frmwarning.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/twips.h"
#include "rackpilot/link/modlanguage.h"

namespace {
const QColor kOrange{250, 160, 28};
const QColor kSilver{192, 192, 192};
// Code that reads WarningAnswer has to compare with these two numbers.
constexpr qint32 kAnswerYes = 6;
constexpr qint32 kAnswerNo = 7;
}  // namespace

FrmWarning::FrmWarning(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(ModLanguage::GetString(QStringLiteral("StrXOVER")) + QLatin1Char(' ') +
                   ModLanguage::GetString(QStringLiteral("StrMODE")));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        Label1[i] =
            new QLabel(ModLanguage::GetString(QStringLiteral("StrMsgWarning_%1").arg(i)), this);
        Label1[i]->installEventFilter(this);
        // The third text is left out of the column because it acts as the caption of the check box
        // and joins its row below.
        if (i < 2) layout->addWidget(Label1[i]);
    }
    auto* noShowRow = new QHBoxLayout;
    Check1 = new QCheckBox(this);
    noShowRow->addWidget(Check1);
    noShowRow->addWidget(Label1[2], 1);
    layout->addLayout(noShowRow);

    FrameBtn = new QFrame(this);
    auto* buttons = new QHBoxLayout(FrameBtn);
    // Language 0 selects the English captions; every other language number gets the Chinese ones.
    const bool english = ModLanguage::Language == 0;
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

    // Takes over the stored choice, so the box opens in the state the user last left it.
    Check1->setChecked(ModCommon::WarningNoShow == 1);
    // The clicked signal comes from the user only, not from setChecked, so setting the box from
    // code does not call Check1_Click.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    ShowNoShowColour();
}

void FrmWarning::LabelBtn_Click(qint16 index) {
    // Both buttons close the dialog with accept, so the dialog result cannot tell yes from no.
    // Closing it another way leaves WarningAnswer as it was, so a caller should set a default
    // beforehand.
    ModCommon::WarningAnswer = index == 0 ? kAnswerYes : kAnswerNo;
    accept();
}

void FrmWarning::Label1_Click(qint16 index) {
    // All three texts pass their clicks here, but only the third one is a switch.
    if (index != 2) return;
    // Subtracting from 1 swaps 0 and 1, which holds only while the flag has no other value.
    ModCommon::WarningNoShow = qint16(1 - ModCommon::WarningNoShow);
    // Here the flag leads and the box follows, so the box's signals are held back until the
    // function returns.
    const QSignalBlocker quiet(Check1);
    Check1->setChecked(ModCommon::WarningNoShow == 1);
    ShowNoShowColour();
}

void FrmWarning::Check1_Click() {
    // Here the box leads: Qt has already changed its state when clicked arrives, so the flag just
    // copies it.
    ModCommon::WarningNoShow = Check1->isChecked() ? 1 : 0;
    ShowNoShowColour();
}

void FrmWarning::ShowNoShowColour() {
    // Works on a copy of the palette, so the label's other colours stay as they are.
    QPalette p = Label1[2]->palette();
    p.setColor(QPalette::WindowText, ModCommon::WarningNoShow == 1 ? kOrange : kSilver);
    Label1[2]->setPalette(p);
}

bool FrmWarning::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Compares with the outer button labels; the captions inside them ignore the mouse and
        // never receive the release themselves.
        for (qint16 i = 0; i < 2; ++i)
            if (watched == LabelBtn[i]) {
                LabelBtn_Click(i);
                return true;
            }
        for (qint16 i = 0; i < 3; ++i)
            if (watched == Label1[i]) {
                Label1_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
