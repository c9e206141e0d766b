// Bounded little-endian reading and writing of the score format's fields.
//
// The reader never trusts the input: every read checks what is left and a
// read past the end throws DamagedFile, which the loaders turn into the
// "damaged file" answer at their edge.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fw::files {

struct DamagedFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(std::string_view s)
      : data_(reinterpret_cast<const uint8_t*>(s.data())), size_(s.size()) {}

  size_t Position() const { return pos_; }
  size_t Reste() const { return size_ - pos_; }
  bool Fin() const { return pos_ >= size_; }

  uint8_t Octet() {
    Exiger(1);
    return data_[pos_++];
  }
  int8_t OctetSigne() { return static_cast<int8_t>(Octet()); }
  int32_t Entier() {
    Exiger(4);
    uint32_t v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
                 static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  double Reel() {
    Exiger(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | data_[pos_ + i];
    pos_ += 8;
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
  // n raw bytes.
  std::string_view Octets(size_t n) {
    Exiger(n);
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  void Sauter(size_t n) { Exiger(n), pos_ += n; }

  // Throws unless n more bytes are there; also the way to check a count
  // against what the rest of the file could hold before acting on it.
  void Exiger(size_t n) const {
    if (n > size_ - pos_) throw DamagedFile("the file ends inside a record");
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class ByteWriter {
 public:
  void Octet(uint8_t v) { out_ += static_cast<char>(v); }
  void OctetSigne(int8_t v) { Octet(static_cast<uint8_t>(v)); }
  void Entier(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) Octet(static_cast<uint8_t>(u >> (8 * i)));
  }
  void Reel(double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) Octet(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Octets(std::string_view s) { out_ += s; }
  void Zeros(size_t n) { out_.append(n, '\0'); }

  std::string& Donnees() { return out_; }
  size_t Taille() const { return out_.size(); }

 private:
  std::string out_;
};

}  // namespace fw::files
