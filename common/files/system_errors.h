#pragma once
// The system's file errors (errno values) said in Japanese, whatever language the C library speaks.

#include <QString>

namespace kalmora::platform
{

// One Japanese sentence for the system error `errorNumber` (an errno value): no permission,
// read-only file system, disk full, quota, missing file or folder, name too long, input/output
// error, busy file and the other errors file operations give. An error without a sentence of its
// own is named by its symbol ("EXDEV"), which reads the same in every language. Empty for 0.
QString SystemErrorText(int errorNumber);

} // namespace kalmora::platform
