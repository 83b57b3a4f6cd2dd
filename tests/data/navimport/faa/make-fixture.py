#!/usr/bin/env python3
"""Writes the zip files of this folder: the FAA's NASR CSV tables that Halvex
reads, with the columns of the FAA's published layouts, zipped as the FAA
ships them (one zip per subject). The records are made up for the tests:
three airports near Seattle (the airports of ../cifp), their runways and
ILS, navaids, fixes and one airway. Run it again after changing a record."""
import csv
import io
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATE = "2025/01/23"

COLUMNS = {
    "APT_BASE.csv": ["EFF_DATE", "SITE_NO", "SITE_TYPE_CODE", "STATE_CODE", "ARPT_ID", "CITY", "COUNTRY_CODE",
                     "ARPT_NAME", "LAT_DECIMAL", "LONG_DECIMAL", "MAG_VARN", "MAG_HEMIS", "FACILITY_USE_CODE",
                     "ARPT_STATUS", "ICAO_ID"],
    "APT_RWY.csv": ["EFF_DATE", "SITE_NO", "SITE_TYPE_CODE", "STATE_CODE", "ARPT_ID", "RWY_ID", "RWY_LEN",
                    "RWY_WIDTH"],
    "APT_RWY_END.csv": ["EFF_DATE", "SITE_NO", "ARPT_ID", "RWY_ID", "RWY_END_ID", "TRUE_ALIGNMENT", "LAT_DECIMAL",
                        "LONG_DECIMAL", "RWY_END_ELEV", "LAT_DISPLACED_THR_DECIMAL", "LONG_DISPLACED_THR_DECIMAL",
                        "DISPLACED_THR_ELEV", "DISPLACED_THR_LEN"],
    "ILS_BASE.csv": ["EFF_DATE", "SITE_NO", "ARPT_ID", "RWY_END_ID", "ILS_LOC_ID", "SYSTEM_TYPE_CODE",
                     "COMPONENT_STATUS", "APCH_BEAR", "LOC_FREQ"],
    "ILS_GS.csv": ["EFF_DATE", "SITE_NO", "RWY_END_ID", "ILS_LOC_ID", "COMPONENT_STATUS", "G_S_ANGLE"],
    "ILS_DME.csv": ["EFF_DATE", "SITE_NO", "RWY_END_ID", "ILS_LOC_ID", "COMPONENT_STATUS"],
    "ILS_MKR.csv": ["EFF_DATE", "SITE_NO", "RWY_END_ID", "ILS_LOC_ID", "ILS_COMP_TYPE_CODE", "COMPONENT_STATUS",
                    "LAT_DECIMAL", "LONG_DECIMAL"],
    "NAV_BASE.csv": ["EFF_DATE", "NAV_ID", "NAV_TYPE", "STATE_CODE", "CITY", "COUNTRY_CODE", "NAV_STATUS", "NAME",
                     "LAT_DECIMAL", "LONG_DECIMAL", "ELEV", "ALT_CODE", "FREQ", "CHAN"],
    "FIX_BASE.csv": ["EFF_DATE", "FIX_ID", "ICAO_REGION_CODE", "STATE_CODE", "COUNTRY_CODE", "LAT_DECIMAL",
                     "LONG_DECIMAL", "FIX_USE_CODE"],
    "AWY_SEG_ALT.csv": ["EFF_DATE", "REGULATORY", "AWY_LOCATION", "AWY_ID", "POINT_SEQ", "FROM_POINT",
                        "FROM_PT_TYPE", "COUNTRY_CODE", "AWY_SEG_GAP_FLAG"],
}

ROWS = {
    "APT_BASE.csv": [
        dict(SITE_NO="26512.*A", SITE_TYPE_CODE="A", STATE_CODE="WA", ARPT_ID="SEA", CITY="SEATTLE",
             COUNTRY_CODE="US", ARPT_NAME="SEATTLE-TACOMA INTL", LAT_DECIMAL="47.449889",
             LONG_DECIMAL="-122.311778", MAG_VARN="15", MAG_HEMIS="E", FACILITY_USE_CODE="PU",
             ARPT_STATUS="O", ICAO_ID="KSEA"),
        dict(SITE_NO="26478.*A", SITE_TYPE_CODE="A", STATE_CODE="WA", ARPT_ID="BFI", CITY="SEATTLE",
             COUNTRY_CODE="US", ARPT_NAME="BOEING FIELD/KING COUNTY INTL", LAT_DECIMAL="47.529833",
             LONG_DECIMAL="-122.301944", FACILITY_USE_CODE="PU", ARPT_STATUS="O", ICAO_ID="KBFI"),
        dict(SITE_NO="26587.*A", SITE_TYPE_CODE="A", STATE_CODE="WA", ARPT_ID="PAE", CITY="EVERETT",
             COUNTRY_CODE="US", ARPT_NAME="SNOHOMISH COUNTY (PAINE FLD)", LAT_DECIMAL="47.906333",
             LONG_DECIMAL="-122.281556", FACILITY_USE_CODE="PU", ARPT_STATUS="O", ICAO_ID="KPAE"),
        # A private field without an ICAO code and a heliport: not imported.
        dict(SITE_NO="26999.*A", SITE_TYPE_CODE="A", STATE_CODE="WA", ARPT_ID="WA99", CITY="KENT",
             COUNTRY_CODE="US", ARPT_NAME="PRIVATE STRIP", LAT_DECIMAL="47.4", LONG_DECIMAL="-122.2",
             FACILITY_USE_CODE="PR", ARPT_STATUS="O", ICAO_ID=""),
        dict(SITE_NO="26998.*H", SITE_TYPE_CODE="H", STATE_CODE="WA", ARPT_ID="7WA1", CITY="SEATTLE",
             COUNTRY_CODE="US", ARPT_NAME="HOSPITAL HELIPORT", LAT_DECIMAL="47.6", LONG_DECIMAL="-122.3",
             FACILITY_USE_CODE="PU", ARPT_STATUS="O", ICAO_ID=""),
    ],
    "APT_RWY.csv": [
        dict(SITE_NO="26512.*A", RWY_ID="16L/34R", RWY_LEN="11901", RWY_WIDTH="150"),
        dict(SITE_NO="26478.*A", RWY_ID="14R/32L", RWY_LEN="10007", RWY_WIDTH="200"),
        dict(SITE_NO="26587.*A", RWY_ID="16R/34L", RWY_LEN="9010", RWY_WIDTH="150"),
    ],
    "APT_RWY_END.csv": [
        dict(SITE_NO="26512.*A", RWY_ID="16L/34R", RWY_END_ID="16L", TRUE_ALIGNMENT="180",
             LAT_DECIMAL="47.463694", LONG_DECIMAL="-122.307944", RWY_END_ELEV="363.4"),
        dict(SITE_NO="26512.*A", RWY_ID="16L/34R", RWY_END_ID="34R", TRUE_ALIGNMENT="360",
             LAT_DECIMAL="47.431056", LONG_DECIMAL="-122.308", RWY_END_ELEV="347",
             LAT_DISPLACED_THR_DECIMAL="47.434", LONG_DISPLACED_THR_DECIMAL="-122.308",
             DISPLACED_THR_ELEV="349", DISPLACED_THR_LEN="1074"),
        dict(SITE_NO="26478.*A", RWY_ID="14R/32L", RWY_END_ID="14R", TRUE_ALIGNMENT="",
             LAT_DECIMAL="47.54", LONG_DECIMAL="-122.31", RWY_END_ELEV="18"),
        dict(SITE_NO="26478.*A", RWY_ID="14R/32L", RWY_END_ID="32L", TRUE_ALIGNMENT="",
             LAT_DECIMAL="47.52", LONG_DECIMAL="-122.29", RWY_END_ELEV="21"),
        dict(SITE_NO="26587.*A", RWY_ID="16R/34L", RWY_END_ID="16R", TRUE_ALIGNMENT="180",
             LAT_DECIMAL="47.918", LONG_DECIMAL="-122.282", RWY_END_ELEV="600"),
        dict(SITE_NO="26587.*A", RWY_ID="16R/34L", RWY_END_ID="34L", TRUE_ALIGNMENT="0",
             LAT_DECIMAL="47.894", LONG_DECIMAL="-122.282", RWY_END_ELEV="550"),
    ],
    "ILS_BASE.csv": [
        dict(SITE_NO="26512.*A", RWY_END_ID="16L", ILS_LOC_ID="ISNQ", SYSTEM_TYPE_CODE="LS",
             COMPONENT_STATUS="OPERATIONAL IFR", APCH_BEAR="163.6", LOC_FREQ="110.30"),
        dict(SITE_NO="26478.*A", RWY_END_ID="14R", ILS_LOC_ID="IBFI", SYSTEM_TYPE_CODE="LD",
             COMPONENT_STATUS="OPERATIONAL IFR", APCH_BEAR="134.0", LOC_FREQ="110.90"),
    ],
    "ILS_GS.csv": [dict(SITE_NO="26512.*A", RWY_END_ID="16L", ILS_LOC_ID="ISNQ",
                        COMPONENT_STATUS="OPERATIONAL IFR", G_S_ANGLE="3.00")],
    "ILS_DME.csv": [dict(SITE_NO="26478.*A", RWY_END_ID="14R", ILS_LOC_ID="IBFI",
                         COMPONENT_STATUS="OPERATIONAL IFR")],
    "ILS_MKR.csv": [dict(SITE_NO="26512.*A", RWY_END_ID="16L", ILS_LOC_ID="ISNQ", ILS_COMP_TYPE_CODE="OM",
                         COMPONENT_STATUS="OPERATIONAL IFR", LAT_DECIMAL="47.55", LONG_DECIMAL="-122.31")],
    "NAV_BASE.csv": [
        dict(NAV_ID="SEA", NAV_TYPE="VORTAC", STATE_CODE="WA", COUNTRY_CODE="US", NAV_STATUS="OPERATIONAL IFR",
             NAME="SEATTLE", LAT_DECIMAL="47.435389", LONG_DECIMAL="-122.309667", ELEV="350", ALT_CODE="H",
             FREQ="116.80", CHAN="115X"),
        dict(NAV_ID="PAE", NAV_TYPE="VOR/DME", STATE_CODE="WA", COUNTRY_CODE="US", NAV_STATUS="OPERATIONAL IFR",
             NAME="PAINE", LAT_DECIMAL="47.919833", LONG_DECIMAL="-122.277833", ELEV="590", ALT_CODE="L",
             FREQ="110.60", CHAN="043X"),
        dict(NAV_ID="BF", NAV_TYPE="NDB", STATE_CODE="WA", COUNTRY_CODE="US", NAV_STATUS="OPERATIONAL IFR",
             NAME="NOLLA", LAT_DECIMAL="47.6", LONG_DECIMAL="-122.32", FREQ="362"),
    ],
    "FIX_BASE.csv": [
        dict(FIX_ID="CIVUD", ICAO_REGION_CODE="K1", STATE_CODE="WA", COUNTRY_CODE="US", LAT_DECIMAL="47.6",
             LONG_DECIMAL="-122.4", FIX_USE_CODE="RP"),
        dict(FIX_ID="ALKIA", ICAO_REGION_CODE="K1", STATE_CODE="WA", COUNTRY_CODE="US", LAT_DECIMAL="47.5",
             LONG_DECIMAL="-122.0", FIX_USE_CODE="RP"),
        dict(FIX_ID="LAKEV", ICAO_REGION_CODE="K1", STATE_CODE="WA", COUNTRY_CODE="US", LAT_DECIMAL="47.7",
             LONG_DECIMAL="-122.25", FIX_USE_CODE="VFR"),
    ],
    "AWY_SEG_ALT.csv": [
        dict(REGULATORY="N", AWY_LOCATION="C", AWY_ID="V23", POINT_SEQ="10", FROM_POINT="SEA", FROM_PT_TYPE="VORTAC",
             COUNTRY_CODE="US", AWY_SEG_GAP_FLAG="N"),
        dict(REGULATORY="N", AWY_LOCATION="C", AWY_ID="V23", POINT_SEQ="20", FROM_POINT="CIVUD", FROM_PT_TYPE="FIX",
             COUNTRY_CODE="US", AWY_SEG_GAP_FLAG="N"),
        dict(REGULATORY="N", AWY_LOCATION="C", AWY_ID="V23", POINT_SEQ="30", FROM_POINT="PAE", FROM_PT_TYPE="VOR/DME",
             COUNTRY_CODE="US", AWY_SEG_GAP_FLAG="N"),
    ],
}

ZIPS = {
    "23_Jan_2025_APT_CSV.zip": ["APT_BASE.csv", "APT_RWY.csv", "APT_RWY_END.csv"],
    "23_Jan_2025_ILS_CSV.zip": ["ILS_BASE.csv", "ILS_GS.csv", "ILS_DME.csv", "ILS_MKR.csv"],
    "23_Jan_2025_NAV_CSV.zip": ["NAV_BASE.csv"],
    "23_Jan_2025_FIX_CSV.zip": ["FIX_BASE.csv"],
    "23_Jan_2025_AWY_CSV.zip": ["AWY_SEG_ALT.csv"],
}


def table(name):
    out = io.StringIO()
    writer = csv.writer(out, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
    writer.writerow(COLUMNS[name])
    for row in ROWS[name]:
        writer.writerow([DATE if c == "EFF_DATE" else row.get(c, "") for c in COLUMNS[name]])
    return out.getvalue().encode("utf-8")


for zip_name, tables in ZIPS.items():
    with zipfile.ZipFile(os.path.join(HERE, zip_name), "w", zipfile.ZIP_DEFLATED) as z:
        for name in tables:
            info = zipfile.ZipInfo(name, date_time=(2025, 1, 23, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, table(name))
