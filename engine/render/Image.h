#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA rows, top row first.
class Image {
public:
    // PNG (the format is picked by the data's signature, not by the name); false for anything unreadable.
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithImageFile(const std::string& fullPath);
    // Copies width x height x 4 bytes.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::vector<uint8_t>& getData() const { return m_data; }
    std::vector<uint8_t>& getData() { return m_data; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    void premultiplyAlpha();

    static bool writePNG(const std::string& path, const uint8_t* rgba, int width, int height);
    bool saveToFile(const std::string& path) const {
        return writePNG(path, m_data.data(), m_width, m_height);
    }

    // Decoded pictures larger than this on a side are refused.
    static constexpr int kMaxSide = 8192;

private:
    int m_width = 0, m_height = 0;
    bool m_premultiplied = false;
    std::vector<uint8_t> m_data;
};

}  // namespace engine
