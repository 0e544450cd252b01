#!/usr/bin/env python3
"""Writes the committed fuzz corpora: the worked examples and the edge cases.

corpus/configstring/ holds raw configuration strings. corpus/seriallog/ holds
pieces of received text, each a length byte followed by that many bytes, the
format fuzz_seriallog.cpp reads. Run it again after changing the cases below.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULTS = b"N0CALL    10010030500030" b"8351" b"0001"
SECOND = b"TEST      30202190075000" b"8351" b"1100"

CONFIG = {
    "defaults": DEFAULTS,
    "second-example": SECOND,
    "lower-case-callsign": b"n0call    10010030500030" b"8351" b"0001",
    "leading-blank-callsign": b" N0CALL   10010030500030" b"8351" b"0001",
    "accented-callsign-33-bytes": b"PY2\xc3\xa7ABCDEF10010030500030" b"8351" b"0001",
    "controls-around-callsign": b"\x00\tN0 CALL\x01\x1f" b"10010030500030" b"8351" b"0001",
    "tolerance-0050": b"N0CALL    10010030050030" b"8351" b"0001",
    "tolerance-0000": b"N0CALL    10010030000030" b"8351" b"0001",
    "three-digit-password-31-bytes": b"N0CALL    10010030500030" b"835" b"0001",
    "letters-in-password": b"N0CALL    10010030500030" b"ab1 " b"0001",
    "invalid-utf8-in-password": b"N0CALL    10010030500030" b"\xff\xfe12" b"0001",
    "no-beep-selected": b"N0CALL    10-10030500030" b"8351" b"0001",
    "out-of-range-values": b"N0CALL    45017030500999" b"8351" b"0001",
    "negative-values": b"N0CALL    -9-17930500-99" b"8351" b"0001",
    "negative-cooler-one-digit": b"N0CALL    10010030500-05" b"8351" b"0001",
    "negative-tolerance-one-digit": b"N0CALL    1001003-005030" b"8351" b"0001",
    "plus-sign": b"N0CALL    +5010030500030" b"8351" b"0001",
    "flags-not-one": b"N0CALL    10010030500030" b"8351" b"0Y 1",
    "40-bytes": DEFAULTS + b"11101234",
    "crlf-after-string": DEFAULTS + b"\r\n",
    "byte-order-mark": b"\xef\xbb\xbf" + DEFAULTS,
    "22-bytes": DEFAULTS[:22],
    "21-bytes": DEFAULTS[:21],
    "empty": b"",
    "letter-in-tolerance": b"N0CALL    1001003" b"05x0" b"030" b"8351" b"0001",
    "hex-prefix-in-cooler": b"N0CALL    100100305000x1" b"8351" b"0001",
    "nul-in-interval": b"N0CALL    1\x00010030500030" b"8351" b"0001",
    "blank-in-interval": b"N0CALL     1010030500030" b"8351" b"0001",
    "split-utf8-in-max-tx": b"N0CALL    100100\xc3\xa90500030" b"8351" b"0001",
}


def pieces(*parts: bytes) -> bytes:
    out = bytearray()
    for part in parts:
        assert len(part) < 256
        out.append(len(part))
        out += part
    return bytes(out)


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
