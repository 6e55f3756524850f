/*
 * Builds in memory the files of a download server: a line of text split by semicolons, a counted
 * list of sizes and a zip archive. ZipArchive lets libzip write into a growing buffer and copies
 * the finished archive out, and much of its code settles who frees that buffer on each way out.
 */
#include "tools/lib/PatchWriter.h"

#include <zip.h>

#include <cstdio>

#include "tools/lib/ByteWriter.h"

namespace testsupport {

std::string CdnInfoText(const std::string& label, const std::string& host, const std::string& page) {
    return label + ";" + host + ";-;" + page + ";";
}

std::vector<uint8_t> PatchListBytes(const std::vector<int32_t>& sizes) {
    std::vector<uint8_t> list;
    Put<uint32_t>(list, static_cast<uint32_t>(sizes.size()));
    for (int32_t size : sizes) Put<int32_t>(list, size);
    return list;
}

bool ZipArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                std::vector<uint8_t>& out) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        if (src) zip_source_free(src);
        return false;
    }
    // The opened archive owns src and lets go of it on close or discard. This extra reference
    // keeps the buffer alive for reading back, so each later exit frees src once.
    zip_source_keep(src);
    for (const auto& [name, bytes] : files) {
        // The bytes are not copied here; libzip reads them in zip_close, so files must stay
        // unchanged until then.
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        // A name given twice replaces the earlier entry. Once added, s belongs to the archive;
        // after a failure it is still ours to free.
        zip_int64_t i = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            zip_discard(za);
            zip_source_free(src);
            return false;
        }
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(i), 1577836800, 0);  // 2020-01-01
    }
    // A failed close leaves the archive open, so it has to be discarded.
    if (zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    bool ok = zip_source_open(src) == 0;
    if (ok) {
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        out.resize(static_cast<size_t>(size < 0 ? 0 : size));
        ok = size >= 0 && zip_source_read(src, out.data(), out.size()) == size;
        zip_source_close(src);
    }
    zip_source_free(src);
    return ok;
}

}  // namespace testsupport
