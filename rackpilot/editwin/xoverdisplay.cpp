// The crossover section's entries and FIR panel shown from a device's image.
#include "rackpilot/editwin/xoverdisplay.h"

#include "common/widgets/choicebox.h"
#include "common/widgets/updownstepper.h"
#include "platform/color.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/languagetexts.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using XoverImage::EditsOutput;
using XoverImage::kAttenuationOffset;
using XoverImage::PutWord;
using XoverImage::Word;

constexpr quint32 kTypeOn = 0x1CA0FA, kTypeOff = 0xC0C0C0;  // the chosen FIR type, the others
}  // namespace

namespace BlockCommands {

// The channel, 4 to 7, becomes index o, 0 to 3, into tables with one byte per output. This is more
// than a display step: the image is taken as writable because the high edge may be stored back.
void ShowFirSettings(EditWindowControls& w, qint16 device, qint16 channel) {
    if (!EditsOutput(device, channel)) return;
    const int o = channel - 4;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const int t = image[PF::kFirType + o];
    // Type 0 uses just the high edge, type 1 just the low edge, type 2 both. Type 3 uses neither
    // and also turns off the window, attenuation and taps.
    const bool high = t != 1 && t != 3, low = t != 0 && t != 3, design = t != 3;
    // The four outputs' high bytes come first and their low bytes four places on, so channel 6 (o
    // = 2) reads offsets 2 and 6.
    int h = Word(image, PF::kFirFreq1 + o, PF::kFirFreq1 + 4 + o);
    const int l = Word(image, PF::kFirFreq2 + o, PF::kFirFreq2 + 4 + o);
    // A high edge of 500 with a low edge of 800 becomes 800, stored as bytes 3 and 32. This runs
    // before the boxes are filled, so the screen and the image agree.
    if (t == 2 && h <= l) {
        h = l;
        PutWord(image, PF::kFirFreq1 + o, PF::kFirFreq1 + 4 + o, h);
    }
    const QString none = QStringLiteral("--");
    w.TextHiFreq->setEnabled(high);
    w.TextHiFreq->setText(high ? QString::number(h) : none);
    w.TextLoFreq->setEnabled(low);
    w.TextLoFreq->setText(low ? QString::number(l) : none);
    const quint8 window = image[PF::kFirWindow + o];
    w.ComboWinType->eEnabled(design);
    // The window byte comes from the image and may lie past the list of names; the caption is then
    // blank instead of an index out of range.
    w.ComboWinType->cCaption(
        window < w.Language.FirWindowNames.size() ? w.Language.FirWindowNames[window] : QString());
    const quint8 step = image[PF::kFirAttenuation + o];
    // The stepper holds the raw step and the box the dB value: step 9 reads 30.
    w.UpDownAtt->SetValues(step);
    w.UpDownAtt->Enabled(design);
    w.TextAtt->setEnabled(design);
    w.TextAtt->setText(design ? QString::number(step + kAttenuationOffset) : none);
    const int taps = Word(image, PF::kFirTapCountHigh + o, PF::kFirTapCountLow + o);
    w.UpDownTaps->SetValues(qint16(taps));
    w.UpDownTaps->Enabled(design);
    w.TextTaps->setEnabled(design);
    // With type 3 the box reads 1 whatever count is stored; the image and the stepper keep the
    // stored count.
    w.TextTaps->setText(design ? QString::number(taps) : QStringLiteral("1"));
    for (int k = 0; k < 4; ++k)
        EditDesign::SetTextColor(w.ImgFirType[k],
                                 Platform::ColorFromVb(k == t ? kTypeOn : kTypeOff));
    DeviceSlots::ShowFirLatency(w.SlotViews, device, channel, 1);
}

void ShowCrossoverEntries(EditWindowControls& w, qint16 device, qint16 channel) {
    if (!EditsOutput(device, channel)) return;
    const int o = channel - 4;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const int mode = image[PF::kXoverMode + o];
    const QString hp =
        QString::number(Word(image, PF::kHighPassFreqHigh + o, PF::kHighPassFreqLow + o));
    const QString lp =
        QString::number(Word(image, PF::kLowPassFreqHigh + o, PF::kLowPassFreqLow + o));
    // Each mode owns a pair of boxes, high-pass first: mode 2 fills boxes 4 and 5. A mode byte
    // above 2 fills none.
    if (mode >= 0 && mode <= 2) {
        w.TextHpLp[2 * mode]->setText(hp);
        w.TextHpLp[2 * mode + 1]->setText(lp);
    }
    if (mode == 0) {
        DeviceSlots::ShowFirName(w.SlotViews, device, channel);
        DeviceSlots::ShowFirTaps(w.SlotViews, device, channel);
        DeviceSlots::ShowFirLatency(w.SlotViews, device, channel, 0);
    } else if (mode == 1) {
        ShowFirSettings(w, device, channel);
    } else if (mode == 2) {
        DeviceSlots::ShowFirLatency(w.SlotViews, device, channel, 2);
    }
    // Comes last because ShowFirSettings enables its fields by FIR type alone, without regard to
    // locks.
    LockBlockControls(w, device, channel);
}

}  // namespace BlockCommands
