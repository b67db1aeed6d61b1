#!/usr/bin/env python3
"""Writes the hostile fixtures and a few good seeds of the fuzz corpus (fuzz/corpus/<entry>/).
Inputs the fuzzer finds are added beside them by hand; this script only rewrites its own files."""
import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
NAN = float("nan")


def put(entry, name, data):
    os.makedirs(os.path.join(HERE, entry), exist_ok=True)
    with open(os.path.join(HERE, entry, name), "wb") as f:
        f.write(data)


def doubles(values):
    return b"".join(struct.pack("<d", v) for v in values)


def ir_file(freq, magn, phase, name="x"):
    b = struct.pack("<Hi", 2, len(freq) - 1) + doubles(freq) + doubles(magn) + doubles(phase)
    return b + struct.pack("<h", len(name)) + b"".join(struct.pack("<H", ord(c)) for c in name)


def flat(points):
    return [24000.0 * k / (points - 1) for k in range(points)], [0.0] * points, [0.0] * points


# Impulse-response files: one huge phase, and a good small one.
f, m, p = flat(257)
p[100] = 1e308
put("irfile", "phase-1e308.air", ir_file(f, m, p))
put("irfile", "good.air", ir_file([0, 100, 200], [-1, 0, 1], [0, 45, 90]))
put("irfile", "level-1001dB.air", ir_file([0, 100, 200], [-1, 1001, 1], [0, 45, 90]))
samples = [0.001 * i for i in range(256)]
samples[10] = 1e60
put("irw", "level-1200dB.irw", struct.pack("<i", 255) + doubles(samples))
samples[10] = 1.0
put("irw", "good.irw", struct.pack("<i", 255) + doubles(samples))
put("smaart", "phase-1e308.txt", b"SMAART\nFreq\tMag\tPhase\n20\t0\t1e308\t1\n1000\t0\t0\t1\n")
put("smaart", "good.txt", b"SMAART\nFreq\tMag\tPhase\n20.5\t-3.25\t10.5\t1\n500,5\t--\t--\n1000\t0.5\t-90\t1\n")
put("rita", "good.txt", b"Time (ms),Frequency,Values\r\n" +
    b"".join(b"%.7f,%.6f\r\n" % (i * 0.0208333, 1.0 if i == 5 else 0.01 * math.sin(i)) for i in range(64)))
put("rita", "falling-times.txt", b"FREQUENCY,VALUES\n1,0.5\n1,0.25\n")
# rackpilot's response import: the first byte picks SMAART (even) or RiTA (odd) and the smoothing.
put("rpimport", "smaart.txt", bytes([4]) + b"SMAART\r\nFreq\tMag\tPhase\tCoh\r\n" +
    b"".join(b"%d\t%.2f\t%.1f\t1\r\n" % (20 * 2 ** (k / 8), -0.05 * k, -3.0 * k) for k in range(80)))
put("rpimport", "smaart-phase-1e308.txt", bytes([0]) + b"S\nF\tM\tP\n20\t0\t1e308\t1\n20000\t0\t0\t1\n")
put("rpimport", "rita.txt", bytes([3]) + b"Time (ms),Frequency,Values\r\n" +
    b"".join(b"%.7f,%.6f\r\n" % (i * 0.0208333, 1.0 if i == 5 else 0.01 * math.sin(i)) for i in range(64)))

# State files of AEQ/Tmp: the first byte picks the decoder (fuzz/fuzzentries.cpp).
put("statefile", "param-nan-boost.tmp", bytes([1]) + struct.pack("<Hiid", 3, 1, 2, NAN))
put("statefile", "fir-taps-2e31.tmp", bytes([3]) + struct.pack("<Hid5h", 4, 2**31 - 1, NAN, 0, -1, 0, -1, 0))
put("statefile", "iir-count-2e31.tmp", bytes([4]) + struct.pack("<Hiiddh", 5, 48000, 2**31 - 1, 15, -15, 0))
put("statefile", "ircut-nan.tmp", bytes([2]) + struct.pack("<Hh10d", 1, -1, NAN, float("inf"), 0, 0,
                                                            -0.004, -float("inf"), NAN, 0, 30, 0))
put("statefile", "ir-phase-1e308.tmp", bytes([11]) + ir_file(f, m, p))

put("preset", "target.txt", bytes([0]) + b"2\r\n[Segments]\r\n20 2000 -1\r\n[Bands]\r\n1000 1 -3\r\n")
put("preset", "post-comma.txt", bytes([3]) + b"[Bands]\r\n1000,5;1,5;-3\r\n")
put("aeqproject", "short.bin", b"\x01\x00\x02")

# Lines no export holds, and blank lines that are no headers.
put("smaart", "cr-cr-lf.txt", b"SMAART\r\r\nFreq\tMag\tPhase\r\r\n20\t-3\t0\t1\r\r\n1000\t0\t0\t1\r\r\n")
put("smaart", "long-cell.txt", b"SMAART\nFreq\tMag\tPhase\n20\t" + b"0" * 5000 + b"\t0\t1\n")
put("rita", "long-line.txt", b"FREQUENCY,VALUES\r\n0,0\r\n0.0208333," + b"0" * 5000 + b"\r\n")
put("rpimport", "smaart-long-cell.txt", bytes([0]) + b"S\nF\tM\tP\n20\t" + b"0" * 5000 + b"\t0\t1\n")
put("irfile", "version-3.air", struct.pack("<H", 3) + ir_file([0, 100, 200], [-1, 0, 1], [0, 45, 90])[2:])
put("irfile", "empty.air", b"")


# Stored corrections (.aeq, version 20) whose design or response editing refuses.
def codes(s):
    return struct.pack("<h", len(s)) + b"".join(struct.pack("<H", ord(c)) for c in s)


def grid(count):
    row = struct.pack("<h", 0) * 3 + struct.pack("<hhh", 0, 0, 0)  # three empty texts
    return struct.pack("<hii", 1, count, 0) + row * count + struct.pack("<hhh", -1, -1, count - 1)


def aeq_project(boost=12.0, phase=0.0):
    raw = bytes(13312)
    block = struct.pack("<I", len(raw)) + zlib.compress(raw)
    block += struct.pack("<I", zlib.crc32(block))
    b = struct.pack("<hi", 20, len(block) - 1) + block
    freq, magn, ph = flat(257)
    ph[1] = phase
    b += struct.pack("<i", 256) + doubles(freq) + doubles(magn) + doubles(ph) + codes("ir")
    curve = struct.pack("<i", 1) + doubles([0.0, 1.0])
    b += curve + doubles([0.0]) + curve * 7 + doubles([0.0]) + curve + doubles([0.0])  # 10..21
    b += curve * 8 + doubles([0.0] * 6)                                                # 22..35
    b += struct.pack("<7h", 2, 0, 0, 0, 0, 0, 0) + struct.pack("<iid", 0, 0, boost)
    b += struct.pack("<h10d", 0, -0.02, 0.1, 0, 0, -0.005, 0.005, 0, 0, 25, 0)
    b += struct.pack("<id5h", 512, 5.0, 0, 0, -1, 0, 0) + struct.pack("<iidd", 48000, 10, 15, -15)
    band = struct.pack("<hiddd", -1, 0, 1000, 0, 1)
    b += struct.pack("<hdi", -1, 0, 0) + band * 10 + grid(10) + grid(40)                # 41..44
    b += struct.pack("<hh", 0, 0) + codes("Flat") + struct.pack("<i", 0) + doubles([-1, 0, 0])
    b += band * 10 + grid(10) + struct.pack("<hh", 0, 0) + codes("")                   # 49..53
    corr = struct.pack("<hhhdd", -1, -1, 0, 300, 8000) + doubles([0.0] * 30)
    b += corr + grid(10) + corr + grid(10)                                             # 54..57
    smooth = struct.pack("<i", 0) + doubles([0, 24000, 0])
    return b + smooth + grid(31) + smooth + grid(31) + struct.pack("<h", 0)


put("aeqproject", "good.aeq", aeq_project())
put("aeqproject", "nan-boost.aeq", aeq_project(boost=NAN))
put("aeqproject", "phase-1e308.aeq", aeq_project(phase=1e308))
put("tracecolors", "short.bin", b"\x00\x00\x00")

# Trace position and visibility files: the first byte picks the file and the counts
# (fuzz/fuzzentries.cpp); the design plot's default order, an order with a repeated position,
# and visibility flags for the design plot and for small counts.
def shorts(values):
    return b"".join(struct.pack("<h", v) for v in values)


design_order = [[3, 2, 0, 4, 1], [4, 3, 9, 1, 6, 5, 2, 7, 8, 0]] + [[4, 3, 9, 1, 5, 2, 0]] * 3
put("tracetables", "design-order.bin", bytes([7]) + shorts(sum(design_order, [])))
repeated = [list(k) for k in design_order]
repeated[1][0] = 3
put("tracetables", "repeated-position.bin", bytes([3]) + shorts(sum(repeated, [])))
put("tracetables", "design-shown.bin", bytes([2]) + shorts([-1, 0, 5, -32768] * 9) + b"\x01")
put("tracetables", "small-counts-order.bin", bytes([1, 1, 2, 0, 0, 3]) + shorts([1, 0, 0, 2, 1, 0, 0, 3, 0, 1, 2]))
put("tracetables", "short.bin", bytes([0, 15, 15, 15, 15, 15]) + shorts([1, 2]))


def peq(bands, tag=129, extra=b""):
    return struct.pack("<hhBh", tag, 0, 0, len(bands)) + b"".join(bytes(b) for b in bands) + extra


GOOD_BAND = (0, 3, 232, 10, 40)
put("peqfile", "good.Peq", peq([GOOD_BAND]))
put("peqfile", "type-255.Peq", peq([GOOD_BAND, (255, 3, 232, 10, 40)]))
put("peqfile", "65535Hz.Peq", peq([(0, 255, 255, 10, 40)]))
put("peqfile", "q-255.Peq", peq([(0, 3, 232, 255, 40)]))
put("peqfile", "gain-127.Peq", peq([(0, 3, 232, 10, 127)]))
put("peqfile", "trailing.Peq", peq([GOOD_BAND], extra=b"\x00" * 64))


def saf(taps, marker=b"S", extra=b""):
    plain = marker + b"".join(struct.pack(">i", t)[1:] for t in taps)
    enc = zlib.compress(plain, 9)
    return struct.pack("<HH", len(plain) - 1, len(enc) - 1) + enc + extra


put("firfile", "good.saf", saf([0x200000, 0x1234]))
put("firfile", "trailing.saf", saf([0x200000], extra=b"A" * 4096))
put("firtext", "plain.txt", bytes([2]) + b"0.5\n-0.25\n")
put("firtext", "too-large.csv", bytes([0]) + b"1e400,5.0,-4,x\n")

block = bytes((i * 31) % 251 for i in range(8192))
enc = zlib.compress(block, 9)
preset_file = struct.pack("<hhhhh", 127, 2, 6, len(enc) - 1, 8191) + enc
put("chnpreset", "good.och", preset_file)
put("chnpreset", "trailing.och", preset_file + b"\x00" * 1000)
program = struct.pack("<hhhh", 131, 2, len(enc) - 1, 8191) + enc
put("programfile", "good.mlc", program)
put("programfile", "trailing.mlc", program + b"\xff" * 1000)
entry = struct.pack("<BII", 0, len(enc) - 1, 8191) + enc
put("backup", "good.bck", struct.pack("<h", 2 + 132) + entry * 51)
put("backup", "short.bck", struct.pack("<h", 2 + 132) + entry * 3)
put("project", "short.prj", b"\x00\x01\x02\x03")

# Heads of another kind, model or version, and heads that fix another size: the loaders refuse
# them before reading on.
put("programfile", "other-tag.mlc", struct.pack("<h", 132) + program[2:])
put("programfile", "other-model.mlc", program[:2] + struct.pack("<h", 3) + program[4:])
put("chnpreset", "other-tag.och", struct.pack("<h", 126) + preset_file[2:])
put("backup", "other-model.bck", struct.pack("<h", 3 + 132) + entry * 51)
put("project", "version-131.prj", struct.pack("<h", 131) + bytes(64))
put("peqfile", "target-tag.Peq", peq([GOOD_BAND], tag=128))
put("firfile", "513-taps.saf", struct.pack("<HH", 3 * 513, 10) + bytes(11))
put("irw", "bound-of-another-size.irw", struct.pack("<i", 1) + doubles(samples))
put("statefile", "asio-other-kind.tmp", bytes([12]) + struct.pack("<Hhhh", 2, 1, 1, 1))
put("statefile", "extra-other-kind.tmp", bytes([13]) + struct.pack("<H", 3) + b"Kept")
packet = bytearray(26)
packet[0] = 0x46
packet[25] = sum(packet[:25]) & 0xFF
put("announce", "zeros.bin", bytes(packet))

# The engine's entry: first byte = mode and correction type, then frequency, magnitude and
# phase arrays.
f, m, p = flat(1025)
put("engine", "flat-mode1.bin", bytes([1]) + doubles(f) + doubles(m) + doubles(p))
p[300] = 1e308
put("engine", "phase-1e308-mode0.bin", bytes([8]) + doubles(f) + doubles(m) + doubles(p))
