// eqwizard/app/fixedsidepanels.h — PlaceFixedSidePanels: the side panels of fixed content (the
// audio-interface panels of the measure and listen pages, the measure page's measure and
// import/export panels, the design page's device panel) with their controls moved in and placed.
#pragma once
#include <array>

class QWidget;
class FlatPushButton;

namespace eqwizard {

class FixedLabels;
class ChoiceBox;
class CaptionLabel;

struct FixedSidePanelControls {
    const FixedLabels& Labels;  // captions, the import/export images and the response's name
    const std::array<QWidget*, 3>& MeasurePanels;
    const std::array<QWidget*, 2>& ListenPanels;
    const std::array<QWidget*, 6>& DesignPanels;
    const std::array<ChoiceBox*, 6>& ComboAsio;  // measure page's three, then the listen page's
    const std::array<FlatPushButton*, 4>& BtnAsio;
    const std::array<FlatPushButton*, 2>& BtnCtrlPnl;
    CaptionLabel* ComboLabelChannel;
    CaptionLabel* ComboLabelIIRMax;
    CaptionLabel* ComboLabelFIRMax;
};

// Moves the controls into their panels and places them; the panels keep their fixed heights.
void PlaceFixedSidePanels(const FixedSidePanelControls& c);

}  // namespace eqwizard
