#pragma once
// A corpus of broken picture files, made in a folder by the test that needs it: for each of BMP,
// GIF, JPEG, PNG and ICO a truncated file, one cut to its header, one with a wrong magic number,
// one whose header claims absurd dimensions, one of random bytes behind a right magic number, an
// empty file, a folder named like a picture, and a photo-sized picture of each format (see
// PhotoFile) cut off in the middle of its pixel data. Beside them, one good picture per format, so
// that a test can check that the good ones still load.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kalmora::testing
{

struct PictureFile {
    QString name; // what is wrong with it, e.g. "png truncated"
    QString path;
};

struct PictureCorpus {
    QList<PictureFile> bad;
    QList<PictureFile> good;
};

// A photo-sized picture (320 x 240 pixels of smooth colours) in one of the formats "bmp",
// "bmp-rle8" (run-length coded), "jpg", "jpg-progressive", "jpg-thumbnail" (an embedded thumbnail
// in front of the picture, as cameras write), "png", "gif", "ico" and "xbm" (an X bitmap, text). Cut anywhere in its
// pixel data, the readers still return a whole picture with the missing part filled in.
QByteArray PhotoFile(const QString &format);
QStringList PhotoFormats();

// Writes the corpus into `folder` (which must exist).
PictureCorpus MakePictureCorpus(const QString &folder);

} // namespace kalmora::testing
