"""Builds namedice._namedice from the library's own sources."""

import os
import pathlib
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

HERE = pathlib.Path(__file__).resolve().parent


def project_version() -> str:
    """The version CMakeLists.txt gives the project, the one place it is set."""
    text = (HERE.parent / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(namedice VERSION (\d+\.\d+\.\d+)", text)
    if found is None:
        raise RuntimeError("no 'project(namedice VERSION x.y.z' in ../CMakeLists.txt")
    return found.group(1)


VERSION = project_version()

# Two compiler jobs at a time, or NAMEDICE_BUILD_JOBS.
ParallelCompile("NAMEDICE_BUILD_JOBS", default=2).install()

SOURCES = [
    "../src/base/memory_limit.cc",
    "../src/dice/dice.cc",
    "../src/names/names.cc",
    "../src/names/line_stream.cc",
    "../src/distinct/distinct.cc",
    "../src/library/namedice.cc",
    "../src/library/cpp_library.cc",
    "../src/python/module.cc",
]

extension = Pybind11Extension(
    "namedice._namedice",
    SOURCES,
    include_dirs=["../include", "../src"],
    define_macros=[("NAMEDICE_VERSION", f'"{VERSION}"')],
    cxx_std=20,
    extra_compile_args=["-O2", "-Wall", "-Wextra", "-Wpedantic"],
)

class BuildExt(build_ext):
    """build_ext, with its temporary folder made first: the objects of
    "../src/x.cc" go to TEMP/../src/x.o, which needs TEMP to exist."""

    def build_extensions(self) -> None:
        os.makedirs(self.build_temp, exist_ok=True)
        super().build_extensions()


setup(
    version=VERSION,
    ext_modules=[extension],
    cmdclass={"build_ext": BuildExt},
)
