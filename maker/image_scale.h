#pragma once
// The input image drawn at the scale chosen in the settings dialog.

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

namespace kalmora::maker
{

// 100, 90, ... 10 percent for the scale list's index 0 to 9.
inline int ScaleOfIndex(int index)
{
    return 100 - 10 * index;
}

// The canvas size in twips at `scale` percent: scale × loaded size integer-divided by 100 (cut
// toward zero), for width and height alike.
QSize ScaledCanvasTwips(int scale, int loadedWidth, int loadedHeight);

// The smooth scale of the whole picture, made on a worker thread: on a 24-megapixel photo it takes
// several frames, during which the windows must go on answering. One scale runs at a time; a
// request made while one runs waits, and a newer request replaces the waiting one, so a quick
// series of scale steps costs at most the running scale and the last one. Only the result of the
// latest request is ever delivered. The same worker makes any other picture too costly to make
// within a frame (the preview composed from a selection of millions of pixels).
//
// A request starts on the worker only after the repaints posted before it have been done: the
// window shows the quick picture first, without the worker's threads competing with it.
class SmoothScaler : public QObject
{
    Q_OBJECT
public:
    explicit SmoothScaler(QObject *parent = nullptr);
    ~SmoothScaler() override;

    // Asks for `source` smoothly scaled to `size` (not empty, not the source's own size).
    void request(const QImage &source, QSize size);
    // Asks for the picture `make` returns; `make` runs on the worker, or on this thread in finish().
    void request(std::function<QImage()> make);
    // Forgets the latest request: nothing is delivered for it.
    void cancel();
    // Whether a request waits for its result.
    bool pending() const { return m_wanted.has_value(); }
    // The latest request's result now, waited for or made on this thread; a null image when
    // nothing is pending. Nothing is delivered for it afterwards.
    QImage finish();

protected:
    void customEvent(QEvent *event) override;

signals:
    // The result of the latest request.
    void scaled(const QImage &image);

private:
    struct Job {
        std::function<QImage()> make;
        quint64 generation = 0;
    };
    void start(const Job &job);
    void done(quint64 generation, const QImage &image);

    std::optional<Job> m_wanted;
    quint64 m_generation = 0;
    quint64 m_running = 0; // generation of the scale on the worker, 0 when none runs
    bool m_startQueued = false;
    QFuture<QImage> m_future;
};

} // namespace kalmora::maker
