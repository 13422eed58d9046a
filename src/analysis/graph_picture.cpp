/*
 * Turns a rendered chart image into the bytes of a JPEG file without touching the disk.
 * SavedPictureColors remaps the pixels, and EncodeJpeg checks the size, converts to packed RGB and
 * hands the rows to EncodeRows, which drives libjpeg. A fatal libjpeg error leaves through
 * JpegErrorExit and a longjmp back into EncodeRows, and its text then reaches the caller through
 * the error argument.
 */
#include "analysis/graph_picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace analyzer {

QImage SavedPictureColors(const QImage& chart) {
    QImage out = chart.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < out.height(); ++y) {
        // Rows are fetched one by one because QImage pads each to a multiple of 4 bytes: 5 pixels
        // take 15 bytes but occupy 16.
        uchar* p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, p += 3) {
            // All three channels are read before any is written, since red and blue swap places.
            // Pure red (255, 0, 0) becomes (255, 255, 0).
            const uchar red = p[0];
            const uchar green = p[1];
            const uchar blue = p[2];
            p[0] = static_cast<uchar>(255 - blue);
            p[1] = static_cast<uchar>(255 - green);
            p[2] = static_cast<uchar>(255 - red);
        }
    }
    return out;
}

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// encoder with the library's message.
struct JpegErrorManager {
    // Must stay the first member: JpegErrorExit casts the jpeg_error_mgr pointer held by libjpeg
    // back to the whole structure.
    jpeg_error_mgr base;
    std::jmp_buf resume;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->resume, 1);
}

// Everything between setjmp and a possible longjmp is plain data, so jumping out leaks
// nothing but what jpeg_destroy_compress and free release below.
bool EncodeRows(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size,
                char* message) {
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    // Set before jpeg_create_compress, which can already report a fatal error; the default handler
    // would end the process.
    errors.base.error_exit = JpegErrorExit;
    if (setjmp(errors.resume) != 0) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // No chroma subsampling: thin coloured lines keep their colour.
    for (int c = 0; c < info.num_components; ++c) {
        // Has to follow jpeg_set_defaults, which fills comp_info with its own sampling factors.
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality, QString* error) {
    if (image.isNull() || image.width() > JPEG_MAX_DIMENSION ||
        image.height() > JPEG_MAX_DIMENSION) {
        if (error != nullptr) {
            *error = QStringLiteral("Изображение не может быть записано в формате JPEG.");
        }
        return {};
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // A null buffer and zero size make jpeg_mem_dest allocate the output with malloc, hence the
    // free below, after QByteArray has taken its copy.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = EncodeRows(rgb, quality, &buffer, &size, message);
    QByteArray bytes;
    if (ok) {
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    } else if (error != nullptr) {
        *error = QString::fromLocal8Bit(message);
    }
    std::free(buffer);
    return bytes;
}

} // namespace analyzer
