#include "engine/profile_text.h"

#include <cstring>

namespace ringwald::engine {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Reads tokens the way a formatted scan does: each token starts after any blanks; a number or
// a character ends where its form ends, and what follows it begins the next token.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : m_text(text) {}

  int tokensRead() const { return m_tokens; }

  template <std::size_t N>
  bool word(ProfileWord<N>& field) {
    if (!skipBlanks()) return false;
    std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsBlank(m_text[m_pos])) ++m_pos;
    std::size_t length = m_pos - start;
    if (length > N) length = N;
    std::memcpy(field.chars.data(), m_text.data() + start, length);
    field.length = static_cast<std::uint8_t>(length);
    ++m_tokens;
    return true;
  }

  template <typename Char>
  bool character(Char& field) {
    if (!skipBlanks()) return false;
    field = static_cast<Char>(m_text[m_pos++]);
    ++m_tokens;
    return true;
  }

  // An integer literal: optional sign, then decimal digits, 0x and hex digits, or 0 and octal
  // digits. The field keeps the low bits of the value.
  template <typename Int>
  bool number(Int& field) {
    std::int64_t value = 0;
    if (!integer(value)) return false;
    field = static_cast<Int>(static_cast<std::uint64_t>(value));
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
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
    return m_pos < m_text.size();
  }

  bool integer(std::int64_t& out) {
    if (!skipBlanks()) return false;
    std::size_t pos = m_pos;
    bool negative = false;
    if (m_text[pos] == '+' || m_text[pos] == '-') {
      negative = m_text[pos] == '-';
      ++pos;
    }
    auto at = [&](std::size_t i) { return i < m_text.size() ? m_text[i] : '\0'; };
    unsigned base = 10;
    if (at(pos) == '0') {
      if ((at(pos + 1) == 'x' || at(pos + 1) == 'X') && DigitValue(at(pos + 2)) < 16) {
        base = 16;
        pos += 2;
      } else {
        base = 8;
      }
    } else if (DigitValue(at(pos)) >= 10) {
      return false;  // no digits: the token does not read
    }
    // Saturates like the C library's conversion; the fields keep only their low bits anyway.
    constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(INT64_MAX);
    std::uint64_t magnitude = 0;
    bool saturated = false;
    while (true) {
      int digit = DigitValue(at(pos));
      if (digit >= static_cast<int>(base)) break;
      if (!saturated) {
        if (magnitude > (kLimit - static_cast<unsigned>(digit)) / base) {
          saturated = true;
          magnitude = negative ? kLimit + 1 : kLimit;
        } else {
          magnitude = magnitude * base + static_cast<unsigned>(digit);
        }
      }
      ++pos;
    }
    m_pos = pos;
    out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_tokens = 0;
};

}  // namespace

std::string_view ProfileTextOf(const BoxerRecord& record) {
  const char* begin = record.bytes.data() + kProfileOffset;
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
