#include "platform/system_errors.h"

#include <cerrno>
#include <utility>

namespace kalmora::platform
{

QString DescribeSystemError(const QString &systemText)
{
    // The system's texts are matched as the system itself words them for each error number, so
    // this holds whatever language the C library speaks.
    static const std::pair<int, const char16_t *> known[] = {
        { EACCES, u"アクセスが許可されていません。" },
        { EPERM, u"この操作は許可されていません。" },
        { EROFS, u"読み取り専用のファイルシステムです。" },
        { ENOSPC, u"ディスクの空き容量が足りません。" },
        { EDQUOT, u"ディスクの使用量の上限に達しています。" },
        { ENOENT, u"ファイルまたはフォルダーがありません。" },
        { ENOTDIR, u"フォルダーではありません。" },
        { EISDIR, u"フォルダーです。" },
        { ENAMETOOLONG, u"ファイル名が長すぎます。" },
        { EIO, u"入出力エラーが発生しました。" },
    };
    const QString trimmed = systemText.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const auto &[number, japanese] : known) {
        // Some toolkit texts put the system's words at the end ("...: Permission denied").
        if (trimmed.endsWith(qt_error_string(number), Qt::CaseInsensitive))
            return QString::fromUtf16(japanese) + QStringLiteral(" (") + trimmed + QLatin1Char(')');
    }
    return trimmed;
}

} // namespace kalmora::platform
