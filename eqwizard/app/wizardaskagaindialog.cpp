/*
 * Asks a Yes/No question with plain labels acting as buttons, and keeps the switch that silences
 * the question. The constructor builds the texts, the check box and the two framed labels, and the
 * event filter turns left-button releases on them into the click methods. A YES or NO click stores
 * the answer and ends the dialog with the same number. The switch lives in the static
 * AskAgainChoice::NoShow, so it outlasts the dialog; check box and caption merely mirror it
 * through ShowNoShowState, which has to follow each write.
 */
#include "eqwizard/app/wizardaskagaindialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "eqwizard/shell/askagainchoice.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "platform/color.h"
#include "platform/twips.h"

namespace eqwizard {

namespace {
constexpr quint32 kNoShowOn = 0x1CA0FA;
constexpr quint32 kNoShowOff = 0xC0C0C0;
// The tool's dark dialog look: on the light default the switch's grey reads as disabled.
constexpr quint32 kBack = 0x202020;
constexpr quint32 kText = 0xE0E0E0;
// These are the dialog's result codes as well as its answers. A dialog closed by its window ends
// with Qt's own rejected code 0, while Answer() still gives the initial 7.
constexpr int kYes = 6;
constexpr int kNo = 7;

QString Text(const char* key) { return LanguageTable::GetLangText(QString::fromLatin1(key)); }
}  // namespace

AskAgainDialog::AskAgainDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(Text("StrSTORE"));
    resize(Platform::TwipsToPx(5430), Platform::TwipsToPx(2790));
    QPalette look = palette();
    look.setColor(QPalette::Window, Platform::ColorFromVb(kBack));
    look.setColor(QPalette::WindowText, Platform::ColorFromVb(kText));
    setPalette(look);
    setAutoFillBackground(true);
    const QString texts[4] = {Text("StrMsgWarning_3"), Text("StrMsgWarning_1"),
                              QStringLiteral("Don't ask me again"), Text("StrMsgWarning_5")};
    // Not in index order: text 3 at 760 stands between text 1 at 480 and text 2 at 1000.
    const int tops[4] = {120, 480, 1000, 760};
    for (int i = 0; i < 4; ++i) {
        TextLines[std::size_t(i)] = new QLabel(texts[i], this);
        TextLines[std::size_t(i)]->move(Platform::TwipsToPx(120), Platform::TwipsToPx(tops[i]));
    }
    // Moves the switch's caption right, from 120 to 420, to make room for the check box on the
    // same row.
    TextLines[2]->move(Platform::TwipsToPx(420), Platform::TwipsToPx(1000));
    TextLines[2]->installEventFilter(this);
    NoShowCheck = new QCheckBox(this);
    NoShowCheck->move(Platform::TwipsToPx(120), Platform::TwipsToPx(1000));
    connect(NoShowCheck, &QCheckBox::clicked, this, &AskAgainDialog::NoShowCheck_Click);

    const bool english = LanguageTable::LanguageIndex == 0;
    const QString captions[2] = {english ? QStringLiteral("YES") : QStringLiteral("好的"),
                                 english ? QStringLiteral("NO") : QStringLiteral("取消")};
    const int lefts[2] = {4380, 120};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QLabel(captions[i], this);
        b->setAlignment(Qt::AlignCenter);
        b->setFrameShape(QFrame::Box);
        b->setGeometry(Platform::TwipsToPx(float(lefts[i])), Platform::TwipsToPx(1410),
                       Platform::TwipsToPx(855), Platform::TwipsToPx(315));
        b->installEventFilter(this);
        LabelBtnFix[std::size_t(i)] = b;
    }
    ShowNoShowState();
}

void AskAgainDialog::LabelBtn_Click(int Index) {
    m_answer = Index == 0 ? kYes : kNo;
    done(m_answer);
}

void AskAgainDialog::TextLine_Click(int Index) {
    if (Index != 2) return;
    // Swaps 0 and 1; the value has to stay one of the two, as the display compares it with 1.
    AskAgainChoice::NoShow = qint16(1 - AskAgainChoice::NoShow);
    ShowNoShowState();
}

void AskAgainDialog::NoShowCheck_Click() {
    AskAgainChoice::NoShow = NoShowCheck->isChecked() ? 1 : 0;
    ShowNoShowState();
}

void AskAgainDialog::ShowNoShowState() {
    {
        // Keeps setChecked from emitting signals while the box is brought in line with the switch.
        const QSignalBlocker quiet(NoShowCheck);
        NoShowCheck->setChecked(AskAgainChoice::NoShow == 1);
    }
    QPalette p = TextLines[2]->palette();
    p.setColor(QPalette::WindowText,
               Platform::ColorFromVb(AskAgainChoice::NoShow == 1 ? kNoShowOn : kNoShowOff));
    TextLines[2]->setPalette(p);
}

bool AskAgainDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type test has to come first: the cast result is used without a null check, and a release
    // event is a QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == TextLines[2])
            TextLine_Click(2);
        else if (watched == LabelBtnFix[0])
            LabelBtn_Click(0);
        else if (watched == LabelBtnFix[1])
            LabelBtn_Click(1);
    }
    // The event goes on to the base class even after a click was handled, so the labels still
    // receive it.
    return QDialog::eventFilter(watched, event);
}

}  // namespace eqwizard
