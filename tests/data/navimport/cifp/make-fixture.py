#!/usr/bin/env python3
"""Writes FAACIFP18 and CIFP_241128.zip of this folder: ARINC 424 records of
132 columns for three airports, made up for the tests (positions near the
real fields, procedures invented). Run it again after changing a record."""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def rec(*fields):
    """One 132-column record; fields are (first column, text) pairs."""
    line = [" "] * 132
    for col, text in fields:
        for i, ch in enumerate(text):
            line[col - 1 + i] = ch
    return "".join(line)


def place(section, sub, ident, region, lat, lon, airport="", extra=()):
    """A point record: airport section P puts its subsection in column 13."""
    if section == "P":
        head = [(1, "SUSAP"), (7, airport), (11, "K1"), (13, sub)]
    else:
        head = [(1, "SUSA" + section + sub), (7, "    " if not airport else airport), (11, "K1")]
    return rec(*head, (14, ident), (20, region), (22, "0"), (33, lat), (42, lon), *extra)


def leg(airport, kind, ident, route, trans, seq, fix, region, sec, sub, pt, cont="0", desc="    ", turn=" ",
        navaid="", navregion="", arc="", theta="", rho="", course="", dist="", navsec=" ", navsub=" ",
        altdesc=" ", alt1="", alt2="", speed="", vert="", centre="", centreregion="", csec=" ", csub=" "):
    return rec((1, "SUSAP"), (7, airport), (11, "K1"), (13, kind), (14, ident), (20, route), (21, trans),
               (27, "%03d" % seq), (30, fix), (35, region), (37, sec), (38, sub), (39, cont), (40, desc),
               (44, turn), (48, pt), (51, navaid), (55, navregion), (57, arc), (63, theta), (67, rho),
               (71, course), (75, dist), (79, navsec), (80, navsub), (83, altdesc), (85, alt1), (90, alt2),
               (100, speed), (103, vert), (107, centre), (113, centreregion), (115, csec), (116, csub),
               (124, "00001"), (129, "2412"))


lines = [
    rec((1, "HDR01FAACIFP18      001P013203048002412  28-NOV-2024  13:25:22  U.S.A. DOT FAA")),
    rec((1, "HDR04VOLUME 2412 EFFECTIVE 28 NOV 2024 FAA CIFP")),
    # VHF navaids: a VOR/DME, and a DME alone (its VOR columns blank).
    place("D", " ", "SEA", "K1", "N47263500", "W122182000",
          extra=[(52, "SEA "), (56, "N47263500"), (65, "W122182000")]),
    place("D", " ", "BFI", "K1", "", "", extra=[(52, "BFI "), (56, "N47320000"), (65, "W122180000")]),
    # An NDB navaid and two en-route waypoints.
    place("D", "B", "CV", "K1", "N47400000", "W122200000"),
    place("E", "A", "ALKIA", "K1", "N47300000", "W122000000", airport="ENRT"),
    place("E", "A", "GRIFY", "K1", "N47500000", "W122100000", airport="ENRT"),
    # KBFI: reference point, a terminal waypoint CIVUD that KSEA defines too, a runway.
    place("P", "A", "", "", "N47315400", "W122180600", airport="KBFI", extra=[(52, "E0150")]),
    place("P", "C", "CIVUD", "K1", "N47400000", "W122250000", airport="KBFI"),
    leg("KBFI", "F", "I14R", "A", "ALKIA", 10, "ALKIA", "K1", "E", "A", "IF", alt1="04000", altdesc="+"),
    leg("KBFI", "F", "I14R", "A", "ALKIA", 20, "CIVUD", "K1", "P", "C", "TF", alt1="03000", altdesc="+"),
    leg("KBFI", "F", "I14R", "I", "", 10, "CIVUD", "K1", "P", "C", "IF", desc="E  F", alt1="03000"),
    leg("KBFI", "F", "I14R", "I", "", 20, "RW14R", "K1", "P", "G", "CF", desc="GY M", course="1420", dist="0055",
        vert="-300", alt1="00060"),
    leg("KBFI", "F", "I14R", "I", "", 30, "", "", " ", " ", "CA", desc="  M ", course="1420", altdesc="+",
        alt1="01000"),
    leg("KBFI", "F", "I14R", "I", "", 40, "ALKIA", "K1", "E", "A", "DF", desc="E   ", turn="L"),
    place("P", "G", "RW14R", "", "N47323000", "W122185000", airport="KBFI"),
    # KPAE: its approach names CIVUD, which it does not define (found under the region).
    place("P", "A", "", "", "N47542000", "W122164900", airport="KPAE", extra=[(52, "W0155")]),
    leg("KPAE", "F", "R16R", "R", "", 10, "CIVUD", "K1", "P", "C", "IF", desc="E  F", alt1="03000"),
    leg("KPAE", "F", "R16R", "R", "", 20, "GRIFY", "K1", "E", "A", "TF", alt1="02500"),
    leg("KPAE", "F", "R16R", "R", "", 30, "RW16R", "K1", "P", "G", "TF", desc="GY M", course="0900",
        dist="0050", vert="-300"),
    leg("KPAE", "F", "R16R", "R", "", 40, "GRIFY", "K1", "E", "A", "HM", desc="E  M", turn="R", course="090T",
        dist="T010", altdesc="+", alt1="03000"),
    place("P", "G", "RW16R", "", "N47550000", "W122165000", airport="KPAE"),
    # KSEA: CIVUD again, an arc centre, a terminal NDB, a runway and a localizer.
    place("P", "A", "", "", "N47261234", "W122183456", airport="KSEA", extra=[(52, "E0150")]),
    place("P", "C", "CIVUD", "K1", "N47350000", "W122300000", airport="KSEA"),
    place("P", "C", "RFCEN", "K1", "N47300000", "W122250000", airport="KSEA"),
    leg("KSEA", "E", "GLASR1", "2", "", 10, "SEA", "K1", "D", " ", "IF", alt1="FL180", altdesc="-"),
    leg("KSEA", "E", "GLASR1", "2", "", 20, "SX", "K1", "P", "N", "TF", alt1="08000", speed="250"),
    leg("KSEA", "F", "I16L", "I", "", 10, "CIVUD", "K1", "P", "C", "IF", desc="E  F", alt1="04000"),
    leg("KSEA", "F", "I16L", "I", "", 20, "RW16L", "K1", "P", "G", "RF", desc="GY M", turn="R", arc="005000",
        dist="0080", vert="-300", centre="RFCEN", centreregion="K1", csec="P", csub="C"),
    # A continuation record adds nothing.
    leg("KSEA", "F", "I16L", "I", "", 20, "RW16L", "K1", "P", "G", "RF", cont="2"),
    leg("KSEA", "F", "I16L", "I", "", 30, "NOWHR", "K1", "E", "A", "TF", desc="  M ", alt1="02000"),
    leg("KSEA", "F", "I16L", "I", "", 40, "BFI", "K1", "D", " ", "TF", desc="V   "),
    # Too short for a procedure record: passed over.
    leg("KSEA", "F", "I16L", "I", "", 50, "ALKIA", "K1", "E", "A", "TF")[:119],
    place("P", "G", "RW16L", "", "N47274000", "W122184000", airport="KSEA"),
    place("P", "I", "ISNQ", "", "N47260000", "W122184000", airport="KSEA"),
    place("P", "N", "SX", "K1", "N47200000", "W122200000", airport="KSEA"),
    # A KBFI departure after KSEA's records.
    leg("KBFI", "D", "SUMMA1", "2", "RW14R", 10, "", "", " ", " ", "VA", course="1420", altdesc="+",
        alt1="00500"),
    leg("KBFI", "D", "SUMMA1", "2", "RW14R", 20, "ALKIA", "K1", "E", "A", "DF"),
]

data = ("\r\n".join(lines) + "\r\n").encode("cp1252")
with open(os.path.join(HERE, "FAACIFP18"), "wb") as f:
    f.write(data)
with zipfile.ZipFile(os.path.join(HERE, "CIFP_241128.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    info = zipfile.ZipInfo("CIFP_241128/FAACIFP18", date_time=(2024, 11, 28, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, data)
