/*
 * Turns an errno value into one Japanese sentence for the user. A fixed table gives the sentences
 * for common file errors, and any other nonzero number is wrapped in a generic sentence that names
 * its symbol, or its number when the C library has none.
 */
#include "files/system_errors.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace kalmora::platform
{

QString SystemErrorText(int errorNumber)
{
    // The C library's own descriptions follow LANG and speak English under the C locale; the
    // sentences are ours, so that the message reads in Japanese and says the reason once.
    static const std::pair<int, const char16_t *> known[] = {
        { EACCES, u"アクセスする権限がありません。" },
        { EPERM, u"この操作は許可されていません。" },
        { EROFS, u"読み取り専用のファイルシステムです。書き込めません。" },
        { ENOSPC, u"ディスクの空き容量が足りません。" },
        { EDQUOT, u"ディスクの使用量の上限に達しています。" },
        { EFBIG, u"ファイルが大きすぎます。" },
        { ENOENT, u"ファイルまたはフォルダーがありません。" },
        { ENOTDIR, u"途中にフォルダーではないものがあります。" },
        { EISDIR, u"同じ名前のフォルダーがあります。" },
        { EEXIST, u"同じ名前のファイルがすでにあります。" },
        { ENOTEMPTY, u"フォルダーが空ではありません。" },
        { ENAMETOOLONG, u"ファイル名が長すぎます。" },
        { ELOOP, u"シンボリックリンクが多すぎるか、循環しています。" },
        { EIO, u"入出力エラーが発生しました。ディスクやメディアを確認してください。" },
        { EMFILE, u"開いているファイルが多すぎます。" },
        { ENFILE, u"システム全体で開いているファイルが多すぎます。" },
        { ENOMEM, u"メモリが足りません。" },
        { EBUSY, u"ファイルまたは装置が使用中です。" },
        { ETXTBSY, u"ファイルが使用中です。" },
        { EWOULDBLOCK, u"ほかのプログラムが使用中です。しばらくしてからもう一度お試しください。" },
        { EXDEV, u"別のファイルシステムへは移動できません。" },
        { ESTALE, u"ネットワーク上のファイルが見つからなくなりました。" },
        { ENXIO, u"装置がありません。" },
        { ENODEV, u"装置がありません。" },
        { EINVAL, u"このファイルシステムでは使えない名前か操作です。" },
        { EILSEQ, u"このファイルシステムでは使えない文字が名前に含まれています。" },
        { EOVERFLOW, u"ファイルが大きすぎます。" },
        { ENOTSUP, u"このファイルシステムでは使えない操作です。" },
    };
    if (errorNumber == 0)
        return {};
    // A linear scan where the first matching pair wins, so if two listed names share one value on
    // a platform, the earlier sentence is returned.
    for (const auto &[number, japanese] : known) {
        if (number == errorNumber)
            return QString::fromUtf16(japanese);
    }
    // When this gives null, the decimal number stands in, so 9999 reads "システムのエラーです (9999)。".
    const char *symbol = ::strerrorname_np(errorNumber);
    const QString name = symbol ? QString::fromLatin1(symbol) : QString::number(errorNumber);
    return QStringLiteral("システムのエラーです (%1)。").arg(name);
}

} // namespace kalmora::platform
