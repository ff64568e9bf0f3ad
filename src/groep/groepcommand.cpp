/*
 * Runs the class import and export from the command line, without a window. runGroepCommand looks
 * at the raw arguments before any Qt object exists. Only when --groep-import or --groep-export is
 * among them does it make a QCoreApplication, parse the arguments into a GroepRequest, run it and
 * return the exit code; otherwise it returns nothing and the caller goes on. runGroepRequest opens
 * one ClassFolder and does the import before the export, so an export in the same run holds the
 * children just added. Messages are gathered in two strings and written to stdout and stderr at
 * the end.
 */
#include "groepcommand.h"

#include "classfolder.h"
#include "csvimport.h"
#include "groepexport.h"
#include "limits.h"
#include "signs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace tobbelwerk::groep {

namespace {

// Exit codes: 0 means done, 1 means the folder or the export file could not be written, and 2
// means the request, the CSV file or the given folder was wrong.
constexpr int kExitDone = 0;
constexpr int kExitNotWritten = 1;
constexpr int kExitBadRequest = 2;

const QString kImport = QStringLiteral("--groep-import");
const QString kExport = QStringLiteral("--groep-export");
const QString kFolder = QStringLiteral("--groep-map");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

int importClass(const QString &csvPath, ClassFolder &folder, bool folderGiven, QString *out, QString *err)
{
    QFile file(csvPath);
    if (!QFileInfo(csvPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        *err += QStringLiteral("Het bestand %1 kan niet worden gelezen.\n").arg(native(csvPath));
        return kExitBadRequest;
    }
    // Reads at most one byte beyond the limit, so readClassCsv still sees an oversize file as too
    // large without reading it whole.
    const QByteArray bytes = file.read(kMaxImportBytes + 1);
    // A missing folder given on the command line is refused before the class is read.
    if (folderGiven && !QFileInfo(folder.path()).isDir()) {
        *err += QStringLiteral("De map %1 bestaat niet.\n").arg(native(folder.path()));
        return kExitBadRequest;
    }
    const ClassRead current = folder.readClass();
    // Problems in the class as read are reported but do not stop the import.
    for (const QString &problem : current.problems)
        *err += problem + u'\n';
    const Checked<ClassImport> children = readClassCsv(bytes, current.list);
    if (!children) {
        *err += QStringLiteral("%1: %2 Er is niets veranderd.\n").arg(native(csvPath), children.reason());
        return kExitBadRequest;
    }
    // Only the standard folder is made (by addChildren); a share that is
    // not there is never made on the local disk.
    if (!children.value().added.isEmpty()) {
        if (const QString reason = folder.addChildren(children.value().added); !reason.isEmpty()) {
            *err += reason + u'\n';
            return kExitNotWritten;
        }
    }
    *out += QStringLiteral("%1 Groep: %2\n").arg(importSummary(children.value()), native(folder.path()));
    for (const Child &child : children.value().added)
        *out += QStringLiteral("  %1 (plaatje: %2)\n").arg(child.name, child.sign);
    return kExitDone;
}

int exportClass(const QString &csvPath, const ClassFolder &folder, QString *out, QString *err)
{
    const ExportWritten written = writeExportFile(folder, csvPath);
    for (const QString &problem : written.problems)
        *err += problem + u'\n';
    if (!written.error.isEmpty()) {
        *err += written.error + u'\n';
        // Having no class to export counts as a bad request; any other failure counts as not
        // written.
        return written.noClass ? kExitBadRequest : kExitNotWritten;
    }
    *out += exportDoneText(written, csvPath) + u'\n';
    return kExitDone;
}

}  // namespace

GroepRequest parseGroepArguments(const QStringList &arguments)
{
    GroepRequest request;
    // Keeps only the first error. Parsing goes on, so later arguments are still consumed.
    auto fail = [&request](const QString &message) {
        if (request.error.isEmpty())
            request.error = message;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        QString *target = nullptr;
        QString name = argument;
        QString value;
        bool inlineValue = false;
        // Accepts both "--groep-map=X" and "--groep-map X". The '=' only splits an argument that
        // starts with "--"; any other argument is taken whole and becomes an unknown option.
        if (const qsizetype eq = argument.indexOf(u'='); argument.startsWith(u"--") && eq > 0) {
            name = argument.left(eq);
            value = argument.mid(eq + 1);
            inlineValue = true;
        }
        if (name == kImport)
            target = &request.importFile;
        else if (name == kExport)
            target = &request.exportFile;
        else if (name == kFolder)
            target = &request.folder;
        if (!target) {
            fail(QStringLiteral("Onbekende optie: %1").arg(argument));
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= arguments.size()) {
                fail(QStringLiteral("Na %1 hoort een bestand of map.").arg(name));
                continue;
            }
            // The next argument is taken as the value whatever it is, so "--groep-import
            // --groep-map" reads a file named "--groep-map".
            value = arguments[++i];
        }
        // An empty value, as in "--groep-map=", is an error, and so is an option given twice.
        if (value.isEmpty())
            fail(QStringLiteral("Na %1 hoort een bestand of map.").arg(name));
        else if (!target->isEmpty())
            fail(QStringLiteral("%1 mag één keer worden gegeven.").arg(name));
        *target = value;
    }
    // --groep-map alone asks for nothing, so it is refused.
    if (request.error.isEmpty() && request.importFile.isEmpty() && request.exportFile.isEmpty())
        fail(QStringLiteral("Geef %1 of %2.").arg(kImport, kExport));
    return request;
}

int runGroepRequest(const GroepRequest &request, QString *out, QString *err)
{
    if (!request.error.isEmpty()) {
        *err += request.error + u'\n';
        return kExitBadRequest;
    }
    // The computer identity is read from the application's local data location.
    const QString localFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ClassFolder folder(classFolderPath(request.folder), computerIdentity(localFolder));
    // A failed import ends the run, so no export is written after it.
    if (!request.importFile.isEmpty()) {
        const int code = importClass(request.importFile, folder, !request.folder.isEmpty(), out, err);
        if (code != kExitDone)
            return code;
    }
    if (!request.exportFile.isEmpty())
        return exportClass(request.exportFile, folder, out, err);
    return kExitDone;
}

std::optional<int> runGroepCommand(int &argc, char **argv)
{
    bool asked = false;
    // Scans argv by hand because Qt is not started yet. The character after the option must end it
    // or be '=', so a longer option that merely starts the same way is not taken. --groep-map
    // alone does not count.
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--groep-import", "--groep-export"}) {
            const size_t n = std::strlen(option);
            if (std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
                asked = true;
        }
    }
    if (!asked)
        return std::nullopt;
    // Made only here, from argc taken by reference as QCoreApplication requires. The application
    // name set next also decides the standard locations used by runGroepRequest.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    QString out;
    QString err;
    // mid(1) drops the program's own name.
    const int code = runGroepRequest(parseGroepArguments(QCoreApplication::arguments().mid(1)), &out, &err);
    // Output and errors are both written after the run, also when it failed.
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return code;
}

}  // namespace tobbelwerk::groep
