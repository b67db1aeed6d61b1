/*
 * Checks WAV reading and writing on real files in temporary folders. Sweep files are written and
 * compared with freshly computed samples, and WriteRaw makes the files that WriteWav48k cannot,
 * such as ones at 44100 Hz or in stereo. Damaged or unsuitable files must give a message that
 * names the file and must leave the caller's samples alone.
 */
#include "platform/audio/wavfile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "platform/audio/sweepmath.h"
#include "platform/testsupport/hostilefile.h"

using namespace Platform;

namespace {

// Writes a float WAV with libsndfile directly, for files our writer never makes.
void WriteRaw(const QString& path, int rate, int channels, const std::vector<double>& frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // The vector holds interleaved samples while libsndfile counts frames, so four values in two
    // channels are two frames.
    sf_writef_double(f, frames.data(), sf_count_t(frames.size() / std::size_t(channels)));
    sf_close(f);
}

}  // namespace

TEST(WavFileTest, SweepFilesAreWrittenUnderTsAndReadBack) {
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(WriteSweepFiles(dir.path(), 0.5, error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("TS/SW.wav")));
    EXPECT_EQ(SweepFilePath(dir.path()), dir.filePath("TS/SW.wav"));
    EXPECT_EQ(InverseSweepFilePath(dir.path()), dir.filePath("TS/ISW.wav"));

    SweepParams p;
    p.Seconds = 0.5;
    const auto sweep = ExpSweep(p);
    const auto inverse = InverseSweep(sweep, p);
    std::vector<double> readSweep, readInverse;
    ASSERT_TRUE(ReadWav48k(SweepFilePath(dir.path()), 1 << 20, readSweep, error));
    ASSERT_TRUE(ReadWav48k(InverseSweepFilePath(dir.path()), 1 << 20, readInverse, error));
    ASSERT_EQ(readSweep.size(), sweep.size());
    ASSERT_EQ(readInverse.size(), inverse.size());
    // The file keeps 32-bit floats, so the doubles are compared at float precision. A step of 97
    // still checks 248 of the 24000 sweep samples.
    for (std::size_t i = 0; i < sweep.size(); i += 97) EXPECT_FLOAT_EQ(readSweep[i], sweep[i]);
    for (std::size_t i = 0; i < inverse.size(); i += 97)
        EXPECT_FLOAT_EQ(readInverse[i], inverse[i]);

    // 0.01 seconds lies under the 0.1 second minimum, so this is refused before a file is touched.
    EXPECT_FALSE(WriteSweepFiles(dir.path(), 0.01, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WavFileTest, UnusableFilesFailWithAMessageAndLeaveTheSamples) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.wav");
    const QString rate = dir.filePath("44k.wav");
    const QString empty = dir.filePath("empty.wav");
    const QString longer = dir.filePath("long.wav");
    const QString garbage = dir.filePath("garbage.wav");
    const QString nan = dir.filePath("nan.wav");
    const QString cut = dir.filePath("cut.wav");
    WriteRaw(rate, 44100, 1, std::vector<double>(100, 0.1));
    WriteRaw(empty, 48000, 1, {});
    // One frame more than the limit of 100 passed to ReadWav48k below.
    WriteRaw(longer, 48000, 1, std::vector<double>(101, 0.1));
    std::vector<double> withNan(10, 0.1);
    withNan[5] = std::numeric_limits<double>::quiet_NaN();
    WriteRaw(nan, 48000, 1, withNan);
    WriteRaw(cut, 48000, 1, std::vector<double>(50, 0.1));
    QFile c(cut);
    ASSERT_TRUE(c.resize(c.size() - 8));  // two samples short of its data chunk
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // The RIFF and WAVE marks are right, but only 4 bytes follow them, too few for a chunk header.
    // WaveDataCutShort therefore reports nothing and libsndfile refuses the file, hence "Cannot
    // read" and not "cut short".
    g.write("RIFF\x10\x00\x00\x00WAVEjunk", 16);
    g.close();
    const QString pipe = dir.filePath("pipe.wav");
    const TestSupport::NamedPipe fifo(pipe);  // waits for a writer when opened as a file
    ASSERT_TRUE(fifo.Valid());

    struct Case {
        QString path;
        const char* says;
    };
    // The pipe must be turned away with a message; a read that waited on it would hang the test.
    const Case kCases[] = {{missing, "Cannot read"}, {rate, "48000 Hz"},
                           {empty, "no samples"},    {longer, "longer than 100"},
                           {garbage, "Cannot read"}, {nan, "invalid samples"},
                           {cut, "cut short"},       {pipe, "Cannot read"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path.toStdString());
        // Filled beforehand, so that a failed read which touched the vector would show.
        std::vector<double> samples{1.0, 2.0};
        QString error;
        EXPECT_FALSE(ReadWav48k(c.path, 100, samples, error));
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.path));
        EXPECT_EQ(samples, (std::vector<double>{1.0, 2.0}));
    }
    EXPECT_EQ(fifo.ReadersReleased(), 0);
}

TEST(WavFileTest, FirstChannelOfAStereoFileIsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("stereo.wav");
    // Two frames, (0.25, -0.5) and (0.125, -0.75); the first of each pair is the first channel.
    // These values are exact in 32-bit float, so the result can be compared for equality.
    WriteRaw(path, 48000, 2, {0.25, -0.5, 0.125, -0.75});
    std::vector<double> samples;
    QString error;
    ASSERT_TRUE(ReadWav48k(path, 100, samples, error));
    EXPECT_EQ(samples, (std::vector<double>{0.25, 0.125}));
}

TEST(WavFileTest, WriteFailsWithAMessageIntoAMissingFolderAndRoundTrips) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteWav48k(dir.filePath("no/such/folder/x.wav"), {}, error));
    EXPECT_TRUE(error.contains("Cannot write"));

    const QString path = dir.filePath("keep.wav");
    ASSERT_TRUE(WriteWav48k(path, std::vector<double>{0.5, 0.25}, error)) << error.toStdString();
    std::vector<double> samples;
    ASSERT_TRUE(ReadWav48k(path, 100, samples, error));
    EXPECT_EQ(samples, (std::vector<double>{0.5, 0.25}));
}
