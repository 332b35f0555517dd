# SPDX-License-Identifier: MIT
"""The accuracy figures the docstrings and the README quote, from the tables
the measuring tools write.

The source: the complex128 table of docs/complex.md over the own layer
(tools/accuracy_report --complex, worst error per set, ours / glibc 2.36's,
the larger component) and the complex64 table of docs/python.md
(python/tools/accuracy.py against MPC). This script writes them into
python/tavrin/accuracy.h, which docstrings.h quotes; --check exits non-zero
where that header differs from what the tables give, or where the README's
figures do (its table of the complex functions, the worst errors of its
first paragraph, numpy's complex64 worst: readme_problems()), or the man
pages' do (tavrin_ctan(3)'s table, tavrin_complex(3)'s worst:
man_problems(); _exp(3)'s and _cchsh(3)'s figures of the own layer against
docs/layer_accuracy.md's table: layer_man_problems()), or the docstrings of
the functions unary_report measures do (unary_problems()). The tests check each installed ufunc's docstring against
the same tables (figures()).

    python3 python/tools/docstrings.py            # writes python/tavrin/accuracy.h
    python3 python/tools/docstrings.py --check
"""
import argparse
import pathlib
import re
import shutil
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
HEADER = REPO / "python" / "tavrin" / "accuracy.h"

# Each ufunc, the column of the complex128 table whose sets it is measured on
# (ctanh, ccosh and csinh at i w, their figures those of ctan, ccos and csin
# with the parts exchanged), and numpy's function.
UFUNCS = {
    "ctan": ("ctan", "np.tan"),
    "ctanh": ("ctan", "np.tanh"),
    "ccos": ("ccos", "np.cos"),
    "ccosh": ("ccos", "np.cosh"),
    "csin": ("csin", "np.sin"),
    "csinh": ("csin", "np.sinh"),
    "cexp": ("cexp", "np.exp"),
}

# The table's set names as the docstrings give them.
SET_NAMES = {
    "hard table, 2a": "the doubles nearest multiples of pi/2 as 2a",
    "hard table, a": "as a",
    "large a": "1e9 <= |a| <= 1e22",
}


def _rows(text, after, header):
    """The rows of the first table with this header after the line `after`."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(after))
    top = next(i for i in range(start, len(lines)) if lines[i].startswith(header))
    rows = []
    for line in lines[top + 2:]:
        if not line.startswith("|"):
            break
        cells = [c.strip().replace("\\|", "|") for c in line.strip().strip("|").split(" | ")]
        rows.append(cells)
    return rows


def figures(repo=REPO):
    """For each ufunc: the complex128 phrases ('<set> <ours> (<glibc>)'), its
    complex64 worst and numpy's complex64 worst, as the docstrings quote them."""
    double = _rows((repo / "docs" / "complex.md").read_text(), "missed. Over the own layer",
                   "| set | `ctan`")
    columns = ["ctan", "ccos", "csin", "cexp"]
    single = _rows((repo / "docs" / "python.md").read_text(), "complex64, worst error found",
                   "| function | set | re: tavrin")
    result = {}
    for ufunc, (column, numpy_name) in UFUNCS.items():
        phrases = []
        for cells in double:
            ours, glibc = (v.strip(" ✗") for v in cells[1 + columns.index(column)].split(" / "))
            phrases.append(f"{SET_NAMES.get(cells[0], cells[0])} {ours} ({glibc})")
        rows = [c for c in single if c[0] == ufunc]
        ours32 = max(max(float(c[2]), float(c[4])) for c in rows)
        numpy32 = max(max(float(c[3]), float(c[5])) for c in rows)
        result[ufunc] = {"complex128": phrases, "ours32": f"{ours32:.3f}",
                         "numpy32": f"{numpy32:.2f}", "numpy": numpy_name}
    return result


def _pairs(cell):
    """The (ours, glibc) pairs of a cell 'x / y; u / v', as floats."""
    return [tuple(float(v.strip(" ✗")) for v in pair.split(" / ")) for pair in cell.split("; ")]


def readme_problems(repo=REPO):
    """Where the README's figures differ from the tables': a list of messages."""
    text = (repo / "README.md").read_text()
    double = _rows((repo / "docs" / "complex.md").read_text(), "missed. Over the own layer",
                   "| set | `ctan`")
    readme = _rows(text, "Worst error, the larger component", "| set | `ctan`, `ctanh`")
    problems = []
    for k, name in enumerate(["ctan", "ccos", "csin", "cexp"]):
        table = [_pairs(cells[1 + k])[0] for cells in double]
        quoted = [p for cells in readme for p in _pairs(cells[1 + k])]
        if quoted != table:
            problems.append(f"README's {name} column {quoted} is not complex.md's {table}")
    # "Within 4.3 ulp, 4.8 at the reduction's hardest arguments ..., where
    # glibc's are off by up to 198037": every function's worst, off the hard
    # table and on it.
    hard = [c for c in double if c[0].startswith("hard table")]
    rest = [c for c in double if not c[0].startswith("hard table")]
    def worst(rows, i):
        return max(p[i] for cells in rows for cell in cells[1:] for p in _pairs(cell))

    words = " ".join(text.split())
    for phrase in (f"Within {worst(rest, 0):.1f} ulp, {worst(hard, 0):.1f} at the reduction's",
                   f"off by up to {worst(hard, 1):.0f};"):
        if phrase not in words:
            problems.append(f"README lacks {phrase!r}")
    numpy32 = max(float(f["numpy32"]) for f in figures(repo).values())
    phrase = f"numpy's complex64 reaches {numpy32:.2f}"
    if phrase not in words:
        problems.append(f"README lacks {phrase!r}")
    return problems


def _man_table(text):
    """The rows of a man page's first tbl table (.TS to .TE) past its format
    and header lines: lists of tab-separated cells."""
    lines = text.splitlines()
    start = lines.index(".TS")
    end = lines.index(".TE", start)
    return [line.split("\t") for line in lines[start + 3:end]]


def man_problems(repo=REPO):
    """Where the man pages' figures differ from the tables': a list of
    messages. tavrin_ctan(3) has complex.md's table over the own layer, row by
    row ('ours/glibc', in the table's order) and glibc's worst in the
    directed modes; tavrin_complex(3) the table's worst."""
    text = (repo / "docs" / "complex.md").read_text()
    double = _rows(text, "missed. Over the own layer", "| set | `ctan`")
    ctan = (repo / "man" / "tavrin_ctan.3").read_text()
    problems = []
    quoted = _man_table(ctan)
    if len(quoted) != len(double):
        problems.append(f"tavrin_ctan.3's table has {len(quoted)} rows, complex.md's "
                        f"{len(double)}")
    for k, name in enumerate(["ctan", "ccos", "csin", "cexp"]):
        table = [_pairs(cells[1 + k])[0] for cells in double]
        column = [_pairs(cells[1 + k].replace("/", " / "))[0] for cells in quoted]
        if column != table:
            problems.append(f"tavrin_ctan.3's {name} column {column} is not complex.md's {table}")
    words = " ".join(ctan.split())
    upward = float(re.search(r"ctan up to ([0-9.]+) ulp\s+upward", text).group(1))
    phrase = f"glibc's ctan is up to {upward:.1f} ulp off in the directed modes"
    if phrase not in words:
        problems.append(f"tavrin_ctan.3 lacks {phrase!r}")
    worst = max(p[0] for cells in double for cell in cells[1:] for p in _pairs(cell))
    phrase = f"within {worst:.2f} ulp in each part"
    if phrase not in " ".join((repo / "man" / "tavrin_complex.3").read_text().split()):
        problems.append(f"tavrin_complex.3 lacks {phrase!r}")
    return problems


def layer_man_problems(repo=REPO):
    """Where _exp(3)'s and _cchsh(3)'s figures of the own layer differ from
    docs/layer_accuracy.md's table in round to nearest (layer_report): each
    function's worst over its ranges (e^x where the result is normal from
    the text below the table, which the ranges do not split), glibc's and
    SLEEF's beside it."""
    text = (repo / "docs" / "layer_accuracy.md").read_text()
    rows = _rows(text, "## Worst cases, round to nearest", "| function | range | own")

    def worst(function, column, ranges=None):
        values = [float(c[column].split(" at ")[0]) for c in rows
                  if c[0] == function and (ranges is None or c[1] in ranges)]
        return max(values)

    own, glibc, sleef = 2, 3, 4
    subnormal = ["[-745.2, -708] (subnormal results)"]
    normal = float(re.search(r"e\^x ([0-9.]+) where the result is normal",
                             " ".join(text.split())).group(1))
    phrases = {
        "_exp.3": [
            f"{normal:.2f} ulp where the result is normal ({worst('exp', glibc):.2f}, "
            f"{worst('exp', sleef):.2f}), {worst('exp', own, subnormal):.2f} where it is "
            f"subnormal ({worst('exp', glibc, subnormal):.2f}, "
            f"{worst('exp', sleef, subnormal):.2f})",
            f"{worst('cosh', own):.2f} and {worst('sinh', own):.2f} for |\\fIx\\fP| \\(<= 710.5 "
            f"({worst('cosh', glibc):.2f} and {worst('sinh', glibc):.2f};",
            f"{worst('sin', own):.2f} and {worst('cos', own):.2f} over every finite double "
            f"({max(worst('sin', glibc), worst('cos', glibc)):.2f}, {worst('sin', sleef):.2f} "
            f"and {worst('cos', sleef):.2f})"],
        "_cchsh.3": [
            f"(within {normal:.2f} ulp for .B _exp where its result is normal, "
            f"{worst('cosh', own, ['[-0.5, 0.5]']):.2f} for .B _cosh and "
            f"{worst('sinh', own, ['[-0.5, 0.5]']):.2f} for .B _sinh on |x| \\(<= 0.5,"],
    }
    problems = []
    for page, wanted in phrases.items():
        words = " ".join((repo / "man" / page).read_text().split())
        problems += [f"{page} lacks {p!r}" for p in wanted if p not in words]
    return problems


# The functions of one complex argument that tools/unary_report.cpp measures:
# each ufunc, the line of docs/complex.md its table follows.
UNARY = {
    "csqrt": "### The square root",
    "clog": "### The logarithm",
    "catanh": "catanh:",
    "catan": "catan:",
}


def _quotes(figure, value, upper=False):
    """Whether `figure` (a string, as quoted) gives `value`: rounded to its
    digits, or (an upper bound) above it by less than one unit of its last
    digit; a lower bound below it likewise where not `upper`."""
    digits = len(figure.split(".")[1]) if "." in figure else 0
    q, unit = float(figure), 10.0 ** -digits
    if abs(round(value, digits) - q) < unit / 2:
        return True
    return value <= q < value + unit if upper else value - unit < q <= value


def _doc_text(name, repo=REPO):
    """The docstring NAME_DOC of docstrings.h as one line of text, the
    object-like macros it names (NAME_ACCURACY_TEXT and the like) expanded."""
    text = (repo / "python" / "tavrin" / "docstrings.h").read_text().replace("\\\n", " ")
    macros = dict(re.findall(r"^#define (\w+)\s+(.*)$", text, re.M))

    def expand(body):
        out = []
        for literal, word in re.findall(r'"((?:[^"\\]|\\.)*)"|(\w+)', body):
            if word in macros:
                out.append(expand(macros[word]))
            elif not word:
                out.append(literal.replace("\\n", " "))
        return " ".join(out)

    return " ".join(expand(macros[f"{name.upper()}_DOC"]).split())


def unary_problems(repo=REPO):
    """The figures the docstrings of csqrt, clog, catanh and catan quote
    (within X ulp, correctly rounded at A% to B%, glibc's up to G ulp)
    against unary_report's tables in docs/complex.md."""
    text = (repo / "docs" / "complex.md").read_text()
    problems = []
    for ufunc, after in UNARY.items():
        rows = _rows(text, after, "| set | own max ulp re")
        own = max(float(c) for r in rows for c in r[1:3])
        share = [float(r[3].rstrip("%")) for r in rows]
        glibc = max(float(c) for r in rows for c in r[4:6])
        glibc_share = [float(r[6].rstrip("%")) for r in rows]
        doc = _doc_text(ufunc, repo)
        checks = [(r"within ([0-9.]+) ulp", own, True), (r"up to ([0-9.]+) ulp", glibc, True),
                  (r"rounded at ([0-9.]+)% to", min(share), False),
                  (r"rounded at [0-9.]+% to ([0-9.]+)%", max(share), False),
                  (r"up to [0-9.]+ ulp, ([0-9.]+)% to", min(glibc_share), False),
                  (r"up to [0-9.]+ ulp, [0-9.]+% to ([0-9.]+)%", max(glibc_share), False)]
        for pattern, value, upper in checks:
            m = re.search(pattern, doc)
            if m and not _quotes(m.group(1), value, upper):
                problems.append(f"{ufunc}'s docstring quotes {m.group(0)!r}; complex.md's table "
                                f"gives {value}")
        if not re.search(r"within [0-9.]+ ulp", doc):
            problems.append(f"{ufunc}'s docstring quotes no worst error")
    return problems


def _string_lines(phrases, width=80):
    """C string literals of the phrases joined by ', ', broken between them."""
    lines, line = [], ""
    for phrase in phrases:
        if line and len(line) + len(phrase) > width:
            lines.append(line)
            line = ""
        line += phrase
    lines.append(line)
    # Each line but the last ends in a newline of the docstring.
    return [f'  "{line.rstrip()}\\n"' for line in lines[:-1]] + [f'  "{lines[-1]}"']


def _define(name, lines):
    return [f"#define {name} \\"] + [line + " \\" for line in lines[:-1]] + [lines[-1], ""]


def float_sentence(f):
    return (f"complex64: within {f['ours32']} ulp of float against MPC over 10^6 points per "
            f"set, where numpy's complex64 {f['numpy']} reaches {f['numpy32']} ulp.")


def header_text(repo=REPO):
    out = ["/* SPDX-License-Identifier: MIT */",
           "/* Written by python/tools/docstrings.py from the tables of docs/complex.md",
           " * (accuracy_report --complex) and docs/python.md (python/tools/accuracy.py):",
           " * edit those, then run it. */",
           "#ifndef TAVRIN_PYTHON_ACCURACY_H", "#define TAVRIN_PYTHON_ACCURACY_H", ""]
    for ufunc, f in figures(repo).items():
        column = UFUNCS[ufunc][0]
        if column != ufunc:  # the figures of the function whose column it shares
            out += [f"#define {ufunc.upper()}_ACCURACY {column.upper()}_ACCURACY"]
        else:
            phrases = [p + ", " for p in f["complex128"][:-1]] + [f["complex128"][-1] + ".\\n"]
            out += _define(f"{ufunc.upper()}_ACCURACY", _string_lines(phrases))
        words = [w + " " for w in float_sentence(f).split(" ")]
        words[-1] = words[-1].strip() + "\\n\\n"
        out += _define(f"{ufunc.upper()}_FLOAT", _string_lines(words))
    out.append("#endif /* TAVRIN_PYTHON_ACCURACY_H */")
    return "\n".join(out) + "\n"


def same_text(a, b):
    """Equal but for white space (clang-format's alignment of the backslashes)."""
    return a.split() == b.split()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 where python/tavrin/accuracy.h, the README or the man "
                        "pages differ from the tables")
    args = parser.parse_args()
    text = header_text()
    if args.check:
        problems = (readme_problems() + man_problems() + layer_man_problems() +
                    unary_problems())
        if not same_text(HEADER.read_text(), text):
            problems.append(f"{HEADER} differs from the tables: run python3 {__file__}")
        for problem in problems:
            print(problem, file=sys.stderr)
        return 1 if problems else 0
    if shutil.which("clang-format"):  # the layout CI checks
        text = subprocess.run(["clang-format", f"--assume-filename={HEADER}"], input=text,
                              capture_output=True, text=True, check=True).stdout
    HEADER.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
