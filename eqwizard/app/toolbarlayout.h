// eqwizard/app/toolbarlayout.h — PlaceToolBar: the toolbar's page buttons and command buttons
// placed from the left with their pictures, the upload button's picture, the busy picture, and
// the session group (caption and session box) in its frame.
#pragma once
#include <array>

class QWidget;
class FlatPushButton;

namespace eqwizard {

class FixedLabels;
class ProcessingImage;
class CaptionLabel;

// The toolbar images and the session caption come from labels; the upload button's and the
// plot-view buttons' lefts follow the window's width (the page layout places them).
void PlaceToolBar(const FixedLabels& labels, const std::array<FlatPushButton*, 4>& pageButtons,
                  ProcessingImage* busy, QWidget* sessionFrame, CaptionLabel* sessionBox);

}  // namespace eqwizard
