// eqwizard/app/welcomepage.cpp — PlaceWelcomePage: the title across the page, the mode choice
// and the geometry below it on the left, the introduction lines on the right and the note at the
// bottom (its top follows the page height, plotResize).
#include "eqwizard/app/welcomepage.h"

#include <QFontMetrics>
#include <QLabel>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/wizardchoicebox.h"

namespace eqwizard {

namespace {

constexpr double kLeft = 600;
constexpr double kTitleTop = 240, kTitleHeight = 480;
constexpr double kModeTop = 1200, kModeComboTop = 1500;
constexpr double kIntroLeft = 9000, kIntroTop = 1200, kIntroWidth = 9000, kIntroStep = 360;
constexpr double kCaptionHeight = 255;
constexpr double kNoteWidth = 12000;
constexpr double kComboRoom = 720;  // the arrow and the margins beside a combo's caption
constexpr int kIntroLines = 10;     // lines 0..9; lines 10..12 carry no text

// Places a label of the page at least as wide as its text.
void PlaceLabel(QLabel* l, QWidget* page, double left, double top, double width, double height) {
    if (!l) return;
    if (l->parentWidget() != page) l->setParent(page);
    const double textWidth = UiLayout::Twips(l->sizeHint().width());
    UiLayout::Place(l, left, top, std::max(width, textWidth), height);
    l->show();
}

}  // namespace

void PlaceWelcomePage(const FixedLabels& labels, QWidget* page, double widthTwips,
                      ChoiceBox* modeBox, const LanguageTexts& texts) {
    if (QLabel* title = labels.Label(QStringLiteral("LabelTitle"))) {
        title->setFont(UiLayout::DesignFont(16, true));
        title->setAlignment(Qt::AlignCenter);
        PlaceLabel(title, page, 0, kTitleTop, widthTwips, kTitleHeight);
    }
    PlaceLabel(labels.Label(QStringLiteral("CaptionMode")), page, kLeft, kModeTop, 3000,
               kCaptionHeight);
    if (modeBox) {
        if (modeBox->parentWidget() != page) modeBox->setParent(page);
        // Wide enough for either mode's name beside the arrow.
        const QFontMetrics fm(modeBox->font());
        double width = UiLayout::Width(modeBox);
        for (const QString& name : texts.CorrectionModeTexts)
            width = std::max(width, UiLayout::Twips(fm.horizontalAdvance(name)) + kComboRoom);
        UiLayout::Place(modeBox, kLeft, kModeComboTop, width, UiLayout::Height(modeBox));
        modeBox->show();
    }
    for (int i = 0; i < kIntroLines; ++i)
        PlaceLabel(labels.Label(QStringLiteral("CaptionIntroLine(%1)").arg(i)), page, kIntroLeft,
                   kIntroTop + kIntroStep * i, kIntroWidth, kCaptionHeight);
    PlaceLabel(labels.Label(QStringLiteral("CaptionWelcomeNote")), page, kLeft, 0, kNoteWidth,
               kCaptionHeight);
}

}  // namespace eqwizard
