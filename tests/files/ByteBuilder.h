// Hand-writing file bytes in tests, field by field, as the format's layout
// describes them (independent of the writer under test).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fw::test {

class ByteBuilder {
 public:
  ByteBuilder& u8(int v) {
    b_ += static_cast<char>(static_cast<uint8_t>(v));
    return *this;
  }
  ByteBuilder& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<int>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  ByteBuilder& f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) u8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  ByteBuilder& zeros(size_t n) {
    b_.append(n, '\0');
    return *this;
  }
  ByteBuilder& raw(std::string_view s) {
    b_ += s;
    return *this;
  }
  // Length byte and characters.
  ByteBuilder& bytestr(std::string_view s) { return u8(static_cast<int>(s.size())).raw(s); }
  // Length byte, characters, padding to the width.
  ByteBuilder& shortstr(std::string_view s, size_t width) { return bytestr(s).zeros(width - s.size()); }
  // Integer (length + 1), length byte, characters.
  ByteBuilder& prefixed(std::string_view s) { return i32(static_cast<int32_t>(s.size() + 1)).bytestr(s); }
  // The 31-byte header block.
  ByteBuilder& header(std::string_view s) { return shortstr(s, 30); }

  const std::string& str() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  std::string b_;
};

}  // namespace fw::test
