// Pictures of every editor in English and Chinese under the build folder, for a person to look
// at; the test only checks that each picture was written.
#include <QDir>
#include <QPixmap>

#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/dynamics/tests/dynamicstestutil.h"

namespace {
// The ASSERT macros return from this helper alone, so a picture that fails is recorded and the
// caller still goes on to the next block. mkpath also succeeds when the folder exists, so
// repeating it for each picture does no harm.
void Save(QWidget& w, const QString& name) {
    const QString dir = QStringLiteral(DYNAMICS_GRAB_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    w.show();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(w.grab().save(path));
    EXPECT_TRUE(QFile::exists(path));
}
}  // namespace

// The editors are built anew on each pass, so nothing set in English carries over into the Chinese
// picture. The suffix keeps the two sets apart: seven blocks give fourteen files.
TEST(DynamicsGrabs, EveryBlockInBothLanguages) {
    for (qint16 lang : {0, 1}) {
        const QString suffix = lang == 0 ? QStringLiteral("_en") : QStringLiteral("_zh");
        GainFader gain;
        gain.Initialize(0, lang, true);
        // 2 * 256 + 113 = 625; codes start at 420 for -18 dB, so this is index 205, or 2.5 dB.
        gain.Upload(2, 113);
        gain.SetStringGroupGain(125);
        Save(gain, QStringLiteral("ucgain") + suffix);

        MakeupFader makeup;
        makeup.Initialize(0, lang);
        makeup.Upload(1, 244);
        Save(makeup, QStringLiteral("ucmakeup") + suffix);

        HardLimiterPanel hlim;
        hlim.Initialize(0, lang);
        hlim.Upload(11, 1);
        hlim.VuMeter(4);
        Save(hlim, QStringLiteral("uchlimiter") + suffix);

        NoiseGatePanel gate;
        gate.Initialize(0, lang);
        gate.Upload(3, 5, 10, 0);
        Save(gate, QStringLiteral("ucgate") + suffix);

        LoudnessFilterPanel dlf;
        dlf.Initialize(0, lang);
        dlf.Upload(228, 35, 2);
        Save(dlf, QStringLiteral("ucdlf") + suffix);

        // The panels follow this variable after construction, so it must outlive them and is
        // declared first.
        const qint16 dbu = 5;  // output levels in dBu
        PeakLimiterPanel lim(dbu);
        lim.Initialize(0, lang, 0);
        // The threshold byte carries an offset of 15: 120 is index 105, which is 6 + 105 / 5 = 27
        // dBu on model 0.
        lim.Upload(0, 4, 120, 5, 19);
        lim.refreshLimiterUnit(0, 4);
        lim.VuMeter(-12.5, 4);
        Save(lim, QStringLiteral("ucpeaklimiter") + suffix);

        RmsCompressorPanel cmp(dbu);
        cmp.Initialize(0, lang, 0);
        cmp.Upload(0, 4, 150, 2, 0, 138, 10, 30, 7);
        cmp.refreshCmpUnit(0, 4);
        cmp.VuMeter(-22.5, 0);
        Save(cmp, QStringLiteral("ucrmscmp") + suffix);
    }
}
