// editwinshot: pictures of the device edit window for a person to look at. Lists one device of
// the given model with a few distinct values, opens the window offscreen and saves a PNG of the
// routing, level, input and output pages.
//   editwinshot PROGRAM_FOLDER MODEL LANGUAGE OUTPUT_PREFIX
#include <QApplication>
#include <QTextStream>

#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"

namespace PF = ModVar::ProgramField;

namespace {
// Writes one made-up device straight into the global tables, then lets the real edit window draw
// itself from them. ListDevice fills the table entry and the program image of a slot, and main
// prepares the language texts, layouts and graph arrays before calling it for slot 1. The window
// host is then shown for that slot, and each page is switched to, grabbed and saved in turn.
void ListDevice(qint16 slot, qint16 model) {
    DeviceEntry& e = ModVar::DeviceTable[slot];
    e.Listed = -1;
    e.Link = 2;
    e.Address = QStringLiteral("192.168.0.10");
    e.ModelCode = model;
    e.Name = QStringLiteral("STAGE LEFT");
    ModGraph::SizeDeviceCurves(slot, true);
    ModVar::ProgramImage& p = ModVar::ProgramImages[slot];
    const char* program = "LIVE SETUP      ";
    for (int i = 0; i < 16; ++i) p[PF::kName + i] = quint8(program[i]);
    for (int c = 0; c < 4; ++c) {
        // Gains are 16-bit values split over a high and a low byte, different on each channel so
        // that mixed-up channels show. Input 1 gets 600, stored as 2 and 88 (2 * 256 + 88); output
        // 4 gets 605, stored as 2 and 93.
        const int in = 600 - 20 * c, out = 560 + 15 * c;
        p[PF::kInputGainHigh + c] = quint8(in >> 8);
        p[PF::kInputGainLow + c] = quint8(in & 255);
        p[PF::kOutputGainHigh + c] = quint8(out >> 8);
        p[PF::kOutputGainLow + c] = quint8(out & 255);
        for (int b = 0; b < 22; ++b) {
            // Squaring spreads the bands from 40 Hz at b = 0 to 19360 Hz at b = 21, which still
            // fits two bytes. Inputs take only the first 12 bands, up to 5760 Hz.
            const int f = 40 * (b + 1) * (b + 1);
            if (b < 12) {
                // The four channels of a band lie next to each other, hence the stride of 4: band
                // 2 of channel 1 is at offset 9.
                p[PF::kInPeqFreqHigh + 4 * b + c] = quint8(f >> 8);
                p[PF::kInPeqFreqLow + 4 * b + c] = quint8(f & 255);
                p[PF::kInPeqQ + 4 * b + c] = 21;
                // Cycles through 28 to 32 over the bands, so neighbouring input bands differ,
                // while the output bands all stay at 30.
                p[PF::kInPeqGain + 4 * b + c] = quint8(30 + (b % 5) - 2);
            }
            p[PF::kOutPeqFreqHigh + 4 * b + c] = quint8(f >> 8);
            p[PF::kOutPeqFreqLow + 4 * b + c] = quint8(f & 255);
            p[PF::kOutPeqQ + 4 * b + c] = 21;
            p[PF::kOutPeqGain + 4 * b + c] = 30;
        }
        p[PF::kMixMatrix + c] = quint8(0x80 | 30);
        p[PF::kOutputSource + c] = quint8(c);
        p[PF::kDelayLow + c] = quint8(c);
        // Padded with spaces to six characters because the loop below reads exactly six: "MIC 1"
        // has only five.
        const QByteArray in6 = QStringLiteral("MIC %1").arg(c + 1).toLatin1().leftJustified(6);
        const QByteArray out6 = QStringLiteral("SPK %1").arg(c + 1).toLatin1().leftJustified(6);
        for (int k = 0; k < 6; ++k) {
            p[ModVar::TableByte(PF::kInputNames, c, k)] = quint8(in6[k]);
            p[ModVar::TableByte(PF::kOutputNames, c, k)] = quint8(out6[k]);
        }
        p[PF::kCompThreshold + c] = 140;
        p[PF::kCompRatio + c] = 3;
        p[PF::kPeakThreshold + c] = 150;
    }
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        QTextStream(stderr) << "usage: editwinshot PROGRAM_FOLDER MODEL LANGUAGE OUTPUT_PREFIX\n";
        return 2;
    }
    ModCommon::AppPath = QString::fromLocal8Bit(argv[1]);
    ModLanguage::LoadLanguageFile();
    // Set before SetLanguageTexts runs. A LANGUAGE that is not a number becomes 0, as toInt gives
    // 0 on failure; the same holds for MODEL.
    ModLanguage::Language = qint16(QString(argv[3]).toInt());
    ModLanguageStrings::SetLanguageTexts();
    ModVar::InitSettingsLayout();
    ModVar::InitProgramLayout();
    ModGraph::InitGraphArrays();
    ModRxTx::CommDisabled = -1;  // nothing is connected; nothing is ever sent
    ListDevice(1, qint16(QString(argv[2]).toInt()));
    ModDevice::EditChannel.fill(9);
    EditWindowHost host;
    ModEditDevice::Views = &host.Window();
    host.Show(1);
    ModVar::DeviceTable[1].EditOpen = -1;
    const QString prefix = QString::fromLocal8Bit(argv[4]);
    for (qint16 page : {9, 8, 0, 4}) {
        host.Window().ChangePages(1, page);
        const QString file = QStringLiteral("%1-page%2.png").arg(prefix).arg(page);
        // The .png suffix selects the image format. The first failed save ends the run with 1 and
        // leaves the earlier pictures in place.
        if (!host.Window().grab().save(file)) return 1;
        QTextStream(stdout) << "saved " << file << "\n";
    }
    ModEditDevice::Views = nullptr;
    return 0;
}
