// What the block routines show on the edit window (ModEditDevice::EditViews). Every member
// only shows; no control raises its change event from here.
#include "common/widgets/ucbutton.h"
#include "common/widgets/ucupdown.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucgate.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

using namespace ModEditDevice;

namespace {
// Carries values from the block routines to the widgets of the edit window. A caller names a
// control by an enumerator or an element number, a small lookup turns that into a widget pointer,
// and the value is handed to the widget as it came. At gives null for a number outside the array,
// so a call with such a number, for instance -1 for no channel, ends without effect. Controls that
// exist once are used without a null check and must have been created before. Nothing here reads
// or writes the program image; two page frame cases go through the window's own page routines.
template <class T, std::size_t N>
T* At(const std::array<T*, N>& a, int i) {
    return i >= 0 && i < int(N) ? a[i] : nullptr;
}
}  // namespace

// Picks the button first and updates it in one place at the end. The element number counts for the
// mute buttons alone; the other buttons exist once and ignore it.
void FrmEditDevice::ButtonStatus(EditButton button, int element, qint16 state,
                                 const QString& caption) {
    UCButton* b = nullptr;
    switch (button) {
        case EditButton::UCBtnMute:
            b = At(UCBtnMute, element);
            break;
        case EditButton::UCBtnPolarity:
            b = UCBtnPolarity;
            break;
        case EditButton::UCBtnOutPEQByp:
            b = UCBtnOutPEQByp;
            break;
        case EditButton::UCBtnOutTargetPEQByp:
            b = UCBtnOutTargetPEQByp;
            break;
        case EditButton::UCBtnFirByp:
            b = UCBtnFirByp;
            break;
        case EditButton::UCBtnLatency:
            b = UCBtnLatency;
            break;
    }
    // Null here means a mute element outside the array, and the call then shows nothing.
    if (b) b->eStatus(state, caption);
}

// The one lookup behind ComboCaption and ComboEnabled, so a new combo row needs its case here and
// both members can reach it. The result may be null and has to be tested.
UCCombo* FrmEditDevice::ComboAt(EditCombo combo, int element) const {
    switch (combo) {
        case EditCombo::UCComboInpSrc:
            return At(UCComboInpSrc, element);
        case EditCombo::UCComboSrc:
            return At(UCComboSrc, element);
        case EditCombo::UCComboEqMode:
            return At(UCComboEqMode, element);
        case EditCombo::UCComboXpLp:
            return At(UCComboXpLp, element);
    }
    return nullptr;
}

void FrmEditDevice::ComboCaption(EditCombo combo, int element, const QString& text) {
    if (UCCombo* c = ComboAt(combo, element)) c->cCaption(text);
}

void FrmEditDevice::ComboEnabled(EditCombo combo, int element, bool enabled) {
    if (UCCombo* c = ComboAt(combo, element)) c->eEnabled(enabled);
}

// Two-way choice: whatever is not UCUpDownDlyA goes to UCUpDownDlyF, so a third enumerator would
// need a branch of its own.
void FrmEditDevice::UpDownValue(EditUpDown upDown, qint16 value) {
    (upDown == EditUpDown::UCUpDownDlyA ? UCUpDownDlyA : UCUpDownDlyF)->SetValues(value);
}

namespace {
// Returns the common base QWidget, which is enough for showing and raising. The index is ignored
// for FrameBtnIcon and UCButtonPage, which are single widgets.
QWidget* Element(FrmEditDevice& w, EditElement element, int index) {
    switch (element) {
        case EditElement::LineSource:
            return At(w.LineSource, index);
        case EditElement::LineRout:
            return At(w.LineRout, index);
        case EditElement::FramePar:
            return At(w.FramePar, index);
        case EditElement::FrameBtnIcon:
            return w.FrameBtnIcon;
        case EditElement::UCButtonPage:
            return w.UCButtonPage;
        case EditElement::FramePage:
            return At(w.FramePage, index);
    }
    return nullptr;
}
}  // namespace

void FrmEditDevice::SetVisible(EditElement element, int index, bool visible) {
    // Page frame 3 is the standby cover: both showing and hiding it go through ShowStandbyCover,
    // and setVisible is not called on the frame from here.
    if (element == EditElement::FramePage && index == 3) {
        ShowStandbyCover(visible);
        return;
    }
    if (QWidget* w = Element(*this, element, index)) w->setVisible(visible);
}

void FrmEditDevice::BringToFront(EditElement element, int index) {
    // Page frames 0 to 2 are switched by ShowPageFrame instead of a plain raise. Index 3 is
    // outside this test and falls through to raise() like the other elements.
    if (element == EditElement::FramePage && index >= 0 && index < 3) {
        ShowPageFrame(index);
        return;
    }
    if (QWidget* w = Element(*this, element, index)) w->raise();
}

void FrmEditDevice::SourceLabelCaption(int output, const QString& text) {
    if (QLabel* l = At(Label300, output)) l->setText(text);
}

void FrmEditDevice::DelayText(const QString& text) { TextDly->setText(text); }

// Works like a table lookup: the shape selects the row of four widgets, the output 0..3 selects
// the widget in it.
void FrmEditDevice::ShapeColor(SpeakerShape shape, int output, const QColor& color) {
    // A pointer, because the row is chosen later and may stay unset; the test below covers that
    // case together with a wrong output number.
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
    // With ShapeSpeakerDrive70 and output 4, the row is found but At returns null, so no shape is
    // coloured. The grey passed as second colour is the same for every shape.
    if (QWidget* s = row ? At(*row, output) : nullptr)
        EditDesign::SetShapeColors(s, color, QColor(128, 128, 128));
}

// Keeps the number as given, also when it is neither 0 nor 1; in that case the sign is cleared to
// an empty text.
void FrmEditDevice::StandbyPicture(int element) {
    StandbyPictureShown = element;
    // Sun (working) and moon (standby): signs the program's fonts draw.
    ImageStandby->setText(element == 1   ? QStringLiteral("\u263E")
                          : element == 0 ? QStringLiteral("\u263C")
                                         : QString());
}

void FrmEditDevice::BlockInputCaption(int input, qint16 state, const QString& caption) {
    if (UCBlockInput* b = At(UCBlockInp, input)) b->cCaption(state, caption);
}

void FrmEditDevice::BlockOutputCaption(int output, qint16 state, const QString& caption) {
    if (UCBlockOutput* b = At(UCBlockOut, output)) b->cCaption(state, caption);
}

void FrmEditDevice::BlockOutputSpeakerDrive(int output, const QString& text) {
    if (UCBlockOutput* b = At(UCBlockOut, output)) b->SpeakerDrive(text);
}

void FrmEditDevice::NoiseGeneratorUpload(quint8 enable, quint8 level, quint8 type) {
    UCNoiseGenerator->Upload(enable, level, type);
}

// The output number is narrowed to the 16-bit type the panel takes; unlike the array members
// above, it is not range checked here.
void FrmEditDevice::LatencyShow(int output, const QString& text, qint16 linked) {
    UCLatencyShow->SetLatency(qint16(output), text, linked);
}

// Elements 0..7 are the channel faders and 8 is the fader that follows the selected channel. The
// gain arrives split, high byte first.
void FrmEditDevice::GainUpload(int element, quint8 high, quint8 low) {
    if (UCGain* g = At(UCGains, element)) g->Upload(high, low);
}

// Separate from GainUpload: a caller that changes both the gain and the group gain has to make
// both calls.
void FrmEditDevice::GainGroupText(int element, quint8 value) {
    if (UCGain* g = At(UCGains, element)) g->SetStringGroupGain(value);
}

void FrmEditDevice::GateUpload(quint8 threshold, quint8 release, quint8 attack, quint8 ampGain) {
    UCInpGate->Upload(threshold, release, attack, ampGain);
}

void FrmEditDevice::DlfUpload(quint8 low, quint8 high, quint8 speed) {
    UCInpDLF->Upload(low, high, speed);
}

// Seven neighbouring parameters share the type quint8, so the compiler does not notice two swapped
// values; keep this order in step with the caller and with the panel's Upload.
void FrmEditDevice::RmsCmpUpload(qint16 device, qint16 channel, quint8 threshold, quint8 ratio,
                                 quint8 knee, quint8 release, quint8 attack, quint8 makeup,
                                 quint8 autoFlags) {
    UCOutRmsCmp->Upload(device, channel, threshold, ratio, knee, release, attack, makeup,
                        autoFlags);
}

void FrmEditDevice::PeakLimiterUpload(qint16 device, qint16 channel, quint8 threshold,
                                      quint8 release, quint8 attack) {
    UCOutPeakLimiter->Upload(device, channel, threshold, release, attack);
}

void FrmEditDevice::InpPeqUploadEQByp(qint16 bit) { UCInpPeq->UploadEQByp(bit); }

// Unpacks the five band bytes by position, so their order in PeqBandBytes must match the
// parameters of UploadSingleFilter.
void FrmEditDevice::InpPeqUploadSingleFilter(int band, const PeqBandBytes& b) {
    UCInpPeq->UploadSingleFilter(qint16(band), b[0], b[1], b[2], b[3], b[4]);
}

void FrmEditDevice::InpPeqMarkOut(qint16 band, bool mark) { UCInpPeq->PEQMarkOut(band, mark); }

// Replaces the mode, both bypass states and the whole band set in one call; the members below
// change one of these parts at a time.
void FrmEditDevice::OutPeqUpload(qint16 mode, qint16 bypass, qint16 targetBypass,
                                 const OutputPeqBytes& bands) {
    UCOutPeq->Upload(mode, bypass, targetBypass, bands);
}

void FrmEditDevice::OutPeqUploadEQByp(qint16 bit) { UCOutPeq->UploadEQByp(bit); }

void FrmEditDevice::OutPeqUploadEQTargetByp(qint16 bit) { UCOutPeq->UploadEQTargetByp(bit); }

void FrmEditDevice::OutPeqUploadSingleFilter(int band, const PeqBandBytes& b) {
    UCOutPeq->UploadSingleFilter(qint16(band), b[0], b[1], b[2], b[3], b[4]);
}

void FrmEditDevice::OutPeqMarkOut(qint16 handle, bool mark) { UCOutPeq->PEQMarkOut(handle, mark); }
