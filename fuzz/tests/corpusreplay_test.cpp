// Every kept fuzz input, the hostile fixtures among them, fed through the fuzz targets' own
// entries: what once crashed or was taken wrongly stays fixed. Under scripts/sanitize.sh the
// same replay runs with the sanitizers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz/fuzzentries.h"

namespace {

TEST(CorpusReplay, EveryKeptInputRunsThroughItsEntry) {
    const QDir corpus(QStringLiteral(FUZZ_CORPUS_DIR));
    ASSERT_TRUE(corpus.exists()) << FUZZ_CORPUS_DIR;
    for (const FuzzEntries::Entry& e : FuzzEntries::All()) {
        SCOPED_TRACE(e.Name);
        const QDir folder(corpus.filePath(QString::fromLatin1(e.Name)));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        EXPECT_FALSE(files.isEmpty()) << "no kept input for " << e.Name;
        for (const QString& name : files) {
            SCOPED_TRACE(name.toStdString());
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            e.Run(std::span<const quint8>(reinterpret_cast<const quint8*>(bytes.constData()),
                                          std::size_t(bytes.size())));
        }
    }
    // Every corpus folder belongs to an entry.
    for (const QString& name : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_NE(FuzzEntries::Find(name.toLatin1().constData()), nullptr) << name.toStdString();
}

}  // namespace
