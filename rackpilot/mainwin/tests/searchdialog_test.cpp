// The search dialog against simulated amplifiers on 127.0.0.x, and its range boxes.
#include "rackpilot/mainwin/searchdialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "rackpilot/mainwin/ipoctetfilter.h"
#include "tools/ampsim/simulator.h"

namespace {

const QStringList kLan = {"192.168.5.20", "127.0.0.1"};

class SearchTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();  // DeviceTables and DeviceSlots
        ResetSharedState();
    }
    // Drops the port override so that a later test in the same process doesn't search on this
    // one's port; unsetting it is harmless where a test never set it. The base class goes last,
    // the reverse of SetUp.
    void TearDown() override {
        qunsetenv("RACKPILOT_DEVICE_PORT");
        ResetSharedState();
        SlotTableTest::TearDown();
    }
    // The dialog writes the searched range back here on OK, so tests read it to see what was
    // stored. It must outlive the dialog built on it.
    SearchDialog::Range range = SearchDialog::kDefaultRange;  // what the opener keeps
    // Boxes 0..3 hold the first address and 4..7 the last. findChild gives null for an unknown
    // name, and callers dereference the result unchecked.
    static QLineEdit* Box(SearchDialog& f, int i) {
        return f.findChild<QLineEdit*>(QString("TextSeveralIP_%1").arg(i));
    }
    // Link check box 0 (USB) or 1 (TCP/IP).
    static QCheckBox* Check(SearchDialog& f, int i) {
        return f.findChild<QCheckBox*>(i == 0 ? "LinkCheckUsb" : "LinkCheckTcpIp");
    }
    // Button 0 (OK) or 1 (CLOSE).
    static QPushButton* Button(SearchDialog& f, int i) {
        return f.findChild<QPushButton*>(i == 0 ? "ButtonOk" : "ButtonClose");
    }
    // Fills five boxes only: 4..6 follow 0..2 through the dialog's mirroring. Box 7 comes last
    // because it is checked against box 3; written earlier, it could be held to the old first
    // octet.
    static void SetRange(SearchDialog& f, const QStringList& first, const QString& last) {
        for (int i = 0; i < 4; ++i) Box(f, i)->setText(first[i]);
        Box(f, 7)->setText(last);
    }
    // Returns all eight boxes, so a comparison also catches a change in a box the test didn't
    // touch.
    static QStringList Boxes(SearchDialog& f) {
        QStringList out;
        for (int i = 0; i < 8; ++i) out << Box(f, i)->text();
        return out;
    }
};

TEST(IpOctetFilterTest, HoldsEachBoxToItsLimits) {
    struct Case {
        int box;
        const char* text;
        const char* shown;
    };
    // Box 0 is held to 1..223, boxes 1 and 2 to 0..255 and box 3 to 1..254. The rounded value is
    // what gets compared, but text within the limits is kept as typed: "007" keeps its zeros and
    // "12.5" its fraction.
    const Case kCases[] = {{0, "0", "1"},         {0, "224", "223"}, {0, "10", "10"},
                           {1, "256", "255"},     {2, "-1", "0"},    {3, "0", "1"},
                           {3, "255", "254"},     {3, "007", "007"}, {3, "12.5", "12.5"},
                           {1, "40000", "255"},   {0, "abc", ""},    {2, "", ""},
                           {3, "254.5", "254.5"},  // rounds to 254 (halves to even)
                           {3, "0.5", "1"}};       // rounds to 0
    for (const Case& c : kCases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.box).arg(c.text).toStdString());
        EXPECT_EQ(IpOctetFilter(c.box, c.text), QString(c.shown));
    }
}

TEST_F(SearchTest, LoadShowsTheKeptRangeAndResetsTheResults) {
    // The last octet, 150, lies below the first, 200. Typing would correct that, so this shows
    // that loading runs no cross-check.
    range = {127, 0, 0, 200, 127, 0, 0, 150};  // shown as stored
    SearchDialog f(range, nullptr, kLan);
    EXPECT_EQ(Boxes(f), QStringList({"127", "0", "0", "200", "127", "0", "0", "150"}));
    EXPECT_EQ(f.Results()[5].Listed, 0);
    EXPECT_EQ(f.Results()[5].Link, 255);
    EXPECT_TRUE(f.Results()[5].UniqueId.isEmpty());
    EXPECT_FALSE(f.Searched());
    EXPECT_TRUE(Check(f, 1)->isChecked());
    EXPECT_FALSE(Check(f, 1)->isEnabled());
    EXPECT_FALSE(Check(f, 0)->isEnabled());
    EXPECT_EQ(f.findChild<QLabel*>("LabelHost")->text(), "192.168.5.20");
    // isHidden is asked because the dialog itself is never shown here: isVisible would be false
    // for every child, whatever its own state.
    EXPECT_TRUE(f.findChild<QLabel*>("StatusLabel")->isHidden());
}

TEST_F(SearchTest, RangeBoxesCrossCheck) {
    struct Case {
        const char* what;
        int box;
        const char* text;
        QStringList before;  // boxes 0..7 before the change
        QStringList after;
    };
    const QStringList base = {"192", "168", "0", "10", "192", "168", "0", "200"};
    const Case kCases[] = {
        {"first passes last", 3, "250", base, {"192", "168", "0", "200", "192", "168", "0", "200"}},
        {"last below first", 7, "5", base, {"192", "168", "0", "10", "192", "168", "0", "10"}},
        {"last above first",
         7,
         "20",
         {"192", "168", "0", "9", "192", "168", "0", "200"},
         {"192", "168", "0", "9", "192", "168", "0", "20"}},
        {"mirrored field", 0, "10", base, {"10", "168", "0", "10", "10", "168", "0", "200"}},
        {"mirrored and held", 0, "0", base, {"1", "168", "0", "10", "1", "168", "0", "200"}},
        {"last held", 7, "300", base, {"192", "168", "0", "10", "192", "168", "0", "254"}},
        {"not a number", 2, "x", base, {"192", "168", "", "10", "192", "168", "0", "200"}},
        {"empty last: no cross-check",
         3,
         "99",
         {"192", "168", "0", "10", "192", "168", "0", ""},
         {"192", "168", "0", "99", "192", "168", "0", ""}},
    };
    SearchDialog f(range, nullptr, kLan);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // One dialog serves all rows, and these assignments run the same checks as the change
        // under test. The assertion below makes sure that they left the starting row intact.
        for (int i = 0; i < 8; ++i) Box(f, i)->setText(c.before[i]);
        ASSERT_EQ(Boxes(f), c.before);
        Box(f, c.box)->setText(c.text);
        EXPECT_EQ(Boxes(f), c.after);
    }
}

TEST_F(SearchTest, AddressListLeavesOutListedDevices) {
    DeviceTables::DeviceTable[3].Listed = -1;
    DeviceTables::DeviceTable[3].Address = "192.168.0.7";
    DeviceTables::DeviceTable[4].Listed = 0;  // not listed: its address stays in
    DeviceTables::DeviceTable[4].Address = "192.168.0.8";
    const QStringList list = SearchDialog::SearchAddressList(range);
    // Octets 1 to 253 make 253 addresses, less the listed 192.168.0.7.
    ASSERT_EQ(list.size(), 252);
    EXPECT_EQ(list.first(), "192.168.0.1");
    EXPECT_EQ(list.last(), "192.168.0.253");
    EXPECT_FALSE(list.contains("192.168.0.7"));
    EXPECT_TRUE(list.contains("192.168.0.8"));
}

TEST_F(SearchTest, FindsTheAmplifiersInTheRangeAndSkipsFlaggedOnes) {
    AmpSim::Identity a, flagged, c;
    a.uniqueId = {0x00, 0x00, 0x00, 0x00, 0x00, 0x02};
    // The upper four bits are the model and the low bits the variant: 0x21 is reported as 2 and 1,
    // 0x83 below as 8 and 3.
    a.modelByte = 0x21;
    // The leading spaces are expected to be trimmed from the result, whereas the markup in the
    // other name must come back unchanged.
    a.name = "  LEFT STACK";
    flagged.modelByte = 0x28;  // bit 3: not to be listed
    c.uniqueId = {0x01, 0x0A, 0xFF, 0x00, 0x00, 0x04};
    c.modelByte = 0x83;
    c.name = "<b>RIGHT</b>";
    c.busId = 7;
    AmpSim::Simulator simA(a), simFlagged(flagged), simC(c);
    AmpSim::Simulator* sims[] = {&simA, &simFlagged, &simC};
    const std::string hosts[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    // The dialog tries every address on one device port, so the three simulators have to share it.
    const quint16 port = AmpSim::StartOnCommonPort(sims, hosts);
    ASSERT_NE(port, 0);
    qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(port));

    SearchDialog f(range, nullptr, kLan);
    QSignalSpy finished(&f, &QDialog::finished);
    SetRange(f, {"127", "0", "0", "1"}, "5");
    Button(f, 0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));

    EXPECT_TRUE(f.Searched());
    // The 127, 0, 0 of the last address was never typed; it reached the stored range through
    // mirroring.
    EXPECT_EQ(range, (SearchDialog::Range{127, 0, 0, 1, 127, 0, 0, 5}));
    struct Result {
        const char* address;
        const char* uniqueId;
        qint16 model, variant;
        const char* name;
    };
    const Result kResults[] = {{"127.0.0.2", "000000000002", 2, 1, "LEFT STACK"},
                               {"127.0.0.4", "010AFF000004", 8, 3, "<b>RIGHT</b>"}};
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const Result& want = kResults[i - 1];
        const DeviceEntry& r = f.Results()[i];
        EXPECT_EQ(r.Address, want.address);
        EXPECT_EQ(r.UniqueId, want.uniqueId);
        EXPECT_EQ(r.ModelCode, want.model);
        EXPECT_EQ(r.Variant, want.variant);
        EXPECT_EQ(r.Name, want.name);
        EXPECT_EQ(r.Listed, -1);
        EXPECT_EQ(r.Link, 2);
    }
    EXPECT_EQ(f.Results()[3].Listed, 0);

    // Identify with bus id 0, then the release with the bus id the identify reported.
    EXPECT_EQ(simC.FrameLog(),
              (std::vector<std::string>{"F0 46 00 00 00 00 00 00 00 00 00 00 F7",
                                        "F0 46 07 0F 00 00 00 00 00 00 00 00 F7"}));
    // The flagged amplifier is identified like the others but gets no release frame.
    EXPECT_EQ(simFlagged.FrameLog(),
              std::vector<std::string>{"F0 46 00 00 00 00 00 00 00 00 00 00 F7"});
    EXPECT_TRUE(simC.WaitForConnectionCount(0, 5000));  // released and closed
}

TEST_F(SearchTest, NoAnswerTimesOutAndGivesTheControlsBack) {
    // Nothing listens on this port at 127.0.0.1..3.
    AmpSim::Simulator probe;
    // Port 0 lets the system pick a free port; once the simulator has stopped, connections to that
    // port are refused.
    ASSERT_TRUE(probe.Start(0, "127.0.0.1"));
    const quint16 port = probe.Port();
    probe.Stop();
    qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(port));

    SearchDialog f(range, nullptr, kLan);
    f.SetSearchTimeoutMs(50);
    QSignalSpy finished(&f, &QDialog::finished);
    SetRange(f, {"127", "0", "0", "1"}, "3");
    Button(f, 0)->click();
    // The event loop hasn't run since the click, so the search is still pending and the controls
    // must be locked.
    EXPECT_FALSE(Button(f, 1)->isEnabled());
    EXPECT_FALSE(f.CloseAllowed());
    static_cast<QDialog&>(f).reject();  // the close box and Escape are refused while waiting
    EXPECT_EQ(finished.count(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return Button(f, 1)->isEnabled(); }, 5000));
    EXPECT_TRUE(Button(f, 0)->isEnabled());
    EXPECT_TRUE(Check(f, 1)->isEnabled());
    EXPECT_TRUE(f.CloseAllowed());
    EXPECT_FALSE(f.findChild<QLabel*>("StatusLabel")->isHidden());
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(finished.count(), 0);

    // A click on the middle of "TCP/IP" unticks it and hides the range.
    f.show();
    // The click is delivered by position, so the window has to be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(Check(f, 1), Qt::LeftButton);
    EXPECT_FALSE(Check(f, 1)->isChecked());
    EXPECT_TRUE(f.findChild<QFrame*>("FrameIp")->isHidden());

    Button(f, 1)->click();  // CLOSE: the opener takes nothing
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(f.Searched());
}

TEST_F(SearchTest, AnEmptyScanAnswerClosesWithoutResults) {
    SearchDialog f(range, nullptr, kLan);
    QSignalSpy finished(&f, &QDialog::finished);
    // A lone null string stands for a scan that found nothing. The handler is called directly and
    // closes the dialog before returning, so no wait is needed.
    f.ScanLink_ScanResponse({QString()});
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(f.Results()[1].Listed, 0);
}

TEST_F(SearchTest, WrongFirstAddressIsRefusedAndNothingStored) {
    SearchDialog f(range, nullptr, kLan);
    QSignalSpy finished(&f, &QDialog::finished);
    // The "x" is filtered to an empty box, which leaves the first address incomplete.
    SetRange(f, {"10", "0", "x", "1"}, "9");
    Button(f, 0)->click();
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    const auto& box = TestSupport::MessageBoxes().Shown()[0];
    EXPECT_EQ(box.Text, LanguageTable::GetString("StrWrongIP"));
    EXPECT_EQ(box.Title, LanguageTable::GetString("StrSearch"));
    EXPECT_EQ(box.Icon, Platform::MsgIcon::Exclamation);
    // Box 0 already shows 10, yet the stored range is unchanged: it is written only once the
    // address has passed.
    EXPECT_EQ(range, SearchDialog::kDefaultRange);
    EXPECT_TRUE(f.findChild<QLabel*>("StatusLabel")->isHidden());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(Button(f, 0)->isEnabled());
}

TEST_F(SearchTest, WithoutNetworkTcpIpCannotBeTickedAndOkClosesAtOnce) {
    SearchDialog f(range, nullptr, QStringList{"127.0.0.1"});
    QSignalSpy finished(&f, &QDialog::finished);
    EXPECT_FALSE(Check(f, 1)->isChecked());
    EXPECT_TRUE(f.findChild<QFrame*>("FrameIp")->isHidden());
    // setChecked emits no clicked signal, so the click handler is called by hand on the next line.
    Check(f, 1)->setChecked(true);
    f.LinkCheck_Click(1);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "TCP/IP");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              LanguageTable::GetString("StrWLANorLANnotfound"));
    EXPECT_FALSE(Check(f, 1)->isChecked());
    EXPECT_TRUE(f.findChild<QFrame*>("FrameIp")->isHidden());

    Button(f, 0)->click();
    EXPECT_EQ(finished.count(), 1);
    // With no link ticked, OK still counts as a search, one with no results; after CLOSE, Searched
    // stays false.
    EXPECT_TRUE(f.Searched());
    EXPECT_EQ(f.Results()[1].Listed, 0);
}

}  // namespace
