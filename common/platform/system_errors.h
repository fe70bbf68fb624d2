#pragma once
// The system's descriptions of file errors ("Read-only file system") for a Japanese message.

#include <QString>

namespace kalmora::platform
{

// `systemText` as the user should read it. For the usual file errors (no permission, read-only
// file system, disk full, quota, missing folder, name too long, input/output error), given as the
// system's description or a text ending with it, a Japanese sentence followed by the system's own
// words in parentheses; any other text as it is. Empty for an empty text.
QString DescribeSystemError(const QString &systemText);

} // namespace kalmora::platform
