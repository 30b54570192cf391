#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#include <locale.h>
#endif

#include "console/platform_conventions.hpp"

namespace scomponi {
namespace {

TEST(DecodeKey, TerminalBytesBecomeKeyCodes) {
    struct key_case {
        std::string bytes;
        bool utf8;
        std::int32_t code;
    };
    const std::vector<key_case> table = {
        {"\r", true, 13},
        {"a", true, 97},
        {"A", true, 65},
        {"7", true, 55},
        {"\x1b", true, 27},
        {"\x7f", true, 8},
        {"\b", true, 8},
        {"\t", true, 9},
        {" ", true, 32},
        {"\x03", true, 3},
        {"\x1c", true, 28}, // Ctrl+\, next to Esc: a key of its own
        {"\x1d", false, 29},
        {std::string(1, '\0'), true, 0}, // Ctrl+@
        {"\x1bOP", true, 0},
        {"\x1b[A", true, 0},
        {"\x1b[15~", true, 0},
        {"\x1b"
         "a",
         true, 0},
        {"\xc3\xa8", true, 232},
        {"\xc2\xa0", true, 160},
        // Two bytes of a code point past Latin-1: no character code, not a wrapped one.
        {"\xc4\x81", true, 0}, // U+0101
        {"\xc4\xb1", true, 0}, // U+0131
        {"\xdf\xbf", true, 0}, // U+07FF
        {"\xc3\x28", true, 0}, // a lead byte without its continuation
        {"\xe2\x82\xac", true, 0},
        {"\xe0\xa4\x95", true, 0}, // U+0915, three bytes
        {"\xe2\x00\x41", true, 0}, // no UTF-8 at all, taken whole
        {"\xe8", false, 232},
        {"\xe8", true, 0},
        {"\xc3", true, 0},
    };
    for (const auto& c : table) {
        EXPECT_EQ(decode_terminal_key(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.utf8),
                  c.code)
            << "bytes of size " << c.bytes.size() << " starting " << static_cast<int>(c.bytes[0]);
    }
}

TEST(Utf8SequenceLength, LeadBytesAnnounceTheirLength) {
    const std::pair<unsigned char, std::size_t> table[] = {
        {0x41, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xC3, 2}, {0xDF, 2},
        {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 1}, {0xFF, 1},
    };
    for (const auto& [first, length] : table) {
        EXPECT_EQ(utf8_sequence_length(first), length) << int(first);
    }
}

// Locale names and whether their name makes the texts UTF-8. The real names are from Debian
// 12's list of the locales it supports (/usr/share/i18n/SUPPORTED, of the locales package,
// whose second column is each one's character set) and from `locale -a` (which lists the
// codesets as localedef writes them: "it_IT.utf8", "zh_TW.big5"); the near misses of "UTF-8"
// are names that glibc 2.36's setlocale refuses, but for the modifiers and the few marked.
const std::pair<const char*, bool> locale_names[] = {
    // Debian's list: UTF-8, with or without a modifier, and the other character sets.
    {"C.UTF-8", true},
    {"it_IT.UTF-8", true},
    {"en_US.UTF-8", true},
    {"ca_ES.UTF-8@valencia", true},
    {"sr_RS.UTF-8@latin", true},
    {"be_BY.UTF-8@latin", true},
    {"zh_TW.UTF-8", true},
    {"it_IT", false},
    {"it_IT@euro", false},
    {"de_DE@euro", false},
    {"aa_ER@saaho", false}, // UTF-8 once installed, but its name has no codeset
    {"en_US.ISO-8859-15", false},
    {"ja_JP.EUC-JP", false},
    {"ru_RU.KOI8-R", false},
    {"ru_RU.CP1251", false},
    {"zh_CN.GB18030", false},
    {"zh_CN.GBK", false},
    {"zh_TW.EUC-TW", false},
    {"hy_AM.ARMSCII-8", false},
    {"kk_KZ.RK1048", false},
    // `locale -a`: localedef's lower-case codesets, and the C library's own locales.
    {"C.utf8", true},
    {"it_IT.utf8", true},
    {"sr_RS.utf8@latin", true},
    {"zh_TW.big5", false},
    {"zh_TW.BIG5", false},
    {"en_US.iso885915", false},
    {"ja_JP.eucjp", false},
    {"C", false},
    {"POSIX", false},
    // The codeset in either case, with the hyphen or without.
    {"C.UTF8", true},
    {"C.utf-8", true},
    {"C.Utf-8", true},
    {"C.uTf8", true},
    // A modifier, empty or not, leaves the codeset as it is.
    {"en_US.UTF-8@euro", true},
    {"C.UTF8@", true},
    {"C.utf-8@x.y", true},
    // Near misses: one character more, less or other.
    {"C.UTF-8z", false},
    {"C.UTF-8a", false},
    {"C.UTF-80", false},
    {"C.UTF-88", false},
    {"C.UTF-", false},
    {"C.UTF-9", false},
    {"C.UTF8x", false},
    {"C.utf8x", false},
    {"C.UTF8-", false},
    {"C.UTF-8-", false},
    {"C.-UTF-8", false},
    {"C.UTF--8", false},
    {"C.UTF_8", false},
    {"C.U-T-F-8", false},
    {"C.UTF-8.", false},
    {"C.UTF-8.x", false},
    {"C.UTF-16", false},
    {"C.UTF", false},
    {"C.TF-8", false},
    {"C.XTF-8", false},
    {"C.UXF-8", false},
    {"C.UTX-8", false},
    {"C.utf", false},
    {"C.utf88", false},
    {"C.", false},
    {"C.@", false},
    {"C..UTF-8", false},
    {"C.UTF-8_x", false},
    // Spellings that glibc takes as well, but for which no locale is named: not UTF-8 here.
    {"C.UTF-8 ", false},
    {"C.UTF 8", false},
    {"C.UTF+8", false},
    // The codeset is before the modifier: a "." inside the modifier starts none.
    {"C@x.UTF-8", false},
    {"it_IT@euro.UTF-8", false},
    {"C@.utf8", false},
    // No codeset at all, "UTF-8" elsewhere in the name.
    {"UTF-8", false},
    {"UTF-8x", false},
    {"utf8x", false},
    {"utf8", false},
    {"it_UTF-8", false},
};

TEST(LocaleNamesUtf8, TheCodesetOfTheNameDecides) {
    for (const auto& [name, utf8] : locale_names) {
        EXPECT_EQ(locale_names_utf8(name, nullptr, nullptr), utf8) << name;
        EXPECT_EQ(locale_names_utf8(nullptr, name, "C.UTF-8"), utf8) << name;
        EXPECT_EQ(locale_names_utf8("", nullptr, name), utf8) << name;
    }
}

TEST(LocaleNamesUtf8, TheFirstVariableSetAndNotEmpty) {
    EXPECT_FALSE(locale_names_utf8(nullptr, nullptr, nullptr)); // "C"
    EXPECT_FALSE(locale_names_utf8("", "", ""));
    EXPECT_TRUE(locale_names_utf8("C.UTF-8", "C", "C"));
    EXPECT_FALSE(locale_names_utf8("C", "C.UTF-8", "C.UTF-8"));
    EXPECT_TRUE(locale_names_utf8("", "it_IT.utf8", "C"));
    EXPECT_FALSE(locale_names_utf8(nullptr, "it_IT", "it_IT.UTF-8"));
    EXPECT_TRUE(locale_names_utf8("", "", "it_IT.UTF-8"));
}

// Every locale that Debian supports, as its list says: a name with a codeset is UTF-8 when
// its character set is; one without is not, whatever its character set.
TEST(LocaleNamesUtf8, EveryLocaleInDebiansList) {
    std::ifstream list("/usr/share/i18n/SUPPORTED");
    if (!list) {
        GTEST_SKIP() << "no /usr/share/i18n/SUPPORTED (Debian: the locales package)";
    }
    int names = 0, utf8_names = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string name, charset;
        if (line.empty() || line[0] == '#' || !(fields >> name >> charset)) {
            continue;
        }
        const bool expected = name.find('.') != std::string::npos && charset == "UTF-8";
        EXPECT_EQ(locale_names_utf8(name.c_str(), nullptr, nullptr), expected) << line;
        ++names;
        utf8_names += expected;
    }
    EXPECT_GT(names, 100);
    EXPECT_GT(utf8_names, 100);
}

#if __has_include(<langinfo.h>)
// The installed locales (`locale -a`) and the names of the table above, as the C library
// loads them: where a name has a codeset spelt as locales are named (letters, digits and
// "-") and loads, the rule says UTF-8 exactly when the locale's character set is.
TEST(LocaleNamesUtf8, AsTheCLibraryLoadsTheLocale) {
    std::vector<std::string> names;
    for (const auto& entry : locale_names) {
        names.emplace_back(entry.first);
    }
    if (FILE* installed = ::popen("locale -a 2>/dev/null", "r")) {
        std::array<char, 256> line{};
        while (std::fgets(line.data(), static_cast<int>(line.size()), installed) != nullptr) {
            std::string name(line.data());
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
                name.pop_back();
            }
            names.push_back(name);
        }
        ::pclose(installed);
    }
    int loaded = 0;
    for (const std::string& name : names) {
        const std::string before_modifier = name.substr(0, name.find('@'));
        const std::size_t dot = before_modifier.find('.');
        if (dot == std::string::npos) {
            continue; // the rule's own choice: not UTF-8
        }
        if (before_modifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-",
                                              dot + 1) != std::string::npos) {
            continue;
        }
        const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), locale_t{});
        if (locale == locale_t{}) {
            continue;
        }
        const std::string charset = ::nl_langinfo_l(CODESET, locale);
        ::freelocale(locale);
        EXPECT_EQ(locale_names_utf8(name.c_str(), nullptr, nullptr), charset == "UTF-8") << name << ": " << charset;
        ++loaded;
    }
    if (loaded == 0) {
        GTEST_SKIP() << "no locale with a codeset installed";
    }
}
#endif

TEST(DecodeConsoleKey, WindowsKeyEventsBecomeKeyCodes) {
    struct event_case {
        console_key_event event;
        std::int32_t code;
    };
    const event_case table[] = {
        {{true, 0x0D, u'\r'}, 13},
        {{true, 0x1B, 27}, 27},
        {{true, 0x1B, 0}, 27}, // Wine's console gives Esc no character
        {{true, 0x08, 8}, 8},
        {{true, 0x09, u'\t'}, 9},
        {{true, 0x20, u' '}, 32},
        {{true, 0x41, u'a'}, 97},
        {{true, 0x41, u'A'}, 65},
        {{true, 0x35, u'5'}, 53},
        {{true, 0x43, 3}, 3},
        {{true, 0x70, 0}, 0},
        {{true, 0x26, 0}, 0},
        {{true, 0x2D, 0}, 0},
        {{true, 0xDE, u'\xE8'}, 232},
        {{true, 0x45, u'\u20AC'}, 0},
        {{true, 0x41, u'\u0100'}, 0},
        {{true, 0x41, u'\u00FF'}, 255},
        {{false, 0x41, u'a'}, passed_over},
        {{true, 0x10, 0}, passed_over},
        {{true, 0x11, 0}, passed_over},
        {{true, 0x12, 0}, passed_over},
        {{true, 0x14, 0}, passed_over},
        {{true, 0xA0, 0}, passed_over},
        {{true, 0xA5, 0}, passed_over},
    };
    for (const auto& c : table) {
        EXPECT_EQ(decode_console_key(c.event), c.code)
            << "key " << c.event.virtual_key << " down " << c.event.key_down << " char " << int(c.event.character);
    }
}

TEST(WindowsTextMode, CarriageReturnsDroppedAndCtrlZEndsTheInput) {
    std::string bytes = "12\r\n-3\r\n";
    bool ended = false;
    std::size_t kept = windows_text_input(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), ended);
    EXPECT_EQ(bytes.substr(0, kept), "12\n-3\n");
    EXPECT_FALSE(ended);

    bytes = "4 5\x1a"
            "6\r\n";
    kept = windows_text_input(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), ended);
    EXPECT_EQ(bytes.substr(0, kept), "4 5");
    EXPECT_TRUE(ended);

    const std::string text = "a\nb\n\n\xE8";
    std::array<unsigned char, 16> out{};
    const std::size_t n =
        windows_text_output(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), "a\r\nb\r\n\r\n\xE8");

    std::array<char16_t, 16> wide{};
    const std::size_t w =
        windows_console_output(reinterpret_cast<const unsigned char*>(text.data()), text.size(), wide.data());
    EXPECT_EQ(std::u16string(wide.data(), w), u"a\r\nb\r\n\r\n\u00E8");
}

// The Windows console's UTF-8: each character as its wide characters, whatever its length.
TEST(WindowsTextMode, UTF8OnAConsoleAsItsWideCharacters) {
    auto wide = [](std::string_view text) {
        std::vector<char16_t> out(2 * text.size());
        const std::size_t n =
            windows_console_output_utf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
        return std::u16string(out.data(), n);
    };
    EXPECT_EQ(wide("x\xE2\x81\xB5 - 1 non \xC3\xA8\n"), u"x\u2075 - 1 non \u00E8\r\n");
    EXPECT_EQ(wide("\xE2\x88\x9A"
                   "2 \xE2\x89\x88 1.41421\n\n"),
              u"\u221A"
              "2 \u2248 1.41421\r\n\r\n");
    EXPECT_EQ(wide("\xF0\x9D\x90\x80\x7F"), u"\U0001D400\x7F");
    // A byte that starts no whole character: U+FFFD, and what follows it read on.
    EXPECT_EQ(wide("\x80"
                   "a\xC3"
                   "b\xE2\x81"),
              u"\uFFFD"
              "a\uFFFD"
              "b\uFFFD\uFFFD");
    EXPECT_EQ(wide("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD"); // past U+10FFFF

    auto whole = [](std::string_view text) {
        return whole_utf8_characters(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    };
    EXPECT_EQ(whole(""), 0u);
    EXPECT_EQ(whole("ab"), 2u);
    EXPECT_EQ(whole("a\xC3"), 1u);
    EXPECT_EQ(whole("a\xC3\xA8"), 3u);
    EXPECT_EQ(whole("a\xE2\x81"), 1u);
    EXPECT_EQ(whole("a\xE2\x81\xB5"), 4u);
    EXPECT_EQ(whole("\xF0\x9D\x90"), 0u);
    EXPECT_EQ(whole("\xF0\x9D\x90\x80"), 4u);
    EXPECT_EQ(whole("\x80\x80"), 2u); // no lead byte: nothing to wait for
}

// The texts on standard error under a UTF-8 locale: each Latin-1 letter as its two bytes.
TEST(Latin1ToUtf8, EachLetterPastAsciiBecomesTwoBytes) {
    const std::string text = "\xE8 a\x7F\xA0\xFF\n";
    std::array<unsigned char, 16> out{};
    const std::size_t n = latin1_to_utf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), "\xC3\xA8 a\x7F\xC2\xA0\xC3\xBF\n");
}

// Standard error's texts go out in pieces: together they are the whole text converted at once,
// each of at most the piece's bytes converted; a delivery that fails ends the text there.
TEST(DeliverInPieces, ThePiecesMakeTheWholeTextAndAFailureStopsThem) {
    const std::string text = "\xE8 a\nb\xFF\xA0"
                             "cdefg\xE0";
    std::array<unsigned char, 2 * 16> whole{};
    const std::size_t whole_size =
        latin1_to_utf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), whole.data());
    std::string delivered;
    std::vector<std::size_t> sizes;
    deliver_in_pieces<unsigned char, 4>(text, latin1_to_utf8, [&](const unsigned char* bytes, std::size_t n) {
        delivered.append(reinterpret_cast<const char*>(bytes), n);
        sizes.push_back(n);
        return true;
    });
    EXPECT_EQ(delivered, std::string(reinterpret_cast<const char*>(whole.data()), whole_size));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 6, 4, 2})); // "\xE8 a\n", "b\xFF\xA0c", "defg", "\xE0"

    std::size_t calls = 0;
    deliver_in_pieces<char16_t, 4>(text, windows_console_output, [&](const char16_t*, std::size_t) {
        ++calls;
        return calls < 2;
    });
    EXPECT_EQ(calls, 2u);
}

} // namespace
} // namespace scomponi
