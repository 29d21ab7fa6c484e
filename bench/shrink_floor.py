#!/usr/bin/env python3
"""The least a rescale of a form file must do, as a floor for `deskside shrink`: load the
JSON, multiply every position and size by the factor (rounding halves away from zero, as the
desktop does) and write it back. Nothing is checked and no other property is touched.

    python3 bench/shrink_floor.py IN FACTOR OUT
"""
import json
import sys


def scaled(point, factor):
    x, y = point[1:-1].split(",")
    return "(%d,%d)" % tuple(int(v * factor + (0.5 if v >= 0 else -0.5)) for v in (int(x), int(y)))


def shrink(obj, factor):
    props = obj.get("properties")
    if props:
        for key in ("Position", "Size"):
            if key in props:
                props[key] = scaled(props[key], factor)
    for child in obj.get("children", ()):
        shrink(child, factor)


def main():
    src, factor, out = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    with open(src) as f:
        doc = json.load(f)
    shrink(doc["object"], factor)
    with open(out, "w") as f:
        f.write(json.dumps(doc))


if __name__ == "__main__":
    main()
