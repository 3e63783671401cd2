// Hand-made DEFLATE streams for tests: a bit writer in RFC 1951 order (data
// fields least significant bit first, Huffman codes most significant bit
// first) and the fixed-Huffman codes.
#pragma once

#include <cstdint>
#include <vector>

class DeflateBits {
public:
    // A field of n bits, least significant first.
    void Bits(uint32_t value, unsigned n) {
        for (unsigned i = 0; i < n; ++i)
            Bit((value >> i) & 1);
    }
    // A Huffman code of n bits, most significant first.
    void Code(uint32_t code, unsigned n) {
        for (unsigned i = n; i-- > 0;)
            Bit((code >> i) & 1);
    }
    // Fixed-Huffman literal/length symbol 0..287.
    void FixedSymbol(unsigned sym) {
        if (sym < 144)
            Code(0x30 + sym, 8);
        else if (sym < 256)
            Code(0x190 + sym - 144, 9);
        else if (sym < 280)
            Code(sym - 256, 7);
        else
            Code(0xC0 + sym - 280, 8);
    }
    // Fixed-Huffman distance symbol 0..31.
    void FixedDistance(unsigned sym) { Code(sym, 5); }
    // Pads to a byte boundary.
    void Align() {
        while (m_nbits != 0)
            Bit(0);
    }
    const std::vector<uint8_t>& bytes() {
        if (m_nbits != 0) {
            m_bytes.push_back(m_acc);
            m_acc = 0;
            m_nbits = 0;
        }
        return m_bytes;
    }

private:
    void Bit(unsigned b) {
        m_acc |= static_cast<uint8_t>(b << m_nbits);
        if (++m_nbits == 8) {
            m_bytes.push_back(m_acc);
            m_acc = 0;
            m_nbits = 0;
        }
    }
    std::vector<uint8_t> m_bytes;
    uint8_t m_acc = 0;
    unsigned m_nbits = 0;
};
