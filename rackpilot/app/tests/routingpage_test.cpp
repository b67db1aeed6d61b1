// The routing page as a user reads it: the drawing joins each channel strip to the inputs it
// takes and each output to the channels mixed into it, following the choices made on the page;
// the matrix names its rows beside its cells.
#include <QMenu>
#include <set>

#include "common/widgets/choicebox.h"
#include "common/widgets/routingcell.h"
#include "platform/color.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/devicememory.h"

namespace {
namespace PF = DeviceTables::ProgramField;

using Joins = std::set<std::pair<int, int>>;  // (row at the left end, row at the right end)

class RoutingPageTest : public EditProgramTest {
protected:
    void NameInputs() {
        const char* names[4] = {"KICK  ", "SNARE ", "BASS  ", "KEYS  "};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 6; ++k)
                program[DeviceTables::TableByte(PF::kInputNames, c, k)] = quint8(names[c][k]);
    }

    // The strip row (0..3) whose middle is at y (page pixels); -1 when none is.
    int RowAt(double y) {
        for (int r = 0; r < 4; ++r)
            if (qAbs(W().BlockInp[r]->geometry().center().y() - y) <= 2) return r;
        return -1;
    }

    // The rows each shown line of the array joins; every line starts at `fromX`, ends at `toX`.
    template <std::size_t N>
    Joins Shown(const std::array<QWidget*, N>& lines, int fromX, int toX) {
        Joins out;
        for (const QWidget* l : lines) {
            if (!l->isVisible()) continue;
            const QLineF ends = EditDesign::LineEnds(l);
            EXPECT_NEAR(ends.x1(), fromX, 5);
            EXPECT_NEAR(ends.x2(), toX, 5);
            out.insert({RowAt(ends.y1()), RowAt(ends.y2())});
        }
        return out;
    }

    // Source lines, from the inputs named at the left to the channel strips: (input row, strip
    // row); routing lines, from the strips to the outputs: (strip row, output row).
    Joins Sources() {
        return Shown(W().LineSource, W().RoutingNames[0]->geometry().right() + 1,
                     W().BlockInp[0]->x());
    }
    Joins Mixes() {
        return Shown(W().LineRout, W().BlockInp[0]->geometry().right() + 1, W().BlockOut[0]->x());
    }

    void ChooseSource(int channel, int item) {
        ASSERT_TRUE(UserDriver::Click(W().ComboSrc[channel]));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[item]->text()));
    }
};
}  // namespace

TEST_F(RoutingPageTest, TheDrawingJoinsWhatTheSourcesAndTheMatrixChoose) {
    const quint8 sources[4] = {0, 1, 6, 5};  // IN-A, IN-B, IN-C + IN-D, IN-D
    for (int k = 0; k < 4; ++k) program[PF::kOutputSource + k] = sources[k];
    program[PF::kMixMatrix] = 0x80 | 30;          // CH-A into output 1
    program[PF::kMixMatrix + 4 + 2] = 0x80 | 20;  // CH-D into output 3
    ConnectAndEdit();
    ShowEditPage(9);
    EXPECT_EQ(Sources(), Joins({{0, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}}));
    EXPECT_EQ(Mixes(), Joins({{0, 0}, {3, 2}}));

    ChooseSource(1, 0);  // CH-B takes IN-A
    ASSERT_TRUE(UserDriver::Click(W().MixerCells[1]->SwitchImage()));  // CH-B into output 1
    ASSERT_TRUE(UserDriver::Click(W().MixerCells[6]->SwitchImage()));  // CH-C into output 4
    EXPECT_EQ(Sent(), QStringList({Frame("07 00 00 00 00 00 06 05"), Frame("07 01 01 00 80"),
                                   Frame("07 01 00 03 80")}));
    EXPECT_EQ(Sources(), Joins({{0, 0}, {0, 1}, {2, 2}, {3, 2}, {3, 3}}));
    EXPECT_EQ(Mixes(), Joins({{0, 0}, {1, 0}, {3, 2}, {2, 3}}));
    // The amplifier keeps what it was sent: a read of its live program finds the page's choices.
    const auto device = DeviceSlots::ReadProgramCopy(kSlot);
    ASSERT_TRUE(device);
    for (int at = PF::kOutputSource; at < PF::kOutputSource + 4; ++at)
        EXPECT_EQ((*device)[at], Image()[at]) << at;
    for (int at = PF::kMixMatrix; at < PF::kMixMatrix + 8; ++at)
        EXPECT_EQ((*device)[at], Image()[at]) << at;

    ChooseSource(3, 2);  // CH-D to IN-A + IN-B takes CH-C into the A/B pair as well
    EXPECT_EQ(Sources(), Joins({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}));
}

class MatrixNamesTest : public RoutingPageTest, public testing::WithParamInterface<quint8> {};

// Each frame of the matrix names its two rows, the routing channels of its outputs' pair, level
// with the cells; a two-output model shows no name of the inputs it lacks.
TEST_P(MatrixNamesTest, EachRowIsNamedBesideItsCells) {
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = GetParam();
    sim.SetIdentity(id);
    NameInputs();
    ConnectAndEdit();
    ShowEditPage(9);
    const bool four = GetParam() == 0x20;
    const char* names[4] = {"KICK", "SNARE", "BASS", "KEYS"};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        QLabel* name = W().LabelRout[c];
        const bool offered = four || c < 2;
        ASSERT_EQ(name->isVisible(), offered);
        if (!offered) continue;
        EXPECT_EQ(name->text().trimmed(), QString::fromLatin1(names[c]));
        const RoutingCell* cell =
            W().MixerCells[2 * (2 * (c / 2)) + c % 2];  // first output of the pair
        const QRect nameAt(name->mapTo(&W(), QPoint(0, 0)), name->size());
        const QRect cellAt(cell->mapTo(&W(), QPoint(0, 0)), cell->size());
        EXPECT_NEAR(nameAt.center().y(), cellAt.center().y(), 2);
        EXPECT_LT(nameAt.right(), cellAt.left());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, MatrixNamesTest, testing::Values(quint8(0x20), quint8(0x70)));

// The channel names on the drawing read as a user meets them: each in its channel's hue but
// standing out from the dark page (a contrast of 4.5:1 or more, where output 3's pure dark blue
// has 1.6:1), and no strip's signal line runs through its name (the input strips' lines did).
TEST_F(RoutingPageTest, TheChannelNamesReadClearOfTheirLines) {
    const char* names[8] = {"CH-A  ", "CH-B  ", "CH-C  ", "CH-D  ",
                            "CH-1  ", "CH-2  ", "CH-3  ", "CH-4  "};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 6; ++k) {
            program[DeviceTables::TableByte(PF::kInputNames, c, k)] = quint8(names[c][k]);
            program[DeviceTables::TableByte(PF::kOutputNames, c, k)] = quint8(names[4 + c][k]);
        }
    ConnectAndEdit();
    ShowEditPage(9);
    QWidget* page = W().FramePage[2];
    const QImage seen = page->grab().toImage();
    const auto check = [&](QLabel* caption, QWidget* strip) {
        SCOPED_TRACE(UserDriver::Describe(caption).toStdString());
        ASSERT_TRUE(caption->isVisible());
        EXPECT_FALSE(caption->text().trimmed().isEmpty());
        EXPECT_GE(Platform::ContrastRatio(EditDesign::TextColor(caption), EditDesign::kWindowBack),
                  4.5);
        if (!strip) return;
        // The strip's line colour, at its left end on the caption's middle row, shows along no
        // more than the caption's strokes on that row.
        const QRect at(caption->mapTo(page, QPoint(0, 0)), caption->size());
        const int row = at.center().y();
        const QColor line = seen.pixelColor(strip->x() + 2, row);
        int onLine = 0;
        for (int x = at.left(); x <= at.right(); ++x) onLine += seen.pixelColor(x, row) == line;
        EXPECT_LT(onLine * 2, at.width()) << "line " << line.name().toStdString();
    };
    for (int c = 0; c < 4; ++c) {
        check(W().BlockInp[c]->NameLabel(), W().BlockInp[c]);
        check(W().BlockOut[c]->NameLabel(), W().BlockOut[c]);
        check(W().LabelSrc[c], nullptr);
    }
    for (QLabel* caption : W().LabelRout) check(caption, nullptr);
}

// A mixing level stored beyond 0 dB (a foreign program) shows as 0 dB, and a drag down from
// there sends -1 dB, never a level the cell cannot show.
TEST_F(RoutingPageTest, AStoredLevelBeyondTheRangeIsShownAndSteppedFromItsEnd) {
    program[PF::kMixMatrix + 4] = 0x80 | 100;  // cell 1 on, level step 100
    ConnectAndEdit();
    ShowEditPage(9);
    QLineEdit* box = W().MixerCells[1]->ValueBox();
    EXPECT_EQ(box->text(), "0");
    const QPoint from(box->width() / 2, box->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(box, from, from + QPoint(0, 10)));
    const QStringList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], Frame("07 01 01 00 9D"));
    EXPECT_EQ(box->text(), QString::number(-int(sent.size())));
}
