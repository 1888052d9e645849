#!/usr/bin/env python3
"""Writes the seed scripts of key_parser_fuzz into fuzz/corpus/key_parser/.

Each seed is what typical terminals send for typical keys, with the gaps a
person or a slow connection puts between the reads (script format in
key_parser_fuzz.cpp)."""
import os

GAPS = [0, 0, 0, 0, 1, 1, 2, 5, 10, 15, 20, 24, 25, 26, 30, 49, 50, 51, 75, 100, 250, 500,
        999, 1000, 1001, 5000, 30000, 60000, 86400000, 1 << 20, 1 << 30, 1 << 36]
E = b"\x1b"


def feed(data, gap=0):
    return bytes([GAPS.index(gap)]) + bytes([len(data)]) + data


def step(op, gap=0):
    return bytes([(op << 5) | GAPS.index(gap)])


FLUSH, SETTLE, RESET, TAKE = 4, 5, 6, 7
START = (1 << 33).to_bytes(5, "little")

SEEDS = {
    "xterm_function_keys": [feed(E + b"OP" + E + b"OQ" + E + b"OR" + E + b"OS" + E + b"[15~" + E + b"[17~"
                                 + E + b"[18~" + E + b"[19~" + E + b"[20~" + E + b"[21~" + E + b"[23~" + E + b"[24~")],
    "xterm_modified_function_keys": [feed(E + b"[1;2P" + E + b"[1;5Q" + E + b"[1;3R" + E + b"[15;5~"
                                          + E + b"[21;3~" + E + b"[1;6S" + E + b"[1;9P")],
    "xterm_arrows_and_editing": [feed(E + b"[A" + E + b"OB" + E + b"[1;5C" + E + b"[1;3D" + E + b"[H"
                                      + E + b"OF" + E + b"[2~" + E + b"[3~" + E + b"[5~" + E + b"[6;5~" + E + b"[Z")],
    "tmux_keys": [feed(E + b"[1~" + E + b"[4~" + E + b"OA" + E + b"[1;5P" + E + b"[1;3P")],
    "linux_console": [feed(E + b"[[A" + E + b"[[B" + E + b"[[E" + E + b"[25~" + E + b"[34~" + E + b"[1~" + E + b"[4~")],
    "rxvt": [feed(E + b"[11~" + E + b"[2$" + E + b"[3^" + E + b"[5@" + E + b"[a" + E + b"Od"
                  + E + E + b"[11~" + E + E + b"[A")],
    "alt_letters_and_keypad": [feed(E + b"d" + E + b"D" + E + b"1" + E + b"\r" + E + b"\x7f" + E + b"\t"
                                    + E + b"OM" + E + b"Oj" + E + b"Oy" + E + b"OX")],
    "lone_escape_then_keys": [feed(E), step(FLUSH, 10), step(FLUSH, 20), feed(b"x", 30), feed(E, 100),
                              step(SETTLE), feed(E + b"[", 100), step(SETTLE), feed(E + b"O", 100), step(FLUSH, 50)],
    "sequence_split_across_reads": [feed(E, 0), feed(b"[", 10), feed(b"1;5", 5), feed(b"P", 5),
                                    feed(E + b"[", 0), feed(b"A", 26), step(TAKE)],
    "utf8_and_eight_bit": [feed("π µ Ω ä é ½ ░".encode()), feed(b"\xe4\xc3"), feed(b"\xa4", 1),
                           feed(b"\xf0\x9f\x98\x80\xed\xa0\x80\xc0\xaf\xff")],
    "meta_characters_through_a_multiplexer": [feed("".join(chr(c) for c in range(0xB0, 0xD6)).encode()),
                                              feed("".join(chr(c) for c in range(0xD6, 0xFB)).encode(), 1),
                                              feed(E + b"[?1036;2$y" + "äã±ð".encode()),
                                              feed(E + b"[?1036;1$y" + "äã±ð".encode(), 5)],
    "reports_typed_among_keys": [feed(E + b"[?62;4;22c" + b"x" + E + b"[?1;2c" + E + b"OP"),
                                 feed(E + b"[?62;", 5), feed(b"4;22c" + E + b"d", 100),
                                 feed(E + b"[?1036;2$y" + E + b"[?64;1;2;4;6;9;15;16;17;18;21;22;28c", 1001)],
    "mouse_sgr": [feed(E + b"[<0;10;5M" + E + b"[<0;10;5m" + E + b"[<64;40;12M" + E + b"[<65;40;12M"
                       + E + b"[<2;80;25M" + E + b"[<32;3;3M" + E + b"[<66;1;1M" + E + b"[<0;300;999M"),
                  feed(E + b"[<0;1", 10), feed(b"2;3M", 500), feed(E + b"[<0;;5M" + E + b"[<0;1:2;3M" + b"x"),
                  feed(E + E + b"[<1;2;3M"), feed(E + b"[<0;9"), step(SETTLE), feed(b"ab")],
    "mouse_x10": [feed(E + b"[M !!" + E + b"[M#!!" + E + b"[M`++" + E + b"[Ma++" + E + b"[M \xff\xff"),
                  feed(E + b"[M", 5), feed(b" ", 250), feed(b"(%", 500), feed(E + b"[M !\r"),
                  feed(E + b"[M"), step(SETTLE), feed(b"q"), feed(E + b"[M !"), step(RESET), feed(b"z")],
    "control_characters": [feed(bytes(range(0, 32)) + b"\x7f")],
    "paste_and_resets": [feed(b"2*(3+4)=\r" * 8), step(TAKE), feed(E + b"[1;"), step(RESET), feed(b"5P"),
                         feed(E + b"[" + b"9" * 40 + b"~"), feed(E + b"[<0;10;5M" + E + b"[?1;2c")],
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "key_parser")
    os.makedirs(folder, exist_ok=True)
    for name, steps in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(START + b"".join(steps))


if __name__ == "__main__":
    main()
