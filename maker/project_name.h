#pragma once
// The name a calendar project is registered under. It becomes the stem of two file names
// (cprj/<name>.cpj and pict/<name>.bmp), so it must name a file inside those folders.

#include <QDateTime>
#include <QString>

namespace kalmora::maker
{

// Empty when `name` can be used; otherwise the message that tells the user what is wrong. Refused:
// "." and "..", a path separator ("/", "\"), one of : * ? " < > |, a character that does not show
// as itself (control, format, line or paragraph separator), a name too long for the file names
// (more than 251 bytes in UTF-8: the longest file name is 255 bytes with ".cpj"), a name
// that starts or ends with a space or ends with a dot, one that starts with a dot (a hidden file,
// never listed) and one in single quotes (read back without them). These last rules keep the name
// the same when it comes back from the settings file or the project list. The empty name is not
// judged here (it means "cancelled").
QString ProjectNameProblem(const QString &name);

// The name offered in the input box: the local date and time as 14 digits, "yyyymmddhhmmss".
QString DefaultProjectName(const QDateTime &now);

} // namespace kalmora::maker
