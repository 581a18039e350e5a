/*
 * Parses JSON text by recursive descent straight into library values. One Reader holds a cursor
 * that its methods move past whatever they accept; Value picks a method by the first character,
 * and Object and Array call back into Value for what they contain. A bare false unwinds the whole
 * descent and carries no position or reason. After a failure the cursor, depth and output stay as
 * they were at that point, so a Reader serves one document.
 */
#include "engine/core/JsonReader.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::detail {
namespace {

using Json = nlohmann::json;

// The library converts numbers with strtod after swapping '.' for the locale's separator; only
// the C separator is handled here, any other leaves the text to the library.
bool LocaleUsesDot() {
    // strtod follows the current C locale: with a comma as separator it would stop at the point
    // and read "1.5" as 1. Only a separator of exactly one '.' counts.
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] == '.' && point[1] == '\0';
}

// Takes either case and gives -1 for any other character, which Hex4 treats as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes a code point in one to four bytes: U+20AC takes the three-byte branch and becomes E2 82
// AC. Nothing is checked here; Escape has already joined surrogate pairs and refused lone ones, so
// cp is at most 0x10FFFF.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

class Reader {
public:
    Reader(std::string_view text, int maxDepth)
        : m_At(text.data()), m_End(text.data() + text.size()), m_MaxDepth(maxDepth) {}

    // The end is a pointer comparison, not a terminator, so a NUL byte after the value counts as
    // leftover text and fails.
    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        return m_At == m_End;
    }

private:
    void SkipSpace() {
        while (m_At != m_End && (*m_At == ' ' || *m_At == '\n' || *m_At == '\r' || *m_At == '\t')) ++m_At;
    }
    // At the end of the text this is simply false, so callers need no bounds check of their own.
    bool Take(char c) {
        if (m_At == m_End || *m_At != c) return false;
        ++m_At;
        return true;
    }
    // The length is compared first so that the view cannot reach past the end. The character after
    // the word is not looked at: "truex" passes here and fails in the caller, which wants a
    // separator or the end.
    bool Word(std::string_view w) {
        if (static_cast<size_t>(m_End - m_At) < w.size() || std::string_view(m_At, w.size()) != w)
            return false;
        m_At += w.size();
        return true;
    }

    // Expects the cursor on the first character of a value; callers skip spaces beforehand.
    bool Value(Json& out) {
        if (m_At == m_End) return false;
        switch (*m_At) {
            case '{':
                return Object(out);
            case '[':
                return Array(out);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!Word("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Word("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Word("null")) return false;
                out = nullptr;
                return true;
            default:
                return Number(out);
        }
    }

    bool Object(Json& out) {
        // Counts open containers: with a limit of 1, "[]" passes and "[[]]" fails. The count is
        // lowered only on success, because a failure ends the whole parse anyway.
        if (++m_Depth > m_MaxDepth) return false;
        ++m_At;
        out = Json::object();
        // Members are read directly into the map inside out. The reference holds because nested
        // calls write to a member and never reassign out itself.
        auto& members = *out.get_ptr<Json::object_t*>();
        SkipSpace();
        if (!Take('}')) {
            for (;;) {
                std::string key;
                if (!String(key)) return false;
                SkipSpace();
                if (!Take(':')) return false;
                SkipSpace();
                // Of two equal keys the later value stands, as the library keeps it.
                auto [it, fresh] = members.try_emplace(std::move(key));
                if (!fresh) it->second = nullptr;
                if (!Value(it->second)) return false;
                SkipSpace();
                if (Take('}')) break;
                // After a comma the loop wants another key, so {"a":1,} fails in String.
                if (!Take(',')) return false;
                SkipSpace();
            }
        }
        --m_Depth;
        return true;
    }

    bool Array(Json& out) {
        if (++m_Depth > m_MaxDepth) return false;
        ++m_At;
        out = Json::array();
        auto& items = *out.get_ptr<Json::array_t*>();
        SkipSpace();
        if (!Take(']')) {
            for (;;) {
                // The element is parsed in its final place. A later emplace_back may move the
                // elements, but by then no reference to an earlier one is in use.
                items.emplace_back();
                if (!Value(items.back())) return false;
                SkipSpace();
                if (Take(']')) break;
                if (!Take(',')) return false;
                SkipSpace();
            }
        }
        --m_Depth;
        return true;
    }

    bool String(std::string& s) {
        if (!Take('"')) return false;
        // Start of the plain text not yet copied. It is appended in one piece at a quote or
        // backslash, and after an escape it restarts behind it, so a string without escapes costs
        // a single append.
        const char* run = m_At;
        for (;;) {
            if (m_At == m_End) return false;
            const auto c = static_cast<unsigned char>(*m_At);
            if (c == '"') {
                s.append(run, m_At);
                ++m_At;
                return true;
            }
            if (c < 0x20) return false;  // control characters must be escaped
            if (c == '\\') {
                s.append(run, m_At);
                if (!Escape(s)) return false;
                run = m_At;
                continue;
            }
            if (c < 0x80)
                ++m_At;
            else if (!SkipUtf8())
                return false;
        }
    }

    // One well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool SkipUtf8() {
        const auto lead = static_cast<unsigned char>(*m_At);
        int follow = 0;
        // These bounds are narrowed only for the byte after the lead, then reset in the loop. E0
        // 80 80 (overlong) fails because 80 is below A0, and ED A0 80 (a surrogate) because A0 is
        // above 9F.
        unsigned char lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            // Stray continuation bytes, C0 and C1 (overlong by nature) and F5 upwards.
            return false;
        }
        // The lead byte is still ahead of the cursor, so follow + 1 bytes must remain: a two-byte
        // sequence with one byte left gives 1 <= 1 and fails.
        if (m_End - m_At <= follow) return false;
        for (int i = 1; i <= follow; ++i) {
            const auto c = static_cast<unsigned char>(m_At[i]);
            if (c < lo || c > hi) return false;
            lo = 0x80;
            hi = 0xBF;
        }
        m_At += follow + 1;
        return true;
    }

    // Moves the cursor only when all four digits are good; "00e9" gives 0xE9.
    bool Hex4(uint32_t& v) {
        if (m_End - m_At < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigit(m_At[i]);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        m_At += 4;
        return true;
    }

    bool Escape(std::string& s) {
        ++m_At;  // the backslash
        if (m_At == m_End) return false;
        const char c = *m_At++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                s.push_back(c);
                return true;
            case 'b':
                s.push_back('\b');
                return true;
            case 'f':
                s.push_back('\f');
                return true;
            case 'n':
                s.push_back('\n');
                return true;
            case 'r':
                s.push_back('\r');
                return true;
            case 't':
                s.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(s, cp);
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? as the library stores it: a whole number
    // without a sign unsigned, with one signed, anything else a double from strtod.
    bool Number(Json& out) {
        const char* start = m_At;
        const bool negative = Take('-');
        // Characters that start no value end up here too, through the default case of Value.
        if (m_At == m_End || !Digit(*m_At)) return false;
        uint64_t whole = 0;
        bool overflow = false;
        // A leading zero stands alone: in "01" the cursor stops at the 1, where the caller finds
        // neither a separator nor the end.
        if (*m_At == '0') {
            ++m_At;
        } else {
            while (m_At != m_End && Digit(*m_At)) {
                const auto d = static_cast<uint64_t>(*m_At - '0');
                // Tests before multiplying whether the next digit still fits: after
                // 1844674407370955161 a 5 gives exactly UINT64_MAX, while a 6 sets the flag. The
                // unsigned wrap that follows is well defined and harmless, as floats are converted
                // from the text instead.
                if (whole > (UINT64_MAX - d) / 10) overflow = true;
                whole = whole * 10 + d;
                ++m_At;
            }
        }
        bool isFloat = false;
        if (m_At != m_End && *m_At == '.') {
            isFloat = true;
            ++m_At;
            if (m_At == m_End || !Digit(*m_At)) return false;
            while (m_At != m_End && Digit(*m_At)) ++m_At;
        }
        if (m_At != m_End && (*m_At == 'e' || *m_At == 'E')) {
            isFloat = true;
            ++m_At;
            if (m_At != m_End && (*m_At == '+' || *m_At == '-')) ++m_At;
            if (m_At == m_End || !Digit(*m_At)) return false;
            while (m_At != m_End && Digit(*m_At)) ++m_At;
        }
        if (!isFloat) {
            // Out of range the library turns to a double; that rare case is left to it.
            if (overflow) return false;
            if (!negative) {
                out = static_cast<Json::number_unsigned_t>(whole);
                return true;
            }
            // The negative range reaches one further than the positive. The magnitude
            // 9223372036854775808 has no positive int64_t to negate, so INT64_MIN is stored
            // directly.
            if (whole > static_cast<uint64_t>(INT64_MAX) + 1) return false;
            out = whole == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN
                                                                : -static_cast<Json::number_integer_t>(whole);
            return true;
        }
        // Looked up at most once per Reader, and only when a float turns up.
        if (!m_DotChecked) {
            m_DotOk = LocaleUsesDot();
            m_DotChecked = true;
        }
        if (!m_DotOk) return false;
        // assign reuses the string's capacity, so a long list of floats need not allocate for each
        // one.
        m_Token.assign(start, m_At);
        const double d = std::strtod(m_Token.c_str(), nullptr);
        // 1e400 becomes infinity and is refused; 1e-400 underflows to a finite value and is kept.
        if (!std::isfinite(d)) return false;  // the library reports the overflow
        out = d;
        return true;
    }

    // Both pointers lead into the caller's text, which must outlive the Reader.
    const char* m_At;
    const char* m_End;
    int m_MaxDepth;
    int m_Depth = 0;
    bool m_DotChecked = false, m_DotOk = false;
    std::string m_Token;  // strtod wants a terminated copy
};

}  // namespace

// Containers are filled in place, so a text that breaks off late leaves its earlier members in
// out.
bool ReadJsonQuickly(std::string_view text, Json& out, int maxDepth) {
    Reader reader(text, maxDepth);
    return reader.Document(out);
}

}  // namespace engine::detail
