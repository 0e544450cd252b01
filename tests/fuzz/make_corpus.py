#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the committed fuzz corpora: the worked examples and the edge cases.

corpus/configstring/ holds raw configuration strings. corpus/seriallog/ holds
pieces of received text, each a length byte followed by that many bytes, the
format fuzz_seriallog.cpp reads; corpus/telnet/ holds what a serial server
sends on a telnet line, in the same format (fuzz_telnet.cpp). Run it again after changing the cases below.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent
DATA = HERE.parent / "data"
DEFAULTS = (DATA / "padrao.ro").read_bytes()
SECOND = (DATA / "segundo-exemplo.ro").read_bytes()



def at(position: int, field: bytes) -> bytes:
    """The factory string with field written over it from position (1-based)."""
    start = position - 1
    return DEFAULTS[:start] + field + DEFAULTS[start + len(field):]


CONFIG = {
    "defaults": DEFAULTS,
    "second-example": SECOND,
    "lower-case-callsign": at(1, b"n0call"),
    "leading-blank-callsign": at(1, b" N0CALL   "),
    "accented-callsign-33-bytes": b"PY2\xc3\xa7ABCDEF" + DEFAULTS[10:],
    "controls-around-callsign": b"\x00\tN0 CALL\x01\x1f" + DEFAULTS[10:],
    "invalid-utf8-in-callsign": at(1, b"N0\xffCALL\xe7\xe3"),
    "escape-sequence-in-callsign": at(1, b"A\x1b[2JB"),
    "c1-control-in-callsign": at(1, b"N0\xc2\x9b2J"),
    "tolerance-0050": at(18, b"0050"),
    "tolerance-0000": at(18, b"0000"),
    "three-digit-password-31-bytes": DEFAULTS[:27] + DEFAULTS[28:],
    "letters-in-password": at(25, b"ab1 "),
    "invalid-utf8-in-password": at(25, b"\xff\xfe12"),
    "no-beep-selected": at(13, b"-1"),
    "out-of-range-values": at(11, b"45017030500999"),
    "negative-values": at(11, b"-9-17930500-99"),
    "negative-cooler-one-digit": at(22, b"-05"),
    "negative-tolerance-one-digit": at(18, b"-005"),
    "plus-sign": at(11, b"+5"),
    "flags-not-one": at(29, b"0Y 1"),
    "40-bytes": DEFAULTS + b"11101234",
    "crlf-after-string": DEFAULTS + b"\r\n",
    "byte-order-mark": b"\xef\xbb\xbf" + DEFAULTS,
    "22-bytes": DEFAULTS[:22],
    "21-bytes": DEFAULTS[:21],
    "empty": b"",
    "letter-in-tolerance": at(18, b"05x0"),
    "hex-prefix-in-cooler": at(22, b"0x1"),
    "nul-in-interval": at(11, b"1\x00"),
    "blank-in-interval": at(11, b" 1"),
    "split-utf8-in-max-tx": DEFAULTS[:16] + b"\xc3\xa9" + DEFAULTS[17:],
}


def pieces(*parts: bytes) -> bytes:
    out = bytearray()
    for part in parts:
        assert len(part) < 256
        out.append(len(part))
        out += part
    return bytes(out)


def mark(text: bytes) -> bytes:
    """A line of the program's own in the log's store."""
    return bytes([254, len(text)]) + text


def in_chunks(stream: bytes, size: int) -> bytes:
    return pieces(*(stream[i:i + size] for i in range(0, len(stream), size)))


BOARD = b"NORVEK\r\nControladora de Repetidora\r\n" + DEFAULTS + b"\r\nOK\r\n"

LOG = {
    "board-dump-whole": pieces(BOARD),
    "board-dump-in-7-byte-pieces": in_chunks(BOARD, 7),
    "board-dump-byte-by-byte": in_chunks(BOARD, 1),
    "crlf-split-across-pieces": pieces(b"NORVEK\r", b"\nv1\r", b"\n" + DEFAULTS + b"\r", b"\n"),
    "lf-only": pieces(b"a\nb\n" + SECOND + b"\nfim\n"),
    "cr-only": pieces(b"a\rb\r" + SECOND + b"\rfim"),
    "empty-lines": pieces(b"\r\n\r\n", b"\n\r", DEFAULTS),
    "long-third-line-no-break": pieces(b"x\r\ny\r\n", b"Z" * 200, b"Z" * 200),
    "third-line-31-bytes": pieces(b"a\r\nb\r\n" + DEFAULTS[:31] + b"\r\n"),
    "third-line-grows-to-32": pieces(b"a\r\nb\r\n" + DEFAULTS[:31], DEFAULTS[31:], b"\r\n"),
    "nul-and-controls": pieces(b"\x00\x01\x1b[0m\tx\x7f\r\n", b"\x00" * 40 + b"\r\n", DEFAULTS + b"\x00\r\n"),
    "invalid-utf8": pieces(b"\xff\xfe\r\n\xc3\r\n", b"\xe2\x82" + DEFAULTS + b"\xed\xa0\x80\r\n"),
    "utf8-split-across-pieces": pieces(b"Detec\xc3", b"\xa7\xc3", b"\xa3o\r\n\xf0\x9f", b"\x98\x80\r\n", DEFAULTS),
    "incomplete-utf8-at-piece-end": pieces(b"a\xd3", b"6\r\nb\xe2\x82", b"\rc\r\n", DEFAULTS),
    "byte-order-mark-first": pieces(b"\xef\xbb", b"\xbfNORVEK\r\n\r\n" + DEFAULTS),
    "empty-pieces": pieces(b"", b"a\r", b"", b"\n", b"", b"b\n", DEFAULTS, b""),
    "no-input": b"",
    "banner-ahead-of-the-board": pieces(
        b"\r\nser2net port tcp,2000 device serialdev, /dev/ttyUSB0, 9600N81,local [9600N81] (Debian GNU/Linux)\r\n\r\n",
        BOARD),
}

# The log's store: a width byte first, then pieces; a length byte of 255 is
# "Limpar".
CLEAR = bytes([255])
LONG_WIDE = "ção€".encode() * 400

STORE = {
    "board-dump-in-7-byte-pieces-width-40": bytes([39]) + in_chunks(BOARD, 7),
    "crlf-split-across-pieces-width-8": bytes([7]) + pieces(b"NORVEK\r", b"\nv1\r", b"\n" + DEFAULTS + b"\r", b"\n"),
    "utf8-split-across-pieces-width-5": bytes([4]) + pieces(b"Detec\xc3", b"\xa7\xc3", b"\xa3o\r\n\xf0\x9f", b"\x98\x80\r\n"),
    "invalid-utf8-width-3": bytes([2]) + pieces(b"\xff\xfe\r\n\xc3\r\n", b"\xe2\x82x\xed\xa0\x80\xc0\xaf\xf4\x90\x80\x80"),
    "controls-width-10": bytes([9]) + pieces(b"\x00\x01\x1b[0m\tx\x7f\r\n", b"\x00" * 40),
    "clear-between-cr-and-lf": bytes([19]) + pieces(b"abc\r") + CLEAR + pieces(b"\ndef\r\n") + CLEAR + pieces(b"\xc3") + CLEAR + pieces(b"\xa7z"),
    "long-wide-line-width-64": bytes([63]) + in_chunks(LONG_WIDE, 250) + pieces(b"\r\nfim"),
    "long-ascii-line-width-1": bytes([0]) + in_chunks(b"0123456789" * 300, 253),
    "marks-between-cr-and-lf-width-12": bytes([11]) + pieces(b"NORVEK\r") + mark(b"aberta") + pieces(b"\nv1\r\n", b"par")
    + mark(b"gravado") + pieces(b"te\r\n") + mark(b"") + mark(b"fechada"),
    "empty-log": bytes([17]),
}


IAC, SE, NOP, SB, WILL, WONT, DO, DONT = 255, 240, 241, 250, 251, 252, 253, 254
BINARY, ECHO, SGA, COM_PORT = 0, 1, 3, 44


def cmd(verb: int, option: int) -> bytes:
    return bytes([IAC, verb, option])


def com_port(code: int, value: bytes = b"") -> bytes:
    payload = bytes([code]) + value
    return bytes([IAC, SB, COM_PORT]) + payload.replace(b"\xff", b"\xff\xff") + bytes([IAC, SE])


GREETING = (cmd(WILL, SGA) + cmd(DO, SGA) + cmd(WILL, ECHO) + cmd(DONT, ECHO)
            + cmd(DO, BINARY) + cmd(WILL, BINARY) + cmd(DO, COM_PORT))
CONFIRMED = (com_port(101, b"\x00\x00\x25\x80") + com_port(102, b"\x08") + com_port(103, b"\x01")
             + com_port(104, b"\x01") + com_port(105, b"\x01"))
BOARD_ESCAPED = BOARD.replace(b"\xff", b"\xff\xff")

TELNET = {
    "ser2net-session": pieces(GREETING, CONFIRMED, BOARD_ESCAPED[:200]),
    "ser2net-session-byte-by-byte": in_chunks(GREETING + CONFIRMED + BOARD_ESCAPED[:60], 1),
    "board-before-negotiation": pieces(b"NORVEK\r\n" + GREETING, CONFIRMED[:9], CONFIRMED[9:] + b"ok"),
    "data-byte-255": pieces(GREETING + CONFIRMED + b"a\xff\xffb\xff", b"\xffc"),
    "com-port-refused": pieces(cmd(DONT, COM_PORT) + cmd(DO, BINARY), b"x"),
    "baud-not-applied": pieces(cmd(DO, COM_PORT), com_port(101, b"\x00\x01\xc2\x00")),
    "parity-not-applied": pieces(cmd(DO, COM_PORT), com_port(103, b"\x03")),
    "modem-lines-refused": pieces(GREETING, CONFIRMED + com_port(105, b"\x09") + com_port(105, b"\x0c")),
    "signature-request": pieces(cmd(DO, COM_PORT) + com_port(100), com_port(100, b"ser2net")),
    "suspend-resume": pieces(GREETING + CONFIRMED + com_port(108), b"x", com_port(109)),
    "notices": pieces(GREETING + CONFIRMED + com_port(106, b"\x60") + com_port(107, b"\xff")),
    "unknown-options": pieces(cmd(DO, 24) + cmd(WILL, 24) + cmd(DO, 31) + cmd(WONT, BINARY) + cmd(DONT, BINARY)),
    "repeated-offers": pieces(GREETING, GREETING, GREETING),
    "sub-negotiation-without-se": pieces(bytes([IAC, SB, COM_PORT, 107, 0]) + cmd(WILL, SGA) + b"z"),
    "overlong-sub-negotiation": pieces(bytes([IAC, SB, COM_PORT]) + b"p" * 250, b"p" * 250, bytes([IAC, SE])),
    "iac-at-piece-end": pieces(b"a\xff", b"\xff", b"\xff", bytes([WILL]), bytes([SGA])),
    "nop-and-go-ahead": pieces(bytes([IAC, NOP, 0x41, IAC, 249, IAC, SE])),
    "no-input": b"",
}


def write(folder: str, cases: dict) -> None:
    target = HERE / "corpus" / folder
    target.mkdir(parents=True, exist_ok=True)
    for old in target.iterdir():
        old.unlink()
    for name, data in cases.items():
        (target / name).write_bytes(data)


write("configstring", CONFIG)
write("seriallog", LOG)
write("logstore", STORE)
write("telnet", TELNET)
