#!/usr/bin/env python3
"""Brings the window's translation files (ui/translations/ziwei_*.ts) up to date
with the program's own texts: every string literal in ui/ that holds a Chinese
character is a text of the window. Translations already made are kept; a new
text gets a Simplified Chinese draft from OpenCC's tw2sp (Simplified characters
with the mainland's words: 打印, 保存, 窗口) and is left unfinished in English
for a translator (Qt Linguist opens the files). Texts no longer in the code are
dropped.

    python3 scripts/update_translations.py          # rewrite the .ts files
    python3 scripts/update_translations.py --check  # exit 1 if they are out of date
"""
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
UI = ROOT / "ui"
OUT = UI / "translations"
LANGUAGES = {"zh_CN": "zh_CN", "en": "en"}
CJK = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def literals(text):
    """The string literals of C++ source `text` outside comments, adjacent ones
    joined as the compiler joins them, each with its line number."""
    out, i, n, line = [], 0, len(text), 1
    pending = None  # (line, pieces) of a literal that may continue
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"' and not text[max(0, i - 1)] == "R":
            j, piece = i + 1, []
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    piece.append(ESCAPES.get(text[j + 1], text[j : j + 2]))
                    j += 2
                else:
                    piece.append(text[j])
                    j += 1
            s = "".join(piece)
            if pending is None:
                pending = (line, [s])
            else:
                pending[1].append(s)
            i = j + 1
            continue
        elif c.isspace():
            i += 1
            continue
        else:
            if text.startswith('u8"', i):
                i += 2
                continue
            i += 1
        if pending is not None and c != "\n":
            out.append((pending[0], "".join(pending[1])))
            pending = None
    if pending is not None:
        out.append((pending[0], "".join(pending[1])))
    return out


# Texts of the core that the window shows as they are: the chart types' and
# the school rules' names, and the names of the periods.
CORE_TEXTS = [ROOT / "core" / name for name in ("chart_types.h", "chart_rules.h", "chart_rules.cpp", "periods.h")]


def program_texts():
    texts = {}
    # main.cpp speaks to the console (--help), in English, before any window.
    sources = [p for p in sorted(UI.glob("*.cpp")) + sorted(UI.glob("*.h")) if p.name != "main.cpp"]
    for path in sources + CORE_TEXTS:
        rel = pathlib.Path("..") / path.relative_to(ROOT) if path in CORE_TEXTS else path.relative_to(UI)
        rel = rel.as_posix()
        for line, s in literals(path.read_text(encoding="utf-8")):
            if CJK.search(s) and s not in texts:
                texts[s] = (rel, line)
    return texts


def read_ts(path):
    done = {}
    if path.exists():
        for message in ET.parse(path).getroot().iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            if translation is not None and translation.get("type") not in ("unfinished", "vanished", "obsolete"):
                done[source] = translation.text or ""
    return done


def simplified_drafts(texts):
    if not texts:
        return []
    joined = "\u0001".join(t.replace("\n", "\u0002") for t in texts)
    out = subprocess.run(["opencc", "-c", "tw2sp"], input=joined, capture_output=True, text=True, check=True).stdout
    return [t.replace("\u0002", "\n") for t in out.rstrip("\n").split("\u0001")]


def write_ts(language, texts, done):
    root = ET.Element("TS", version="2.1", language=language, sourcelanguage="zh_TW")
    context = ET.SubElement(root, "context")
    ET.SubElement(context, "name").text = "ziwei"
    missing = [s for s in texts if s not in done]
    drafts = dict(zip(missing, simplified_drafts(missing))) if language == "zh_CN" else {}
    for source, (rel, line) in texts.items():
        message = ET.SubElement(context, "message")
        ET.SubElement(message, "location", filename="../" + rel)
        ET.SubElement(message, "source").text = source
        translation = ET.SubElement(message, "translation")
        if source in done:
            translation.text = done[source]
        elif source in drafts:
            translation.text = drafts[source]
        else:
            translation.set("type", "unfinished")
    ET.indent(root)
    return '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + ET.tostring(root, encoding="unicode") + "\n"


def main():
    check = "--check" in sys.argv[1:]
    texts = program_texts()
    stale = []
    for language in LANGUAGES:
        path = OUT / f"ziwei_{language}.ts"
        content = write_ts(language, texts, read_ts(path))
        if path.exists() and path.read_text(encoding="utf-8") == content:
            continue
        stale.append(path.name)
        if not check:
            path.write_text(content, encoding="utf-8")
    if check and stale:
        print("out of date: " + ", ".join(stale) + " (run scripts/update_translations.py)", file=sys.stderr)
        return 1
    unfinished = [f"{path.name}: {m.findtext('source')!r}"
                  for path in sorted(OUT.glob("ziwei_*.ts"))
                  for m in ET.parse(path).getroot().iter("message")
                  if m.find("translation").get("type") == "unfinished"]
    if check and unfinished:
        print("not yet translated:\n  " + "\n  ".join(unfinished), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
