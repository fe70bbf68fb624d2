#include "image_scale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtConcurrent/QtConcurrentRun>

namespace kalmora::maker
{

QSize ScaledCanvasTwips(int scale, int loadedWidth, int loadedHeight)
{
    // 64 bits: a scale times a large photo's size in twips passes the 32-bit range.
    const auto scaled = [scale](int size) { return static_cast<int>(static_cast<long long>(scale) * size / 100); };
    return QSize(scaled(loadedWidth), scaled(loadedHeight));
}

namespace
{
QImage SmoothScale(const QImage &source, QSize size)
{
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Posted below the priority of the toolkit's repaint requests (Qt::LowEventPriority), so that the
// event loop paints what was changed before the worker starts.
const QEvent::Type kStartEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
constexpr int kAfterRepaints = Qt::LowEventPriority - 1;
} // namespace

SmoothScaler::SmoothScaler(QObject *parent)
    : QObject(parent)
{
}

SmoothScaler::~SmoothScaler()
{
    // The worker holds its own copies of the pixels; waiting only keeps a scale that nobody will
    // see from running on after the window is gone. A scale not yet begun may run in this thread
    // while it waits, and its ending would come back here at once: by then it is nobody's, and
    // the window that asked for it may be half destroyed.
    m_wanted.reset();
    const bool running = m_running != 0;
    m_running = 0;
    blockSignals(true);
    if (running)
        m_future.waitForFinished();
}

void SmoothScaler::request(const QImage &source, QSize size)
{
    request([source, size] { return SmoothScale(source, size); });
}

void SmoothScaler::request(std::function<QImage()> make)
{
    m_wanted = Job { std::move(make), ++m_generation };
    if (m_running || m_startQueued)
        return;
    // Started from the event loop once the repaint that shows the quick picture is done: the
    // scale's threads then do not compete with that repaint for the processors.
    m_startQueued = true;
    QCoreApplication::postEvent(this, new QEvent(kStartEvent), kAfterRepaints);
}

void SmoothScaler::customEvent(QEvent *event)
{
    if (event->type() != kStartEvent)
        return QObject::customEvent(event);
    m_startQueued = false;
    if (m_wanted && !m_running)
        start(*m_wanted);
}

void SmoothScaler::cancel()
{
    m_wanted.reset();
}

void SmoothScaler::start(const Job &job)
{
    m_running = job.generation;
    m_future = QtConcurrent::run(job.make);
    // Back on this object's thread; dropped with the object.
    m_future.then(this, [this, generation = job.generation](const QImage &image) { done(generation, image); });
}

void SmoothScaler::done(quint64 generation, const QImage &image)
{
    // finish() took this scale's result already.
    if (generation != m_running)
        return;
    m_running = 0;
    if (!m_wanted)
        return;
    if (m_wanted->generation != generation) {
        start(*m_wanted); // the scale asked for meanwhile
        return;
    }
    m_wanted.reset();
    emit scaled(image);
}

QImage SmoothScaler::finish()
{
    if (!m_wanted)
        return {};
    const Job job = *m_wanted;
    m_wanted.reset();
    if (m_running == job.generation) {
        m_future.waitForFinished();
        m_running = 0;
        return m_future.result();
    }
    // An older scale still runs: it is dropped when it ends, and this one made here.
    return job.make();
}

} // namespace kalmora::maker
