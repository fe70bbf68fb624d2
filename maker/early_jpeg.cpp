#include "early_jpeg.h"

#include "platform/image_files.h"

#include <QtGlobal>

#include <csetjmp>
#include <cstdint>
#include <cstdio> // the JPEG library's header needs FILE
#include <cstdlib>
#include <fcntl.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kalmora::maker
{

struct EarlyJpeg::Pixels {
    unsigned char *data = nullptr; // malloc'ed, 4 bytes a pixel, no padding
    int width = 0;
    int height = 0;
};

namespace
{

// The library reports errors by calling error_exit, which must not return: it jumps back into
// Decode. Warnings (corrupt data, a premature end) are counted in num_warnings and not printed.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void Quiet(j_common_ptr) { }

// The toolkit's 32-bit RGB is 0xffRRGGBB in memory order of the machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_XRGB;
#endif

bool Decodable(const jpeg_decompress_struct &info)
{
    const bool colours
        = (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) && info.num_components == 3;
    const bool greys = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    const std::uint64_t bytes = std::uint64_t(info.image_width) * info.image_height * 4;
    return (colours || greys) && info.image_width > 0 && info.image_height > 0
        && bytes <= std::uint64_t(platform::kImageAllocationLimitMiB) * 1024 * 1024;
}

// Plain C from here to the end of the decoding: a longjmp skips no destructor.
void DecodeMapped(const unsigned char *bytes, std::size_t size, EarlyJpeg::Pixels *out)
{
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    errors.base.output_message = Quiet;
    unsigned char *volatile pixels = nullptr;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && Decodable(info)) {
            info.out_color_space = kRgb32;
            jpeg_start_decompress(&info);
            const std::size_t stride = std::size_t(info.output_width) * 4;
            pixels = static_cast<unsigned char *>(std::malloc(stride * info.output_height));
            if (pixels) {
                while (info.output_scanline < info.output_height) {
                    JSAMPROW row = pixels + stride * info.output_scanline;
                    jpeg_read_scanlines(&info, &row, 1);
                }
                jpeg_finish_decompress(&info);
                if (errors.base.num_warnings == 0) {
                    out->data = pixels;
                    out->width = int(info.output_width);
                    out->height = int(info.output_height);
                    pixels = nullptr;
                }
            }
        }
    }
    jpeg_destroy_decompress(&info); // also after a failed create: it only frees what was made
    std::free(pixels);
}

void Decode(const std::string &path, EarlyJpeg::Pixels *out)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {
    };
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 4;
    void *mapped
        = regular ? ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
    ::close(descriptor);
    if (mapped == MAP_FAILED)
        return;
    const auto *bytes = static_cast<const unsigned char *>(mapped);
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        DecodeMapped(bytes, std::size_t(status.st_size), out);
    ::munmap(mapped, std::size_t(status.st_size));
}

} // namespace

EarlyJpeg::EarlyJpeg(std::string path)
    : m_path(std::move(path))
    , m_pixels(std::make_unique<Pixels>())
{
    if (!m_path.empty())
        m_thread = std::thread(Decode, m_path, m_pixels.get());
}

EarlyJpeg::~EarlyJpeg()
{
    if (m_thread.joinable())
        m_thread.join();
    std::free(m_pixels->data);
}

QImage EarlyJpeg::take()
{
    if (m_thread.joinable())
        m_thread.join();
    if (!m_pixels->data)
        return QImage();
    unsigned char *data = std::exchange(m_pixels->data, nullptr);
    return QImage(
        data, m_pixels->width, m_pixels->height, qsizetype(m_pixels->width) * 4, QImage::Format_RGB32,
        [](void *pixels) { std::free(pixels); }, data);
}

} // namespace kalmora::maker
