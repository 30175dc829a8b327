#!/usr/bin/python3
"""Validates JSON documents against a JSON Schema (draft 2020-12).

Usage: validate_json.py SCHEMA [FILE]  (FILE: one JSON document per line;
standard input when left out). Prints one line per invalid document and exits
with status 1 when any document is invalid, 2 when the schema itself is not a
valid draft 2020-12 schema.
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import SchemaError


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    try:
        Draft202012Validator.check_schema(schema)
    except SchemaError as e:
        print(f"the schema is not valid: {e.message}")
        return 2
    validator = Draft202012Validator(schema)
    source = open(sys.argv[2], encoding="utf-8") if len(sys.argv) > 2 else sys.stdin
    invalid = 0
    checked = 0
    for number, line in enumerate(source, 1):
        if not line.strip():
            continue
        checked += 1
        errors = sorted(validator.iter_errors(json.loads(line)), key=lambda e: list(e.absolute_path))
        if errors:
            invalid += 1
            for e in errors[:3]:
                path = "/".join(str(p) for p in e.absolute_path)
                print(f"document {number}: at /{path}: {e.message[:300]}")
    print(f"{checked} documents checked, {invalid} invalid")
    return 1 if invalid else 0


if __name__ == "__main__":
    sys.exit(main())
