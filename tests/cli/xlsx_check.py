#!/usr/bin/env python3
"""Reads a workbook written by diravir-cli back with openpyxl and compares every cell with the
JSON output of the same document. Prints one line per difference; exit code 1 when there is any.

  xlsx_check.py order BOOK.xlsx SHOW.json MATLIST_ID.json MATLIST_NAME.json CURRENCY.csv
  xlsx_check.py selection BOOK.xlsx SHOW.json MATLIST.json CURRENCY.csv
  xlsx_check.py matlist BOOK.xlsx MATLIST.json CURRENCY_ID CURRENCY.csv
  xlsx_check.py registry BOOK.xlsx LIST.json CURRENCY.csv

Expected money is worked out here from the JSON: each price rounded half up to the currency's
decimals, a line's sum the rounded price times the count or quantity rounded the same way, totals
the sums of those, VAT the total times the rate rounded.
"""
import csv
import datetime
import json
import os
import sys
from decimal import ROUND_HALF_UP, Decimal

import openpyxl

problems = []


def fail(where, text):
    problems.append(f"{where}: {text}")


def dec(value):
    return Decimal(repr(value)) if isinstance(value, float) else Decimal(value)


def rounded(value, places):
    return dec(value).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)


class Currencies:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.rows = {int(r["ID"]): r for r in csv.DictReader(f)}

    def name(self, code):
        return self.rows[code]["Name"] if code in self.rows else ""

    def places(self, code):
        return int(self.rows[code]["Dec"]) if code in self.rows else 2

    def format(self, code):
        places = self.places(code)
        code_text = "#,##0" + ("." + "0" * places if places else "")
        return code_text + (f'" {self.name(code)}"' if self.name(code) else "")


class Book:
    """The workbook twice: formulas as written and the values cached beside them."""

    def __init__(self, path):
        self.formulas = openpyxl.load_workbook(path)
        self.values = openpyxl.load_workbook(path, data_only=True)

    def sheet_names(self):
        return self.formulas.sheetnames

    def check_table(self, sheet, titles, rows):
        """The header row, frozen, then the rows; a row is a list of (value, kind) pairs:
        kind "text", "number", "date", ("money", format), None for an empty cell or "skip" for a
        cell checked elsewhere (a formula)."""
        ws = self.values[sheet]
        where = sheet
        if ws.freeze_panes != "A2":
            fail(where, f"frozen at {ws.freeze_panes}, not under the header row")
        got = [ws.cell(1, c + 1).value for c in range(len(titles))]
        if got != titles:
            fail(where, f"titles {got} != {titles}")
        for r, row in enumerate(rows, start=2):
            for c, expected in enumerate(row, start=1):
                self.check_cell(sheet, r, c, expected)
        if ws.cell(len(rows) + 2, 1).value is not None:
            fail(where, f"row {len(rows) + 2} holds {ws.cell(len(rows) + 2, 1).value!r} after the last row")

    def check_cell(self, sheet, r, c, expected):
        cell = self.values[sheet].cell(r, c)
        where = f"{sheet}!{cell.coordinate}"
        value, kind = expected
        if kind == "skip":
            return
        if value is None:
            if cell.value not in (None, ""):
                fail(where, f"{cell.value!r}, expected empty")
            return
        if kind == "text":
            if cell.data_type != "s" or cell.value != value:
                fail(where, f"{cell.value!r} ({cell.data_type}), expected text {value!r}")
        elif kind == "number":
            if cell.data_type != "n" or cell.is_date or dec(cell.value) != dec(value):
                fail(where, f"{cell.value!r} ({cell.data_type}), expected number {value!r}")
        elif kind == "date":
            if not cell.is_date or cell.value.date() != value:
                fail(where, f"{cell.value!r}, expected date {value}")
        else:
            self.check_money(sheet, r, c, value, kind[1], None)

    def check_money(self, sheet, r, c, value, number_format, formula):
        cell = self.values[sheet].cell(r, c)
        where = f"{sheet}!{cell.coordinate}"
        if cell.data_type != "n" or cell.value is None or abs(dec(cell.value) - value) > Decimal("0.000001"):
            fail(where, f"{cell.value!r}, expected money {value}")
        if cell.number_format != number_format:
            fail(where, f"format {cell.number_format!r}, expected {number_format!r}")
        written = self.formulas[sheet].cell(r, c).value
        if formula is not None and written != formula:
            fail(where, f"formula {written!r}, expected {formula!r}")
        if formula is None and isinstance(written, str):
            fail(where, f"formula {written!r} where a number was expected")

    def check_widths(self, sheet):
        """Every column at least as wide as its longest text, none much wider than 80."""
        ws = self.values[sheet]
        longest = {}
        for row in ws.iter_rows():
            for cell in row:
                if isinstance(cell.value, str):
                    longest[cell.column_letter] = max(longest.get(cell.column_letter, 0), len(cell.value))
        for letter, length in longest.items():
            width = ws.column_dimensions[letter].width
            if width < min(length, 80) or width > 81:
                fail(sheet, f"column {letter} width {width} for a text of {length}")


def money_kind(currencies, code):
    return ("money", currencies.format(code))


def matlist_rows(lines, places, fmt):
    rows, total = [], Decimal(0)
    for n, line in enumerate(lines, start=1):
        price = rounded(line["Price"], places)
        cost = rounded(price * dec(line["Quantity"]), places)
        total += cost
        rows.append([(n, "number"), (line["ID"], "text"), (line["Article"] or None, "text"),
                     (line["ProdArticle"] or None, "text"), (line["Name"] or None, "text"),
                     (line["Unit"] or None, "text"), (line["Quantity"], "number"), (price, ("money", fmt)),
                     (cost, ("money", fmt))])
    return rows, total


def check_matlist(book, sheet, matlist, currencies, code):
    places, fmt = currencies.places(code), currencies.format(code)
    rows, total = matlist_rows(matlist["Lines"], places, fmt)
    symbol = ", " + currencies.name(code) if currencies.name(code) else ""
    titles = ["№", "Код", "Артикул", "Код изгот.", "Наименование", "Ед.", "Кол-во", "Цена" + symbol, "Сумма" + symbol]
    # The sums are formulas: their text and the value cached beside them.
    for r, row in enumerate(rows, start=2):
        book.check_money(sheet, r, 9, row[8][0], fmt, f"=ROUND(H{r}*G{r},{places})")
        row[8] = (None, "skip")
    book.check_table(sheet, titles, rows)
    total_row = len(rows) + 3
    ws = book.values[sheet]
    if ws.cell(total_row, 8).value != "Итого:":
        fail(sheet, f"H{total_row} is {ws.cell(total_row, 8).value!r}, not Итого:")
    book.check_money(sheet, total_row, 9, total, fmt, f"=SUM(I2:I{len(rows) + 1})" if rows else None)
    book.check_widths(sheet)
    return total


def check_fields(book, sheet, fields):
    """Caption in column A, value in column B, from row 3 on; a value is (value, kind)."""
    ws = book.values[sheet]
    for r, (caption, expected) in enumerate(fields, start=3):
        if ws.cell(r, 1).value != caption:
            fail(f"{sheet}!A{r}", f"{ws.cell(r, 1).value!r}, expected {caption!r}")
        if expected[1] in ("text", "number", "date") or expected[0] is None:
            book.check_cell(sheet, r, 2, expected)
        else:
            value, fmt, formula = expected[0], expected[1][1], expected[1][2]
            book.check_money(sheet, r, 2, value, fmt, formula)


def check_order(path, show_path, byid_path, byname_path, currency_path):
    show = json.load(open(show_path, encoding="utf-8"))
    byid = json.load(open(byid_path, encoding="utf-8"))
    byname = json.load(open(byname_path, encoding="utf-8"))
    currencies = Currencies(currency_path)
    book = Book(path)
    expected_sheets = ["Заказ", "Позиции", "Фурнитура", "Материалы по артикулам", "Материалы по наименованиям"]
    if book.sheet_names() != expected_sheets:
        fail("book", f"sheets {book.sheet_names()}")
        return
    code = show["Currency"]
    places, fmt = currencies.places(code), currencies.format(code)
    symbol = ", " + currencies.name(code) if currencies.name(code) else ""

    # Positions: the price rounded, the cost its formula, the totals of the included ones.
    positions = show["Positions"]
    rows, total = [], Decimal(0)
    for r, p in enumerate(positions, start=2):
        price = rounded(p["Price"], places)
        cost = price * p["Number"]
        if p["Included"]:
            total += cost
        book.check_money("Позиции", r, 7, cost, fmt, f"=ROUND(F{r}*E{r},{places})")
        rows.append([(p["PosNo"], "text"), (p["Name"] or None, "text"), (p["Width"], "number"),
                     (p["Height"], "number"), (p["Number"], "number"), (price, ("money", fmt)), (None, "skip"),
                     ("да" if p["Included"] else "нет", "text")])
    book.check_table("Позиции", ["№", "Наименование", "Ширина, мм", "Высота, мм", "Кол-во", "Цена" + symbol,
                                 "Стоимость" + symbol, "В расчете"], rows)
    n = len(positions)
    t = n + 3
    vat = rounded(total * dec(show["NDSTax"]) / 100, places) if show["TotalNDS"] else Decimal(0)
    book.check_money("Позиции", t, 7, total, fmt, f'=SUMIF(H2:H{max(n, 1) + 1},"да",G2:G{max(n, 1) + 1})')
    book.check_money("Позиции", t + 1, 7, vat, fmt, f"=ROUND(G{t}*'Заказ'!B12/100,{places})" if show["TotalNDS"] else None)
    book.check_money("Позиции", t + 2, 7, total + vat, fmt, f"=G{t}+G{t + 1}")
    labels = [book.values["Позиции"].cell(t + i, 6).value for i in range(3)]
    vat_label = f"НДС {show['NDSTax']:g} %:" if show["TotalNDS"] else "Без НДС"
    if labels != ["Итого:", vat_label, "Всего к оплате:"]:
        fail("Позиции", f"total labels {labels}")
    book.check_widths("Позиции")

    # The header with the totals taken from the positions sheet.
    check_fields(book, "Заказ", [
        ("Номер заказа", (show["No"], "text")),
        ("Дата", (datetime.date.fromisoformat(show["Date"]), "date")),
        ("Заказчик", (show["Customer"] or None, "text")),
        ("Телефон", (show["Phone"] or None, "text")),
        ("Объект", (show["Object"] or None, "text")),
        ("Адрес", (show["Address"] or None, "text")),
        ("Фурнитура", (show["FurnSys"] or None, "text")),
        ("Цвет фурнитуры", (show["FurnColor"] or None, "text")),
        ("Валюта", (currencies.name(code) or None, "text")),
        ("НДС, %", (show["NDSTax"], "number")),
        ("Итого", (total, ("money", fmt, f"='Позиции'!G{t}"))),
        ("НДС", (vat, ("money", fmt, f"='Позиции'!G{t + 1}"))),
        ("Всего к оплате", (total + vat, ("money", fmt, f"='Позиции'!G{t + 2}"))),
        ("Примечание", (show["Remark"] or None, "text")),
    ])
    for i, note in enumerate(show["Notes"]):
        book.check_cell("Заказ", 17 + i, 2, (note, "text"))

    # Every sash's fittings lines, the texts of an article as the catalogue beside the currencies
    # names it (a position left out of the calculation has lines the material list lacks).
    with open(os.path.join(os.path.dirname(currency_path), "Catalog.csv"), encoding="utf-8") as f:
        names = {row["ID"]: row for row in csv.DictReader(f)}
    lines = []
    for p in positions:
        sashes = p["Fittings"]["Sashes"][: 1 if p["Arrangement"] == 2 else 2]
        for s, sash in enumerate(sashes, start=1):
            for item in sash["Items"]:
                texts = names.get(item["ID"], {})
                lines.append([(p["PosNo"], "text"), (s, "number"), (item["ID"], "text"),
                              (texts.get("Article") or None, "text"), (texts.get("ProdArticle") or None, "text"),
                              (texts.get("Name") or None, "text"), (item["Length"] or None, "number"),
                              (item["Count"], "number"), (item["SideNo"] or None, "number"),
                              (item["ParentComplect"] or None, "text"), (item["Comment"] or None, "text")])
    book.check_table("Фурнитура", ["Позиция", "Створка", "Код", "Артикул", "Код изгот.", "Наименование",
                                   "Длина, мм", "Кол-во", "Сторона", "Комплект", "Примечание"], lines)
    book.check_widths("Фурнитура")

    check_matlist(book, "Материалы по артикулам", byid, currencies, code)
    check_matlist(book, "Материалы по наименованиям", byname, currencies, code)
    print(f"Итого {total} НДС {vat} Всего {total + vat}")


def check_selection(path, show_path, matlist_path, currency_path):
    show = json.load(open(show_path, encoding="utf-8"))
    matlist = json.load(open(matlist_path, encoding="utf-8"))
    currencies = Currencies(currency_path)
    book = Book(path)
    if book.sheet_names() != ["Выборка", "Позиции", "Материалы"]:
        fail("book", f"sheets {book.sheet_names()}")
        return
    code = show["Currency"]
    rows = [[(e["OrderNo"], "text"), (e["PosNo"], "text"), (e["PosName"] or None, "text"), (e["Width"], "number"),
             (e["Height"], "number"), (e["Number"], "number"), ("да" if e["Included"] else "нет", "text"),
             (e["OrderFile"], "text")] for e in show["Entries"]]
    book.check_table("Позиции", ["Заказ", "Позиция", "Наименование", "Ширина, мм", "Высота, мм", "Кол-во",
                                 "В расчете", "Файл заказа"], rows)
    book.check_widths("Позиции")
    total = check_matlist(book, "Материалы", matlist, currencies, code)
    rounding = {0: "Нет", 1: "До мин. торговой величины"}[show["RoundMode"]]
    check_fields(book, "Выборка", [
        ("Номер выборки", (show["No"], "text")),
        ("Дата", (datetime.date.fromisoformat(show["Date"]), "date")),
        ("Наименование", (show["Name"] or None, "text")),
        ("Валюта", (currencies.name(code) or None, "text")),
        ("НДС, %", (show["NDSTax"], "number")),
        ("Округление", (rounding, "text")),
        ("Итого по материалам", (total, ("money", currencies.format(code),
                                         f"='Материалы'!I{len(matlist['Lines']) + 3}"))),
    ])
    print(f"Итого {total}")


def check_matlist_book(path, matlist_path, code, currency_path):
    book = Book(path)
    if book.sheet_names() != ["Материалы"]:
        fail("book", f"sheets {book.sheet_names()}")
        return
    total = check_matlist(book, "Материалы", json.load(open(matlist_path, encoding="utf-8")),
                          Currencies(currency_path), int(code))
    print(f"Итого {total}")


def check_registry(path, list_path, currency_path):
    rows = json.load(open(list_path, encoding="utf-8"))["Rows"]
    currencies = Currencies(currency_path)
    book = Book(path)
    sheet = "Реестр заказов"
    if book.sheet_names() != [sheet]:
        fail("book", f"sheets {book.sheet_names()}")
        return
    expected, sums = [], {}
    for row in rows:
        code = row["Currency"]
        cost = rounded(row["Cost"], currencies.places(code))
        sums[code] = sums.get(code, Decimal(0)) + cost
        expected.append([(row["No"], "text"), (datetime.date.fromisoformat(row["RegDate"]), "date"),
                         (row["Customer"] or None, "text"), (row["Object"] or None, "text"),
                         (cost, money_kind(currencies, code)), (currencies.name(code) or None, "text"),
                         (row["Address"] or None, "text"), (row["Phone"] or None, "text"),
                         (row["OrderFile"] or None, "text"), (row["Note"] or None, "text")])
    book.check_table(sheet, ["Номер заказа", "Дата", "Заказчик", "Объект", "Стоимость", "Валюта", "Адрес объекта",
                             "Телефон/Факс", "Файл заказа", "Примечания"], expected)
    n = len(rows)
    for i, code in enumerate(sorted(sums)):
        r = n + 3 + i
        name = currencies.name(code)
        label = book.values[sheet].cell(r, 4).value
        if label != f"Итого, {name}:":
            fail(sheet, f"D{r} is {label!r}")
        book.check_money(sheet, r, 5, sums[code], currencies.format(code),
                         f'=SUMIF(F2:F{max(n, 1) + 1},"{name}",E2:E{max(n, 1) + 1})')
    book.check_widths(sheet)
    print(" ".join(f"Итого {currencies.name(c)} {sums[c]}" for c in sorted(sums)))


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    {"order": check_order, "selection": check_selection, "matlist": check_matlist_book,
     "registry": check_registry}[kind](*args)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
