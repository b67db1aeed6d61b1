// eqwizard/app/wizardcontrols.h — WizardControls: the wizard's own buttons, choosers and steppers
// on the toolbar and the four pages, created with their captions, sizes and start states.
#pragma once
#include <array>

class QLabel;
class QWidget;
class FlatPushButton;
class UpDownStepper;

namespace eqwizard {

class ChoiceBox;
class CaptionLabel;
struct ToolContext;

struct WizardControls {
    // Creates every control once on its page (pages 0..3) or the toolbar, in the order the
    // start-up sets them, and lines each page's up in rows for the page layouts to place.
    void Create(const std::array<QWidget*, 4>& pages, QWidget* toolbar, const ToolContext& context);

    std::array<FlatPushButton*, 4> BtnSelPage{};  // the page buttons
    std::array<FlatPushButton*, 4> BtnAsio{};     // measure, mic test, listen, verify
    std::array<FlatPushButton*, 2> BtnCtrlPnl{};  // the sound card's control panel, per page
    FlatPushButton* LabelAutoIrCutWin = nullptr;
    FlatPushButton* LabelSaveTarget = nullptr;
    FlatPushButton* LabelSavePost = nullptr;
    std::array<FlatPushButton*, 2> LabelShow{};
    std::array<FlatPushButton*, 2> LabelAutoFreq{};
    std::array<FlatPushButton*, 6> BtnSession{};
    std::array<FlatPushButton*, 2> BtnByp{};
    QLabel* ImageBypBtnLink = nullptr;
    CaptionLabel* ComboLabelSession = nullptr;
    ChoiceBox* ComboAEQMode = nullptr;
    std::array<ChoiceBox*, 6> ComboAsio{};
    ChoiceBox* LabelFileListPPeq = nullptr;
    ChoiceBox* LabelFileList = nullptr;
    CaptionLabel* ComboLabelChannel = nullptr;
    CaptionLabel* ComboLabelIIRMax = nullptr;
    CaptionLabel* ComboLabelFIRMax = nullptr;
    ChoiceBox* ComboSession = nullptr;
    UpDownStepper* UpDownBoost = nullptr;
    UpDownStepper* UpDownTargetLevel = nullptr;
    UpDownStepper* UpDownIirCount = nullptr;
    UpDownStepper* UpDownTaper = nullptr;
};

}  // namespace eqwizard
