/*
 * Draws on a grid of colours stored row by row from the top left, then turns it into the bytes of
 * a BMP or PNG file. Drawing calls end in Set, which drops pixels outside the picture, while the
 * encoders read through At, which has no bounds check, so their loops stay within width and
 * height. A PNG is built in layers: scanlines go into a zlib stream, and that goes into a chunk,
 * with a checksum at both levels. Integer arithmetic throughout keeps the result the same on
 * different machines.
 */
#include "Image.h"

#include <algorithm>
#include <array>

namespace assetgen {

Rgb Mix(Rgb a, Rgb b, int weight) {
  // Adding 128, half the divisor, rounds to the nearest value: halfway from 0 to 255 gives 32768 /
  // 256 = 128, where plain division would give 127.
  auto channel = [weight](int from, int to) {
    return std::uint8_t((from * (256 - weight) + to * weight + 128) / 256);
  };
  return Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

int Bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Masking with 3 repeats the matrix every four pixels and, unlike %, keeps the index in range
  // for negative coordinates: -1 becomes 3.
  return kMatrix[y & 3][x & 3];
}

std::uint32_t Speckle::Next() {
  // xorshift32: tiny, fast and the same on every machine.
  state_ ^= state_ << 13;
  // Shifts and xors turn zero into zero for good, which is why the constructor replaces a zero
  // seed with 1.
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

void Image::Set(int x, int y, Rgb colour) {
  if (Contains(x, y)) pixels_[std::size_t(y) * width_ + x] = colour;
}

void Image::FillRect(int x, int y, int w, int h, Rgb colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, colour);
}

void Image::DitheredRamp(int top, int bottom, const std::vector<Rgb>& stops) {
  if (stops.empty() || bottom <= top) return;
  // Counts the steps between the first and last rows, so the last row lands exactly on the final
  // stop. The minimum of 1 avoids dividing by zero in a one-row band.
  const int span = std::max(1, bottom - top - 1);
  const int segments = int(stops.size()) - 1;
  for (int y = top; y < bottom; ++y) {
    // Position along the ramp in sixteenths of a segment.
    const int position = segments == 0 ? 0 : (y - top) * segments * 16 / span;
    // The clamp keeps index + 1 a valid stop. With five stops the last row has position 64, so
    // index is 3 rather than 4 and fraction is 16, above all thresholds: the whole row takes stop
    // 4.
    const int index = std::min(position / 16, std::max(0, segments - 1));
    const int fraction = position - index * 16;
    for (int x = 0; x < width_; ++x) {
      // A fraction of 4 passes thresholds 0 to 3, so four pixels in each 4 x 4 cell take the next
      // stop.
      const bool upper = segments > 0 && Bayer(x, y) < fraction;
      const int stop = index + (upper ? 1 : 0);
      Set(x, y, stops[std::size_t(stop)]);
    }
  }
}

void Image::Stamp(const PixelMap& map, int x, int y, int scale) {
  for (std::size_t row = 0; row < map.rows.size(); ++row) {
    const std::string_view line = map.rows[row];
    for (std::size_t column = 0; column < line.size(); ++column) {
      const auto ink = std::find_if(map.legend.begin(), map.legend.end(),
                                    [&](const Ink& i) { return i.symbol == line[column]; });
      // Skipping leaves whatever was drawn beneath visible.
      if (ink == map.legend.end()) continue;
      FillRect(x + int(column) * scale, y + int(row) * scale, scale, scale, ink->colour);
    }
  }
}

Image Image::Enlarged(int scale) const {
  Image big(width_ * scale, height_ * scale);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) big.FillRect(x * scale, y * scale, scale, scale, At(x, y));
  return big;
}

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string Image::EncodeBmp() const {
  // Rounds the row length up to a multiple of four: 5 pixels take 15 bytes, and (15 + 3) & ~3
  // gives 16, one of them padding.
  const std::uint32_t stride = (std::uint32_t(width_) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * std::uint32_t(height_);
  const std::uint32_t headers = 14 + 40;
  std::string out;
  out.reserve(headers + imageSize);
  out += "BM";
  PutLittleEndian(out, headers + imageSize, 4);
  PutLittleEndian(out, 0, 4);  // reserved
  PutLittleEndian(out, headers, 4);
  PutLittleEndian(out, 40, 4);  // BITMAPINFOHEADER
  PutLittleEndian(out, std::uint32_t(width_), 4);
  PutLittleEndian(out, std::uint32_t(height_), 4);  // positive: rows run bottom-up
  PutLittleEndian(out, 1, 2);                       // planes
  PutLittleEndian(out, 24, 2);                      // bits per pixel
  PutLittleEndian(out, 0, 4);                       // BI_RGB, uncompressed
  PutLittleEndian(out, imageSize, 4);
  PutLittleEndian(out, 2835, 4);  // 72 dots per inch, in dots per metre
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 0, 4);  // colours used
  PutLittleEndian(out, 0, 4);  // important colours
  for (int y = height_ - 1; y >= 0; --y) {
    std::size_t written = 0;
    for (int x = 0; x < width_; ++x) {
      const Rgb p = At(x, y);
      out.push_back(char(p.b));
      out.push_back(char(p.g));
      out.push_back(char(p.r));
      written += 3;
    }
    for (; written < stride; ++written) out.push_back('\0');
  }
  return out;
}

namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xFF));
}

// The table holds the effect of each byte value on the reflected CRC-32 polynomial and is built
// once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::string_view bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : bytes) {
    // Reducing at each byte keeps both sums far from overflow. b adds up the successive values of
    // a, which makes the checksum depend on byte order.
    a = (a + c) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

// A zlib stream of stored deflate blocks, each at most 65535 bytes long.
std::string StoredZlib(std::string_view data) {
  constexpr std::size_t kMaxBlock = 65535;
  std::string out = "\x78\x01";  // deflate, 32 KiB window, no dictionary
  std::size_t at = 0;
  // The body runs at least once, so empty data still yields the final block that a deflate stream
  // must have. The 256 x 256 icon has 262400 scanline bytes: four full blocks and one of 260.
  do {
    const std::size_t length = std::min(kMaxBlock, data.size() - at);
    const bool last = at + length == data.size();
    out.push_back(last ? '\x01' : '\x00');
    PutLittleEndian(out, std::uint32_t(length), 2);
    // The format repeats the length with its bits inverted, so that a decoder can detect a damaged
    // block header.
    PutLittleEndian(out, std::uint32_t(~length & 0xFFFF), 2);
    out.append(data.substr(at, length));
    at += length;
  } while (at < data.size());
  PutBigEndian(out, Adler32(data));
  return out;
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, std::uint32_t(data.size()));
  // The checksum covers type and data but not the length, hence the joined copy.
  std::string body(type);
  body.append(data);
  out += body;
  PutBigEndian(out, Crc32(body));
}

}  // namespace

std::string Image::EncodePng(Rgb transparent) const {
  constexpr char kBitDepth = 8;
  constexpr char kRgba = 6;
  std::string header;
  PutBigEndian(header, std::uint32_t(width_));
  PutBigEndian(header, std::uint32_t(height_));
  header += {kBitDepth, kRgba, 0, 0, 0};  // deflate, adaptive filters, no interlace

  std::string scanlines;
  scanlines.reserve(std::size_t(height_) * (1 + std::size_t(width_) * 4));
  for (int y = 0; y < height_; ++y) {
    scanlines.push_back('\0');  // no filter
    for (int x = 0; x < width_; ++x) {
      const Rgb p = At(x, y);
      // Transparency is an exact colour match, so anything drawn in that colour also vanishes.
      scanlines += {char(p.r), char(p.g), char(p.b), p == transparent ? '\0' : '\xFF'};
    }
  }

  std::string out = "\x89PNG\r\n\x1A\n";
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(scanlines));
  PutChunk(out, "IEND", "");
  return out;
}

}  // namespace assetgen
