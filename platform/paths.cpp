#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString programFolder(const QString& dir)
{
    if (dir.endsWith(u'/') || dir.endsWith(u'\\'))
        return dir.left(dir.size() - 1);
    return dir;
}

QString currentProgramFolder()
{
    return programFolder(QDir::currentPath());
}

namespace {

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

QString hostPath(const QString& path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    if (slashed.isEmpty() || QFileInfo::exists(slashed))
        return slashed;

    const bool absolute = slashed.startsWith(u'/');
    const QStringList parts = slashed.split(u'/', Qt::SkipEmptyParts);
    QString built = absolute ? QString() : QStringLiteral(".");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = built + u'/' + part;
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            built = exact;
            continue;
        }
        const QString found = matchEntry(built, part);
        if (found.isEmpty())
            return slashed;
        built += u'/' + found;
    }
    if (!absolute)
        built.remove(0, 2);  // the "./" we started from
    return built;
}

}  // namespace platform
