/*
 * Builds a modal yes/no question with a no-show switch and handles its clicks. Buttons and text
 * lines are plain labels, so the dialog installs itself as their event filter, and eventFilter
 * turns left-button releases into LabelBtn_Click or TextLine_Click. The check box and the text
 * beside it are two ways to set m_noShow; both then call ShowNoShowState, which redraws the pair
 * from that value. Either button closes through accept(), so the choice is in m_answer and not in
 * the dialog's result code.
 */
#include "common/widgets/askagaindialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/color.h"
#include "platform/twips.h"

namespace {
const QColor kSwitchOn{250, 160, 28};
const QColor kSwitchOff{192, 192, 192};
const QColor kDarkBack{32, 32, 32};
const QColor kDarkText{224, 224, 224};
// Index of the switch's text in TextLines; the click index from eventFilter is compared with it
// too.
constexpr int kSwitchLine = 2;
}  // namespace

AskAgainDialog::AskAgainDialog(const Question& question, qint16& noShow, QWidget* parent)
    : QDialog(parent), m_noShow(noShow) {
    setModal(true);
    setWindowTitle(question.Title);
    if (question.DarkLook) {
        QPalette look = palette();
        look.setColor(QPalette::Window, kDarkBack);
        look.setColor(QPalette::WindowText, kDarkText);
        setPalette(look);
        setAutoFillBackground(true);
    }
    auto* layout = new QVBoxLayout(this);
    std::vector<QString> texts = question.Lines;
    // Lines A, B, C become A, B, the switch text, C.
    texts.insert(texts.begin() + std::min<std::size_t>(kSwitchLine, texts.size()),
                 question.NoShowText);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* line = new QLabel(texts[i], this);
        line->installEventFilter(this);
        TextLines.push_back(line);
        // The switch text is held back for the check box's row, which therefore stands below all
        // the other lines.
        if (i != kSwitchLine) layout->addWidget(line);
    }
    auto* noShowRow = new QHBoxLayout;
    NoShowCheck = new QCheckBox(this);
    noShowRow->addWidget(NoShowCheck);
    noShowRow->addWidget(TextLines[kSwitchLine], 1);
    layout->addLayout(noShowRow);

    FrameBtn = new QFrame(this);
    auto* buttons = new QHBoxLayout(FrameBtn);
    const QString captions[2] = {question.English ? QStringLiteral("YES") : QStringLiteral("好的"),
                                 question.English ? QStringLiteral("NO") : QStringLiteral("取消")};
    for (std::size_t i = 0; i < 2; ++i) {
        LabelBtn[i] = new QLabel(FrameBtn);
        LabelBtn[i]->setFrameShape(QFrame::Box);
        LabelBtn[i]->setMinimumSize(Platform::TwipsToPx(1200), Platform::TwipsToPx(375));
        // The filter watches the bordered area and not the caption inside it, so the area must be
        // what receives the click.
        LabelBtn[i]->installEventFilter(this);
        // No margins: the style's default ones leave the caption a few pixels of the
        // button's height.
        auto* inner = new QHBoxLayout(LabelBtn[i]);
        inner->setContentsMargins(0, 0, 0, 0);
        LabelBtnFix[i] = new QLabel(captions[i], LabelBtn[i]);
        LabelBtnFix[i]->setAlignment(Qt::AlignCenter);
        LabelBtnFix[i]->setAttribute(Qt::WA_TransparentForMouseEvents);  // the area takes clicks
        inner->addWidget(LabelBtnFix[i]);
    }
    // Only the placing changes: with YesOnRight the NO area is added first, yet index 0 still
    // means yes.
    for (std::size_t i = 0; i < 2; ++i)
        buttons->addWidget(LabelBtn[question.YesOnRight ? 1 - i : i]);
    layout->addWidget(FrameBtn);

    // With an empty size the layout decides how large the dialog is.
    if (!question.SizeTwips.isEmpty())
        resize(Platform::TwipsToPx(question.SizeTwips.width()),
               Platform::TwipsToPx(question.SizeTwips.height()));
    // clicked reports the user's clicks, not changes made by setChecked.
    connect(NoShowCheck, &QCheckBox::clicked, this, [this] { NoShowCheck_Click(); });
    // Shows the state that the caller passed in.
    ShowNoShowState();
}

void AskAgainDialog::LabelBtn_Click(qint16 index) {
    m_answer = index == 0 ? kYes : kNo;
    accept();
}

void AskAgainDialog::TextLine_Click(qint16 index) {
    if (index != kSwitchLine) return;
    // Flips between 0 and 1, and holds only for those two values: 5 would become -4.
    m_noShow = qint16(1 - m_noShow);
    ShowNoShowState();
}

void AskAgainDialog::NoShowCheck_Click() {
    // The box has already changed when clicked arrives, so its state is copied here and not
    // flipped again.
    m_noShow = NoShowCheck->isChecked() ? 1 : 0;
    ShowNoShowState();
}

void AskAgainDialog::ShowNoShowState() {
    {
        // Keeps setChecked from sending signals while the box follows m_noShow; the inner scope
        // ends the block straight after.
        const QSignalBlocker quiet(NoShowCheck);
        NoShowCheck->setChecked(m_noShow == 1);
    }
    QLabel* text = TextLines[kSwitchLine];
    // Starting from the label's own palette leaves its other colours alone. The text colour is
    // worked out against the dialog's window colour, so it suits the dark look as well.
    QPalette p = text->palette();
    // Kept in its hue, moved just enough to read on the dialog's face.
    p.setColor(QPalette::WindowText, Platform::ReadableOn(m_noShow == 1 ? kSwitchOn : kSwitchOff,
                                                          palette().color(QPalette::Window)));
    text->setPalette(p);
}

bool AskAgainDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The position in LabelBtn is the answer's index, wherever the button was placed.
        for (std::size_t i = 0; i < LabelBtn.size(); ++i)
            if (watched == LabelBtn[i]) {
                LabelBtn_Click(qint16(i));
                return true;
            }
        for (std::size_t i = 0; i < TextLines.size(); ++i)
            if (watched == TextLines[i]) {
                // Called for every text line; TextLine_Click ignores all but the switch, though
                // the release is consumed either way.
                TextLine_Click(qint16(i));
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
