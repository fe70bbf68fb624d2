#pragma once
// Whether a picture file holds all the data its own structure announces.
//
// The image readers are lenient with files cut short: a JPEG, GIF, bitmap or X bitmap whose end is
// missing loads with the missing part grey, black or filled with whatever memory held, and only a
// warning on standard error says so. A file cut short by an interrupted copy or a full disk is
// therefore checked here, by walking the format's own structure up to its end, before it is decoded.

#include <QByteArray>
#include <QByteArrayView>

namespace kalmora::platform
{

// True when `data` is a BMP, JPEG, PNG, GIF, icon or X bitmap file (told by its first bytes) whose
// structure runs past the end of the data: rows or compressed runs of a bitmap, a JPEG without its
// end marker, a PNG without its end chunk, a GIF whose image blocks are cut, an icon whose images
// lie beyond the end, an X bitmap with fewer bytes than its size needs. (The other formats' readers
// refuse a file cut short themselves.) False for complete files and for data of any other kind, which is left to the
// readers. Header values of any size are safe (sizes are compared, never multiplied out).
bool IsPictureCutShort(QByteArrayView data);

// The image reader's name of the format that the first bytes of `data` announce, for the formats
// above ("bmp", "jpeg", "png", "gif", "ico", "cur", "xbm"); empty for any other.
QByteArray PictureFormat(QByteArrayView data);

} // namespace kalmora::platform
