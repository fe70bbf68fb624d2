#pragma once
// The texts the platform layer gives both programs for their messages, in Japanese like the rest
// of the interface. A reader's own description is kept beside ours; the system's reasons are said
// in our own words (system_errors.h).

#include <QString>

namespace kalmora::platform::texts
{

// Reading picture files.
inline const QString kFileMissing = QStringLiteral("ファイルが見つかりません。");
inline const QString kFileIsFolder = QStringLiteral("フォルダーです。画像ファイルではありません。");
inline const QString kFileEmpty = QStringLiteral("ファイルが空です (0 バイト)。");
inline const QString kFileNotRegular
    = QStringLiteral("画像ファイルではありません (名前付きパイプや装置などの特殊なファイルです)。");
// %1: the file's size, %2: the largest read, both in MB.
inline const QString kFileTooLarge
    = QStringLiteral("ファイルが大きすぎます (%1 MB)。読み込める画像ファイルは %2 MB までです。");
inline const QString kPictureCutShort = QStringLiteral(
    "画像ファイルが途中で切れているか、壊れています。コピーや保存が最後まで終わっていない可能性があります。");
inline const QString kPictureTooLarge = QStringLiteral("画像が大きすぎます (%1 × %2 ピクセル)。");
inline const QString kPictureDamaged = QStringLiteral("画像ファイルの中身が壊れています。");
// %1: the JPEG library's own words.
inline const QString kPictureDamagedBecause = QStringLiteral("画像ファイルの中身が壊れています (%1)。");
// %1: the most scans read.
inline const QString kPictureTooManyScans
    = QStringLiteral("画像ファイルの作りが異常です (プログレッシブ JPEG のスキャンが %1 を超えています)。");
inline const QString kPictureColoursUnsupported
    = QStringLiteral("この色の形式の JPEG 画像には対応していません (グレー・カラー・CMYK のみ)。");
// Never shown: the reading was given up because another picture was asked for.
inline const QString kPictureAbandoned = QStringLiteral("読み込みを中止しました。");
// %1: the reader's own description.
inline const QString kPictureUnreadable = QStringLiteral("画像として読み込めませんでした (%1)。");

// No folder for the settings and calendars: every candidate belongs to another user or is open to
// others, and no private folder could be made.
inline const QString kNoApplicationFolder = QStringLiteral(
    "設定とかれんだ～を保存できる安全なフォルダーがありません。\n"
    "ホームフォルダーと一時フォルダー (/tmp) があなたのもので、ほかのユーザーが書き込めないことを確かめてください。");

} // namespace kalmora::platform::texts
