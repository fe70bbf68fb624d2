/*
 * Reads input pictures into opaque 32-bit RGB images, and decodes them away from the windows
 * through PhotoLoader. load and adopt each wrap a path, and possibly a reading begun early, in a
 * shared Job. They abandon the current job and start a QThread that runs the new one, while a
 * single-shot timer announces a slow decoding. When a thread ends, finish runs on the loader's
 * thread and emits loaded only if that job is still current. The destructor abandons the current
 * job and waits for every remaining thread.
 */
#include "image_loading.h"

#include "early_jpeg.h"
#include "pictures/image_files.h"

#include <QPainter>
#include <QThread>
#include <algorithm>

namespace kalmora::maker
{

QImage OpaqueInputImage(QImage image)
{
    if (image.isNull())
        return {};
    // The canvas and everything composed from it are opaque; a transparent icon or PNG shows on white.
    if (image.hasAlphaChannel()) {
        // Source-over drawing onto white blends each translucent pixel toward white; a fully
        // transparent one stays white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        return flat;
    }
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

QImage ReadInputImage(const QString &path, QString *error, const std::atomic<bool> *abandoned)
{
    return OpaqueInputImage(platform::ReadImageFile(path, error, abandoned));
}

QString FolderOfPath(const QString &path)
{
    // lastIndexOf gives -1 for a missing separator, so the larger index wins. For "C:\a/b.jpg" it
    // is 4, giving "C:\a/".
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

struct PhotoLoader::Job {
    QString path;
    std::unique_ptr<EarlyPicture> early; // when the reading started before the toolkit
    // Atomic because the window thread sets it while run reads it on the job's thread.
    std::atomic<bool> abandoned { false };
    QImage image;
    QString error;

    void abandon()
    {
        abandoned.store(true);
        if (early)
            early->abandon();
    }

    // On the job's thread.
    void run()
    {
        if (!early) {
            image = ReadInputImage(path, &error, &abandoned);
            return;
        }
        // Bytes the early reading left undecoded are decoded here, unless the job was abandoned
        // meanwhile.
        EarlyPicture::Outcome outcome = early->take();
        image = std::move(outcome.image);
        error = std::move(outcome.error);
        if (!outcome.undecoded.isEmpty() && !abandoned.load())
            image = OpaqueInputImage(platform::DecodePictureBytes(path, outcome.undecoded, &error, &abandoned));
    }
};

PhotoLoader::PhotoLoader(QObject *parent)
    : QObject(parent)
{
    m_slowTimer.setSingleShot(true);
    m_slowTimer.setInterval(kSlowAfterMs);
    connect(&m_slowTimer, &QTimer::timeout, this, [this] {
        if (m_current)
            emit slow(m_current->path);
    });
}

PhotoLoader::~PhotoLoader()
{
    abandonCurrent();
    for (QThread *thread : m_threads) {
        // Keeps finish from being called for these threads while the loader is being destroyed.
        thread->disconnect(this);
        thread->wait();
        delete thread;
    }
}

void PhotoLoader::load(const QString &path)
{
    auto job = std::make_shared<Job>();
    job->path = path;
    start(job);
}

void PhotoLoader::adopt(const QString &path, std::unique_ptr<EarlyPicture> early)
{
    auto job = std::make_shared<Job>();
    job->path = path;
    job->early = std::move(early);
    start(job);
}

void PhotoLoader::abandonCurrent()
{
    if (m_current)
        m_current->abandon();
    m_current.reset();
    m_slowTimer.stop();
}

void PhotoLoader::start(const std::shared_ptr<Job> &job)
{
    abandonCurrent();
    m_current = job;
    // The thread holds its own shared reference, so an abandoned job stays alive until its run
    // returns.
    QThread *thread = QThread::create([job] { job->run(); });
    m_threads.push_back(thread);
    connect(thread, &QThread::finished, this, [this, thread, job] { finish(thread, job); });
    thread->start();
    m_slowTimer.start();
}

void PhotoLoader::finish(QThread *thread, const std::shared_ptr<Job> &job)
{
    // Removed before deleteLater, so the destructor never waits on or deletes this thread.
    m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), thread), m_threads.end());
    thread->deleteLater();
    // Pointer comparison: a job replaced by start, or dropped by abandonCurrent, no longer
    // matches.
    if (job != m_current)
        return; // abandoned: another picture was asked for since
    m_current.reset();
    m_slowTimer.stop();
    emit loaded(job->path, job->image, job->error);
}

} // namespace kalmora::maker
