/*
 * Feeds terminal input to KeyDecoder and compares the PC codes that come out, an extended key
 * being a zero byte and a scan code. Each test follows the same path: feed() puts bytes in,
 * expire() plays the escape wait running out where input may be unfinished, and decode() empties
 * the output queue. One table covers key sequences, UTF-8 and reports that must vanish; a second
 * covers Alt sent as the character plus 128. The last two tests look at what carries over between
 * feeds and at a full queue.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// "\0" and a scan code, as the reader reads an extended key.
std::string ext(int scan_code) {
    // The zero byte is built by count, because a string made from the literal "\0" would be empty.
    // Scan codes above 127, such as 133 for F11, keep their bit pattern in the cast, and decode()
    // casts the same way, so the two compare equal.
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

// Rows are filled by position and most stop after `codes`, taking the defaults below. A row for
// another locale must therefore write out wait_runs_out and erase_character as well, only to reach
// utf8.
struct DecoderCase {
    const char* what;
    std::vector<std::string> reads; // the bytes of each read from the terminal
    std::string codes;              // the PC codes that come out
    // This is also the value expected of pending() after the last read, so a row must set it
    // exactly when its input leaves the decoder waiting.
    bool wait_runs_out = false;     // the input ends unfinished and the escape wait expires
    // With 127, byte 127 comes out as Backspace (8) and byte 8 as 127. With 8, each comes out as
    // itself, and ESC before byte 8 is Alt-Backspace, scan code 14.
    uint8_t erase_character = 127;
    // When true, the bytes c3 a9 are joined into e acute and give the one code 0x82; when false,
    // they pass through as two codes.
    bool utf8 = true; // the locale's character set is UTF-8
};

// Takes codes until the queue is empty, so a second call returns only what was decoded since. An
// extended key needs two takes, first the zero and then its scan code.
std::string decode(KeyDecoder& decoder) {
    std::string codes;
    while (decoder.has_output()) {
        codes += static_cast<char>(decoder.take());
    }
    return codes;
}

// The length comes from the string and not from a terminator, so a zero byte inside the input, as
// in the Ctrl-Space row, reaches the decoder.
void feed(KeyDecoder& decoder, const std::string& bytes) {
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

// The number after the semicolon in a CSI sequence is 1 plus the modifiers: Shift 1, Alt 2, Ctrl
// 4, Meta 8. So 5 is Ctrl, 6 is Shift-Ctrl (1+1+4), 7 is Ctrl-Alt (1+2+4) and 9 is Meta (1+8); ESC
// [1;5D is Ctrl-Left, scan code 115. Some literals are cut after \x1b because a hex escape
// swallows every hex digit behind it: written in one piece, \x1b and d would be the single number
// 1bd. Keep the cuts when adding rows whose next character is 0-9 or a-f in either case.
const std::vector<DecoderCase> decoder_cases = {
    // Plain keys.
    {"text", {"ab 1~"}, "ab 1~"},
    {"Enter as CR and as LF", {"\r\n"}, "\r\r"},
    {"Tab and Ctrl letters", {"\t\x01\x1a\x1c\x1f"}, "\t\x01\x1a\x1c\x1f"},
    {"Backspace is the erase character DEL", {"\x7f\b"}, "\b\x7f"},
    {"Backspace is the erase character BS", {"\b\x7f\x1b\b"}, "\b\x7f" + ext(14), false, 8},
    {"Ctrl-Space has no code", {std::string("a\0b", 3)}, "ab"},
    {"lone Esc when the wait runs out", {"\x1b"}, "\x1b", true},
    // Function keys.
    {"F1 xterm", {"\x1bOP"}, ext(59)},
    {"F1 rxvt", {"\x1b[11~"}, ext(59)},
    {"F1..F5 Linux console",
     {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
     ext(59) + ext(60) + ext(61) + ext(62) + ext(63)},
    {"F4 F5 F10 F11 F12",
     {"\x1bOS\x1b[15~\x1b[21~\x1b[23~\x1b[24~"},
     ext(62) + ext(63) + ext(68) + ext(133) + ext(134)},
    {"Shift-F1 older SS3 forms", {"\x1bO2P\x1bO1;2P"}, ext(84) + ext(84)},
    {"Shift-F3 xterm, rxvt, kitty", {"\x1b[1;2R\x1b[25~\x1b[13;2~"}, ext(86) + ext(86) + ext(86)},
    {"Shift-F5..F7 xterm", {"\x1b[15;2~\x1b[17;2~\x1b[18;2~"}, ext(88) + ext(89) + ext(90)},
    {"Shift-F5..F7 rxvt", {"\x1b[28~\x1b[29~\x1b[31~"}, ext(88) + ext(89) + ext(90)},
    {"Shift-F10 rxvt, Shift-F11 rxvt, Shift-F12 xterm",
     {"\x1b[34~\x1b[23$\x1b[24;2~"},
     ext(93) + ext(135) + ext(136)},
    {"Ctrl-F1 Ctrl-F10 Ctrl-F12", {"\x1b[1;5P\x1b[21;5~\x1b[24^"}, ext(94) + ext(103) + ext(138)},
    {"Alt-F1 CSI and ESC-prefixed", {"\x1b[1;3P\x1b\x1bOP"}, ext(104) + ext(104)},
    {"Alt-F2 Alt-F8", {"\x1b[1;3Q\x1b[19;3~"}, ext(105) + ext(111)},
    {"Alt-F9 CSI and ESC-prefixed", {"\x1b[20;3~\x1b\x1b[20~"}, ext(112) + ext(112)},
    {"Alt-F10 Alt-F12", {"\x1b[21;3~\x1b[24;3~"}, ext(113) + ext(140)},
    {"Meta counts as Alt", {"\x1b[1;9P"}, ext(104)},
    {"Shift-Ctrl-F1 is Ctrl-F1, Ctrl-Alt-F1 is Alt-F1", {"\x1b[1;6P\x1b[1;7P"}, ext(94) + ext(104)},
    // Cursor and editing keys.
    {"Up CSI and SS3", {"\x1b[A\x1bOA"}, ext(72) + ext(72)},
    {"arrows", {"\x1b[B\x1b[C\x1b[D"}, ext(80) + ext(77) + ext(75)},
    {"Home End xterm", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, ext(71) + ext(79) + ext(71) + ext(79)},
    {"Home End tmux, screen, console", {"\x1b[1~\x1b[4~"}, ext(71) + ext(79)},
    {"Home End rxvt", {"\x1b[7~\x1b[8~"}, ext(71) + ext(79)},
    {"Ins Del PgUp PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, ext(82) + ext(83) + ext(73) + ext(81)},
    {"Ctrl-PgUp xterm and rxvt", {"\x1b[5;5~\x1b[5^"}, ext(132) + ext(132)},
    {"Ctrl-PgDn xterm and rxvt", {"\x1b[6;5~\x1b[6^"}, ext(118) + ext(118)},
    {"Ctrl-Home Ctrl-End Ctrl-Del Ctrl-Ins",
     {"\x1b[1;5H\x1b[1;5F\x1b[3;5~\x1b[2^"},
     ext(119) + ext(117) + ext(147) + ext(146)},
    {"Ctrl arrows xterm, older xterm, rxvt",
     {"\x1b[1;5A\x1b[5B\x1bOc\x1bOd"},
     ext(141) + ext(145) + ext(116) + ext(115)},
    {"Alt cursor keys CSI and ESC-prefixed",
     {"\x1b[1;3A\x1b\x1b[B\x1b[5;3~\x1b\x1b[4~"},
     ext(152) + ext(160) + ext(153) + ext(159)},
    {"Shift gives the plain code",
     {"\x1b[1;2A\x1b[a\x1b[5$\x1b[3;2~"},
     ext(72) + ext(72) + ext(73) + ext(83)},
    {"Ctrl-Shift PgUp rxvt is Ctrl-PgUp", {"\x1b[5@"}, ext(132)},
    {"keypad 5", {"\x1b[E\x1b[G\x1bOE"}, ext(76) + ext(76) + ext(76)},
    {"Shift-Tab", {"\x1b[Z"}, ext(15)},
    {"Ctrl-Tab kitty and modifyOtherKeys", {"\x1b[9;5u\x1b[27;5;9~"}, ext(148) + ext(148)},
    {"Ctrl-Enter and Alt-x modifyOtherKeys", {"\x1b[27;5;13~\x1b[27;3;120~"}, "\n" + ext(45)},
    {"keypad in application mode", {"\x1bOp\x1bOy\x1bOk\x1bOM"}, "09+\r"},
    // Alt with plain keys.
    {"Alt-D Alt-Shift-D",
     {"\x1b"
      "d\x1b"
      "D"},
     ext(32) + ext(32)},
    {"Alt-Q Alt-P Alt-Z Alt-M", {"\x1bq\x1bp\x1bz\x1bm"}, ext(16) + ext(25) + ext(44) + ext(50)},
    {"Alt-1..Alt-9, Alt-0",
     {"\x1b"
      "1\x1b"
      "2\x1b"
      "3\x1b"
      "4\x1b"
      "5\x1b"
      "6\x1b"
      "7\x1b"
      "8\x1b"
      "9\x1b"
      "0"},
     ext(120) + ext(121) + ext(122) + ext(123) + ext(124) + ext(125) + ext(126) + ext(127) +
         ext(128) + ext(129)},
    {"Alt signs",
     {"\x1b-\x1b=\x1b;\x1b'\x1b`\x1b\\\x1b,\x1b.\x1b/"},
     ext(130) + ext(131) + ext(39) + ext(40) + ext(41) + ext(43) + ext(51) + ext(52) + ext(53)},
    {"Alt-Backspace Alt-Enter", {"\x1b\x7f\x1b\r"}, ext(14) + ext(28)},
    {"Alt with a key without code is dropped", {"\x1b!\x1b\t\x1b\x01x"}, "x"},
    {"Alt-Esc", {"\x1b\x1b"}, ext(1), true},
    {"Alt-Esc then a key", {"\x1b\x1bx"}, ext(1) + "x"},
    {"Alt-[ when the wait runs out", {"\x1b["}, ext(26), true},
    {"Alt-O when the wait runs out", {"\x1bO"}, ext(24), true},
    {"Alt-] and Alt-P when the wait runs out", {"\x1b]", "\x1bP"}, ext(27) + ext(25), true},
    {"Alt-[ followed by Up", {"\x1b[\x1b[A"}, ext(26) + ext(72)},
    {"Alt-P repeated, then a key", {"\x1bP\x1bPa"}, ext(25) + ext(25) + "a"},
    {"Alt-O followed by a key", {"\x1bO\x1b[B"}, ext(24) + ext(80)},
    // Reads split anywhere, several keys in one read.
    {"ESC and [A in two reads", {"\x1b", "[A"}, ext(72)},
    {"ESC [1;5 and D in two reads", {"\x1b[1;5", "D"}, ext(115)},
    {"two keys in one read", {"\x1b[A\x1b[B"}, ext(72) + ext(80)},
    {"keys and text mixed", {"ab\x1b[Cc\x1bOQd"}, "ab" + ext(77) + "c" + ext(60) + "d"},
    {"an unfinished longer sequence is dropped", {"\x1b[1;5"}, "", true},
    // UTF-8 and other bytes above 127.
    {"UTF-8 e acute", {"\xc3\xa9"}, "\x82"},
    {"UTF-8 split across reads", {"\xe2\x94", "\x80"}, "\xc4"},
    {"UTF-8 without a code page 437 byte is dropped", {"\xe2\x82\xac\xf0\x9f\x98\x80x"}, "x"},
    {"a byte that is not UTF-8 is itself", {"\xe9x\x82"}, "\xe9x\x82"},
    {"an unfinished UTF-8 start when the wait runs out", {"\xe2\x94"}, "\xe2\x94", true},
    {"overlong and surrogate forms are bytes", {"\xc0\xaf\xed\xa0\x80"}, "\xc0\xaf\xed\xa0\x80"},
    {"ESC before text is Esc", {"\x1b\xc3\xa9"}, "\x1b\x82"},
    // Alt as the key's character plus 128 (xterm as it comes): only the Alt keys the reader
    // acts on are taken so; the characters beside them stay text.
    {"eight-bit Alt keys among text, UTF-8",
     {"a\xc2\xb1\xc2\xba\xc3\xa4\xc3\xa9\xc2\xaf\xc3\xa5"},
     "a" + ext(120) + "\xa7" + ext(32) + "\x82\x86"},
    {"eight-bit Alt key split across reads", {"\xc2", "\xb9"}, ext(128)},
    {"ESC before an eight-bit Alt key is Esc", {"\x1b\xc2\xb5"}, "\x1b" + ext(124)},
    {"eight-bit Alt bytes that are not UTF-8, in a UTF-8 locale",
     {"\xb0\xb9\xe4\xc4x"},
     ext(129) + ext(128) + ext(32) + ext(32) + "x"},
    {"Alt-D as a byte in a UTF-8 locale when the wait runs out", {"\xe4"}, ext(32), true},
    {"eight-bit Alt keys among bytes, other locale",
     {"a\xb1\xba\xe4\xe9\xc3\xa9"},
     "a" + ext(120) + "\xba" + ext(32) + "\xe9\xc3\xa9",
     false,
     127,
     false},
    {"keys and eight-bit Alt keys, other locale",
     {"\x1b[1;3P\x1b\xb1\x1b"
      "d\xc4"},
     ext(104) + "\x1b" + ext(120) + ext(32) + ext(32),
     false,
     127,
     false},
    // Sequences without a key: consumed whole, nothing comes out.
    {"bracketed paste marks", {"\x1b[200~hi\x1b[201~"}, "hi"},
    {"unknown key number", {"\x1b[99~x"}, "x"},
    {"device attributes report", {"\x1b[?1;2cx"}, "x"},
    {"cursor position report", {"\x1b[24;80Rx"}, "x"},
    {"focus reports", {"\x1b[I\x1b[Ox"}, "x"},
    {"SGR mouse report", {"\x1b[<0;12;5M\x1b[<0;12;5mx"}, "x"},
    {"X10 mouse report with any bytes", {"\x1b[M \xff\x1bx"}, "x"},
    {"OSC report ended by ST", {"\x1b]11;rgb:0000/0000/0000\x1b\\x"}, "x"},
    {"OSC report ended by BEL, split", {"\x1b]10;rgb:ff", "ff/ffff/ffff\ax"}, "x"},
    {"DCS report", {"\x1bP>|xterm(370)\x1b\\x"}, "x"},
    {"overlong sequence dropped through its final byte",
     {"\x1b[" + std::string(40, '1') + ";" + std::string(20, '2') + "~x"},
     "x"},
    {"sequence cut by a control byte", {"\x1b[1;5\rx"}, "\rx"},
};

// Every case is decoded twice: in the reads given, and one byte per read.
TEST(KeyDecoder, DecodesTerminalBytesIntoPcCodes) {
    for (const DecoderCase& test : decoder_cases) {
        SCOPED_TRACE(test.what);
        KeyDecoder whole(test.erase_character, test.utf8);
        KeyDecoder bytewise(test.erase_character, test.utf8);
        std::string all;
        for (const std::string& read : test.reads) {
            feed(whole, read);
            all += read;
        }
        // The joined reads are fed again byte by byte, which puts a read boundary inside every
        // sequence. Both decoders must end with the same codes and the same pending state, so no
        // result may depend on how the terminal's bytes were grouped.
        for (char byte : all) {
            feed(bytewise, std::string(1, byte));
        }
        for (KeyDecoder* decoder : {&whole, &bytewise}) {
            EXPECT_EQ(decoder->pending(), test.wait_runs_out);
            if (test.wait_runs_out) {
                // Settles the bytes still held: a lone ESC becomes Esc, ESC [ becomes Alt-[, and a
                // longer start such as ESC [1;5 is dropped. The codes can only be compared after
                // this.
                decoder->expire();
                EXPECT_FALSE(decoder->pending());
            }
            EXPECT_EQ(decode(*decoder), test.codes);
        }
    }
}

// The Alt keys of the reader's key tables as a terminal sends them with Alt as the key's
// character plus 128, one case each: the character in UTF-8, the byte in another locale, and
// the byte in a UTF-8 locale (a terminal that does not follow the locale).
struct EightBitAltKey {
    const char* key;
    // The key's ASCII value plus 128: '1' is 0x31 and gives 0xb1, 'd' is 0x64 and gives 0xe4, 'D'
    // is 0x44 and gives 0xc4.
    uint8_t character;
    int scan_code;
};

// The scan codes follow the digit row of the keyboard, where 0 comes after 9: 0xb1 to 0xb9 give
// 120 to 128, and 0xb0 gives 129. Both D rows share 32, as Shift makes no difference with Alt.
const std::vector<EightBitAltKey> eight_bit_alt_keys = {
    {"Alt-0", 0xb0, 129}, {"Alt-1", 0xb1, 120}, {"Alt-2", 0xb2, 121}, {"Alt-3", 0xb3, 122},
    {"Alt-4", 0xb4, 123}, {"Alt-5", 0xb5, 124}, {"Alt-6", 0xb6, 125}, {"Alt-7", 0xb7, 126},
    {"Alt-8", 0xb8, 127}, {"Alt-9", 0xb9, 128}, {"Alt-D", 0xe4, 32},  {"Alt-Shift-D", 0xc4, 32},
};

TEST(KeyDecoder, TakesEightBitFormsAsTheAltKeysOfTheKeyTables) {
    for (const EightBitAltKey& test : eight_bit_alt_keys) {
        SCOPED_TRACE(test.key);
        // Two-byte UTF-8, which is enough for 0x80 to 0xff: the top two bits go into the first
        // byte and the low six into the second. 0xb1 becomes c2 b1, and 0xe4 becomes c3 a4.
        std::string utf8_form = {static_cast<char>(0xc0 | (test.character >> 6)),
                                 static_cast<char>(0x80 | (test.character & 0x3f))};
        std::string byte_form(1, static_cast<char>(test.character));

        KeyDecoder utf8_locale(127, true);
        feed(utf8_locale, utf8_form);
        EXPECT_FALSE(utf8_locale.pending());
        EXPECT_EQ(decode(utf8_locale), ext(test.scan_code));

        KeyDecoder other_locale(127, false);
        feed(other_locale, byte_form);
        EXPECT_FALSE(other_locale.pending()); // decided at once, no escape wait
        EXPECT_EQ(decode(other_locale), ext(test.scan_code));

        KeyDecoder mismatched(127, true);
        feed(mismatched, byte_form);
        // In a UTF-8 locale 0xe4 may be the start of a longer character, so it is held until the
        // wait runs out. The call is made for every row, and pending() is not checked first,
        // because not every byte of the table can start a character.
        mismatched.expire();
        EXPECT_EQ(decode(mismatched), ext(test.scan_code));
    }
}

TEST(KeyDecoder, KeysAfterAnExpiredWaitDecodeAsUsual) {
    KeyDecoder decoder;
    feed(decoder, "\x1b[1;5");
    // The unfinished sequence must go without a trace. Were its 1;5 kept, the Down key fed later
    // could turn into Ctrl-Down, scan code 145.
    decoder.expire();
    feed(decoder, "\x1b");
    // Without this call the ESC would join the next feed as ESC ESC [B, which is Alt-Down, scan
    // code 160, instead of Esc and then Down.
    decoder.expire();
    feed(decoder, "\x1b[B");
    EXPECT_EQ(decode(decoder), "\x1b" + ext(80));
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, FullQueueKeepsWholeKeys) {
    KeyDecoder decoder;
    // With 4095 codes queued there is room for just one more. Up needs two, and if only its zero
    // were stored, the 'b' behind it would be read as a scan code.
    std::string bytes(4095, 'a');
    // Nothing is taken out before the whole input is in; draining in between would make room for
    // the extended key and the test would prove nothing.
    feed(decoder, bytes + "\x1b[A" + "b");
    std::string codes = decode(decoder);
    // The extended key does not fit and is left out whole; the character after it fits.
    EXPECT_EQ(codes, bytes + "b");
}

} // namespace
} // namespace tessel
