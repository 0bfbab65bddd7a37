#!/bin/sh
# Starts the program as `make run` does, readable on the terminal it runs on: a terminal is
# given UTF-8 (--utf-8) unless the locale's character set is Shift_JIS or CP932, which shows
# the program's own bytes; a pipe or a file is given the bytes as they are.
# Usage: tools/run-readable.sh PROGRAM [ARGUMENT...]
program="$1"
shift
if [ -t 1 ]; then
  case "$(locale charmap 2>/dev/null | tr '[:lower:]' '[:upper:]')" in
    SHIFT_JIS | SHIFT-JIS | SJIS | CP932 | WINDOWS-31J | MS_KANJI) ;;
    *) set -- --utf-8 "$@" ;;
  esac
fi
exec "$program" "$@"
