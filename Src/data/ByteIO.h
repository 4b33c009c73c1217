// The one place that reads and writes little-endian values of file and network
// images. Every read checks the end and latches the first failure, so a parser can
// read a whole block and test once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class ByteReader {
  public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    ByteReader(const void* data, size_t size) : m_bytes(static_cast<const uint8_t*>(data), size) {}

    bool ok() const { return m_ok; }
    size_t pos() const { return m_pos; }
    size_t size() const { return m_bytes.size(); }
    size_t remaining() const { return m_ok ? m_bytes.size() - m_pos : 0; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    void fail() { m_ok = false; }

    uint8_t u8() { return uint8_t(read(1)); }
    uint16_t u16() { return uint16_t(read(2)); }
    uint32_t u32() { return uint32_t(read(4)); }
    int8_t i8() { return int8_t(u8()); }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }

    // Copies n raw bytes; on a short read the destination is zero-filled. With n 0
    // the destination may be null (an empty text line has no buffer).
    bool bytes(void* out, size_t n)
    {
        if (!take(n)) {
            if (n) std::memset(out, 0, n);
            return false;
        }
        if (n) std::memcpy(out, m_bytes.data() + m_pos - n, n);
        return true;
    }
    // A packed record read whole, as its bytes stand in the file.
    template <typename T> bool record(T& out)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return bytes(&out, sizeof(T));
    }
    bool skip(size_t n) { return take(n); }
    // A view of the next n bytes (empty on a short read).
    std::span<const uint8_t> view(size_t n)
    {
        if (!take(n)) return {};
        return m_bytes.subspan(m_pos - n, n);
    }
    bool seek(size_t pos)
    {
        if (!m_ok || pos > m_bytes.size()) return m_ok = false;
        m_pos = pos;
        return true;
    }

  private:
    bool take(size_t n)
    {
        if (!m_ok || n > m_bytes.size() - m_pos) return m_ok = false;
        m_pos += n;
        return true;
    }
    uint64_t read(size_t n)
    {
        if (!take(n)) return 0;
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= uint64_t(m_bytes[m_pos - n + i]) << (8 * i);
        return v;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

class ByteWriter {
  public:
    void u8(uint8_t v) { m_out.push_back(v); }
    void u16(uint16_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void i16(int16_t v) { put(uint16_t(v), 2); }
    void i32(int32_t v) { put(uint32_t(v), 4); }
    void bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_out.insert(m_out.end(), p, p + n);
    }
    template <typename T> void record(const T& in)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&in, sizeof(T));
    }
    void zeros(size_t n) { m_out.insert(m_out.end(), n, 0); }
    // Writes a fixed-width name field: the text, cut to width - 1, then zeros.
    void name(const char* text, size_t width)
    {
        size_t n = text ? strnlen(text, width - 1) : 0;
        bytes(text, n);
        m_out.insert(m_out.end(), width - n, 0);
    }
    const std::vector<uint8_t>& data() const { return m_out; }
    std::vector<uint8_t>& data() { return m_out; }
    size_t size() const { return m_out.size(); }

  private:
    void put(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_out.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t> m_out;
};
