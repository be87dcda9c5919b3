// Writing the picture as a PNG file through the one writer.
#include "host/common/png.h"
#include "host/disk/replace_file.h"

// Encodes the whole picture in memory first, so a picture that cannot be encoded leaves the file
// untouched. `pixels` must hold width x height bytes.
std::string write_indexed_png(const std::string& path, int width, int height, const uint8_t* pixels)
{
    std::string bytes;
    std::string fault = encode_indexed_png(width, height, pixels, bytes);
    if (fault.empty()) fault = replace_file(path, bytes, LinkAtTarget::replaced);
    return fault.empty() ? "" : "cannot write " + path + ": " + fault;
}

std::string write_png(const std::string& path, const RasterState& picture)
{
    // The rows lie back to back, so the first pixel's address serves for all.
    return write_indexed_png(path, screen_width, screen_height, &picture.pixels[0][0]);
}
