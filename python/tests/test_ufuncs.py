# SPDX-License-Identifier: MIT
"""The ufuncs against the C functions, bit for bit, over every layout numpy
hands a loop; their dtypes and casting; their floating-point warnings against
the flags the scalar C function raises; threads and the GIL."""
import pathlib
import threading
import time
import sys
import warnings

import numpy as np
import pytest

import tavrin
from tavrin._ufuncs import _scalar

NAMES = ["ctan", "ctanh", "ccos", "ccosh", "csin", "csinh", "cexp", "csqrt", "clog", "catanh",
         "catan"]
UFUNCS = {name: getattr(tavrin, name) for name in NAMES}
NUMPY = {"ctan": np.tan, "ctanh": np.tanh, "ccos": np.cos, "ccosh": np.cosh,
         "csin": np.sin, "csinh": np.sinh, "cexp": np.exp, "csqrt": np.sqrt,
         "clog": np.log, "catanh": np.arctanh, "catan": np.arctan}
FLAGS = {"invalid", "divide", "overflow", "underflow"}

INF, NAN = np.inf, np.nan
HALF_PI = 1.5707963267948966


def reference(name, z):
    """The scalar C function on each element of z (complex128), as an array."""
    z = np.asarray(z, dtype=np.complex128)
    return np.array([_scalar(name, complex(v))[0] for v in z.ravel()],
                    dtype=np.complex128).reshape(z.shape)


def scalar_flags(name, z):
    """The union of the flags the scalar C function raises over z."""
    raised = set()
    for v in np.asarray(z, dtype=np.complex128).ravel():
        raised.update(_scalar(name, complex(v))[1])
    return raised


def assert_same_bits(got, want):
    """Bit for bit, part by part (the sign of zero counts; any NaN matches any NaN)."""
    got, want = np.ascontiguousarray(got), np.ascontiguousarray(want)
    assert got.dtype == want.dtype and got.shape == want.shape
    g = got.view(got.real.dtype).ravel()
    w = want.view(want.real.dtype).ravel()
    both_nan = np.isnan(g) & np.isnan(w)
    differ = (g.view(f"u{g.itemsize}") != w.view(f"u{w.itemsize}")) & ~both_nan
    where = np.flatnonzero(differ)
    assert where.size == 0, (f"{where.size} parts differ, first at element {where[0] // 2}: "
                             f"{g[where[0]]!r} against {w[where[0]]!r}")


def arguments(n, seed):
    """n arguments over the regions the functions have paths for: tan's poles
    near and far, the unit square, 1 <= |b| <= 400, a box of 20, huge real
    parts, the overflow edge of cosh and exp, tiny and subnormal parts."""
    rng = np.random.default_rng(seed)
    sign = lambda size: rng.choice([-1.0, 1.0], size)
    m = n // 8
    k = np.floor(rng.uniform(-1000, 1001, m))
    d = np.ldexp(rng.random(m), -rng.integers(1, 51, m))
    parts = [
        ((k + 0.5) * np.pi + sign(m) * d, sign(m) * np.ldexp(rng.random(m), -rng.integers(1, 51, m))),
        (rng.uniform(-1, 1, m), rng.uniform(-1, 1, m)),
        (rng.uniform(-10, 10, m), sign(m) * rng.uniform(1, 400, m)),
        (rng.uniform(-20, 20, m), rng.uniform(-20, 20, m)),
        (sign(m) * np.ldexp(rng.random(m) + 1, rng.integers(26, 1024, m)), rng.uniform(-2, 2, m)),
        (sign(m) * rng.uniform(700, 750, m), rng.uniform(-4, 4, m)),
        (sign(m) * np.ldexp(rng.random(m), -rng.integers(150, 1075, m)),
         sign(m) * np.ldexp(rng.random(m), -rng.integers(150, 1075, m))),
    ]
    a = np.concatenate([p[0] for p in parts] + [rng.uniform(-3, 3, n - 7 * m)])
    b = np.concatenate([p[1] for p in parts] + [rng.uniform(-3, 3, n - 7 * m)])
    z = a + 1j * b
    rng.shuffle(z)
    # The rotated regions too: tanh, cos and sin meet tan's and cosh's there.
    return np.concatenate([z, 1j * z[: n // 2]])


def special_grid():
    """Every pair of parts from zeros, infinities, NaN and a few finite values."""
    values = [0.0, -0.0, INF, -INF, NAN, 1.0, -2.0, HALF_PI, 800.0, -800.0, 1e-310]
    return np.array([complex(x, y) for x in values for y in values], dtype=np.complex128)


# ---------------------------------------------------------------- bits


@pytest.mark.parametrize("name", NAMES)
def test_bits_of_the_scalar_function(name):
    # 12124 elements: whole vectors, chunks of the array forms and a tail.
    z = np.concatenate([arguments(8002, seed=NAMES.index(name)), special_grid()])
    with np.errstate(all="ignore"):
        assert_same_bits(UFUNCS[name](z), reference(name, z))


@pytest.mark.parametrize("name", NAMES)
def test_complex64_is_the_double_result_rounded_once(name):
    # Each part of the complex128 result on the widened argument, rounded to
    # float: the float arguments' own overflow and underflow included.
    with np.errstate(all="ignore"):
        z = np.concatenate([arguments(4000, seed=7), special_grid()]).astype(np.complex64)
        got = UFUNCS[name](z)
        want = reference(name, z.astype(np.complex128)).astype(np.complex64)
    assert_same_bits(got, want)


# ---------------------------------------------------------------- layouts

BASE = arguments(2400, seed=99)  # beyond numpy's 500 for releasing the GIL, and ten chunks


def strided_out(f, z):
    out = np.zeros(2 * z.size, dtype=z.dtype)
    f(z, out=out[::2])
    assert not out[1::2].any()
    return out[::2]


def in_place(f, z):
    w = z.copy()
    assert f(w, out=w) is w
    return w


def in_place_strided(f, z):
    w = np.repeat(z, 3)
    v = w[::3]
    f(v, out=v)
    assert_same_bits(w[1::3], z)
    return v


def shifted_overlap(f, z):
    # Output one element behind the input in one buffer: numpy copies the
    # operand, as the loop may not see the overlap.
    w = np.concatenate([[0j], z])
    f(w[1:], out=w[:-1])
    return w[:-1]


def unaligned(f, z):
    raw = np.zeros(z.nbytes + 1, dtype=np.uint8)
    u = np.frombuffer(raw.data, dtype=np.complex128, count=z.size, offset=1)
    u[...] = z
    assert not u.flags.aligned
    return f(u)


LAYOUTS = {
    "contiguous": lambda f, z: f(z),
    "every second": lambda f, z: f(np.repeat(z, 2)[::2]),
    "reversed": lambda f, z: f(z[::-1])[::-1],
    "Fortran order": lambda f, z: f(np.asfortranarray(z.reshape(72, 50))).ravel(),
    "transposed view": lambda f, z: f(z.reshape(50, 72).T).T.ravel(),
    "broadcast row": lambda f, z: f(z.reshape(1, -1), out=np.empty((3, z.size), z.dtype))[2],
    "broadcast column": lambda f, z: f(z.reshape(-1, 1), out=np.empty((z.size, 3), z.dtype))[:, 2],
    "strided out=": strided_out,
    "in place": in_place,
    "in place, strided": in_place_strided,
    "shifted overlap": shifted_overlap,
    "unaligned": unaligned,
    "byte-swapped": lambda f, z: f(z.astype(z.dtype.newbyteorder())),
    "list": lambda f, z: f(z.tolist()),
}


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("name", ["ctan", "ccosh", "cexp"])
def test_layouts(name, layout):
    with np.errstate(all="ignore"):
        want = reference(name, BASE)
        assert_same_bits(np.asarray(LAYOUTS[layout](UFUNCS[name], BASE.copy())), want)


def test_where_leaves_the_other_elements():
    z = BASE
    mask = np.arange(z.size) % 3 == 1
    out = np.full(z.size, 7 - 7j)
    with np.errstate(all="ignore"):
        tavrin.ctan(z, out=out, where=mask)
        want = np.where(mask, reference("ctan", z), 7 - 7j)
    assert_same_bits(out, want)


def test_scalars_zero_d_and_empty():
    w = tavrin.ctan(0.5 + 0.25j)
    assert isinstance(w, np.complex128)
    assert_same_bits(np.asarray(w), reference("ctan", [0.5 + 0.25j]).reshape(()))
    assert tavrin.cexp(np.array(1 + 1j)).shape == ()
    for shape in [(0,), (3, 0), (0, 5)]:
        for dtype in [np.complex64, np.complex128]:
            e = tavrin.csin(np.zeros(shape, dtype))
            assert e.shape == shape and e.dtype == dtype


# ---------------------------------------------------------------- dtypes


@pytest.mark.parametrize("dtype, result", [
    (np.complex128, np.complex128), (np.float64, np.complex128), (np.int64, np.complex128),
    (np.int32, np.complex128), (np.complex64, np.complex64), (np.float32, np.complex64),
    (np.float16, np.complex64), (np.int8, np.complex64), (np.bool_, np.complex64),
])
def test_numpy_casting_picks_the_loop(dtype, result):
    x = np.arange(5).astype(dtype)
    w = tavrin.ctanh(x)
    assert w.dtype == result
    assert_same_bits(w, reference("ctanh", x.astype(np.complex128)).astype(result))


@pytest.mark.parametrize("dtype", [np.clongdouble, np.longdouble, object, "U3", "M8[s]"])
def test_unsupported_dtypes_are_numpys_type_error(dtype):
    x = np.ones(3).astype(dtype) if dtype != "M8[s]" else np.zeros(3, dtype)
    with pytest.raises(TypeError, match="not supported for the input types"):
        tavrin.ccos(x)


def test_output_casting():
    z = BASE[:100]
    out = np.empty(100, np.complex64)
    with np.errstate(all="ignore"):
        tavrin.csinh(z, out=out)  # same_kind: computed in double, then cast
        assert_same_bits(out, reference("csinh", z).astype(np.complex64))
        with pytest.raises(TypeError):
            tavrin.csinh(z, out=out, casting="safe")
        assert tavrin.csinh(z, dtype=np.complex64).dtype == np.complex64


# ---------------------------------------------------------------- warnings


def raised_by_ufunc(f, z):
    """The error kinds numpy reports for one call, through np.errstate's 'call'."""
    kinds = set()
    with np.errstate(all="call", call=lambda kind, flag: kinds.add(kind.split()[0])):
        f(z)
    return kinds


@pytest.mark.parametrize("name", NAMES)
def test_ordinary_arrays_warn_of_nothing(name):
    # clog(0) = -inf and catanh(1) = inf are poles: 'divide'
    # (test_clog_divide_by_zero_at_zero, test_catanh_divide_by_zero_at_the_branch_points).
    poles = {"clog": [1j, 1, 2], "catanh": [0, 0.5, 2]}
    z = np.array(poles.get(name, [0, 1, 2]), dtype=np.complex128)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        UFUNCS[name](z)
        UFUNCS[name](z.astype(np.complex64))


def test_far_from_the_real_axis_ctan_warns_of_nothing():
    # tan(1 + 1e308 i) = 0 + i in double: the real part, 2 sin 2 e^-2e308,
    # underflows to 0 (numpy ignores underflow by default); no overflow from
    # the unused 2|b|.
    z = np.full(8, 1 + 1e308j)
    assert _scalar("ctan", 1 + 1e308j) == (1j, ["underflow"])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tavrin.ctan(z)


@pytest.mark.parametrize("name", NAMES)
@pytest.mark.parametrize("region", ["near the poles", "unit square", "1 <= |b| <= 20", "box"])
def test_flags_of_a_region_are_the_scalar_functions(name, region):
    # The warnings numpy gives over an array: exactly the flags the scalar
    # function raises over its elements, none from the array forms' lanes.
    rng = np.random.default_rng(5)
    n = 1000
    if region == "near the poles":
        d = np.ldexp(rng.random(n), -rng.integers(1, 51, n))
        z = (np.floor(rng.uniform(-1000, 1001, n)) + 0.5) * np.pi + d + 1j * d
    elif region == "unit square":
        z = rng.uniform(-1, 1, n) + 1j * rng.uniform(-1, 1, n)
    elif region == "1 <= |b| <= 20":
        z = rng.uniform(-10, 10, n) + 1j * rng.uniform(1, 20, n) * rng.choice([-1, 1], n)
    else:
        z = rng.uniform(-20, 20, n) + 1j * rng.uniform(-20, 20, n)
    assert raised_by_ufunc(UFUNCS[name], z) == scalar_flags(name, z)


@pytest.mark.parametrize("name", NAMES)
def test_flags_element_by_element(name):
    # Each element of the special grid and of the edges alone, and the whole
    # array at once: the scalar function's flags, 'invalid' for a NaN from a
    # non-NaN argument, 'overflow' for an infinity from a finite one.
    z = np.concatenate([special_grid(), arguments(400, seed=3)])
    for v in z:
        assert raised_by_ufunc(UFUNCS[name], np.array([v])) == scalar_flags(name, [v]), v
    assert raised_by_ufunc(UFUNCS[name], z) == scalar_flags(name, z)


@pytest.mark.parametrize("name, z, kind, message", [
    ("ctan", complex(INF, 1.0), "invalid", "invalid value encountered in ctan"),
    ("ccosh", complex(1.0, INF), "invalid", "invalid value encountered in ccosh"),
    ("cexp", complex(800.0, 0.0), "overflow", "overflow encountered in cexp"),
    ("csinh", complex(-720.0, 1.0), "overflow", "overflow encountered in csinh"),
])
def test_warnings_and_errstate(name, z, kind, message):
    f = UFUNCS[name]
    x = np.full(5, z)
    with pytest.warns(RuntimeWarning, match=message):
        f(x)
    with np.errstate(**{{"invalid": "invalid", "overflow": "over"}[kind]: "raise"}):
        with pytest.raises(FloatingPointError, match=message):
            f(x)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with np.errstate(all="ignore"):
            f(x)


def test_complex64_overflow_of_the_rounding_warns():
    # e^100 is a finite double but no float.
    assert _scalar("cexp", 100 + 0j)[1] == []
    with pytest.warns(RuntimeWarning, match="overflow encountered in cexp"):
        w = tavrin.cexp(np.array([100], dtype=np.complex64))
    assert w[0] == complex(INF, 0)


def test_nan_arguments_warn_of_nothing():
    z = np.array([complex(NAN, 0), complex(NAN, 1), complex(1, NAN), complex(NAN, NAN)])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for f in UFUNCS.values():
            f(z)


# ---------------------------------------------------------------- threads


def test_threads_get_the_serial_bits():
    inputs = [arguments(20000, seed=s) for s in range(8)]
    with np.errstate(all="ignore"):
        want = [tavrin.ctan(z) for z in inputs]
    got = [None] * len(inputs)

    def run(i):
        with np.errstate(all="ignore"):  # numpy's error state is per thread
            for _ in range(5):
                got[i] = tavrin.ctan(inputs[i])

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(inputs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for g, w in zip(got, want):
        assert_same_bits(g, w)


def test_the_loop_runs_without_the_gil():
    # While a long call runs in another thread, this one runs Python code only
    # if the loop released the GIL: with a switch interval of a second, the
    # interpreter would not take the GIL from a thread that kept it.
    z = np.full(4_000_000, 0.5 + 0.5j)
    span = {}
    started = threading.Event()

    def call():
        started.set()
        span["start"] = time.perf_counter()
        tavrin.ccosh(z)
        span["end"] = time.perf_counter()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1.0)
    try:
        stamps = []
        t = threading.Thread(target=call)
        t.start()
        started.wait()
        while t.is_alive():
            stamps.append(time.perf_counter())
            time.sleep(0)
        t.join()
    finally:
        sys.setswitchinterval(interval)
    inside = [s for s in stamps if span["start"] < s < span["end"]]
    assert len(inside) >= 10


@pytest.mark.parametrize("name, z", [
    ("ctan", 1000j), ("ctan", -0.0 - 400j), ("ctan", 1e300j),
    ("ctanh", 1000 + 0j), ("ctanh", complex(-800.0, -0.0)),
])
def test_no_underflow_where_the_exact_result_is_a_normal_double(name, z):
    # 0 + i and +-1 + 0i exactly, though e^-2|b| underflows in tan's real part.
    with np.errstate(all="raise"):
        for arg in (z, np.array([z]), np.full(64, z)):
            UFUNCS[name](arg)


def test_version_is_the_librarys():
    repo = pathlib.Path(__file__).resolve().parents[2]
    cmake = (repo / "CMakeLists.txt").read_text()
    assert f"project(tavrin_subr VERSION {tavrin.__version__} " in cmake


def _docstrings_tool():
    tools = pathlib.Path(__file__).resolve().parents[1] / "tools"
    sys.path.insert(0, str(tools))
    try:
        import docstrings
    finally:
        sys.path.remove(str(tools))
    return docstrings


def test_docstrings_quote_the_measured_tables():
    """The figures of help(tavrin.ctan) and the others, the README's and the
    man pages' are those of the tables the measuring tools write
    (docs/complex.md, docs/python.md)."""
    docstrings = _docstrings_tool()
    assert docstrings.same_text(docstrings.HEADER.read_text(), docstrings.header_text()), (
        "python/tavrin/accuracy.h is not the tables': run python3 python/tools/docstrings.py")
    assert docstrings.readme_problems() == []
    assert docstrings.man_problems() == []
    assert docstrings.layer_man_problems() == []
    assert docstrings.unary_problems() == []
    for name, f in docstrings.figures().items():
        doc = " ".join(UFUNCS[name].__doc__.split())
        for phrase in f["complex128"] + [docstrings.float_sentence(f)]:
            assert " ".join(phrase.split()) in doc, f"{name}: {phrase!r} not in its docstring"


# A figure of a man page changed away from its table: the check must see each.
@pytest.mark.parametrize("page, old, new", [
    ("tavrin_ctan.3", "4.58/196720", "4.59/196720"),    # ctan's column, the hard table
    ("tavrin_ctan.3", "1.91/1.92\n", "1.91/1.93\n"),  # glibc's cexp, the unit square
    ("tavrin_ctan.3", "up to 12.9 ulp", "up to 12.8 ulp"),
    ("tavrin_complex.3", "within 4.71 ulp", "within 4.58 ulp"),
    ("_exp.3", "0.55 and 0.56 for", "0.56 and 0.55 for"),  # cosh and sinh exchanged
    ("_exp.3", "0.79 and 0.81)", "0.79 and 0.80)"),        # SLEEF's cos
    ("_cchsh.3", "where its result is normal, 0.50", "where its result is normal, 0.51"),
])
def test_man_page_figures_checked_against_the_tables(tmp_path, page, old, new):
    docstrings = _docstrings_tool()
    for directory, names in (("docs", ["complex.md", "layer_accuracy.md"]),
                             ("man", ["tavrin_ctan.3", "tavrin_complex.3", "_exp.3", "_cchsh.3"])):
        (tmp_path / directory).mkdir()
        for name in names:
            text = (docstrings.REPO / directory / name).read_text()
            if name == page:
                assert text.count(old) == 1
                text = text.replace(old, new)
            (tmp_path / directory / name).write_text(text)
    problems = docstrings.man_problems(tmp_path) + docstrings.layer_man_problems(tmp_path)
    assert len(problems) == 1, problems


# A figure of a docstring of the functions unary_report measures, or of its
# table, changed: the check must see each.
@pytest.mark.parametrize("path, old, new", [
    ("python/tavrin/docstrings.h", "within 0.5019 ulp", "within 0.5009 ulp"),  # clog's worst
    ("python/tavrin/docstrings.h", "at 99.77% to", "at 99.78% to"),  # csqrt's share
    ("python/tavrin/docstrings.h", "4.13 ulp, 62%", "4.76 ulp, 62%"),  # glibc's catan
    ("docs/complex.md", "| 0.7500 | 0.5000 | 99.7746% |", "| 0.7600 | 0.5000 | 99.7746% |"),
])
def test_unary_docstring_figures_checked_against_the_tables(tmp_path, path, old, new):
    docstrings = _docstrings_tool()
    for name in ("python/tavrin/docstrings.h", "docs/complex.md"):
        text = (docstrings.REPO / name).read_text()
        if name == path:
            assert text.count(old) == 1
            text = text.replace(old, new)
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text(text)
    problems = docstrings.unary_problems(tmp_path)
    assert len(problems) == 1, problems


def test_dask_arrays_blockwise_on_threads():
    """On a dask array the ufunc runs on each block (numpy's __array_ufunc__
    protocol), blocks in parallel on dask's thread pool: the bits of the
    whole array, strided blocks and complex64 included."""
    da = pytest.importorskip("dask.array")
    # The box of 20, where no flag is raised (numpy's error state is each
    # thread's own, and dask's workers have the default).
    z = np.random.default_rng(11).uniform(-20.0, 20.0, (20000, 2)).view(np.complex128).ravel()
    for x, whole in ((da.from_array(z, chunks=1000), z),
                     (da.from_array(z[::2], chunks=777), z[::2]),
                     (da.from_array(z.astype(np.complex64), chunks=3000), z.astype(np.complex64))):
        for name in ("ctan", "cexp"):
            lazy = UFUNCS[name](x)
            assert isinstance(lazy, da.Array) and lazy.chunks == x.chunks
            got = lazy.compute(scheduler="threads", num_workers=4)
            assert_same_bits(got, UFUNCS[name](whole))


# ---------------------------------------------------------------- cis


def cis_reference(x):
    """tavrin_cis on each element of x (float64), as a complex128 array."""
    x = np.asarray(x, dtype=np.float64)
    return np.array([_scalar("cis", complex(v, 0.0))[0] for v in x.ravel()],
                    dtype=np.complex128).reshape(x.shape)


def angles(n, seed):
    """Angles where sincos changes path or loses most: the phase range, the
    medium reduction's up to 2^20, every binade of the doubles, near multiples
    of pi/2 near and far, and the special values."""
    rng = np.random.default_rng(seed)
    m = n // 4
    sign = rng.choice([-1.0, 1.0], m)
    k = np.floor(rng.uniform(-1e6, 1e6, m))
    x = np.concatenate([
        rng.uniform(-np.pi, np.pi, m),
        rng.uniform(-2.0**20, 2.0**20, m),
        sign * np.ldexp(rng.random(m) + 1, rng.integers(-1074, 1024, m)),
        k * (np.pi / 2) + np.ldexp(rng.random(m), -rng.integers(20, 52, m)),
        [0.0, -0.0, INF, -INF, NAN, 5e-324, 1e-300, 2.0**-27, 2.0**20, 1e22, 1.7976931348623157e308],
    ])
    rng.shuffle(x)
    return x


CIS_BASE = angles(4000, seed=17)


def cis_over_its_input(x):
    # The results over the angles' own bytes, the first n of 2n doubles:
    # numpy copies the operand, as tavrin_cis_n needs them apart.
    buffer = np.concatenate([x, np.zeros(x.size)])
    return tavrin.cis(buffer[: x.size], out=buffer.view(np.complex128))

CIS_LAYOUTS = {
    "contiguous": lambda x: tavrin.cis(x),
    "every second": lambda x: tavrin.cis(np.repeat(x, 2)[::2]),
    "reversed": lambda x: tavrin.cis(x[::-1])[::-1],
    "Fortran order": lambda x: tavrin.cis(np.asfortranarray(x[:3990].reshape(70, 57))).ravel(),
    "broadcast row": lambda x: tavrin.cis(x.reshape(1, -1),
                                          out=np.empty((3, x.size), np.complex128))[2],
    "strided out=": lambda x: tavrin.cis(x, out=np.zeros(2 * x.size, np.complex128)[::2]),
    "out over the input": cis_over_its_input,
    "unaligned": lambda x: tavrin.cis(np.frombuffer(
        np.concatenate([np.zeros(1, np.uint8), x.view(np.uint8)]).data, np.float64,
        count=x.size, offset=1)),
    "byte-swapped": lambda x: tavrin.cis(x.astype(x.dtype.newbyteorder())),
    "list": lambda x: tavrin.cis(x.tolist()),
}


@pytest.mark.parametrize("layout", CIS_LAYOUTS)
def test_cis_bits_of_the_scalar_function(layout):
    x = CIS_BASE.copy()
    with np.errstate(all="ignore"):
        got = np.asarray(CIS_LAYOUTS[layout](x))
    n = got.size
    assert_same_bits(got, cis_reference(CIS_BASE[:n]))


def test_cis_float32_is_the_double_result_rounded_once():
    with np.errstate(all="ignore"):
        x = CIS_BASE.astype(np.float32)
        got = tavrin.cis(x)
        assert_same_bits(tavrin.cis(x[::-3]), got[::-3])
    assert got.dtype == np.complex64
    assert_same_bits(got, cis_reference(x.astype(np.float64)).astype(np.complex64))


@pytest.mark.parametrize("dtype, result", [
    (np.float64, np.complex128), (np.int64, np.complex128), (np.int32, np.complex128),
    (np.float32, np.complex64), (np.float16, np.complex64), (np.int8, np.complex64),
    (np.bool_, np.complex64),
])
def test_cis_casting_picks_the_loop(dtype, result):
    x = np.arange(5).astype(dtype)
    w = tavrin.cis(x)
    assert w.dtype == result
    assert_same_bits(w, cis_reference(x.astype(np.float64)).astype(result))


@pytest.mark.parametrize("dtype", [np.complex128, np.complex64, np.longdouble, object])
def test_cis_refuses_complex_and_other_types(dtype):
    with pytest.raises(TypeError, match="not supported for the input types"):
        tavrin.cis(np.ones(3).astype(dtype))


def test_cis_scalars_zero_d_and_empty():
    w = tavrin.cis(0.5)
    assert isinstance(w, np.complex128)
    assert_same_bits(np.asarray(w), cis_reference([0.5]).reshape(()))
    for shape in [(0,), (3, 0)]:
        assert tavrin.cis(np.zeros(shape)).shape == shape


def test_cis_warnings_are_the_scalar_functions():
    # 'invalid' for an infinite angle only: not for a NaN, not for the finite
    # ones, whatever their size; the same element by element and at once.
    for v in CIS_BASE:
        want = set(_scalar("cis", complex(v, 0.0))[1])
        assert want == ({"invalid"} if np.isinf(v) else set()), v
        assert raised_by_ufunc(tavrin.cis, np.array([v])) == want, v
    assert raised_by_ufunc(tavrin.cis, CIS_BASE) == {"invalid"}
    assert raised_by_ufunc(tavrin.cis, CIS_BASE[np.isfinite(CIS_BASE)]) == set()
    with pytest.warns(RuntimeWarning, match="invalid value encountered in cis"):
        tavrin.cis(np.array([1.0, INF]))
    with np.errstate(invalid="raise"):
        with pytest.raises(FloatingPointError, match="invalid value encountered in cis"):
            tavrin.cis(np.array([-INF]))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tavrin.cis(np.array([NAN, -NAN, 0.0], dtype=np.float32))
# ---------------------------------------------------------------- cabs


def cabs_reference(z):
    """tavrin_cabs on each element of z (complex128), as a float64 array."""
    z = np.asarray(z, dtype=np.complex128)
    return np.array([_scalar("cabs", complex(v))[0] for v in z.ravel()],
                    dtype=np.float64).reshape(z.shape)


CABS_LAYOUTS = {name: LAYOUTS[name] for name in
                ["contiguous", "every second", "reversed", "Fortran order", "transposed view",
                 "unaligned", "byte-swapped", "list"]}
CABS_LAYOUTS["out= every second"] = lambda f, z: f(z, out=np.empty(2 * z.size)[::2])
CABS_LAYOUTS["broadcast row"] = lambda f, z: f(z.reshape(1, -1), out=np.empty((3, z.size)))[2]


@pytest.mark.parametrize("layout", CABS_LAYOUTS)
def test_cabs_bits_of_the_scalar_function_on_every_layout(layout):
    z = np.concatenate([arguments(3000, seed=21), special_grid()])[-3600:]
    with np.errstate(all="ignore"):
        want = cabs_reference(z)
        got = np.asarray(CABS_LAYOUTS[layout](tavrin.cabs, z.copy()))
    assert got.dtype == np.float64
    assert_same_bits(got, want)


def test_cabs_complex64_is_the_double_result_rounded_once():
    with np.errstate(all="ignore"):
        z = arguments(4000, seed=22).astype(np.complex64)
        got = tavrin.cabs(z)
        want = cabs_reference(z.astype(np.complex128)).astype(np.float32)
    assert got.dtype == np.float32
    assert_same_bits(got, want)


def test_cabs_is_even_in_each_part():
    z = np.concatenate([arguments(4000, seed=23), special_grid()])
    with np.errstate(all="ignore"):
        r = tavrin.cabs(z)
        swapped = np.empty_like(z)
        swapped.real, swapped.imag = z.imag, z.real
        for w in (np.conj(z), -z, swapped):
            assert_same_bits(tavrin.cabs(w), r)


@pytest.mark.parametrize("z, want", [
    (complex(3, -4), 5.0),
    (complex(-0.0, -0.0), 0.0),
    (complex(-3, -0.0), 3.0),
    (complex(INF, NAN), INF),
    (complex(NAN, -INF), INF),
    (complex(NAN, 1), NAN),
    (complex(1e308, 1e308), 1.4142135623730951e308),
])
def test_cabs_special_values(z, want):
    assert_same_bits(tavrin.cabs(np.array([z])), np.array([want]))


@pytest.mark.parametrize("z, dtype, warns", [
    (complex(1e308, 1e308), np.complex128, False),
    (complex(1.7e308, 1.7e308), np.complex128, True),
    (complex(3e38, 3e38), np.complex64, True),
    (complex(NAN, 1e308), np.complex128, False),
])
def test_cabs_overflow_warns_only_where_the_modulus_overflows(z, dtype, warns):
    x = np.full(9, z, dtype=dtype)
    assert raised_by_ufunc(tavrin.cabs, x) == ({"overflow"} if warns else set())
    if warns:
        with pytest.warns(RuntimeWarning, match="overflow encountered in cabs"):
            tavrin.cabs(x)


def test_cabs_flags_are_the_scalar_functions():
    z = arguments(2000, seed=24)
    want = set()
    for v in z:
        want.update(_scalar("cabs", complex(v))[1])
    assert raised_by_ufunc(tavrin.cabs, z) == want
# ---------------------------------------------------------------- carg


def carg_reference(z):
    """tavrin_carg on each element of z (complex128), as a float64 array."""
    z = np.asarray(z, dtype=np.complex128)
    return np.array([_scalar("carg", complex(v))[0].real for v in z.ravel()],
                    dtype=np.float64).reshape(z.shape)


def test_carg_bits_layouts_and_dtypes():
    # Every region of the arguments, the special grid, and the sides of the
    # cut: float64 from complex128 (contiguous, strided in and out), float32
    # from complex64 as the double result rounded once.
    z = np.concatenate([arguments(8002, seed=31), special_grid(),
                        np.array([complex(-1, 0.0), complex(-1, -0.0), complex(-0.0, 0.0),
                                  complex(-0.0, -0.0), complex(-INF, INF), complex(INF, INF)])])
    want = carg_reference(z)
    got = tavrin.carg(z)
    assert got.dtype == np.float64
    assert_same_bits(got, want)
    assert_same_bits(tavrin.carg(np.repeat(z, 2)[::2]), want)
    out = np.zeros(2 * z.size)
    tavrin.carg(z, out=out[::2])
    assert_same_bits(out[::2], want) and not out[1::2].any()
    assert_same_bits(tavrin.carg(np.conj(z)), -want)
    with np.errstate(all="ignore"):
        z64 = z.astype(np.complex64)
        got32 = tavrin.carg(z64)
    assert got32.dtype == np.float32
    assert_same_bits(got32, carg_reference(z64.astype(np.complex128)).astype(np.float32))
    assert_same_bits(tavrin.carg(np.array([complex(-1, 0.0), complex(-1, -0.0)])),
                     np.array([np.pi, -np.pi]))


def test_carg_warnings_are_the_scalar_functions():
    # A subnormal inexact quotient underflows; beside pi the same quotient
    # does not; NaNs and the rest warn of nothing.
    tiny = complex(2.0, 3 * 5e-324)
    assert _scalar("carg", tiny)[1] == ["underflow"]
    assert _scalar("carg", complex(-2.0, 3 * 5e-324))[1] == []
    with np.errstate(under="raise"):
        with pytest.raises(FloatingPointError, match="underflow encountered in carg"):
            tavrin.carg(np.full(9, tiny))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with np.errstate(all="raise"):
            tavrin.carg(np.array([complex(NAN, 1), complex(1, NAN), complex(-2.0, 3 * 5e-324),
                                  complex(0.0, -0.0), complex(INF, -INF)] * 3))


# ---------------------------------------------------------------- clog


@pytest.mark.parametrize("z", [0j, complex(-0.0, 0.0), complex(0.0, -0.0)])
def test_clog_divide_by_zero_at_zero(z):
    # -inf + i atan2(Im z, Re z): numpy's 'divide', as the scalar function
    # raises divide-by-zero; the array's other elements add nothing.
    assert _scalar("clog", z)[1] == ["divide"]
    with pytest.warns(RuntimeWarning, match="divide by zero encountered in clog"):
        w = tavrin.clog(np.array([z, 1 + 1j, 2.0]))
    assert w[0].real == -INF and w[0].imag == np.arctan2(z.imag, z.real)
    with np.errstate(divide="raise"), pytest.raises(FloatingPointError):
        tavrin.clog(np.full(20, z))


def test_clog_values_against_cmath():
    # Within 4 ulp of each part of Python's cmath.log (its own, within a few
    # ulp), away from |z| = 1 where its real part loses digits; exactly its
    # special values and the cut.
    import cmath
    rng = np.random.default_rng(11)
    z = np.concatenate([rng.uniform(-4, 4, 2000) + 1j * rng.uniform(-4, 4, 2000),
                        np.ldexp(rng.random(200), rng.integers(-1070, 1020, 200))
                        + 1j * np.ldexp(rng.random(200), rng.integers(-1070, 1020, 200))])
    w = tavrin.clog(z)
    for v, got in zip(z, w):
        want = cmath.log(v)
        if abs(abs(v) - 1) < 0.25:
            continue
        assert abs(got.real - want.real) <= 4 * np.spacing(abs(want.real)), v
        assert abs(got.imag - want.imag) <= 4 * np.spacing(abs(want.imag)), v
    for v in [complex(-1.0, 0.0), complex(-1.0, -0.0), 1j, complex(-INF, 1.0), complex(INF, INF),
              complex(-INF, INF), complex(NAN, INF), complex(INF, NAN)]:
        got, want = tavrin.clog(v), cmath.log(v)
        assert_same_bits(np.array([got]), np.array([want]))


# ---------------------------------------------------------------- catanh, catan


@pytest.mark.parametrize("name, z", [("catanh", 1.0), ("catanh", complex(-1.0, -0.0)),
                                     ("catan", 1j), ("catan", complex(-0.0, -1.0))])
def test_catanh_divide_by_zero_at_the_branch_points(name, z):
    # catanh(+-1 +- i0) = +-inf +- i0 and catan(+-i) = +-0 +- i inf: numpy's
    # 'divide', as the scalar function raises divide-by-zero; the array's
    # other elements add nothing.
    assert _scalar(name, z)[1] == ["divide"]
    with pytest.warns(RuntimeWarning, match=f"divide by zero encountered in {name}"):
        w = UFUNCS[name](np.array([z, 0.5 + 0.25j, 0.25j]))
    assert np.isinf(w[0].real if name == "catanh" else w[0].imag)
    with np.errstate(divide="raise"), pytest.raises(FloatingPointError):
        UFUNCS[name](np.full(20, z))


def test_catanh_catan_values_against_cmath():
    # Within 4 ulp of each part of Python's cmath.atanh and cmath.atan (its
    # own, within a few ulp) away from the branch points, where its parts
    # lose digits; both sides of the cuts take the sign of the zero.
    import cmath
    rng = np.random.default_rng(12)
    z = np.concatenate([rng.uniform(-4, 4, 2000) + 1j * rng.uniform(-4, 4, 2000),
                        np.ldexp(rng.random(200), rng.integers(-1000, 1000, 200))
                        + 1j * np.ldexp(rng.random(200), rng.integers(-1000, 1000, 200))])
    for name, ref, branch in [("catanh", cmath.atanh, 1.0), ("catan", cmath.atan, 1j)]:
        w = UFUNCS[name](z)
        for v, got in zip(z, w):
            if min(abs(v - branch), abs(v + branch)) < 0.25:
                continue
            want = ref(v)
            assert abs(got.real - want.real) <= 4 * np.spacing(abs(want.real)), (name, v)
            assert abs(got.imag - want.imag) <= 4 * np.spacing(abs(want.imag)), (name, v)
    cut = np.array([complex(2.0, 0.0), complex(2.0, -0.0), complex(-3.0, 0.0), complex(-3.0, -0.0)])
    w = tavrin.catanh(cut)
    assert list(np.sign(w.imag)) == [1, -1, 1, -1]
    assert np.all(np.abs(w.imag) == HALF_PI)
    assert_same_bits(w.real, np.array([cmath.atanh(v).real for v in cut]))
    w = tavrin.catan(np.array([complex(0.0, 2.0), complex(-0.0, 2.0), complex(0.0, -3.0),
                               complex(-0.0, -3.0)]))
    assert list(np.sign(w.real)) == [1, -1, 1, -1]
    assert np.all(np.abs(w.real) == HALF_PI)
# ---- cpow: two inputs ----------------------------------------------------

def test_cpow_broadcasts_and_every_layout_gives_the_contiguous_bits():
    rng = np.random.default_rng(7)
    z = rng.uniform(-2, 2, 40) + 1j * rng.uniform(-2, 2, 40)
    w = rng.uniform(-3, 3, 40) + 1j * rng.uniform(-3, 3, 40)
    full = tavrin.cpow(z, w)
    # Strided operands, a broadcast exponent, and in place on either input.
    assert np.array_equal(tavrin.cpow(z[::2], w[::2]).view(np.float64),
                          np.ascontiguousarray(full[::2]).view(np.float64))
    row = tavrin.cpow(z[:, None], w[None, :5])
    assert row.shape == (40, 5)
    for k in range(5):
        assert np.array_equal(np.ascontiguousarray(row[:, k]).view(np.float64),
                              tavrin.cpow(z, np.full(40, w[k])).view(np.float64))
    on_z, on_w = z.copy(), w.copy()
    tavrin.cpow(on_z, w, out=on_z)
    tavrin.cpow(z, on_w, out=on_w)
    assert np.array_equal(on_z.view(np.float64), full.view(np.float64))
    assert np.array_equal(on_w.view(np.float64), full.view(np.float64))


def test_cpow_values_against_pythons_power():
    rng = np.random.default_rng(11)
    z = rng.uniform(-2, 2, 200) + 1j * rng.uniform(-2, 2, 200)
    w = rng.uniform(-3, 3, 200) + 1j * rng.uniform(-3, 3, 200)
    got = tavrin.cpow(z, w)
    want = np.array([complex(a) ** complex(b) for a, b in zip(z, w)])
    assert np.allclose(got, want, rtol=1e-12, atol=0)
    # Exact cases.
    assert tavrin.cpow(2 + 0j, 3 + 0j) == 8
    assert tavrin.cpow(1j, 2 + 0j) == -1
    assert tavrin.cpow(-1 + 0j, 0.5 + 0j) == 1j
    assert tavrin.cpow(complex(NAN, NAN), 0j) == 1


def test_cpow_complex64_through_double():
    z = np.array([1.5 + 2.5j, -0.5 + 0.25j], dtype=np.complex64)
    w = np.array([0.3 - 1.2j, 2.0 + 0j], dtype=np.complex64)
    got = tavrin.cpow(z, w)
    assert got.dtype == np.complex64
    want = tavrin.cpow(z.astype(np.complex128), w.astype(np.complex128)).astype(np.complex64)
    assert np.array_equal(got.view(np.float32), want.view(np.float32))


def test_cpow_warnings_through_errstate():
    with np.errstate(divide="raise"):
        with pytest.raises(FloatingPointError):
            tavrin.cpow(np.array([0j]), np.array([-2 + 0j]))
    with np.errstate(over="raise"):
        with pytest.raises(FloatingPointError):
            tavrin.cpow(np.array([2 + 0j]), np.array([1024 + 0j]))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert tavrin.cpow(np.array([2 + 0j]), np.array([3 + 0j]))[0] == 8
