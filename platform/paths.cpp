#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace platform {

QString programFolder(const QString& dir)
{
    if (dir.endsWith(u'/'))
        return dir.left(dir.size() - 1);
    return dir;
}

namespace {

struct CurrentFolder {
    QString carpeta;  // as the course joins paths on it
    QString host;     // how this process opens it
    int error = 0;    // errno when it cannot be known
};

CurrentFolder currentFolder()
{
    CurrentFolder out;
    char name[PATH_MAX];
    if (!::getcwd(name, sizeof name)) {
        out.error = errno ? errno : ENOENT;
        return out;
    }
    const QByteArray bytes(name);
    out.carpeta = programFolder(QFile::decodeName(bytes));
    // A name Qt cannot write back as the same bytes (not valid UTF-8, say)
    // is reached through the process's own link to its folder.
    out.host = QFile::encodeName(QFile::decodeName(bytes)) == bytes ? out.carpeta : QStringLiteral("/proc/self/cwd");
    return out;
}

QString matchEntry(const QString& folder, const QString& name)
{
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An exact match in another normal form beats a match of case alone.
    for (const QString& entry : entries) {
        if (entry.normalized(QString::NormalizationForm_C) == wanted)
            return entry;
    }
    for (const QString& entry : entries) {
        if (QString::compare(entry.normalized(QString::NormalizationForm_C), wanted, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

}  // namespace

std::optional<QString> currentProgramFolder(QString* problem)
{
    const CurrentFolder here = currentFolder();
    if (here.error == 0)
        return here.carpeta;
    if (problem) {
        if (here.error == ENOENT)
            *problem = QStringLiteral("la carpeta actual ya no existe");
        else if (here.error == ERANGE || here.error == ENAMETOOLONG)
            *problem = QStringLiteral("la ruta de la carpeta actual es más larga de lo que admite el sistema");
        else
            *problem = qt_error_string(here.error);
    }
    return std::nullopt;
}

QString hostPath(const QString& path)
{
    // The folder the rest hangs off, taken as it is, and the rest.
    const CurrentFolder here = currentFolder();
    const bool known = here.error == 0;
    QString folder;
    QString rest;
    bool relative = false;
    if (known && (path == here.carpeta || path.startsWith(here.carpeta + u'\\'))) {
        folder = here.host;
        rest = path.mid(here.carpeta.size());
    } else if (!path.isEmpty() && !path.startsWith(u'/') && !path.startsWith(u'\\')) {
        relative = !known;
        folder = known ? here.host : QStringLiteral(".");
        rest = u'/' + path;
    } else {
        rest = path;
    }
    rest.replace(u'\\', u'/');

    const QString asked = relative ? rest.mid(1) : folder + rest;
    if (rest.isEmpty() || QFileInfo::exists(folder + rest))
        return asked;

    QString built = folder;
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString exact = built + u'/' + part;
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            built = exact;
            continue;
        }
        const QString found = matchEntry(built, part);
        if (found.isEmpty())
            return asked;
        built += u'/' + found;
    }
    if (relative)
        built.remove(0, 2);  // the "./" we started from
    return built;
}

}  // namespace platform
