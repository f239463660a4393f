#include "model/file_moves.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/file_save.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "foundation/text_helpers.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The folder ready to take files: created when missing, and then hidden from the user's casual
// browsing as the workshop's other bins are. 0, or the system's error code.
int PrepareBin(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return 0;
    if (QFileInfo::exists(folder))
        return ENOTDIR;
    std::error_code ec;
    fs::create_directories(QFileInfo(folder).filesystemAbsoluteFilePath(), ec);
    if (ec)
        return ec.value();
#ifdef Q_OS_WIN
    const std::wstring path = Native(folder).toStdWString();
    SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
#endif
    return 0;
}

} // namespace

QString BinTarget(const QString& folder, const QString& source)
{
    const QString name = FileNameParts(QDir::toNativeSeparators(source), false, true, false);
    const QString base = QDir(folder).filePath(ReplaceForbiddenChars(name, u'_', true));
    const QString extension = QStringLiteral(".kfo");
    QString candidate = base;
    for (int i = 1; QFileInfo::exists(candidate + extension) && i <= 10000; ++i)
        candidate = QStringLiteral("%1~%2").arg(base).arg(i);
    return Native(candidate + extension);
}

TBinMoveResult MoveOrderFileToBin(const QString& source, const QString& folder, TOrderFileBin bin)
{
    if (!QFileInfo(source).isFile()) {
        ShowWarning(bin == TOrderFileBin::Recycle
                        ? QStringLiteral("Заказ не был помещен в мусорку,\r\nт.к. не найден соответствующий ему файл:\r\n%1.").arg(Native(source))
                        : QStringLiteral("Заказ не был помещен в архив,\r\nт.к. не найден соответствующий ему файл:\r\n%1.").arg(Native(source)));
        return {TBinMove::Missing, {}};
    }
    if (TrimFolder(folder).isEmpty())
        return {TBinMove::NotConfigured, {}};
    const QString target = BinTarget(TrimFolder(folder), source);
    int code = PrepareBin(TrimFolder(folder));
    if (code == 0)
        code = MoveFileNoReplace(source, target);
    if (code != 0) {
        // A plain file where the bin should be is the one cause the system's words do not make plain.
        const QString cause = code == ENOTDIR ? QStringLiteral("на месте папки %1 лежит файл").arg(Native(TrimFolder(folder)))
                                              : SystemErrorText(code);
        ShowError(QStringLiteral("Ошибка переноса файла\r\n%1\r\nв %2!\r\n(%3)\r\nЗаказ остается в реестре.")
                      .arg(Native(source), target, cause));
        return {TBinMove::Failed, {}};
    }
    return {TBinMove::Moved, target};
}

int MoveFileNoReplace(const QString& source, const QString& target)
{
    const fs::path from = QFileInfo(source).filesystemAbsoluteFilePath();
    const fs::path to = QFileInfo(target).filesystemAbsoluteFilePath();
    std::error_code ec;
    // A rename replaces what is there; a workshop's file must never be lost to a move.
    if (fs::exists(to, ec) || fs::is_symlink(to, ec))
        return std::make_error_code(std::errc::file_exists).value();
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        if (fs::copy_file(from, to, fs::copy_options::none, ec)) {
            fs::remove(from, ec);
            if (ec) {
                // Both copies would otherwise exist; the original stays where it was.
                std::error_code ignored;
                fs::remove(to, ignored);
            }
        }
    }
    return ec ? ec.value() : 0;
}
