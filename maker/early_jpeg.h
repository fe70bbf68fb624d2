#pragma once
// Decoding a JPEG photo before the toolkit has started. The toolkit's image reader may only be used
// once the application object exists (its plugin loader shares state with the object's start-up), and
// making that object takes tens of milliseconds; a photo named on the command line is decoded
// meanwhile with the JPEG library itself, on a thread of its own.
//
// Only the plain cases are decoded here, those in which the toolkit's reader gives the very same
// pixels: a JPEG in greys, YCbCr or RGB, decoded without a single warning of the library, within
// the process's image allocation limit. Anything else (another format, CMYK, a damaged or cut file)
// ends with no picture, and the caller reads the file the usual way, which also tells the user why
// it cannot be read.

#include <QImage>
#include <memory>
#include <string>
#include <thread>

namespace kalmora::maker
{

class EarlyJpeg
{
public:
    // Starts decoding the file at `path` (as given, relative to the working folder); an empty path
    // starts nothing.
    explicit EarlyJpeg(std::string path);
    ~EarlyJpeg();
    EarlyJpeg(const EarlyJpeg &) = delete;
    EarlyJpeg &operator=(const EarlyJpeg &) = delete;

    const std::string &path() const { return m_path; }

    // Waits for the decoding to end: the picture in 32-bit RGB, or a null image (see above). The
    // picture is handed over once; later calls give a null image.
    QImage take();

    struct Pixels;

private:
    std::string m_path;
    std::unique_ptr<Pixels> m_pixels;
    std::thread m_thread;
};

} // namespace kalmora::maker
