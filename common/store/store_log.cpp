/*
 * Defines the store's logging category and a check that returns a write's result unchanged,
 * logging a warning with key and path when it failed.
 */
#include "store/store_log.h"

namespace kalmora::store
{

Q_LOGGING_CATEGORY(lcStore, "kalmora.store", QtInfoMsg)

bool WarnIfUnwritten(bool written, const QString &path, const QString &key)
{
    if (!written)
        qCWarning(lcStore, "could not write %s to %s", qPrintable(key), qPrintable(path));
    return written;
}

} // namespace kalmora::store
