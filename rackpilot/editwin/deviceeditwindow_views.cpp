// What the block routines show on the edit window (BlockCommands::EditViews). Every member
// only shows; no control raises its change event from here.
#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/updownstepper.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/pagenavigator.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

using namespace BlockCommands;

namespace {
// Bounds check shared by the array lookups below. An index outside the array gives null, as does
// an empty slot, so callers test the pointer and let the request drop. With a four-element array,
// 3 returns the last entry, while 4 and -1 both return null. N is deduced from the array, so
// resizing a member moves the limit with it.
template <class T, std::size_t N>
T* At(const std::array<T*, N>& a, int i) {
    return i >= 0 && i < int(N) ? a[i] : nullptr;
}
}  // namespace

// Finds the button first, then sets state and caption in one call. Only BtnMute is an array, so
// element counts there alone; the other buttons ignore it.
void DeviceEditWindow::ButtonStatus(EditButton button, int element, qint16 state,
                                    const QString& caption) {
    FlatPushButton* b = nullptr;
    switch (button) {
        case EditButton::BtnMute:
            b = At(BtnMute, element);
            break;
        case EditButton::BtnPolarity:
            b = BtnPolarity;
            break;
        case EditButton::BtnOutPEQByp:
            b = BtnOutPEQByp;
            break;
        case EditButton::BtnOutTargetPEQByp:
            b = BtnOutTargetPEQByp;
            break;
        case EditButton::BtnFirByp:
            b = BtnFirByp;
            break;
        case EditButton::BtnLatency:
            b = BtnLatency;
            break;
    }
    // Still null when element lies outside BtnMute or the enum value matches no case; nothing is
    // shown then.
    if (b) b->eStatus(state, caption);
}

// Single lookup behind ComboCaption and ComboEnabled. A new combo array needs its case only here,
// and both setters then reach it.
ChoiceBox* DeviceEditWindow::ComboAt(EditCombo combo, int element) const {
    switch (combo) {
        case EditCombo::ComboInpSrc:
            return At(ComboInpSrc, element);
        case EditCombo::ComboSrc:
            return At(ComboSrc, element);
        case EditCombo::ComboEqMode:
            return At(ComboEqMode, element);
        case EditCombo::ComboXpLp:
            return At(ComboXpLp, element);
    }
    return nullptr;
}

void DeviceEditWindow::ComboCaption(EditCombo combo, int element, const QString& text) {
    if (ChoiceBox* c = ComboAt(combo, element)) c->cCaption(text);
}

void DeviceEditWindow::ComboEnabled(EditCombo combo, int element, bool enabled) {
    if (ChoiceBox* c = ComboAt(combo, element)) c->eEnabled(enabled);
}

// Two-way choice: every value other than UpDownDlyA lands on UpDownDlyF, so a third stepper added
// to the enum would need a real switch here.
void DeviceEditWindow::UpDownValue(EditUpDown upDown, qint16 value) {
    (upDown == EditUpDown::UpDownDlyA ? UpDownDlyA : UpDownDlyF)->SetValues(value);
}

namespace {
// Maps an element kind and index to its widget for SetVisible and BringToFront. FrameBtnIcon and
// PageBar are single widgets and ignore index; the others are arrays and yield null when it is out
// of range.
QWidget* Element(DeviceEditWindow& w, EditElement element, int index) {
    switch (element) {
        case EditElement::LineSource:
            return At(w.LineSource, index);
        case EditElement::LineRout:
            return At(w.LineRout, index);
        case EditElement::FramePar:
            return At(w.FramePar, index);
        case EditElement::FrameBtnIcon:
            return w.FrameBtnIcon;
        case EditElement::PageBar:
            return w.PageBar;
        case EditElement::FramePage:
            return At(w.FramePage, index);
    }
    return nullptr;
}
}  // namespace

// Shows or hides one element. Frame 3 of FramePage, which the constructor leaves hidden, is
// switched through m_pages as the standby cover; frames 0 to 2 and all other elements get a plain
// setVisible.
void DeviceEditWindow::SetVisible(EditElement element, int index, bool visible) {
    if (element == EditElement::FramePage && index == 3) {
        m_pages->ShowStandbyCover(visible);
        return;
    }
    if (QWidget* w = Element(*this, element, index)) w->setVisible(visible);
}

// For page frames 0 to 2, coming to the front is a page change, so m_pages carries it out. Frame 3
// falls through to raise(), which changes only the stacking order and does not make a hidden
// widget visible: the cover must be shown through SetVisible.
void DeviceEditWindow::BringToFront(EditElement element, int index) {
    if (element == EditElement::FramePage && index >= 0 && index < 3) {
        m_pages->ShowPageFrame(index);
        return;
    }
    if (QWidget* w = Element(*this, element, index)) w->raise();
}

void DeviceEditWindow::SourceLabelCaption(int output, const QString& text) {
    if (QLabel* l = At(RoutingNames, output)) l->setText(text);
}

void DeviceEditWindow::DelayText(const QString& text) { TextDly->setText(text); }

// Each shape kind has its own row of four widgets, one per output. The switch picks the row and
// output picks the widget in it; only the first colour varies, the second stays mid grey.
void DeviceEditWindow::ShapeColor(SpeakerShape shape, int output, const QColor& color) {
    const std::array<QWidget*, 4>* row = nullptr;
    switch (shape) {
        case SpeakerShape::ShapeSpeakerDrive8Ohm:
            row = &ShapeSpeakerDrive8Ohm;
            break;
        case SpeakerShape::ShapeSpeakerDrive100:
            row = &ShapeSpeakerDrive100;
            break;
        case SpeakerShape::ShapeSpeakerDrive70:
            row = &ShapeSpeakerDrive70;
            break;
        case SpeakerShape::ShapeSpeakerDrive4Ohm:
            row = &ShapeSpeakerDrive4Ohm;
            break;
        case SpeakerShape::ShapeSpeakerDrive2Ohm:
            row = &ShapeSpeakerDrive2Ohm;
            break;
    }
    // The row is tested before it is dereferenced, since a shape matching no case leaves it null.
    // An output outside 0 to 3 ends as null too, and no colour is set.
    if (QWidget* s = row ? At(*row, output) : nullptr)
        EditDesign::SetShapeColors(s, color, QColor(128, 128, 128));
}

// The number is stored as given, even when it has no sign: 1 shows the moon, 0 the sun, and a 2
// clears the label while StandbyPictureShown holds 2.
void DeviceEditWindow::StandbyPicture(int element) {
    StandbyPictureShown = element;
    // Sun (working) and moon (standby): signs the program's fonts draw.
    ImageStandby->setText(element == 1   ? QStringLiteral("\u263E")
                          : element == 0 ? QStringLiteral("\u263C")
                                         : QString());
}

void DeviceEditWindow::BlockInputCaption(int input, qint16 state, const QString& caption) {
    if (InputStrip* b = At(BlockInp, input)) b->cCaption(state, caption);
}

void DeviceEditWindow::BlockOutputCaption(int output, qint16 state, const QString& caption) {
    if (OutputStrip* b = At(BlockOut, output)) b->cCaption(state, caption);
}

void DeviceEditWindow::BlockOutputSpeakerDrive(int output, const QString& text) {
    if (OutputStrip* b = At(BlockOut, output)) b->SpeakerDrive(text);
}

// Forwards without a null test, as do the other single-panel uploads below, so the panels must
// exist before any block routine runs on this window.
void DeviceEditWindow::NoiseGeneratorUpload(quint8 enable, quint8 level, quint8 type) {
    SignalGenerator->Upload(enable, level, type);
}

void DeviceEditWindow::LatencyShow(int output, const QString& text, qint16 linked) {
    LatencyInfo->SetLatency(qint16(output), text, linked);
}

void DeviceEditWindow::GainUpload(int element, quint8 high, quint8 low) {
    if (GainFader* g = At(GainFaders, element)) g->Upload(high, low);
}

void DeviceEditWindow::GainGroupText(int element, quint8 value) {
    if (GainFader* g = At(GainFaders, element)) g->SetStringGroupGain(value);
}

void DeviceEditWindow::GateUpload(quint8 threshold, quint8 release, quint8 attack, quint8 ampGain) {
    InpGate->Upload(threshold, release, attack, ampGain);
}

void DeviceEditWindow::DlfUpload(quint8 low, quint8 high, quint8 speed) {
    InpDLF->Upload(low, high, speed);
}

// All seven settings are quint8, so two swapped arguments would still compile. Keep this order in
// step with the panel's Upload.
void DeviceEditWindow::RmsCmpUpload(qint16 device, qint16 channel, quint8 threshold, quint8 ratio,
                                    quint8 knee, quint8 release, quint8 attack, quint8 makeup,
                                    quint8 autoFlags) {
    OutRmsCmp->Upload(device, channel, threshold, ratio, knee, release, attack, makeup, autoFlags);
}

void DeviceEditWindow::PeakLimiterUpload(qint16 device, qint16 channel, quint8 threshold,
                                         quint8 release, quint8 attack) {
    OutPeakLimiter->Upload(device, channel, threshold, release, attack);
}

void DeviceEditWindow::InpPeqUploadEQByp(qint16 bit) { InpPeq->UploadEQByp(bit); }

// Spreads the band's five bytes into separate arguments in stored order; their positions in
// PeqBandBytes therefore decide what each one means to the editor.
void DeviceEditWindow::InpPeqUploadSingleFilter(int band, const PeqBandBytes& b) {
    InpPeq->UploadSingleFilter(qint16(band), b[0], b[1], b[2], b[3], b[4]);
}

void DeviceEditWindow::InpPeqMarkOut(qint16 band, bool mark) { InpPeq->PEQMarkOut(band, mark); }

// Hands over mode, both bypass values and the whole set of bands in one call, where
// OutPeqUploadSingleFilter below replaces just one band.
void DeviceEditWindow::OutPeqUpload(qint16 mode, qint16 bypass, qint16 targetBypass,
                                    const OutputPeqBytes& bands) {
    OutPeq->Upload(mode, bypass, targetBypass, bands);
}

void DeviceEditWindow::OutPeqUploadEQByp(qint16 bit) { OutPeq->UploadEQByp(bit); }

void DeviceEditWindow::OutPeqUploadEQTargetByp(qint16 bit) { OutPeq->UploadEQTargetByp(bit); }

void DeviceEditWindow::OutPeqUploadSingleFilter(int band, const PeqBandBytes& b) {
    OutPeq->UploadSingleFilter(qint16(band), b[0], b[1], b[2], b[3], b[4]);
}

void DeviceEditWindow::OutPeqMarkOut(qint16 handle, bool mark) { OutPeq->PEQMarkOut(handle, mark); }

// Only TextHpLp fields 0 to 5 are written; other entries or indexes are ignored. The limit is a
// literal, so it has to change together with the array.
void DeviceEditWindow::EntryText(EditEntry entry, int element, const QString& text) {
    if (entry == EditEntry::TextHpLp && element >= 0 && element < 6)
        TextHpLp[element]->setText(text);
}
