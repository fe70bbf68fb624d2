#pragma once
// Reading an input picture file, and the loader that does it away from the windows.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace kalmora::maker
{

class EarlyPicture;

// The picture of the file at `path`, upright as its orientation tag says, in any format the image
// plugins read, opaque in 32-bit RGB. On failure a null image and, in `error`, the reason.
// `abandoned`, when given, ends the reading early (with a null image) once it is set.
QImage ReadInputImage(const QString &path, QString *error, const std::atomic<bool> *abandoned = nullptr);

// A decoded picture as the maker uses it: 32-bit RGB, a transparent one shown on white.
QImage OpaqueInputImage(QImage image);

// The path up to and including its last separator ("/" or "\"); empty when it has none.
QString FolderOfPath(const QString &path);

// Decodes input pictures on threads of their own, one at a time as far as the windows see: a
// picture asked for while another is still decoding abandons that one, whose result is dropped.
// The result arrives by `loaded` in the thread that owns the loader. A decoding that takes longer
// than kSlowAfterMs is announced by `slow` (for a busy pointer and a caption), and `loaded` always
// follows. Destroying the loader abandons what is decoding and waits for its thread, which ends
// soon: reading and JPEG decoding poll the abandonment.
class PhotoLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSlowAfterMs = 500;

    explicit PhotoLoader(QObject *parent = nullptr);
    ~PhotoLoader() override;

    void load(const QString &path);
    void setSlowAfter(int ms) { m_slowTimer.setInterval(ms); }
    // Takes over the reading started before the toolkit (main.cpp) for the picture at `path`.
    void adopt(const QString &path, std::unique_ptr<EarlyPicture> early);
    // Whether a picture is being decoded (its `loaded` has not been emitted yet).
    bool busy() const { return m_current != nullptr; }

signals:
    void slow(const QString &path);
    void loaded(const QString &path, const QImage &image, const QString &error);

private:
    struct Job;
    void start(const std::shared_ptr<Job> &job);
    void finish(QThread *thread, const std::shared_ptr<Job> &job);
    void abandonCurrent();

    std::shared_ptr<Job> m_current;
    std::vector<QThread *> m_threads;
    QTimer m_slowTimer;
};

} // namespace kalmora::maker
