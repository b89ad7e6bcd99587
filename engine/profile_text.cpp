// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/profile_text.h"

#include <cstring>

namespace ringwald::engine {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;  // \t \n \v \f \r
}

constexpr unsigned DecimalDigit(char c) { return static_cast<unsigned char>(c - '0'); }

constexpr unsigned HexDigit(char c) {
  if (DecimalDigit(c) < 10) return DecimalDigit(c);
  const unsigned lower = static_cast<unsigned char>((c | 0x20) - 'a');
  return lower < 6 ? lower + 10 : 99;
}

// Below this magnitude one more digit of any base cannot pass the signed 64-bit range.
constexpr std::uint64_t kSafeMagnitude = std::uint64_t{1} << 59;
constexpr std::uint64_t kMaxMagnitude = static_cast<std::uint64_t>(INT64_MAX);

// Reads tokens the way a formatted scan does: each token starts after any blanks; a number or
// a character ends where its form ends, and what follows it begins the next token.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text)
      : m_pos(text.data()), m_end(text.data() + text.size()) {}

  int tokensRead() const { return m_tokens; }

  template <std::size_t N>
  bool word(ProfileWord<N>& field) {
    if (!skipBlanks()) return false;
    const char* start = m_pos;
    while (m_pos < m_end && !IsBlank(*m_pos)) ++m_pos;
    std::size_t length = static_cast<std::size_t>(m_pos - start);
    if (length > N) length = N;
    std::memcpy(field.chars.data(), start, length);
    field.length = static_cast<std::uint8_t>(length);
    ++m_tokens;
    return true;
  }

  template <typename Char>
  bool character(Char& field) {
    if (!skipBlanks()) return false;
    field = static_cast<Char>(*m_pos++);
    ++m_tokens;
    return true;
  }

  // An integer literal: optional sign, then decimal digits, 0x and hex digits, or 0 and octal
  // digits. The field keeps the low bits of the value.
  template <typename Int>
  bool number(Int& field) {
    std::uint64_t bits = 0;
    if (!integer(bits)) return false;
    field = static_cast<Int>(bits);
    ++m_tokens;
    return true;
  }

  template <typename Int, std::size_t N>
  bool numbers(std::array<Int, N>& fields, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
      if (!number(fields[i])) return false;
    }
    return true;
  }

 private:
  bool skipBlanks() {
    while (m_pos < m_end && IsBlank(*m_pos)) ++m_pos;
    return m_pos < m_end;
  }

  char peek(const char* p) const { return p < m_end ? *p : '\0'; }

  // Consumes digits of `base` from p; the value saturates like the C library's conversion.
  template <unsigned Base, typename DigitOf>
  const char* digits(const char* p, DigitOf digitOf, bool negative, std::uint64_t& magnitude) {
    const std::uint64_t limit = negative ? kMaxMagnitude + 1 : kMaxMagnitude;
    for (unsigned d; p < m_end && (d = digitOf(*p)) < Base; ++p) {
      if (magnitude < kSafeMagnitude) {
        magnitude = magnitude * Base + d;
      } else if (magnitude <= (limit - d) / Base) {
        magnitude = magnitude * Base + d;
      } else {
        magnitude = limit;
      }
    }
    return p;
  }

  bool integer(std::uint64_t& bits) {
    if (!skipBlanks()) return false;
    const char* p = m_pos;
    bool negative = false;
    if (*p == '+' || *p == '-') {
      negative = *p == '-';
      ++p;
    }
    std::uint64_t magnitude = 0;
    if (peek(p) == '0') {
      const char x = peek(p + 1);
      if ((x == 'x' || x == 'X') && HexDigit(peek(p + 2)) < 16) {
        p = digits<16>(p + 2, HexDigit, negative, magnitude);
      } else {
        p = digits<8>(p, DecimalDigit, negative, magnitude);
      }
    } else if (DecimalDigit(peek(p)) < 10) {
      p = digits<10>(p, DecimalDigit, negative, magnitude);
    } else {
      return false;  // no digits: the token does not read
    }
    m_pos = p;
    bits = negative ? 0 - magnitude : magnitude;
    return true;
  }

  const char* m_pos;
  const char* m_end;
  int m_tokens = 0;
};

}  // namespace

std::string_view ProfileTextOf(const records::BoxerRecord& record) {
  const char* begin = record.bytes.data() + records::kProfileOffset;
  const void* nul = std::memchr(begin, '\0', kProfileTextLength);
  std::size_t length =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : kProfileTextLength;
  return {begin, length};
}

int ReadProfileText(std::string_view text, BoxerProfile& p) {
  TokenReader r(text);
  // Each step reads one token or a run of them; the first that fails ends the reading.
  bool ok = r.word(p.historyStem) && r.number(p.classCode) && r.character(p.foulClass) &&
            r.character(p.spareChar1) && r.character(p.spareChar2) && r.word(p.spareWord) &&
            r.number(p.spareNumber1) && r.character(p.ringOrder) && r.number(p.spareNumber2) &&
            r.character(p.spareChar3) && r.number(p.tkoRating) && r.number(p.altTkoRating) &&
            r.numbers(p.activity, 0, kActivityRounds) &&
            r.numbers(p.spareRoundsA, 0, kActivityRounds) &&
            r.numbers(p.spareRoundsB, 0, kActivityRounds) && r.number(p.spareNumber3) &&
            r.number(p.spareNumber3) && r.number(p.spareNumber4) && r.number(p.spareNumber4) &&
            r.number(p.spareNumber5) && r.number(p.spareNumber6) && r.number(p.spareNumber7) &&
            r.character(p.shiftSelf) && r.character(p.shiftGiven) && r.word(p.injuryOrder) &&
            r.number(p.offInstructions) && r.number(p.defInstructions) &&
            r.numbers(p.offenseFlags, kFirstStoredKind, kExchangeKinds - kFirstStoredKind) &&
            r.numbers(p.defenseFlags, kFirstStoredKind, kExchangeKinds - kFirstStoredKind);
  (void)ok;
  return r.tokensRead();
}

}  // namespace ringwald::engine
