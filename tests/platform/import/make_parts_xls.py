#!/usr/bin/python3
# Writes parts.xls, the parts sheet as a BIFF8 workbook (compound file), with Debian's
# python3-xlwt. The import tests read it (and the same bytes as a .et file); run this again
# only when the parts sheet of ImportFixtures.cpp changes.
import datetime
import os
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Sheet1")
date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
for column, title in enumerate(["PartNumber", "Name", "UnitPrice", "Qty", "Made", "Active"]):
    sheet.write(0, column, title)
rows = [
    ("A-001", "螺丝钉", 12.5, 100, datetime.date(2024, 3, 15), True),
    ("A-002", None, "1,234.5", 3, datetime.date(2023, 12, 1), False),
    None,
    ("B-003", 'Widget "big"', 0.25, 1000000, datetime.date(2025, 1, 31), True),
    ("C-004", "齿轮 gear", 7, 0, None, False),
    ("C-005", "Bolt, M8", 1234567.89, 42, datetime.date(2020, 2, 29), True),
]
for number, row in enumerate(rows, start=1):
    if row is None:
        continue
    for column, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(number, column, value, date)
        else:
            sheet.write(number, column, value)
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "parts.xls"))
