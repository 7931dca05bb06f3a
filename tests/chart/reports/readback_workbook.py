"""Reads a workbook back with openpyxl and prints what the test checks, as JSON.

Usage: readback_workbook.py BOOK.xlsx
"""
import datetime
import json
import sys

import openpyxl


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return {"type": type(value).__name__, "iso": value.isoformat()}
    return value


def cell(c):
    return {
        "value": plain(c.value),
        "bold": bool(c.font.b),
        "align": c.alignment.horizontal,
        "format": c.number_format,
        "is_date": c.is_date,
    }


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
out = {
    "max_row": sheet.max_row,
    "max_column": sheet.max_column,
    "widths": {k: sheet.column_dimensions[k].width for k in "ABCDE"},
    "cells": {c.coordinate: cell(c) for row in sheet.iter_rows(min_row=1, max_row=6) for c in row},
    "last": [cell(c) for c in sheet[sheet.max_row]],
}
print(json.dumps(out))
