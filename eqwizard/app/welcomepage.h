// eqwizard/app/welcomepage.h — PlaceWelcomePage: the welcome page's title across the page, the
// mode choice below it on the left, the introduction lines on the right and the note at the
// bottom (its top follows the page height in the page layout).
#pragma once

class QWidget;

namespace eqwizard {

class FixedLabels;
class ChoiceBox;
struct LanguageTexts;

// The labels of labels and the mode box placed on page, the title as wide as widthTwips.
// The mode box is as wide as the widest of texts' mode names.
void PlaceWelcomePage(const FixedLabels& labels, QWidget* page, double widthTwips,
                      ChoiceBox* modeBox, const LanguageTexts& texts);

}  // namespace eqwizard
