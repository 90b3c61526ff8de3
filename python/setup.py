"""Builds namedice._namedice from the library's own sources.

In the repository they are the C++ files beside python/, and nothing under
python/ is compiled or included. An sdist carries the ones the extension
needs under cpp/, laid out as in the repository, and PKG-INFO, whose version
it takes; only a tree with PKG-INFO builds from cpp/.
"""

import os
import pathlib
import posixpath
import re
from typing import List

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup
from setuptools.command.sdist import sdist

HERE = pathlib.Path(__file__).resolve().parent

# setuptools writes PKG-INFO into an sdist and nowhere in the repository.
IN_SDIST = (HERE / "PKG-INFO").is_file()

# Where src/ and include/ are, relative to this folder.
ROOT = "cpp" if IN_SDIST else ".."


def project_version() -> str:
    """The version CMakeLists.txt gives the project, the one place it is set;
    in an sdist, the one PKG-INFO took from there."""
    if IN_SDIST:
        text = (HERE / "PKG-INFO").read_text(encoding="utf-8")
        found = re.search(r"^Version: (\d+\.\d+\.\d+)$", text, re.MULTILINE)
        if found is None:
            raise RuntimeError("no 'Version: x.y.z' in PKG-INFO")
        return found.group(1)
    text = (HERE.parent / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(namedice VERSION (\d+\.\d+\.\d+)", text)
    if found is None:
        raise RuntimeError("no 'project(namedice VERSION x.y.z' in ../CMakeLists.txt")
    return found.group(1)


VERSION = project_version()

# Two compiler jobs at a time, or NAMEDICE_BUILD_JOBS.
ParallelCompile("NAMEDICE_BUILD_JOBS", default=2).install()

# Relative to ROOT.
SOURCE_FILES = [
    "src/base/memory_limit.cc",
    "src/dice/dice.cc",
    "src/names/names.cc",
    "src/names/line_stream.cc",
    "src/distinct/distinct.cc",
    "src/library/namedice.cc",
    "src/library/cpp_library.cc",
    "src/python/module.cc",
]
INCLUDE_DIRS = ["include", "src"]

extension = Pybind11Extension(
    "namedice._namedice",
    [f"{ROOT}/{name}" for name in SOURCE_FILES],
    include_dirs=[f"{ROOT}/{name}" for name in INCLUDE_DIRS],
    define_macros=[("NAMEDICE_VERSION", f'"{VERSION}"')],
    cxx_std=20,
    extra_compile_args=["-O2", "-Wall", "-Wextra", "-Wpedantic"],
)


def native_files() -> List[str]:
    """SOURCE_FILES and every header they include in quotes, at any depth,
    relative to ROOT. A quoted include is looked up as the compiler does:
    beside the including file, then in INCLUDE_DIRS."""
    root = HERE / ROOT
    include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
    found: List[str] = []
    pending = list(SOURCE_FILES)
    while pending:
        name = pending.pop()
        if name in found:
            continue
        found.append(name)
        text = (root / name).read_text(encoding="utf-8")
        for included in include.findall(text):
            for place in [posixpath.dirname(name), *INCLUDE_DIRS]:
                candidate = posixpath.normpath(posixpath.join(place, included))
                if (root / candidate).is_file():
                    pending.append(candidate)
                    break
            else:
                raise RuntimeError(f"{name} includes {included}, found nowhere")
    return sorted(found)


class BuildExt(build_ext):
    """build_ext, with its temporary folder made first: the objects of
    "../src/x.cc" go to TEMP/../src/x.o, which needs TEMP to exist."""

    def build_extensions(self) -> None:
        os.makedirs(self.build_temp, exist_ok=True)
        super().build_extensions()


class SDist(sdist):
    """sdist, with the C++ files under cpp/ and the license: both copied
    straight into the tree it packs, never into this folder. The tree's
    SOURCES.txt lists the files it holds."""

    def make_release_tree(self, base_dir: str, files: List[str]) -> None:
        files = [name.replace(os.sep, "/") for name in files]
        files = [name for name in files if not name.startswith(f"{ROOT}/")]
        super().make_release_tree(base_dir, files)
        for name in native_files():
            target = os.path.join(base_dir, "cpp", name)
            self.mkpath(os.path.dirname(target))
            self.copy_file(os.path.join(ROOT, name), target)
            files.append(f"cpp/{name}")
        if not IN_SDIST:
            self.copy_file("../LICENSE", os.path.join(base_dir, "LICENSE"))
            files.append("LICENSE")
        # The tree's SOURCES.txt is a hard link to this folder's, which stays
        # as it is.
        for name in files:
            if name.endswith(".egg-info/SOURCES.txt"):
                manifest = os.path.join(base_dir, name)
                os.unlink(manifest)
                with open(manifest, "w", encoding="utf-8") as out:
                    out.writelines(f"{line}\n" for line in sorted(set(files)))


setup(
    version=VERSION,
    ext_modules=[extension],
    cmdclass={"build_ext": BuildExt, "sdist": SDist},
)
