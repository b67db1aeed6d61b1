// eqwizard/app/welcomepage.h — PlaceWelcomePage: the welcome page's title across the page, the
// mode choice below it on the left, the introduction lines on the right and the note at the
// bottom (its top follows the page height in the page layout).
#pragma once

class QWidget;

namespace eqwizard {

class FixedLabels;
class ChoiceBox;

// The labels of labels and the mode box placed on page, the title as wide as widthTwips.
void PlaceWelcomePage(const FixedLabels& labels, QWidget* page, double widthTwips,
                      ChoiceBox* modeBox);

}  // namespace eqwizard
