"""Reads a CSV file the way a spreadsheet's import does: the encoding from its byte-order
mark, fields split at commas (quotes honoured), each cell typed as a number, a date-time
or text. Prints one row a line, its cells as N:<number>, D:<date-time> or T:<text>, tab
separated, so a test can compare what a spreadsheet would see."""
import csv
import datetime
import sys


def typed(cell):
    try:
        return "N:" + repr(float(cell)).removesuffix(".0")
    except ValueError:
        pass
    try:
        return "D:" + datetime.datetime.fromisoformat(cell).isoformat(timespec="milliseconds")
    except ValueError:
        return "T:" + cell


with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    for row in csv.reader(f, delimiter=","):
        print("\t".join(typed(c) for c in row))
