#!/usr/bin/env python3
"""Cuts the page's two fonts down to the characters the game can draw: printable ASCII
(digits and the coupon field among them) and every other character written in the game's
sources (the seven text sets, the coupon dialog's lines, the share notices)."""
import pathlib
import subprocess
import sys


def game_characters(root, folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h", ".json") and path.is_file():
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E and c.isprintable())
    return chars


def main():
    root, out, latin, cjk = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3], sys.argv[4]
    chars = game_characters(root, ["app", "ui", "run", "data", "services", "scene", "pools", "platform", "content"])
    out.mkdir(parents=True, exist_ok=True)
    text = out / "characters.txt"
    text.write_text("".join(sorted(chars)), encoding="utf-8")
    common = ["--text-file=" + str(text), "--layout-features=*", "--no-hinting", "--desubroutinize",
              "--name-IDs=*", "--notdef-outline"]
    subprocess.run(["pyftsubset", latin, "--output-file=" + str(out / "latin.ttf")] + common, check=True)
    # Face 0 of the collection: its Han, kana and Hangul serve all three languages.
    subprocess.run(["pyftsubset", cjk, "--font-number=0", "--output-file=" + str(out / "cjk.otf")] + common,
                   check=True)


if __name__ == "__main__":
    main()
