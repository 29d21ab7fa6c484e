#!/usr/bin/env python3
"""Writes a form file of about N objects shaped like a real form, for measuring the batch
commands on large forms (`/usr/bin/time -v deskside shrink big.form.json`).

Boxes hold a label and a field each pair; every tenth group is a table frame with four fields
in its record. Every object has a place and a size; the fields use a fixed font, so a shrink
replaces it.

    python3 bench/big_form.py 100000 /tmp/big.form.json
"""
import json
import sys


def place(i, size="(1440,300)"):
    return {"Position": f"({120 * (i % 80)},{60 * (i // 80)})", "Size": size}


def field(i):
    return {"class": "Field", "properties": {**place(i), "Font.Typeface": "MS Sans Serif", "Font.Size": "10"}}


def build(n):
    page = {"class": "Page", "children": []}
    made = 2  # the form and its page
    g = 0
    while made < n:
        if g % 10 == 9:
            record = {"class": "Record", "children": []}
            page["children"].append({"class": "TableFrame", "properties": place(made), "children": [record]})
            made += 2
            for _ in range(4):
                if made >= n:
                    break
                record["children"].append(field(made))
                made += 1
        else:
            box = {"class": "Box", "properties": place(made, "(3000,1500)"), "children": []}
            page["children"].append(box)
            made += 1
            for _ in range(4):
                if made >= n:
                    break
                box["children"].append({"class": "Text", "properties": {**place(made), "Text": f"Label {made}"}})
                made += 1
                if made < n:
                    box["children"].append(field(made))
                    made += 1
        g += 1
    return {"format": 1, "kind": "form", "title": "Big", "mode": "design",
            "object": {"class": "Form", "children": [page]}}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: big_form.py N OUT")
    with open(sys.argv[2], "w") as f:
        json.dump(build(int(sys.argv[1])), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
