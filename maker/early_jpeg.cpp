/*
 * Reads a picture on a thread of its own. A JPEG is decoded there, and any other file is kept as
 * raw bytes. take() joins the thread before it hands over the outcome, and the destructor sets the
 * abandon flag before it joins.
 */
#include "early_jpeg.h"

#include "image_loading.h"
#include "pictures/image_files.h"

#include <QFile>
#include <utility>

namespace kalmora::maker
{

EarlyPicture::EarlyPicture(std::string path)
    : m_path(std::move(path))
{
    if (!m_path.empty())
        m_thread = std::thread(&EarlyPicture::run, this);
}

EarlyPicture::~EarlyPicture()
{
    abandon();
    // Not joinable when an empty path started no thread, or when take() has already joined it.
    if (m_thread.joinable())
        m_thread.join();
}

void EarlyPicture::run()
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(m_path));
    QByteArray bytes;
    // A failure leaves its reason in m_outcome.error. m_outcome is written only by this thread and
    // read only after a join, so it needs no lock.
    if (!platform::ReadPictureBytes(path, &bytes, &m_outcome.error, &m_abandoned))
        return;
    if (!platform::IsJpegData(bytes)) {
        m_outcome.undecoded = std::move(bytes);
        return;
    }
    m_outcome.image = OpaqueInputImage(platform::DecodePictureBytes(path, bytes, &m_outcome.error, &m_abandoned));
}

EarlyPicture::Outcome EarlyPicture::take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::exchange(m_outcome, Outcome());
}

} // namespace kalmora::maker
