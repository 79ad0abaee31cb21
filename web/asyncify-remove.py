#!/usr/bin/python3
"""asyncify-remove.py NM FREETYPE_ARCHIVE SYMBOL_MAP OUT: the functions of the page's program
that Asyncify is told to leave as they are (ASYNCIFY_REMOVE), one a line.

Asyncify instruments every function that might be on the stack while the program waits for the
page, and that is every one that makes an indirect call or calls one that may: most of
FreeType (its drivers, streams and allocators are tables of functions), operator new (the
new-handler), and through them much of the C++ runtime. None of these ever waits:
- FreeType calls back into the game only for the font's stream, which reads the file and
  returns;
- operator new calls a new-handler, which the game never sets;
- std::terminate calls the terminate handler, which ends the program;
- the runtime's throwing helpers and exceptions' constructors make an exception and throw it
  (a call through the runtime's JavaScript, which Asyncify must take for one that may wait);
- the type lookups of dynamic_cast and catch call only one another;
- printf and its kin write through the C library's own streams, whose writes never wait (a
  save's wait is its fsync, which none of them calls);
- the error categories' messages and std::filesystem call the C library alone.
Left out, the program is a seventh smaller and these run at their full speed.

Asyncify warns about every name on the list that the program does not hold, so the list names
only functions of the program as it is linked: SYMBOL_MAP is the symbol map (emcc
--emit-symbol-map) of a first link of the same program, its names escaped as in the
WebAssembly names section ("\\28" for "("). Those of FreeType are the ones the archive defines,
as NM lists them: an nm that reads WebAssembly objects (the build gives it emscripten's emnm).
"""
import fnmatch
import re
import subprocess
import sys

# Beside FreeType's: functions of the C and C++ runtimes that never wait (above), as patterns
# of their names.
RUNTIME = [
    "operator new(unsigned long)", "std::terminate()",
    "std::__2::__throw_*", "std::__2::*::__throw_*() const",
    "std::logic_error::*", "std::runtime_error::*", "std::length_error::*",
    "std::out_of_range::*",
    "__dynamic_cast", "__cxxabiv1::__*_type_info::*", "__cxa_can_catch", "__cxa_is_pointer_type",
    "__vfprintf_internal", "printf_core", "fmt_fp", "out", "pad", "pop_arg", "fwrite",
    "__fwritex", "fiprintf", "snprintf", "vsnprintf",
    "std::__2::__*_category::message(int) const", "std::__2::__do_message::message(int) const",
    "std::__2::__fs::filesystem::*",
]
# emcc reads ".", "#" and "?" in a listed name as " ", "&" and ",": a name with one of them
# cannot be listed (it is left instrumented).
UNLISTABLE = re.compile(r"[.#?]")


def never_waits(name, freetype):
    return name in freetype or any(fnmatch.fnmatchcase(name, p) for p in RUNTIME)


def main():
    nm, archive, symbol_map, out = sys.argv[1:]
    listed = subprocess.run([nm, "--defined-only", archive], check=True, capture_output=True,
                            text=True).stdout
    freetype = set()
    for line in listed.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "TtWw":
            freetype.add(fields[2])
    if not freetype:
        sys.exit(f"asyncify-remove.py: {nm} found no function in {archive}: it must be an nm "
                 "that reads WebAssembly objects")
    linked = set()
    with open(symbol_map, encoding="utf-8") as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            if not index.isdigit() or not name:
                sys.exit(f"asyncify-remove.py: not a symbol map line in {symbol_map}: {line!r}")
            linked.add(re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name))
    left = sorted(n for n in linked if not UNLISTABLE.search(n) and never_waits(n, freetype))
    # A program with no FreeType in it, or a map read wrongly, would leave everything
    # instrumented without a word: say it instead.
    if "FT_Load_Glyph" not in left:
        sys.exit(f"asyncify-remove.py: no FreeType function found in {symbol_map}")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(n + "\n" for n in left))


main()
