// eqwizard/app/tests/sessionpanelfixture.h — the whole tool on its listen page's session panel,
// against a bridge server that answers ready and records every request: corrections stored into
// session folders, the session grid's rows clicked, the panel's buttons pressed.
#pragma once
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"

namespace ToolTest {

// Drives a running tool with simulated clicks while a server held by the fixture answers it. SetUp
// installs the server's handler before the tool starts and waits for the engine to fall idle, so a
// test begins on a settled window. Tests put correction files on disk with the Store helpers, find
// grid rows by name and press buttons. The handler and the readers of the request list share one
// mutex. Button values index BtnSession, so their order must follow that array: kStore is 4, the
// button captioned with StrSTORE.
enum Button { kDeleteSession, kRenameSession, kDeleteFile, kRenameFile, kStore, kEdit };

class SessionPanelTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        // Ready and unlocked; every request recorded.
        std::atomic<bool> set{false};
        // The handler goes in through a posted task; the wait below holds SetUp until it has run,
        // so the tool's first request already meets it.
        server->Post([this, &set](BridgeServer&) {
            server->OnRequest = [this](BridgeServer& s, qint32 id, quint64, const QByteArray& q) {
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(q);
                }
                // rackpilot's empty answer: the amplifier did not take the bands.
                if (refuseBands && quint8(q[2]) == 33) {
                    // The request was recorded above, so Sent also lists refused ones; returning
                    // here keeps the normal reply from following.
                    s.Reply(id, QByteArray());
                    return;
                }
                // Echoes the first five bytes and adds one more: 0 when the third byte is 36,
                // otherwise 1.
                s.Reply(id, q.left(5) + char(quint8(q[2]) == 36 ? 0 : 1));
            };
            set = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return set.load(); }, 5000));
        tool = StartTool();
        // A fatal assertion inside a helper ends only that helper, so failures are checked here
        // before tool is dereferenced.
        ASSERT_FALSE(HasFailure());
        w = tool->Wizard();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000));
        ASSERT_TRUE(Exposed(w));
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        // w is still null if SetUp stopped early. The window is closed while tool still exists.
        if (w) w->close();
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }

    QString Sessions() const { return w->Context.AeqFolder + QStringLiteral("/Sessions"); }
    // The current design as an IIR correction of one band at session/name.aeq; level shifts
    // the stored magnitude curves so that two files draw differently.
    // fir: a FIR correction of three taps instead.
    void Store(const QString& session, const QString& name, double level, bool fir = false,
               const QDateTime& when = QDateTime::currentDateTime()) {
        StoreAt(Sessions() + "/" + session, name, level, fir, when);
    }
    // The same as the project name (AEQ/Project/name/name.aeq).
    void StoreProject(const QString& name) {
        StoreAt(w->Context.AeqFolder + "/Project/" + name, name, 0);
    }
    // Starts from the wizard's current inputs and replaces only the time, the correction type, the
    // correction and the curve levels.
    void StoreAt(const QString& folder, const QString& name, double level, bool fir = false,
                 const QDateTime& when = QDateTime::currentDateTime()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        SessionStore::StoreInputs in = w->Store.CurrentStoreInputs();
        in.When = when;
        // 0 means FIR and 1 IIR; the project's design mode gets the same value so that the two
        // agree.
        in.CorrectionType = fir ? 0 : 1;
        in.Project.Design.Mode.CorrectionType = in.CorrectionType;
        // Drops the current design's own correction, leaving only the taps or the band set below.
        in.Correction = {};
        if (fir) {
            in.Correction.FirTaps = {1.0, 0.5, 0.25};
        } else {
            in.Correction.IirFreq = {1000};
            in.Correction.IirQCode = {20};
            in.Correction.IirGainCode = {24};
        }
        for (auto* curve : {&in.Project.Curves.IrCMagn, &in.Project.Curves.IrCEqMagn,
                            &in.Project.Curves.IrCSMagn, &in.Project.Curves.IrCSEqMagn})
            for (double& v : *curve) v += level;
        QString why;
        ASSERT_TRUE(SessionStore::StoreAeq(folder + "/" + name, in, &why)) << why.toStdString();
    }
    void ShowListenPage() { ASSERT_TRUE(ShowPage(w, 3)); }
    GridTabFile& Grid() { return *w->GridTabSession; }
    // LastIndex is inclusive and unused rows are skipped. The first match wins; -1 means not
    // listed, which the click helpers report as a failure.
    qint16 RowOf(const QString& name) {
        for (qint16 i = 0; i <= Grid().LastIndex(); ++i)
            if (Grid().Row(i).used && Grid().Row(i).name == name) return i;
        return -1;
    }
    QStringList Listed() {
        QStringList out;
        for (qint16 i = 0; i <= Grid().LastIndex(); ++i)
            if (Grid().Row(i).used) out << Grid().Row(i).name;
        return out;
    }
    void ClickRow(const QString& name) {
        const qint16 r = RowOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        ASSERT_TRUE(UserDriver::Click(Grid().LabelFile(r)));
    }
    void DoubleClickRow(const QString& name) {
        const qint16 r = RowOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        ASSERT_TRUE(UserDriver::DoubleClick(Grid().LabelFile(r)));
    }
    void Press(Button b) { ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSession[std::size_t(b)])); }
    QImage ListenPicture(int i) { return w->ListenPlots[std::size_t(i)]->grab().toImage(); }
    // Copies the requests out as hex text under the lock, so the caller can compare them while
    // more arrive.
    std::vector<std::string> Sent() {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const QByteArray& q : m_requests) out.push_back(BridgeTest::Hex(q));
        return out;
    }
    void ClearSent() {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }
    std::vector<QString> Texts() {
        std::vector<QString> out;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) out.push_back(b.Text);
        return out;
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
    // Atomic because the server's handler reads it at each request while a test may switch it.
    std::atomic<bool> refuseBands{false};

private:
    std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
};

}  // namespace ToolTest
