#include "pictures/jpeg_decoding.h"

#include "pictures/image_files.h"

#include <QtEndian>
#include <QtGlobal>

#include <csetjmp>
#include <cstdint>
#include <cstdio> // the JPEG library's header needs FILE
#include <cstring>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <vector>

namespace kalmora::platform
{

namespace
{

// The library reports errors by calling error_exit, which must not return: it jumps back into
// the decoding with the outcome set. Warnings arrive at emit_message with level -1; those that
// say the data is damaged end the decoding the same way.
struct Decoder {
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    const std::atomic<bool> *abandoned = nullptr;
    JpegOutcome failure = JpegOutcome::Damaged;
    char detail[JMSG_LENGTH_MAX] = {};
};

Decoder *DecoderOf(j_common_ptr info)
{
    return reinterpret_cast<Decoder *>(info->client_data);
}

[[noreturn]] void Fail(j_common_ptr info, JpegOutcome outcome)
{
    Decoder *decoder = DecoderOf(info);
    decoder->failure = outcome;
    std::longjmp(decoder->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info)
{
    Decoder *decoder = DecoderOf(info);
    (*info->err->format_message)(info, decoder->detail);
    const int code = info->err->msg_code;
    // Backing store is what the library asks for when its whole-image buffers pass the limit.
    Fail(info,
        code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY || code == JERR_IMAGE_TOO_BIG
                || code == JERR_WIDTH_OVERFLOW
            ? JpegOutcome::TooLarge
            : JpegOutcome::Damaged);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    const int code = info->err->msg_code;
    // Harmless oddities of headers that every reader passes over; every other warning is damage.
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC)
        return;
    (*info->err->format_message)(info, DecoderOf(info)->detail);
    Fail(info, JpegOutcome::Damaged);
}

void OnProgress(j_common_ptr info)
{
    Decoder *decoder = DecoderOf(info);
    if (decoder->abandoned && decoder->abandoned->load(std::memory_order_relaxed))
        Fail(info, JpegOutcome::Abandoned);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        Fail(info, JpegOutcome::TooManyScans);
}

// The orientation entry (tag 0x0112) of the first directory of an Exif segment's payload, 1 when
// it is missing or invalid.
int ExifOrientation(const unsigned char *data, unsigned length)
{
    if (length < 6 + 8 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char *tiff = data + 6;
    const std::size_t size = length - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    const auto u16 = [&](std::size_t at) {
        return little ? qFromLittleEndian<quint16>(tiff + at) : qFromBigEndian<quint16>(tiff + at);
    };
    const auto u32 = [&](std::size_t at) {
        return little ? qFromLittleEndian<quint32>(tiff + at) : qFromBigEndian<quint32>(tiff + at);
    };
    const std::size_t directory = u32(4);
    if (directory > size || size - directory < 2)
        return 1;
    const std::size_t count = u16(directory);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        if (entry > size || size - entry < 12)
            return 1;
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            const int value = u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

int SavedOrientation(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6
            && std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return ExifOrientation(marker->data, marker->data_length);
    }
    return 1;
}

// The toolkit's 32-bit RGB is 0xffRRGGBB in the machine's byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_XRGB;
#endif

// Where the pixel (x, y) of a `width` x `height` picture as stored goes once it is turned as the
// orientation says (the Exif numbering: 2 mirrored, 3 half a turn, 4 flipped, 5 transposed,
// 6 a quarter turn right, 7 transversed, 8 a quarter turn left).
struct Placement {
    int originX, originY; // where the stored row's first pixel goes
    qsizetype stepPerPixel; // in pixels of the turned picture's memory
};

Placement RowPlacement(int orientation, int y, int width, int height)
{
    switch (orientation) {
    case 2:
        return { width - 1, y, -1 };
    case 3:
        return { width - 1, height - 1 - y, -1 };
    case 4:
        return { 0, height - 1 - y, 1 };
    case 5:
        return { y, 0, 0 };
    case 6:
        return { height - 1 - y, 0, 0 };
    case 7:
        return { height - 1 - y, width - 1, 0 };
    case 8:
        return { y, width - 1, 0 };
    default:
        return { 0, y, 1 };
    }
}

// Puts one decoded row (32-bit RGB, or CMYK as Adobe writes it, inverted) into the turned picture.
void PlaceRow(QImage &target, const unsigned char *row, bool cmyk, int orientation, int y, int width, int height)
{
    const Placement place = RowPlacement(orientation, y, width, height);
    const qsizetype line = target.bytesPerLine() / 4;
    auto *pixels = reinterpret_cast<QRgb *>(target.bits());
    QRgb *at = pixels + place.originY * line + place.originX;
    // Along a stored row the turned picture is walked along a row (step ±1) or a column (±line).
    const qsizetype step
        = place.stepPerPixel != 0 ? place.stepPerPixel : (orientation == 5 || orientation == 6 ? line : -line);
    for (int x = 0; x < width; ++x, at += step) {
        const unsigned char *in = row + 4 * x;
        if (cmyk) {
            const int k = in[3];
            *at = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
        } else {
            std::memcpy(at, in, 4);
            *at |= 0xff000000u;
        }
    }
}

// Whether the entropy-coded data left after the header can describe the picture at all: with
// Huffman codes every block of the first component takes at least one bit. (Arithmetic coding
// has no such floor; its buffers are bounded by the memory limit alone.)
bool DataCanHoldPicture(const jpeg_decompress_struct &info)
{
    if (info.arith_code)
        return true;
    const jpeg_component_info &first = info.comp_info[0];
    const std::uint64_t blocks = std::uint64_t(first.width_in_blocks) * first.height_in_blocks;
    return blocks <= std::uint64_t(info.src->bytes_in_buffer) * 8;
}

// A progressive file must have brought every coefficient of every component to full precision;
// a file cut between two scans (and given an end marker) decodes without a warning otherwise.
bool ProgressionComplete(const jpeg_decompress_struct &info)
{
    if (!info.progressive_mode || !info.coef_bits)
        return true;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

// Plain C from setjmp to the end: a longjmp skips no destructor. Everything that must be freed
// lives in `out` or in the library's own pools.
void Run(QByteArrayView data, Decoder &decoder, JpegDecoding &out, std::vector<unsigned char> &row)
{
    jpeg_decompress_struct info {};
    info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = OnError;
    decoder.errors.emit_message = OnMessage;
    decoder.progress.progress_monitor = OnProgress;
    if (setjmp(decoder.jump) == 0) {
        jpeg_create_decompress(&info);
        info.client_data = &decoder;
        info.progress = &decoder.progress;
        info.mem->max_memory_to_use = long(kImageAllocationLimitMiB) * 1024 * 1024;
        jpeg_mem_src(
            &info, reinterpret_cast<const unsigned char *>(data.data()), static_cast<unsigned long>(data.size()));
        jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&info, TRUE);
        out.claimed = QSize(int(info.image_width), int(info.image_height));
        const std::uint64_t bytes = std::uint64_t(info.image_width) * info.image_height * 4;
        const bool cmyk
            = info.num_components == 4 && (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK);
        const bool colours
            = info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
        const bool greys = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
        if (!cmyk && !colours && !greys) {
            out.outcome = JpegOutcome::Unsupported;
        } else if (bytes > std::uint64_t(kImageAllocationLimitMiB) * 1024 * 1024) {
            out.outcome = JpegOutcome::TooLarge;
        } else if (!DataCanHoldPicture(info)) {
            out.outcome = JpegOutcome::Damaged;
        } else {
            info.out_color_space = cmyk ? JCS_CMYK : kRgb32;
            jpeg_start_decompress(&info);
            const int width = int(info.output_width);
            const int height = int(info.output_height);
            const int orientation = SavedOrientation(info);
            const bool turned = orientation >= 5;
            out.image = QImage(turned ? height : width, turned ? width : height, QImage::Format_RGB32);
            if (out.image.isNull()) {
                out.outcome = JpegOutcome::TooLarge;
            } else {
                // Upright colour rows go straight into the picture; the rest through one row.
                const bool direct = orientation == 1 && !cmyk;
                if (!direct)
                    row.resize(std::size_t(width) * 4);
                while (info.output_scanline < info.output_height) {
                    const int y = int(info.output_scanline);
                    JSAMPROW target = direct ? out.image.scanLine(y) : row.data();
                    jpeg_read_scanlines(&info, &target, 1);
                    if (!direct)
                        PlaceRow(out.image, row.data(), cmyk, orientation, y, width, height);
                }
                const bool complete = ProgressionComplete(info);
                jpeg_finish_decompress(&info);
                out.outcome = complete ? JpegOutcome::Decoded : JpegOutcome::Damaged;
            }
        }
    } else {
        out.outcome = decoder.failure;
    }
    jpeg_destroy_decompress(&info); // also after a failed create: it only frees what was made
}

} // namespace

JpegDecoding DecodeJpeg(QByteArrayView data, const std::atomic<bool> *abandoned)
{
    JpegDecoding out;
    Decoder decoder;
    decoder.abandoned = abandoned;
    std::vector<unsigned char> row;
    Run(data, decoder, out, row);
    out.detail = QString::fromLatin1(decoder.detail);
    if (out.outcome != JpegOutcome::Decoded)
        out.image = QImage();
    return out;
}

} // namespace kalmora::platform
