"""Builds bcd58, the Python package: the extension bcd58._core compiled together with the
library's sources, so that the installed package needs nothing else at run time.

    /usr/bin/python3 -m pip install --no-build-isolation ./python
"""
import os
import re
from concurrent.futures import ThreadPoolExecutor

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def library_dirs():
    # The library's folders as the CMake build lists them: bcd58_add_library(<target> <folder> ...).
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as cmake:
        return re.findall(r"^bcd58_add_library\(\S+ (\w+)", cmake.read(), re.MULTILINE)


def version():
    with open(os.path.join(ROOT, "bcd", "bcd.h"), encoding="utf-8") as header:
        return re.search(r'#define BCD58_VERSION_STRING "([^"]+)"', header.read()).group(1)


def sources():
    files = []
    for folder in library_dirs():
        path = os.path.join(ROOT, folder)
        files += sorted(os.path.join(path, f) for f in os.listdir(path) if f.endswith(".cpp"))
    src = os.path.join(HERE, "src")
    files += sorted(os.path.join(src, f) for f in os.listdir(src) if f.endswith((".c", ".cpp")))
    return files


# The library's working storage is thread_local and larger than the static TLS space that a
# module loaded with dlopen may claim: local-dynamic reaches it with one look-up per call.
COMMON_FLAGS = ["-O3", "-DNDEBUG", "-fvisibility=hidden", "-ftls-model=local-dynamic",
                "-Wall", "-Wextra"]
CXX_FLAGS = ["-std=c++17", "-fno-exceptions", "-fno-rtti"]
C_FLAGS = ["-std=gnu11", "-Wno-missing-field-initializers"]
# The library's own sources are compiled as the library's CMake build compiles them, not with
# the interpreter's flags for extensions: -fwrapv (wrapping signed arithmetic) and the stack
# protector change the code of the digit loops (a square root costs some 120 instructions more).
LIBRARY_FLAGS = ["-fno-wrapv", "-fno-stack-protector"]


class BuildExt(build_ext):
    """Per-language flags, and the many library sources compiled in parallel. Always a full
    build: a left-over build directory must not hide a changed header or a new source."""

    def finalize_options(self):
        super().finalize_options()
        self.force = True

    def build_extensions(self):
        compiler = self.compiler
        compile_one = compiler._compile

        def _compile(obj, src, ext, cc_args, extra_postargs, pp_opts):
            flags = COMMON_FLAGS + (CXX_FLAGS if src.endswith(".cpp") else C_FLAGS)
            if os.path.dirname(os.path.abspath(src)) != os.path.join(HERE, "src"):
                flags = flags + LIBRARY_FLAGS
            compile_one(obj, src, ext, cc_args, list(extra_postargs or []) + flags, pp_opts)

        def compile_all(sources, output_dir=None, macros=None, include_dirs=None, debug=0,
                        extra_preargs=None, extra_postargs=None, depends=None):
            macros, objects, extra_postargs, pp_opts, build = compiler._setup_compile(
                output_dir, macros, include_dirs, sources, depends, extra_postargs)
            cc_args = compiler._get_cc_args(pp_opts, debug, extra_preargs)
            jobs = int(os.environ.get("BCD58_BUILD_JOBS", min(8, os.cpu_count() or 1)))

            def one(obj):
                src, ext = build[obj]
                _compile(obj, src, ext, cc_args, extra_postargs, pp_opts)

            with ThreadPoolExecutor(max(1, jobs)) as pool:
                list(pool.map(one, objects))
            return objects

        compiler.compile = compile_all
        super().build_extensions()


core = Extension(
    "bcd58._core",
    sources=sources(),
    include_dirs=[ROOT, os.path.join(ROOT, "include"), os.path.join(HERE, "src")],
    depends=[os.path.join(HERE, "src", h) for h in ("bcd58_module.h", "core.h")],
    language="c++",
    # The C++ runtime goes into the module too: nothing beyond the C library at run time.
    extra_link_args=["-static-libstdc++", "-static-libgcc"],
)

setup(
    name="bcd58",
    version=version(),
    description="Decimal floating point with 58 significant digits: a native number type "
                "with every function of the bcd58 library",
    license="MIT",
    packages=["bcd58"],
    package_data={"bcd58": ["py.typed", "__init__.pyi"]},
    ext_modules=[core],
    cmdclass={"build_ext": BuildExt},
    python_requires=">=3.9",
    zip_safe=False,
)
