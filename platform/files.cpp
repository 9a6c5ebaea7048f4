#include "platform/files.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileProblem notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return {FileProblem::NotAFile, QStringLiteral("es una carpeta")};
    if (S_ISFIFO(mode))
        return {FileProblem::NotAFile, QStringLiteral("es una tubería, no un archivo")};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return {FileProblem::NotAFile, QStringLiteral("es un dispositivo, no un archivo")};
    if (S_ISSOCK(mode))
        return {FileProblem::NotAFile, QStringLiteral("es un socket, no un archivo")};
    return {FileProblem::NotAFile, QStringLiteral("no es un archivo normal")};
}

FileProblem cannotOpen(const QByteArray& native, int error)
{
    if (error == ENOENT || error == ENOTDIR) {
        struct stat link;
        if (::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return {FileProblem::BrokenLink, QStringLiteral("es un enlace a un archivo que no existe")};
        return {FileProblem::Missing, QStringLiteral("no existe")};
    }
    return {FileProblem::CannotOpen, QStringLiteral("no se puede abrir: %1").arg(qt_error_string(error))};
}

}  // namespace

std::unique_ptr<QFile> openRegularFile(const QString& hostPath, FileProblem* problem)
{
    FileProblem ignored;
    FileProblem& out = problem ? *problem : ignored;
    const QByteArray native = QFile::encodeName(hostPath);

    // Looked at before the open, so that a device is not even opened: opening
    // some has effects of its own.
    struct stat info;
    if (::stat(native.constData(), &info) != 0) {
        out = cannotOpen(native, errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        out = notRegular(info.st_mode);
        return nullptr;
    }
    // O_NONBLOCK: a FIFO put there since the stat opens at once, and fstat
    // tells it from the file that was looked at.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out = cannotOpen(native, errno);
        return nullptr;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out = S_ISREG(info.st_mode) ? cannotOpen(native, errno) : notRegular(info.st_mode);
        ::close(fd);
        return nullptr;
    }
    // A regular file reads the same either way; cleared all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    auto file = std::make_unique<QFile>(hostPath);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        out = {FileProblem::CannotOpen, QStringLiteral("no se puede abrir: %1").arg(file->errorString())};
        return nullptr;
    }
    return file;
}

}  // namespace platform
