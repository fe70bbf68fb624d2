/*
 * Builds a throwaway copy of the application folder. populate copies whichever of the two programs
 * exist, plus the files of cprj and pict, from buildAppFolder into the temporary folder. It stops
 * with a reason at the first copy that fails. The source is the compile-time KALMORA_E2E_APP_DIR
 * unless the environment names another.
 */
#include "temp_app_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kalmora::e2e
{

TempAppFolder::TempAppFolder() = default;

QString TempAppFolder::buildAppFolder()
{
    // Another build's programs and default project, for comparing two revisions.
    const QString other = qEnvironmentVariable("KALMORA_E2E_PROGRAMS");
    return other.isEmpty() ? QStringLiteral(KALMORA_E2E_APP_DIR) : other;
}

bool TempAppFolder::populate(QString *error)
{
    // Nothing is copied if the temporary folder could not be created.
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return false;
    }
    const QDir source(buildAppFolder());
    for (const char *program : { "KALMORAV", "KALMORAM" }) {
        const QString name = QString::fromLatin1(program);
        // A program absent from the source is skipped rather than treated as an error.
        if (!source.exists(name))
            continue;
        // QFile::copy keeps the permissions, the execute bits included.
        if (!QFile::copy(source.filePath(name), m_dir.filePath(name))) {
            *error = QStringLiteral("could not copy ") + source.filePath(name);
            return false;
        }
    }
    for (const char *folder : { "cprj", "pict" }) {
        const QString name = QString::fromLatin1(folder);
        QDir().mkpath(m_dir.filePath(name));
        const QDir from(source.filePath(name));
        // Only regular files directly in the folder are copied, not subfolders. A missing source
        // folder lists nothing and leaves the target folder empty.
        for (const QFileInfo &file : from.entryInfoList(QDir::Files)) {
            const QString target = m_dir.filePath(name + QLatin1Char('/') + file.fileName());
            if (!QFile::copy(file.filePath(), target)) {
                *error = QStringLiteral("could not copy ") + file.filePath();
                return false;
            }
        }
    }
    return true;
}

} // namespace kalmora::e2e
