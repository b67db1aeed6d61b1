// Trace tables: defaults, draw order, and the trace state file format.
#include <gtest/gtest.h>

#include "eqwizard/plotengine/tracetables.h"

namespace {
// Checks the default trace tables and the byte form in which positions and shown flags are stored.
// DefaultTables builds the tables from a fresh view state, EncodeTraceValues turns their values
// into bytes, and the decoders either give back values per kind or refuse the input. The refusal
// tests start from good bytes and damage a copy, so each result can be traced to a single change.
TraceTables DefaultTables() {
    const PlotViewState views;
    TraceTables t;
    t.Resize(kDesignTraceCounts);
    t.FillEntries(views, std::nullopt);
    return t;
}

// Two upper-case digits per byte in file order. Values are 16 bits wide with the low byte first,
// so a position of 4 reads 0400.
QString Hex(const std::vector<quint8>& b, std::size_t from, std::size_t n) {
    QStringList out;
    for (std::size_t i = from; i < from + n; ++i) out << QString("%1").arg(b[i], 2, 16, QChar('0')).toUpper();
    return out.join("");
}
}  // namespace

TEST(TraceTablesTest, DefaultOrderAndVisibility) {
    TraceTables t = DefaultTables();
    EXPECT_EQ(t.FrontTrace(0), 2);  // "IR-C Win"
    EXPECT_EQ(t.FrontTrace(1), 9);
    for (qint16 k = 2; k <= 4; ++k) EXPECT_EQ(t.FrontTrace(k), 6);
    EXPECT_EQ(t.TraceOrderIndex(2, 6), 0);  // no trace holds position 6
    EXPECT_EQ(t.Kind(1).Table[2].Shown, 0);  // "IR-S" starts hidden
    for (const TraceRecord& r : t.Kind(0).Table) EXPECT_EQ(r.Shown, -1);
    EXPECT_EQ(t.Kind(1).Table[4].Name, "Target");
    // The colour is kept as decimal text, here "65280".
    EXPECT_EQ(t.Kind(1).Table[4].ColorText, QString::number(0x00FF00));
    EXPECT_EQ(t.Kind(1).Colors[4].ColorSet, 0);

    t.ApplyDefaultVisibility();
    const KindValues shown = t.ShownValues();
    // -1 stands for shown and 0 for hidden.
    EXPECT_EQ(shown[0], (std::vector<qint16>{-1, -1, -1, 0, 0}));
    EXPECT_EQ(shown[1], (std::vector<qint16>{0, 0, 0, -1, 0, 0, 0, 0, 0, -1}));
    EXPECT_EQ(shown[4], (std::vector<qint16>{0, 0, 0, -1, 0, 0, -1}));
}

TEST(TraceTablesTest, PositionFileBytes) {
    const std::vector<quint8> bytes = EncodeTraceValues(DefaultTables().PositionValues());
    // 36 values of two bytes: 5 for the time kind, 10 for magnitude and 7 for each of the other
    // three.
    ASSERT_EQ(bytes.size(), 72u);
    // Skips the five time values. The ten that follow are 4, 3, 9, 1, 6, 5, 2, 7, 8, 0; the last
    // trace holds position 0, which matches FrontTrace(1) being 9.
    EXPECT_EQ(Hex(bytes, 10, 20), "0400030009000100060005000200070008000000");
}

TEST(TraceTablesTest, FilesAreTakenOnlyWhenWholeAndValid) {
    const TraceCounts counts = kDesignTraceCounts;
    const std::vector<quint8> good = EncodeTraceValues(DefaultTables().PositionValues());
    // every truncated prefix is refused
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(DecodeTracePositions(std::span(good).first(n), counts).has_value());
    }
    // longer files: the first 72 bytes count
    std::vector<quint8> longer = good;
    longer.insert(longer.end(), {0x55, 0x55, 0x55});
    const auto taken = DecodeTracePositions(longer, counts);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ((*taken)[2], (std::vector<qint16>{4, 3, 9, 1, 5, 2, 0}));  // the default's spare 9

    struct Case { const char* name; std::size_t offset; quint8 value; };
    // The offsets pick single bytes: 0 and 10 are the low bytes of the first time and first
    // magnitude position, where 10 is past the valid 0..9. Offset 31 is the high byte of the first
    // phase position and turns 4 into 0xFF04, which is -252.
    const Case bad[] = {{"duplicate position on time", 0, 2},
                        {"position past the count", 10, 10},
                        {"negative position", 31, 0xFF}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        std::vector<quint8> b = good;
        b[c.offset] = c.value;
        EXPECT_FALSE(DecodeTracePositions(b, counts).has_value());
    }

    std::vector<quint8> shown = EncodeTraceValues(DefaultTables().ShownValues());
    shown[0] = 1;  // a flag of 1 counts as shown
    // Together with the next byte this makes 0x1234, a nonzero flag that must come back as plain
    // -1.
    shown[2] = 0x34;
    shown[3] = 0x12;
    const auto flags = DecodeTraceShown(shown, counts);
    ASSERT_TRUE(flags.has_value());
    EXPECT_EQ((*flags)[0][0], -1);
    EXPECT_EQ((*flags)[0][1], -1);
    EXPECT_FALSE(DecodeTraceShown(std::span(shown).first(71), counts).has_value());
}
