#pragma once
// Reading the photo named on the command line before the toolkit has started. The toolkit's image
// reader may only be used once the application object exists (its plugin loader shares state with
// the object's start-up), and making that object takes tens of milliseconds; the file is read
// meanwhile on a thread of its own, and a JPEG decoded there to the end with our own decoder (the
// one every way of opening a photo uses, see pictures/image_files.h), turned upright as its
// orientation tag says: the photo is decoded once.
//
// A file of another format is only read; the PhotoLoader decodes it with the toolkit's readers
// once the application exists. A file refused by the checks ends here with its reason.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>
#include <string>
#include <thread>

namespace kalmora::maker
{

class EarlyPicture
{
public:
    // Starts reading the file at `path` (as given, relative to the working folder); an empty path
    // starts nothing.
    explicit EarlyPicture(std::string path);
    // Abandons the reading and waits for the thread, which notices soon.
    ~EarlyPicture();
    EarlyPicture(const EarlyPicture &) = delete;
    EarlyPicture &operator=(const EarlyPicture &) = delete;

    const std::string &path() const { return m_path; }

    // What the early reading got: the picture (already as ReadInputImage gives it), or the reason
    // it was refused, or the file's bytes still to be decoded with the toolkit's readers.
    struct Outcome {
        QImage image;
        QString error;
        QByteArray undecoded; // not empty when the toolkit's readers must decode it
    };
    // Waits for the reading to end. Handed over once; later calls give an empty outcome.
    Outcome take();

    // Asks the reading to end as soon as it can; safe from any thread.
    void abandon() { m_abandoned.store(true); }
    const std::atomic<bool> *abandonedFlag() const { return &m_abandoned; }

private:
    void run();

    std::string m_path;
    std::atomic<bool> m_abandoned { false };
    Outcome m_outcome;
    std::thread m_thread;
};

} // namespace kalmora::maker
