#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A second, deliberately plain reading of the bout rules, used to cross-check ringwald-cli.

    reference_bout.py FIRST SECOND ROUNDS SEED    prints the narration and the RESULT line
    reference_bout.py --crosscheck CLI N          fights N random record pairs with random seeds
                                                  through both and compares them line by line

It shares no code with the engine: the tables are typed in again and the arithmetic is spelled
out (32-bit generator, single-precision points).
"""
import random as pyrandom
import struct
import subprocess
import sys
import tempfile
import os

MSG = {
    340: " %s Knocks out %s ", 341: " %s Knocks down %s ", 345: " %s wins by TKO!! ",
    347: " %s gets up at the count of %d. ", 350: "-Round %d-",
    364: " %s has injured his shoulder", 366: " %s is developing a black eye",
    367: " Left eye of %s is swelling", 368: " Left eye of %s is swollen shut",
    369: " Right eye of %s is swelling", 370: " Right eye of %s is swollen shut",
    371: " %s is bleeding from the mouth", 372: " %s is bleeding from the nose",
    374: " %s has injured his cheek", 375: " %s's right hand is injured",
    376: " %s's left hand is injured", 377: " %s has broken his jaw",
    378: " %s has a deep cut on his forehead", 379: " %s seems to have injured his back",
    380: "*** Unknown injury ***", 420: "   %s %s wins by decision. ",
    421: "   The Fight is ruled a draw!", 422: " Bout Result: ",
    424: " %s wins a close round.", 426: " %s wins the round.",
    428: " %s wins the round decisively.", 430: " %s dominates the round.",
    432: " The round is even.",
    550: " %s has a cut under his right eye", 551: " %s has a cut over his right eye",
    552: " The cut over %s's right eye is affecting his vision",
    553: " %s has a cut under his left eye", 554: " %s has a cut over his left eye",
    555: " The cut over %s's left eye is affecting his vision",
    556: " The ringside physician stops the fight! %s wins by TKO",
    1202: " %s is warned by the referee for a low blow.",
    1203: " %s is warned by the referee for butting.",
    1204: " %s is warned by the referee for holding and hitting.",
    1205: " %s is warned by the referee for using his elbows.",
    1210: " The fighters spend the opening round feeling each other out.",
    1211: " Neither fighter generates much offense.",
    1212: " %s backs %s up with a powerful blow!", 1213: " %s hurts %s with a vicious blow!",
    1214: " %s looks likes he's ready to go down.",
}

PATTERNS = """
14 15 10 15 0 0 0 1 3 0.5 6 0.5 3.5 4
4 0 13 15 2 1 0 2 2 3 4.5 3 1 5
16 0 11 18 0 0 0 0 0 0 0 0 0 0
17 0 12 17 2 2 2 2 2 2 2 8 8 8
14 0 12 13 0 0 1 0.5 0 3 3.5 1.5 2.5 2.5
3 0 14 18 0 0 1 0 3 7 6 1 4 4
14 0 11 18 0 8 8 7 8 8 8 8 8 8
16 0 10 15 0 9 10 9 9 9 9 9 9 9
14 0 14 13 0 0 0 5.5 5.5 5.5 5.5 5.5 5.5 5.5
14 0 4 14 0 0 0 0 0 0 6 10 7 10
18 0 11 17 2 2 4 4.5 4.5 4.5 3 3.5 1.5 1.5
14 0 10 13 2 2 2 2 2 2 2 2 2 2
14 0 15 16 3 3 3 3 3 3 3 3 3 3
14 0 9 16 2 2 2 2 2 2 2 9 9 9
14 0 9 16 3 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5
17 0 14 14 5 0 0 5 5 5 5 5 5 5
4 0 11 17 0 0 0 0 0 0 0 0 0 0
14 15 8 14 0 0 0 0 0 0 0 0 0 0
17 15 7 18 0 0 0 0 0 0 0 0 0 0
16 15 10 13 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5
16 15 10 17 1 1 1 1 1 1 1 1 1 1
14 15 16 13 1 1 1 1 1 1 1 1 1 1
16 0 9 13 1 1 1 1 1 1 1 1 1 1
14 0 8 14 1 1 1 1 1 1 1 1 1 1
4 15 7 18 1 1 1 1 1 1 1 1 1 1
14 15 15 17 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5
14 0 8 14 2 2 2 2 2 2 2 2 2 2
4 0 10 13 2 2 2 2 2 2 2 2 2 2
14 15 9 17 2 2 2 2 2 2 2 2 2 2
14 0 9 14 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5
16 15 16 17 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5
3 0 13 15 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5 2.5
17 15 7 15 3 3 3 3 3 3 3 3 3 3
14 0 10 14 3 3 3 3 3 3 3 3 3 3
17 15 12 13 3 3 3 3 3 3 3 3 3 3
4 0 8 18 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5
14 0 11 14 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5 3.5
14 0 6 15 4 4 4 4 4 4 4 4 4 4
16 0 5 16 4 4 4 4 4 4 4 4 4 4
14 15 6 17 4 4 4 4 4 4 4 4 4 4
14 0 14 17 4.5 4.5 4.5 4.5 4.5 4.5 4.5 4.5 4.5 4.5
17 15 12 18 4.5 4.5 4.5 4.5 4.5 4.5 4.5 4.5 4.5 4.5
14 0 7 16 5 5 5 5 5 5 5 5 5 5
14 0 13 16 6 6 6 6 6 6 6 6 6 6
16 15 12 15 7 7 7 7 7 7 7 7 7 7
18 0 13 16 0 0 0 0 0 0 0 0 10 10
14 15 13 14 5.5 6 6 6 6 6 6 6 6 6
16 0 15 16 1 1 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5
16 0 8 16 0 0 2.5 0 3.5 5 3 4 4 4
16 0 17 15 0 0 3.5 0 0 3.5 3 3 1.5 1.5
4 15 1 18 0 0 0 2 2 2.5 5 1.5 3 6
14 0 18 15 1 1 2 2.5 2.5 3 3 3 3 3
16 0 9 13 1 1 0 2 0.5 3 4 2.5 0.5 0.5
14 15 12 18 3 2 3.5 4 7 4 3 5.5 5.5 5.5
"""
TABLE = []
for line in PATTERNS.strip().split("\n"):
    v = line.split()
    TABLE.append((int(v[0]), int(v[1]), int(v[2]), int(v[3]), [float(x) for x in v[4:]]))
assert len(TABLE) == 54

FOUL = {"A": [0, 0, 0, 0, 0, 3, 3, 3, 3, 4], "B": [0, 0, 0, 0, 0, 1, 3, 4, 5, 6],
        "C": [0, 0, 0, 0, 1, 2, 3, 4, 5, 6]}
FOUL_MSG = {0: 1202, 1: 1203, 2: 1205, 3: 1204}
INJ = {"B": 379, "E": 366, "H": 378, "J": 377, "K": 374, "L": 376, "M": 371, "N": 372,
       "R": 375, "S": 364}
CLASS = {66: 0, 69: 1, 72: 2, 75: 3, 76: 4, 78: 5, 79: 6, 82: 7, 85: 8, 86: 9}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class Finished(Exception):
    pass


class Gen:
    def __init__(self, seed):
        self.s = seed & 0xFFFF

    def rand(self):
        self.s = (self.s * 22695477 + 1) & 0xFFFFFFFF
        return (self.s >> 16) & 0x7FFF

    def below(self, n):
        return (n * self.rand()) // 32768


BLANKS = b" \t\n\v\f\r"


def parse_profile(text):
    """Returns the list of token values read (stops at the first failure)."""
    kinds = ["w", "n", "c", "c", "c", "w", "n", "c", "n", "c", "n", "n"] + ["n"] * 45 + \
        ["n"] * 7 + ["c", "c", "w", "n", "n"] + ["n"] * 32
    assert len(kinds) == 101
    pos = 0
    out = []
    n = len(text)
    for k in kinds:
        while pos < n and text[pos] in BLANKS:
            pos += 1
        if pos >= n:
            break
        if k == "w":
            st = pos
            while pos < n and text[pos] not in BLANKS:
                pos += 1
            out.append(text[st:pos])
        elif k == "c":
            out.append(text[pos])
            pos += 1
        else:
            p = pos
            neg = False
            if text[p] in b"+-":
                neg = text[p] == ord("-")
                p += 1
            def ch(i):
                return chr(text[i]) if i < n else ""
            if ch(p) == "0" and ch(p + 1) in ("x", "X") and ch(p + 2) != "" and ch(p + 2) in "0123456789abcdefABCDEF":
                base, digits, p = 16, "0123456789abcdefABCDEF", p + 2
            elif ch(p) == "0":
                base, digits = 8, "01234567"
            elif ch(p) != "" and ch(p) in "0123456789":
                base, digits = 10, "0123456789"
            else:
                break
            st = p
            while p < n and ch(p) in digits:
                p += 1
            v = int(text[st:p].decode(), base)
            v = min(v, 2**63 - 1) if not neg else min(v, 2**63)
            out.append(-v if neg else v)
            pos = p
    return out


class Boxer:
    def __init__(self, rec, gen, division):
        self.key = rec[:43]
        def name(b):
            b = b.rstrip(b" ")
            if b"\0" in b:
                b = b[:b.index(b"\0")]
            return b.decode("latin-1")
        self.last = name(rec[0:16])
        self.first = name(rec[16:32])
        self.full = self.first + " " + self.last
        text = rec[43:622]
        if b"\0" in text:
            text = text[:text.index(b"\0")]
        t = parse_profile(text)
        t = t + [None] * (101 - len(t))
        u16 = lambda v: 0 if v is None else v & 0xFFFF
        s16 = lambda v: (u16(v) ^ 0x8000) - 0x8000
        u32 = lambda v: 0 if v is None else v & 0xFFFFFFFF
        chv = lambda v: 0 if v is None else v  # int byte
        self.classCode = u16(t[1])
        self.foulClass = chv(t[2])
        ro = chv(t[7])
        self.ringOrder = ro - 256 if ro >= 128 else ro
        self.tko = u16(t[10])
        self.alt = u16(t[11])
        self.activity = [s16(t[12 + i]) for i in range(15)]
        self.shiftSelf = chv(t[64])
        self.shiftGiven = chv(t[65])
        w = t[66] if t[66] is not None else b""
        self.injuryOrder = w[:6]
        self.offI = u16(t[67])
        self.defI = u16(t[68])
        self.off = [0, 0, 0] + [u32(t[69 + i]) for i in range(16)]
        self.deff = [0, 0, 0] + [u32(t[85 + i]) for i in range(16)]
        self.cls = CLASS.get(self.classCode, self.classCode)
        self.eff = self.tko
        if self.alt > 0:
            r = gen.rand()
            if r % 6 == 0:
                self.eff = self.alt
        self.thr = max(self.eff // 2, 15)
        self.pattern = None
        self.rp = 0
        self.total = 0.0
        self.kds = 0
        self.kdp = 0
        self.injp = 0
        self.wounds = 0
        self.cursor = 0


class Bout:
    def __init__(self, r1, r2, rounds, seed):
        self.gen = Gen(seed)
        self.lines = []
        self.rounds = rounds
        self.finished = False
        self.winner = None
        self.result = None
        self.stop = None
        self.cur = 0
        self.a = Boxer(r1, self.gen, 0)
        self.b = Boxer(r2, self.gen, 0)
        self.a.opp = self.b
        self.b.opp = self.a

    def say(self, mid, *args):
        self.lines.append(MSG[mid] % args)

    def set_result(self, w, code):
        self.finished = True
        self.winner = w
        self.result = code
        if code not in (2, 3):
            self.stop = self.cur

    def draw(self, x):
        x.pattern = TABLE[self.gen.below(54)]

    def award(self, x, pts):
        x.rp = int(f32(float(x.rp) + pts)) & 0xFFFF
        if x.rp >= x.opp.thr:
            self.say(345, x.full)
            self.set_result(x, 0)
        x.total = f32(x.total + pts)

    def shift(self, x):
        d = (x.opp.shiftGiven - x.shiftSelf) & 0xFF
        if d >= 128:
            d -= 256
        c = x.cls & 0xFFFF
        if c >= 0x8000:
            c -= 0x10000
        s = c + d
        if s > 9:
            s = 9
        elif s < 0:
            s = 0
        elif s == 6 and d > 0:
            s = 7
        elif s == 6 and d < 0:
            s = 5
        x.cls = s

    def count(self):
        a = self.gen.below(80) + 1
        for i, lim in enumerate([5, 10, 20, 30, 40, 50, 60, 70, 80]):
            if a <= lim:
                return i + 1

    def mark(self, x, bit):
        if x.wounds & bit:
            return 1
        x.wounds |= bit
        return 0

    def inj_points(self, a, d):
        d.injp += 2
        if d.injp > d.thr:
            self.say(556, a.full)
            self.set_result(a, 4)

    def knockdown(self, a, d):
        self.say(341, a.full, d.full)
        c1 = self.count()
        self.say(347, d.full, c1)
        c2 = self.count()
        n = 5 if c2 >= 5 else 4
        self.award(a, float(n))
        d.kdp += n
        if d.kdp >= d.thr:
            self.say(345, a.full)
            self.set_result(a, 0)
        a.kds += 1

    def injury(self, a, d):
        if len(d.injuryOrder) == 0:
            ch = 0
        else:
            if d.cursor == len(d.injuryOrder):
                d.cursor = 0
            ch = d.injuryOrder[d.cursor]
            d.cursor += 1
        c = chr(ch)
        if c == "P":
            r = self.gen.rand() % 2
            if r != 0:
                self.say(370 if self.mark(d, 1) else 369, d.full)
            else:
                self.say(368 if self.mark(d, 2) else 367, d.full)
        elif c in INJ:
            self.say(INJ[c], d.full)
        else:
            self.say(380)
        self.inj_points(a, d)

    def cut(self, a, d):
        r = self.gen.rand() % 4
        bit, first, later = [(0x800, 551, 552), (0x1000, 554, 555), (0x2000, 550, None),
                             (0x4000, 553, None)][r]
        m = later if self.mark(d, bit) else first
        if m is not None:
            self.say(m, d.full)
        self.inj_points(a, d)

    def foul(self, a):
        col = self.gen.rand() % 10
        c = chr(a.foulClass)
        if c in FOUL:
            v = FOUL[c][col]
            if v in FOUL_MSG:
                self.say(FOUL_MSG[v], a.full)

    def power(self, a, d):
        if a.total >= float(d.eff):
            self.award(a, 9.0)
            if not self.finished:
                self.say(1213, a.full, d.full)
                self.say(1214, d.full)
        else:
            self.award(a, 5.0)
            if not self.finished:
                self.say(1212, a.full, d.full)

    def mtest(self, instr, m, lo):
        r = self.cur
        return ((m == r and instr & lo) or (m == ((r - 1) & 0xFFFF) and instr & (lo << 1))
                or (m != 0 and instr & (lo << 2)))

    def resolve(self, A, f, g):
        D = A.opp
        r = self.cur
        kd = lambda: A.kds
        if f & 0x80 and ((kd() == 0 and g & 0xC0) or (kd() == 1 and g & 0x180)):
            return self.ko(A, D)
        if f & 0x40 and kd() == 0 and (g & 0xC0 or D.defI & 0x100):
            return self.ko(A, D)
        if f & 0x100 and kd() >= 1:
            if g & 0xC0 or self.mtest(D.defI, 0, 1):
                return self.ko(A, D)
            if self.mtest(A.offI, 0, 1):
                self.draw(D)
                g = D.deff[D.pattern[2]]
                if g & 0xC0:
                    return self.ko(A, D)
        if f & 0x200 and kd() >= 2 and g & 0xC0:
            return self.ko(A, D)
        if f & 0x400 and ((kd() == 0 and g & 0xC00) or (kd() == 1 and g & 0x1400)):
            self.knockdown(A, D)
        if f & 0x800 and kd() == 0 and (g & 0xC00 or D.defI & 0x80):
            self.knockdown(A, D)
        if f & 0x1000 and kd() >= 1:
            if g & 0x1400 or self.mtest(D.defI, 0, 8):
                self.knockdown(A, D)
            elif self.mtest(A.offI, 0, 8):
                self.draw(D)
                g = D.deff[D.pattern[2]]
                if g & 0x1400:
                    self.knockdown(A, D)
        if f & 0x2000 and g & 0x2000:
            self.award(A, 2.0)
            self.injury(A, D)
        if f & 0x4000 and (g & 0x2000 or D.defI & 0x200):
            self.award(A, 2.0)
            self.injury(A, D)
        if (f & 0x10 and g & 0x10) or (f & 0x10 and D.defI & 0x40):
            self.award(A, 2.0)
            self.cut(A, D)
        if f & 0x200000:
            self.foul(A)
        if f & 0x800000 and g & 0x800000:
            self.power(A, D)

    def ko(self, A, D):
        self.say(340, A.full, D.full)
        self.set_result(A, 1)

    MASK = 0x3FF0 | 0x800000

    def turn(self, X, Y):
        f = X.off[X.pattern[0]]
        if f & self.MASK:
            self.resolve(X, f, Y.deff[Y.pattern[2]])
        if self.finished:
            return
        f = X.off[15]
        if f != 0 and X.pattern[1] != 0 and f & self.MASK:
            self.draw(Y)
            self.resolve(X, f, Y.deff[Y.pattern[2]])
        i = 2
        while True:
            if self.finished or X.activity[self.cur - 1] < i:
                return
            self.draw(X)
            self.draw(Y)
            f = X.off[X.pattern[3]]
            if f & self.MASK:
                self.resolve(X, f, Y.deff[Y.pattern[2]])
            i += 2

    def run(self):
        self.shift(self.a)
        self.shift(self.b)
        r = 1
        while not self.finished and r <= self.rounds:
            self.say(350, r)
            self.a.rp = 0
            self.b.rp = 0
            self.cur = r
            lead, fol = (self.b, self.a) if self.b.ringOrder > self.a.ringOrder else (self.a, self.b)
            self.draw(lead)
            self.draw(fol)
            self.turn(lead, fol)
            if not self.finished:
                self.turn(fol, lead)
                if not self.finished:
                    self.award(self.a, self.a.pattern[4][self.a.cls])
                    if not self.finished:
                        self.award(self.b, self.b.pattern[4][self.b.cls])
            if not self.finished:
                a, b = self.a.rp, self.b.rp
                if a <= 1.5 and b <= 1.5:
                    self.say(1210 if r == 1 else 1211)
                if a == b:
                    self.say(432)
                else:
                    w = self.a if a > b else self.b
                    d = abs(a - b)
                    self.say(424 if d <= 1.5 else 426 if d <= 5 else 428 if d <= 9 else 430, w.full)
            r += 1
        if not self.finished:
            self.say(422)
            if self.a.total == self.b.total:
                self.set_result(None, 3)
                self.say(421)
            else:
                w = self.a if self.a.total > self.b.total else self.b
                self.set_result(w, 2)
                self.say(420, w.first, w.last)
        win = "first" if self.winner is self.a else "second" if self.winner is self.b else "none"
        st = str(self.stop) if self.result not in (2, 3) else "-"
        self.lines.append("RESULT code=%d winner=%s stoppageRound=%s" % (self.result, win, st))
        return self.lines


def read_raw(path):
    data = open(path, "rb").read()
    if data.endswith(b"\n"):
        data = data[:-1]
        if data.endswith(b"\r"):
            data = data[:-1]
    return data + b"\0" * (622 - len(data))


def random_record(rng, idx):
    last = ("Last%d" % idx)[:15].ljust(16)
    first = rng.choice(["Al", "Bo", "Cy", "Dee", "Ed"]).ljust(16)
    qual = rng.choice(["", "Jr.", "II"]).ljust(11)
    bits = [0x10, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x200000,
            0x800000]
    def flags(p):
        v = 0
        for b in bits:
            # Knockout bits are kept rare so that most bouts run long enough to show the rest.
            if rng.random() < (p / 6 if b in (0x40, 0x80, 0x100, 0x200) else p):
                v |= b
        return v
    p_off = rng.choice([0.05, 0.1, 0.2, 0.35])
    p_def = rng.choice([0.05, 0.1, 0.2, 0.35])
    tok = ["STEM%d" % idx, str(rng.choice([66, 69, 72, 75, 76, 78, 79, 82, 85, 86, 3, 20, 0])),
           rng.choice("ABCDX"), "x", "y", "sp", "0", rng.choice("ABCMZ"), "0", "q",
           str(rng.choice([0, 20, 31, 40, 50, 60, 80])), str(rng.choice([0, 0, 30, 40, 70]))]
    start = rng.randint(0, 9)
    tok += [str(max(start - i // 3 + rng.randint(-1, 1), -1)) for i in range(15)]
    tok += ["0"] * 30 + ["0"] * 7
    tok += [rng.choice("ABCDEF"), rng.choice("ABCDEF"),
            "".join(rng.choice("BEHJKLMNPRSC") for _ in range(rng.randint(1, 6)))]
    tok += [hex(rng.choice([0, 0x2, 0x10, 0x12, 0x3F])), hex(rng.choice([0, 0x40, 0x80, 0x100,
                                                                          0x200, 0x3FF, 0x12]))]
    fmt = lambda v: rng.choice([str(v), hex(v), ("0%o" % v) if v else "0"])
    tok += [fmt(flags(p_off)) for _ in range(16)]
    tok += [fmt(flags(p_def)) for _ in range(16)]
    return (last + first + qual).encode() + " ".join(tok).encode()


def crosscheck(cli, n):
    rng = pyrandom.Random(1234)
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        for k in range(n):
            recs = []
            for j in range(2):
                path = os.path.join(tmp, "r%d.txt" % j)
                with open(path, "wb") as fh:
                    fh.write(random_record(rng, 2 * k + j))
                recs.append(path)
            rounds = rng.choice([3, 6, 10, 12, 15])
            seed = rng.randint(0, 65535)
            want = Bout(read_raw(recs[0]), read_raw(recs[1]), rounds, seed).run()
            got = subprocess.run([cli, "fight", "--raw", recs[0], recs[1], "--rounds", str(rounds),
                                  "--seed", str(seed)], capture_output=True).stdout
            got = got.decode("latin-1").split("\n")
            if got and got[-1] == "":
                got.pop()
            if got != want:
                bad += 1
                for i, (w, g) in enumerate(zip(want + [""] * 9999, got + [""] * 9999)):
                    if w != g:
                        print("bout %d seed %d rounds %d line %d:\n  want %r\n  got  %r"
                              % (k, seed, rounds, i, w, g))
                        break
                if bad > 5:
                    break
    print("%d of %d bouts differ" % (bad, n))
    return 1 if bad else 0


def main():
    if sys.argv[1] == "--crosscheck":
        return crosscheck(sys.argv[2], int(sys.argv[3]))
    lines = Bout(read_raw(sys.argv[1]), read_raw(sys.argv[2]), int(sys.argv[3]),
                 int(sys.argv[4])).run()
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
