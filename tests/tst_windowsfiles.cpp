// The class folder's file calls as Windows needs them: how a folder entry is
// classified from its attributes, paths written the Windows way, the names
// Windows keeps for devices, and names that differ only in case. Runs on
// every system; the rows that only mean something on Windows run there (the
// Windows build's tests run under wine).

#include "groep/linefile.h"
#include "platform/settings.h"
#include "themefile/themestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tobbelwerk;
using namespace tobbelwerk::groep;

Q_DECLARE_METATYPE(tobbelwerk::groep::EntryKind)

class TestWindowsFiles : public QObject
{
    Q_OBJECT
private slots:
    void entryKinds_data();
    void entryKinds();
    void nativePaths();
    void deviceNames_data();
    void deviceNames();
    void namesDifferingInCase();
    void settingsInAFile();
};

void TestWindowsFiles::entryKinds_data()
{
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<quint32>("tag");
    QTest::addColumn<EntryKind>("kind");
    constexpr quint32 directory = 0x10, device = 0x40, reparse = 0x400, normal = 0x80, archive = 0x20;
    constexpr quint32 readOnly = 0x1, offline = 0x1000, recallOnOpen = 0x40000, recallOnData = 0x400000;
    QTest::newRow("file") << normal << 0u << EntryKind::File;
    QTest::newRow("read-only archived file") << (archive | readOnly) << 0u << EntryKind::File;
    QTest::newRow("folder") << directory << 0u << EntryKind::Folder;
    QTest::newRow("device") << device << 0u << EntryKind::Other;
    QTest::newRow("symbolic link to a file") << (archive | reparse) << 0xA000000Cu << EntryKind::Link;
    QTest::newRow("symbolic link to a folder") << (directory | reparse) << 0xA000000Cu << EntryKind::Link;
    QTest::newRow("junction") << (directory | reparse) << 0xA0000003u << EntryKind::Link;
    // A synchronisation service's placeholders are the class's own files.
    QTest::newRow("cloud file not on disk")
        << (archive | reparse | offline | recallOnData) << 0x9000001Au << EntryKind::File;
    QTest::newRow("cloud folder") << (directory | reparse | recallOnOpen) << 0x9000601Au << EntryKind::Folder;
    QTest::newRow("deduplicated file") << (archive | reparse) << 0x80000013u << EntryKind::File;
    // A tag without the reparse attribute is no reparse point.
    QTest::newRow("stray tag") << archive << 0xA000000Cu << EntryKind::File;
}

void TestWindowsFiles::entryKinds()
{
    QFETCH(quint32, attributes);
    QFETCH(quint32, tag);
    QFETCH(EntryKind, kind);
    QCOMPARE(windowsEntryKind(attributes, tag), kind);
}

// A class folder chosen in a Windows dialog comes with backslashes (and a
// drive letter); the line files and listings take it as it comes.
void TestWindowsFiles::nativePaths()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QDir::toNativeSeparators(dir.path());
    const QString sub = folder + QDir::separator() + QStringLiteral("kind");
    QVERIFY(makeFolder(sub, 0700));
    QCOMPARE(entryKind(sub), EntryKind::Folder);
    const QString file = sub + QDir::separator() + QStringLiteral("resultaten.txt");
    QCOMPARE(appendLine(file, "een\n"), FileError::None);
    QCOMPARE(appendLine(file, "twee\n"), FileError::None);
    QCOMPARE(replaceFile(sub + QDir::separator() + QStringLiteral("gegevens.txt"), "naam\tZoë\n"), FileError::None);

    const LineFileRead read = readLines(file, 1000);
    QVERIFY(read.readable);
    QCOMPARE(read.lines.size(), 2);
    QCOMPARE(read.lines.at(1), QByteArrayView("twee"));

    int more = -1;
    const QList<FolderEntry> entries = listFolder(sub, 10, &more);
    QCOMPARE(more, 0);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name, QStringLiteral("gegevens.txt"));
    QCOMPARE(entries.at(1).name, QStringLiteral("resultaten.txt"));
    QCOMPARE(entries.at(1).kind, EntryKind::File);
    QCOMPARE(entries.at(1).size, qint64(9));
    const qint64 modified = QFileInfo(file).lastModified().toMSecsSinceEpoch();
    QVERIFY2(qAbs(entries.at(1).modified - modified) < 2000,
             qPrintable(QStringLiteral("%1 against %2").arg(entries.at(1).modified).arg(modified)));

    QCOMPARE(folderState(folder), FileError::None);
    QCOMPARE(folderState(file), FileError::NotRegular);
    QCOMPARE(folderState(folder + QDir::separator() + QStringLiteral("weg")), FileError::Missing);
    QVERIFY(removeTree(sub));
    QCOMPARE(entryKind(sub), EntryKind::Missing);
}

void TestWindowsFiles::deviceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("NUL") << "NUL";
    QTest::newRow("nul with an extension") << "nul.txt";
    QTest::newRow("CON") << "CON";
    QTest::newRow("COM1") << "COM1";
    QTest::newRow("LPT1 with an extension") << "lpt1.txt";
}

// On Windows these names are devices in every folder: never written to, read
// from or replaced as if they were the class's files. Elsewhere they are
// names like any other.
void TestWindowsFiles::deviceNames()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
#if defined(Q_OS_WIN)
    QVERIFY(appendLine(path, "een\n") != FileError::None);
    QVERIFY(replaceFile(path, "een\n") != FileError::None);
    const LineFileRead read = readLines(path, 1000);
    QVERIFY(!read.readable);
    QVERIFY(read.lines.isEmpty());
    // Nothing was written anywhere in the folder either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
#else
    QCOMPARE(appendLine(path, "een\n"), FileError::None);
    QCOMPARE(readLines(path, 1000).lines.size(), 1);
#endif
    // A theme is never stored under such a name, on any system.
    const QString themeFile = ThemeStore::fileNameFor(name);
    QVERIFY2(!themeFile.startsWith(QFileInfo(name).completeBaseName().toLower() + u'.'), qPrintable(themeFile));
}

// Two files whose names differ only in case are one file on Windows and two
// on Linux; either way, writing one never loses the other's lines.
void TestWindowsFiles::namesDifferingInCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lower = dir.filePath(QStringLiteral("resultaten.txt"));
    const QString upper = dir.filePath(QStringLiteral("RESULTATEN.txt"));
    QCOMPARE(appendLine(lower, "een\n"), FileError::None);
    QCOMPARE(appendLine(upper, "twee\n"), FileError::None);
    const LineFileRead lowerRead = readLines(lower, 1000);
    const LineFileRead upperRead = readLines(upper, 1000);
#if defined(Q_OS_WIN)
    QCOMPARE(lowerRead.lines, (QList<QByteArrayView>{"een", "twee"}));
    QCOMPARE(upperRead.lines, (QList<QByteArrayView>{"een", "twee"}));
#else
    QCOMPARE(lowerRead.lines, QList<QByteArrayView>{"een"});
    QCOMPARE(upperRead.lines, QList<QByteArrayView>{"twee"});
#endif
    // Replacing under the other spelling keeps one whole file, never half.
    QCOMPARE(replaceFile(upper, "drie\n"), FileError::None);
    const LineFileRead replaced = readLines(upper, 1000);
    QCOMPARE(replaced.lines, QList<QByteArrayView>{"drie"});
    QVERIFY(readLines(lower, 1000).readable);
}

// The program's settings are a file on every system (on Windows an INI
// file in the roaming AppData, not the registry), so that whether a write
// was kept can be told from the file.
void TestWindowsFiles::settingsInAFile()
{
    QStandardPaths::setTestModeEnabled(true);
    useProgramNames();
    QVERIFY(writeSetting(QStringLiteral("proef/sleutel"), QStringLiteral("waarde")));
    QSettings settings;
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value(QStringLiteral("proef/sleutel")).toString(), QStringLiteral("waarde"));
    QVERIFY2(QFileInfo(settings.fileName()).isFile(), qPrintable(settings.fileName()));
#if defined(Q_OS_WIN)
    QCOMPARE(settings.format(), QSettings::IniFormat);
    QVERIFY2(settings.fileName().endsWith(QStringLiteral("/example.org/tobbelwerk.ini")),
             qPrintable(settings.fileName()));
#endif
    settings.remove(QStringLiteral("proef"));
}

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "tst_windowsfiles.moc"
